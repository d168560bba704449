#pragma once

#include <string>
#include <vector>

#include <QListWidget>

namespace numerel {

// A list of the files of one folder whose names end in one extension, sorted
// by name without regard to case. Names are shown through the text encoding
// and kept as the bytes the system uses.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(std::string extension, QWidget* parent = nullptr);

    // Points the list at folder and reads it.
    void setDirectory(const std::string& folder);
    const std::string& directory() const { return folder_; }
    // Reads the folder again.
    void refresh();

    const std::vector<std::string>& fileNames() const { return names_; }
    // folder + "/" + the entry's name; empty for a row that does not exist.
    std::string fullPath(int row) const;
    // The row of the entry whose name equals name (exact text), or -1.
    int rowOf(const std::string& name) const;

private:
    std::string extension_;
    std::string folder_;
    std::vector<std::string> names_;
};

}  // namespace numerel
