// The calculator and its keypads on the user's desktop: readable under a
// dark theme, and named for screen readers.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <string>
#include <vector>

#include "tests/support/numerel_program_fixture.h"
#include "tests/support/scripted_desktop.h"
#include "tests/support/theme_contrast.h"
#include "windows/compare_window.h"

namespace numerel {
namespace {

// Text and ground of a control, as it draws them.
struct Colours {
    QColor text;
    QColor ground;
};

Colours coloursOf(const QWidget& widget) {
    const QPalette& palette = widget.palette();
    if (qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QPlainTextEdit*>(&widget) ||
        qobject_cast<const QAbstractItemView*>(&widget) || qobject_cast<const QComboBox*>(&widget))
        return {palette.color(QPalette::Text), palette.color(QPalette::Base)};
    if (qobject_cast<const QAbstractButton*>(&widget))
        return {palette.color(QPalette::ButtonText), palette.color(QPalette::Button)};
    return {palette.color(QPalette::WindowText), palette.color(QPalette::Window)};
}

bool showsText(const QWidget& widget) {
    return qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QPlainTextEdit*>(&widget) ||
           qobject_cast<const QAbstractItemView*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
           qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QLabel*>(&widget);
}

// The colour of a picture's most opaque pixel: the ink its letters are in.
QColor inkOf(const QImage& picture) {
    QColor ink;
    int strongest = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (qAlpha(pixel) > strongest) {
                strongest = qAlpha(pixel);
                ink = QColor::fromRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
            }
        }
    return ink;
}

class DesktopTheme : public NumerelProgramTest {
protected:
    // Every named control of a window that shows text, enabled and shown,
    // has text that stands out from its ground by at least 4.5 to 1; the
    // keys' letters too.
    static void expectReadable(QWidget& window) {
        SCOPED_TRACE(window.objectName().toStdString());
        int checked = 0;
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            if (widget->objectName().isEmpty() || !widget->isVisible() || !widget->isEnabled() || !showsText(*widget))
                continue;
            const Colours colours = coloursOf(*widget);
            EXPECT_GE(theme::contrast(colours.text, colours.ground), 4.5)
                << widget->objectName().toStdString() << ": " << colours.text.name().toStdString() << " on "
                << colours.ground.name().toStdString();
            ++checked;
            auto* key = qobject_cast<QToolButton*>(widget);
            if (key && !key->icon().isNull() && window.objectName() != calcName()) {
                const QColor ink = inkOf(key->icon().pixmap(key->iconSize()).toImage());
                EXPECT_GE(theme::contrast(ink, colours.ground), 4.5)
                    << widget->objectName().toStdString() << "'s letters: " << ink.name().toStdString();
            }
        }
        EXPECT_GT(checked, 3) << "the window shows its controls";
    }
    static QString calcName() { return QStringLiteral("frmNumerel"); }

    static QString accessibleName(QWidget* widget) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        return face ? face->text(QAccessible::Name) : QString();
    }
};

struct ThemeCase {
    const char* name;
    bool dark;
};

class EveryTheme : public DesktopTheme, public ::testing::WithParamInterface<ThemeCase> {};

TEST_P(EveryTheme, TheCalculatorItsKeypadsUtilitiesAndCompareAreReadable) {
    const theme::ScopedPalette palette(GetParam().dark ? theme::darkPalette() : QApplication::palette());
    startOn(data("Hebrew/Hebrew (Keypad).tab"));
    enter(QStringLiteral("ABG"), QStringLiteral("three letters"));
    click("btnCCalculate");
    expectReadable(calc());
    for (const char* system : {"Hebrew1", "Greek1", "Enochian1", "Custom1"}) {
        action(system)->trigger();
        QCoreApplication::processEvents();
    }
    for (NumerelSystem system :
         {NumerelSystem::Hebrew, NumerelSystem::Greek, NumerelSystem::Enochian, NumerelSystem::Custom}) {
        QWidget* keypad = calc().keypadWindow(system);
        ASSERT_NE(keypad, nullptr);
        keypad->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(keypad));
        expectReadable(*keypad);
    }
    for (const char* page : {"CreateReports1", "TableMaintenance1", "ProgramOptions1"}) {
        SCOPED_TRACE(page);
        action(page)->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&utilities()));
        expectReadable(utilities());
    }

    // Compare: its controls, and the grounds that mark equal totals (a light
    // colour with black digits on any theme). With every system's tables,
    // Aleph Beth is 3 in several of the Hebrew ones, so some cells are coloured.
    action("Compare1")->trigger();
    CompareWindow* compare = calc().compareWindow();
    ASSERT_NE(compare, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(compare));
    compare->findChild<QAbstractButton*>(QStringLiteral("chkAllSystems"))->setChecked(true);
    compare->setWords({"\xd7\x90\xd7\x91"});
    expectReadable(*compare);
    const auto* grid = compare->findChild<QTableWidget*>(QStringLiteral("grdCompare"));
    ASSERT_NE(grid, nullptr);
    int coloured = 0;
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < grid->columnCount(); ++column) {
            const QTableWidgetItem* cell = grid->item(row, column);
            if (!cell || cell->background().style() == Qt::NoBrush) continue;
            ++coloured;
            // A cell without ink of its own is painted in the theme's text colour.
            const QColor ink = cell->foreground().style() == Qt::NoBrush ? grid->palette().color(QPalette::Text)
                                                                         : cell->foreground().color();
            EXPECT_GE(theme::contrast(ink, cell->background().color()), 4.5)
                << cell->text().toStdString() << " in row " << row;
        }
    EXPECT_GT(coloured, 1) << "equal totals are coloured";
    compare->close();
}

INSTANTIATE_TEST_SUITE_P(Themes, EveryTheme,
                         ::testing::Values(ThemeCase{"Light", false}, ThemeCase{"Dark", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// At the window's first size every tool bar button shows, none behind the
// tool bar's "more" arrow.
TEST_F(DesktopTheme, TheToolBarShowsEveryButtonAtTheFirstSize) {
    startOn(data("Hebrew/Hebrew (Keypad).tab"));
    auto* bar = child<QToolBar>("Toolbar");
    int buttons = 0;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator()) continue;
        QWidget* button = bar->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible()) << button->objectName().toStdString() << " is behind the arrow";
        ++buttons;
    }
    EXPECT_GT(buttons, 10);
}

// What a screen reader says for the calculator's fields and totals, and
// that it can read a new total out.
TEST_F(DesktopTheme, FieldsAndTotalsHaveNamesAndANewTotalIsAnnounced) {
    startOn(data("Hebrew/Hebrew (Keypad).tab"));
    EXPECT_EQ(accessibleName(input()), QStringLiteral("Word or phrase"));
    EXPECT_EQ(accessibleName(descr()), QStringLiteral("Description"));
    auto* word = child<QLineEdit>("NumberSource");
    auto* running = child<QLineEdit>("EdTot");
    EXPECT_EQ(accessibleName(word), QStringLiteral("Word total"));
    EXPECT_EQ(accessibleName(running), QStringLiteral("Running total"));
    // Reached from the keyboard, so the reader can read them again.
    EXPECT_TRUE(word->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(running->focusPolicy() & Qt::TabFocus);
    descr()->setFocus();
    QTest::keyClick(descr(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), word);

    // The lists of the utilities window, which have no label.
    action("CreateReports1")->trigger();
    EXPECT_EQ(accessibleName(in<QWidget>(utilities(), "flbRSelectedTables")), QStringLiteral("Tables to report on"));
    action("TableMaintenance1")->trigger();
    EXPECT_EQ(accessibleName(in<QWidget>(utilities(), "flbTSelectActiveTable")), QStringLiteral("Tables"));
    utilities().close();

    // What the reader reads out of the total (Qt tells a running reader of
    // each change of the field's text; the offscreen platform runs none).
    enter(QStringLiteral("ABG"));
    click("btnCCalculate");
    const QString total = number();
    EXPECT_NE(total, QStringLiteral("0"));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(word);
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->textInterface(), nullptr);
    EXPECT_EQ(face->textInterface()->text(0, face->textInterface()->characterCount()), total);
    EXPECT_TRUE(face->state().readOnly);
    EXPECT_TRUE(face->state().focusable);
}

// After Enter, the reader is told of the new total: the total's field is
// renamed with its number, and the input, which keeps the keyboard (and the
// reader's attention), describes it. Each Enter is told, the same total too.
TEST_F(DesktopTheme, ANewWordTotalIsToldToTheScreenReaderAfterEveryEnter) {
    startOn(data("Hebrew/Hebrew (Keypad).tab"));
    auto* word = child<QLineEdit>("NumberSource");
    enter(QStringLiteral("ABG"));
    desktop.told.clear();
    input()->setFocus();
    QTest::keyClick(input(), Qt::Key_Return);
    const QString total = number();
    ASSERT_NE(total, QStringLiteral("0"));
    const QString said = QStringLiteral("Word total ") + total;
    using Told = ScriptedDesktop::Told;
    const std::vector<Told> once{{word, Desktop::Spoken::Name, said}, {input(), Desktop::Spoken::Description, said}};
    EXPECT_EQ(desktop.told, once);
    EXPECT_EQ(accessibleName(word), said);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(input());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Description), said);
    EXPECT_EQ(QApplication::focusWidget(), input());
    QTest::keyClick(input(), Qt::Key_Return);
    EXPECT_EQ(number(), total);
    std::vector<Told> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(desktop.told, twice);
    // The total's description says what the number is, in plain words, no markup.
    QAccessibleInterface* totalFace = QAccessible::queryAccessibleInterface(word);
    ASSERT_NE(totalFace, nullptr);
    EXPECT_TRUE(totalFace->text(QAccessible::Description).startsWith(total + QLatin1Char(':')))
        << totalFace->text(QAccessible::Description).toStdString();
    EXPECT_FALSE(totalFace->text(QAccessible::Description).contains(QLatin1Char('<')));
}

}  // namespace
}  // namespace numerel
