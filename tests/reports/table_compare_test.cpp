/*
 * Follows a comparison of letter tables from files to text: folders are loaded into tables, each
 * text is totalled under each table, equal totals are grouped, and the grid is written with tabs
 * or as CSV. Totals are indexed by table first and then by text, and grouping and output keep that
 * order. A total is optional: an empty one means the sum left the 32-bit range, prints as
 * "overflow" and equals nothing. Loading is tested on files in temporary folders, grouping and CSV
 * quoting on literal values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/table_compare.h"
#include "tests/support/temp_dir.h"

namespace {

using numerel::CompareTotal;

std::vector<std::string> namesOf(const std::vector<numerel::ComparedTable>& tables) {
    std::vector<std::string> names;
    for (const auto& table : tables) names.push_back(table.name);
    return names;
}

TEST(TableCompare, TablesInNameOrderCaseIgnoredFolderByFolderEachOnce) {
    TempDir first;
    TempDir second;
    first.write("beta.tab", "a=2\r\n");
    first.write("Alpha.tab", "a=1\r\n");
    first.write("gamma.TAB", "a=3\r\n");
    first.write("notes.txt", "a=9\r\n");
    second.write("Aardvark.tab", "a=4\r\n");
    // The first folder is passed twice but gives its tables once. Names are sorted within a folder
    // only, so Aardvark from the second follows gamma; "gamma.TAB" counts as a table and
    // "notes.txt" does not.
    const auto loaded = numerel::loadComparedTables(
        {first.path().string(), second.path().string(), first.path().string()});
    EXPECT_EQ(namesOf(loaded.tables), (std::vector<std::string>{"Alpha", "beta", "gamma", "Aardvark"}));
    EXPECT_TRUE(loaded.broken.empty());
    const auto totals = numerel::compareTotals(loaded.tables, {"aa"});
    // One row per table with one total per text. "aa" counts its letter twice, so values 1, 2, 3
    // and 4 give 2, 4, 6 and 8.
    EXPECT_EQ(totals, (std::vector<std::vector<CompareTotal>>{{2}, {4}, {6}, {8}}));
}

TEST(TableCompare, BrokenTablesAreNamedWithTheLoadsMessageAndTheRestLoaded) {
    TempDir dir;
    dir.write("good.tab", "a=1\r\n");
    dir.write("letters.tab", "a=x\r\n");
    std::string tooMany;
    // Each of these 201 lines has its own key and a valid number, so nothing in a single line
    // explains the failure, unlike the "x" in letters.tab.
    for (int i = 0; i < 201; ++i) tooMany += "k" + std::to_string(i) + "=1\r\n";
    dir.write("many.tab", tooMany);
    const auto loaded = numerel::loadComparedTables({dir.path().string()});
    EXPECT_EQ(namesOf(loaded.tables), (std::vector<std::string>{"good"}));
    ASSERT_EQ(loaded.broken.size(), 2u);
    EXPECT_EQ(loaded.broken[0].path, dir.file("letters.tab"));
    EXPECT_EQ(loaded.broken[0].message, "'x' is not a valid integer value");
    EXPECT_EQ(loaded.broken[1].path, dir.file("many.tab"));
    EXPECT_EQ(loaded.broken[1].message, "Range check error");
}

TEST(TableCompare, TotalsPerTableAndTextWithOverflowAsNoTotal) {
    TempDir dir;
    dir.write("big.tab", "a=2147483647\r\nb=1\r\n");
    dir.write("small.tab", "a=1\r\nb=2\r\n");
    const auto loaded = numerel::loadComparedTables({dir.path().string()});
    const auto totals = numerel::compareTotals(loaded.tables, {"ab", "a", "", "\xD7\x90 b"});
    // Under big.tab "ab" is 2147483647 + 1 and overflows, while "a" alone just fits. An empty text
    // totals 0. A letter without a key and a blank add nothing, so the last text counts only its
    // b: 1 and 2.
    EXPECT_EQ(totals, (std::vector<std::vector<CompareTotal>>{{std::nullopt, 2147483647, 0, 1}, {3, 1, 0, 2}}));
    EXPECT_EQ(numerel::compareCellText(totals[0][0]), "overflow");
    EXPECT_EQ(numerel::compareCellText(totals[1][0]), "3");
    EXPECT_EQ(numerel::compareCellText(CompareTotal{-5}), "-5");
}

TEST(TableCompare, EqualTotalsAreGroupedAcrossTheWholeGrid) {
    using Grid = std::vector<std::vector<CompareTotal>>;
    using Cells = std::vector<std::pair<size_t, size_t>>;
    struct Case {
        const char* name;
        Grid totals;
        // Has the shape of totals: -1 for a cell without an equal, otherwise the index of its
        // group in members, where each cell is a pair of table and text.
        std::vector<std::vector<int>> group;
        std::vector<Cells> members;
    };
    // Groups are numbered by their first cell, reading row by row. In {5, 7, 5}, {7, 9, 1} the 5
    // comes first and forms group 0 from (0,0) and (0,2); the 7 forms group 1 from (0,1) and
    // (1,0); 9 and 1 stay at -1.
    for (const Case& c : {
             Case{"all different", {{1, 2}, {3, 4}}, {{-1, -1}, {-1, -1}}, {}},
             Case{"in a row, a column and across",
                  {{5, 7, 5}, {7, 9, 1}},
                  {{0, 1, 0}, {1, -1, -1}},
                  {Cells{{0, 0}, {0, 2}}, Cells{{0, 1}, {1, 0}}}},
             Case{"overflows are never equal", {{std::nullopt, 3}, {std::nullopt, 3}}, {{-1, 0}, {-1, 0}},
                  {Cells{{0, 1}, {1, 1}}}},
             // A 0 says the table has no key for the word's letters, not that it agrees.
             Case{"zeros are never equal, negatives are", {{0, -2}, {0, -2}, {2, 0}}, {{-1, 0}, {-1, 0}, {-1, -1}},
                  {Cells{{0, 1}, {1, 1}}}},
             Case{"no tables", {}, {}, {}},
         }) {
        const numerel::EqualTotals equal = numerel::findEqualTotals(c.totals);
        EXPECT_EQ(equal.group, c.group) << c.name;
        EXPECT_EQ(equal.members, c.members) << c.name;
    }
}

TEST(TableCompare, CsvFieldsAreQuotedOnlyWhenNeeded) {
    struct Case {
        std::string text;
        std::string field;
    };
    // A comma, a quote, CR or LF makes a field quoted, and quotes inside are doubled. A tab or
    // letters beyond ASCII do not.
    for (const Case& c : {
             Case{"plain", "plain"},
             Case{"", ""},
             Case{"a,b", "\"a,b\""},
             Case{"say \"hi\"", "\"say \"\"hi\"\"\""},
             Case{"two\nlines", "\"two\nlines\""},
             Case{"cr\rhere", "\"cr\rhere\""},
             Case{"tab\there", "tab\there"},
             Case{"\xCE\xB1\xCE\xB2", "\xCE\xB1\xCE\xB2"},
         })
        EXPECT_EQ(numerel::csvField(c.text), c.field) << c.text;
}

TEST(TableCompare, GridTextInBothForms) {
    TempDir dir;
    dir.write("One, two.tab", "a=1\r\n");
    dir.write("three.tab", "a=2147483647\r\n");
    const auto loaded = numerel::loadComparedTables({dir.path().string()});
    const std::vector<std::string> texts{"a", "a\"a"};
    const auto totals = numerel::compareTotals(loaded.tables, texts);
    // The tab form ends lines in LF and quotes nothing, so the comma and the quote stand as they
    // are. The CSV form ends them in CR LF and quotes both. The quote in the second text adds
    // nothing to its total: 1 + 1 = 2, and twice 2147483647 overflows.
    EXPECT_EQ(numerel::compareGridText(loaded.tables, texts, totals, false),
              "table\ta\ta\"a\nOne, two\t1\t2\nthree\t2147483647\toverflow\n");
    EXPECT_EQ(numerel::compareGridText(loaded.tables, texts, totals, true),
              "table,a,\"a\"\"a\"\r\n\"One, two\",1,2\r\nthree,2147483647,overflow\r\n");
}

}  // namespace
