#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/key_index.h"
#include "core/key_list.h"
#include "core/table_options.h"
#include "core/unicode_text.h"

namespace numerel {

constexpr size_t kMaxTableValues = 200;

// The loaded substitution table: keys longest first, with the value texts as
// written and their integers.
struct EvalTable {
    std::vector<std::string> KeyList;
    std::vector<std::string> ValueList;
    std::array<int32_t, kMaxTableValues> Values{};
    bool CaseSensitive = false;

    // A Unicode table (a UTF-8 file with a key above character 127)
    // compares keys and input in their compared form (comparedForm):
    // MatchKeys holds that form of each key of KeyList, and the keys that
    // held only marks, dropped at the load, are named in DroppedKeys.
    bool Unicode = false;
    MarkRule Marks;  // the marks the keys carry, the only ones that count
    std::vector<std::string> MatchKeys;
    std::vector<std::string> DroppedKeys;
    // Value lines the load left out, each said as "line N (why)": a line
    // that is not UTF-8 in a Unicode table, a key whose every character a
    // plain table drops.
    std::vector<std::string> LostLines;
    // Keys that compare equal to a key listed before them with another value
    // (й typed as и and a breve beside a precomposed й, A beside a in a table
    // that folds case): the earlier one always matches first, so these never
    // count. Equal keys with the same value (ς beside σ) are not named.
    std::vector<std::string> ShadowedKeys;
    // How the total is formed (the option notes), and what the notes say
    // that cannot hold together.
    TableOptions Options;
    std::vector<std::string> OptionWarnings;

    // Finds the first key of KeyList that matches at a position without
    // trying every key, and gives the unlogged total. Built by
    // prepareIndex() from KeyList, CaseSensitive and Values.
    KeyIndex index;

    void clear();
    void prepareIndex();
};

// A table of Latin letters that holds this note line (blanks and case
// aside) counts a letter with accents as its letter: it is compared as a
// Unicode table, whose compared form drops every mark its keys do not carry,
// with Unicode's case folding and case rule. Without it a table whose keys
// are ASCII keeps its byte rules.
constexpr std::string_view kFoldAccentsNote = "[fold accents]";
bool isFoldAccentsNote(std::string_view line);

// The compared form of text in a Unicode table: folded unless case counts,
// keeping the marks its keys carry.
std::string comparedForm(std::string_view text, const EvalTable& table);

// Whether a Unicode table has a key that compares equal to text; a plain
// table never has.
bool hasUnicodeKeyFor(const EvalTable& table, std::string_view text);

// Reads a value text: optional sign and decimal digits, or "$" and hex
// digits, within the signed 32-bit range. Throws ConvertError.
int32_t parseValueText(std::string_view text);

// Builds the table from the lines of a table file. Lines without "=" are
// notes; a value line whose key is empty after cleaning is dropped, since it
// would match everywhere without consuming anything. Throws RangeCheckError
// past 200 values and ConvertError for a value that is not an integer.
EvalTable buildEvalTable(const std::vector<std::string>& lines);

// The value lines of a table file, cleaned, as three lists side by side:
// entry i is keys[i], valueTexts[i] and, in a Unicode table, matchKeys[i]
// (the key's compared form). Each list is one block of bytes, so a table of
// a million keys takes no allocation per key.
struct TableEntries {
    KeyList keys;
    KeyList valueTexts;
    KeyList matchKeys;  // Unicode tables only; empty otherwise
    bool unicode = false;
    bool foldsAccents = false;  // the table holds the fold-accents note
    bool caseSensitive = false;
    MarkRule marks;  // Unicode tables: the marks the keys carry
    // Unicode tables: keys that held only marks, so compare as nothing.
    std::vector<std::string> dropped;
    // Value lines left out, as EvalTable::LostLines.
    std::vector<std::string> lost;
    // Unicode tables: keys that compare equal to one before them in the file.
    std::vector<std::string> shadowed;
    // The option notes, as EvalTable::Options and OptionWarnings.
    TableOptions options;
    std::vector<std::string> optionWarnings;

    size_t size() const { return keys.size(); }
};

// The value lines of a table file in the table's order: longest key first
// (by the compared form in a Unicode table), keys of equal length in file
// order. A line without "=" is a note; a line whose key is empty after
// cleaning is dropped. A file where a key holds a letter above 127 and
// most value lines are valid UTF-8 (notes do not count) is a Unicode
// table, which leaves out its value lines that are not: its keys lose their
// Unicode blanks but keep their letters, and are compared in their compared
// form, case-folded unless the case rule makes the table case-sensitive.
TableEntries tableEntries(const std::vector<std::string>& lines);
TableEntries tableEntries(const std::vector<std::string_view>& lines);

// What a load says about the keys it dropped (only marks) and the value
// lines it left out; empty when there were none.
std::string droppedKeysMessage(const std::vector<std::string>& dropped, const std::vector<std::string>& lost = {});

// What a load says about the keys of a Unicode table it dropped or that
// compare equal to an earlier key; empty when there are none.
// Value lines left out (lost) and option notes that cannot hold (options)
// are said too.
std::string keyProblemsMessage(const std::vector<std::string>& dropped, const std::vector<std::string>& shadowed,
                               const std::vector<std::string>& lost = {},
                               const std::vector<std::string>& options = {});

// Whole lines in the same longest-key-first order, notes included (a line
// without "=" is ordered by its whole cleaned text). Font maps, which have a
// table's shape but also lines without "=", are read in this order.
std::vector<std::string> orderTableLines(const std::vector<std::string>& lines);

// Larger table files are refused as unreadable ("Table Overflow").
constexpr size_t kMaxTableFileBytes = 64u << 20;

enum class TableLoadStatus { Ok, Missing, Unreadable };

// The text of a table file's bytes: a file that starts with a UTF-16
// byte-order mark is taken as UTF-8, and the table format's rule holds that
// a NUL ends the text. fromUtf16, when given, tells whether it was UTF-16.
std::string tableText(std::string bytes, bool* fromUtf16 = nullptr);

// The lines of a table file's bytes: tableText, then cut into lines.
std::vector<std::string> tableLines(std::string_view bytes);

struct TableBytes {
    TableLoadStatus status = TableLoadStatus::Ok;
    std::string bytes;  // the table's text (tableText), not yet cut into lines
    std::string error;
    bool fromUtf16 = false;
};

// Reads a table file's text whole, as readTableFile, without cutting it.
TableBytes readTableBytes(const std::string& path);

struct TableFile {
    TableLoadStatus status = TableLoadStatus::Ok;
    std::vector<std::string> lines;
    std::string error;
    bool fromUtf16 = false;
};

// Reads the lines of a table file (missing, unreadable and oversized files
// are told apart by status).
TableFile readTableFile(const std::string& path);

// What a load says about a table file that could not be read (status not
// Ok): "Table not found: PATH" or the "Table Overflow" message with the path
// and the system's reason.
std::string tableFileProblem(const std::string& path, const TableFile& file);

}  // namespace numerel
