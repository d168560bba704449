#pragma once

#include <functional>
#include <string>

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QStatusBar;

namespace numerel {

class FileListBox;

// The New Table dialog: the choice of a base table among the tables of the
// working folder and whether its words come along. It has no cancel: however
// it is closed, the creation goes on with what it shows.
class NewTableDialog : public QDialog {
    Q_OBJECT
public:
    // programFolder: what the list shows when created; workingFolder: read
    // each time the dialog is shown, the folder it then lists.
    NewTableDialog(const std::string& programFolder, std::function<std::string()> workingFolder, QWidget* parent = nullptr);

    // The full path of the chosen base table; empty when none is chosen.
    std::string baseTable() const;
    bool copyWords() const;

    void createTable();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate(const std::string& programFolder);
    void FormShow();

    std::function<std::string()> workingFolder_;
    QPushButton* btnNOK = nullptr;
    QCheckBox* cbNCopyGDB = nullptr;
    QLabel* Label1 = nullptr;
    FileListBox* flbNAvailableTables = nullptr;
    QStatusBar* StatusBar1 = nullptr;
};

}  // namespace numerel
