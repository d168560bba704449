#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace numerel {

// Note lines (lines without "=") by which a table forms its total other than
// as the plain sum of its letters' values. Blanks and case do not matter,
// as with the fold-accents note. The engine applies them in two stages, with
// the percent form (a text holding "%") between them:
//   in the scan   [count numbers]  a run of digits 0-9 counts as its number,
//                 before any key is tried;
//                 [times position] each letter's value times its place in
//                 its word, from 1 at the start; [times position from end]
//                 the same counted from the word's end;
//   after it, in this order: [plus letters] adds the letters counted,
//                 [plus words] the words, [squared] squares the total,
//                 [digital root] takes its digital root.
constexpr std::string_view kCountNumbersNote = "[count numbers]";
constexpr std::string_view kTimesPositionNote = "[times position]";
constexpr std::string_view kTimesPositionFromEndNote = "[times position from end]";
constexpr std::string_view kPlusLettersNote = "[plus letters]";
constexpr std::string_view kPlusWordsNote = "[plus words]";
constexpr std::string_view kSquaredNote = "[squared]";
constexpr std::string_view kDigitalRootNote = "[digital root]";

enum class PositionWeight : uint8_t { None, FromStart, FromEnd };

struct TableOptions {
    bool countNumbers = false;
    PositionWeight position = PositionWeight::None;
    bool plusLetters = false;
    bool plusWords = false;
    bool squared = false;
    bool digitalRoot = false;

    // Whether the total needs each match of the scan, not only the sum of
    // the keys' values.
    bool scansByMatch() const { return countNumbers || position != PositionWeight::None || plusLetters || plusWords; }
    bool any() const { return scansByMatch() || squared || digitalRoot; }
    bool operator==(const TableOptions&) const = default;
};

// Whether a line is the note, blanks and case aside.
bool isNote(std::string_view line, std::string_view note);

// Takes one note line: true when it is an option note, which then holds in
// options. An option that cannot hold beside one taken before (the two
// position weights) is left out and said in warnings; an option written
// twice is said too.
bool takeOptionNote(std::string_view line, TableOptions& options, std::vector<std::string>& warnings);

// What the scan counted beside the total: the letters (matches of keys;
// numbers are no letters) and the words that hold a letter or a number.
struct ScanCounts {
    int64_t letters = 0;
    int64_t words = 0;
};

// Words are runs between blanks (space, tab, line ends, no-break space), a
// maqaf or a hyphen; the length of the separator at text[at], 0 when none
// starts there.
size_t wordSeparatorAt(std::string_view text, size_t at);

// The steps after the scan, in their order: plus letters, plus words,
// squared, digital root. Each step is handed to step, when given, as a
// decision line ("[plus letters] 403 + 3 = 406"). Throws IntegerOverflow
// when a step leaves the signed 32-bit range.
int32_t finishTotal(int32_t total, const ScanCounts& counts, const TableOptions& options,
                    const std::function<void(std::string_view line)>& step = {});

}  // namespace numerel
