// The evaluation decisions panel beside a stand-in calculator window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTest>

#include <string>
#include <vector>

#include "windows/about_box.h"
#include "windows/decisions_window.h"

namespace numerel {
namespace {

class DecisionsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        calculator.setGeometry(100, 80, 300, 200);
        calculator.show();
        calculator.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&calculator));
    }

    QPlainTextEdit* memo() const {
        auto* found = panel->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        EXPECT_NE(found, nullptr);
        return found;
    }

    // Beside the calculator: 4 pixels right of its frame, same top, same
    // outer height; the panel's own (client) width kept.
    void expectDockedBeside(int width) const {
        const QRect host = calculator.frameGeometry();
        const QRect own = panel->frameGeometry();
        EXPECT_EQ(own.left(), host.left() + host.width() + 4);
        EXPECT_EQ(own.top(), host.top());
        EXPECT_EQ(own.height(), host.height());
        EXPECT_EQ(panel->width(), width);
    }

    // Whether the calculator is, or becomes, the active window once the
    // panel's queued work has run: a wait for the activation itself, not for
    // a stretch of time.
    bool calculatorActive() {
        QCoreApplication::processEvents();
        return QTest::qWaitForWindowActive(&calculator) && QApplication::activeWindow() == &calculator;
    }

    QWidget calculator;
    DecisionsWindow* panel = new DecisionsWindow(calculator);
};

TEST_F(DecisionsWindowTest, DocksBesideTheCalculatorWhenShownAndLeavesItActive) {
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Evaluation Decisions"));
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::Tool));
    const int width = panel->width();
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    expectDockedBeside(width);
    EXPECT_TRUE(calculatorActive());

    // Hidden, the calculator moves and grows; shown again, the panel follows.
    panel->hide();
    calculator.setGeometry(30, 20, 360, 260);
    panel->show();
    expectDockedBeside(width);
}

TEST_F(DecisionsWindowTest, FollowsTheCalculatorWhenDockedAfterAResize) {
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    const int width = panel->width();
    calculator.resize(420, 330);
    EXPECT_NE(panel->frameGeometry().height(), calculator.frameGeometry().height());
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    panel->dock();
    expectDockedBeside(width);
    EXPECT_TRUE(calculatorActive());
}

TEST_F(DecisionsWindowTest, HasTheProgramsIcon) {
    EXPECT_FALSE(panel->windowIcon().isNull());
    EXPECT_EQ(panel->windowIcon().pixmap(32).toImage(), numerelIcon(32).toImage());
}

TEST_F(DecisionsWindowTest, IsReadOnlyInToolTipColours) {
    EXPECT_TRUE(memo()->isReadOnly());
    EXPECT_EQ(memo()->palette().color(QPalette::Base), memo()->palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(memo()->palette().color(QPalette::Text), memo()->palette().color(QPalette::ToolTipText));
    EXPECT_EQ(memo()->font().pixelSize(), 13);
    const QFontMetrics metrics(memo()->font());
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('W')))
        << "the decisions are not in a fixed-pitch font";
}

TEST_F(DecisionsWindowTest, AppendsEachEvaluationWithAnEmptyLineAfterIt) {
    panel->appendDecisions({"b = 2", "a = 1"});
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("b = 2\na = 1\n"));
    // Bytes that are not UTF-8 are shown as Latin-1.
    panel->appendDecisions({"\xE9 = 5"});
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("b = 2\na = 1\n\n\u00E9 = 5\n"));

    panel->clearDecisions();
    EXPECT_EQ(memo()->toPlainText(), QString());
    panel->appendDecisions({"h = 8"});
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("h = 8\n"));
}

// The lines of the input as it is typed: each change replaces the last
// change's lines, after the calculations' lines, and Calc's lines take their
// place. The text after every step is what the calculations' lines and then
// the typed ones would show, each block with its empty line.
TEST_F(DecisionsWindowTest, TypedLinesReplaceEachOtherAndGiveWayToACalculation) {
    using Lines = std::vector<std::string>;
    struct Step {
        const char* name;
        enum { Typed, Calculated, Dropped } kind;
        Lines lines;
        const char* shown;
    };
    const Step steps[] = {
        {"a letter typed", Step::Typed, {"[a] 0 + 1 = 1"}, "[a] 0 + 1 = 1\n"},
        {"a letter added at the end", Step::Typed, {"[a] 0 + 1 = 1", "[b] 1 + 2 = 3"}, "[a] 0 + 1 = 1\n[b] 1 + 2 = 3\n"},
        {"a letter changed at the start", Step::Typed, {"[b] 0 + 2 = 2", "[b] 2 + 2 = 4"}, "[b] 0 + 2 = 2\n[b] 2 + 2 = 4\n"},
        {"Calc", Step::Calculated, {"[b] 0 + 2 = 2", "[b] 2 + 2 = 4"}, "[b] 0 + 2 = 2\n[b] 2 + 2 = 4\n"},
        {"typing after Calc", Step::Typed, {"[b] 0 + 2 = 2", "[a] 2 + 1 = 3"},
         "[b] 0 + 2 = 2\n[b] 2 + 2 = 4\n\n[b] 0 + 2 = 2\n[a] 2 + 1 = 3\n"},
        {"the last letter deleted", Step::Typed, {"[b] 0 + 2 = 2"}, "[b] 0 + 2 = 2\n[b] 2 + 2 = 4\n\n[b] 0 + 2 = 2\n"},
        {"nothing to evaluate", Step::Typed, {}, "[b] 0 + 2 = 2\n[b] 2 + 2 = 4\n\n"},
        {"the input emptied", Step::Dropped, {}, "[b] 0 + 2 = 2\n[b] 2 + 2 = 4\n"},
    };
    for (const Step& step : steps) {
        if (step.kind == Step::Typed) panel->showTypedDecisions(step.lines);
        else if (step.kind == Step::Calculated) panel->appendDecisions(step.lines);
        else panel->dropTypedDecisions();
        EXPECT_EQ(memo()->toPlainText(), QString::fromUtf8(step.shown)) << step.name;
    }

    // A percent form's lines begin with an empty line; only that one kept.
    panel->clearDecisions();
    panel->showTypedDecisions({"", "[a] 0 + 1 = 1"});
    panel->showTypedDecisions({"", "[b] 0 + 2 = 2"});
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("\n[b] 0 + 2 = 2\n"));
}

// Many typed lines to write are written on the next turn of the event loop,
// the last of quick changes only; a calculation before then writes its own.
TEST_F(DecisionsWindowTest, ManyTypedLinesAreWrittenOnceTheEventLoopTurns) {
    panel->setTypedLinesWrittenLater(3);
    panel->showTypedDecisions({"[a] 0 + 1 = 1"});
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("[a] 0 + 1 = 1\n")) << "a line or two at once";
    panel->showTypedDecisions({"[b] 0 + 2 = 2", "[a] 2 + 1 = 3", "[a] 3 + 1 = 4"});
    panel->showTypedDecisions({"[c] 0 + 3 = 3", "[a] 3 + 1 = 4", "[a] 4 + 1 = 5"});
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("[a] 0 + 1 = 1\n")) << "not yet";
    QTRY_COMPARE(memo()->toPlainText(), QStringLiteral("[c] 0 + 3 = 3\n[a] 3 + 1 = 4\n[a] 4 + 1 = 5\n"));

    panel->showTypedDecisions({"[b] 0 + 2 = 2", "[b] 2 + 2 = 4", "[b] 4 + 2 = 6"});
    panel->appendDecisions({"[c] 0 + 3 = 3"});
    QCoreApplication::processEvents();
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("[c] 0 + 3 = 3\n"));
}

TEST_F(DecisionsWindowTest, LinesOfHebrewLettersReadLeftToRight) {
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    panel->appendDecisions({"[שָׁ] 0 + 300 = 300"});
    // Only a mark that shows nothing is added to the line.
    EXPECT_EQ(memo()->toPlainText().remove(QChar(0x200E)), QStringLiteral("[שָׁ] 0 + 300 = 300\n"));
    // The sum reads as it does beside Latin letters: the bracket, then the
    // total before, the value and the total after, from left to right.
    const QString text = memo()->document()->firstBlock().text();
    const auto leftOf = [&](qsizetype position) {
        QTextCursor cursor(memo()->document());
        cursor.setPosition(static_cast<int>(position));
        return memo()->cursorRect(cursor).left();
    };
    const qsizetype before = text.indexOf(QStringLiteral("0 +"));
    const qsizetype plus = text.indexOf(QLatin1Char('+'));
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    EXPECT_LT(leftOf(0), leftOf(before));
    EXPECT_LT(leftOf(before), leftOf(plus));
    EXPECT_LT(leftOf(plus), leftOf(equals));
    EXPECT_LT(leftOf(equals), leftOf(text.size()));
}

TEST_F(DecisionsWindowTest, KeepsItsTextWhileHidden) {
    panel->show();
    panel->appendDecisions({"t = 100"});
    panel->hide();
    panel->show();
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("t = 100\n"));
}

}  // namespace
}  // namespace numerel
