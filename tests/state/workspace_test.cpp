// The program's state without a window: loading tables and their word lists,
// the system matching, Change Folder and Set Keypad Table, with every
// question answered by the scripted prompts and every change observed
// through the workspace's signals.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/errors.h"
#include "core/lines.h"
#include "platform/settings_file.h"
#include "state/stored_finds.h"
#include "state/workspace.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unwritable.h"

namespace numerel {
namespace {

// Values that can be added by hand: bath is 2 + 1 + 100 + 8 = 111, the number the tests below
// expect or store for it.
const char* const kLetters = "a=1\r\nb=2\r\nc=3\r\nh=8\r\nt=100\r\n";
// The same letter in both cases with different values is what makes the loaded table case
// sensitive.
const char* const kCaseSensitive = "a=1\r\nA=10\r\n";

// Each test gets a new fixture, so its folder, scripted answers, workspace and event record start
// fresh. The signals become short strings in one list, which lets a test check their order as well
// as their presence.
class WorkspaceTest : public ::testing::Test {
protected:
    // Static with the folder passed in, because it runs in the constructor's initializer list,
    // before the fixture is complete. Settings get a folder of their own, so a test can tell them
    // from the program's files.
    static ProgramFolders foldersIn(const TempDir& temp) {
        ProgramFolders folders;
        folders.programs = folders.shipped = folders.home = temp.file("program");
        folders.settings = temp.file("settings");
        return folders;
    }
    // A connection to a lambda without a receiver runs during the emit, so events holds the true
    // order of the signals. Whatever the workspace emits while it is being constructed comes
    // before these connections and is not recorded.
    WorkspaceTest() : state(prompts, foldersIn(temp)) {
        QObject::connect(&state, &Workspace::busyBegins, [this] { events.push_back("busy"); });
        QObject::connect(&state, &Workspace::busyEnds, [this] { events.push_back("free"); });
        QObject::connect(&state, &Workspace::message,
                         [this](const QString& text) { events.push_back("msg:" + text.toStdString()); });
        QObject::connect(&state, &Workspace::captionTable,
                         [this](const std::string& table) { events.push_back("caption:" + table); });
        QObject::connect(&state, &Workspace::tableLoaded, [this] { events.push_back("loaded"); });
        QObject::connect(&state, &Workspace::tableListsMoved,
                         [this](const std::string& folder) { events.push_back("lists:" + folder); });
    }
    // Here rather than at the end of each test, so that it also runs when a test stops early at an
    // ASSERT or a skip. The members are still alive at this point.
    ~WorkspaceTest() override { prompts.expectAllAnswered(); }

    // Compares the whole string and ignores the position: "caption:" matches only a caption with
    // an empty table name. It looks back to the last events.clear().
    bool saw(const std::string& event) const {
        for (const std::string& e : events)
            if (e == event) return true;
        return false;
    }
    // Loads table as the active one.
    void load(const std::string& table) {
        // procLoadEvalTable takes the table from ActiveTable, so this must be set first. The load
        // may put another name there, which is why tests read ActiveTable again afterwards.
        state.ActiveTable = table;
        state.procLoadEvalTable();
    }

    // The order of these members matters: state is built from temp and prompts, so both must be
    // declared before it, and they are then destroyed after it.
    TempDir temp;
    ScriptedPrompts prompts;
    Workspace state;
    std::vector<std::string> events;
};

TEST_F(WorkspaceTest, LoadingATableReadsItAndItsWordListAndEndsTheBusyState) {
    const std::string table = temp.write("Data/letters.tab", kLetters);
    temp.write("Data/letters.gdb", "111=bath\r\n");
    load(table);
    EXPECT_EQ(state.LoadedTable, table);
    EXPECT_FALSE(state.Busy);
    EXPECT_EQ(state.Words.file(), temp.file("Data/letters.gdb"));
    EXPECT_EQ(state.Words.lines().size(), 1u);
    EXPECT_FALSE(state.Table.CaseSensitive);
    // The full sequence is compared, so an extra or misplaced signal fails too. The table is
    // announced as loaded before its word list is read, and the busy state ends only after both.
    const std::vector<std::string> expected = {
        "busy",     "msg:Loading table", "caption:" + table, "msg:Sorting table", "msg:Preparing internal table",
        "loaded",   "msg:Loading word list", "free"};
    EXPECT_EQ(events, expected);

    // The same table again is not read again; the title names it again.
    events.clear();
    // ActiveTable now equals LoadedTable, so neither the table nor the word list is read; only the
    // caption is sent again, between the busy signals.
    load(table);
    EXPECT_EQ(events, (std::vector<std::string>{"busy", "caption:" + table, "free"}));
}

TEST_F(WorkspaceTest, ACaseSensitiveTableIsSeenInTheTable) {
    load(temp.write("Data/case.tab", kCaseSensitive));
    EXPECT_TRUE(state.Table.CaseSensitive);
}

TEST_F(WorkspaceTest, AMissingTableFallsBackToTheFirstListedOrWarns) {
    temp.write("Data/b.tab", kLetters);
    temp.write("Data/a.tab", kLetters);
    state.pointTableListsAt(temp.file("Data"));
    // b.tab was written first, so this order comes from the names and not from the order of
    // creation.
    EXPECT_EQ(state.listedTables(), (std::vector<std::string>{"a.tab", "b.tab"}));
    load(temp.file("Data/gone.tab"));
    EXPECT_EQ(state.ActiveTable, temp.file("Data/a.tab"));
    EXPECT_EQ(state.LoadedTable, state.ActiveTable);

    std::filesystem::create_directories(temp.file("Empty"));
    state.pointTableListsAt(temp.file("Empty"));
    // The answer has to be scripted before the load, because the warning is raised inside it.
    prompts.expectWarning(QStringLiteral("No Tables in folder.  Select Tables/New"));
    load(temp.file("Empty/gone.tab"));
    EXPECT_TRUE(saw("caption:"));
    EXPECT_EQ(state.ActiveTable, "") << "no command may run on the missing table";
    EXPECT_FALSE(state.Busy);
}

TEST_F(WorkspaceTest, ATableThatFailsToLoadStaysActiveWhileThePreviousOneEvaluatesWithItsWords) {
    const std::string good = temp.write("Data/letters.tab", kLetters);
    temp.write("Data/letters.gdb", "111=bath\r\n");
    load(good);
    events.clear();
    // A bad value reaches the general error box through the caller.
    const std::string bad = temp.write("Data/bad.tab", "a=x1\r\n");
    // The exception passes through procLoadEvalTable to its caller, yet the busy state must still
    // end on the way out, as the checks on Busy and on the last event show.
    EXPECT_THROW(load(bad), NumerelError);
    EXPECT_EQ(state.ActiveTable, bad) << "the user can open it to repair it";
    EXPECT_EQ(state.LoadedTable, good);
    // The failed load must leave the table in memory whole: a is still 1 from the good table,
    // beside the good table's word list.
    EXPECT_EQ(funcEvaluate("a", state.Table), 1);
    EXPECT_EQ(state.Words.file(), temp.file("Data/letters.gdb"));
    EXPECT_FALSE(state.Busy);
    EXPECT_EQ(events.back(), "free");
    EXPECT_TRUE(saw("caption:" + bad)) << "the title names the active table";

    // Loaded again after its repair, though it is already the active table.
    temp.write("Data/bad.tab", "a=7\r\n");
    state.procLoadEvalTable(Workspace::Reload::Always);
    EXPECT_EQ(state.LoadedTable, bad);
    // No bad.gdb was ever written. The word list takes its file name from the table even when
    // there is no such file yet.
    EXPECT_EQ(state.Words.file(), temp.file("Data/bad.gdb"));

    // Broken again by an edit: still active, its last good values evaluate.
    temp.write("Data/bad.tab", "a=zz\r\n");
    // LoadedTable already names this file, so a plain call would skip the reading as in the first
    // test. Always forces it, and the value zz then throws.
    EXPECT_THROW(state.procLoadEvalTable(Workspace::Reload::Always), NumerelError);
    EXPECT_EQ(state.ActiveTable, bad);
    EXPECT_EQ(state.LoadedTable, bad);

    // Going back to the good table loads it and names it.
    events.clear();
    load(good);
    EXPECT_EQ(state.LoadedTable, good);
    EXPECT_TRUE(saw("caption:" + good));
}

TEST_F(WorkspaceTest, WithoutATableNoWordIsStoredAndTheReasonIsGiven) {
    EXPECT_FALSE(state.whyWordsCannotBeStored().isEmpty());
    EXPECT_FALSE(state.procStoreWord("bath", "", 111));
    // A refused word must not mark the list as changed, or there would be something to save with
    // no table to save it for.
    EXPECT_FALSE(state.Words.changed());
    EXPECT_TRUE(state.Words.lines().empty());

    load(temp.write("Data/letters.tab", kLetters));
    EXPECT_TRUE(state.whyWordsCannotBeStored().isEmpty());
    EXPECT_TRUE(state.procStoreWord("bath", "", 111));
    EXPECT_TRUE(state.Words.changed());
}

TEST_F(WorkspaceTest, ALatin1WordListTakesWhatItHoldsAndAsksBeforeItBecomesUtf8) {
    // The single byte E9 is an accented e in Latin-1 but not valid UTF-8 before a line end, so
    // this list can only be taken as Latin-1.
    const std::string gdb = temp.write("Data/letters.gdb", "00001=a | caf\xe9\r\n");
    load(temp.write("Data/letters.tab", kLetters));
    // One Hebrew letter as two UTF-8 bytes. Its code lies above FF, so Latin-1 has no byte for it.
    const std::string alef = "\xd7\x90";
    const QString question = QString::fromStdString("The word list " + gdb +
                                                    " is Latin-1 text, which cannot hold \"b") +
                             QString::fromUtf8(alef.c_str()) +
                             "\". Convert the whole word list to UTF-8 and store the word?";

    // An accented letter fits: stored in Latin-1, nothing asked.
    EXPECT_TRUE(state.procStoreWord("\xc3\xa9t\xc3\xa9", "a", 100));
    ASSERT_TRUE(state.procSaveWordList());
    // Words come in as UTF-8 and are written in the file's own encoding: the bytes C3 A9 become
    // the one byte E9. The number 100 is padded to five digits.
    EXPECT_EQ(readFileBytes(gdb).bytes, "00001=a | caf\xe9\r\n00100=\xe9t\xe9 | a\r\n");

    // No: nothing stored, and the reason for the message panel.
    prompts.expectQuestion(question, Answer::No);
    EXPECT_FALSE(state.procStoreWord("b" + alef, "", 2));
    // The save above cleared the changed mark, so this shows that the refused word left nothing
    // waiting to be written.
    EXPECT_FALSE(state.Words.changed());
    EXPECT_EQ(state.lastStoreRefusal(),
              QStringLiteral("Not stored: the word list is Latin-1 text and cannot hold this word"));

    // Yes: every line in UTF-8, the word with them.
    prompts.expectQuestion(question, Answer::Yes);
    EXPECT_TRUE(state.procStoreWord("b" + alef, "", 2));
    ASSERT_TRUE(state.procSaveWordList());
    // The new line goes between 1 and 100, by number, and ends in a bare bar because its
    // description is empty. The accented letters of both older lines grow from one byte to two.
    EXPECT_EQ(readFileBytes(gdb).bytes,
              "00001=a | caf\xc3\xa9\r\n00002=b" + alef + " |\r\n00100=\xc3\xa9t\xc3\xa9 | a\r\n");
    // Now UTF-8: the next one goes in without a question.
    EXPECT_TRUE(state.procStoreWord("c" + alef, "", 3));
}

// A Unicode table that ignores case: CAFÉ and café are one word, in the
// active table's list as it is loaded and stored to, and in another table's
// list that found words are stored in.
TEST_F(WorkspaceTest, WordListsKeepOneLinePerWordOfTheirTable) {
    const char* const accented = "a=1\r\nc=3\r\ne=5\r\nf=6\r\n\xc3\xa9=5\r\n";
    const std::string twice = "00015=CAF\xc3\x89 |\r\n00015=caf\xc3\xa9 |\r\n";
    const std::string gdb = temp.write("Data/active.gdb", twice);
    load(temp.write("Data/active.tab", accented));
    EXPECT_EQ(state.Words.lines().lines(), (std::vector<std::string>{"00015=CAF\xc3\x89 |"}));
    EXPECT_FALSE(state.Words.changed());
    EXPECT_TRUE(state.procStoreWord("cafe\xcc\x81", "", 15));
    EXPECT_FALSE(state.Words.changed());

    const std::string other = temp.write("Data/other.tab", accented);
    const std::string otherGdb = temp.write("Data/other.gdb", "00015=CAF\xc3\x89 |\r\n");
    const std::vector<WordsForTable> found = {{other, {{"caf\xc3\xa9", "", 15}, {"face", "", 15}}},
                                              {temp.file("Data/active.tab"), {{"face", "", 15}}}};
    EXPECT_EQ(storeWordsInTables(state, prompts, nullptr, found), 2u);
    EXPECT_EQ(readFileBytes(otherGdb).bytes, "00015=CAF\xc3\x89 |\r\n00015=face |\r\n");
    EXPECT_EQ(readFileBytes(gdb).bytes, "00015=CAF\xc3\x89 |\r\n00015=face |\r\n");
}

TEST_F(WorkspaceTest, StoredWordsAreWrittenBeforeAnotherTableIsLoaded) {
    const std::string first = temp.write("Data/letters.tab", kLetters);
    const std::string second = temp.write("Data/other.tab", kLetters);
    load(first);
    state.procStoreWord("bath", "a house", 111);
    EXPECT_TRUE(state.Words.changed());
    load(second);
    EXPECT_EQ(state.LoadedTable, second);
    // The test never saves by itself and wrote no letters.gdb, so the file and the word in it can
    // only come from loading the second table.
    EXPECT_NE(readFileBytes(temp.file("Data/letters.gdb")).bytes.find("bath"), std::string::npos);
    EXPECT_TRUE(saw("msg:Saving words"));
}

TEST_F(WorkspaceTest, AWordListThatCannotBeSavedKeepsItsTableAndAsksBeforeClosing) {
    const std::string first = temp.write("Data/letters.tab", kLetters);
    temp.write("Data/other.tab", kLetters);
    const std::string words = temp.write("Data/letters.gdb", "1=a\r\n");
    load(first);
    // The word has to be pending before the file is locked: without a change there would be
    // nothing to save and no error to meet.
    state.procStoreWord("bath", "", 111);
    // A word list the user made read-only is not replaced behind their back.
    Unwritable locked(words);
    // Where the lock has no effect the save would succeed and the test would prove nothing. The
    // skip comes before any answer is scripted, so the destructor finds none left over.
    if (!locked.holds()) GTEST_SKIP() << locked.why();
    prompts.expectErrorStartingWith(QStringLiteral("Cannot create file "));
    load(temp.file("Data/other.tab"));
    // load had already put the other table into ActiveTable; the failed save puts the first one
    // back, so the unsaved word stays with its own table.
    EXPECT_EQ(state.ActiveTable, first);
    EXPECT_EQ(state.LoadedTable, first);

    // A system switch is refused before anything moves.
    state.HebrewTable = temp.write("Hebrew/hebrew.tab", kLetters);
    const std::string listed = state.listedFolder();
    const std::string dataPath = state.DataPath;
    events.clear();
    // The word is still unsaved, so every attempt to leave the table tries the save again and
    // needs its own expected error.
    prompts.expectErrorStartingWith(QStringLiteral("Cannot create file "));
    EXPECT_FALSE(state.switchToSystem(NumerelSystem::Hebrew));
    EXPECT_EQ(state.ActiveTable, first);
    EXPECT_EQ(state.LoadedTable, first);
    EXPECT_EQ(state.DataPath, dataPath);
    EXPECT_EQ(state.listedFolder(), listed);
    EXPECT_FALSE(saw("lists:" + temp.file("Hebrew")));
    EXPECT_FALSE(state.Busy);

    prompts.expectErrorStartingWith(QStringLiteral("Cannot create file "));
    prompts.expectQuestion(
        QStringLiteral("The new words of %1 could not be saved. Close Numerel anyway?").arg(QString::fromStdString(words)),
        Answer::No);
    // The error comes first and the question after it. Answering No keeps the program open with
    // the word still in memory.
    EXPECT_FALSE(state.saveBeforeClose());
    EXPECT_TRUE(state.Words.changed());
}

TEST_F(WorkspaceTest, SystemMatchingLeavesEnglishOutAndSwitchingMovesTheFolder) {
    state.GreekTable = temp.write("Greek/greek.tab", kLetters);
    state.HebrewTable = temp.write("Hebrew/hebrew.tab", kLetters);
    state.EnglishTable = temp.write("English/english.tab", kLetters);
    EXPECT_EQ(state.systemMatching("greek.tab"), NumerelSystem::Greek);
    EXPECT_EQ(state.systemMatching("hebrew.tab"), NumerelSystem::Hebrew);
    // EnglishTable is set to a file of this very name, so the missing match is deliberate and not
    // for want of a table.
    EXPECT_EQ(state.systemMatching("english.tab"), std::nullopt);
    EXPECT_EQ(state.systemMatching("other.tab"), std::nullopt);

    EXPECT_TRUE(state.switchToSystem(NumerelSystem::Hebrew));
    EXPECT_EQ(state.DataPath, temp.file("Hebrew"));
    EXPECT_EQ(state.LoadedTable, state.HebrewTable);
    EXPECT_TRUE(saw("lists:" + temp.file("Hebrew")));
    EXPECT_FALSE(state.Busy);
}

TEST_F(WorkspaceTest, SetKeypadTableChangesTheSystemTableOnlyWhenTheUserAgrees) {
    state.GreekTable = "/old/greek.tab";
    state.ActiveTable = "/new/letters.tab";
    // The leading space belongs to the text. Neither path exists on disk: the change concerns only
    // the names.
    const QString question =
        QStringLiteral(" Change the default Table for Greek Keypad from /old/greek.tab to /new/letters.tab?");
    prompts.expectQuestion(question, Answer::No);
    state.setKeypadTable(NumerelSystem::Greek);
    EXPECT_EQ(state.GreekTable, "/old/greek.tab");
    EXPECT_TRUE(saw("msg:Default table change canceled"));

    prompts.expectQuestion(question, Answer::Yes);
    prompts.expectInformation(QStringLiteral("Default Table for Greek Keypad is now set to /new/letters.tab"));
    state.setKeypadTable(NumerelSystem::Greek);
    EXPECT_EQ(state.GreekTable, "/new/letters.tab");
}

TEST_F(WorkspaceTest, ChangeFolderAsksUntilAFolderHoldsTablesAndLoadsTheFirst) {
    std::filesystem::create_directories(temp.file("Empty"));
    temp.write("Tables/b.tab", kLetters);
    temp.write("Tables/a.tab", kLetters);
    prompts.expectFolder(QString::fromStdString(temp.file("Empty")));
    prompts.expectInformation(QStringLiteral("This Folder does not contain Gematria Data.  Please select another!"));
    // The chosen folder ends in a slash, while DataPath and the listed folder below are expected
    // without it.
    prompts.expectFolder(QString::fromStdString(temp.file("Tables") + "/"));
    state.changeFolder();
    EXPECT_EQ(state.DataPath, temp.file("Tables"));
    EXPECT_EQ(state.listedFolder(), temp.file("Tables"));
    EXPECT_EQ(state.LoadedTable, temp.file("Tables/a.tab"));
    EXPECT_EQ(prompts.lastFolderStart(), QString::fromStdString(temp.file("program/Data")));

    // Cancel changes nothing.
    prompts.expectFolder(QString());
    state.changeFolder();
    EXPECT_EQ(state.DataPath, temp.file("Tables"));
}

TEST_F(WorkspaceTest, SettingsAreWrittenToTheSettingsFolderAndReadFromThere) {
    std::filesystem::create_directories(temp.file("settings"));
    EXPECT_TRUE(state.writeSettingsValues({{"Word Sort", "1"}}));
    EXPECT_EQ(state.settingsReadPath(), temp.file("settings/Numerel.ini"));
    EXPECT_NE(readFileBytes(temp.file("settings/Numerel.ini")).bytes.find("Word Sort"), std::string::npos);
}

TEST_F(WorkspaceTest, DeletingATableTakesItsWordListAndDropsTheWordsOnlyWhenTheyAreThatList) {
    const std::string letters = temp.write("Data/letters.tab", kLetters);
    temp.write("Data/letters.gdb", "00111=bath |\r\n");
    const std::string other = temp.write("Data/other.tab", kLetters);
    temp.write("Data/other.gdb", "00003=ab |\r\n");
    state.DataPath = temp.file("Data");
    load(letters);
    ASSERT_EQ(state.Words.lines().size(), 1u);

    // Another table's files go; the words of the loaded one stay.
    state.deleteTable(other);
    EXPECT_FALSE(fileExists(other));
    EXPECT_FALSE(fileExists(temp.file("Data/other.gdb")));
    EXPECT_EQ(state.Words.lines().size(), 1u);
    EXPECT_EQ(state.listedTables(), std::vector<std::string>{"letters.tab"});

    state.deleteTable(letters);
    EXPECT_FALSE(fileExists(temp.file("Data/letters.gdb")));
    EXPECT_TRUE(state.Words.lines().empty());
    EXPECT_TRUE(state.WordListFile().empty());
    EXPECT_TRUE(state.listedTables().empty());
    EXPECT_TRUE(saw("lists:" + temp.file("Data")));
}

TEST_F(WorkspaceTest, AnOptionSetToAnotherValueSaysWhichChanged) {
    QSignalSpy changed(&state, &Workspace::optionChanged);
    EXPECT_TRUE(state.setAutoAdd(true));
    EXPECT_FALSE(state.setAutoAdd(true));  // already on: nothing to tell
    EXPECT_TRUE(state.setSortGridsByWord(true));
    EXPECT_TRUE(state.setInputFont(QStringLiteral("DejaVu Sans"), 14));
    EXPECT_FALSE(state.setInputFont(QStringLiteral("DejaVu Sans"), 14));
    EXPECT_TRUE(state.setCalculateAsYouType(true));
    ASSERT_EQ(changed.size(), 4);
    using Option = Workspace::Option;
    const std::vector<Option> expected = {Option::AutoAdd, Option::SortGridsByWord, Option::InputFont,
                                          Option::CalculateAsYouType};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(changed[static_cast<qsizetype>(i)].at(0).value<Option>(), expected[i]) << i;
    EXPECT_TRUE(state.addWordOnCalc());
    EXPECT_TRUE(state.sortGridsByWord());
    EXPECT_EQ(state.inputFontSize(), 14);
}

TEST_F(WorkspaceTest, RestoreDefaultsResetsTheOptionsAndTablesAndWritesThemAtOnce) {
    const std::string hebrew = temp.write("program/Data/Hebrew/Hebrew (Keypad).tab", kLetters);
    const std::string mine = temp.write("Elsewhere/mine.tab", kLetters);
    std::filesystem::create_directories(temp.file("settings"));
    state.setAutoAdd(true);
    state.setSortGridsByWord(true);
    state.setInputFont(QStringLiteral("DejaVu Sans"), 20);
    state.HebrewTable = mine;
    load(mine);
    ASSERT_TRUE(state.restoreDefaults({20, 30, 400, 200}));
    EXPECT_FALSE(state.addWordOnCalc());
    EXPECT_FALSE(state.sortGridsByWord());
    EXPECT_FALSE(state.showHints());
    EXPECT_EQ(state.HebrewTable, hebrew);
    EXPECT_EQ(state.ActiveTable, hebrew);
    EXPECT_EQ(state.inputFontName(), QStringLiteral("Arial"));
    EXPECT_EQ(state.inputFontSize(), 12);

    // No version is written: the file keeps the one the last close wrote.
    const auto written = SettingsFile(temp.file("settings/Numerel.ini")).readSection(kSettingsSection);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Left", "20"}, {"Top", "30"}, {"Width", "400"}, {"Height", "200"}, {"Add Word on Calc", "0"},
        {"Sort Grids by Word", "0"}, {"Show Hints", "0"}, {"Input Font Name", "Arial"}, {"Input Font Size", "12"},
        {"Last Table", hebrew}, {"Hebrew Table", hebrew}};
    for (const auto& [key, value] : expected) {
        const auto it = written.find(key);
        ASSERT_NE(it, written.end()) << key;
        EXPECT_EQ(it->second, value) << key;
    }
    EXPECT_EQ(written.count("Version"), 0u);
}

TEST_F(WorkspaceTest, RestoreDefaultsThatCannotBeWrittenSaysSo) {
    std::filesystem::create_directories(temp.file("settings/Numerel.ini"));  // a folder where the file would be
    prompts.expectErrorStartingWith(QStringLiteral("Unable to write to "));
    EXPECT_FALSE(state.restoreDefaults({10, 10, 395, 190}));
}

TEST_F(WorkspaceTest, AppliedSettingsComeBackForWritingWithTheActiveTablesFolderAsTheWorkingOne) {
    const std::string other = temp.write("Elsewhere/mine.tab", kLetters);
    std::filesystem::create_directories(temp.file("settings"));
    ASSERT_TRUE(state.writeSettingsValues({{"Version", kProgramVersion},
                                           {"Last Table", other},
                                           {"Data Path", temp.file("Data")},
                                           {"Add Word on Calc", "1"},
                                           {"Sort Grids by Word", "1"},
                                           {"Input Font Name", "DejaVu Sans"},
                                           {"Input Font Size", "15"}}));
    state.applySettings(state.readSettings());
    EXPECT_EQ(state.ActiveTable, other);
    EXPECT_EQ(state.DataPath, temp.file("Elsewhere"));
    EXPECT_TRUE(state.addWordOnCalc());
    EXPECT_TRUE(state.sortGridsByWord());
    EXPECT_EQ(state.inputFontName(), QStringLiteral("DejaVu Sans"));

    const CalculatorSettings written = state.settingsToWrite();
    EXPECT_EQ(written.LastTable, other);
    EXPECT_EQ(written.DataPath, temp.file("Elsewhere"));
    EXPECT_TRUE(written.AddWordOnCalc);
    EXPECT_EQ(written.InputFontSize, 15);
    ASSERT_TRUE(state.writeSettings(written));
    const CalculatorSettings reread = state.readSettings();
    EXPECT_EQ(reread.DataPath, temp.file("Elsewhere"));
    EXPECT_EQ(reread.InputFontName, "DejaVu Sans");
    EXPECT_TRUE(reread.SortGridsByWord);
}

}  // namespace
}  // namespace numerel

namespace numerel {
namespace {

// A word list of many lines, out of order; read aside at the start once the
// threshold is below its size.
std::string largeWordList(size_t& lines) {
    std::string text;
    lines = 0;
    // Counts down from 30000 to 1, one line for each number, without padding. Even the shortest
    // line has 19 bytes, so the text is well over 570,000 bytes.
    for (int i = 30000; i > 0; --i, ++lines) text += std::to_string(i) + "=word number " + std::to_string(i) + " |\r\n";
    return text;
}

class WordListReadAside : public WorkspaceTest {
protected:
    // Leaves the fixture in the middle of a load: the table is in, the list is still being read,
    // and its arrival stays unnoticed until a test runs the event loop or makes the workspace
    // wait. If the last check fails, the test body is not run.
    void SetUp() override {
        table = temp.write("Data/letters.tab", kLetters);
        bytes = largeWordList(count);
        list = temp.write("Data/letters.gdb", bytes);
        // Must come before the load, which decides by this threshold whether the list is read
        // aside.
        state.setLoadAsideFrom(1024);
        state.ActiveTable = table;
        state.procLoadEvalTableAtStart();
        ASSERT_TRUE(state.wordListLoading()) << "read on another thread";
    }
    std::string table, list, bytes;
    size_t count = 0;
};

// A list read aside keeps one line per word of its table, as one read at once.
TEST_F(WorkspaceTest, AListReadAsideKeepsOneLinePerWordOfItsTable) {
    std::string bytes;
    for (int i = 0; i < 200; ++i) bytes += "00015=caf\xc3\xa9 " + std::to_string(i) + " |\r\n";
    bytes = "00015=CAF\xc3\x89 |\r\n00015=caf\xc3\xa9 |\r\n" + bytes;
    temp.write("Data/accented.gdb", bytes);
    state.setLoadAsideFrom(1024);
    state.ActiveTable = temp.write("Data/accented.tab", "a=1\r\nc=3\r\ne=5\r\nf=6\r\n\xc3\xa9=5\r\n");
    state.procLoadEvalTableAtStart();
    ASSERT_TRUE(state.wordListLoading());
    QSignalSpy ready(&state, &Workspace::wordListReady);
    ASSERT_TRUE(ready.wait(60000));
    EXPECT_EQ(state.Words.lines().size(), 201u);
    EXPECT_EQ(state.Words.lines()[0], "00015=CAF\xc3\x89 |");
    EXPECT_FALSE(state.Words.changed());
    // The active table's rule holds for what is stored next.
    EXPECT_TRUE(state.procStoreWord("cafe\xcc\x81", "", 15));
    EXPECT_FALSE(state.Words.changed());
}

TEST_F(WordListReadAside, TheTableWorksAtOnceAndTheListArrivesWhenTheEventLoopRuns) {
    EXPECT_EQ(state.LoadedTable, table);
    EXPECT_FALSE(state.Busy) << "Calc needs no word list";
    EXPECT_EQ(funcEvaluate("bath", state.Table), 111);
    EXPECT_TRUE(saw("msg:Loading word list"));

    // The spy cannot miss the signal, even if the reading has already finished: the notice is
    // delivered only by the event loop, which first runs inside wait.
    QSignalSpy ready(&state, &Workspace::wordListReady);
    ASSERT_TRUE(ready.wait(60000));
    EXPECT_FALSE(state.wordListLoading());
    EXPECT_EQ(state.WordListFile(), list);
    EXPECT_EQ(state.Words.lines().size(), count);
    // Found despite the capitals, so the lookup ignores case. The line also keeps its unpadded
    // number as read from the file.
    EXPECT_TRUE(state.Words.lines().contains("1=WORD number 1 |"));
}

TEST_F(WordListReadAside, AWordStoredWhileTheListLoadsWaitsForItAndIsSaved) {
    EXPECT_TRUE(state.procStoreWord("zz", "", 5));
    // No event loop has run since SetUp, so it was the store itself that waited for the list and
    // took it in.
    EXPECT_FALSE(state.wordListLoading());
    // 30000 lines and the new one make 30001. The list already has a line for the number 5, but
    // with another word, so nothing is replaced.
    EXPECT_EQ(state.Words.lines().size(), count + 1);
    EXPECT_TRUE(state.procSaveWordList());
    const std::vector<std::string> saved = splitLines(TempDir::read(list));
    EXPECT_EQ(saved.size(), count + 1);
    EXPECT_NE(std::find(saved.begin(), saved.end(), "00005=zz |"), saved.end());
    EXPECT_FALSE(state.Words.lastSaveMerged()) << "the list was read once: its save writes without reading again";
    // The load's own notice, queued before the wait, changes nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(state.Words.lines().size(), count + 1);
}

TEST_F(WordListReadAside, AnotherTableChosenWhileTheListLoadsGetsItsOwnList) {
    const std::string other = temp.write("Data/other.tab", "x=7\r\n");
    temp.write("Data/other.gdb", "00007=x |\r\n");
    ASSERT_TRUE(state.switchToTable(other));
    EXPECT_EQ(state.LoadedTable, other);
    EXPECT_EQ(state.WordListFile(), temp.file("Data/other.gdb"));
    EXPECT_EQ(state.Words.lines().lines(), (std::vector<std::string>{"00007=x |"}));
    // Gives a late notice of the first table's list its chance to arrive, after the other list is
    // already in place.
    QCoreApplication::processEvents();
    EXPECT_EQ(state.WordListFile(), temp.file("Data/other.gdb")) << "the first table's list is never tied to this one";
    EXPECT_EQ(TempDir::read(list), bytes) << "and never written over";
}

TEST_F(WordListReadAside, EndingWhileTheListLoadsLosesNothing) {
    // No answer is scripted, so closing in the middle of the load must neither ask nor report
    // anything.
    EXPECT_TRUE(state.saveBeforeClose());
    EXPECT_EQ(TempDir::read(list), bytes);
}

// A list larger than memory, read aside at the start: the error box of an
// unreadable list, the table still works, and the list is never written.
TEST_F(WorkspaceTest, AListThatCannotBeHeldInMemoryEndsInTheErrorBoxNotACrash) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "under AddressSanitizer an allocation larger than memory aborts the program instead of throwing";
#endif
    if (std::ifstream("/proc/sys/vm/overcommit_memory").get() == '1')
        GTEST_SKIP() << "memory is overcommitted always here: the list would be read to its end";
    const std::string table = temp.write("Data/letters.tab", kLetters);
    const std::string list = temp.write("Data/letters.gdb", "00001=a |\r\n");
    std::filesystem::resize_file(list, std::uintmax_t{1} << 40);
    state.setLoadAsideFrom(1024);
    state.ActiveTable = table;
    prompts.expectErrorStartingWith(QStringLiteral("Table Overflow, Reduce the size of your Word GDB File!"));
    state.procLoadEvalTableAtStart();
    QSignalSpy ready(&state, &Workspace::wordListReady);
    ASSERT_TRUE(ready.wait(60000));
    EXPECT_EQ(funcEvaluate("bath", state.Table), 111);
    EXPECT_TRUE(state.Words.heldBack());
    EXPECT_FALSE(state.procStoreWord("bath", "", 111)) << "a word there could never be saved";
    EXPECT_TRUE(state.lastStoreRefusal().contains(QStringLiteral("could not be read"))) << state.lastStoreRefusal().toStdString();
    EXPECT_TRUE(state.saveBeforeClose());
    EXPECT_EQ(std::filesystem::file_size(list), std::uintmax_t{1} << 40);
}

TEST_F(WorkspaceTest, BusyCommandsInsideABusyCommandLeaveItBusy) {
    // The calls nest by depth: 1, 2, then back to 1, which is still busy, and 0, which is free.
    // Only the outermost pair sends signals.
    state.procDisable();
    state.procDisable();
    state.procEnable();
    EXPECT_TRUE(state.Busy);
    state.procEnable();
    EXPECT_FALSE(state.Busy);
    // The depth must stay at 0 here. If it fell to -1, the next procDisable would only bring it
    // back to 0 and the command would not count as busy.
    state.procEnable();  // one too many ends nothing
    state.procDisable();
    EXPECT_TRUE(state.Busy);
    state.procEnable();
    EXPECT_EQ(events, (std::vector<std::string>{"busy", "free", "busy", "free"}));
}

TEST_F(WorkspaceTest, ASmallWordListIsReadAtOnceAtTheStart) {
    const std::string table = temp.write("Data/letters.tab", kLetters);
    temp.write("Data/letters.gdb", "00111=bath |\r\n");
    state.ActiveTable = table;
    state.procLoadEvalTableAtStart();
    // The list has 14 bytes and the threshold is left at its default, so it is read within the
    // call and no event loop is needed.
    EXPECT_FALSE(state.wordListLoading());
    EXPECT_FALSE(state.Busy);
    EXPECT_EQ(state.Words.lines().size(), 1u);
}

// ------------------------------------------------------------ Calc, CE and CA

TEST_F(WorkspaceTest, CalcEvaluatesTheInputOnlyAndAddsItToTheRunningTotalUntilCleared) {
    load(temp.write("Data/letters.tab", kLetters));
    QSignalSpy totals(&state, &Workspace::totalsChanged);
    const Calculation bath = state.calculate("bath", "my note");
    EXPECT_TRUE(bath.ran);
    EXPECT_EQ(bath.total, 111);
    EXPECT_EQ(bath.runningTotal, 111);
    EXPECT_FALSE(bath.decisions.empty());
    for (const std::string& line : bath.decisions) EXPECT_EQ(line.find("note"), std::string::npos) << line;
    EXPECT_FALSE(bath.storeTried);
    // Nothing after the separator is evaluated.
    const Calculation ab = state.calculate("ab|cd", "");
    EXPECT_EQ(ab.total, 3);
    EXPECT_EQ(ab.runningTotal, 114);
    EXPECT_FALSE(state.Words.changed());
    EXPECT_FALSE(state.Busy);
    ASSERT_FALSE(totals.isEmpty());
    EXPECT_EQ(totals.last(), (QList<QVariant>{3, 114}));

    state.clearEntry();
    EXPECT_EQ(state.wordTotal(), 0);
    EXPECT_EQ(state.runningTotal(), 114);
    state.clearAll();
    EXPECT_EQ(state.runningTotal(), 0);
    EXPECT_EQ(totals.last(), (QList<QVariant>{0, 0}));
}

TEST_F(WorkspaceTest, CalcDoesNothingWithoutInputOrWhileACommandRuns) {
    load(temp.write("Data/letters.tab", kLetters));
    EXPECT_FALSE(state.calculate("", "a note").ran);
    state.procDisable();
    EXPECT_FALSE(state.calculate("bath", "").ran);
    state.procEnable();
    EXPECT_EQ(state.runningTotal(), 0);
}

TEST_F(WorkspaceTest, AutoAddStoresEachCalculatedWordOrSaysWhyNot) {
    state.setAutoAdd(true);
    const Calculation withoutTable = state.calculate("bath", "");
    EXPECT_TRUE(withoutTable.storeTried);
    EXPECT_FALSE(withoutTable.stored);
    EXPECT_EQ(withoutTable.storeRefusal, state.whyWordsCannotBeStored());

    load(temp.write("Data/letters.tab", kLetters));
    const Calculation bath = state.calculate("bath", "a bath");
    EXPECT_TRUE(bath.stored);
    EXPECT_TRUE(bath.storeRefusal.isEmpty());
    ASSERT_EQ(state.Words.lines().size(), 1u);
    EXPECT_NE(std::string(state.Words.lines()[0]).find("bath"), std::string::npos);
}

TEST_F(WorkspaceTest, ARunningTotalOverflowKeepsTheRunningTotalAndStoresNothing) {
    load(temp.write("Data/big.tab", "a=2147483647\r\nb=1\r\n"));
    state.setAutoAdd(true);
    ASSERT_TRUE(state.calculate("a", "").stored);
    const Calculation b = state.calculate("b", "");
    EXPECT_TRUE(b.runningTotalOverflow);
    EXPECT_EQ(b.total, 1);
    EXPECT_EQ(state.wordTotal(), 1);
    EXPECT_EQ(b.runningTotal, 2147483647);
    EXPECT_EQ(state.runningTotal(), 2147483647);
    EXPECT_TRUE(b.decisions.empty());
    EXPECT_FALSE(b.storeTried);
    EXPECT_EQ(state.Words.lines().size(), 1u);
    // A word that overflows by itself changes neither total.
    EXPECT_THROW(state.calculate("ab", ""), IntegerOverflow);
    EXPECT_EQ(state.wordTotal(), 1);
    EXPECT_EQ(state.runningTotal(), 2147483647);
    EXPECT_FALSE(state.Busy);
}

TEST_F(WorkspaceTest, TheTypedInputIsEvaluatedWithoutRunningTotalOrStoring) {
    load(temp.write("Data/letters.tab", kLetters));
    state.setAutoAdd(true);
    DecisionLog log;
    EXPECT_EQ(state.evaluateTyped("bath", "my note", log), 111);
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(state.runningTotal(), 0);
    EXPECT_FALSE(state.Words.changed());
}

}  // namespace
}  // namespace numerel
