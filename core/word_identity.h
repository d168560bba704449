#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/table.h"

// When two lines of a word list are one entry: the table cannot tell their
// spellings apart. Storing a word, merging lists and recalculating all keep
// one line per entry, through the one form below.
namespace numerel {

// The form in which a table tells the word of a word-list line apart. A
// Unicode table: its compared form with every mark kept (canonical
// equivalence, its compatibility rule, and Unicode case folding when it
// ignores case), so CAFÉ and café, NFC and NFD, tonos and oxia, points in
// another order are one word. A plain table keeps the rule of its format:
// the letters a to z and A to Z are equal, every other byte is itself.
std::string wordComparisonForm(std::string_view word, const EvalTable& table);

// A whole line in that form: its value field, its word as above, and its
// description with A to Z folded, as equal lines have always been told.
std::string entryComparisonForm(std::string_view line, const EvalTable& table);

// Of lines in the program's sorted order, those that are not the same entry
// as one before them: the first of each stays. Lines of one entry share
// their value field, so they stand together and are compared only there.
std::vector<std::string_view> firstOfEachEntry(const std::vector<std::string_view>& sortedLines,
                                               const EvalTable& table);

}  // namespace numerel
