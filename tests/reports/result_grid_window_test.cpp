// The result grid as the user meets it, on the offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include "core/lines.h"
#include "reports/font_map.h"
#include "reports/result_grid_window.h"
#include "tests/support/cancel_progress.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"

namespace numerel {
namespace {

// Gives each line the table name "Latin" and then sorts, so the row numbers used in the tests are
// positions after sorting, not in the list passed in. The layout given here has to match the one
// handed to fill(), which splits the records by it.
std::vector<std::string> records(const std::vector<std::string>& lines, RecordLayout layout) {
    std::vector<std::string> made;
    for (const auto& line : lines) made.push_back(makeRecord(line, "Latin", layout));
    sortRecords(made);
    return made;
}

// After sorting by value, row 0 is 00005, row 1 is 00026 and row 2 is 00300. The blanks around "|"
// stay with the text on each side, hence "zeal " and " eagerness" in the expected cells; the line
// without "|" has an empty description.
const std::vector<std::string> kLines = {"00026=zeal | eagerness", "00005=beta", "00300=house | a very long description"};

class ResultGrid : public testing::Test {
protected:
    void SetUp() override {
        // The window gets a callback and not the flag's value, so a test can change
        // sortGridsByWord after construction and the window sees the new value the next time it
        // asks.
        grid = std::make_unique<ResultGridWindow>(prompts, [this] { return sortGridsByWord; }, dir.path().string());
        // The view is a child of the window and dies with it. A test that replaces grid must look
        // the view up again.
        view = grid->findChild<QTableView*>("StringGrid1");
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override { prompts.expectAllAnswered(); }

    QString cell(int row, int column) const { return view->model()->index(row, column).data().toString(); }
    QString header(int column) const { return view->model()->headerData(column, Qt::Horizontal).toString(); }
    // Masks out the vertical part, so a flag such as AlignVCenter can't upset a comparison with
    // AlignLeft or AlignRight. It asks the cell in row 0, so the grid needs at least one row.
    Qt::Alignment alignment(int column) const {
        return view->model()->index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
    }
    int width(int column) const { return view->columnWidth(column); }
    void trigger(const char* action) {
        auto* item = grid->findChild<QAction*>(action);
        // A failed ASSERT leaves only this helper; the calling test goes on after it.
        ASSERT_NE(item, nullptr) << action;
        item->trigger();
    }

    TempDir dir;
    ScriptedPrompts prompts;
    bool sortGridsByWord = false;
    // Members are destroyed in reverse order, so the window goes before the prompts, the flag its
    // callback reads and the folder. Keep it declared below them.
    std::unique_ptr<ResultGridWindow> grid;
    QTableView* view = nullptr;
};

TEST_F(ResultGrid, EscapeClosesTheGrid) {
    grid->show();
    grid->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(grid->isVisible());
}

TEST_F(ResultGrid, ValueOrderWithTableTitlesAndDescriptions) {
    grid->fill(records(kLines, RecordLayout::ValueFirst), {RecordLayout::ValueFirst, false, true}, FontMap(),
               "Value Report [Value]");
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(grid->windowTitle(), "Value Report [Value]");
    EXPECT_EQ(view->model()->rowCount(), 3);
    EXPECT_EQ(QStringList({header(0), header(1), header(2), header(3)}),
              QStringList({"Value", "Word", "Description", "Table"}));
    EXPECT_EQ(QStringList({cell(1, 0), cell(1, 1), cell(1, 2), cell(1, 3)}),
              QStringList({"00026", "zeal ", " eagerness", "Latin"}));
    // A screen reader reads the value as the number it is.
    EXPECT_EQ(view->model()->index(1, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("26"));
    EXPECT_FALSE(view->model()->index(1, 1).data(Qt::AccessibleTextRole).isValid());
    EXPECT_EQ(alignment(0), Qt::AlignRight);
    EXPECT_EQ(alignment(1), Qt::AlignLeft);
    EXPECT_TRUE(grid->findChild<QAction*>("HadDescription1")->isChecked());
    EXPECT_EQ(grid->findChild<QLabel*>("LargestWord")->text(), "house ");
    // Description and table share what value and word leave.
    EXPECT_GT(width(2), 0);
    EXPECT_EQ(width(2), width(3));
    const int left = view->viewport()->width() - (width(0) + width(1) + width(2) + width(3));
    EXPECT_TRUE(left == 0 || left == 1) << left;
}

TEST_F(ResultGrid, WordOrderWithoutDescriptionsOrTableTitles) {
    // Set before fill() to agree with the WordFirst layout, since the column measured for the
    // value width follows this flag and not the layout of the records.
    sortGridsByWord = true;
    grid->fill(records({"00026=zeal", "00005=beta"}, RecordLayout::WordFirst), {RecordLayout::WordFirst, false, false},
               FontMap(), "All Words Report");
    EXPECT_EQ(QStringList({header(0), header(1), header(2), header(3)}), QStringList({"Word", "Description", "Value", ""}));
    EXPECT_EQ(QStringList({cell(0, 0), cell(0, 1), cell(0, 2), cell(0, 3)}), QStringList({"beta", "", "00005", ""}));
    // Words in the right-aligned first column, values in the left-aligned third.
    EXPECT_EQ(alignment(0), Qt::AlignRight);
    EXPECT_EQ(alignment(2), Qt::AlignLeft);
    EXPECT_FALSE(grid->findChild<QAction*>("HadDescription1")->isChecked());
    // With neither descriptions nor table titles there is nothing to halve. The description column
    // closes to 0 and the four widths fill the viewport to the pixel.
    EXPECT_EQ(width(1), 0);
    EXPECT_EQ(width(0) + width(1) + width(2) + width(3), view->viewport()->width());
}

TEST_F(ResultGrid, WordColumnNeverWiderThanHalfTheWindow) {
    // 400 letters are far wider than the window, so the width must come from the cap and not from
    // the text.
    grid->fill(records({"00001=" + std::string(400, 'w')}, RecordLayout::ValueFirst),
               {RecordLayout::ValueFirst, false, false}, FontMap(), "t");
    EXPECT_EQ(width(1), grid->width() / 2);
    // The cap is worked out anew on a resize without another fill(): 900 / 2 = 450.
    grid->resize(900, grid->height());
    EXPECT_EQ(width(1), 450);
}

TEST_F(ResultGrid, FontMappingShowsMappedWordsInTheMapsFont) {
    FontMap map;
    // Three letters are mapped and the result is reversed: "abc " becomes "xyz " and then " zyx".
    map.loadLines({"fontname=DejaVu Sans", "righttoleft", "a=x", "b=y", "c=z"});
    grid->fill(records({"00006=abc | letters", "00001=a"}, RecordLayout::ValueFirst),
               {RecordLayout::ValueFirst, true, false}, map, "t");
    EXPECT_EQ(cell(0, 1), "x");
    EXPECT_EQ(cell(0, 2), "a");  // the plain word, also without a description
    // The word keeps its blank before the separator, reversed with the rest.
    EXPECT_EQ(cell(1, 1), " zyx");
    // With mapping on, the description column starts with the plain word. "abc ", one joining
    // blank and " letters" make the three blanks in a row.
    EXPECT_EQ(cell(1, 2), "abc   letters");
    const QFont word = view->model()->index(0, 1).data(Qt::FontRole).value<QFont>();
    // The map names the font with a blank, but the family on the cell has none.
    EXPECT_EQ(word.family(), "DejaVuSans");
    EXPECT_EQ(word.pointSize(), 12);
    // The mapped word is drawn at 12 points, while the column with the plain word keeps 10.
    EXPECT_EQ(view->model()->index(0, 2).data(Qt::FontRole).value<QFont>().pointSize(), 10);
    // The same column is left-aligned in this layout when there is no mapping.
    EXPECT_EQ(alignment(1), Qt::AlignRight);
}

TEST_F(ResultGrid, CopyOfOneRowIsItsCellsJoinedByCommas) {
    grid->fill(records(kLines, RecordLayout::ValueFirst), {RecordLayout::ValueFirst, false, true}, FontMap(), "t");
    view->selectRow(1);
    trigger("Copy1");
    // Copied cells are not quoted, and the blanks at their edges are kept.
    EXPECT_EQ(QApplication::clipboard()->text(), "00026,zeal , eagerness,Latin");
    view->selectAll();
    trigger("Copy2");
    // Rows are separated by CR LF with none after the last. The empty description of 00005 still
    // takes its place between two commas.
    EXPECT_EQ(QApplication::clipboard()->text(),
              "00005,beta,,Latin\r\n00026,zeal , eagerness,Latin\r\n00300,house , a very long description,Latin");
}

TEST_F(ResultGrid, ExportWritesEveryRowWithLoneCarriageReturns) {
    grid->fill(records(kLines, RecordLayout::ValueFirst), {RecordLayout::ValueFirst, false, false}, FontMap(), "t");
    // One row is selected, yet the export below holds all three: unlike copying, it ignores the
    // selection.
    view->selectRow(0);
    const std::string file = dir.file("words.rpt");
    prompts.expectSaveFile(QString::fromStdString(file));
    trigger("Save2");
    // Every field is quoted, even an empty one, and the last row also ends in a carriage return.
    // The fourth field is empty because table titles are off.
    EXPECT_EQ(TempDir::read(file),
              "\"00005\",\"beta\",\"\",\"\"\r\"00026\",\"zeal \",\" eagerness\",\"\"\r"
              "\"00300\",\"house \",\" a very long description\",\"\"\r");
    EXPECT_EQ(prompts.lastFileOptions().title, "Save Report");
    EXPECT_EQ(prompts.lastFileOptions().defaultExtension, "RPT");

    // Replacing asks first; No keeps the file; cancelling the dialog does nothing.
    dir.write("words.rpt", "old");
    // Expected prompts are queued before the trigger, because the action runs to its end inside
    // trigger() and needs its answers by then.
    prompts.expectSaveFile(QString::fromStdString(file));
    prompts.expectQuestion(QString::fromStdString(file) + " already exists. Do you want to replace it?", Answer::No);
    trigger("Save2");
    EXPECT_EQ(TempDir::read(file), "old");
    // An empty file name stands for the cancelled dialog. No question is queued, since without a
    // name there is nothing to replace.
    prompts.expectSaveFile({});
    trigger("Save2");
    EXPECT_EQ(TempDir::read(file), "old");
}

TEST_F(ResultGrid, ACancelledCopyLeavesTheClipboardAsItWas) {
    grid->fill(records(kLines, RecordLayout::ValueFirst), {RecordLayout::ValueFirst, false, true}, FontMap(), "t");
    QApplication::clipboard()->setText("kept");
    // Without the delay the progress window comes up even for three rows, which gives the
    // canceller something to press.
    grid->progressDelayMs = 0;
    view->selectAll();
    CancelOnShow canceller;
    // A filter on the application sees the events of all its objects, so it also catches a
    // progress window that is created only during the trigger.
    qApp->installEventFilter(&canceller);
    trigger("Copy1");
    // Taken off before the second copy below, which runs with the same zero delay and has to
    // finish.
    qApp->removeEventFilter(&canceller);
    EXPECT_EQ(canceller.pressed, 1);
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");

    // Rows picked apart are copied in grid order.
    view->clearSelection();
    // Select without Clear adds to the selection, so rows 2 and 0 are both selected, in that
    // order.
    view->selectionModel()->select(view->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->selectionModel()->select(view->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    trigger("Copy1");
    EXPECT_EQ(QApplication::clipboard()->text(), "00005,beta,,Latin\r\n00300,house , a very long description,Latin");
}

TEST_F(ResultGrid, ACancelledExportLeavesTheFileAsItWas) {
    grid->fill(records(kLines, RecordLayout::ValueFirst), {RecordLayout::ValueFirst, false, false}, FontMap(), "t");
    grid->progressDelayMs = 0;
    const std::string file = dir.file("words.rpt");
    // The pass without a file must come first, because the second one creates it. A cancelled
    // export may neither leave a new file behind nor touch the text of an old one.
    for (const bool existed : {false, true}) {
        if (existed) dir.write("words.rpt", "old");
        prompts.expectSaveFile(QString::fromStdString(file));
        if (existed)
            prompts.expectQuestion(QString::fromStdString(file) + " already exists. Do you want to replace it?",
                                   Answer::Yes);
        // A new canceller for each pass, so its count starts again and must reach exactly 1.
        CancelOnShow canceller;
        qApp->installEventFilter(&canceller);
        trigger("Save2");
        qApp->removeEventFilter(&canceller);
        EXPECT_EQ(canceller.pressed, 1);
        if (existed) {
            EXPECT_EQ(TempDir::read(file), "old");
        } else {
            EXPECT_FALSE(fileExists(file));
        }
    }
}

TEST_F(ResultGrid, ExportThatCannotWriteSaysWhy) {
    grid->fill(records(kLines, RecordLayout::ValueFirst), {RecordLayout::ValueFirst, false, false}, FontMap(), "t");
    // The folder "gone" is never created, so the file can't be opened. As no such file exists, no
    // question about replacing it is expected before the error.
    const std::string file = dir.file("gone/words.rpt");
    prompts.expectSaveFile(QString::fromStdString(file));
    prompts.expectErrorStartingWith("Cannot create file " + QString::fromStdString(file));
    trigger("Save2");
}

TEST_F(ResultGrid, ResizeTakesTheValueWidthFromTheColumnTheFlagNamesNow) {
    grid->fill(records(kLines, RecordLayout::ValueFirst), {RecordLayout::ValueFirst, false, false}, FontMap(), "t");
    const QFontMetrics metrics(view->font());
    // The value column is as wide as the value in the first row, 00005, plus a margin of 15.
    EXPECT_EQ(width(0), metrics.horizontalAdvance("00005") + 15);
    // Only the flag changes; the rows keep their ValueFirst order. The resize then measures the
    // third column as if it held the values.
    sortGridsByWord = true;
    // The size has to differ from the present one, or no resize event would come and the widths
    // would stay.
    grid->resize(grid->width() + 40, grid->height());
    // The third column of the first row holds an empty description here.
    EXPECT_EQ(width(2), metrics.horizontalAdvance("") + 15);
}

TEST_F(ResultGrid, ExitHidesTheWindowForGoodAndGivesItsRowsBack) {
    grid->fill(records(kLines, RecordLayout::ValueFirst), {RecordLayout::ValueFirst, false, false}, FontMap(), "t");
    ASSERT_EQ(view->model()->rowCount(), 3);
    trigger("Exit1");
    EXPECT_FALSE(grid->isVisible());
    EXPECT_TRUE(grid->released());
    EXPECT_EQ(view->model()->rowCount(), 0);
    EXPECT_TRUE(grid->content().rows.empty());
    EXPECT_EQ(grid->content().rows.capacity(), 0u) << "the rows' memory is given back, not only emptied";
}

TEST_F(ResultGrid, CancelWhileLoadingShowsNoGridAndKeepsNoRows) {
    grid->progressDelayMs = 0;
    CancelOnShow canceller;
    qApp->installEventFilter(&canceller);
    const bool shown =
        grid->fill(records(kLines, RecordLayout::ValueFirst), {RecordLayout::ValueFirst, false, false}, FontMap(), "t");
    qApp->removeEventFilter(&canceller);
    EXPECT_EQ(canceller.pressed, 1);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(grid->isVisible());
    EXPECT_EQ(view->model()->rowCount(), 0);

    // Not cancelled, the same report loads and shows.
    EXPECT_TRUE(grid->fill(records(kLines, RecordLayout::ValueFirst), {RecordLayout::ValueFirst, false, false}, FontMap(), "t"));
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(view->model()->rowCount(), 3);
}

TEST_F(ResultGrid, TheCloseBoxGivesTheRowsBackToo) {
    grid->fill(records(kLines, RecordLayout::ValueFirst), {RecordLayout::ValueFirst, false, false}, FontMap(), "t");
    EXPECT_TRUE(grid->close());
    EXPECT_TRUE(grid->released());
    EXPECT_EQ(view->model()->rowCount(), 0);
}


// Wide letters, pointed Hebrew and polytonic Greek: the word column is as
// wide as the widest word drawn in the word column's font, plus the margin,
// whatever the count of characters says.
TEST_F(ResultGrid, WordColumnFitsTheWidestDrawnWord) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool fontMapping;
        std::vector<std::string> map;
    };
    // In each case a count of characters misleads. Twelve i are narrower than eight W; the first
    // Hebrew word has seven characters but only four letters, the rest being marks drawn on them;
    // and "ab" is drawn as "MMWW" once mapped.
    const std::vector<Case> cases = {
        {"narrow letters outnumber wide ones", {"00001=iiiiiiiiiiii", "00002=WWWWWWWW"}, false, {}},
        {"pointed Hebrew", {"00001=\xd7\xa9\xd6\xb8\xd7\x81\xd7\x9c\xd7\x95\xd6\xb9\xd7\x9d", "00002=\xd7\x9e\xd7\x9e\xd7\x9e\xd7\x9e"}, false, {}},
        {"polytonic Greek", {"00001=\xe1\xbc\x80\xe1\xbc\x80\xe1\xbc\x80", "00002=\xce\xa9\xce\xa9\xce\xa9\xce\xa9\xce\xa9"}, false, {}},
        {"mapped into a larger font", {"00001=ab", "00002=abc"}, true, {"fontname=DejaVu Sans", "a=MM", "b=WW", "c=i"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FontMap map;
        map.loadLines(c.map);
        grid = std::make_unique<ResultGridWindow>(prompts, [this] { return sortGridsByWord; }, dir.path().string());
        // The old view went with the old window, so the pointer must be renewed before it is used.
        view = grid->findChild<QTableView*>("StringGrid1");
        // Wide enough that the cap of half the window, 600 here, stays out of the way and the text
        // alone decides the width.
        grid->resize(1200, grid->height());
        grid->fill(records(c.lines, RecordLayout::ValueFirst), {RecordLayout::ValueFirst, c.fontMapping, false}, map, "t");
        int widest = 0;
        QString widestWord;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QModelIndex word = view->model()->index(row, 1);
            // Measured in the font the cell itself reports, which under mapping is not the view's
            // font.
            const int drawn = QFontMetrics(word.data(Qt::FontRole).value<QFont>()).horizontalAdvance(word.data().toString());
            if (drawn > widest) {
                widest = drawn;
                widestWord = word.data().toString();
            }
        }
        // The word column's margin is 10, against 15 for the value column.
        EXPECT_EQ(width(1), widest + 10);
        EXPECT_EQ(grid->findChild<QLabel*>("LargestWord")->text(), widestWord);
    }
}

TEST_F(ResultGrid, OpensWithNoRowSelectedOrDrawnSelected) {
    grid->fill(records(kLines, RecordLayout::ValueFirst), {RecordLayout::ValueFirst, false, true}, FontMap(), "t");
    grid->activateWindow();
    // Focus is given and the pending events are run first, so that anything selected or painted
    // when focus arrives is there to be seen.
    view->setFocus(Qt::ActiveWindowFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(view->selectionModel()->selectedIndexes().isEmpty());
    // As drawn: no pixel of the first row in the selection colour.
    const QImage drawn = view->viewport()->grab().toImage();
    // The active group, since that is the highlight colour used in a window that has been
    // activated.
    const QColor highlight = view->palette().color(QPalette::Active, QPalette::Highlight);
    const int rowHeight = view->rowHeight(0);
    int highlighted = 0;
    for (int y = 0; y < rowHeight; ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixelColor(x, y) == highlight) ++highlighted;
    EXPECT_EQ(highlighted, 0);
    // A click then selects as usual.
    view->selectRow(2);
    EXPECT_EQ(view->selectionModel()->selectedRows().size(), 1);
}

TEST_F(ResultGrid, CtrlCCopiesTheSelectedRowsAsEditCopyDoes) {
    grid->fill(records(kLines, RecordLayout::ValueFirst), {RecordLayout::ValueFirst, false, true}, FontMap(), "t");
    auto* copy1 = grid->findChild<QAction*>("Copy1");
    ASSERT_NE(copy1, nullptr);
    EXPECT_EQ(copy1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    grid->activateWindow();
    view->setFocus();
    // Row 2 is picked before row 0, yet the copy must come out in grid order.
    view->selectionModel()->select(view->model()->index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->selectionModel()->select(view->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current cell without touching the selection. A table view's own Ctrl+C
    // copies just the current cell, which would give "beta", so the expected text shows that the
    // window's action ran instead.
    view->selectionModel()->setCurrentIndex(view->model()->index(0, 1), QItemSelectionModel::NoUpdate);
    // The clipboard outlives a single test, and the cancelled-copy test ends with this very text
    // on it. Without clearing, a key press that did nothing could pass.
    QApplication::clipboard()->clear();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              "00005,beta,,Latin\r\n00300,house , a very long description,Latin");
}

}  // namespace
}  // namespace numerel
