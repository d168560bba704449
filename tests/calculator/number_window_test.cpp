// What the calculator's totals are: in the tips of the totals and in the
// Number Properties window, which stays open beside the calculator and
// follows every Calc.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "calculator/calculator_window.h"
#include "platform/desktop.h"
#include "tests/support/numerel_program_fixture.h"
#include "tests/support/type_text.h"
#include "windows/number_panel.h"

namespace numerel {
namespace {

class NumberPropertiesFromCalculator : public NumerelProgramTest {
protected:
    void calcWord(const QString& word) {
        enter(word);
        click("btnCCalculate");
    }
    QString properties() { return in<QLabel>(*calc().numberWindow(), "lblProperties")->text(); }
};

TEST_F(NumberPropertiesFromCalculator, TheTotalsTipsSayWhatTheyAre) {
    startOn(data("Test/letters.tab"));
    calcWord(QStringLiteral("jjjjjjjc"));  // 7 * 10 + 3
    ASSERT_EQ(number(), QStringLiteral("73"));
    const QString tip = child<QLineEdit>("NumberSource")->toolTip();
    EXPECT_TRUE(tip.contains(QStringLiteral("Word total"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("73: The 21st prime; The 4th star number"))) << tip.toStdString();
    calcWord(QStringLiteral("jb"));  // 12, running 85
    EXPECT_TRUE(child<QLineEdit>("EdTot")->toolTip().contains(QStringLiteral("Running total<br>85: Prime factors: 5 \u00d7 17")))
        << child<QLineEdit>("EdTot")->toolTip().toStdString();
}

TEST_F(NumberPropertiesFromCalculator, TheWindowFollowsCalcWhileTheCalculatorIsUsed) {
    startOn(data("Test/letters.tab"));
    calcWord(QStringLiteral("jjjjjjjc"));
    QTest::keyClick(&calc(), Qt::Key_N, Qt::ControlModifier);
    QWidget* window = calc().numberWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }));
    EXPECT_TRUE(properties().startsWith(QStringLiteral("73: The 21st prime"))) << properties().toStdString();

    // The calculator goes on taking words; the window follows the word total.
    calcWord(QStringLiteral("jb"));
    EXPECT_EQ(number(), QStringLiteral("12"));
    EXPECT_TRUE(properties().startsWith(QStringLiteral("12: Prime factors: 2 \u00d7 2 \u00d7 3; Divisors: 6, their sum 28")))
        << properties().toStdString();

    // Running total: it follows that one now.
    QTest::mouseClick(in<QPushButton>(*window, "btnRunningTotal"), Qt::LeftButton);
    EXPECT_TRUE(properties().startsWith(QStringLiteral("85: "))) << properties().toStdString();
    calcWord(QStringLiteral("a"));
    EXPECT_TRUE(properties().startsWith(QStringLiteral("86: "))) << properties().toStdString();

    // A number typed in, as numerel-cli takes it, and one that is none.
    auto* typed = in<QLineEdit>(*window, "edtNumber");
    typed->selectAll();
    QTest::keyClicks(typed, QStringLiteral("+0144"));
    EXPECT_TRUE(properties().startsWith(QStringLiteral("144: The square of 12; The 12th Fibonacci number")))
        << properties().toStdString();
    // Its numerals, and a numeral typed in explained as its number.
    typed->selectAll();
    QTest::keyClicks(typed, QStringLiteral("5787"));
    EXPECT_TRUE(properties().contains(QStringLiteral("Hebrew thousands form: ה׳תשפ״ז; "
                                                     "Greek numeral: ͵εψπζʹ")))
        << properties().toStdString();
    typed->selectAll();
    typeText(typed, QStringLiteral("ט״ו"));
    EXPECT_TRUE(properties().startsWith(QStringLiteral("15: "))) << properties().toStdString();
    EXPECT_TRUE(properties().contains(QStringLiteral("Hebrew numeral: ט״ו"))) << properties().toStdString();
    typed->selectAll();
    QTest::keyClicks(typed, QStringLiteral("+0144"));
    QTest::keyClicks(typed, QStringLiteral("x"));
    EXPECT_EQ(properties(),
              QStringLiteral("'+0144x' is not a valid integer value (a number from -2147483648 to 2147483647)"));
    // A typed number stays while the calculator goes on.
    calcWord(QStringLiteral("b"));
    EXPECT_EQ(typed->text(), QStringLiteral("+0144x"));

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_F1);
    EXPECT_EQ(desktop.helpTopics, (std::vector<int>{kHelpNumber}));
    EXPECT_TRUE(fs::exists(test_paths::sourceFolder() / "data/help" / helpPageOf(kHelpNumber).toStdString()));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));

    // Opened again, with a number still typed in: it shows the word total
    // now and follows Calc again.
    calcWord(QStringLiteral("jb"));
    calc().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&calc()));
    QTest::keyClick(&calc(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }));
    EXPECT_TRUE(properties().startsWith(QStringLiteral("12: "))) << properties().toStdString();
    EXPECT_EQ(typed->text(), QStringLiteral("12"));
    calcWord(QStringLiteral("b"));
    EXPECT_TRUE(properties().startsWith(QStringLiteral("2: "))) << properties().toStdString();
}

TEST_F(NumberPropertiesFromCalculator, TheResultIsReachedWithTabForAScreenReader) {
    startOn(data("Test/letters.tab"));
    calcWord(QStringLiteral("jjjjjjjc"));
    QTest::keyClick(&calc(), Qt::Key_N, Qt::ControlModifier);
    QWidget* window = calc().numberWindow();
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* typed = in<QLineEdit>(*window, "edtNumber");
    typed->setFocus();
    QWidget* reached = nullptr;
    for (int tab = 0; tab < 4 && reached != in<QLabel>(*window, "lblProperties"); ++tab) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        reached = window->focusWidget();
    }
    EXPECT_EQ(reached, in<QLabel>(*window, "lblProperties"));
    EXPECT_TRUE(properties().startsWith(QStringLiteral("73: ")));
}

TEST_F(NumberPropertiesFromCalculator, ADoubleClickOnATotalExplainsThatTotal) {
    startOn(data("Test/letters.tab"));
    calcWord(QStringLiteral("jjjjjjjc"));
    calcWord(QStringLiteral("jjjjjjjc"));  // running 146
    QTest::mouseDClick(child<QLineEdit>("EdTot"), Qt::LeftButton);
    ASSERT_NE(calc().numberWindow(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calc().numberWindow()->isVisible(); }));
    EXPECT_TRUE(properties().startsWith(QStringLiteral("146: "))) << properties().toStdString();
    QTest::mouseDClick(child<QLineEdit>("NumberSource"), Qt::LeftButton);
    EXPECT_TRUE(properties().startsWith(QStringLiteral("73: "))) << properties().toStdString();
}

}  // namespace
}  // namespace numerel
