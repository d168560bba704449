// Calculate as you type: every change of the input (a key, a keypad key, a
// paste, a delete) shows its total and decisions as Calc would; the running
// total and Auto Add act on Calc only, and the option is kept in the settings.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QTest>

#include "calculator/calculator_window.h"
#include "tests/support/numerel_program_fixture.h"
#include "tests/support/type_text.h"

namespace numerel {
namespace {

class CalculateAsYouType : public NumerelProgramTest {
protected:
    std::string hebrew() const { return data("Hebrew/Hebrew Letters.tab"); }
    std::string wordListFile() const { return data("Hebrew/Hebrew Letters.gdb"); }
    // The decisions as the panel shows them, without its left-to-right marks.
    QString shownDecisions() { return decisions().remove(QChar(0x200E)); }
    void pressKey(QWidget* pad, const char* name) {
        QTest::mouseClick(pad->findChild<QAbstractButton*>(name), Qt::LeftButton);
    }
};

TEST_F(CalculateAsYouType, KeypadKeysPasteAndDeleteShowTheTotalAtOnceAndStoreNothing) {
    // Auto Add is on as well: typing stores nothing, only Calc does.
    startOn(hebrew(), {{"Calculate as You Type", "1"}, {"Add Word on Calc", "1"}});
    QTest::keyClick(&calc(), Qt::Key_F7);
    QWidget* pad = calc().keypadWindow(NumerelSystem::Hebrew);
    ASSERT_NE(pad, nullptr);
    // The keypad's keys type letters on a table of letters.
    calc().selectTable("Hebrew Letters.tab");
    ASSERT_EQ(state().ActiveTable, hebrew());

    pressKey(pad, "SpeedButton21");  // Shin
    EXPECT_EQ(number(), QStringLiteral("300"));
    EXPECT_EQ(shownDecisions(), QStringLiteral("[ש] 0 + 300 = 300\n"));
    pressKey(pad, "SpeedButton12");  // Lamed
    EXPECT_EQ(number(), QStringLiteral("330"));
    // The lines of the input as it now is, in place of the last key's.
    EXPECT_EQ(shownDecisions(), QStringLiteral("[ש] 0 + 300 = 300\n[ל] 300 + 30 = 330\n"));

    // A paste from the Edit menu.
    desktop.setClipboardText(QStringLiteral("וֹם"));
    action("Paste1")->trigger();
    EXPECT_EQ(input()->toPlainText(), QStringLiteral("שלוֹם"));
    EXPECT_EQ(number(), QStringLiteral("376"));
    EXPECT_TRUE(shownDecisions().endsWith(QStringLiteral("[ם] 336 + 40 = 376\n"))) << shownDecisions().toStdString();

    // A delete, and a key typed on the keyboard.
    input()->moveCursor(QTextCursor::End);
    QTest::keyClick(input(), Qt::Key_Backspace);
    EXPECT_EQ(number(), QStringLiteral("336"));
    typeText(input(), QStringLiteral("ן"));
    EXPECT_EQ(number(), QStringLiteral("386"));
    EXPECT_EQ(total(), QStringLiteral("0")) << "the running total moves with Calc only";
    EXPECT_FALSE(state().Words.changed()) << "typing stores nothing";

    // Calc: the running total grows once, the word is stored once and its
    // decisions take the place of the typed ones.
    click("btnCCalculate");
    EXPECT_EQ(number(), QStringLiteral("386"));
    EXPECT_EQ(total(), QStringLiteral("386"));
    EXPECT_EQ(shownDecisions().count(QStringLiteral("[ש] 0 + 300 = 300")), 1) << shownDecisions().toStdString();

    // Deleting everything shows 0 and leaves Calc's decisions as they were.
    const QString afterCalc = shownDecisions();
    input()->selectAll();
    QTest::keyClick(input(), Qt::Key_Delete);
    EXPECT_EQ(number(), QStringLiteral("0"));
    EXPECT_EQ(shownDecisions(), afterCalc);
    EXPECT_EQ(total(), QStringLiteral("386"));
    ASSERT_TRUE(exitProgram());
    const Lines stored = splitLines(readFileBytes(wordListFile()).bytes);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].rfind("00386=שלוֹן |", 0), 0u) << stored[0];
}

// An overflow while typing is said in the status bar, not in a box at every
// key; the total shown stays the last one that could be formed.
TEST_F(CalculateAsYouType, AnOverflowIsSaidInTheStatusBar) {
    temp.write("Numerel program/Data/Test/big.tab", "a=2147483647\r\nb=1\r\n");
    startOn(data("Test/big.tab"), {{"Calculate as You Type", "1"}});
    QTest::keyClicks(input(), QStringLiteral("a"));
    EXPECT_EQ(number(), QStringLiteral("2147483647"));
    QTest::keyClicks(input(), QStringLiteral("b"));
    EXPECT_EQ(message(), QStringLiteral("Integer overflow"));
    EXPECT_EQ(number(), QStringLiteral("2147483647"));
    EXPECT_EQ(prompts.pending(), 0u);
}

TEST_F(CalculateAsYouType, OffByDefaultAKeyChangesNoTotal) {
    startOn(hebrew());
    EXPECT_FALSE(state().calculateAsYouType());
    QTest::keyClick(&calc(), Qt::Key_F7);
    QWidget* pad = calc().keypadWindow(NumerelSystem::Hebrew);
    ASSERT_NE(pad, nullptr);
    calc().selectTable("Hebrew Letters.tab");
    pressKey(pad, "SpeedButton21");
    desktop.setClipboardText(QStringLiteral("ל"));
    action("Paste1")->trigger();
    EXPECT_EQ(input()->toPlainText(), QStringLiteral("של"));
    EXPECT_EQ(number(), QStringLiteral("0"));
    EXPECT_EQ(shownDecisions(), QString());
}

TEST_F(CalculateAsYouType, TheOptionOfTheProgramOptionsIsKeptInTheSettings) {
    startOn(data("Test/letters.tab"));
    action("ProgramOptions1")->trigger();
    auto* box = in<QCheckBox>(utilities(), "CalcAsYouType");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    box->click();
    EXPECT_TRUE(state().calculateAsYouType());
    QTest::keyClicks(input(), QStringLiteral("bat"));
    EXPECT_EQ(number(), QStringLiteral("103"));
    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(SettingsFile(settingsPath()).readSection(kSettingsSection).at("Calculate as You Type"), "1");

    start();
    action("ProgramOptions1")->trigger();
    EXPECT_TRUE(in<QCheckBox>(utilities(), "CalcAsYouType")->isChecked());
    EXPECT_TRUE(state().calculateAsYouType());
}

}  // namespace
}  // namespace numerel
