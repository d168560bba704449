// The Compare window as the calculator opens it: the input as its first
// word, the working folder's tables, and a row that becomes the active table.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "calculator/calculator_window.h"
#include "tests/support/numerel_program_fixture.h"
#include "tests/support/scripted_prompts.h"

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

}  // namespace
}  // namespace numerel
