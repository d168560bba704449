#include <gtest/gtest.h>

#include "reports/font_map.h"
#include "reports/grid_layout.h"

using namespace numerel;

namespace {

// Out of order on purpose: by value the words run sha, zeal, ab, by word ab, sha, zeal. The line
// for sha has no bar and so no description.
const std::vector<std::string> kLines = {"00026=zeal | eagerness", "00005=sha", "00300=ab | house"};

// One sort serves both orders, because the layout decides what a record starts with. The
// zero-padded values sort as text in number order: 00005, 00026, 00300.
std::vector<std::string> recordsIn(RecordLayout layout) {
    std::vector<std::string> records;
    for (const auto& line : kLines) records.push_back(makeRecord(line, "Latin", layout));
    sortRecords(records);
    return records;
}

FontMap hebrewMap() {
    FontMap map;
    map.loadLines({"sh=W", "s=S", "a=A", "righttoleft", "fontname=SBL"});
    return map;
}

TEST(GridContent, ValueOrderWithTableTitles) {
    const GridContent grid = fillGrid(recordsIn(RecordLayout::ValueFirst),
                                      {RecordLayout::ValueFirst, false, true}, FontMap());
    EXPECT_EQ(grid.headers, (ReportRow{"Value", "Word", "Description", "Table"}));
    ASSERT_EQ(grid.rows.size(), 3u);
    EXPECT_EQ(grid.rows[0], (ReportRow{"00005", "sha", "", "Latin"}));
    // The blanks on both sides of the bar survive, one ending the word and one starting the
    // description.
    EXPECT_EQ(grid.rows[1], (ReportRow{"00026", "zeal ", " eagerness", "Latin"}));
    EXPECT_EQ(grid.rows[2], (ReportRow{"00300", "ab ", " house", "Latin"}));
    EXPECT_TRUE(grid.hadDescription);
}

TEST(GridContent, WordOrderWithoutTableTitles) {
    const GridContent grid = fillGrid(recordsIn(RecordLayout::WordFirst),
                                      {RecordLayout::WordFirst, false, false}, FontMap());
    // Without table titles the fourth column stays, with an empty header and empty cells.
    EXPECT_EQ(grid.headers, (ReportRow{"Word", "Description", "Value", ""}));
    ASSERT_EQ(grid.rows.size(), 3u);
    EXPECT_EQ(grid.rows[0], (ReportRow{"ab ", " house", "00300", ""}));
    EXPECT_EQ(grid.rows[1], (ReportRow{"sha", "", "00005", ""}));
    EXPECT_EQ(grid.rows[2], (ReportRow{"zeal ", " eagerness", "00026", ""}));
}

TEST(GridContent, FontMappingMapsTheWordAndLeadsTheDescriptionWithThePlainWord) {
    const FontMap map = hebrewMap();
    for (const auto layout : {RecordLayout::ValueFirst, RecordLayout::WordFirst}) {
        const GridContent grid = fillGrid(recordsIn(layout), {layout, true, false}, map);
        const size_t word = static_cast<size_t>(gridWordColumn(layout));
        const size_t description = layout == RecordLayout::WordFirst ? 1 : 2;
        std::vector<std::string> words;
        std::vector<std::string> descriptions;
        for (const auto& row : grid.rows) {
            words.push_back(row[word]);
            descriptions.push_back(row[description]);
        }
        if (layout == RecordLayout::ValueFirst) {
            // sha -> W A, reversed; "zeal " keeps its a and its blank; ab keeps a.
            EXPECT_EQ(words, (std::vector<std::string>{"AW", " A", " A"}));
            EXPECT_EQ(descriptions, (std::vector<std::string>{"sha", "zeal   eagerness", "ab   house"}));
        } else {
            // Only the a of "zeal " has a key, so it maps to "A " and is reversed to " A"; "ab "
            // ends up the same.
            EXPECT_EQ(words, (std::vector<std::string>{" A", "AW", " A"}));
            EXPECT_EQ(descriptions, (std::vector<std::string>{"ab   house", "sha", "zeal   eagerness"}));
        }
    }
}

TEST(GridContent, NoDescriptionAnywhere) {
    const GridContent grid = fillGrid({makeRecord("00001=a", "T", RecordLayout::ValueFirst)},
                                      {RecordLayout::ValueFirst, false, false}, FontMap());
    EXPECT_FALSE(grid.hadDescription);
    EXPECT_EQ(grid.rows[0], (ReportRow{"00001", "a", "", ""}));
}

TEST(GridCopy, CellsJoinedByCommasRowsByCrLfNoneAfterTheLast) {
    // A comma inside a cell is copied as it stands, without quotes around the cell.
    EXPECT_EQ(gridCopyText({{"00026", "zeal ", " eager, keen", "Latin"}}), "00026,zeal , eager, keen,Latin");
    EXPECT_EQ(gridCopyText({{"1", "a", "", ""}, {"2", "b", "", ""}}), "1,a,,\r\n2,b,,");
    EXPECT_EQ(gridCopyText({}), "");
}

TEST(GridWidths, WithoutDescriptionsTheTableColumnTakesTheRest) {
    ColumnWidthInputs in;
    in.windowClientWidth = 591;
    in.gridClientWidth = 585;
    in.largestWordWidth = 40;
    in.firstValueWidth = 35;
    // The word column is 40 + 10 = 50, and 585 - 50 - 50 leaves 485.
    EXPECT_EQ(gridColumnWidths(in), (std::array<int, 4>{50, 50, 0, 485}));
    in.hadDescription = true;
    // The rest is halved, 485 / 2 = 242 each, and the odd pixel is dropped.
    EXPECT_EQ(gridColumnWidths(in), (std::array<int, 4>{50, 50, 242, 242}));
}

TEST(GridWidths, WordColumnNeverWiderThanHalfOrAThird) {
    ColumnWidthInputs in;
    in.windowClientWidth = 600;
    in.gridClientWidth = 594;
    in.largestWordWidth = 5000;
    in.firstValueWidth = 35;
    // The limit comes from the window's width, not the grid's: 600 / 2 = 300, or 600 / 3 = 200
    // with descriptions.
    EXPECT_EQ(gridColumnWidths(in)[1], 300);
    in.hadDescription = true;
    EXPECT_EQ(gridColumnWidths(in)[1], 200);
}

TEST(GridWidths, SortByWordPutsWordDescriptionValueTable) {
    ColumnWidthInputs in;
    in.windowClientWidth = 400;
    in.gridClientWidth = 394;
    in.largestWordWidth = 20;
    in.firstValueWidth = 35;
    in.hadDescription = true;
    in.sortGridsByWord = true;
    // 394 - 30 - 50 leaves 314, so description and table get 157 each.
    EXPECT_EQ(gridColumnWidths(in), (std::array<int, 4>{30, 157, 50, 157}));
    EXPECT_EQ(gridValueColumnForWidths(true), 2);
    EXPECT_EQ(gridValueColumnForWidths(false), 0);
}

TEST(GridWidths, GridLinesComeOffTheLastColumnAndNothingGoesNegative) {
    ColumnWidthInputs in;
    in.windowClientWidth = 300;
    in.gridClientWidth = 294;
    in.largestWordWidth = 20;
    in.firstValueWidth = 35;
    in.gridLineWidth = 1;
    // Four columns cost four line widths: 294 - 50 - 30 - 4 = 210.
    EXPECT_EQ(gridColumnWidths(in), (std::array<int, 4>{50, 30, 0, 210}));
    in.gridClientWidth = 40;
    EXPECT_EQ(gridColumnWidths(in), (std::array<int, 4>{50, 30, 0, 0}));
}

struct SharedWidthCase {
    const char* name;
    std::vector<int> wanted;
    int available;
    size_t growing;
    std::vector<int> expected;
};

TEST(SharedColumnWidths, ShortColumnsKeepTheirWidthAndLongOnesShareTheRest) {
    const SharedWidthCase cases[] = {
        {"all fit: the growing column takes the rest", {50, 120, 80, 60}, 400, 1, {50, 210, 80, 60}},
        {"all fit, growing past the last: the last grows", {50, 120}, 400, 7, {50, 350}},
        {"a long verse takes what the short ones leave", {50, 900, 0, 60}, 400, 1, {50, 290, 0, 60}},
        {"two long columns split what is left equally", {40, 700, 500, 60}, 400, 1, {40, 150, 150, 60}},
        {"a column wanting just over an equal share is cut to it", {100, 110, 100, 100}, 400, 1, {100, 100, 100, 100}},
        {"an odd pixel goes to the first long column", {10, 500, 500}, 211, 1, {10, 101, 100}},
        {"no room gives zeros, never negative", {50, 60}, -5, 1, {0, 0}},
        {"no columns", {}, 300, 1, {}},
    };
    for (const SharedWidthCase& c : cases) EXPECT_EQ(sharedColumnWidths(c.wanted, c.available, c.growing), c.expected) << c.name;
}

}  // namespace
