#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/key_index.h"

namespace numerel {

constexpr size_t kMaxTableValues = 200;

// The loaded substitution table: keys longest first, with the value texts as
// written and their integers.
struct EvalTable {
    std::vector<std::string> KeyList;
    std::vector<std::string> ValueList;
    std::array<int32_t, kMaxTableValues> Values{};
    bool CaseSensitive = false;

    // Finds the first key of KeyList that matches at a position without
    // trying every key, and gives the unlogged total. Built by
    // prepareIndex() from KeyList, CaseSensitive and Values.
    KeyIndex index;

    void clear();
    void prepareIndex();
};

// Reads a value text: optional sign and decimal digits, or "$" and hex
// digits, within the signed 32-bit range. Throws ConvertError.
int32_t parseValueText(const std::string& text);

// Builds the table from the lines of a table file. Lines without "=" are
// notes; a value line whose key is empty after cleaning is dropped, since it
// would match everywhere without consuming anything. Throws RangeCheckError
// past 200 values and ConvertError for a value that is not an integer.
EvalTable buildEvalTable(const std::vector<std::string>& lines);

// A value line of a table file, cleaned.
struct TableEntry {
    std::string key;
    std::string valueText;
};

// The value lines of a table file in the table's order: longest key first,
// keys of equal length in file order. A line without "=" is a note; a line
// whose key is empty after cleaning is dropped.
std::vector<TableEntry> tableEntries(const std::vector<std::string>& lines);
std::vector<TableEntry> tableEntries(const std::vector<std::string_view>& lines);

// Whole lines in the same longest-key-first order, notes included (a line
// without "=" is ordered by its whole cleaned text). Font maps, which have a
// table's shape but also lines without "=", are read in this order.
std::vector<std::string> orderTableLines(const std::vector<std::string>& lines);

// The case rule: a key without any lower-case a..z makes the table case-sensitive.
bool isCaseSensitiveKeySet(const std::vector<std::string>& keys);

// Larger table files are refused as unreadable ("Table Overflow").
constexpr size_t kMaxTableFileBytes = 64u << 20;

enum class TableLoadStatus { Ok, Missing, Unreadable };

struct TableBytes {
    TableLoadStatus status = TableLoadStatus::Ok;
    std::string bytes;
    std::string error;
};

// Reads a table file whole, as readTableFile, without cutting it.
TableBytes readTableBytes(const std::string& path);

struct TableFile {
    TableLoadStatus status = TableLoadStatus::Ok;
    std::vector<std::string> lines;
    std::string error;
};

// Reads the lines of a table file (missing, unreadable and oversized files
// are told apart by status).
TableFile readTableFile(const std::string& path);

}  // namespace numerel
