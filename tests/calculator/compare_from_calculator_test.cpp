// The Compare window as the calculator opens it: the input as its first
// word, the working folder's tables, and a row that becomes the active table.
#include <gtest/gtest.h>

#include <set>

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTableView>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

#include "calculator/calculator_window.h"
#include "windows/compare_window.h"
#include "tests/support/pointer_events.h"
#include "tests/support/numerel_program_fixture.h"
#include "tests/support/scripted_prompts.h"
#include "core/paths.h"
#include "core/text.h"
#include "platform/settings_file.h"
#include <QSignalSpy>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <stdexcept>

namespace numerel {
namespace {

class CompareFromCalculator : public NumerelProgramTest {
protected:
    // The Compare window opened by a gesture, once its word lists are read.
    template <typename Gesture>
    CompareWindow& openCompare(Gesture&& gesture) {
        gesture();
        CompareWindow* window = calc().compareWindow();
        EXPECT_NE(window, nullptr);
        if (!window) throw std::runtime_error("no Compare window");
        QCoreApplication::processEvents();  // the reading of the word lists begins
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->isVisible() && !window->loading(); }, 20000));
        QCoreApplication::processEvents();
        return *window;
    }
    static QTableWidget* grid(CompareWindow& window) { return in<QTableWidget>(window, "grdCompare"); }
    static std::vector<std::vector<QString>> firstColumns(CompareWindow& window) {
        std::vector<std::vector<QString>> seen;
        QTableWidget* table = grid(window);
        for (int r = 0; r < table->rowCount(); ++r)
            seen.push_back(std::vector<QString>{table->item(r, 0)->text(), table->item(r, 1)->text(),
                                                table->item(r, 0)->font().bold() ? QStringLiteral("active") : QString()});
        return seen;
    }
    void closeCompare() {
        QPointer<CompareWindow> window = calc().compareWindow();
        ASSERT_TRUE(window);
        window->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }));
    }
};

TEST_F(CompareFromCalculator, MenuToolBarAndShortcutOpenItOnTheInputAndARowSelectsTheTable) {
    startOn(data("Test/letters.tab"));
    enter(QStringLiteral("bad"));
    const std::vector<std::vector<QString>> expected{
        {"table", "bad", ""}, {"doubled", "6", ""}, {"letters", "7", "active"}};

    EXPECT_EQ(firstColumns(openCompare([&] { action("Compare1")->trigger(); })), expected);
    closeCompare();
    EXPECT_EQ(firstColumns(openCompare([&] { QTest::mouseClick(child<QToolButton>("SpeedButtonCompare"), Qt::LeftButton); })),
              expected);
    closeCompare();
    CompareWindow& window = openCompare([&] {
        calc().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&calc()));
        QTest::keyClick(&calc(), Qt::Key_T, Qt::ControlModifier);
    });
    const QPoint at = grid(window)->visualItemRect(grid(window)->item(1, 1)).center();
    QTest::mouseClick(grid(window)->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid(window)->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(state().ActiveTable, data("Test/doubled.tab"));
    EXPECT_EQ(firstColumns(window), (std::vector<std::vector<QString>>{
                                        {"table", "bad", ""}, {"doubled", "6", "active"}, {"letters", "7", ""}}));
}

TEST_F(CompareFromCalculator, TheWindowStaysOpenFollowsTheCalculatorsWordAndKeepsItsOwnWords) {
    startOn(data("Test/letters.tab"));
    enter(QStringLiteral("bad"));
    CompareWindow& window = openCompare([&] { action("Compare1")->trigger(); });
    EXPECT_FALSE(window.isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The calculator takes words and calculates while the window is open,
    // and its first column follows the calculator's word.
    enter(QStringLiteral("bath"));
    click("btnCCalculate");
    EXPECT_EQ(number(), QStringLiteral("111"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.words(), (std::vector<std::string>{"bath"}));
    EXPECT_EQ(firstColumns(window)[2][1], QStringLiteral("111"));
    // Words typed in the window are kept when it closes ...
    grid(window)->item(0, 2)->setText(QStringLiteral("cab"));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.words(), (std::vector<std::string>{"bath", "cab"}));
    // Asked for again while open, with Ctrl+T or the menu: the same window,
    // one column for the calculator's word, none added.
    enter(QStringLiteral("dc"));
    for (int again = 0; again < 3; ++again) {
        EXPECT_EQ(&openCompare([&] {
                      calc().activateWindow();
                      ASSERT_TRUE(QTest::qWaitForWindowActive(&calc()));
                      QTest::keyClick(&calc(), Qt::Key_T, Qt::ControlModifier);
                  }),
                  &window);
        EXPECT_EQ(&openCompare([&] { action("Compare1")->trigger(); }), &window);
    }
    EXPECT_EQ(window.words(), (std::vector<std::string>{"dc", "cab"}));
    EXPECT_EQ(grid(window)->columnCount(), 4) << "names, the calculator's word, cab and the empty one";
    // A keypad key or a typed letter reaches the window at once, before Calc.
    input()->moveCursor(QTextCursor::End);
    QTest::keyClicks(input(), QStringLiteral("b"));
    EXPECT_EQ(window.words(), (std::vector<std::string>{"dcb", "cab"}));
    closeCompare();
    enter(QString());
    EXPECT_EQ(firstColumns(openCompare([&] { action("Compare1")->trigger(); }))[0][1], QString());
    EXPECT_EQ(calc().compareWindow()->words(), (std::vector<std::string>{"", "cab"}));
    // ... and across a restart, also when the calculator closes with the
    // window open; the calculator's word is not among them.
    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(SettingsFile(settingsPath()).readSection(kSettingsSection).at("Compare Words"), "\"cab\"");
    start();
    enter(QStringLiteral("dc"));
    CompareWindow& again = openCompare([&] { action("Compare1")->trigger(); });
    EXPECT_EQ(again.words(), (std::vector<std::string>{"dc", "cab"}));
}

TEST_F(CompareFromCalculator, ADoubleClickOnATotalMakesItsTableActiveAndKeepsItsStoredWords) {
    startOn(data("Test/letters.tab"));
    enter(QStringLiteral("bad"));
    click("btnCAddWord");
    CompareWindow& window = openCompare([&] { action("Compare1")->trigger(); });
    QTableWidget* table = grid(window);
    const QPoint at = table->visualItemRect(table->item(2, 1)).center();  // letters "bad" = 7
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    ASSERT_FALSE(window.storedWords().empty());
    const std::vector<std::string> listed = window.storedWords();
    const QPoint doubled = table->visualItemRect(table->item(1, 1)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, doubled);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, doubled);
    EXPECT_EQ(state().ActiveTable, data("Test/doubled.tab"));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(state().ActiveTable, data("Test/letters.tab"));
    EXPECT_EQ(table->currentRow(), 2);
    EXPECT_EQ(window.storedWords(), listed);
}

TEST_F(CompareFromCalculator, AKeypadTypesIntoTheWindowWhenItWasTypedInLast) {
    startOn(data("Hebrew/Hebrew (Keypad).tab"));
    QWidget* pad = calc().keypadWindow(NumerelSystem::Hebrew);
    ASSERT_NE(pad, nullptr);
    auto* alef = pad->findChild<QToolButton*>(QStringLiteral("SpeedButton1"));
    ASSERT_NE(alef, nullptr);
    // Into the input while nothing was typed in the window.
    enter(QString());
    QTest::mouseClick(alef, Qt::LeftButton);
    const QString letter = input()->toPlainText();
    ASSERT_FALSE(letter.isEmpty());
    CompareWindow& window = openCompare([&] { action("Compare1")->trigger(); });
    QTest::mouseClick(alef, Qt::LeftButton);
    EXPECT_EQ(input()->toPlainText(), letter + letter);
    // Typing in a word of the window makes it the target.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    grid(window)->setCurrentCell(0, 2);
    grid(window)->editItem(grid(window)->item(0, 2));
    auto* editor = qobject_cast<QLineEdit*>(grid(window)->indexWidget(grid(window)->currentIndex()));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("b"));
    QTest::mouseClick(alef, Qt::LeftButton);
    EXPECT_EQ(editor->text(), QStringLiteral("b") + letter);
    EXPECT_EQ(input()->toPlainText(), letter + letter);
    // Typing in the input again takes the keypad back.
    calc().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&calc()));
    QTest::keyClicks(input(), QStringLiteral("x"));
    QTest::mouseClick(alef, Qt::LeftButton);
    EXPECT_EQ(input()->toPlainText(), letter + letter + "x" + letter);
}

TEST_F(CompareFromCalculator, AStoredWordIsCalculatedOnItsOwnTableWithUnsavedWordsListed) {
    temp.write("Numerel program/Data/Test/letters.gdb", "00007=dc | four and three\r\n");
    temp.write("Numerel program/Data/Test/doubled.gdb", "00006=ab\r\n00018=ah\r\n");
    startOn(data("Test/letters.tab"));
    // Stored but not saved yet: the window lists it all the same.
    enter(QStringLiteral("dab"));
    ASSERT_TRUE(state().procStoreWord("ge", "", 7));
    enter(QStringLiteral("bad"));
    QSignalSpy busyBegins(&state(), &Workspace::busyBegins);
    QSignalSpy busyEnds(&state(), &Workspace::busyEnds);
    CompareWindow& window = openCompare([&] { action("Compare1")->trigger(); });
    EXPECT_FALSE(state().Busy);
    // Reading the lists was a busy time of the calculator, and it ended.
    EXPECT_GE(busyBegins.size(), 1);
    EXPECT_EQ(busyBegins.size(), busyEnds.size());
    auto* view = in<QTableView>(window, "grdStoredWords");
    const auto listedWords = [&] {
        std::vector<QString> words;
        for (int r = 0; r < view->model()->rowCount(); ++r) words.push_back(view->model()->index(r, 1).data().toString());
        return words;
    };
    const auto doubleClickWord = [&](int row) {
        const QPoint at = view->visualRect(view->model()->index(row, 1)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    };
    grid(window)->setCurrentCell(2, 1);  // letters: bad = 7
    EXPECT_EQ(listedWords(), (std::vector<QString>{"dc", "ge"}));
    doubleClickWord(0);
    EXPECT_EQ(input()->toPlainText(), QStringLiteral("dc"));
    EXPECT_EQ(number(), QStringLiteral("7"));
    // A word of the other table makes that table active and gets its total there.
    grid(window)->setCurrentCell(1, 1);  // doubled: bad = 6
    EXPECT_EQ(listedWords(), (std::vector<QString>{"ab"}));
    doubleClickWord(0);
    EXPECT_EQ(state().ActiveTable, data("Test/doubled.tab"));
    EXPECT_EQ(input()->toPlainText(), QStringLiteral("ab"));
    EXPECT_EQ(number(), QStringLiteral("6"));
    EXPECT_TRUE(grid(window)->item(1, 0)->font().bold());
}

TEST_F(CompareFromCalculator, AnotherSystemWhileTheWindowIsOpenBringsItsTables) {
    startOn(data("Test/letters.tab"));
    CompareWindow& window = openCompare([&] { action("Compare1")->trigger(); });
    ASSERT_FALSE(window.allSystems());
    QTest::keyClick(&calc(), Qt::Key_F6);  // Greek
    ASSERT_EQ(state().DataPath, data("Greek"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.loading(); }, 20000));
    ASSERT_FALSE(window.tables().tables.empty());
    for (const auto& table : window.tables().tables) EXPECT_EQ(folderOf(table.path), data("Greek")) << table.path;
    EXPECT_EQ(grid(window)->rowCount(), 1 + static_cast<int>(window.tables().tables.size()));
    // The active table is the bold row.
    for (size_t i = 0; i < window.tables().tables.size(); ++i)
        EXPECT_EQ(grid(window)->item(static_cast<int>(i) + 1, 0)->font().bold(),
                  window.tables().tables[i].path == state().ActiveTable)
            << window.tables().tables[i].path;
}

TEST_F(CompareFromCalculator, AllSystemsIsRememberedAndItsRowsMoveTheWorkingFolder) {
    temp.write("Numerel program/Data/Custom/extra.tab", kDoubled);
    startOn(data("Test/letters.tab"));
    {
        CompareWindow& window = openCompare([&] { action("Compare1")->trigger(); });
        EXPECT_FALSE(window.allSystems());
        in<QCheckBox>(window, "chkAllSystems")->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.loading(); }, 20000));
        // The words' row and every table of every folder of the data folder:
        // the test folder's two, the systems' and the cipher library's, and
        // the one added beside the custom system's.
        int tables = 0;
        for (const auto& folder : fs::directory_iterator(data("")))
            if (folder.is_directory())
                for (const auto& file : fs::directory_iterator(folder.path())) tables += file.path().extension() == ".tab";
        EXPECT_GE(tables, 2 + 44 + 1);
        EXPECT_EQ(grid(window)->rowCount(), 1 + tables);
        std::set<std::string> folders;
        for (const auto& table : window.tables().tables) folders.insert(fileNameOf(folderOf(table.path)));
        // The folders that no system owns are there too.
        EXPECT_TRUE(folders.count("Arabic") && folders.count("Russian")) << folders.size();
    }
    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(SettingsFile(settingsPath()).readSection(kSettingsSection).at("Compare All Systems"), "1");

    start();
    std::string chosen;
    CompareWindow& window = openCompare([&] { action("Compare1")->trigger(); });
    EXPECT_TRUE(window.allSystems());
    // The first table outside the working folder that no system owns.
    for (size_t i = 0; i < window.tables().tables.size() && chosen.empty(); ++i) {
        const std::string& path = window.tables().tables[i].path;
        if (folderOf(path) == state().DataPath || state().systemMatching(fileNameOf(path))) continue;
        chosen = path;
        const QPoint at = grid(window)->visualItemRect(grid(window)->item(static_cast<int>(i) + 1, 0)).center();
        QTest::mouseClick(grid(window)->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid(window)->viewport(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(grid(window)->item(static_cast<int>(i) + 1, 0)->font().bold());
    }
    ASSERT_FALSE(chosen.empty());
    EXPECT_EQ(state().ActiveTable, chosen);
    EXPECT_EQ(state().DataPath, folderOf(chosen));
}

TEST_F(CompareFromCalculator, TheWindowsHintsShowInTheMessagePanel) {
    startOn(data("Test/letters.tab"));
    CompareWindow& window = openCompare([&] { action("Compare1")->trigger(); });
    test::pointerEnters(*in<QPushButton>(window, "btnExport"));
    EXPECT_EQ(message(), QStringLiteral("Save the totals as a CSV file"));
}

TEST_F(CompareFromCalculator, F1InTheWindowIsItsOwnHelpThoughTheCalculatorsF1ReachesEveryWindow) {
    startOn(data("Test/letters.tab"));
    CompareWindow& window = openCompare([&] { action("Compare1")->trigger(); });
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_EQ(desktop.helpTopics, (std::vector<int>{kHelpCompare}));
}

}  // namespace
}  // namespace numerel
