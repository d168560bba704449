#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>

#include "core/engine.h"
#include "core/table.h"
#include "core/wordlist.h"
#include "platform/background_reader.h"
#include "platform/program_folders.h"
#include "platform/window_placement.h"
#include "state/calculator_settings.h"
#include "state/systems.h"

class QWidget;

namespace numerel {

class Prompts;

// What Calc did, for the window to show.
struct Calculation {
    // False: nothing was typed, or a command was running; nothing changed.
    bool ran = false;
    int32_t total = 0;
    DecisionLog decisions;
    int32_t runningTotal = 0;
    // The running total would leave the range: it keeps its value, no
    // decision is shown and nothing is stored; the word total is the new one.
    bool runningTotalOverflow = false;
    // Auto Add tried to store the word; when it could not, storeRefusal says why.
    bool storeTried = false;
    bool stored = false;
    QString storeRefusal;
    // The text holds digits that the table does not count.
    bool digitsLeftOut = false;
};

// The program's state and the operations on it, without a window: the
// loaded and active table, the active table's word list, the working folder
// and its tables, the five system tables, the options and the busy flag.
// The calculator, the utilities window, the Select table menu and the
// keypads read it and repaint when it tells them what changed; every
// question and message goes through the prompts.
class Workspace : public QObject {
    Q_OBJECT
public:
    // folders: where sivrano, the user's Data/ and the settings file are.
    Workspace(Prompts& prompts, ProgramFolders folders);
    // Waits for a word list still being read (see procLoadEvalTableAtStart).
    ~Workspace() override;

    // The window over which questions and messages are shown; none in tests.
    void setDialogParent(QWidget* parent) { dialogParent_ = parent; }

    // The busy state: commands do nothing while it lasts. A command holds
    // it with a BusyScope (below); a busy command inside another leaves the
    // outer one busy.
    void procDisable();
    void procEnable();
    // A progress text for the status panel.
    void PanelMsg(const QString& text);

    // Saves the word list, then loads the active table and its word list
    // unless that table is loaded already (Always: also when it is, after
    // its file was edited). When the table cannot be read, it stays the
    // active table, named in the title, so that the user can repair it,
    // while the table loaded before keeps evaluating with its own word list.
    enum class Reload { IfOther, Always };
    void procLoadEvalTable(Reload reload = Reload::IfOther);
    // The load at the start: as procLoadEvalTable, but a word list of
    // loadAsideFrom bytes or more is read on another thread while the window
    // shows. Meanwhile Calc works on the table; every command that needs the
    // word list (storing, saving, another table or folder, maintenance)
    // first waits for it through awaitWordList, so no word is lost and the
    // list is only ever tied to its own table. wordListReady follows when
    // it is there.
    void procLoadEvalTableAtStart();
    bool wordListLoading() const { return loader_.running(); }
    void awaitWordList();
    void setLoadAsideFrom(std::uintmax_t bytes) { loadAsideFrom_ = bytes; }
    // Writes the word list if it changed; a failure is reported with the
    // file and the system's reason, the words stay in memory, and false
    // comes back.
    bool procSaveWordList();
    // Why no word can be stored now; empty when words can be stored.
    QString whyWordsCannotBeStored() const;
    // Stores a word with its description and value in the word list, in
    // the list's own encoding; a Latin-1 list that cannot hold the word is
    // turned into UTF-8 first when the user agrees. False, and nothing
    // stored, when there is no list or the user declined; lastStoreRefusal
    // then says why.
    bool procStoreWord(const std::string& word, const std::string& description, int32_t total);
    const QString& lastStoreRefusal() const { return lastStoreRefusal_; }
    // Before the program ends: the word list is saved, and when it cannot
    // be, the user decides whether to end anyway. True: the program may end.
    bool saveBeforeClose();
    // The same where no message may be shown (a desktop logout that allows
    // none): the list is written when it can be; false when it could not.
    bool saveWithoutMessages();

    // The working folder's tables, as the Select table menu lists them.
    const std::string& listedFolder() const { return ListedFolder; }
    const std::vector<std::string>& listedTables() const { return ListedTables; }
    // Lists the tables of folder (the hidden list, the Select table menu and
    // the utilities window's lists) without choosing a table.
    void pointTableListsAt(const std::string& folder);
    void rereadTableLists() { pointTableListsAt(DataPath); }

    std::string& systemTable(NumerelSystem system);
    const std::string& systemTable(NumerelSystem system) const {
        return const_cast<Workspace*>(this)->systemTable(system);
    }
    // The system whose table has this file name, English left out: choosing
    // such a table from the Select table menu switches to its system.
    std::optional<NumerelSystem> systemMatching(const std::string& fileName);
    // Makes a table the active one and loads it (see procLoadEvalTable).
    void chooseTable(std::string table, Reload reload = Reload::IfOther);
    // Deletes a table's file and its word list and lists the working
    // folder's tables again. The words in memory are dropped only when they
    // are that list: the table loaded can be another one, whose words stay.
    void deleteTable(const std::string& table);
    // Makes a table the active one with its folder the working folder, as a
    // system switch does; refused, with nothing moved, when the words of the
    // list cannot be saved first.
    bool switchToTable(std::string table);
    // The working folder, the folders of the systems' tables and every
    // folder of the data folder, each once.
    std::vector<std::string> workingAndSystemFolders() const;
    // Moves to the system's folder and loads its table. False, with nothing
    // changed, when the words of the table now loaded cannot be saved.
    bool switchToSystem(NumerelSystem system);
    // Set Keypad Table: the active table becomes the system's table when
    // the user agrees.
    void setKeypadTable(NumerelSystem system);
    // Change Folder: asks for a folder until one holds tables, saves the
    // word list and loads the folder's first table; nothing on Cancel.
    void changeFolder();

    // Calc: the input (before any description separator) evaluated, the
    // word total added to the running total, and with Auto Add the word
    // stored with its description. An evaluation that overflows throws, with
    // both totals as they were.
    Calculation calculate(const std::string& input, const std::string& description);
    // The input's total and decisions as Calc finds them, changing neither
    // the running total nor the word list (Calculate as you type). Throws as
    // calculate does.
    int32_t evaluateTyped(const std::string& input, const std::string& description, DecisionLog& log);
    // The word total shown after a change of the input that stored nothing.
    void showTypedTotal(int32_t total) { setTotals(total, RunningTotal); }
    // Save: the word with the word total now shown.
    bool storeShownWord(const std::string& input, const std::string& description) {
        return procStoreWord(input, description, WordTotal);
    }
    // CE: the word total back to 0. CA: both totals.
    void clearEntry() { setTotals(0, RunningTotal); }
    void clearAll() { setTotals(0, 0); }
    int32_t wordTotal() const { return WordTotal; }
    int32_t runningTotal() const { return RunningTotal; }

    // The settings file's values, their paths turned to the user's data
    // where they name the shipped data.
    CalculatorSettings readSettings() const;
    // Takes the options, the tables, the input font and the windows' kept
    // choices from settings; the working folder becomes the active table's.
    // The window's bounds, the tool bar and the input's height stay with
    // the window.
    void applySettings(const CalculatorSettings& settings);
    // The settings as the state holds them now, for the window to add its
    // bounds, its tool bar and its input's height to.
    CalculatorSettings settingsToWrite() const;
    // Writes every setting; a failure is reported and false comes back.
    bool writeSettings(const CalculatorSettings& settings);
    // The options the windows set. Each setter says whether the option
    // changed, and optionChanged follows when it did.
    enum class Option { AutoAdd, CalculateAsYouType, SortGridsByWord, InputFont, CompareAllSystems };
    Q_ENUM(Option)
    bool setAutoAdd(bool on) { return setOption(AddWordOnCalc, on, Option::AutoAdd); }
    bool setCalculateAsYouType(bool on) { return setOption(CalculateAsYouType, on, Option::CalculateAsYouType); }
    bool setSortGridsByWord(bool on) { return setOption(SortGridsByWord, on, Option::SortGridsByWord); }
    bool setCompareAllSystems(bool on) { return setOption(CompareAllSystems, on, Option::CompareAllSystems); }
    bool setInputFont(const QString& name, int points);
    bool addWordOnCalc() const { return AddWordOnCalc; }
    bool calculateAsYouType() const { return CalculateAsYouType; }
    bool showHints() const { return ShowHintsOption; }
    bool sortGridsByWord() const { return SortGridsByWord; }
    const QString& inputFontName() const { return InputFontName; }
    int inputFontSize() const { return InputFontSize; }
    bool compareAllSystems() const { return CompareAllSystems; }
    const std::vector<std::string>& compareWords() const { return CompareWords; }
    const SearchTextsChoice& searchTexts() const { return SearchTexts; }
    // Restore Defaults: the options off, the system tables as shipped, the
    // Hebrew table active in its folder and the input font Arial 12, written
    // at once with the window's bounds (there after the window has moved
    // and resized itself); a failure is reported and false comes back.
    bool restoreDefaults(const WindowBox& bounds);

    // What the Compare and the Search Texts windows show, kept for the next
    // opening and the next run.
    void keepCompareWords(std::vector<std::string> words) { CompareWords = std::move(words); }
    void keepSearchTexts(const SearchTextsChoice& choice) { SearchTexts = choice; }

    // Writes some settings at once; a failure is reported and false comes back.
    bool writeSettingsValues(const std::vector<std::pair<std::string, std::string>>& values);
    const std::string& settingsReadPath() const { return SettingsRead; }
    const std::string& settingsWritePath() const { return SettingsWrite; }
    const ProgramFolders& folders() const { return Folders; }
    const std::string& WordListFile() const { return Words.file(); }

    // The shared state.
    EvalTable Table;
    std::string ActiveTable;
    std::string LoadedTable;
    WordList Words;
    std::string DataPath;
    std::string EnglishTable, EnochianTable, GreekTable, HebrewTable, CustomTable;
    bool Busy = false;

signals:
    // A busy command begins, or ends (before Busy is cleared).
    void busyBegins();
    void busyEnds();
    void message(const QString& text);
    // The table the window's title names; empty: none.
    void captionTable(const std::string& table);
    // A table was read into Table.
    void tableLoaded();
    // The tables of this folder are now listed.
    void tableListsMoved(const std::string& folder);
    // Words were stored in this word list or it was saved.
    void wordListChanged(const std::string& file);
    // A word list read on another thread is now the list.
    void wordListReady();
    // An option was set to another value.
    void optionChanged(numerel::Workspace::Option option);
    // The word total or the running total changed.
    void totalsChanged(int32_t wordTotal, int32_t runningTotal);

private:
    void setCaption(const std::string& table) { emit captionTable(table); }
    struct AsideLoad;
    void finishWordListLoad(AsideLoad& load);
    void reportUnreadableWordList(const WordList& words);
    void setTotals(int32_t wordTotal, int32_t runningTotal);
    bool setOption(bool& option, bool on, Option which);

    Prompts& prompts;
    QWidget* dialogParent_ = nullptr;
    QString lastStoreRefusal_;
    ProgramFolders Folders;
    std::string SettingsRead;
    std::string SettingsWrite;
    std::string ListedFolder;
    std::vector<std::string> ListedTables;
    // The options. Auto Add: Calc stores every word, and there is no Save
    // button. Calculate as you type: every change of the input shows its
    // total and decisions, storing nothing. Show Hints is kept and written back.
    bool AddWordOnCalc = false;
    bool CalculateAsYouType = false;
    bool ShowHintsOption = true;
    bool SortGridsByWord = false;
    QString InputFontName = QStringLiteral("Arial");
    int InputFontSize = 12;
    // The Compare window: every system's tables or the working folder's, and
    // its words, kept while it is closed and across runs.
    bool CompareAllSystems = false;
    std::vector<std::string> CompareWords;
    // The Search Texts window's text, tables and options, kept across runs.
    SearchTextsChoice SearchTexts;
    // The last word's total and the sum of the totals since the last clear.
    int32_t WordTotal = 0;
    int32_t RunningTotal = 0;
    int busyDepth_ = 0;
    // The start's load leaves a large word list to loader_.
    std::uintmax_t loadAsideFrom_ = std::uintmax_t{8} << 20;
    bool deferLargeWordList_ = false;
    std::string deferredWordList_;
    BackgroundReader loader_;
};

// The busy state for as long as the scope lives: begun here, ended on every
// way out of the command. Scopes nest; the outermost one's end ends it.
class BusyScope {
public:
    explicit BusyScope(Workspace& workspace) : workspace_(workspace) { workspace_.procDisable(); }
    ~BusyScope() { workspace_.procEnable(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    Workspace& workspace_;
};

}  // namespace numerel
