#pragma once

#include <string>
#include <vector>

#include <QWidget>

#include "reports/font_map.h"
#include "reports/report_generator.h"

class QCheckBox;
class QDragMoveEvent;
class QDropEvent;
class QMenu;
class QPushButton;

namespace numerel {

class Desktop;
class FileListBox;
class Prompts;
class PrintedList;
class Workspace;

// The Generate Reports page of the utilities window: the four selections
// over the tables chosen in its list, shown in a grid or printed.
class ReportsPage : public QWidget {
    Q_OBJECT
public:
    ReportsPage(Workspace& workspace, Prompts& prompts, Desktop& desktop, PrintedList* printedList,
                QWidget* parent = nullptr);

    // Font map state and report counter of the reports.
    FontMap Map;
    ReportGenerator Reports;
    // How long a report runs before its progress window (with Cancel) appears.
    int reportProgressDelayMs = 300;

    // The menu of the page control: the four selections.
    QMenu* contextMenu() const { return PopupMenu3; }
    // Lists the tables of folder without choosing any.
    void pointListAt(const std::string& folder);
    // As the window shows: the active table selected, the options as the state has them.
    void showState();
    // "Sort by Word" as the state has it (after Restore Defaults).
    void showSortByWord();

    // The four selections, from their buttons, PopupMenu3, a double click
    // on the report list and a drop of its selected tables on a button.
    void reportAllWords();
    void reportByWord();
    void reportByValue();
    void reportByDescription();
    // Accepts a drag only when it comes from a file list.
    void btnRAllDragOver(QDragMoveEvent* event);
    void btnRAllDragDrop(QDropEvent* event);
    void btnRWordDragDrop(QDropEvent* event);
    void btnRValueDragDrop(QDropEvent* event);
    void btnRDescDragDrop(QDropEvent* event);
    // "Use Font Mapping" follows the report list.
    void flbRSelectedTablesChange();

private:
    void createReportCommands();
    // One report: busy state, save of the active word list, generation, display.
    void runReport(const QString& value, const QString& word, const QString& description);
    void procGenReport(const QString& value, const QString& word, const QString& description);
    GeneratedReport generateWithProgress(const ReportSelection& selection, RecordLayout layout);
    void showGeneratedReport(const GeneratedReport& report);
    std::vector<std::string> selectedReportTables() const;
    bool fontMappingChecked() const;
    void setSortByWord();
    void showPreviewChoice();

    Workspace& state;
    Prompts& prompts;
    Desktop& desktop;
    PrintedList* QRListForm;

    QMenu* PopupMenu3 = nullptr;
    QPushButton* btnRAll = nullptr;
    QPushButton* btnRWord = nullptr;
    QPushButton* btnRValue = nullptr;
    QPushButton* btnRDesc = nullptr;
    QPushButton* btnHelpR = nullptr;
    QCheckBox* WordSort = nullptr;
    QCheckBox* FontMapping = nullptr;
    QCheckBox* cbText = nullptr;
    QCheckBox* cbPreview = nullptr;
    QCheckBox* TableTitle = nullptr;
    FileListBox* flbRSelectedTables = nullptr;
};

}  // namespace numerel
