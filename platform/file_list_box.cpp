#include "platform/file_list_box.h"

#include "core/paths.h"
#include "platform/text_encoding.h"

namespace numerel {

FileListBox::FileListBox(std::string extension, QWidget* parent) : QListWidget(parent), extension_(std::move(extension)) {}

void FileListBox::setDirectory(const std::string& folder) {
    folder_ = folder;
    refresh();
}

void FileListBox::refresh() {
    names_ = listFilesWithExtension(folder_, extension_);
    const QSignalBlocker quiet(this);
    clear();
    for (const std::string& name : names_) addItem(bytesToShown(name).text);
}

std::string FileListBox::fullPath(int row) const {
    if (row < 0 || static_cast<size_t>(row) >= names_.size()) return {};
    return joinPath(folder_, names_[static_cast<size_t>(row)]);
}

int FileListBox::rowOf(const std::string& name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

}  // namespace numerel
