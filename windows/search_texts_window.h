#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "core/sword_module_reader.h"
#include "reports/text_finds.h"
#include "state/calculator_settings.h"
#include "windows/text_search_runner.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;
class QTimer;

namespace numerel {

class Desktop;
class PrintedList;
class Prompts;
class TextFindsModel;
class Workspace;

// The help topic of the Search Texts window.
inline constexpr int kHelpSearchTexts = 9;

// The Search Texts window: every run of words of a whole text (a file, or
// an installed SWORD module) whose total in some tables is a value. Not
// modal; the text is read and searched on a thread of its own, a new value
// typed starts a new search at once and the grid fills as finds come. A
// double click (or Enter) on a find asks the calculator to calculate it in
// its table; Save stores the selected finds in their tables' word lists;
// Copy, Export and Print take the selected finds, or all.
class SearchTextsWindow : public QDialog {
    Q_OBJECT
public:
    SearchTextsWindow(Workspace& state, Prompts& prompts, Desktop& desktop, QWidget* parent = nullptr);
    ~SearchTextsWindow() override;

    // Puts a value (or word) in the field and searches it.
    void setValue(const QString& value);
    // Compare's command: the total searched in the current text, in the table it is a total of.
    void searchTotalInTable(int32_t total, const std::string& tablePath);
    // The calculator's active table changed: searched anew when it is the one searched.
    void activeTableChanged();

    // What the window is set to, for the settings.
    SearchTextsChoice choice() const;
    // A text is being read or searched.
    bool busy() const;
    const TextFindsModel& finds() const { return *model_; }
    // How many finds a search keeps before it stops.
    void setMostFinds(uint64_t most);
    // The text now searched, once read.
    const PhraseText* text() const;

    void copyFinds();
    void exportFinds();
    void printFinds();
    void saveFinds();

signals:
    // A find was double-clicked: the calculator calculates its words in this table.
    void findChosen(const QString& words, const std::string& tablePath);
    // A hint for the calculator's message panel.
    void hint(const QString& text);

protected:
    bool event(QEvent* event) override;

private:
    // Controls and the choices they offer (search_texts_controls.cpp).
    void buildControls();
    void connectControls();
    void listTexts(const std::string& currentKey);
    void applyChoice(const SearchTextsChoice& choice);
    void openTextFile();
    void tablesChosen();
    void chooseTablesFolder();
    void showTablesFolder();
    std::string tablesKey() const;

    // The text and its tables read anew; then the value searched.
    void reload();
    void textLoaded(const TextSearchRunner::Loaded& loaded);
    void startSearch();
    void stopSearch();
    void tableSearched(const TableSummary& summary);
    void searchEnded(const QString& message);
    void showBusy(bool busy);
    PhraseOptions options() const;
    // The selected finds' rows, or every row when none is selected.
    std::vector<int> rowsToUse() const;
    std::vector<int> selectedRows() const;

    Workspace& state;
    Prompts& prompts;
    Desktop& desktop;
    TextSearchRunner* runner_ = nullptr;
    TextSearchRunner::Loaded loaded_;
    bool loading_ = false;
    std::vector<std::string> recentTexts_;
    // The installed modules, listed once when the window opens (before any
    // module is read: libsword serves one thread at a time).
    std::vector<SwordModuleInfo> modules_;
    std::string folder_;                     // the folder of "folder:" tables
    std::string searchedActive_;             // the active table when it is the one searched
    std::vector<std::string> chosenTables_;  // the tables of "chosen"
    QString query_;                          // the value field as last searched
    std::vector<TableSummary> summaries_;    // of the search now shown
    SoughtValue sought_;                     // what the search now shown seeks
    std::unique_ptr<PrintedList> printed_;
    TextFindsModel* model_ = nullptr;
    QTimer* typing_ = nullptr;  // a pause in typing starts the search

    QComboBox* cmbText = nullptr;
    QPushButton* btnOpenText = nullptr;
    QLabel* lblText = nullptr;
    QComboBox* cmbTables = nullptr;
    QPushButton* btnTablesFolder = nullptr;
    QListWidget* lstTables = nullptr;
    QLineEdit* edtValue = nullptr;
    QSpinBox* spnMinWords = nullptr;
    QSpinBox* spnMaxWords = nullptr;
    QLabel* lblWords = nullptr;
    QCheckBox* chkAcrossVerses = nullptr;
    QCheckBox* chkWholeVerses = nullptr;
    QTableView* grdFinds = nullptr;
    QPlainTextEdit* txtCounts = nullptr;
    QLabel* lblStatus = nullptr;
    QProgressBar* prgSearch = nullptr;
    QPushButton* btnStop = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnPrint = nullptr;
};

}  // namespace numerel
