#pragma once

#include <string>

#include <QWidget>

class QMenu;
class QPushButton;

namespace numerel {

class CalculatorView;
class Desktop;
class FileListBox;
class Prompts;
class Workspace;

// The Table Maintenance page of the utilities window: the working folder's
// tables, the active one chosen in the list, and their values, word lists
// and font maps edited, recalculated, deleted or made anew.
class MaintenancePage : public QWidget {
    Q_OBJECT
public:
    MaintenancePage(Workspace& workspace, CalculatorView& calculator, Prompts& prompts, Desktop& desktop,
                    QWidget* parent = nullptr);

    // Lists the tables of folder without choosing any.
    void pointListAt(const std::string& folder);
    // As the window shows: the active table's entry is the current one.
    void showState();

    // The commands of the page, each doing nothing while the calculator is busy.
    void editTableValues();   // Edit Values
    void editWordList();      // Edit Words
    void recalculateWords();  // Recalculate
    void recalculateActiveWordList();
    void deleteTableFiles();  // Delete Table/Words
    void createNewTable();    // New Table
    void editFontMapping();   // Edit Font Mapping

private:
    void createMaintenanceCommands();
    void flbTSelectActiveTableChange();
    void advancedImport();
    // The shipped "sample.map": the start of every new font map.
    std::string sampleMapPath() const;

    Workspace& state;
    CalculatorView& calc;
    Prompts& prompts;
    Desktop& desktop;

    QPushButton* btnValues = nullptr;
    QPushButton* btnWords = nullptr;
    QPushButton* btnEditMapping = nullptr;
    QPushButton* btnRecalc = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnAdvancedImport = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* BitBtn1 = nullptr;
    FileListBox* flbTSelectActiveTable = nullptr;
    QMenu* PopupMenu2 = nullptr;
};

}  // namespace numerel
