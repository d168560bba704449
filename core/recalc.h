#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/table.h"
#include "core/wordlist.h"

// Recalculation of a word list after its table changed: every stored word
// gets the value the table now gives it.
namespace numerel {

// The entry of a word-list line: what follows its first "=", or the whole
// line when it holds none. The "=" may stand anywhere in the line.
std::string_view wordListEntry(std::string_view line);

// The word of an entry: up to, not including, its first "|", unchanged
// (the blank before the separator belongs to it); the whole entry without one.
std::string_view wordListWord(std::string_view entry);

// The line recalculated: the word's new value field, "=", the entry
// unchanged; empty when the word is worth 0 and the line is to be dropped.
// Throws IntegerOverflow like the evaluation.
std::string recalcLine(std::string_view line, const EvalTable& table);

struct RecalcCounts {
    size_t kept = 0;       // lines of the recalculated list
    size_t dropped = 0;    // worth 0 now, or equal to a line before them
    size_t worthZero = 0;  // of the dropped: the lines whose words total 0 now
    // Nothing was changed: the recalculation would have dropped most of the
    // list as worth 0 and was not allowed to.
    bool refused = false;
};

// A recalculation that drops, as worth 0, every line of a non-empty list or
// more than half of a list of ten lines or more has most likely met a table
// that no longer has the list's letters (another script, a broken file).
// Every recalculation (the calculator's, numerel-cli's, in memory or over a
// file) asks by this one rule and by the same count: the lines of the list
// as a load holds them, equal lines once, and of them the ones worth 0.
bool dropsMostOfTheList(size_t worthZero, size_t lines);
// Asked before such a recalculation changes anything (how many lines would
// go, of how many); false, or no question at all, leaves the list as it was.
using AllowZeroDrop = std::function<bool(size_t worthZero, size_t lines)>;

// Recalculates every line of the list. The new lines replace the list
// (sorted, equal lines once) and mark it changed; nothing is written to its
// file. An error, or a recalculation that dropsMostOfTheList without
// allowZeroDrop's yes, leaves the list exactly as it was. An empty list is
// left alone and not marked changed.
RecalcCounts recalculateWordList(WordList& words, const EvalTable& table, const AllowZeroDrop& allowZeroDrop = {});

// Recalculates a word list file under its save lock without holding the old
// list: the file is read line by line into the new lines, which are sorted
// and written through the safe writer, giving the bytes the whole-list way
// gives. A list out of order, as a hand-edited one may be, is read again
// for the few lines that share an entry, to drop equal lines as the
// whole-list way does. An empty file is left alone. Nothing, with nothing
// written, for a file LockedListFile does not open (missing, UTF-16, ...),
// which the whole-list way handles. Throws IntegerOverflow like the
// evaluation, leaving the file as it was, and FileError when it cannot be
// read or written. dropped counts the lines of the file that are not in
// the new list.
// A recalculation that dropsMostOfTheList is asked about as above.
std::optional<RecalcCounts> recalculateWordListFile(const std::string& file, const EvalTable& table,
                                                    const AllowZeroDrop& allowZeroDrop = {});

}  // namespace numerel
