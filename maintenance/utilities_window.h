#pragma once

#include <QFont>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "reports/font_map.h"
#include "reports/report_generator.h"

class QAction;
class QCheckBox;
class QDragMoveEvent;
class QDropEvent;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace numerel {

class CalculatorView;
class Desktop;
class FileListBox;
class Prompts;
class TQRListForm;
class TfrmGrid;
class Workspace;

// The utilities window: report generation, table maintenance and the
// program options on three tabs. It keeps no state of its own beyond the
// report counter, the font map and the font dialog's last font; everything
// else is the workspace's, which it reads and sets, and follows when the
// working folder moves. Of the calculator window it knows only its view.
class TZelU : public QWidget {
    Q_OBJECT
public:
    enum Page { GenerateReports = 0, TableMaintenance = 1, ProgramOptions = 2 };

    TZelU(Workspace& workspace, CalculatorView& calculator, Prompts& prompts, Desktop& desktop, TQRListForm* printedList);
    ~TZelU() override;

    // The calculator's three commands: the page comes to the top and the
    // window is shown anew, so that its lists are read again.
    void openOn(Page page);

    // The calculator moved to another working folder: both lists follow,
    // without choosing a table.
    void pointListsAt(const std::string& folder);

    // Font map state and report counter of the reports.
    FontMap Map;
    ReportGenerator Reports;
    // How long a report runs before its progress window (with Cancel) appears.
    int reportProgressDelayMs = 300;

    // Help topic of the tab on top.
    int helpTopic() const;

protected:
    void showEvent(QShowEvent* event) override;
    // Hints of the controls under the mouse go to the calculator's message panel.
    bool event(QEvent* event) override;

private:
    void createReportsTab(QWidget* page);
    void createMaintenanceTab(QWidget* page);
    void createOptionsTab(QWidget* page);
    QPushButton* columnButton(QWidget* column, const char* name, const QString& caption, const QString& hint, int top);

    // Report and maintenance commands, each in a file of its own.
    void createReportCommands();
    void createMaintenanceCommands();

    // ---- Table maintenance and new tables (table_maintenance.cpp) ----
public:
    // The commands of the Table Maintenance tab, each doing nothing while
    // the calculator is busy.
    void editTableValues();   // Edit Values
    void editWordList();      // Edit Words
    void recalculateWords();  // Recalculate
    void recalculateActiveWordList();
    void deleteTableFiles();  // Delete Table/Words
    void createNewTable();    // New Table
    void editFontMapping();   // Edit Font Mapping

private:
    // The shipped "sample.map": the start of every new font map.
    std::string sampleMapPath() const;

    // ---- Reports (report_commands.cpp) ----

public:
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
    // One report: busy state, save of the active word list, generation, display.
    void runReport(const QString& value, const QString& word, const QString& description);
    void procGenReport(const QString& value, const QString& word, const QString& description);
    GeneratedReport generateWithProgress(const ReportSelection& selection, RecordLayout layout);
    void showGeneratedReport(const GeneratedReport& report);
    std::vector<std::string> selectedReportTables() const;
    bool fontMappingChecked() const;

    void FormCreate();
    void FormShow();
    void PageControl1Change();
    void flbTSelectActiveTableChange();
    void setAutoAdd();
    void setToolBarShown();
    void setSortByWord();
    void showPreviewChoice();
    void restoreDefaults();  // Restore Defaults
    void chooseInputFont();  // Set Input Font
    void advancedImport();
    void showFontLabel(const QFont& font);

    Workspace& state;
    CalculatorView& calc;
    Prompts& prompts;
    Desktop& desktop;
    TQRListForm* QRListForm;
    QFont FontDialog1Font;

    QTabWidget* PageControl1 = nullptr;
    QMenu* PopupMenu3 = nullptr;

    // Generate Reports.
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

    // Table Maintenance.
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

    // Program Options.
    QCheckBox* AutoAdd = nullptr;
    QCheckBox* ShowToolBar = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* fontlabel = nullptr;
};

}  // namespace numerel
