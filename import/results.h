#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The parts of Sivrano's window that need no window: merging new results
// into the shown list, the calculator line's jump text, finding, and the
// command-line argument.
namespace numerel {

// The new lines, then the shown ones, sorted in the program's one
// case-insensitive order. A new line that is shown already (equal with case
// ignored, or byte for byte when caseCounts) is not added again;
// alreadyShown, when given, counts those. Lines the shown list holds twice
// stay as they are.
std::vector<std::string> funcMergeResults(std::vector<std::string> newLines, const std::vector<std::string>& shownLines,
                                          bool caseCounts = false, size_t* alreadyShown = nullptr);

// The value as a word-list line begins: at least five digits, a minus sign
// in front of negative values, then "=".
std::string funcValuePrefix(int32_t value);

// Where what occurs first in text at or after from, with only the letters
// A to Z folded to lower case on both sides; npos when it does not occur or
// is empty. Works on bytes (char) and on shown text (char16_t).
template <typename CharT>
size_t funcFindFolded(std::basic_string_view<CharT> text, std::basic_string_view<CharT> what, size_t from);

extern template size_t funcFindFolded<char>(std::string_view, std::string_view, size_t);
extern template size_t funcFindFolded<char16_t>(std::u16string_view, std::u16string_view, size_t);

class WordList;

// Writes the shown list over the table's word list at path through the one
// word-list writer. tableWords is that list as Sivrano read it (the same
// bytes it showed): lines other programs added since are kept, lines they
// removed or recalculated stay removed, and the lines Sivrano dropped from
// the shown list are dropped from the file. A list not read here is
// replaced whole. Throws FileError.
void writeShownWordList(const std::string& path, const std::vector<std::string>& shownLines, WordList& tableWords);

// The table path as given on the command line, without the double quotes
// that may enclose it.
std::string funcUnquoteArgument(std::string_view argument);

}  // namespace numerel
