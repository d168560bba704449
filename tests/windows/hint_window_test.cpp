// The hint note under a stand-in calculator window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QScreen>
#include <QTest>
#include <QtMath>

#include "windows/hint_window.h"

namespace numerel {
namespace {

class HintWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The width of 400 is the base for the note's expected width of 200 in the tests below.
        calculator.setGeometry(300, 60, 400, 250);
        calculator.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&calculator));
    }

    // The test that opens a note also deletes it, unless a click has already destroyed it. The
    // wait comes first because callers read the note's geometry and layout straight away.
    HintWindow* open(const QString& text) {
        auto* hint = new HintWindow(calculator, text);
        hint->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(hint));
        return hint;
    }

    static QPlainTextEdit* memo(const HintWindow* hint) {
        auto* found = hint->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        EXPECT_NE(found, nullptr);
        return found;
    }

    // The note's height for so many lines of text: one line more, in the
    // spacing the text area gives its lines (the font's leading included).
    static int heightFor(const HintWindow* hint, int lines) {
        // Rounded up once, after the multiplication. With a spacing of 13.4, one line of text
        // gives 26.8 and so 27 pixels; rounding the spacing first would give 28.
        return qCeil(QFontMetricsF(memo(hint)->font()).lineSpacing() * (lines + 1));
    }

    // The lines the note's own text area shows, after wrapping.
    static int shownLines(const HintWindow* hint) {
        QApplication::processEvents();
        // The layout of a QPlainTextEdit reports its document height in lines, not in pixels, so
        // this is already the count, wrapped lines included.
        return static_cast<int>(memo(hint)->document()->documentLayout()->documentSize().height());
    }

    QWidget calculator;
};

TEST_F(HintWindowTest, OneLineOpensTwoLinesTallUnderTheCalculator) {
    HintWindow* hint = open(QStringLiteral("Adds the word to the word list."));
    EXPECT_TRUE(hint->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(hint->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(memo(hint)->isReadOnly());
    EXPECT_EQ(memo(hint)->font().pixelSize(), 11);
    EXPECT_EQ(memo(hint)->palette().color(QPalette::Base), memo(hint)->palette().color(QPalette::ToolTipBase));

    const QRect host = calculator.frameGeometry();
    EXPECT_EQ(hint->frameGeometry().top(), host.top() + host.height() + 4);
    EXPECT_EQ(hint->frameGeometry().left(), 222);
    EXPECT_EQ(hint->width(), 200);
    EXPECT_EQ(shownLines(hint), 1);
    EXPECT_EQ(hint->height(), heightFor(hint, 1));
    delete hint;
}

TEST_F(HintWindowTest, WithNoRoomUnderTheCalculatorTheNoteGoesAboveIt) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame's last row lands at screen.bottom() - 11. The 11 rows left below cannot hold the
    // gap of 4 and a note two lines tall.
    calculator.move(300, screen.bottom() - calculator.frameGeometry().height() - 10);
    HintWindow* hint = open(QStringLiteral("Adds the word to the word list."));
    EXPECT_TRUE(screen.contains(hint->frameGeometry()));
    EXPECT_FALSE(hint->frameGeometry().intersects(calculator.frameGeometry()));
    // QRect::bottom() is the last row inside the rectangle, so 1 leads to the first row outside
    // and 4 more make the gap.
    EXPECT_EQ(hint->frameGeometry().bottom() + 1 + 4, calculator.frameGeometry().top());
    EXPECT_EQ(hint->frameGeometry().left(), 222);
    delete hint;
}

TEST_F(HintWindowTest, LongTextWrapsToHalfTheCalculatorAndGrows) {
    QString text;
    // This makes one paragraph of 30 * 12 = 360 characters. Without wrapping the text would have
    // two lines, so more than 4 shows that it wraps.
    for (int i = 0; i < 30; ++i) text += QStringLiteral("explanation ");
    text += QStringLiteral("\nA second paragraph.");
    HintWindow* hint = open(text);
    EXPECT_EQ(hint->width(), 200);
    const int lines = shownLines(hint);
    EXPECT_GT(lines, 4);
    EXPECT_EQ(hint->height(), heightFor(hint, lines));
    EXPECT_EQ(memo(hint)->verticalScrollBar()->maximum(), 0) << "part of the text is hidden";

    // A wider calculator gives a wider note with fewer lines.
    delete hint;
    // The first note is gone by now; the new one has to take its width from the resized
    // calculator, 800 / 2 = 400.
    calculator.resize(800, 250);
    hint = open(text);
    EXPECT_EQ(hint->width(), 400);
    const int wideLines = shownLines(hint);
    EXPECT_LT(wideLines, lines);
    EXPECT_EQ(hint->height(), heightFor(hint, wideLines));
    EXPECT_EQ(memo(hint)->verticalScrollBar()->maximum(), 0) << "part of the text is hidden";
    delete hint;
}

TEST_F(HintWindowTest, ClickOnTheTextClosesAndDestroysIt) {
    // A QPointer turns null when its object is destroyed, which tells a destroyed note from one
    // that is merely hidden.
    QPointer<HintWindow> hint = open(QStringLiteral("Clears the running total."));
    QPointer<HintWindow> other = open(QStringLiteral("A second note."));
    QTest::mouseClick(memo(hint)->viewport(), Qt::LeftButton);
    // Deferred deletion waits for control to return to an event loop, which does not happen inside
    // a test body, so it is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(hint.isNull());
    ASSERT_FALSE(other.isNull()) << "each note closes on its own";
    EXPECT_TRUE(other->isVisible());
    delete other;
}

TEST_F(HintWindowTest, EscapeClosesTheNoteInTheNoteAndInTheCalculator) {
    for (const bool inNote : {true, false}) {
        SCOPED_TRACE(inNote ? "in the note" : "in the calculator");
        QPointer<HintWindow> hint = open(QStringLiteral("Clears the running total."));
        QWidget* at = inNote ? static_cast<QWidget*>(hint.data()) : &calculator;
        at->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(at));
        QTest::keyClick(at, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(hint.isNull());
    }
    // Two notes: one Escape closes both.
    QPointer<HintWindow> first = open(QStringLiteral("One."));
    QPointer<HintWindow> second = open(QStringLiteral("Two."));
    calculator.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&calculator));
    QTest::keyClick(&calculator, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

}  // namespace
}  // namespace numerel
