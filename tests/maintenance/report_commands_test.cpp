// The Generate Reports tab as a user meets it: the four selections from
// their buttons, menu, double click and drops, the font mapping option, the
// grid and the printed list, and the saved reports from the calculator.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>

#include "maintenance/reports_page.h"
#include "maintenance/utilities_window.h"
#include "reports/result_grid_window.h"
#include "tests/support/numerel_program_fixture.h"
#include "tests/support/print_dialog.h"
#include "tests/support/cancel_progress.h"

namespace numerel {
namespace {

// bath = 111 in letters, 222 in doubled; abc = 6 / 12.
const char* const kLettersWords = "00111=bath | a washing\r\n00006=abc |\r\n00026=zeal | eagerness\r\n";
// The same line in two tables: the records differ only in their tags.
const char* const kDoubledWords = "00111=bath | a washing\r\n00222=bath | twice\r\n";

// Gives each test a working folder in which letters.tab and doubled.tab both have a word list. A
// test calls openReports, queues the dialogs it expects in prompts, presses a button or triggers a
// menu item, and then looks at the grids, the work files and the busy flag. Dialogs have to be
// queued before the press, because the command asks while the press is still being handled.
class ReportCommandsTest : public NumerelProgramTest {
protected:
    void SetUp() override {
        NumerelProgramTest::SetUp();
        // The lists are written before openReports starts the program, so a test can still replace
        // or remove one of them in between.
        temp.write("Numerel program/Data/Test/letters.gdb", kLettersWords);
        temp.write("Numerel program/Data/Test/doubled.gdb", kDoubledWords);
    }

    // Started on letters.tab with the Generate Reports page open and grids chosen.
    void openReports(bool grid = true) {
        calcTable = data("Test/letters.tab");
        startOn(calcTable);
        action("CreateReports1")->trigger();
        // cbText chooses the printed list, so the box gets the opposite of grid:
        // openReports(false) checks it, and a report then asks for a title instead of opening a
        // grid.
        box("cbText")->setChecked(!grid);
    }

    QListWidget* reportList() { return in<QListWidget>(utilities(), "flbRSelectedTables"); }
    QCheckBox* box(const char* name) { return in<QCheckBox>(utilities(), name); }
    QPushButton* button(const char* name) { return in<QPushButton>(utilities(), name); }
    QAction* menuItem(const char* name) { return in<QAction>(utilities(), name); }
    void press(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }

    // Sets the selection through the items, without a mouse event. A name that is not in the list
    // is passed over silently and shows up later as a wrong row count.
    void selectOnly(const QStringList& names) {
        reportList()->clearSelection();
        for (int i = 0; i < reportList()->count(); ++i)
            if (names.contains(reportList()->item(i)->text())) reportList()->item(i)->setSelected(true);
    }
    // A click on an entry, as the user makes it.
    void clickEntry(const QString& name, Qt::KeyboardModifiers modifiers = {}) {
        const auto found = reportList()->findItems(name, Qt::MatchExactly);
        // A failed ASSERT leaves this helper but not the test that called it. The rectangle taken
        // below is in viewport coordinates, so the click goes to the viewport and not to the list
        // widget itself.
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        const QRect place = reportList()->visualItemRect(found.front());
        QTest::mouseClick(reportList()->viewport(), Qt::LeftButton, modifiers, place.center());
    }

    // Shown grids stay children of the utilities window, so the size of this list serves as the
    // count of reports shown so far, with back() read as the newest.
    QList<ResultGridWindow*> grids() { return utilities().findChildren<ResultGridWindow*>(); }
    std::vector<ReportRow> lastGridRows() {
        const auto all = grids();
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. Without a grid
        // the result is empty, so a test that indexes a row has to check the number of grids
        // first.
        EXPECT_FALSE(all.isEmpty());
        return all.isEmpty() ? std::vector<ReportRow>{} : all.back()->content().rows;
    }
    // The work file of one report in the working folder, such as report1.$$$ for the first.
    std::string workFile(int number) const { return data("Test/report" + std::to_string(number) + ".$$$"); }
};

// Five selections, each run by button and by menu item, make ten reports on letters.tab alone. The
// cancelled questions afterwards must leave the count at 10 and create no report11.$$$.
TEST_F(ReportCommandsTest, EachSelectionAsksWithItsTitleAndTextAndShowsItsGrid) {
    openReports();
    struct Case {
        const char* button;
        const char* menuItem;
        QString title;
        QString offered;
        QString typed;
        QString caption;
        std::vector<std::string> words;
    };
    // The values stored in the list decide: of 6, 26 and 111 only 26 lies in 10 - 30, which leaves
    // zeal. The offered text "Value" left as it is selects everything, and so does an empty word.
    // "Z E" is taken as ZE and still finds zeal, so neither the space nor the case matters there.
    const std::vector<Case> cases = {
        {"btnRValue", "SelectValue1", "Enter Value or Value Range as X-Y", "Value", "10 - 30", "Value Report [10 - 30]",
         {"zeal "}},
        {"btnRValue", "SelectValue1", "Enter Value or Value Range as X-Y", "Value", "Value", "Value Report [Value]",
         {"abc ", "zeal ", "bath "}},
        {"btnRWord", "SelectWords1", "Enter Word or first letters", "Word", "Z E", "Word Report [ZE]", {"zeal "}},
        {"btnRWord", "SelectWords1", "Enter Word or first letters", "Word", "", "All Words Report",
         {"abc ", "zeal ", "bath "}},
        {"btnRDesc", "SelectDescription1", "Enter Description letters", "Description", "WASH",
         "Description Report [WASH]", {"bath "}},
    };
    int reports = 0;
    for (const Case& c : cases) {
        for (bool fromMenu : {false, true}) {
            SCOPED_TRACE(c.typed.toStdString() + (fromMenu ? " from the menu" : " from the button"));
            prompts.expectInput(c.title, c.typed);
            if (fromMenu) {
                menuItem(c.menuItem)->trigger();
            } else {
                press(c.button);
            }
            ++reports;
            EXPECT_EQ(prompts.lastInputInitial(), c.offered);
            EXPECT_EQ(prompts.lastInputPrompt(), QString());
            ASSERT_EQ(grids().size(), reports) << "one new grid per report";
            EXPECT_EQ(grids().back()->windowTitle(), c.caption);
            EXPECT_TRUE(grids().back()->isVisible());
            std::vector<std::string> words;
            // Column 1 is the word as long as WordSort is off; with it on, the word moves to
            // column 0.
            for (const ReportRow& row : lastGridRows()) words.push_back(row[1]);
            EXPECT_EQ(words, c.words);
        }
    }
    EXPECT_EQ(utilities().reportsPage().Reports.ReportCount, reports);
    EXPECT_FALSE(state().Busy);
    EXPECT_EQ(message(), QString()) << "the panel is cleared after the grid";

    // Cancel does nothing: no report, no number used.
    for (const Case& c : cases) {
        // std::nullopt stands for Cancel. An empty string is an answer, and for words it selects
        // all of them.
        prompts.expectInput(c.title, std::nullopt);
        press(c.button);
    }
    EXPECT_EQ(grids().size(), reports);
    EXPECT_EQ(utilities().reportsPage().Reports.ReportCount, reports);
    EXPECT_FALSE(fs::exists(workFile(reports + 1)));
}

// The button and the menu item run on both selected tables and must give equal grids. The single
// click sent ahead of the double click reduces the selection to letters.tab, so the third grid has
// 3 rows and not 5.
TEST_F(ReportCommandsTest, AllWordsFromButtonMenuAndDoubleClickShowsTheSameWordOfTwoTablesSideBySide) {
    openReports();
    box("TableTitle")->setChecked(true);
    selectOnly({"letters.tab", "doubled.tab"});
    press("btnRAll");
    menuItem("AllWords1")->trigger();
    const auto item = reportList()->findItems("letters.tab", Qt::MatchExactly).front();
    const QPoint at = reportList()->visualItemRect(item).center();
    QTest::mouseClick(reportList()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(reportList()->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(grids().size(), 3);
    // The double click chose letters.tab alone; the first two had both tables.
    EXPECT_EQ(grids()[2]->content().rows.size(), 3u);
    EXPECT_EQ(reportList()->selectedItems().size(), 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(grids()[i]->windowTitle(), QStringLiteral("All Words Report"));
        const std::vector<ReportRow> expected = {
            {"00006", "abc ", "", "letters"},
            {"00026", "zeal ", " eagerness", "letters"},
            {"00111", "bath ", " a washing", "doubled"},
            {"00111", "bath ", " a washing", "letters"},
            {"00222", "bath ", " twice", "doubled"},
        };
        EXPECT_EQ(grids()[i]->content().rows, expected);
    }

    // Sorted by word: word, then description, then value and table.
    box("WordSort")->setChecked(true);
    selectOnly({"letters.tab", "doubled.tab"});
    press("btnRAll");
    ASSERT_EQ(grids().size(), 4);
    // The word is now column 0 and the value column 2. The three bath rows stand together, so
    // 00222 comes before zeal's 00026, which was second in value order.
    const std::vector<ReportRow> byWord = {
        {"abc ", "", "00006", "letters"},
        {"bath ", " a washing", "00111", "doubled"},
        {"bath ", " a washing", "00111", "letters"},
        {"bath ", " twice", "00222", "doubled"},
        {"zeal ", " eagerness", "00026", "letters"},
    };
    EXPECT_EQ(grids()[3]->content().rows, byWord);
}

TEST_F(ReportCommandsTest, ReportsAreNumberedAcrossTheRunAndAnEmptyOneStillUsesItsNumber) {
    openReports();
    press("btnRAll");
    ASSERT_TRUE(fs::exists(workFile(1)));
    // Each record is the line of the word list, then the table name between the bytes 1 and 2,
    // then a line end. The order is 6, 26, 111, where the list file has 111, 6, 26.
    EXPECT_EQ(readFileBytes(workFile(1)).bytes,
              "00006=abc |\x01letters\x02\r\n00026=zeal | eagerness\x01letters\x02\r\n"
              "00111=bath | a washing\x01letters\x02\r\n");

    // A range written backwards is not refused; the report runs and finds nothing. None of 6, 26
    // and 111 lies between 10 and 20, so it would be empty whichever way the bounds were read.
    prompts.expectInput("Enter Value or Value Range as X-Y", "20-10");
    prompts.expectInformation("Your request resulted in no items selected");
    press("btnRValue");
    ASSERT_TRUE(fs::exists(workFile(2)));
    EXPECT_EQ(readFileBytes(workFile(2)).bytes, "");
    EXPECT_EQ(grids().size(), 1) << "nothing selected shows no grid";

    // No table selected at all: the same message, the next number.
    reportList()->clearSelection();
    prompts.expectInformation("Your request resulted in no items selected");
    press("btnRAll");
    EXPECT_TRUE(fs::exists(workFile(3)));
    EXPECT_FALSE(state().Busy);
}

TEST_F(ReportCommandsTest, WorkFilesGoAtTheEndAndACrashedRunsAtTheNextStart) {
    // Left by a run that was killed before it could remove its own.
    temp.write("Numerel program/Data/Test/report5.$$$", "00111=bath | a washing\x01letters\x02\r\n");
    openReports();
    EXPECT_FALSE(fs::exists(workFile(5))) << "a leftover no running program holds";
    press("btnRAll");
    ASSERT_TRUE(fs::exists(workFile(1)));
    ASSERT_TRUE(exitProgram());
    EXPECT_FALSE(fs::exists(workFile(1)));
    EXPECT_TRUE(fs::exists(data("Test/letters.gdb")));
}

// letters.tab has a map and doubled.tab has none, so the box shows which rule applied: a click
// leaves it checked when one table is selected and that table has a map. PartiallyChecked is the
// greyed state.
TEST_F(ReportCommandsTest, FontMappingIsClearedAfterShowingAndFollowsClicksInTheList) {
    temp.write("Numerel program/Data/Test/letters.map", "fontname=Courier\r\na=X\r\n");
    openReports();
    EXPECT_EQ(reportList()->selectedItems().size(), 1) << "the active table is selected";
    EXPECT_EQ(box("FontMapping")->checkState(), Qt::PartiallyChecked) << "cleared and greyed after showing";

    clickEntry("letters.tab");
    EXPECT_EQ(box("FontMapping")->checkState(), Qt::Checked);
    clickEntry("doubled.tab", Qt::ControlModifier);
    EXPECT_EQ(box("FontMapping")->checkState(), Qt::PartiallyChecked) << "two tables";
    clickEntry("letters.tab");
    EXPECT_EQ(box("FontMapping")->checkState(), Qt::Checked) << "one table with a map";
    clickEntry("doubled.tab");
    EXPECT_EQ(box("FontMapping")->checkState(), Qt::PartiallyChecked) << "a table without a map";

    // A click on the greyed box checks it, and it then toggles like any other.
    QTest::mouseClick(box("FontMapping"), Qt::LeftButton);
    EXPECT_EQ(box("FontMapping")->checkState(), Qt::Checked);
    QTest::mouseClick(box("FontMapping"), Qt::LeftButton);
    EXPECT_EQ(box("FontMapping")->checkState(), Qt::Unchecked);
    // This third click tells a two-state box from a three-state one. A Qt check box still in
    // three-state mode would go from Unchecked to PartiallyChecked, so Checked here shows that the
    // mode ended with the grey state.
    QTest::mouseClick(box("FontMapping"), Qt::LeftButton);
    EXPECT_EQ(box("FontMapping")->checkState(), Qt::Checked);

    // Checked with a map: the grid's words go through it (only "a" is mapped).
    clickEntry("letters.tab");
    press("btnRAll");
    ASSERT_EQ(grids().size(), 1);
    EXPECT_EQ(utilities().reportsPage().Map.MapFontName(), "Courier");
    // Row 0 is abc, the lowest value. The a becomes X, b and c have no entry and leave nothing,
    // and the space after the word stays.
    EXPECT_EQ(lastGridRows()[0][1], "X ");

    // Showing the window again re-reads the list: cleared and greyed.
    action("CreateReports1")->trigger();
    EXPECT_EQ(box("FontMapping")->checkState(), Qt::PartiallyChecked);
    // The grid lives on by itself, also when the utilities window is closed.
    utilities().close();
    EXPECT_TRUE(grids()[0]->isVisible());
}

TEST_F(ReportCommandsTest, ATableWithoutAWordListAddsNothingAndSaysNothing) {
    // A missing list is a silent case, so no warning is queued here. The next test has a list that
    // exists but cannot be read, and that one is reported.
    fs::remove(data("Test/doubled.gdb"));
    openReports();
    selectOnly({"letters.tab", "doubled.tab"});
    press("btnRAll");
    ASSERT_EQ(grids().size(), 1);
    EXPECT_EQ(lastGridRows().size(), 3u) << "letters.tab's words";
    EXPECT_FALSE(state().Busy);
}

TEST_F(ReportCommandsTest, UnreadableWordListsAreNamedBeforeTheMessageThatNothingWasSelected) {
    // The only selected table's word list cannot be read, so nothing can be
    // selected: the reason comes first, then the empty result.
    fs::remove(data("Test/doubled.gdb"));
    // A directory under the list's name can be found but not read as a file. The real file has to
    // go first to free the name.
    fs::create_directory(data("Test/doubled.gdb"));
    openReports();
    selectOnly({"doubled.tab"});
    prompts.expectWarning(QStringLiteral("The word lists of these tables could not be read and were left out:\n") +
                          q(data("Test/doubled.gdb")) + " (Is a directory)");
    prompts.expectInformation("Your request resulted in no items selected");
    press("btnRAll");
    // With no prompt left pending, both messages were really shown, which the missing grid alone
    // would not prove.
    EXPECT_EQ(prompts.pending(), 0u);
    EXPECT_TRUE(grids().isEmpty());
    EXPECT_FALSE(state().Busy);

    // With a readable list beside it that matches nothing, the same order.
    selectOnly({"letters.tab", "doubled.tab"});
    prompts.expectInput("Enter Value or Value Range as X-Y", "20-10");
    prompts.expectWarning(QStringLiteral("The word lists of these tables could not be read and were left out:\n") +
                          q(data("Test/doubled.gdb")) + " (Is a directory)");
    prompts.expectInformation("Your request resulted in no items selected");
    press("btnRValue");
    EXPECT_EQ(prompts.pending(), 0u);
    EXPECT_TRUE(grids().isEmpty());
}

TEST_F(ReportCommandsTest, AWorkFileThatCannotBeWrittenEndsTheReportWithTheBusyStateReleased) {
    openReports();
    fs::create_directories(workFile(1));  // in the way of the work file
    prompts.expectErrorStartingWith(QStringLiteral("Cannot create file ") + q(workFile(1)));
    press("btnRAll");
    EXPECT_TRUE(grids().isEmpty());
    EXPECT_FALSE(state().Busy);
    // The next report takes the next number and runs.
    press("btnRAll");
    EXPECT_EQ(grids().size(), 1);
    // The failed report used up number 1, so this one writes report2.$$$ and does not meet the
    // directory that still lies at report1.$$$.
    EXPECT_TRUE(fs::exists(workFile(2)));
}

TEST_F(ReportCommandsTest, TheActiveWordListIsSavedBeforeAReportAndABusyCalculatorRunsNothing) {
    temp.write("Numerel program/Data/Test/letters.gdb", "");
    openReports();
    enter(QStringLiteral("bath"), QStringLiteral("new"));
    click("btnCAddWord");
    // The new word is in memory so far. Reports take their words from the files, so without the
    // save that comes first the grid would have no row for bath.
    ASSERT_EQ(wordList(), Lines{}) << "not saved yet";
    press("btnRAll");
    EXPECT_EQ(wordList(), Lines{"00111=bath | new"});
    ASSERT_EQ(grids().size(), 1);
    EXPECT_EQ(lastGridRows().size(), 1u);

    state().Busy = true;
    // No input is queued for the three commands that ask, so a dialog opened in spite of the flag
    // would be an unexpected one. The count of 1 below also shows that a refused command uses no
    // number.
    for (const char* name : {"btnRAll", "btnRWord", "btnRValue", "btnRDesc"}) press(name);
    menuItem("AllWords1")->trigger();
    state().Busy = false;
    EXPECT_EQ(grids().size(), 1) << "no dialog, no report while busy";
    EXPECT_EQ(utilities().reportsPage().Reports.ReportCount, 1);
}

TEST_F(ReportCommandsTest, ThePreviewOpensBesideTheUtilitiesAPageTallWithTheWholePageInView) {
    openReports(false);
    // At the screen's left edge, so that a page-sized preview has room on its right.
    utilities().move(0, utilities().y());
    QCoreApplication::processEvents();
    QRect frame, opener = utilities().frameGeometry();
    QRect screen;
    double zoom = 0;
    prompts.expectInput("Enter optional Report Title", "Words of letters");
    prompts.expectModal("Words of letters", [&](QDialog& dialog) {
        frame = dialog.frameGeometry();
        screen = dialog.screen()->availableGeometry();
        auto* page = dialog.findChild<QPrintPreviewWidget*>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->zoomMode(), QPrintPreviewWidget::FitInView);
        zoom = page->zoomFactor();
    });
    press("btnRAll");
    EXPECT_GE(frame.height(), screen.height() * 2 / 3) << "a page tall, not a strip";
    EXPECT_GT(frame.height(), frame.width() * 9 / 10) << "upright, as the page is";
    EXPECT_TRUE(screen.contains(frame));
    EXPECT_FALSE(frame.intersects(opener)) << "beside the window that asked: " << frame.x() << "," << frame.y() << " "
                                           << frame.width() << "x" << frame.height() << " opener " << opener.x() << ","
                                           << opener.y() << " " << opener.width() << "x" << opener.height() << " screen "
                                           << screen.width() << "x" << screen.height();
    EXPECT_GT(zoom, 0.2) << "the page is readable, not a thumbnail";
}

TEST_F(ReportCommandsTest, APrintedListIsPreviewedWithTheNormalCursorOrPrintedWithTheEditedTitle) {
    openReports(false);
    ASSERT_TRUE(box("cbPreview")->isChecked());

    // Preview: the title offered is the report's; the preview holds the busy state.
    bool busyDuringPreview = false;
    // Starts on a value the check below refuses: if the preview did not open, or opened without an
    // override cursor, this would still be WaitCursor.
    Qt::CursorShape cursor = Qt::WaitCursor;
    prompts.expectInput("Enter optional Report Title", "Words of letters");
    prompts.expectModal("Words of letters", [&](QDialog&) {
        busyDuringPreview = state().Busy;
        if (QGuiApplication::overrideCursor()) cursor = QGuiApplication::overrideCursor()->shape();
    });
    press("btnRAll");
    EXPECT_EQ(prompts.lastInputInitial(), QStringLiteral("All Words Report"));
    EXPECT_TRUE(busyDuringPreview);
    EXPECT_EQ(cursor, Qt::ArrowCursor);
    EXPECT_FALSE(state().Busy);
    EXPECT_TRUE(grids().isEmpty());

    // Cancelling the title prints nothing; the work file stays.
    prompts.expectInput("Enter optional Report Title", std::nullopt);
    press("btnRAll");
    // The title is asked for after the selected words are written, so report2.$$$ exists although
    // nothing was printed.
    EXPECT_TRUE(fs::exists(workFile(2)));

    // Printed through the print dialog: without a printer, into the PDF file
    // the user names there.
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed; not printing on it";
    box("cbPreview")->setChecked(false);
    box("TableTitle")->setChecked(true);
    const std::string pdf = temp.file("letters.pdf");
    prompts.expectInput("Enter Word or first letters", "ba");
    prompts.expectInput("Enter optional Report Title", "Printed Letters");
    prompts.expectModal("Print", [&](QDialog& dialog) { fillPrintDialog(dialog, {q(pdf)}); });
    press("btnRWord");
    ASSERT_TRUE(fs::exists(pdf));
    QProcess text;
    // Needs pdftotext on the path; if it cannot start, the wait returns false and the test stops
    // there. -layout keeps the columns of a row on one line, and the lone dash sends the text to
    // standard output.
    text.start("pdftotext", {"-layout", q(pdf), "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains("Printed Letters")) << printed.toStdString();
    // A printed row runs word, description, value and table, and \s+ takes up whatever spacing
    // lies between the columns.
    EXPECT_TRUE(printed.contains(QRegularExpression("bath\\s+a washing\\s+00111\\s+letters"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains("zeal")) << "only the selected words";
    EXPECT_TRUE(printed.contains("Numerel 2.1"));
    EXPECT_TRUE(printed.contains("Page 1"));
}

TEST_F(ReportCommandsTest, ACancelledReportLeavesNothingChanged) {
    openReports();
    press("btnRAll");  // one report before: its work file and number stay
    ASSERT_EQ(grids().size(), 1);
    const std::string before = TempDir::read(workFile(1));
    // Without a delay the progress dialog is due at once, so even this three-word report shows one
    // for the filter to cancel. The filter has to come off after the press, or it would stay in
    // force for the last report too.
    utilities().reportsPage().reportProgressDelayMs = 0;
    CancelOnShow canceller;
    qApp->installEventFilter(&canceller);
    press("btnRAll");
    qApp->removeEventFilter(&canceller);
    EXPECT_EQ(canceller.pressed, 1);
    EXPECT_EQ(grids().size(), 1) << "no grid for a cancelled report";
    EXPECT_FALSE(fs::exists(workFile(2)));
    EXPECT_EQ(TempDir::read(workFile(1)), before);
    // A cancelled report gives its number back, unlike an empty one or one whose work file cannot
    // be created.
    EXPECT_EQ(utilities().reportsPage().Reports.ReportCount, 1);
    EXPECT_FALSE(state().Busy);
    EXPECT_EQ(prompts.beeps(), 1) << "only the first report's grid beeped";

    // The next report runs as if the cancelled one never had.
    utilities().reportsPage().reportProgressDelayMs = 300;
    press("btnRAll");
    EXPECT_EQ(grids().size(), 2);
    EXPECT_TRUE(fs::exists(workFile(2)));
}

TEST_F(ReportCommandsTest, DraggedTablesAreAcceptedOnlyFromAFileListAndADropRunsTheButtonsCommand) {
    openReports();
    EXPECT_TRUE(reportList()->dragEnabled());
    EXPECT_EQ(reportList()->defaultDropAction(), Qt::CopyAction) << "a move would take the entries out of the list";
    for (const char* name : {"btnRAll", "btnRWord", "btnRValue", "btnRDesc"})
        EXPECT_TRUE(button(name)->acceptDrops()) << name;

    // Offscreen there is no real drag: the handlers are driven directly.
    // A drag from elsewhere (here: from no widget of the program) is refused.
    QMimeData text;
    text.setText("letters.tab");
    const QPoint centre = button("btnRValue")->rect().center();
    // The event has no source widget. The handler refuses it although the text is the name of a
    // listed table, so fitting text is not enough.
    QDragEnterEvent enter(centre, Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    utilities().reportsPage().btnRAllDragOver(&enter);
    EXPECT_FALSE(enter.isAccepted());

    // A drop runs the button's command, dialog included, on the selected tables.
    struct Case {
        void (ReportsPage::*drop)(QDropEvent*);
        QString title;  // empty: All Words asks nothing
        QString typed;
        size_t rows;
    };
    // Rows over both tables: all words give 3 + 2 = 5, ab finds abc in letters, 222 is one line in
    // doubled, and wash finds the bath line that stands in both lists.
    const std::vector<Case> cases = {
        {&ReportsPage::btnRAllDragDrop, {}, {}, 5},
        {&ReportsPage::btnRWordDragDrop, "Enter Word or first letters", "ab", 1},
        {&ReportsPage::btnRValueDragDrop, "Enter Value or Value Range as X-Y", "222", 1},
        {&ReportsPage::btnRDescDragDrop, "Enter Description letters", "wash", 2},
    };
    selectOnly({"letters.tab", "doubled.tab"});
    int shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        if (!c.title.isEmpty()) prompts.expectInput(c.title, c.typed);
        QDropEvent drop(QPointF(centre), Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
        (utilities().reportsPage().*c.drop)(&drop);
        // Copy and move are both offered, so the handler itself has to settle on copy.
        EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
        EXPECT_EQ(grids().size(), shown) << "the command runs after the drop has ended";
        // The command waits in the event loop, so the drop event is finished before a dialog or
        // grid opens.
        QCoreApplication::processEvents();
        ASSERT_EQ(grids().size(), ++shown);
        EXPECT_EQ(lastGridRows().size(), c.rows);
    }
    EXPECT_EQ(reportList()->count(), 2) << "the entries stay";
}

TEST_F(ReportCommandsTest, SavedReportsOpenFromTheUtilitiesMenuWithTheWorkingAndProgramFolders) {
    // One report beside the tables, one in the program folder, and a .txt file that must stay out
    // of the list.
    temp.write("Numerel program/Data/Test/beside.rpt", "\"1\",\"a\",\"\",\"\"\r");
    temp.write("Numerel program/shipped.rpt", "\"2\",\"b\",\"\",\"\"\r");
    temp.write("Numerel program/Data/Test/other.txt", "x");
    calcTable = data("Test/letters.tab");
    startOn(calcTable);
    QAction* item = action("SavedReports1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("&Saved Reports..."));
    EXPECT_TRUE(child<QMenu>("Utilities1")->actions().contains(item));
    QStringList listed;
    prompts.expectModal("Saved Reports", [&](QDialog& window) {
        auto* list = window.findChild<QListWidget*>("flbRAvailableReports");
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
    });
    item->trigger();
    // Each under the name of its folder.
    EXPECT_EQ(listed, (QStringList{q(data("Test")), "beside.rpt", q(programFolder), "shipped.rpt"}));
}

}  // namespace
}  // namespace numerel
