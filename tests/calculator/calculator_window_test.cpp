// The calculator as a user meets it: the program's windows started in their
// order on the offscreen platform, driven through their named controls, with
// every dialog answered by the scripted prompts.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QHelpEvent>
#include <QToolTip>
#include <QToolBar>
#include <QToolButton>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "calculator/calculator_window.h"
#include "calculator/numerel_program.h"
#include "core/lines.h"
#include "keypads/custom_keypad.h"
#include "platform/numerel_application.h"
#include "platform/settings_file.h"
#include "state/calculator_settings.h"
#include "tests/support/numerel_program_fixture.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/scripted_desktop.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unwritable.h"
#include "tests/support/utf16_text.h"
#include "windows/compare_window.h"
#include "windows/decisions_window.h"

namespace numerel {
namespace {

using namespace std::string_literals;

// Runs the whole program on an offscreen display and checks what its windows show and what it
// leaves on disk. A test seeds files under the temporary folder, starts the program, types with
// enter and click, then reads number, total and decisions, or looks at the shared workspace
// through state(). Stored words stay in memory until a save point, such as a table switch or
// exitProgram, so file contents are compared after one. Dialogs are answered from a script, so
// each expected prompt is registered before the action that raises it. Tests that read wordList()
// set calcTable first.
class CalculatorTest : public NumerelProgramTest {
protected:
    // Clicks Select table in the menu bar as a user would; true when the menu opened.
    bool openSelectTable() {
        // The click goes to the middle of the title's own rectangle in the bar, so the menu has to
        // open the way it does under a real mouse, not through a direct popup call.
        auto* menu = child<QMenu>("SelectTable1");
        QMenuBar* bar = calc().menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        // The menu is a window of its own, so up to one second is allowed for it to be exposed.
        // Asking isVisible afterwards rejects a menu that showed and closed again at once.
        const bool opened = QTest::qWaitForWindowExposed(menu, 1000) && menu->isVisible();
        // An open popup takes the mouse and keyboard input of the application, so it is hidden
        // before the caller goes on with other controls.
        menu->hide();
        return opened;
    }
    // True when the field shows all of its text: no character is scrolled out at either end.
    static bool showsWhole(QLineEdit* field) {
        // A line edit keeps its frame and two pixels on either side free of text.
        const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
        // Two conditions are needed. Character 0 must lie just inside the left edge, which fails
        // once the text has scrolled, and the text with its borders must fit the width. With a
        // frame of 1 and a width of 80, a text may be at most 80 - 2 - 4 = 74 pixels wide.
        return field->cursorPositionAt(QPoint(frame + 1, field->height() / 2)) == 0 &&
               field->fontMetrics().horizontalAdvance(field->text()) + 2 * frame + 4 <= field->width();
    }
};

// ------------------------------------------------------------ Calc, Save, CE, CA

TEST_F(CalculatorTest, CalcCeAndCaKeepTheRunningTotal) {
    startOn(data("Test/letters.tab"));
    EXPECT_EQ(calc().windowTitle(), QStringLiteral("Numerel [letters.tab]"));

    enter(QStringLiteral("jj"));  // 20
    click("btnCCalculate");
    EXPECT_EQ(number(), QStringLiteral("20"));
    EXPECT_EQ(total(), QStringLiteral("20"));
    // The input is still there after the first Calc, so a second click evaluates the same word
    // again: the number stays 20 while the total goes from 20 to 40.
    click("btnCCalculate");
    EXPECT_EQ(number(), QStringLiteral("20"));
    EXPECT_EQ(total(), QStringLiteral("40"));
    // After Calc the input is selected, so the next word replaces it.
    EXPECT_EQ(input()->textCursor().selectedText(), QStringLiteral("jj"));
    EXPECT_TRUE(input()->hasFocus());

    // CE drops the current entry and its number but leaves the total at 40 and the decisions in
    // place. CA below also clears those two, which is the difference this test pins down.
    click("BitBtn1");  // CE
    EXPECT_EQ(number(), QStringLiteral("0"));
    EXPECT_EQ(total(), QStringLiteral("40"));
    EXPECT_TRUE(input()->toPlainText().isEmpty());
    EXPECT_FALSE(decisions().isEmpty());

    click("btbCClear");  // CA
    EXPECT_EQ(number(), QStringLiteral("0"));
    EXPECT_EQ(total(), QStringLiteral("0"));
    EXPECT_TRUE(decisions().isEmpty());
}

// The input is cut at the first "|" and at trailing blanks before evaluation: "ab|cd" counts 1 + 2
// = 3, without c and d. The description is a separate field and adds nothing to the value.
TEST_F(CalculatorTest, OnlyTheTextBeforeTheSeparatorIsEvaluated) {
    startOn(data("Test/letters.tab"));
    struct Case {
        const char* word;
        const char* description;
        const char* value;
    };
    const Case cases[] = {
        {"abc", "my note", "6"},  // the description is never evaluated
        {"ab|cd", "", "3"},       // nor what follows a "|" in the input
        {"bath  ", "", "111"},    // trailing blanks are not evaluated
    };
    for (const Case& c : cases) {
        // CA empties the decisions before each case, so the checks below see the text of the
        // current word and not that of an earlier one.
        click("btbCClear");
        enter(QString::fromLatin1(c.word), QString::fromLatin1(c.description));
        click("btnCCalculate");
        EXPECT_EQ(number(), QString::fromLatin1(c.value)) << c.word;
        EXPECT_FALSE(decisions().contains(QStringLiteral("note"))) << c.word;
        // In "ab|cd" the letter d stands behind the separator, so its absence shows that the tail
        // was not evaluated. The check runs for each case, which means the panel's own wording for
        // these words must not contain a small d either.
        EXPECT_FALSE(decisions().contains(QStringLiteral("d"))) << c.word;
    }
}

TEST_F(CalculatorTest, CalcOnAnEmptyInputChangesNothing) {
    startOn(data("Test/letters.tab"));
    enter(QStringLiteral("bath"));
    click("btnCCalculate");
    // The decisions are kept for comparison, because an empty Calc must add no line to them and
    // not just leave the two numbers alone.
    const QString before = decisions();
    // The input is emptied while the description is filled, so a description by itself must not
    // count as something to evaluate. The number and total both stay at 111 and do not go to 0 or
    // 222.
    enter({}, QStringLiteral("only a note"));
    click("btnCCalculate");
    EXPECT_EQ(number(), QStringLiteral("111"));
    EXPECT_EQ(total(), QStringLiteral("111"));
    EXPECT_EQ(decisions(), before);
}

TEST_F(CalculatorTest, EnterInEitherFieldRunsCalc) {
    startOn(data("Test/letters.tab"));
    enter(QStringLiteral("abc"));
    input()->setFocus();
    // Return is sent to the field itself, since a plain text edit would take it as a line break;
    // the calculator has to turn it into Calc before that.
    QTest::keyClick(input(), Qt::Key_Return);
    EXPECT_EQ(total(), QStringLiteral("6"));
    EXPECT_EQ(input()->toPlainText(), QStringLiteral("abc")) << "Enter must not break the line";
    descr()->setFocus();
    QTest::keyClick(descr(), Qt::Key_Return);
    // Return in the description evaluates the input, which still holds "abc", so the total rises
    // from 6 to 6 + 6 = 12.
    EXPECT_EQ(total(), QStringLiteral("12"));
}

TEST_F(CalculatorTest, SaveEvaluatesFirstAndStoresTheLineAtTheNextSavePoint) {
    // wordList() reads the list that belongs to calcTable, so this is set before the first call.
    calcTable = data("Test/letters.tab");
    startOn(calcTable);
    enter(QStringLiteral("bath"), QStringLiteral("house"));
    click("btnCAddWord");
    EXPECT_EQ(total(), QStringLiteral("111"));
    // The file exists at once, empty; the line reaches it at a save point.
    EXPECT_TRUE(fileExists(wordListOf(calcTable)));
    // The word is already in the list in memory here; the file just does not have it yet. An empty
    // result therefore is the expected state between Save and the next save point.
    EXPECT_EQ(wordList(), Lines{});
    enter(QStringLiteral("Abc"));
    click("btnCAddWord");
    enter(QStringLiteral("abc"));  // the same line, case ignored: kept once
    click("btnCAddWord");
    ASSERT_TRUE(exitProgram());
    // Lines are ordered by value, written with five digits, so 00006 comes before 00111 although
    // bath was stored first. The spelling entered first, "Abc", is the one kept, and an empty
    // description leaves nothing after the "|".
    EXPECT_EQ(wordList(), (Lines{"00006=Abc |", "00111=bath | house"}));
}

// After CE there is no word to store, yet Save still creates the list file. The exit must then
// leave it at zero bytes, without a line for the empty word.
TEST_F(CalculatorTest, SaveAfterCeStoresNothingButCreatesTheWordList) {
    calcTable = data("Test/letters.tab");
    startOn(calcTable);
    click("BitBtn1");
    click("btnCAddWord");
    EXPECT_TRUE(fileExists(wordListOf(calcTable)));
    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(readFileBytes(wordListOf(calcTable)).bytes, "");
}

TEST_F(CalculatorTest, AutoAddHidesSaveAndStoresEveryCalc) {
    calcTable = data("Test/letters.tab");
    // The option is given through the settings before the start, so the test also covers that a
    // stored "1" hides the Save button from the beginning.
    startOn(calcTable, {{"Add Word on Calc", "1"}});
    EXPECT_FALSE(child<QPushButton>("btnCAddWord")->isVisible());
    enter(QStringLiteral("bath"));
    click("btnCCalculate");
    enter(QStringLiteral("xyz"));  // 0: never stored
    click("btnCCalculate");
    ASSERT_TRUE(exitProgram());
    // One line proves both halves: Calc alone stored bath, and the word worth 0 left no entry.
    EXPECT_EQ(wordList(), Lines{"00111=bath |"});
}

TEST_F(CalculatorTest, AnOverflowReachesTheErrorBoxAndLeavesTheTotals) {
    // The value of a is the largest 32-bit signed integer, so adding b, which is 1, is enough to
    // leave the range, within one word or in the running total.
    temp.write("Numerel program/Data/Test/big.tab", "a=2147483647\r\nb=1\r\n");
    startOn(data("Test/big.tab"));
    enter(QStringLiteral("a"));
    click("btnCCalculate");
    // Taken after the one evaluation that succeeds. Neither of the two failing ones may leave a
    // partial entry in the decisions, so the text is compared with this at the end.
    const QString before = decisions();
    prompts.expectError(QStringLiteral("Integer overflow"));
    enter(QStringLiteral("ab"));
    click("btnCCalculate");
    // Evaluating "ab" needs 2147483647 + 1 and fails, so the number still shown is the one from
    // the word before.
    EXPECT_EQ(number(), QStringLiteral("2147483647"));
    // The running total overflows too: the word total shows, the running total stays.
    prompts.expectError(QStringLiteral("Integer overflow"));
    enter(QStringLiteral("b"));
    click("btnCCalculate");
    // Here the word itself is fine, since b is 1; the sum 2147483647 + 1 is what fails. The word's
    // number is shown before the total is added up, so the two fields now belong to different
    // words.
    EXPECT_EQ(number(), QStringLiteral("1"));
    EXPECT_EQ(total(), QStringLiteral("2147483647"));
    EXPECT_EQ(decisions(), before);
    // Commands do nothing while the workspace is busy, so a busy state left behind by the error
    // would make the calculator deaf to later clicks.
    EXPECT_FALSE(state().Busy);
}

// ------------------------------------------------------------ word lists and tables

TEST_F(CalculatorTest, SwitchingTablesWritesEachListToItsOwnFile) {
    const std::string letters = data("Test/letters.tab");
    const std::string doubled = data("Test/doubled.tab");
    // The stored value is taken as it stands and is not worked out again from the table: the line
    // must come back as 00008 after the switch and after the exit.
    temp.write("Numerel program/Data/Test/doubled.gdb", "00008=ab |\r\n");
    startOn(letters);
    // Tables are listed by name and the active one carries " *". The position of doubled.tab in
    // this list is what the index 0 used below relies on.
    EXPECT_EQ(selectTableItems(), (QStringList{"doubled.tab", "letters.tab *"}));
    enter(QStringLiteral("bath"));
    click("btnCAddWord");

    // The switch is a save point for the table being left: procLoadEvalTable writes the list of
    // letters.tab before it replaces Words. That is why bath is on disk right after it, without an
    // exit.
    child<QMenu>("SelectTable1")->actions().at(0)->trigger();
    EXPECT_EQ(calc().windowTitle(), QStringLiteral("Numerel [doubled.tab]"));
    EXPECT_EQ(selectTableItems(), (QStringList{"doubled.tab *", "letters.tab"}));
    EXPECT_EQ(splitLines(readFileBytes(wordListOf(letters)).bytes), Lines{"00111=bath |"});
    EXPECT_EQ(splitLines(readFileBytes(wordListOf(doubled)).bytes), Lines{"00008=ab |"});

    enter(QStringLiteral("cab"));
    click("btnCAddWord");
    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(splitLines(readFileBytes(wordListOf(letters)).bytes), Lines{"00111=bath |"});
    // cab is worth 12 by the doubled table and goes to that table's list alone. The list of
    // letters.tab, checked just before, has not changed since the switch.
    EXPECT_EQ(splitLines(readFileBytes(wordListOf(doubled)).bytes), (Lines{"00008=ab |", "00012=cab |"}));
}

TEST_F(CalculatorTest, LoadingTheSameTableTwiceReadsItOnce) {
    const std::string letters = data("Test/letters.tab");
    startOn(letters);
    // Changed on disk behind the calculator's back: a load of the same
    // table skips it, an emptied LoadedTable forces it.
    temp.write("Numerel program/Data/Test/letters.tab", "a=7\r\n");
    // ActiveTable equals LoadedTable and the default is Reload::IfOther, so procLoadEvalTable
    // returns before it reads the file. The value of a therefore stays 1, not the 7 now on disk.
    state().procLoadEvalTable();
    enter(QStringLiteral("a"));
    click("btnCCalculate");
    EXPECT_EQ(number(), QStringLiteral("1"));
    // With LoadedTable empty the comparison with ActiveTable fails, and the load goes on to read
    // the file and rebuild the table, after which a is worth 7.
    state().LoadedTable.clear();
    state().procLoadEvalTable();
    enter(QStringLiteral("a"));
    click("btnCCalculate");
    EXPECT_EQ(number(), QStringLiteral("7"));
}

TEST_F(CalculatorTest, ATableThatFailsToLoadStaysActiveWhileThePreviousOneEvaluatesWithItsWords) {
    const std::string letters = data("Test/letters.tab");
    temp.write("Numerel program/Data/Test/badvalue.tab", "a=x1\r\n");
    std::string many;
    // Generates the keys k0 to k200, 201 different ones, which are more than the table accepts.
    // Repeated keys would not do, as the failure has to come from their number.
    for (int i = 0; i < 201; ++i) many += "k" + std::to_string(i) + "=1\r\n";
    temp.write("Numerel program/Data/Test/toomany.tab", many);
    startOn(letters);
    enter(QStringLiteral("bath"));
    click("btnCAddWord");

    struct Case {
        const char* table;
        const char* error;
    };
    // Both files can be read as text and fail later, when the table is built from their lines. The
    // workspace has already named the new table in the title by then but has not yet replaced the
    // old one.
    for (const Case& c : {Case{"badvalue.tab", "'x1' is not a valid integer value"},
                          Case{"toomany.tab", "Range check error"}}) {
        prompts.expectError(QString::fromLatin1(c.error));
        // procLoadEvalTable does not catch a failure of buildEvalTable, so the choice is run by
        // way of the event loop instead of straight from the test body.
        throughEventLoop([&] { calc().selectTable(c.table); });
        // The table the user chose stays active, named, for its repair; the
        // loaded one evaluates and keeps its words.
        EXPECT_EQ(calc().windowTitle(), QStringLiteral("Numerel [%1]").arg(QLatin1String(c.table))) << c.table;
        EXPECT_EQ(state().ActiveTable, data("Test/"s + c.table)) << c.table;
        // LoadedTable and Table are replaced together after a successful build. ActiveTable and
        // LoadedTable may therefore differ, as here, and the word list goes with LoadedTable.
        EXPECT_EQ(state().LoadedTable, letters) << c.table;
        EXPECT_FALSE(state().Busy);
        enter(QStringLiteral("bath"));
        click("btnCCalculate");
        // 111 is the value by letters.tab, so the table loaded before still does the work. In the
        // second round it has outlived two failed loads.
        EXPECT_EQ(number(), QStringLiteral("111")) << c.table;
    }
    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(splitLines(readFileBytes(wordListOf(letters)).bytes), Lines{"00111=bath |"});
    // A list is looked for under the new table's name after the build has succeeded, so neither
    // failed table may have gained a .gdb file, not even at exit.
    EXPECT_FALSE(fileExists(data("Test/badvalue.gdb")));
    EXPECT_FALSE(fileExists(data("Test/toomany.gdb")));
}

TEST_F(CalculatorTest, AnUnreadableWordListIsReportedAndNeverOverwritten) {
    const std::string letters = data("Test/letters.tab");
    // A folder cannot be read as a file by any user, so the load fails even when the tests run
    // with rights that would get past file permissions.
    fs::create_directories(wordListOf(letters));  // a folder where the list should be
    // With the list and the system's reason.
    prompts.expectErrorStartingWith(QStringLiteral("Table Overflow, Reduce the size of your Word GDB File!\n") +
                                    QString::fromStdString(wordListOf(letters) + ": "));
    startOn(letters);
    EXPECT_EQ(casePanel(), QString());
    enter(QStringLiteral("bath"));
    click("btnCCalculate");
    // The table is loaded before its word list, so evaluation works although the list could not be
    // read.
    EXPECT_EQ(number(), QStringLiteral("111"));
    ASSERT_TRUE(exitProgram());
    // The exit is a save point too. Finding the folder still in place shows that nothing was
    // written over the path that could not be read.
    EXPECT_TRUE(fs::is_directory(wordListOf(letters)));
}

TEST_F(CalculatorTest, BinaryJunkAsWordListLoadsAndSavesWithoutLoss) {
    const std::string letters = data("Test/letters.tab");
    // The literal is split after \x80 because a hex escape takes in all hex digits that follow,
    // and "abc" would be read as part of it. The three lines hold control bytes, bytes that are
    // not valid UTF-8 and one ordinary entry.
    const std::string junk = "\x01\x02\xff\xfe=\r\n\x80" "abc|\r\n00003=ab |\r\n";
    temp.write("Numerel program/Data/Test/letters.gdb", junk);
    startOn(letters);
    enter(QStringLiteral("bath"));
    click("btnCAddWord");
    ASSERT_TRUE(exitProgram());
    const Lines saved = splitLines(readFileBytes(wordListOf(letters)).bytes);
    // Saving may put lines in a different order, so each original line is searched for in the
    // result and the files are not compared as a whole.
    for (const std::string& line : splitLines(junk)) {
        EXPECT_NE(std::find(saved.begin(), saved.end(), line), saved.end()) << line;
    }
    EXPECT_NE(std::find(saved.begin(), saved.end(), "00111=bath |"), saved.end());
}

TEST_F(CalculatorTest, ANulInsideTheWordListKeepsEveryLineAtSaveAndExit) {
    const std::string letters = data("Test/letters.tab");
    // The NUL is added as a single character to a std::string. Inside a plain literal it would end
    // the text there, and the lines after it would never reach the file.
    const std::string list = "00001=a |\r\n00002=b | note"s + '\0' + "garbage\r\n00003=ab |\r\n00400=th |\r\n";
    temp.write("Numerel program/Data/Test/letters.gdb", list);
    startOn(letters);
    enter(QStringLiteral("bat"));
    click("btnCAddWord");
    ASSERT_TRUE(exitProgram());
    // The whole file is compared, so the NUL and the text after it must survive. The new line also
    // has to land in its place by value, with 00103 between 00003 and 00400.
    EXPECT_EQ(readFileBytes(wordListOf(letters)).bytes,
              "00001=a |\r\n00002=b | note"s + '\0' + "garbage\r\n00003=ab |\r\n00103=bat |\r\n00400=th |\r\n");
}

TEST_F(CalculatorTest, PastedLineBreaksInTheWordBecomeSpaces) {
    const std::string letters = data("Test/letters.tab");
    startOn(letters);
    // Written as typed, the break would start a second line in the list, and that line would look
    // like a stored word with the value 99999.
    enter(QStringLiteral("ab\r\n99999=forged"), QStringLiteral("x"));
    click("btnCAddWord");
    ASSERT_TRUE(exitProgram());
    const Lines saved = splitLines(readFileBytes(wordListOf(letters)).bytes);
    ASSERT_EQ(saved.size(), 1u) << "one word, one line";
    // The value at the front is the one worked out for the whole text, 12; the digits in the
    // pasted part stay part of the word.
    EXPECT_EQ(saved[0].rfind("00012=ab ", 0), 0u) << saved[0];
    EXPECT_NE(saved[0].find(" 99999=forged | x"), std::string::npos) << saved[0];
}

// A word list saved as UTF-16 by an editor: read as UTF-8, and written back
// as UTF-8 only once the user agreed, asked once.
class Utf16WordList : public CalculatorTest {
protected:
    // The base class sets up the temporary folder first, as data() and temp depend on it. The list
    // is written here, before startOn in the test, because the program reads it when it starts.
    void SetUp() override {
        CalculatorTest::SetUp();
        letters = data("Test/letters.tab");
        temp.write("Numerel program/Data/Test/letters.gdb", utf16);
    }
    // Holds the full text of the prompt, with the path of the list in front, so the tests also fix
    // what the user is told about the answer No.
    QString question() const {
        return q(wordListOf(letters)) + QStringLiteral(" is UTF-16 text. Saving writes it as UTF-8. "
                                                        "Save it as UTF-8?\nNo leaves the file as it is, without the "
                                                        "changes.");
    }
    // Two save points: before the file manager opens the folder, then Exit.
    void storeAndPassTwoSavePoints() {
        // Each save point has a new word waiting, bath for the first and cab for the second.
        // Without the second word the list would be unchanged at exit, and a repeated question
        // could not show up.
        enter(QStringLiteral("bath"));
        click("btnCAddWord");
        calc().exploreFolder();
        enter(QStringLiteral("cab"));
        click("btnCAddWord");
        ASSERT_TRUE(exitProgram());
    }

    std::string letters;
    // \xe9 is the letter é as one Latin-1 byte, which utf16Text turns into a UTF-16 character.
    // Being a member with an initializer, the text is ready before SetUp writes it.
    const std::string utf16 = utf16Text("00003=ab |\r\n00004=d | caf\xe9\r\n");
};

TEST_F(Utf16WordList, YesOnceWritesItAsUtf8WithEveryWord) {
    startOn(letters);
    enter(QStringLiteral("ab"));
    click("btnCCalculate");
    // Reading and evaluating raise no question: the expectation is registered after this point, so
    // a question at the start would already have been an unexpected prompt.
    EXPECT_EQ(number(), QStringLiteral("3"));
    prompts.expectQuestion(question(), Answer::Yes);
    storeAndPassTwoSavePoints();
    // The é that was U+00E9 in UTF-16 is now the two bytes c3 a9. One question covers both save
    // points, because after the first the file is UTF-8 and the second has nothing to ask.
    EXPECT_EQ(readFileBytes(wordListOf(letters)).bytes,
              "00003=ab |\r\n00004=d | caf\xc3\xa9\r\n00006=cab |\r\n00111=bath |\r\n");
}

TEST_F(Utf16WordList, NoOnceLeavesTheFileAsItIs) {
    startOn(letters);
    prompts.expectQuestion(question(), Answer::No);
    storeAndPassTwoSavePoints();
    // Equal to the bytes written in SetUp, so neither word reached the file. procSaveWordList
    // counts the refusal as success, which is why the exit goes through without asking whether to
    // close with unsaved words.
    EXPECT_EQ(readFileBytes(wordListOf(letters)).bytes, utf16);
}

TEST_F(CalculatorTest, ACaseSensitiveTableSaysSoInTheStatusBar) {
    // The same letter stands in both cases with different values, which makes the table case
    // sensitive. The word "aA" then is 1 + 10 = 11; with case ignored it could not be.
    temp.write("Numerel program/Data/Test/capitals.tab", "a=1\r\nA=10\r\n");
    startOn(data("Test/capitals.tab"));
    EXPECT_EQ(casePanel(), QStringLiteral("Case Sensitive"));
    enter(QStringLiteral("aA"));
    click("btnCCalculate");
    EXPECT_EQ(number(), QStringLiteral("11"));
    calc().selectTable("letters.tab");
    // The panel has to be emptied by the switch, since letters.tab is not case sensitive.
    EXPECT_EQ(casePanel(), QString());
}

TEST_F(CalculatorTest, DigitsLeftOutOfATotalAreSaidInTheStatusLine) {
    const QString leftOut = QStringLiteral("Digits left out: no [count numbers] note");
    temp.write("Numerel program/Data/Test/hebrew.tab", "א=1\r\nב=2\r\n");
    temp.write("Numerel program/Data/Test/numbers.tab", "א=1\r\nב=2\r\n[count numbers]\r\n");
    startOn(data("Test/hebrew.tab"));
    enter(QStringLiteral("אב 3:16"));
    click("btnCCalculate");
    EXPECT_EQ(number(), QStringLiteral("3"));
    EXPECT_EQ(message(), leftOut);
    // Text without digits says nothing.
    enter(QStringLiteral("אב"));
    click("btnCCalculate");
    EXPECT_EQ(message(), QString());
    // With the note each number is one step of the decisions: 3 + 3 + 16.
    calc().selectTable("numbers.tab");
    click("btbCClear");
    enter(QStringLiteral("אב 3:16"));
    click("btnCCalculate");
    EXPECT_EQ(number(), QStringLiteral("22"));
    EXPECT_EQ(message(), QString());
    EXPECT_EQ(decisions().remove(QChar(0x200E)),  // the panel's left-to-right marks
              QStringLiteral("[א] 0 + 1 = 1\n[ב] 1 + 2 = 3\n[3] 3 + 3 = 6\n[16] 6 + 16 = 22\n"));
}

TEST_F(CalculatorTest, AMissingTableFallsBackToTheFirstOfItsFolder) {
    // No such file exists, so procLoadEvalTable lists the folder and takes the first name,
    // doubled.tab, which sorts before letters.tab. No prompt is expected, so the replacement
    // happens silently.
    startOn(data("Test/gone.tab"));
    EXPECT_EQ(state().ActiveTable, data("Test/doubled.tab"));
    EXPECT_EQ(calc().windowTitle(), QStringLiteral("Numerel [doubled.tab]"));
}

// A last table that leads to no table: one in a folder without tables, or
// a folder named as the table.
struct NoTableCase {
    // Becomes part of the test's name, where GoogleTest accepts letters, digits and underscores;
    // hence the run-together words in the values.
    const char* name;
    const char* lastTable;  // below Data/
    // GoogleTest finds this by name lookup and prints the case with it in messages, where it would
    // otherwise show the raw bytes of the struct.
    friend void PrintTo(const NoTableCase& c, std::ostream* os) { *os << c.name; }
};

class CalculatorWithoutTables : public CalculatorTest, public testing::WithParamInterface<NoTableCase> {};

TEST_P(CalculatorWithoutTables, WarnsAndStaysUsable) {
    fs::create_directories(data("Empty"));
    prompts.expectWarning(QStringLiteral("No Tables in folder.  Select Tables/New"));
    startOn(data(GetParam().lastTable));
    // ActiveTable was cleared and an empty caption sent, so the title carries no table name in
    // brackets.
    EXPECT_EQ(calc().windowTitle(), QStringLiteral("Numerel"));
    EXPECT_FALSE(state().Busy);
    enter(QStringLiteral("abc"));
    click("btnCCalculate");
    // Calc with no table loaded must run and give 0 instead of failing.
    EXPECT_EQ(number(), QStringLiteral("0"));
    // The user moves on to a system and works as usual.
    QTest::keyClick(&calc(), Qt::Key_F9);
    // F9 has moved to the English system's folder and loaded its table, so a value of 1 shows that
    // the state without a table was left completely.
    enter(QStringLiteral("a"));
    click("btnCCalculate");
    EXPECT_EQ(number(), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(LastTables, CalculatorWithoutTables,
                         testing::Values(NoTableCase{"InAFolderWithoutTables", "Empty/none.tab"},
                                         NoTableCase{"NamingAFolder", "Hebrew"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalculatorTest, TableNamesAreFoundWithoutRegardToCase) {
    // Both the last table and the stored Hebrew table are spelled in a case the disk does not
    // have, each in a different one.
    startOn(data("Hebrew/hebrew (keypad).TAB"), {{"Hebrew Table", data("Hebrew/HEBREW (KEYPAD).tab")}});
    EXPECT_EQ(state().ActiveTable, data("Hebrew/Hebrew (Keypad).tab"));
    // The system's path must take the spelling on disk too. systemMatching compares file names
    // exactly, so two spellings of one file would not be recognised as the same table.
    EXPECT_EQ(state().HebrewTable, data("Hebrew/Hebrew (Keypad).tab"));
    EXPECT_EQ(calc().windowTitle(), QStringLiteral("Numerel [Hebrew (Keypad).tab]"));
    // Being the Hebrew system's table, it opens the Hebrew keypad.
    ASSERT_NE(calc().keypadWindow(NumerelSystem::Hebrew), nullptr);
    EXPECT_TRUE(calc().keypadWindow(NumerelSystem::Hebrew)->isVisible());
}

// ------------------------------------------------------------ settings

TEST_F(CalculatorTest, FirstRunThanksOnceAndARestartRestoresEverything) {
    prompts.expectInformation(QStringLiteral("Thank you for trying this new version!"));
    start();
    EXPECT_EQ(state().ActiveTable, data("Hebrew/Hebrew (Keypad).tab"));
    EXPECT_EQ(state().DataPath, programFolder + "/Data/Hebrew");
    EXPECT_TRUE(calc().keypadWindow(NumerelSystem::Hebrew)->isVisible());

    // The user changes what a restart must bring back.
    calc().selectTable("Hebrew (Keypad).tab");
    QTest::keyClick(&calc(), Qt::Key_F6);  // Greek
    calc().move(40, 60);
    calc().resize(420, 230);
    child<QToolBar>("Toolbar")->hide();
    state().setAutoAdd(true);
    state().setSortGridsByWord(true);
    state().setInputFont(QStringLiteral("DejaVu Serif"), 15);
    child<QSplitter>("Splitter1")->setSizes({40, 200});
    const QPoint place = calc().frameGeometry().topLeft();
    const int inputHeight = input()->height();
    ASSERT_TRUE(exitProgram());

    const SettingsFile::Values written = SettingsFile(settingsPath()).readSection(kSettingsSection);
    EXPECT_EQ(written.at("Version"), "2.1b");
    EXPECT_EQ(written.at("Last Table"), data("Greek/Greek (Keypad).tab"));
    EXPECT_EQ(written.at("Data Path"), programFolder + "/Data/Greek");
    EXPECT_EQ(written.at("Show Tools"), "0");
    // Written once, every key in its order.
    const Lines lines = splitLines(readFileBytes(settingsPath()).bytes);
    Lines keys;
    for (const std::string& line : lines)
        if (line.find('=') != std::string::npos) keys.push_back(line.substr(0, line.find('=')));
    EXPECT_EQ(keys, (Lines{"Top", "Left", "Width", "Height", "Add Word on Calc", "Show Hints", "Show Tools",
                           "Sort Grids by Word", "English Table", "Enochian Table", "Hebrew Table", "Greek Table",
                           "Custom Table", "Last Table", "Data Path", "Version", "Input Font Name",
                           "Input Font Size", "Input Window Size", "Compare All Systems", "Compare Words",
                           "Search Texts", "Search Tables", "Search Min Words", "Search Max Words",
                           "Search Across Verses", "Search Whole Verses", "Calculate as You Type"}));

    start();  // no message this time
    EXPECT_EQ(state().ActiveTable, data("Greek/Greek (Keypad).tab"));
    EXPECT_EQ(calc().frameGeometry().topLeft(), place);
    EXPECT_EQ(calc().size(), QSize(420, 230));
    EXPECT_TRUE(child<QToolBar>("Toolbar")->isHidden());
    EXPECT_TRUE(state().addWordOnCalc());
    EXPECT_FALSE(child<QPushButton>("btnCAddWord")->isVisible());
    EXPECT_TRUE(state().sortGridsByWord());
    EXPECT_EQ(input()->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(input()->font().pointSize(), 15);
    EXPECT_EQ(input()->height(), inputHeight);
    EXPECT_TRUE(calc().keypadWindow(NumerelSystem::Greek)->isVisible());
}

TEST_F(CalculatorTest, AnotherVersionResetsLayoutTablesAndFontButKeepsOptions) {
    SettingsFile(settingsPath())
        .writeAll(kSettingsSection, {{"Version", "2.0"}, {"Top", "300"}, {"Width", "600"},
                                     {"Add Word on Calc", "1"}, {"Last Table", data("Test/letters.tab")},
                                     {"Input Font Name", "DejaVu Serif"}, {"Input Window Size", "36"}});
    prompts.expectInformation(QStringLiteral("Thank you for trying this new version!"));
    start();
    EXPECT_EQ(state().ActiveTable, data("Hebrew/Hebrew (Keypad).tab"));
    EXPECT_EQ(calc().size(), QSize(395, 190));
    EXPECT_TRUE(state().addWordOnCalc());
    EXPECT_EQ(state().inputFontName(), QStringLiteral("Arial"));
    EXPECT_EQ(input()->height(), 36);
}

TEST_F(CalculatorTest, GarbledSettingsTakeTheirDefaults) {
    const std::string garbage = std::string("\xff\xfe\r\n[Numerel]\r\nTop=-99999999\r\nLeft=abc\r\nWidth=-5\r\n"
                                            "Height=0\r\nInput Font Size=10000\r\nInput Window Size=-3\r\n"
                                            "Show Tools=x\r\nVersion=2.1b\r\nLast Table=") +
                                data("Test/letters.tab") + "\r\n\x01\x02 junk \x80\r\n";
    temp.write("Numerel program/Numerel.ini", garbage);
    start();
    EXPECT_EQ(state().ActiveTable, data("Test/letters.tab"));
    EXPECT_EQ(calc().size(), QSize(395, 190));
    EXPECT_EQ(state().inputFontSize(), 12);
    // The default height, or one line of the input font when that is more.
    EXPECT_EQ(input()->height(), std::max(24, input()->minimumHeight()));
    EXPECT_FALSE(child<QToolBar>("Toolbar")->isHidden());
}

TEST_F(CalculatorTest, AWindowFarOffScreenComesBackWhereItCanBeReached) {
    startOn(data("Test/letters.tab"), {{"Top", "15000"}, {"Left", "-15000"}});
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Asks just that some part of the window lies on the screen; the tests below are stricter
    // about whole frames and title bars.
    EXPECT_TRUE(screen.intersects(calc().frameGeometry()));
}

// Frames of windows that must all be whole on the screen, with no window
// covering another.
void expectWholeAndApart(const std::vector<std::pair<const char*, QRect>>& frames) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The inner loop starts after i, so each pair is compared once and no frame with itself. Three
    // frames give three pairs.
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_TRUE(screen.contains(frames[i].second)) << frames[i].first;
        for (size_t j = i + 1; j < frames.size(); ++j)
            EXPECT_FALSE(frames[i].second.intersects(frames[j].second)) << frames[i].first << " / " << frames[j].first;
    }
}

TEST_F(CalculatorTest, ARestoredWindowWithItsTitleBarAboveTheScreenComesDownOntoIt) {
    startOn(data("Test/letters.tab"), {{"Top", "-40"}, {"Left", "30"}});
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The top is moved from -40 to the screen's edge while the left stays at 30: the correction
    // touches the direction that needs it and leaves the other as the user had it.
    EXPECT_EQ(calc().frameGeometry().top(), screen.top());
    EXPECT_EQ(calc().frameGeometry().left(), 30);
}

// Restored in the screen's bottom right corner, the calculator leaves no
// room on its right for the decisions or below it for the keypad: they go
// where they are whole and cover nothing, the decisions still as high as
// the calculator.
TEST_F(CalculatorTest, WithoutRoomBesideOrBelowTheDecisionsAndKeypadGoWhereTheyCoverNothing) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    startOn(data("Hebrew/Hebrew (Keypad).tab"),
            {{"Top", std::to_string(screen.bottom() - 100)}, {"Left", std::to_string(screen.right() - 300)}});
    QWidget* pad = calc().keypadWindow(NumerelSystem::Hebrew);
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(pad->isVisible());
    // Placed by its stored size at first, the frame comes wholly onto the
    // screen once it is known.
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.contains(calc().frameGeometry()); }, 5000));
    // Read after the wait above, because the frame may still move until the size of its borders is
    // known. Earlier numbers would make the comparisons with the neighbours fail.
    const QRect frame = calc().frameGeometry();
    const QRect decisions = program->decisions().frameGeometry();
    EXPECT_EQ(decisions.top(), frame.top());
    EXPECT_EQ(decisions.height(), frame.height());
    // QRect::right() is left + width - 1, so 1 is added to reach the first pixel past the window,
    // then the gap of 4. Decisions from 100 with width 300 have right() 399, and the calculator
    // then begins at 404.
    EXPECT_EQ(decisions.right() + 1 + 4, frame.left()) << "on the left instead";
    expectWholeAndApart({{"calculator", frame}, {"decisions", decisions}, {"keypad", pad->frameGeometry()}});

    // A system switch places its keypad by the same rule.
    QTest::keyClick(&calc(), Qt::Key_F5);
    // F5 opens a different keypad, which has to find its own free place beside the same two
    // windows.
    QWidget* enochian = calc().keypadWindow(NumerelSystem::Enochian);
    ASSERT_NE(enochian, nullptr);
    expectWholeAndApart({{"calculator", frame}, {"decisions", decisions}, {"keypad", enochian->frameGeometry()}});

    // So does the Compare window, on the screen with its title bar.
    QTest::keyClick(&calc(), Qt::Key_T, Qt::ControlModifier);
    ASSERT_NE(calc().compareWindow(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calc().compareWindow()->isVisible(); }));
    EXPECT_TRUE(screen.contains(calc().compareWindow()->frameGeometry()));
}

TEST_F(CalculatorTest, ALastTableInAnotherFolderBecomesTheWorkingFolder) {
    fs::create_directories(temp.file("elsewhere"));
    temp.write("elsewhere/mine.tab", kLetters);
    // The stored working folder and the last table's folder disagree on purpose. The table's
    // folder wins, so the table list and the value written at exit both follow it.
    startOn(temp.file("elsewhere/mine.tab"), {{"Data Path", data("")}});
    EXPECT_EQ(state().DataPath, temp.file("elsewhere"));
    EXPECT_EQ(selectTableItems(), QStringList{"mine.tab *"});
    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(SettingsFile(settingsPath()).readSection(kSettingsSection).at("Data Path"), temp.file("elsewhere"));
}

// ------------------------------------------------------------ systems and keypads

// The Select table menu on the shipped Hebrew folder, the keypad table active.
const QStringList kHebrewFolderItems = {"Hebrew (Keypad).tab *",
                                       "Hebrew Achas Beta.tab",
                                       "Hebrew Achbi.tab",
                                       "Hebrew Albam.tab",
                                       "Hebrew Atbach.tab",
                                       "Hebrew Atbash.tab",
                                       "Hebrew Avgad.tab",
                                       "Hebrew Ayak Bakar.tab",
                                       "Hebrew Bone'eh.tab",
                                       "Hebrew Ha'achor.tab",
                                       "Hebrew HaMerubah HaKlali.tab",
                                       "Hebrew Katan Mispari.tab",
                                       "Hebrew Kolel.tab",
                                       "Hebrew Letters (Cubes).tab",
                                       "Hebrew Letters (Finals 500-900).tab",
                                       "Hebrew Letters (Ordinal).tab",
                                       "Hebrew Letters (Ordinal, Finals 23-27).tab",
                                       "Hebrew Letters (Reduced).tab",
                                       "Hebrew Letters (Squares).tab",
                                       "Hebrew Letters (Triangular).tab",
                                       "Hebrew Letters.tab",
                                       "Hebrew Mispari.tab",
                                       "Hebrew Musafi.tab",
                                       "Hebrew Ne'elam.tab",
                                       "Hebrew Ofanim.tab",
                                       "Hebrew Reverse Avgad.tab",
                                       "Hebrew Shemi (Milui).tab"};

TEST_F(CalculatorTest, F7ThenF9OpensTheHebrewKeypadAndThenHidesIt) {
    startOn(data("Test/letters.tab"));
    QTest::keyClick(&calc(), Qt::Key_F7);
    EXPECT_EQ(state().ActiveTable, data("Hebrew/Hebrew (Keypad).tab"));
    EXPECT_EQ(state().DataPath, programFolder + "/Data/Hebrew");
    EXPECT_EQ(selectTableItems(), kHebrewFolderItems);
    QWidget* pad = calc().keypadWindow(NumerelSystem::Hebrew);
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(pad->isVisible());
    // The keypad starts 4 pixels below the calculator's frame and flush with its left edge. The
    // frame is used and not the inner geometry, so the title bar and borders count.
    EXPECT_EQ(pad->frameGeometry().top(), calc().frameGeometry().top() + calc().frameGeometry().height() + 4);
    EXPECT_EQ(pad->frameGeometry().left(), calc().frameGeometry().left());
    EXPECT_EQ(QApplication::activeWindow(), &calc());

    QTest::keyClick(&calc(), Qt::Key_F9);
    EXPECT_EQ(state().ActiveTable, data("English/New Aeon English Qabala.tab"));
    EXPECT_FALSE(pad->isVisible());
    // The same pointer shows that the window was kept. Leaving a system hides its keypad, and
    // coming back can show the same one again.
    EXPECT_EQ(calc().keypadWindow(NumerelSystem::Hebrew), pad) << "hidden, not destroyed";
}

TEST_F(CalculatorTest, KeypadKeysAppendLettersAndNamesWhateverTheCaret) {
    startOn(data("Hebrew/Hebrew (Keypad).tab"));
    QWidget* pad = calc().keypadWindow(NumerelSystem::Hebrew);
    ASSERT_NE(pad, nullptr);
    enter(QStringLiteral("AB"), QStringLiteral("note"));
    QTextCursor cursor = input()->textCursor();
    // The cursor is put at the very front, so a key that inserted at the cursor would give
    // "GTz.AB". Keypad keys append at the end instead.
    cursor.setPosition(0);
    input()->setTextCursor(cursor);
    QTest::mouseClick(pad->findChild<QAbstractButton*>("SpeedButton3"), Qt::LeftButton);  // Gimel (G)
    QTest::mouseClick(pad->findChild<QAbstractButton*>("SpeedButton27"), Qt::LeftButton);  // Tz fin. (Tz.)
    EXPECT_EQ(input()->toPlainText(), QStringLiteral("ABGTz."));
    EXPECT_EQ(descr()->text(), QStringLiteral("note Gimel (G) Tz fin. (Tz.)"));
    EXPECT_EQ(QApplication::activeWindow(), &calc());
    click("btnCCalculate");
    // A, B, G and Tz. count 1 + 2 + 3 + 900 = 906. The final form has a value of its own, and its
    // full stop belongs to the key.
    EXPECT_EQ(number(), QString::number(1 + 2 + 3 + 900));
    EXPECT_EQ(total(), QStringLiteral("906"));

    // Greek names each end with a space.
    QTest::keyClick(&calc(), Qt::Key_F6);
    QWidget* greek = calc().keypadWindow(NumerelSystem::Greek);
    // Clears the description as well as the input, so the names checked below come from the two
    // Greek keys alone.
    enter({});
    QTest::mouseClick(greek->findChild<QAbstractButton*>("SpeedButton1"), Qt::LeftButton);
    QTest::mouseClick(greek->findChild<QAbstractButton*>("SpeedButton2"), Qt::LeftButton);
    EXPECT_EQ(input()->toPlainText(), QStringLiteral("alpha beta "));
    // Each name is put into the description with a space in front, which is why it starts with
    // one. In the input the space comes after the name and keeps neighbouring names apart.
    EXPECT_EQ(descr()->text(), QStringLiteral(" alpha beta"));
    EXPECT_FALSE(pad->isVisible());
}

TEST_F(CalculatorTest, KeypadKeysTypeTheLettersOfALetterTable) {
    startOn(data("Test/letters.tab"));
    QTest::keyClick(&calc(), Qt::Key_F7);
    QWidget* pad = calc().keypadWindow(NumerelSystem::Hebrew);
    ASSERT_NE(pad, nullptr);
    // Another table of the same folder is chosen while the Hebrew keypad is open. Its keys then
    // have to type Hebrew letters, as this table's keys are letters and not transliterations.
    calc().selectTable("Hebrew Letters.tab");
    ASSERT_EQ(state().ActiveTable, data("Hebrew/Hebrew Letters.tab"));
    enter({});
    for (const char* key : {"SpeedButton21", "SpeedButton12", "SpeedButton6", "SpeedButton24"})  // Shin Lamed Vau Mem fin.
        QTest::mouseClick(pad->findChild<QAbstractButton*>(key), Qt::LeftButton);
    EXPECT_EQ(input()->toPlainText(), QStringLiteral("שלום"));
    EXPECT_EQ(descr()->text(), QStringLiteral(" Shin (Sh) Lamed (L) Vau (V) Mem fin. (M.)"));
    click("btnCCalculate");
    // 300 + 30 + 6 + 40 = 376 for Shin, Lamed, Vau and the final Mem.
    EXPECT_EQ(number(), QStringLiteral("376"));
    // The decisions show the letters as typed, points included.
    enter(QStringLiteral("שָׁלוֹם"));
    click("btnCCalculate");
    // The points add nothing, so the word has the same value with and without them.
    EXPECT_EQ(number(), QStringLiteral("376"));
    // The direction marks sit between the visible characters and would keep the searches below
    // from matching, so they are taken out of the copy first.
    const QString shown = decisions().remove(QChar(0x200E));  // the panel's left-to-right marks
    EXPECT_TRUE(shown.contains(QStringLiteral("[שָׁ] 0 + 300 = 300"))) << shown.toStdString();
    // Each entry shows the sum so far plus the letter: 0 + 300 = 300 for Shin, 330 after Lamed,
    // then 330 + 6 = 336 here. The vowel point stays with its letter in the brackets.
    EXPECT_TRUE(shown.contains(QStringLiteral("[וֹ] 330 + 6 = 336"))) << shown.toStdString();

    // Back on the transliterated table, the same key types its transliteration.
    calc().selectTable("Hebrew (Keypad).tab");
    enter({});
    QTest::mouseClick(pad->findChild<QAbstractButton*>("SpeedButton21"), Qt::LeftButton);
    EXPECT_EQ(input()->toPlainText(), QStringLiteral("Sh"));
}

TEST_F(CalculatorTest, ALetterTableNamesTheKeysOfOnlyMarksItDroppedAndOnlyMarksCountNothing) {
    // The third key is a vowel point without a letter. It is given the value 9 so that it would
    // show in the sums below if it were counted.
    temp.write("Numerel program/Data/Test/marks.tab", "א=1\r\nב=2\r\n\u05B0=9\r\n");
    prompts.expectWarning(QStringLiteral("Keys without a letter (only marks) were dropped: \u05B0"));
    startOn(data("Test/marks.tab"));
    // The warning belongs to the load at the start, so it must have been used up before the first
    // word is typed.
    EXPECT_EQ(prompts.pending(), 0u);
    enter(QStringLiteral("\u05B0\u05BC"));
    click("btnCCalculate");
    EXPECT_EQ(number(), QStringLiteral("0"));
    enter(QStringLiteral("בְּא"));
    click("btnCCalculate");
    // 2 for the letter with its two marks and 1 for the other make 3. With the dropped key counted
    // it would be 12.
    EXPECT_EQ(number(), QStringLiteral("3"));
}

TEST_F(CalculatorTest, ATableWithBothPositionWeightsSaysSoAndCountsTheFirst) {
    temp.write("Numerel program/Data/Test/weights.tab",
               "א=1\r\nב=2\r\n[times position from end]\r\n[times position]\r\n");
    prompts.expectWarning(QStringLiteral("Table options: [times position] cannot be used with [times position from "
                                         "end]: only [times position from end] counts"));
    startOn(data("Test/weights.tab"));
    EXPECT_EQ(prompts.pending(), 0u);
    enter(QStringLiteral("אב"));  // א 1 * 2 + ב 2 * 1
    click("btnCCalculate");
    EXPECT_EQ(number(), QStringLiteral("4"));
}

// A keypad click leaves the calculator active with the cursor at the end of
// the input, wherever the cursor was before, so the next typed letter lands
// after the keypad's letters, key after key. A window manager never gives a
// keypad the keyboard.
TEST_F(CalculatorTest, AfterEveryKeypadKeyTypingGoesOnInTheInput) {
    startOn(data("Test/letters.tab"));
    struct Case {
        Qt::Key command;
        NumerelSystem system;
        int keys;
        // What the input must hold at the end: the text of each key followed by the typed q. A
        // focus lost after any key would put that q somewhere else.
        QString typed;
    };
    for (const Case& c : {Case{Qt::Key_F7, NumerelSystem::Hebrew, 12, "AqBqGqDqHqVqZqChqTqYqKqLq"},
                          Case{Qt::Key_F5, NumerelSystem::Enochian, 16, "AqBqCqDqEqFqGqHqIqLqMqNqOqPqQqRq"}}) {
        QTest::keyClick(&calc(), c.command);
        QWidget* pad = calc().keypadWindow(c.system);
        ASSERT_NE(pad, nullptr);
        EXPECT_TRUE(pad->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)) << pad->windowTitle().toStdString();
        EXPECT_EQ(QApplication::activeWindow(), &calc()) << "showing the keypad leaves the calculator active";
        enter({});
        // findChildren returns the buttons in the order in which they were added to the keypad, so
        // the expected text depends on that order.
        const QList<QAbstractButton*> keys = pad->findChildren<QAbstractButton*>();
        ASSERT_GE(keys.size(), c.keys);
        for (int k = 0; k < c.keys; ++k) {
            // The focus is moved away before each key, so each click has to bring it back; a focus
            // left over from the previous round would prove nothing.
            descr()->setFocus();  // the user was in the description
            QTest::mouseClick(keys[k], Qt::LeftButton);
            EXPECT_EQ(QApplication::activeWindow(), &calc()) << keys[k]->text().toStdString();
            ASSERT_EQ(QApplication::focusWidget(), input()) << keys[k]->text().toStdString();
            // The letter goes to whichever widget has the focus, not to input() directly, as a
            // real keyboard would send it.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("q"));
        }
        EXPECT_EQ(input()->toPlainText(), c.typed);
    }
}

TEST_F(CalculatorTest, AClosedKeypadComesBackAsTheSameWindow) {
    startOn(data("Test/letters.tab"));
    QTest::keyClick(&calc(), Qt::Key_F6);
    QWidget* pad = calc().keypadWindow(NumerelSystem::Greek);
    ASSERT_NE(pad, nullptr);
    pad->close();
    EXPECT_FALSE(pad->isVisible());
    // The Greek table is loaded already, so no table load takes place this time. Showing the
    // keypad must not depend on one.
    QTest::keyClick(&calc(), Qt::Key_F6);
    EXPECT_EQ(calc().keypadWindow(NumerelSystem::Greek), pad);
    EXPECT_TRUE(pad->isVisible());
}

TEST_F(CalculatorTest, ResizingKeepsKeypadsBelowAndTheDecisionsBeside) {
    startOn(data("Hebrew/Hebrew (Keypad).tab"));
    // The two neighbours are placed from the calculator's frame, so they have to be moved again on
    // a resize: the keypad stays 4 pixels below, the decisions 4 pixels to the right and as high
    // as the calculator.
    calc().resize(500, 260);
    QWidget* pad = calc().keypadWindow(NumerelSystem::Hebrew);
    const QRect frame = calc().frameGeometry();
    EXPECT_EQ(pad->frameGeometry().top(), frame.top() + frame.height() + 4);
    const QRect decisions = program->decisions().frameGeometry();
    EXPECT_EQ(decisions.left(), frame.left() + frame.width() + 4);
    EXPECT_EQ(decisions.top(), frame.top());
    EXPECT_EQ(decisions.height(), frame.height());
}

TEST_F(CalculatorTest, F8OpensTheCustomKeypadBelowAndAnotherSystemHidesIt) {
    startOn(data("Test/letters.tab"));
    EXPECT_EQ(calc().keypadWindow(NumerelSystem::Custom), nullptr) << "created only on first use";
    QTest::keyClick(&calc(), Qt::Key_F8);
    EXPECT_EQ(state().ActiveTable, data("Custom/Coptic (Custom Keypad).tab"));
    EXPECT_EQ(state().DataPath, programFolder + "/Data/Custom");
    // QPointer turns null when its window is destroyed, which the last check of this test needs
    // after the calculator is gone.
    QPointer<QWidget> pad = calc().keypadWindow(NumerelSystem::Custom);
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(pad->isVisible());
    EXPECT_EQ(pad->windowTitle(), QStringLiteral("Custom Key Pad"));
    EXPECT_EQ(pad->frameGeometry().top(), calc().frameGeometry().top() + calc().frameGeometry().height() + 4);
    EXPECT_EQ(pad->frameGeometry().left(), calc().frameGeometry().left());
    EXPECT_EQ(QApplication::activeWindow(), &calc());

    calc().resize(520, 280);
    EXPECT_EQ(pad->frameGeometry().top(), calc().frameGeometry().top() + calc().frameGeometry().height() + 4);

    QTest::keyClick(&calc(), Qt::Key_F6);
    EXPECT_FALSE(pad->isVisible());
    EXPECT_TRUE(calc().keypadWindow(NumerelSystem::Greek)->isVisible());
    QTest::keyClick(&calc(), Qt::Key_F8);
    EXPECT_EQ(calc().keypadWindow(NumerelSystem::Custom), pad.data()) << "hidden, not destroyed";
    EXPECT_TRUE(pad->isVisible());
    EXPECT_FALSE(calc().keypadWindow(NumerelSystem::Greek)->isVisible());

    // Help on the part under the pointer, asked over a keypad, opens the
    // keypad's topic; the keypad never has the keyboard, so the calculator
    // takes the request.
    QWidget* greek = calc().keypadWindow(NumerelSystem::Greek);
    for (QWidget* keypad : {greek, pad.data()}) {
        (keypad == greek ? pad.data() : greek)->hide();
        // Both keypads are placed below the calculator, so the other one is hidden first.
        // Otherwise the pointer could be over the wrong window.
        keypad->show();
        QCursor::setPos(keypad->mapToGlobal(keypad->rect().center()));
        // Confirms that the pointer really is over this keypad, since the topic is chosen by what
        // lies under it.
        ASSERT_EQ(QApplication::widgetAt(QCursor::pos())->window(), keypad);
        QTest::keyClick(&calc(), Qt::Key_F1, Qt::ShiftModifier);
    }
    // One topic for each round, in the order of the loop: Greek first, then Custom.
    EXPECT_EQ(desktop.helpTopics, (std::vector<int>{5, 6}));

    ASSERT_TRUE(exitProgram());
    EXPECT_TRUE(pad.isNull()) << "the keypad outlived the calculator";
}

TEST_F(CalculatorTest, CustomKeysAppendTheirTextAndASpaceAndLeaveTheDescription) {
    startOn(data("Custom/Coptic (Custom Keypad).tab"));
    // The cast gives null if the window is of another class, so the check that follows covers both
    // its existence and its type.
    auto* pad = qobject_cast<CustomKeypad*>(calc().keypadWindow(NumerelSystem::Custom));
    ASSERT_NE(pad, nullptr) << "the Custom table at start opens its keypad";
    EXPECT_TRUE(pad->isVisible());
    prompts.expectOpenFile(q(data("Custom/Coptic (Custom Keypad).pad")), QStringLiteral("Custom Key Pad|*.pad"));
    QTest::mouseClick(pad->findChild<QPushButton*>("btnOpen"), Qt::LeftButton);
    EXPECT_EQ(prompts.lastFileOptions().startFolder, q(state().DataPath)) << "Load starts in the working folder";
    EXPECT_EQ(pad->windowTitle(), QStringLiteral("Custom Key Pad [Coptic (Custom Keypad).pad]"));

    enter(QStringLiteral("ei"), QStringLiteral("note"));
    QTextCursor cursor = input()->textCursor();
    cursor.setPosition(0);
    input()->setTextCursor(cursor);
    QTest::mouseClick(pad->findChild<QAbstractButton*>("SpeedButton1"), Qt::LeftButton);  // alfa
    QTest::mouseClick(pad->findChild<QAbstractButton*>("SpeedButton3"), Qt::LeftButton);  // gamma
    // Each key appends its text and a space at the end, although the cursor was put at the front.
    // Unlike the Hebrew and Greek keys, these leave the description as it is.
    EXPECT_EQ(input()->toPlainText(), QStringLiteral("eialfa gamma "));
    EXPECT_EQ(descr()->text(), QStringLiteral("note"));
    EXPECT_EQ(QApplication::activeWindow(), &calc());
    click("btnCCalculate");
    // "ei" counts 5, alfa 1 and gamma 3, so the spaces between the names add nothing to the 9.
    EXPECT_EQ(number(), QString::number(5 + 1 + 3));
}

TEST_F(CalculatorTest, TheCustomKeypadsNewWritesToTheWorkingFolderOfTheMoment) {
    startOn(data("Test/letters.tab"));
    QTest::keyClick(&calc(), Qt::Key_F8);
    auto* pad = qobject_cast<CustomKeypad*>(calc().keypadWindow(NumerelSystem::Custom));
    ASSERT_NE(pad, nullptr);
    prompts.expectInput(QStringLiteral("New Pad Name [no extension]"), QStringLiteral("mine"));
    // The function runs while the editor is open and types the layout's text. The file is read
    // after the dialog has returned.
    prompts.expectModal(QStringLiteral("mine.pad"), [](QDialog& editor) {
        QTest::keyClicks(editor.findChild<QPlainTextEdit*>("memEdit"), "alfa");
    });
    QTest::mouseClick(pad->findChild<QPushButton*>("btnNew"), Qt::LeftButton);
    EXPECT_EQ(readFileBytes(data("Custom/mine.pad")).bytes, "alfa\r\n");

    prompts.expectFolder(q(data("Test")));
    calc().changeFolder();
    ASSERT_EQ(state().DataPath, data("Test"));
    prompts.expectInput(QStringLiteral("New Pad Name [no extension]"), QStringLiteral("other"));
    prompts.expectModal(QStringLiteral("other.pad"), {});
    pad->newLayout();
    // The keypad was created while the Custom folder was the working one. The new file lands in
    // Test, so the folder is looked up when New runs and not remembered from before.
    EXPECT_TRUE(fileExists(data("Test/other.pad")));
    EXPECT_EQ(pad->layoutFile(), data("Test/other.pad"));
}

TEST_F(CalculatorTest, SelectTableRunsTheSystemOfAMatchingName) {
    // A table named like the Greek system's table, in another folder.
    fs::create_directories(data("Mine"));
    // The value 1000 tells the two tables of the same name apart: the Greek system's own table
    // gives alpha as 1.
    temp.write("Numerel program/Data/Mine/Greek (Keypad).tab", "alpha=1000\r\n");
    temp.write("Numerel program/Data/Mine/plain.tab", kLetters);
    startOn(data("Mine/plain.tab"));
    calc().selectTable("Greek (Keypad).tab");
    // systemMatching compares the file name alone, so the choice runs the Greek system and moves
    // to its folder instead of loading the table in Mine.
    EXPECT_EQ(state().ActiveTable, data("Greek/Greek (Keypad).tab"));
    EXPECT_TRUE(calc().keypadWindow(NumerelSystem::Greek)->isVisible());
    enter(QStringLiteral("alpha"));
    click("btnCCalculate");
    EXPECT_EQ(number(), QStringLiteral("1"));
}

TEST_F(CalculatorTest, SetKeypadTableAskesAndTheNextSystemCommandUsesIt) {
    startOn(data("Test/letters.tab"));
    const QString hebrew = q(data("Hebrew/Hebrew (Keypad).tab"));
    const QString letters = q(data("Test/letters.tab"));
    prompts.expectQuestion(" Change the default Table for Hebrew Keypad from " + hebrew + " to " + letters + "?",
                           Answer::No);
    // Declining leaves the stored path alone. The second question still names the old table after
    // "from", which would fail if the first answer had changed it.
    action("Hebrew2")->trigger();
    EXPECT_EQ(message(), QStringLiteral("Default table change canceled"));
    prompts.expectQuestion(" Change the default Table for Hebrew Keypad from " + hebrew + " to " + letters + "?",
                           Answer::Yes);
    prompts.expectInformation("Default Table for Hebrew Keypad is now set to " + letters);
    action("Hebrew2")->trigger();
    // Goes to the English system first, so that F7 has to load a table again. Going straight to F7
    // would find letters.tab active already and prove nothing.
    QTest::keyClick(&calc(), Qt::Key_F9);
    QTest::keyClick(&calc(), Qt::Key_F7);
    EXPECT_EQ(state().ActiveTable, data("Test/letters.tab"));
    // The keypad belongs to the system and not to the table's name, so it opens although
    // letters.tab is now the table.
    EXPECT_TRUE(calc().keypadWindow(NumerelSystem::Hebrew)->isVisible());
}

TEST_F(CalculatorTest, ChangeFolderAsksAgainForAFolderWithoutTables) {
    startOn(data("Test/letters.tab"));
    fs::create_directories(temp.file("no tables"));
    prompts.expectFolder(q(temp.file("no tables")));
    prompts.expectInformation(QStringLiteral("This Folder does not contain Gematria Data.  Please select another!"));
    // The prompts are used in the order registered: the folder without tables, the message about
    // it, then the picker again with a folder that has some.
    prompts.expectFolder(q(data("Greek")));
    action("ChangeFolder1")->trigger();
    // changeFolder works out the start once from the program's data folder, so the second picker
    // also opens there and not in the folder chosen just before.
    EXPECT_EQ(prompts.lastFolderStart(), q(programFolder + "/Data"));
    EXPECT_EQ(state().DataPath, data("Greek"));
    EXPECT_EQ(state().ActiveTable, data("Greek/Greek (Keypad).tab"));

    // Cancelling the second picker leaves the folder without tables and the table loaded.
    prompts.expectFolder(q(temp.file("no tables")));
    prompts.expectInformation(QStringLiteral("This Folder does not contain Gematria Data.  Please select another!"));
    prompts.expectFolder({});
    action("ChangeFolder1")->trigger();
    // changeFolder moves DataPath and the table list before it looks whether there are tables, and
    // cancelling does not take that back. The working folder and the active table's folder differ
    // from here on.
    EXPECT_EQ(state().DataPath, temp.file("no tables"));
    EXPECT_EQ(state().ActiveTable, data("Greek/Greek (Keypad).tab"));
    EXPECT_EQ(selectTableItems(), QStringList{"No tables in this folder"});

    // Opened while the folder has no tables, the menu keeps opening: it
    // offers a table put into the folder since, and another folder's tables.
    EXPECT_TRUE(openSelectTable());
    // The file is put there without telling the workspace, so the menu must read the folder again
    // when it opens.
    temp.write("no tables/later.tab", kLetters);
    EXPECT_TRUE(openSelectTable());
    EXPECT_EQ(selectTableItems(), QStringList{"later.tab"});
    QTest::keyClick(&calc(), Qt::Key_F7);
    EXPECT_TRUE(openSelectTable());
    EXPECT_EQ(selectTableItems(), kHebrewFolderItems);
}

TEST_F(CalculatorTest, ChangeFolderLoadsTheFirstTableByName) {
    startOn(data("Test/letters.tab"));
    // Chooses the folder that is open already. The command loads its first table by name even so,
    // replacing letters.tab with doubled.tab.
    prompts.expectFolder(q(data("Test")));
    action("ChangeFolder1")->trigger();
    EXPECT_EQ(state().ActiveTable, data("Test/doubled.tab"));
}

// ------------------------------------------------------------ outside programs and small windows

// A stand-in for Sivrano: records its arguments and adds a word to the
// table's word list, as an import would.
void writeStandIn(const std::string& path, const std::string& record, int exitCode = 0) {
    // The script writes the number of its arguments and the first one to the record file, which
    // shows how it was called. It then builds the list's name from the table's by exchanging .tab
    // for .gdb, adds one line in a copy and moves the copy over the original. The exit code is the
    // caller's choice.
    writeBytesAtomic(path, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + record +
                               "'\ngdb=\"${1%.tab}.gdb\"\ncat \"$gdb\" > \"$gdb.new\"\n"
                               "printf '00008=h | imported\\r\\n' >> \"$gdb.new\"\nmv \"$gdb.new\" \"$gdb\"\nexit " +
                               std::to_string(exitCode) + "\n");
    ::chmod(path.c_str(), 0755);
}

TEST_F(CalculatorTest, AdvancedImportHandsOverTheListAndReadsItBack) {
    // The name holds blanks, both kinds of quotes, a command substitution and an ampersand. A path
    // passed through a shell command line would come out changed, or split into several arguments.
    const std::string folder = "Data/It's \"quoted\" $(x) & more";
    fs::create_directories(programFolder + "/" + folder);
    const std::string table = programFolder + "/" + folder + "/letters.tab";
    writeBytesAtomic(table, kLetters);
    writeStandIn(programFolder + "/sivrano", temp.file("record"));
    startOn(table);
    enter(QStringLiteral("bath"));
    click("btnCAddWord");  // saved before the add-on starts

    action("Sivrano1")->trigger();
    ASSERT_EQ(desktop.runs.size(), 1u);
    // The count of 1 shows that the path arrived as one argument in spite of its blanks, and the
    // second line that it arrived unchanged.
    EXPECT_EQ(splitLines(readFileBytes(temp.file("record")).bytes), (Lines{"1", table}));
    const Lines inMemory = state().Words.lines().lines();
    // Both words are there: bath, which had to be saved before the add-on ran, and the line the
    // add-on added. In memory they stand by value, 8 before 111.
    EXPECT_EQ(inMemory, (Lines{"00008=h | imported", "00111=bath |"}));
    EXPECT_TRUE(calc().isEnabled());
    EXPECT_FALSE(state().Busy);
    // Nothing changed since the reload, so the file stays as the add-on left it.
    ASSERT_TRUE(exitProgram());
    // The 4 is the length of ".tab". The file still has the order in which the script wrote it,
    // and a save by the calculator would have sorted it, so the order shows that none took place.
    EXPECT_EQ(splitLines(readFileBytes(table.substr(0, table.size() - 4) + ".gdb").bytes),
              (Lines{"00111=bath |", "00008=h | imported"}));
}

TEST_F(CalculatorTest, AMessageLongerThanThePanelIsGivenWholeInItsTip) {
    startOn(data("Test/letters.tab"));
    auto* panel = child<QLabel>("MessagePanel");
    const QString long_ = QStringLiteral("Type words in the first row; select a total to see its stored words; "
                                         "double click a table to make it active");
    panel->setText(long_);
    ASSERT_GT(panel->fontMetrics().horizontalAdvance(long_), panel->width()) << "the text is longer than the panel";
    EXPECT_EQ(panel->text(), long_) << "the message itself is kept whole";
    QHelpEvent ask(QEvent::ToolTip, panel->rect().center(), panel->mapToGlobal(panel->rect().center()));
    QApplication::sendEvent(panel, &ask);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), long_);
    panel->setText(QStringLiteral("Ready"));
    QApplication::sendEvent(panel, &ask);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); })) << "a message that fits needs no tip";
}

TEST_F(CalculatorTest, WhileTheAddOnRunsTheWindowAnswersButTakesNoInput) {
    startOn(data("Test/letters.tab"));
    // The add-on ends when the test writes a line into this pipe.
    const std::string go = temp.file("go");
    ASSERT_EQ(::mkfifo(go.c_str(), 0600), 0);
    writeBytesAtomic(programFolder + "/sivrano", "#!/bin/sh\nread line < '" + go + "'\nexit 0\n");
    ::chmod((programFolder + "/sivrano").c_str(), 0755);
    enter(QStringLiteral("bath"));
    bool seenWhileRunning = false;
    bool enabledWhileRunning = false;
    QString messageWhileRunning;
    // Runs while the calculator waits: the event loop answers, the controls
    // are not disabled one by one, and typed keys do not reach the input.
    QTimer::singleShot(0, &calc(), [&] {
        seenWhileRunning = true;
        enabledWhileRunning = calc().isEnabled() && input()->isEnabled() && child<QPushButton>("btnCCalculate")->isEnabled();
        messageWhileRunning = child<QLabel>("MessagePanel")->text();
        input()->setFocus();
        QTest::keyClicks(input(), QStringLiteral("xyz"));
        QTest::mouseClick(child<QPushButton>("btbCClear"), Qt::LeftButton);
        // Opening the pipe waits for the add-on to read it.
        const int pipe = ::open(go.c_str(), O_WRONLY);
        ASSERT_GE(pipe, 0);
        ASSERT_EQ(::write(pipe, "\n", 1), 1);
        ::close(pipe);
    });
    action("Sivrano1")->trigger();
    EXPECT_TRUE(seenWhileRunning);
    EXPECT_TRUE(enabledWhileRunning);
    EXPECT_TRUE(messageWhileRunning.startsWith(QStringLiteral("Advanced Import is running"))) << messageWhileRunning.toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(input()->toPlainText(), QStringLiteral("bath")) << "no key or click came through, nor later";
    EXPECT_FALSE(state().Busy);
}

TEST_F(CalculatorTest, AMissingOrFailingAddOnIsReportedAndTheCalculatorGoesOn) {
    startOn(data("Test/letters.tab"));
    prompts.expectErrorStartingWith(q("Advanced Import could not start " + programFolder + "/sivrano"));
    action("Sivrano1")->trigger();
    EXPECT_FALSE(state().Busy);

    // Now the program exists and starts, but ends with code 3, which has to be reported
    // differently from one that could not be started.
    writeBytesAtomic(programFolder + "/sivrano", "#!/bin/sh\nexit 3\n");
    ::chmod((programFolder + "/sivrano").c_str(), 0755);
    prompts.expectErrorStartingWith(QStringLiteral("Advanced Import ended with an error (exit code 3)"));
    action("Sivrano1")->trigger();
    enter(QStringLiteral("bath"));
    click("btnCCalculate");
    EXPECT_EQ(number(), QStringLiteral("111"));
}

TEST_F(CalculatorTest, LaunchersAskTheDesktop) {
    startOn(data("Test/letters.tab"));
    action("Calculator1")->trigger();
    action("CharMap1")->trigger();
    // Stops the test here if a launcher did nothing, because the next two lines read both entries
    // by index.
    ASSERT_EQ(desktop.detached.size(), 2u);
    EXPECT_TRUE(desktop.detached[0].contains(QStringLiteral("gnome-calculator")));
    EXPECT_TRUE(desktop.detached[1].contains(QStringLiteral("gucharmap")));
    action("LaunchExplorer1")->trigger();
    EXPECT_EQ(desktop.openedFolders, std::vector<QString>{q(data("Test"))});
    QTest::keyClick(&calc(), Qt::Key_F1);
    EXPECT_EQ(desktop.helpTopics, std::vector<int>{0});
}

TEST_F(CalculatorTest, ShowEvaluationHidesAndShowsTheDecisionsWithTheirText) {
    startOn(data("Test/letters.tab"));
    DecisionsWindow& decisionsWindow = program->decisions();
    EXPECT_TRUE(decisionsWindow.isVisible());
    enter(QStringLiteral("bath"));
    click("btnCCalculate");
    const QString text = decisions();
    EXPECT_FALSE(text.isEmpty());
    action("ShowEvaluation1")->trigger();
    EXPECT_FALSE(decisionsWindow.isVisible());
    enter(QStringLiteral("a"));
    click("btnCCalculate");  // still written while hidden
    action("ShowEvaluation1")->trigger();
    EXPECT_TRUE(decisionsWindow.isVisible());
    // The earlier text must still stand at the front and something must follow it, so hiding
    // neither clears the panel nor stops new entries.
    EXPECT_TRUE(decisions().startsWith(text));
    EXPECT_GT(decisions().size(), text.size());
}

TEST_F(CalculatorTest, WhatsThisShowsTheButtonsNote) {
    startOn(data("Test/letters.tab"));
    struct Case {
        const char* button;
        const char* starts;
    };
    for (const Case& c : {Case{"btnCCalculate", "This button evaluates the text in the input areas and displays "
                                                "the result.  If the evaluation"},
                          Case{"btbCClear", "This button clears the current entry from the input area, and clears"}}) {
        QPushButton* button = child<QPushButton>(c.button);
        // Sends the signal a right click on the button would cause, so the calculator learns which
        // button is meant before the menu entry is triggered.
        emit button->customContextMenuRequested(QPoint(2, 2));
        QMenu* menu = child<QMenu>("PopupMenu2");
        // The trigger is called directly, so the menu is then closed by hand before the note is
        // looked for.
        menu->actions().at(0)->trigger();
        menu->hide();
        QPlainTextEdit* note = nullptr;
        // The note is a top-level window without a known owner here, so it is found by its class
        // name, which Qt keeps with the namespace in front.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->inherits("numerel::HintWindow")) note = top->findChild<QPlainTextEdit*>("Memo1");
        ASSERT_NE(note, nullptr) << c.button;
        EXPECT_TRUE(note->toPlainText().startsWith(QString::fromLatin1(c.starts))) << c.button;
        // Closed before the next round, so that the search there cannot pick up this note again.
        note->window()->close();
    }
}

TEST_F(CalculatorTest, AboutShowsTheVersion) {
    startOn(data("Test/letters.tab"));
    prompts.expectModal(QStringLiteral("About Numerel "), [](QDialog& box) {
        // The project's version, not the settings file's "2.1b".
        EXPECT_EQ(box.findChild<QLabel*>("Label1")->text(), QStringLiteral("Numerel ver 2.1b"));
    });
    // The box blocks until it is closed, so its label is checked by the function registered above,
    // while the box is open.
    action("About1")->trigger();
}

TEST_F(CalculatorTest, ClipboardCommandsActOnTheInputField) {
    startOn(data("Test/letters.tab"));
    enter(QStringLiteral("bath"), QStringLiteral("desc"));
    // The focus is in the description on purpose: the commands must work on the input all the
    // same, and the description must keep its text.
    descr()->setFocus();
    action("SelectAll1")->trigger();
    action("Copy1")->trigger();
    EXPECT_EQ(desktop.clipboard, QStringLiteral("bath"));
    action("Cut1")->trigger();
    EXPECT_TRUE(input()->toPlainText().isEmpty());
    EXPECT_EQ(descr()->text(), QStringLiteral("desc"));
    action("Paste1")->trigger();
    action("Paste1")->trigger();
    // The first paste goes into the emptied field and the second after it, giving the word twice.
    EXPECT_EQ(input()->toPlainText(), QStringLiteral("bathbath"));

    // The pop-up menu offers only what can be done.
    desktop.clipboard.clear();
    QTextCursor cursor = input()->textCursor();
    cursor.clearSelection();
    input()->setTextCursor(cursor);
    QMenu* popup = child<QMenu>("PopupMenu1");
    // The entries are enabled or disabled when the menu is about to show. With no selection and an
    // empty clipboard, none of the three has anything to work on.
    emit popup->aboutToShow();
    EXPECT_FALSE(action("PopupCut")->isEnabled());
    EXPECT_FALSE(action("PopupCopy")->isEnabled());
    EXPECT_FALSE(action("PopupPaste")->isEnabled());
}

// ------------------------------------------------------------ what the user sees

TEST_F(CalculatorTest, TotalsOfEveryThirtyTwoBitValueShowWhole) {
    temp.write("Numerel program/Data/Test/large.tab",
               "a=2000000000\r\nb=-123456789\r\nc=2147483647\r\nd=-2147483648\r\nz=0\r\n");
    startOn(data("Test/large.tab"));
    QLineEdit* word = child<QLineEdit>("NumberSource");
    QLineEdit* running = child<QLineEdit>("EdTot");
    // The letters cover large values of both signs and end with the two limits of the range. The
    // last one, -2147483648, is the longest text at 11 characters.
    for (const char* typed : {"a", "b", "c", "d"}) {
        // Clears the running total, so it equals the word's value each time. Added up, these
        // values would leave the 32-bit range.
        click("btbCClear");
        enter(QString::fromLatin1(typed));
        click("btnCCalculate");
        EXPECT_TRUE(showsWhole(word)) << word->text().toStdString();
        EXPECT_TRUE(showsWhole(running)) << running->text().toStdString();
    }
    EXPECT_EQ(number(), QStringLiteral("-2147483648"));
    EXPECT_EQ(total(), QStringLiteral("-2147483648"));
}

TEST_F(CalculatorTest, TheInputFieldIsAtLeastOneLineOfItsFontHigh) {
    for (const int stored : {8, 24}) {
        startOn(data("Test/letters.tab"), {{"Input Window Size", std::to_string(stored)}});
        QPlainTextEdit* field = input();
        const int line = QFontMetrics(field->font()).lineSpacing();
        const int margins = 2 * static_cast<int>(field->document()->documentMargin());
        // The viewport is measured because the field's own height includes its frame. The document
        // margin counts twice, above and below the line.
        EXPECT_GE(field->viewport()->height(), line + margins) << "stored " << stored;
        EXPECT_GE(field->height(), stored);
        // A larger font raises the least height with it.
        QFont large = field->font();
        large.setPointSize(20);
        calc().setInputFont(large);
        // Gives the layout a chance to take up the new font's height before the field is measured.
        QCoreApplication::processEvents();
        EXPECT_GE(field->viewport()->height(), QFontMetrics(large).lineSpacing() + margins) << "stored " << stored;
        // Ends the program so that the next round can start afresh with the other stored height.
        ASSERT_TRUE(exitProgram());
    }
}

TEST_F(CalculatorTest, AfterAWrappedTextAndCaTheInputShowsItsCursor) {
    startOn(data("Test/letters.tab"));
    QPlainTextEdit* field = input();
    field->setFocus();
    // Puts a blank after every seventh letter: 400 letters give 57 full groups, so 457 characters
    // are typed. The blanks let the text wrap at words.
    QTest::keyClicks(field, QString(400, QLatin1Char('a')).replace(QRegularExpression(QStringLiteral("(a{7})")),
                                                                    QStringLiteral("\\1 ")));
    // Without something to scroll, the check at the end could not fail, so the test stops here if
    // the text still fits.
    ASSERT_GT(field->verticalScrollBar()->maximum(), 0) << "the text wraps beyond the field";
    click("btbCClear");
    QTest::keyClicks(field, QStringLiteral("bath"));
    EXPECT_EQ(field->toPlainText(), QStringLiteral("bath"));
    // The long text had scrolled the field down. After CA the view has to return with the cursor,
    // or the new word would be typed out of sight.
    EXPECT_TRUE(field->viewport()->rect().contains(field->cursorRect())) << "the typed word is in sight";
}

TEST_F(CalculatorTest, MenusHaveUniqueMnemonicsAndShowEvaluationItsTick) {
    startOn(data("Test/letters.tab"));
    for (QAction* top : calc().menuBar()->actions()) {
        QMenu* menu = top->menu();
        // Table names are not captions.
        if (!menu || menu->objectName() == QLatin1String("SelectTable1")) continue;
        // Stands in for opening the menu, so that entries which are set up or hidden at that
        // moment are in their final state when they are counted.
        emit menu->aboutToShow();
        QStringList seen;
        for (QAction* item : menu->actions()) {
            if (item->isSeparator() || !item->isVisible()) continue;
            const QString caption = item->text();
            const qsizetype at = caption.indexOf(QLatin1Char('&'));
            ASSERT_GE(at, 0) << menu->title().toStdString() << ": " << caption.toStdString() << " has no mnemonic";
            // The letter after the "&" is the mnemonic, compared in lower case because the
            // keyboard does not distinguish them: "&Copy" and "&cut" would clash.
            const QString letter = caption.mid(at + 1, 1).toLower();
            EXPECT_FALSE(seen.contains(letter)) << menu->title().toStdString() << ": " << caption.toStdString();
            seen << letter;
        }
    }

    auto* utilitiesMenu = child<QMenu>("Utilities1");
    QAction* showEvaluation = action("ShowEvaluation1");
    // The tick is brought up to date when the menu is about to show, so the signal is sent again
    // before each look at it.
    emit utilitiesMenu->aboutToShow();
    EXPECT_TRUE(showEvaluation->isCheckable());
    EXPECT_TRUE(showEvaluation->isChecked());
    showEvaluation->trigger();
    emit utilitiesMenu->aboutToShow();
    EXPECT_FALSE(showEvaluation->isChecked());
    EXPECT_FALSE(program->decisions().isVisible());
    // Shown without the menu entry, the window must still get its tick back: the tick follows what
    // is visible, not how often the entry was used.
    program->decisions().show();  // shown again from elsewhere
    emit utilitiesMenu->aboutToShow();
    EXPECT_TRUE(showEvaluation->isChecked());
}

// ------------------------------------------------------------ writing fails

// The word list's folder and file made unwritable after the start, either by
// taking away the rights (works for every user) or by a read-only medium
// (needs the right to mount); the calculator must behave the same.
class CalculatorWritingFails : public CalculatorTest {
protected:
    // A word was added; no save point can write the list.
    void expectTheUnsavedListReportedAndTheUserCanStillClose(const std::string& table) {
        // A table switch cannot save the list, so the calculator stays with it.
        prompts.expectErrorStartingWith(q("Cannot create file " + wordListOf(table)));
        // F9 asks for another system. The list has to be written before the table is left, and
        // since that fails, the switch is refused.
        QTest::keyClick(&calc(), Qt::Key_F9);
        EXPECT_EQ(state().ActiveTable, table);
        EXPECT_EQ(calc().windowTitle(), QStringLiteral("Numerel [letters.tab]"));
        // The new word is still in memory after the failed save, so a later save point can try
        // again.
        EXPECT_EQ(state().Words.lines().lines(), (Lines{"00003=ab |", "00111=bath |"}));

        // Closing says so and lets the user choose.
        prompts.expectErrorStartingWith(q("Cannot create file " + wordListOf(table)));
        prompts.expectQuestion(
            q("The new words of " + wordListOf(table) + " could not be saved. Close Numerel anyway?"), Answer::No);
        EXPECT_FALSE(exitProgram());
        EXPECT_TRUE(calc().isVisible());
        // The second attempt raises the same error and question again: the first No left nothing
        // behind that would let the program close unasked.
        prompts.expectErrorStartingWith(q("Cannot create file " + wordListOf(table)));
        prompts.expectQuestion(
            q("The new words of " + wordListOf(table) + " could not be saved. Close Numerel anyway?"), Answer::Yes);
        EXPECT_TRUE(exitProgram());
        EXPECT_EQ(readFileBytes(wordListOf(table)).bytes, "00003=ab |\r\n") << "the old file is left whole";
    }
};

TEST_F(CalculatorWritingFails, AWordListThatCannotBeWrittenIsReportedAndTheUserCanStillClose) {
    const std::string table = temp.write("locked/letters.tab", kLetters);
    temp.write("locked/letters.gdb", "00003=ab |\r\n");
    startOn(table);
    // Locked after the start, so the list is read normally. The file and its folder are both
    // locked, because with a writable folder the file could still be replaced by a new one.
    Unwritable lockedList(wordListOf(table));
    Unwritable lockedFolder(temp.file("locked"));
    // Where the lock has no effect on the current user, the save would succeed, so the test is
    // skipped and not failed.
    if (!lockedList.holds()) GTEST_SKIP() << lockedList.why();
    if (!lockedFolder.holds()) GTEST_SKIP() << lockedFolder.why();
    enter(QStringLiteral("bath"));
    click("btnCAddWord");
    expectTheUnsavedListReportedAndTheUserCanStillClose(table);
}

TEST_F(CalculatorWritingFails, ARefusedSystemSwitchLeavesEverythingAsItWas) {
    const std::string table = temp.write("locked/letters.tab", kLetters);
    temp.write("locked/letters.gdb", "00003=ab |\r\n");
    startOn(table);
    Unwritable lockedList(wordListOf(table));
    Unwritable lockedFolder(temp.file("locked"));
    if (!lockedList.holds()) GTEST_SKIP() << lockedList.why();
    if (!lockedFolder.holds()) GTEST_SKIP() << lockedFolder.why();
    enter(QStringLiteral("bath"));
    click("btnCAddWord");
    prompts.expectErrorStartingWith(q("Cannot create file " + wordListOf(table)));
    QTest::keyClick(&calc(), Qt::Key_F7);
    // Checked before the state is looked at, so that a save which was never tried shows up as an
    // unanswered prompt.
    prompts.expectAllAnswered();
    EXPECT_EQ(calc().keypadWindow(NumerelSystem::Hebrew), nullptr) << "no keypad opened";
    // switchToTable saves the list before it touches DataPath, the table list or ActiveTable.
    // These checks fail if any of them moves ahead of the save.
    EXPECT_EQ(state().DataPath, temp.file("locked"));
    EXPECT_EQ(state().listedFolder(), temp.file("locked"));
    EXPECT_EQ(selectTableItems(), QStringList{"letters.tab *"});
    EXPECT_EQ(state().ActiveTable, table);
    EXPECT_EQ(calc().windowTitle(), QStringLiteral("Numerel [letters.tab]"));
    EXPECT_FALSE(state().Busy);

    // bath is still unsaved, so the exit meets the same error again, and both prompts must be
    // answered for the test to end.
    prompts.expectErrorStartingWith(q("Cannot create file " + wordListOf(table)));
    prompts.expectQuestion(
        q("The new words of " + wordListOf(table) + " could not be saved. Close Numerel anyway?"), Answer::Yes);
    EXPECT_TRUE(exitProgram());
}

TEST_F(CalculatorWritingFails, TheCloseSequenceRunsOnceForRepeatedCloseRequests) {
    const std::string table = temp.write("locked/letters.tab", kLetters);
    temp.write("locked/letters.gdb", "00003=ab |\r\n");
    startOn(table);
    Unwritable lockedList(wordListOf(table));
    Unwritable lockedFolder(temp.file("locked"));
    Unwritable lockedSettings(settingsPath());
    Unwritable lockedProgram(programFolder);
    for (const Unwritable* lock : {&lockedList, &lockedFolder, &lockedSettings, &lockedProgram})
        if (!lock->holds()) GTEST_SKIP() << lock->why();
    enter(QStringLiteral("bath"));
    click("btnCAddWord");

    const auto expectTheSequence = [&](Answer answer) {
        prompts.expectErrorStartingWith(q("Unable to write to " + settingsPath()));
        prompts.expectErrorStartingWith(q("Cannot create file " + wordListOf(table)));
        prompts.expectQuestion(
            q("The new words of " + wordListOf(table) + " could not be saved. Close Numerel anyway?"), answer);
    };
    // A close request that arrives twice (the window system's, then the
    // program's own) shows each message once.
    expectTheSequence(Answer::No);
    calc().close();
    calc().close();
    prompts.expectAllAnswered();
    EXPECT_TRUE(calc().isVisible());

    // A logout the user keeps back, then the desktop's close of the same gesture.
    QCoreApplication::processEvents();
    expectTheSequence(Answer::No);
    EXPECT_FALSE(calc().sessionEnds(true));
    calc().close();
    prompts.expectAllAnswered();
    EXPECT_TRUE(calc().isVisible());

    // The next close asks again.
    QCoreApplication::processEvents();
    expectTheSequence(Answer::Yes);
    calc().close();
    calc().close();
    prompts.expectAllAnswered();
    EXPECT_FALSE(calc().isVisible());
    program.reset();
}

TEST_F(CalculatorWritingFails, AWordListOnAReadOnlyMediumIsReportedAndTheUserCanStillClose) {
    ReadOnlyFolder medium(temp.file("medium"));
    if (!medium.available()) GTEST_SKIP() << "this test needs to mount a read-only folder";
    const std::string table = medium.path() + "/letters.tab";
    // The table and its list are written while the folder still accepts files; it is made
    // read-only after the program has read them.
    writeBytesAtomic(table, kLetters);
    writeBytesAtomic(wordListOf(table), "00003=ab |\r\n");
    startOn(table);
    ASSERT_TRUE(medium.makeReadOnly());
    enter(QStringLiteral("bath"));
    click("btnCAddWord");
    // Uses the same expectations as the test that takes away the rights, since the user should see
    // no difference between the two causes.
    expectTheUnsavedListReportedAndTheUserCanStillClose(table);
}

}  // namespace
}  // namespace numerel
