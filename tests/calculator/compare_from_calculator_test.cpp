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
#include <QToolButton>

#include "calculator/calculator_window.h"
#include "windows/compare_window.h"
#include "tests/support/pointer_events.h"
#include "tests/support/numerel_program_fixture.h"
#include "tests/support/scripted_prompts.h"
#include "core/paths.h"
#include "core/text.h"
#include <QSignalSpy>
#include <QApplication>

namespace numerel {
namespace {

class CompareFromCalculator : public NumerelProgramTest {};

TEST_F(CompareFromCalculator, MenuToolBarAndShortcutOpenItOnTheInputAndARowSelectsTheTable) {
    startOn(data("Test/letters.tab"));
    enter(QStringLiteral("bad"));
    std::vector<std::vector<QString>> seen;
    const auto readGrid = [&](QDialog& window) {
        auto* grid = window.findChild<QTableWidget*>(QStringLiteral("grdCompare"));
        ASSERT_NE(grid, nullptr);
        seen.clear();
        for (int r = 0; r < grid->rowCount(); ++r)
            seen.push_back(std::vector<QString>{grid->item(r, 0)->text(), grid->item(r, 1)->text(),
                                                grid->item(r, 0)->font().bold() ? QStringLiteral("active") : QString()});
    };
    const std::vector<std::vector<QString>> expected{
        {"table", "bad", ""}, {"doubled", "6", ""}, {"letters", "7", "active"}};

    prompts.expectModal(QStringLiteral("Compare"), readGrid);
    action("Compare1")->trigger();
    EXPECT_EQ(seen, expected);

    prompts.expectModal(QStringLiteral("Compare"), readGrid);
    QTest::mouseClick(child<QToolButton>("SpeedButtonCompare"), Qt::LeftButton);
    EXPECT_EQ(seen, expected);

    prompts.expectModal(QStringLiteral("Compare"), [&](QDialog& window) {
        // No table is chosen while the word lists are read.
        QTRY_VERIFY(!static_cast<TfrmCompare&>(window).loading());
        auto* grid = window.findChild<QTableWidget*>(QStringLiteral("grdCompare"));
        ASSERT_NE(grid, nullptr);
        const QPoint at = grid->visualItemRect(grid->item(1, 1)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        readGrid(window);
    });
    calc().activateWindow();
    QTest::keyClick(&calc(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(state().ActiveTable, data("Test/doubled.tab"));
    EXPECT_EQ(seen, (std::vector<std::vector<QString>>{
                        {"table", "bad", ""}, {"doubled", "6", "active"}, {"letters", "7", ""}}));
}

TEST_F(CompareFromCalculator, AStoredWordOfTheSelectedTotalIsCalculatedWithUnsavedWordsListed) {
    temp.write("Numerel program/Data/Test/letters.gdb", "00007=dc | four and three\r\n");
    temp.write("Numerel program/Data/Test/doubled.gdb", "00006=ca\r\n00007=ah\r\n");
    startOn(data("Test/letters.tab"));
    // Stored but not saved yet: the window lists it all the same.
    enter(QStringLiteral("gab"));
    ASSERT_TRUE(state().procStoreWord("ge", "", 7));
    enter(QStringLiteral("bad"));
    QSignalSpy busyBegins(&state(), &Workspace::busyBegins);
    QSignalSpy busyEnds(&state(), &Workspace::busyEnds);
    std::vector<QString> words;
    prompts.expectModal(QStringLiteral("Compare"), [&](QDialog& dialog) {
        auto& window = static_cast<TfrmCompare&>(dialog);
        QTRY_VERIFY(!window.loading());
        EXPECT_FALSE(state().Busy);
        auto* grid = window.findChild<QTableWidget*>(QStringLiteral("grdCompare"));
        grid->setCurrentCell(2, 1);  // letters: bad = 7
        auto* view = window.findChild<QTableView*>(QStringLiteral("grdStoredWords"));
        for (int r = 0; r < view->model()->rowCount(); ++r) words.push_back(view->model()->index(r, 1).data().toString());
        const QPoint at = view->visualRect(view->model()->index(1, 1)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    });
    action("Compare1")->trigger();
    EXPECT_EQ(words, (std::vector<QString>{"ah", "dc", "ge"}));
    // Reading the lists was a busy time of the calculator, and it ended.
    EXPECT_GE(busyBegins.size(), 1);
    EXPECT_EQ(busyBegins.size(), busyEnds.size());
    EXPECT_EQ(input()->toPlainText(), QStringLiteral("dc"));
    EXPECT_EQ(number(), QStringLiteral("7"));
}

TEST_F(CompareFromCalculator, AllSystemsIsRememberedAndItsRowsMoveTheWorkingFolder) {
    temp.write("Numerel program/Data/Custom/extra.tab", kDoubled);
    startOn(data("Test/letters.tab"));
    int rows = 0;
    std::set<std::string> folders;
    prompts.expectModal(QStringLiteral("Compare"), [&](QDialog& window) {
        EXPECT_FALSE(static_cast<TfrmCompare&>(window).allSystems());
        window.findChild<QCheckBox*>(QStringLiteral("chkAllSystems"))->click();
        QTRY_VERIFY(!static_cast<TfrmCompare&>(window).loading());
        rows = window.findChild<QTableWidget*>(QStringLiteral("grdCompare"))->rowCount();
        for (const auto& table : static_cast<TfrmCompare&>(window).tables().tables)
            folders.insert(fileNameOf(folderOf(table.path)));
    });
    action("Compare1")->trigger();
    // The words' row and every table of every folder of the data folder:
    // the test folder's two, the systems' and the cipher library's, and the
    // one added beside the custom system's.
    int tables = 0;
    for (const auto& folder : fs::directory_iterator(data("")))
        if (folder.is_directory())
            for (const auto& file : fs::directory_iterator(folder.path())) tables += file.path().extension() == ".tab";
    EXPECT_GE(tables, 2 + 44 + 1);
    EXPECT_EQ(rows, 1 + tables);
    // The folders that no system owns are there too.
    EXPECT_TRUE(folders.count("Arabic") && folders.count("Russian")) << folders.size();
    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(SettingsFile(settingsPath()).readSection(kSettingsSection).at("Compare All Systems"), "1");

    start();
    std::string chosen;
    prompts.expectModal(QStringLiteral("Compare"), [&](QDialog& dialog) {
        auto& window = static_cast<TfrmCompare&>(dialog);
        EXPECT_TRUE(window.allSystems());
        QTRY_VERIFY(!window.loading());
        auto* grid = window.findChild<QTableWidget*>(QStringLiteral("grdCompare"));
        // The first table outside the working folder that no system owns.
        for (size_t i = 0; i < window.tables().tables.size() && chosen.empty(); ++i) {
            const std::string& path = window.tables().tables[i].path;
            if (folderOf(path) == state().DataPath || state().systemMatching(fileNameOf(path))) continue;
            chosen = path;
            const QPoint at = grid->visualItemRect(grid->item(static_cast<int>(i) + 1, 0)).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
            EXPECT_TRUE(grid->item(static_cast<int>(i) + 1, 0)->font().bold());
        }
    });
    action("Compare1")->trigger();
    ASSERT_FALSE(chosen.empty());
    EXPECT_EQ(state().ActiveTable, chosen);
    EXPECT_EQ(state().DataPath, folderOf(chosen));
}

TEST_F(CompareFromCalculator, TheWindowsHintsShowInTheMessagePanel) {
    startOn(data("Test/letters.tab"));
    prompts.expectModal(QStringLiteral("Compare"), [&](QDialog& window) {
        auto* exportButton = window.findChild<QPushButton*>(QStringLiteral("btnExport"));
        test::pointerEnters(*exportButton);
        EXPECT_EQ(message(), QStringLiteral("Save the totals as a CSV file"));
    });
    action("Compare1")->trigger();
}

}  // namespace
}  // namespace numerel
