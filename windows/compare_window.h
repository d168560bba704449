#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "reports/stored_words.h"
#include "reports/table_compare.h"

class QAction;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace numerel {

class BackgroundReader;
class Desktop;
class NumberPanel;
class Prompts;
class StoredWordsPanel;

// The help topic of the Compare window.
inline constexpr int kHelpCompare = 7;

// The folders the Compare window can show: the working folder alone, or
// with "All systems" every system's folder too.
struct CompareFolders {
    std::vector<std::string> working;
    std::vector<std::string> allSystems;
};

// The Compare window: words evaluated against every table of some folders
// side by side. The first grid row holds the words, edited in place (the
// empty cell at its end adds one, emptying a word removes it); below it a
// row per table with its totals, updated as the user types. Totals met more
// than once share a colour and say which cells they equal. The active
// table's row is in bold; a double click on a table's row asks for it as
// the active table. Selecting a total tells what it is and lists the stored words of that total
// (widened by the "±" box) from the word lists of the shown tables.
class CompareWindow : public QDialog {
    Q_OBJECT
public:
    // indexes: the word lists read so far, kept by the caller between
    // openings; lists not read yet are read on a worker thread.
    CompareWindow(Prompts& prompts, Desktop& desktop, WordListIndexes& indexes, CompareFolders folders,
                bool allSystems, const QString& firstWord, const std::string& activeTable,
                QWidget* parent = nullptr);
    ~CompareWindow() override;

    // The words of the grid's columns, in order (the calculator's first,
    // while the window follows it).
    const std::vector<std::string>& words() const { return words_; }
    // The words typed in the window: all of them, or those after the
    // calculator's while the window follows it.
    std::vector<std::string> ownWords() const;
    // The tables of the grid's rows, in order, and those left out.
    const ComparedTables& tables() const { return loaded_; }
    bool allSystems() const;
    // Word lists are being read.
    bool loading() const;
    // The stored words now listed, as value-first report records.
    const std::vector<std::string>& storedWords() const;

    // Copy: the selected cells as tab-separated lines, a line per row.
    void copyCells();
    // Export: the grid as CSV, to a file the user names.
    void exportCsv();
    // Marks the table of this path as the active one.
    void setActiveTable(const std::string& path);
    // The folders compared after the working folder moved: the working
    // folder's tables are listed anew; All systems lists every folder already.
    void setFolders(CompareFolders folders);
    // Puts these words in the first row, replacing those typed there (the
    // calculator's word stays first while the window follows it).
    void setWords(std::vector<std::string> words);
    // From now on the first word column is the calculator's word, which
    // follows it; the user types the others.
    void followCalculator(const std::string& word);
    bool followsCalculator() const { return followsCalculator_; }
    // Types text into the word being edited; with none, into the word last
    // typed in, or into the empty cell that adds a word (a keypad's keys).
    void typeIntoWord(const QString& text);

signals:
    // The row of tables()[index] was double-clicked: the calculator makes it
    // the active table.
    void tableChosen(int index);
    // A stored word of tables()[index] was double-clicked: the calculator
    // makes that table active and evaluates the word on it.
    void storedWordChosen(const QString& word, int index);
    // Search in Text: the selected total of tables()[index] is searched in
    // the text of the Search Texts window.
    void totalToSearch(int32_t total, int index);
    // The user typed into a word: the keypads now type here.
    void wordTypedIn();
    void allSystemsChanged(bool checked);
    // Reading word lists begins and ends: the calculator is busy meanwhile.
    void loadingBegins();
    void loadingEnds();
    // A hint for the calculator's message panel.
    void hint(const QString& text);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void loadTables();
    void wordTyped(int column, const QString& text);
    // The committed words of the first row become the words.
    void takeWordsFromGrid();
    // Re-evaluates the words and fills the whole grid.
    void fillGrid();
    // Puts the totals of the words into the table rows, in place.
    void fillTotals();
    // The first grid column of a word typed in the window.
    int firstOwnColumn() const { return followsCalculator_ ? 2 : 1; }
    // Column widths fitted to the words and their totals.
    void fitColumns();
    // The words' row, in bold for the active table's names.
    void markActiveTable();
    void startReadingLists();
    void stopReadingLists();
    void listsRead();
    // Lists the stored words of the selected total.
    void showStoredWords();
    void listStoredWords();
    std::optional<int32_t> selectedTotal() const;
    // The total whose stored words are listed: one typed in the panel, or the selected one.
    std::optional<int32_t> listedTotal() const;

    Prompts& prompts;
    Desktop& desktop;
    WordListIndexes& indexes_;
    CompareFolders folders_;
    ComparedTables loaded_;
    std::vector<WordListSource> wordLists_;
    std::vector<std::string> words_;
    std::vector<std::vector<CompareTotal>> totals_;
    std::string activeTable_;
    bool followsCalculator_ = false;       // words_[0] is the calculator's word
    std::optional<int32_t> typedTotal_;    // a number typed in the stored-words panel
    bool filling_ = false;
    bool editing_ = false;                // a word's editor is open
    int lastWordColumn_ = -1;             // the grid column last typed in
    bool shown_ = false;                  // the window is up: word lists may be read
    BackgroundReader* reader_ = nullptr;  // reads the word lists not read yet
    QTableWidget* grdCompare = nullptr;
    QCheckBox* chkAllSystems = nullptr;
    QLabel* lblLeftOut = nullptr;
    NumberPanel* lblNumber = nullptr;  // what the selected total is
    StoredWordsPanel* pnlStoredWords = nullptr;
    QProgressBar* prgLoading = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnSearchText = nullptr;
    QAction* actSearchText = nullptr;
};

}  // namespace numerel
