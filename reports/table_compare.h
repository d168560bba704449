#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/table.h"

// Texts evaluated against every table of some folders side by side, and the
// totals they share. Standard C++ only: numerel-cli and the Compare window
// use the same code, so the two never disagree.
namespace numerel {

// A table of the compared folders, loaded.
struct ComparedTable {
    std::string name;  // the file name without ".tab"
    std::string path;
    EvalTable table;
};

// A table that could not be loaded, with the load's own message.
struct BrokenTable {
    std::string path;
    std::string message;
};

struct ComparedTables {
    std::vector<ComparedTable> tables;
    std::vector<BrokenTable> broken;
};

// Loads every ".tab" of the folders, folders in the order given, each
// folder's tables in case-insensitive name order; a table reached twice
// (the same folder given twice) is loaded once. A table that cannot be
// loaded goes to broken, the others are still loaded.
ComparedTables loadComparedTables(const std::vector<std::string>& folders);

// One total of the grid: empty when the text overflows on the table.
using CompareTotal = std::optional<int32_t>;

// The totals of the texts on each table: a row per table, a column per text.
std::vector<std::vector<CompareTotal>> compareTotals(const std::vector<ComparedTable>& tables,
                                                     const std::vector<std::string>& texts);

// A total as a cell shows it: the number, or "overflow".
std::string compareCellText(const CompareTotal& total);

// Whether two tables give every text the same total: the same keys with the
// same values, under the same case rule (two names for one cipher).
bool countsAlike(const EvalTable& a, const EvalTable& b);

// Totals that occur more than once in the grid. group[row][column] numbers
// the cell's set of equal totals (0, 1, ... in the order the sets are first
// met, row by row), or is -1 for a total met once, for an overflow and for
// a 0 (a table without a key for the word's letters agrees with nothing);
// members[g] holds the (row, column) cells of set g in that order.
struct EqualTotals {
    std::vector<std::vector<int>> group;
    std::vector<std::vector<std::pair<size_t, size_t>>> members;
};
EqualTotals findEqualTotals(const std::vector<std::vector<CompareTotal>>& totals);

// The grid as text: a header line "table" and the texts, then a line per
// table with its name and totals. Tab-separated lines ending in "\n", or
// with csv RFC 4180 records ending in "\r\n".
std::string compareGridText(const std::vector<ComparedTable>& tables, const std::vector<std::string>& texts,
                            const std::vector<std::vector<CompareTotal>>& totals, bool csv);

// One RFC 4180 field: quoted, with its quotes doubled, when it holds a
// comma, a quote or a line break; else as it is.
std::string csvField(std::string_view text);

// One line of fields: tab-separated ending in "\n", or with csv an RFC 4180
// record ending in "\r\n".
std::string delimitedLine(const std::vector<std::string>& fields, bool csv);

}  // namespace numerel
