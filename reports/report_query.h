#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/unicode_text.h"

// What a report selects from the word lists and how it carries a matching
// line: the three tests, the report record with its table tag, the fields a
// record is read back into, the sort and the title. No windows here.
namespace numerel {

// The table tag closing every report record: byte 01, table name, byte 02.
inline constexpr char kTagOpen = '\x01';
inline constexpr char kTagClose = '\x02';

// An optional sign followed by decimal digits, leading blanks allowed, within
// the signed 32-bit range; nothing otherwise.
std::optional<int32_t> parseWholeNumber(std::string_view text);
// The same, with 0 for a text that is not a whole number.
int32_t wholeNumberOr0(std::string_view text);

struct ValueRange {
    int32_t low = 0;
    int32_t high = 0;
    bool operator==(const ValueRange&) const = default;
};

// low and high of a value entry as typed: "26" is 26..0 (exactly 26),
// "10 - 20" is 10..20, "-5" is -5..5, "Value" or "" is 0..0 (every word).
ValueRange valueRangeOf(std::string_view entry);
// The range an entry given on a command line means, as valueRangeOf reads
// it: a whole number, a range "10-20" or a "-5" (-5 to 5). Nothing for any
// other text ("abc", "6x6", "666,888", an empty one), which valueRangeOf
// would take for every word, and nothing for a range of 0 alone.
std::optional<ValueRange> meantValueRange(std::string_view entry);

// The value of a line passes when low and high are both 0, when high is 0
// and it equals low, or when it lies in low..high.
bool funcValueTest(int32_t low, int32_t high, std::string_view valueText);

// The value text of a word-list line as the value test reads it: the text
// before its first "=" (the whole line without one), blanks dropped.
std::string lineValueText(std::string_view line);

// The text passes when it begins with prefix, A..Z compared without regard
// to case and every other byte exactly. An empty prefix always passes.
bool funcWordTest(std::string_view text, std::string_view prefix);

// The text passes when it contains fragment, A..Z compared without regard to
// case. An empty fragment always passes.
bool funcDescTest(std::string_view text, std::string_view fragment);

// The text passes when its compared form (case folded, the marks dropped
// that the table's keys do not carry) begins with, or contains, the compared
// form given.
bool comparedWordTest(std::string_view text, std::string_view comparedPrefix, const MarkRule& marks = {});
bool comparedDescTest(std::string_view text, std::string_view comparedFragment, const MarkRule& marks = {});

// One report's selection, made from the three entries as typed (at most one
// of them non-empty; all empty is All Words). An entry typed in UTF-8 keeps
// its letters of any script; it is compared with a line that holds
// characters above 127 as valid UTF-8 (or with any line, when the entry
// holds such characters) in the compared form, so בר finds בְּרֵאשִׁית and αγ
// finds ἀγάπη. Other lines and entries compare as funcWordTest and
// funcDescTest do.
struct ReportSelection {
    std::string valueEntry;   // as typed, for the title
    ValueRange range;
    std::string word;         // stripped of blanks
    std::string description;  // stripped of blanks
    // The word and description in the compared form of letter tables (marks
    // dropped, case folded), for entries typed in UTF-8: they find words of
    // any script in UTF-8 lists, as table keys match them.
    std::string comparedWord;
    std::string comparedDescription;
    // The marks the searched table's keys carry, which count as they do in
    // evaluation: with a key й, "ио" does not find йод.
    MarkRule marks;

    static ReportSelection fromEntries(std::string_view value, std::string_view word,
                                       std::string_view description);
    // The same selection for a table whose keys carry these marks.
    ReportSelection forTableMarks(const MarkRule& tableMarks) const;

    // The value, word and description tests on a word-list line, each only
    // when the one before passed.
    bool passes(std::string_view line) const;

    // "All Words Report", "Value Report [26]", "Word Report [abc]", ...
    std::string title() const;
};

// Value first: the line as stored, sorted by value. Word first: the text
// after the first "=", "=", the value, sorted by word.
enum class RecordLayout { ValueFirst, WordFirst };

std::string makeRecord(std::string_view line, std::string_view tableName, RecordLayout layout);
// The size of that record, and the record itself written at out, which has
// room for recordSize bytes: a report over a big list builds its records in
// place, one block for all of them.
size_t recordSize(std::string_view line, std::string_view tableName, RecordLayout layout);
void writeRecord(char* out, std::string_view line, std::string_view tableName, RecordLayout layout);

// The four fields of a record as the grid and the printed list show them.
// Blanks around the separator stay, values keep their leading zeros.
struct RecordFields {
    std::string value;
    std::string word;
    std::string description;
    std::string table;
    bool hasDescription = false;  // the record holds the separator somewhere
    bool operator==(const RecordFields&) const = default;
};

RecordFields splitRecord(std::string_view record, RecordLayout layout);

// The same fields as views into the record, for printing many records
// without a string per field.
struct RecordFieldViews {
    std::string_view value;
    std::string_view word;
    std::string_view description;
    std::string_view table;
    bool hasDescription = false;
};
RecordFieldViews splitRecordViews(std::string_view record, RecordLayout layout);

// The one case-insensitive order of the program, whole records compared.
void sortRecords(std::vector<std::string>& records);

}  // namespace numerel
