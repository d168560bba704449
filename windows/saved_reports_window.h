#pragma once

#include <string>
#include <vector>

#include <QDialog>

class QListWidget;
class QPushButton;
class QStatusBar;

namespace numerel {

class Desktop;
class Prompts;

// The saved reports: the report files (".rpt") the grid's Export wrote in
// the given folders, to view read-only or delete.
class SavedReportsWindow : public QDialog {
    Q_OBJECT
public:
    // folders: the working folder, then the program's folder (which often
    // cannot be written, so reports are usually saved beside the tables).
    SavedReportsWindow(Prompts& prompts, Desktop& desktop, std::vector<std::string> folders, QWidget* parent = nullptr);

    // Reads the folders again: each entry shows a name and keeps its full
    // path; the names sorted without regard to case.
    void FormCreate();
    void openReport();
    void deleteReport();
    void closeWindow();

    // The full paths of the listed reports, in list order.
    std::vector<std::string> listedReports() const;

    // A report larger than this is offered to the desktop's viewer instead
    // of the editor (which holds no more).
    size_t editorCapacity;

private:
    std::string selectedReport() const;
    void showSelectedPath();

    Prompts& prompts;
    Desktop& desktop;
    std::vector<std::string> folders_;
    QPushButton* btnOpenReport = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnClose = nullptr;
    QListWidget* flbRAvailableReports = nullptr;
    QStatusBar* StatusBar1 = nullptr;
};

}  // namespace numerel
