// The utilities window as a user meets it: opened from the calculator, its
// lists following the working folder, and the program options.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QTabWidget>
#include <QToolBar>

#include "maintenance/utilities_window.h"
#include "tests/support/pointer_events.h"
#include "tests/support/numerel_program_fixture.h"

namespace numerel {
namespace {

// Finds the window's controls by object name through the fixture's in(), so each test works the
// real widgets and then checks the program state, the calculator window or the files on disk. The
// lists and boxes belong to the utilities window, while child(), click() and enter() act on the
// calculator; a test that crosses between the two shows that one follows the other.
class UtilitiesTest : public NumerelProgramTest {
protected:
    QTabWidget* pages() { return in<QTabWidget>(utilities(), "PageControl1"); }
    QListWidget* maintenanceList() { return in<QListWidget>(utilities(), "flbTSelectActiveTable"); }
    QListWidget* reportList() { return in<QListWidget>(utilities(), "flbRSelectedTables"); }
    QCheckBox* box(const char* name) { return in<QCheckBox>(utilities(), name); }
    // Names come back in list order, so a comparison with an expected list checks the order of the
    // entries as well as which are selected.
    static QStringList selected(QListWidget* list) {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected()) names << list->item(i)->text();
        return names;
    }
};

TEST_F(UtilitiesTest, EachCommandOpensItsPageWithTheActiveTableSelected) {
    startOn(data("Test/letters.tab"));
    EXPECT_FALSE(utilities().isVisible()) << "created hidden";
    struct Case {
        const char* action;
        int page;
    };
    // Table Maintenance comes between the other two so that every trigger has to change the page,
    // and Program Options comes last, which the help topic below relies on.
    for (const Case& c : {Case{"CreateReports1", UtilitiesWindow::GenerateReports}, Case{"TableMaintenance1", UtilitiesWindow::TableMaintenance},
                          Case{"ProgramOptions1", UtilitiesWindow::ProgramOptions}}) {
        action(c.action)->trigger();
        EXPECT_TRUE(utilities().isVisible()) << c.action;
        EXPECT_EQ(pages()->currentIndex(), c.page) << c.action;
    }
    EXPECT_EQ(utilities().windowTitle(), QStringLiteral("Utilities"));
    EXPECT_EQ(maintenanceList()->currentItem()->text(), QStringLiteral("letters.tab"));
    // Comparing the whole selection also proves that no second report entry is selected.
    EXPECT_EQ(selected(reportList()), QStringList{"letters.tab"});
    // The loop ended on Program Options, whose topic is 4; the same call gives 2 below once Table
    // Maintenance is in front.
    EXPECT_EQ(utilities().helpTopic(), 4);

    // A table added behind its back shows at the next opening.
    temp.write("Numerel program/Data/Test/added.tab", kLetters);
    action("TableMaintenance1")->trigger();
    EXPECT_EQ(maintenanceList()->count(), 3);
    // The selection must follow the table's name, since a new file can shift the rows.
    EXPECT_EQ(maintenanceList()->currentItem()->text(), QStringLiteral("letters.tab"));
    EXPECT_EQ(utilities().helpTopic(), 2);
}

TEST_F(UtilitiesTest, ChoosingAnEntryMakesItTheActiveTableOnlyWhenItDiffers) {
    calcTable = data("Test/letters.tab");
    startOn(calcTable);
    enter(QStringLiteral("bath"));
    // The word goes into the list in memory. Nothing in this test saves it explicitly, so finding
    // it on disk further down shows that the change of table did.
    click("btnCAddWord");
    action("TableMaintenance1")->trigger();
    maintenanceList()->setCurrentRow(0);  // doubled.tab
    EXPECT_EQ(state().ActiveTable, data("Test/doubled.tab"));
    EXPECT_EQ(calc().windowTitle(), QStringLiteral("Numerel [doubled.tab]"));
    // A stored line is the total padded to five digits, an equals sign, the word, a bar and the
    // description, which is empty here: 111 becomes 00111=bath |.
    EXPECT_EQ(wordList(), Lines{"00111=bath |"}) << "the previous table's words were saved to its own file";

    // Following a system switch moves the lists without choosing anything.
    QTest::keyClick(&calc(), Qt::Key_F9);
    // Refilling the list must not count as a choice. Row 0 is now Agrippa Key.tab, so a refill
    // taken for a click on it would have made that table active.
    EXPECT_EQ(state().ActiveTable, data("English/New Aeon English Qabala.tab"));
    // The English folder: the system's table and the 21 Latin ciphers.
    ASSERT_EQ(maintenanceList()->count(), 22);
    EXPECT_EQ(maintenanceList()->item(0)->text(), QStringLiteral("Agrippa Key.tab"));
    EXPECT_EQ(maintenanceList()->findItems(QStringLiteral("New Aeon English Qabala.tab"), Qt::MatchExactly).size(), 1);
}

TEST_F(UtilitiesTest, AnActiveTableOutsideTheFolderSelectsEveryReportEntryAndNoMaintenanceEntry) {
    startOn(data("Test/letters.tab"));
    // Only the folder changes; no table is loaded, so the active table is still letters.tab and
    // has no entry among the Greek files.
    state().DataPath = data("Greek");
    action("CreateReports1")->trigger();
    EXPECT_EQ(selected(reportList()), (QStringList{"Greek (Keypad).tab", "Greek Letters (Ordinal).tab",
                                                   "Greek Letters (Reduced).tab", "Greek Letters.tab"}));
    // A current row of -1 is Qt's value for no current item, so the maintenance page starts with
    // no table chosen.
    EXPECT_EQ(maintenanceList()->currentRow(), -1);
    EXPECT_EQ(state().ActiveTable, data("Test/letters.tab"));
}

TEST_F(UtilitiesTest, AutoAddAndShowToolBarActOnTheCalculator) {
    calcTable = data("Test/letters.tab");
    startOn(calcTable);
    action("ProgramOptions1")->trigger();
    box("AutoAdd")->click();
    EXPECT_TRUE(state().addWordOnCalc());
    EXPECT_FALSE(child<QPushButton>("btnCAddWord")->isVisible());
    enter(QStringLiteral("bath"));
    click("btnCCalculate");
    box("ShowToolBar")->click();
    EXPECT_TRUE(child<QToolBar>("Toolbar")->isHidden());
    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(wordList(), Lines{"00111=bath |"});
    const auto written = SettingsFile(settingsPath()).readSection(kSettingsSection);
    EXPECT_EQ(written.at("Add Word on Calc"), "1");
    EXPECT_EQ(written.at("Show Tools"), "0");
}

TEST_F(UtilitiesTest, SortByWordFollowsItsBoxAndTableTitleDoesNotChangeIt) {
    startOn(data("Test/letters.tab"));
    action("CreateReports1")->trigger();
    box("WordSort")->click();
    EXPECT_TRUE(state().sortGridsByWord());
    box("TableTitle")->click();
    EXPECT_TRUE(state().sortGridsByWord());
    box("WordSort")->click();
    box("TableTitle")->click();
    EXPECT_FALSE(state().sortGridsByWord());

    // Preview shows only with a hard copy, and keeps its state.
    box("cbPreview")->click();
    box("cbText")->click();
    EXPECT_FALSE(box("cbPreview")->isVisible());
    box("cbText")->click();
    EXPECT_TRUE(box("cbPreview")->isVisible());
    EXPECT_FALSE(box("cbPreview")->isChecked());
}

TEST_F(UtilitiesTest, RestoreDefaultsWritesAtOnceAndLeavesTheLoadedTable) {
    startOn(data("Test/letters.tab"), {{"Add Word on Calc", "1"}, {"Sort Grids by Word", "1"}});
    QTest::keyClick(&calc(), Qt::Key_F6);  // Greek
    calc().move(200, 150);
    action("ProgramOptions1")->trigger();
    EXPECT_TRUE(box("AutoAdd")->isChecked());
    QTest::mouseClick(in<QPushButton>(utilities(), "Button1"), Qt::LeftButton);

    EXPECT_EQ(calc().frameGeometry().topLeft(), QPoint(10, 10));
    EXPECT_EQ(calc().windowTitle(), QStringLiteral("Numerel [Greek (Keypad).tab]"));
    EXPECT_FALSE(box("AutoAdd")->isChecked());
    EXPECT_TRUE(child<QPushButton>("btnCAddWord")->isVisible());
    EXPECT_FALSE(state().addWordOnCalc());
    const auto written = SettingsFile(settingsPath()).readSection(kSettingsSection);
    EXPECT_EQ(written.at("Last Table"), data("Hebrew/Hebrew (Keypad).tab"));
    EXPECT_EQ(written.at("Data Path"), data("Hebrew/"));
    EXPECT_EQ(written.at("Add Word on Calc"), "0");
    EXPECT_EQ(written.at("Input Font Name"), "Arial");
    // With Add Word on Calc off, Calc stores nothing by itself.
    enter(QStringLiteral("alpha"));
    click("btnCCalculate");
    EXPECT_FALSE(state().Words.changed());
}

TEST_F(UtilitiesTest, SetInputFontTakesTheChosenFontAndCancelChangesNothing) {
    startOn(data("Test/letters.tab"));
    action("ProgramOptions1")->trigger();
    QLabel* label = in<QLabel>(utilities(), "fontlabel");
    const QString before = label->text();
    prompts.expectFont(std::nullopt);
    QTest::mouseClick(in<QPushButton>(utilities(), "Button2"), Qt::LeftButton);
    EXPECT_EQ(label->text(), before);
    EXPECT_EQ(prompts.lastFontOffered().family(), QStringLiteral("MS Sans Serif"));

    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(16);
    prompts.expectFont(chosen);
    QTest::mouseClick(in<QPushButton>(utilities(), "Button2"), Qt::LeftButton);
    EXPECT_EQ(label->text(), QStringLiteral("DejaVu Serif 16"));
    EXPECT_EQ(input()->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(state().inputFontSize(), 16);
    // The dialog offers the font last confirmed in it.
    prompts.expectFont(std::nullopt);
    QTest::mouseClick(in<QPushButton>(utilities(), "Button2"), Qt::LeftButton);
    EXPECT_EQ(prompts.lastFontOffered().family(), QStringLiteral("DejaVu Serif"));
    ASSERT_TRUE(exitProgram());
    const auto written = SettingsFile(settingsPath()).readSection(kSettingsSection);
    EXPECT_EQ(written.at("Input Font Name"), "DejaVu Serif");
    EXPECT_EQ(written.at("Input Font Size"), "16");
}


// Every control with a hint shows it in the calculator's message panel as
// the mouse comes over it, and the panel clears as the mouse leaves.
TEST_F(UtilitiesTest, EveryHintShowsInTheCalculatorsMessagePanel) {
    startOn(data("Test/letters.tab"));
    action("CreateReports1")->trigger();
    int hinted = 0;
    for (int page = 0; page < pages()->count(); ++page) {
        // Controls on a page that is not in front are not visible and would be skipped, so each
        // page is brought forward before its controls are tried.
        pages()->setCurrentIndex(page);
        for (QWidget* control : pages()->widget(page)->findChildren<QWidget*>()) {
            if (control->statusTip().isEmpty() || !control->isVisible()) continue;
            SCOPED_TRACE(control->objectName().toStdString());
            ++hinted;
            test::pointerEnters(*control);
            EXPECT_EQ(message(), control->statusTip());
            test::pointerLeaves(*control);
            EXPECT_EQ(message(), QString());
        }
    }
    // Four report buttons, the report list and its check boxes, the
    // maintenance buttons and list, the option boxes and Set Input Font.
    EXPECT_GE(hinted, 15);
}

}  // namespace
}  // namespace numerel
