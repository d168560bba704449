#include "state/workspace.h"

#include <algorithm>

#include <QMetaObject>

#include <filesystem>
#include <memory>
#include <utility>

#include "core/checked_int.h"
#include "core/engine.h"
#include "core/errors.h"
#include "core/lines.h"
#include "core/list_encoding.h"
#include "core/paths.h"
#include "platform/prompts.h"
#include "platform/settings_file.h"
#include "platform/text_encoding.h"
#include "state/calculator_settings.h"

namespace numerel {

// A word list read on another thread: what it read and for which table.
struct Workspace::AsideLoad {
    std::string table;
    // The table's copy that tells the list's entries apart on the reading thread.
    EvalTable entries;
    std::string file;
    WordList words;
    WordListLoad result = WordListLoad::NoFile;
};

Workspace::Workspace(Prompts& prompts, ProgramFolders folders)
    : prompts(prompts),
      Folders(std::move(folders)),
      SettingsRead(Folders.settingsFile(kSettingsFileName)),
      SettingsWrite(SettingsRead) {}

Workspace::~Workspace() { loader_.stop(); }

// Word lists from loadAsideFrom_ bytes on are read aside at the start, so the
// window shows first; smaller ones load in a moment.

// ---------------------------------------------------------------- busy state and status

void Workspace::procDisable() {
    if (busyDepth_++ == 0) {
        emit busyBegins();
        Busy = true;
    }
}

void Workspace::procEnable() {
    if (busyDepth_ == 0) return;
    if (--busyDepth_ == 0) {
        emit busyEnds();
        Busy = false;
    }
}

void Workspace::PanelMsg(const QString& text) { emit message(text); }

// ---------------------------------------------------------------- table and word list

void Workspace::procLoadEvalTable(Reload reload) {
    awaitWordList();
    const BusyScope busy(*this);

    // The list is written before the calculator leaves its table (anew when
    // another program deleted or moved it); if it cannot be, the calculator
    // stays with the table the words belong to.
    if (!procSaveWordList()) {
        ActiveTable = LoadedTable;
        setCaption(ActiveTable);
        return;
    }
    ActiveTable = findFileNoCase(ActiveTable);
    if (ActiveTable == LoadedTable && reload == Reload::IfOther) {
        setCaption(ActiveTable);
        return;
    }
    const std::string previousTable = LoadedTable;

    if (!fileExists(ActiveTable)) {
        ListedTables = listFilesWithExtension(ListedFolder, ".tab");
        const std::string first = ListedTables.empty() ? std::string() : joinPath(ListedFolder, ListedTables.front());
        if (first.empty() || !fileExists(first)) {
            // No table is left to be active: no command may run on the missing one.
            ActiveTable.clear();
            LoadedTable.clear();
            prompts.warning(dialogParent_, QStringLiteral("No Tables in folder.  Select Tables/New"));
            setCaption({});
            return;
        }
        ActiveTable = first;
    }

    PanelMsg(QStringLiteral("Loading table"));
    setCaption(ActiveTable);
    // On any failure from here on, the table that was loaded keeps
    // evaluating with its own word list, so no list is ever saved under
    // another table; the table that failed stays active for its repair.
    const TableFile file = readTableFile(ActiveTable);
    if (file.status != TableLoadStatus::Ok) {
        prompts.error(dialogParent_, shownText(tableFileProblem(ActiveTable, file)));
        return;
    }
    EvalTable table;
    if (!file.lines.empty()) {
        PanelMsg(QStringLiteral("Sorting table"));
        PanelMsg(QStringLiteral("Preparing internal table"));
        table = buildEvalTable(file.lines);  // "Range check error" and bad values reach the error box
    }
    Table = std::move(table);
    LoadedTable = ActiveTable;
    emit tableLoaded();
    if (const std::string problems = keyProblemsMessage(Table.DroppedKeys, Table.ShadowedKeys, Table.LostLines,
                                                                Table.OptionWarnings); !problems.empty())
        prompts.warning(dialogParent_, shownText(problems));

    PanelMsg(QStringLiteral("Loading word list"));
    const std::string listFile = replaceExtension(ActiveTable, ".gdb");
    std::error_code sizeError;
    if (deferLargeWordList_ && std::filesystem::file_size(listFile, sizeError) >= loadAsideFrom_ && !sizeError) {
        // Nothing of the previous table's list may stay tied to this table.
        Words = WordList();
        deferredWordList_ = listFile;
        return;
    }
    if (Words.load(listFile) == WordListLoad::Unreadable) reportUnreadableWordList(Words);
    Words.tellEntriesApartBy(&Table);
}

void Workspace::reportUnreadableWordList(const WordList& words) {
    QString why = QStringLiteral("Table Overflow, Reduce the size of your Word GDB File!");
    if (!words.loadError().empty()) why += QStringLiteral("\n") + shownText(words.file() + ": " + words.loadError());
    prompts.error(dialogParent_, why);
}

void Workspace::procLoadEvalTableAtStart() {
    if (loader_.running()) return;
    deferLargeWordList_ = true;
    try {
        procLoadEvalTable();
    } catch (...) {
        deferLargeWordList_ = false;
        throw;
    }
    deferLargeWordList_ = false;
    if (deferredWordList_.empty()) return;
    auto load = std::make_shared<AsideLoad>();
    load->table = LoadedTable;
    load->entries = Table;
    load->file = std::exchange(deferredWordList_, {});
    PanelMsg(QStringLiteral("Loading word list"));
    loader_.start({[this, load]() -> BackgroundReader::Delivery {
        // A list too large for memory (or any other failure) is an
        // unreadable list, reported on the window's thread.
        try {
            load->result = load->words.load(load->file);
            load->words.tellEntriesApartBy(&load->entries);
        } catch (const std::exception& e) {
            load->words.holdBack(load->file, e.what());
            load->result = WordListLoad::Unreadable;
        }
        return [this, load] { finishWordListLoad(*load); };
    }});
}

void Workspace::awaitWordList() {
    if (!loader_.running()) return;
    PanelMsg(QStringLiteral("Loading word list"));
    loader_.finishNow();
}

void Workspace::finishWordListLoad(AsideLoad& load) {
    // Only the table it was read for gets it: never another table's words.
    if (load.table == LoadedTable) {
        Words = std::move(load.words);
        // Its lines were told apart by the copy of this very table there.
        Words.handEntriesTo(&Table);
        if (load.result == WordListLoad::Unreadable) reportUnreadableWordList(Words);
    }
    PanelMsg({});
    emit wordListReady();
}

bool Workspace::procSaveWordList() {
    awaitWordList();
    if (!Words.changed()) return true;
    if (!mayRewriteAsUtf8(prompts, dialogParent_, Words)) return true;  // the user keeps the UTF-16 file as it is
    PanelMsg(QStringLiteral("Saving words"));
    try {
        Words.tellEntriesApartBy(&Table);
        Words.save();
        if (Words.recreated())
            prompts.warning(dialogParent_, QStringLiteral("The word list %1 was deleted or moved by another program; "
                                                          "the words shown here were written to it anew.")
                                               .arg(shownText(WordListFile())));
        emit wordListChanged(WordListFile());
        return true;
    } catch (const NumerelError& e) {
        prompts.error(dialogParent_, shownText(e.what()));
        return false;
    }
}

QString Workspace::whyWordsCannotBeStored() const {
    // Without a table there is no word list a word could ever be written to.
    if (ActiveTable.empty() || WordListFile().empty())
        return QStringLiteral("No active table: words cannot be stored.  Select or create a table first");
    // Words stored there could never be saved: the list is held back.
    if (Words.heldBack())
        return QStringLiteral("The word list %1 could not be read (%2): words cannot be stored in it")
            .arg(shownText(WordListFile()), shownText(Words.loadError()));
    return {};
}

bool Workspace::procStoreWord(const std::string& word, const std::string& description, int32_t total) {
    awaitWordList();
    lastStoreRefusal_ = whyWordsCannotBeStored();
    if (!lastStoreRefusal_.isEmpty()) return false;
    Words.tellEntriesApartBy(&Table);
    StoredWord stored = storeTypedWord(Words, word, description, total);
    if (!stored.needsUtf8) {
        if (!stored.line.empty()) emit wordListChanged(WordListFile());
        return true;
    }
    // One file, one encoding: the word goes in only with the whole list in UTF-8.
    const QString question = QStringLiteral("The word list %1 is Latin-1 text, which cannot hold \"%2\". "
                                            "Convert the whole word list to UTF-8 and store the word?")
                                 .arg(shownText(WordListFile()), QString::fromUtf8(word.data(), qsizetype(word.size())));
    if (prompts.question(dialogParent_, question) != Answer::Yes) {
        lastStoreRefusal_ = QStringLiteral("Not stored: the word list is Latin-1 text and cannot hold this word");
        return false;
    }
    convertWordListToUtf8(Words);
    storeTypedWord(Words, word, description, total);
    emit wordListChanged(WordListFile());
    return true;
}

bool Workspace::saveBeforeClose() {
    awaitWordList();
    if (!procSaveWordList()) {
        const QString question = QStringLiteral("The new words of %1 could not be saved. Close Numerel anyway?")
                                     .arg(shownText(WordListFile()));
        if (prompts.question(dialogParent_, question) != Answer::Yes) return false;
    }
    return true;
}

bool Workspace::saveWithoutMessages() {
    awaitWordList();
    if (!Words.changed()) return true;
    // A list read from UTF-16 is rewritten as UTF-8 only when the user agreed.
    if (Words.utf8Rewrite() == Utf8Rewrite::Unasked) return false;
    if (Words.utf8Rewrite() == Utf8Rewrite::Declined) return true;
    try {
        Words.save();
        return true;
    } catch (const NumerelError&) {
        return false;
    }
}

// ---------------------------------------------------------------- Calc

void Workspace::setTotals(int32_t wordTotal, int32_t runningTotal) {
    WordTotal = wordTotal;
    RunningTotal = runningTotal;
    emit totalsChanged(WordTotal, RunningTotal);
}

int32_t Workspace::evaluateTyped(const std::string& input, const std::string& description, DecisionLog& log) {
    return funcEvaluateLogged(evaluatedText(input, description), Table, log);
}

Calculation Workspace::calculate(const std::string& input, const std::string& description) {
    Calculation result;
    if (Busy || input.empty()) return result;
    const BusyScope busy(*this);
    result.ran = true;
    const std::string text = evaluatedText(input, description);
    result.total = funcEvaluateLogged(text, Table, result.decisions);
    setTotals(result.total, RunningTotal);
    try {
        result.runningTotal = checkedAdd(RunningTotal, result.total);
    } catch (const IntegerOverflow&) {
        // The word total shows; the running total and the word list stay as they were.
        result.runningTotal = RunningTotal;
        result.runningTotalOverflow = true;
        result.decisions.clear();
        return result;
    }
    setTotals(result.total, result.runningTotal);
    if (AddWordOnCalc) {
        result.storeTried = true;
        result.stored = procStoreWord(input, description, result.total);
        if (!result.stored) result.storeRefusal = lastStoreRefusal_;
    }
    result.digitsLeftOut = numerel::digitsLeftOut(text, Table);
    return result;
}

// ---------------------------------------------------------------- systems and folders

void Workspace::pointTableListsAt(const std::string& folder) {
    ListedFolder = folder;
    ListedTables = listFilesWithExtension(folder, ".tab");
    // The menu never offers tables of a folder that is no longer the working one.
    emit tableListsMoved(folder);
}

std::string& Workspace::systemTable(NumerelSystem system) {
    return oneOfSystems(system, EnochianTable, GreekTable, HebrewTable, CustomTable, EnglishTable);
}

std::optional<NumerelSystem> Workspace::systemMatching(const std::string& fileName) {
    for (const SystemRow* row : systemsBy(&SystemRow::comparedPlace)) {
        if (row->hasKeypad() && fileName == fileNameOf(systemTable(row->system))) return row->system;
    }
    return std::nullopt;
}

void Workspace::chooseTable(std::string table, Reload reload) {
    ActiveTable = std::move(table);
    procLoadEvalTable(reload);
}

void Workspace::deleteTable(const std::string& table) {
    const std::string words = replaceExtension(table, ".gdb");
    std::error_code ignored;
    if (!table.empty()) {
        std::filesystem::remove(table, ignored);
        std::filesystem::remove(words, ignored);
    }
    if (WordListFile() == words) Words = WordList();
    rereadTableLists();
}

bool Workspace::switchToSystem(NumerelSystem system) { return switchToTable(systemTable(system)); }

bool Workspace::switchToTable(std::string table) {
    awaitWordList();
    const BusyScope busy(*this);
    // A switch the words cannot follow is refused before anything moves.
    if (!procSaveWordList()) return false;
    DataPath = folderOf(table);
    pointTableListsAt(DataPath);
    ActiveTable = std::move(table);
    procLoadEvalTable();
    return true;
}

std::vector<std::string> Workspace::workingAndSystemFolders() const {
    std::vector<std::string> folders = {DataPath};
    for (const SystemRow* row : systemsBy(&SystemRow::compareFolderPlace)) {
        const std::string& table = systemTable(row->system);
        if (table.empty()) continue;
        const std::string folder = folderOf(table);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    // And every folder of the data folder: the cipher library's folders
    // (Arabic, Russian, ...) have no system of their own.
    const std::string data = defaultDataPath(Folders.home);
    for (const std::string& name : listSubfolders(data)) {
        const std::string folder = joinPath(data, name);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    return folders;
}

void Workspace::setKeypadTable(NumerelSystem system) {
    const QString name = QString::fromLatin1(systemName(system));
    std::string& table = systemTable(system);
    const QString question = QStringLiteral(" Change the default Table for %1 Keypad from %2 to %3?")
                                 .arg(name, shownText(table), shownText(ActiveTable));
    if (prompts.question(dialogParent_, question) == Answer::Yes) {
        table = ActiveTable;
        prompts.information(dialogParent_,
                            QStringLiteral("Default Table for %1 Keypad is now set to %2").arg(name, shownText(table)));
    } else {
        PanelMsg(QStringLiteral("Default table change canceled"));
    }
}

void Workspace::changeFolder() {
    awaitWordList();
    const QString start = shownText(defaultDataPath(Folders.home));
    for (;;) {
        const QString chosen = prompts.chooseFolder(dialogParent_, QStringLiteral("Change working folder"), start);
        if (chosen.isEmpty()) return;
        // The words go to their own list (anew when another program deleted
        // it) before anything moves; when they cannot, the folder and the
        // table stay as they were, and the one error has been shown.
        if (!procSaveWordList()) return;
        DataPath = pathToBytes(chosen);
        while (DataPath.size() > 1 && DataPath.back() == '/') DataPath.pop_back();
        pointTableListsAt(DataPath);
        if (!ListedTables.empty()) {
            ActiveTable = joinPath(ListedFolder, ListedTables.front());
            procLoadEvalTable();
            return;
        }
        prompts.information(dialogParent_,
                            QStringLiteral("This Folder does not contain Gematria Data.  Please select another!"));
    }
}

// ---------------------------------------------------------------- settings

bool Workspace::setOption(bool& option, bool on, Option which) {
    if (option == on) return false;
    option = on;
    emit optionChanged(which);
    return true;
}

bool Workspace::setInputFont(const QString& name, int points) {
    if (InputFontName == name && InputFontSize == points) return false;
    InputFontName = name;
    InputFontSize = points;
    emit optionChanged(Option::InputFont);
    return true;
}

bool Workspace::restoreDefaults(const WindowBox& bounds) {
    setAutoAdd(false);
    setCalculateAsYouType(false);
    ShowHintsOption = false;
    setSortGridsByWord(false);
    const std::string data = defaultDataPath(Folders.home);
    for (const SystemRow& row : systemRows())
        if (row.restoredTable) systemTable(row.system) = findFileNoCase(joinPath(data, row.restoredTable));
    ActiveTable = HebrewTable;
    DataPath = folderOf(ActiveTable) + "/";
    const CalculatorSettings fresh;
    setInputFont(QString::fromStdString(fresh.InputFontName), fresh.InputFontSize);
    CalculatorSettings s = settingsToWrite();
    s.Top = bounds.top;
    s.Left = bounds.left;
    s.Width = bounds.width;
    s.Height = bounds.height;
    return writeSettingsValues(restoredSettingsToWrite(s, DataPath));
}

CalculatorSettings Workspace::readSettings() const {
    SettingsFile file(SettingsRead);
    CalculatorSettings s = readCalculatorSettings(file.readSection(kSettingsSection), Folders.home);
    for (std::string* path : {&s.DataPath, &s.LastTable}) *path = Folders.toUserData(*path);
    for (const SystemRow& row : systemRows()) s.systemTable(row.system) = Folders.toUserData(s.systemTable(row.system));
    return s;
}

void Workspace::applySettings(const CalculatorSettings& s) {
    AddWordOnCalc = s.AddWordOnCalc;
    CalculateAsYouType = s.CalculateAsYouType;
    ShowHintsOption = s.ShowHints;
    SortGridsByWord = s.SortGridsByWord;
    CompareAllSystems = s.CompareAllSystems;
    CompareWords = s.CompareWords;
    SearchTexts = s.SearchTexts;
    // Names that differ only in case from the files are found as they are.
    for (const SystemRow& row : systemRows()) systemTable(row.system) = findFileNoCase(s.systemTable(row.system));
    ActiveTable = findFileNoCase(s.LastTable);
    InputFontName = QString::fromStdString(s.InputFontName);
    InputFontSize = s.InputFontSize;
    DataPath = folderOf(ActiveTable);
}

CalculatorSettings Workspace::settingsToWrite() const {
    CalculatorSettings s;
    s.AddWordOnCalc = AddWordOnCalc;
    s.CalculateAsYouType = CalculateAsYouType;
    s.ShowHints = ShowHintsOption;
    s.SortGridsByWord = SortGridsByWord;
    s.CompareAllSystems = CompareAllSystems;
    s.CompareWords = CompareWords;
    s.SearchTexts = SearchTexts;
    for (const SystemRow& row : systemRows()) s.systemTable(row.system) = systemTable(row.system);
    s.LastTable = ActiveTable;
    s.DataPath = DataPath;
    s.InputFontName = InputFontName.toStdString();
    s.InputFontSize = InputFontSize;
    return s;
}

bool Workspace::writeSettings(const CalculatorSettings& settings) {
    return writeSettingsValues(calculatorSettingsToWrite(settings, settings.DataPath));
}

bool Workspace::writeSettingsValues(const std::vector<std::pair<std::string, std::string>>& values) {
    try {
        SettingsFile(SettingsWrite).writeAll(kSettingsSection, values);
        SettingsRead = SettingsWrite;
        return true;
    } catch (const NumerelError& e) {
        prompts.error(dialogParent_,
                      QStringLiteral("Unable to write to %1\n%2").arg(shownText(SettingsWrite), shownText(e.what())));
        return false;
    }
}

}  // namespace numerel
