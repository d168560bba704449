#include "import/results.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_set>

#include "core/sorted_list.h"
#include "core/text.h"
#include "core/wordlist.h"

namespace numerel {

std::vector<std::string> funcMergeResults(std::vector<std::string> newLines, const std::vector<std::string>& shownLines,
                                          bool caseCounts, size_t* alreadyShown) {
    const auto hash = [caseCounts](std::string_view line) { return hashOn(kHashStart, line, !caseCounts); };
    const auto equal = [caseCounts](std::string_view a, std::string_view b) {
        return caseCounts ? a == b : equalNoCase(a, b);
    };
    const std::unordered_set<std::string_view, decltype(hash), decltype(equal)> shown(
        shownLines.begin(), shownLines.end(), shownLines.size(), hash, equal);
    const size_t before = newLines.size();
    std::erase_if(newLines, [&](const std::string& line) { return shown.contains(line); });
    if (alreadyShown) *alreadyShown = before - newLines.size();
    newLines.insert(newLines.end(), shownLines.begin(), shownLines.end());
    std::stable_sort(newLines.begin(), newLines.end(), LessNoCase{});
    return newLines;
}

std::string funcValuePrefix(int32_t value) { return formatValueField(value) + "="; }

namespace {

template <typename CharT>
CharT fold(CharT c) {
    return (c >= CharT('A') && c <= CharT('Z')) ? CharT(c + (CharT('a') - CharT('A'))) : c;
}

}  // namespace

template <typename CharT>
size_t funcFindFolded(std::basic_string_view<CharT> text, std::basic_string_view<CharT> what, size_t from) {
    // The test on from must precede the subtraction, which would otherwise wrap round.
    if (what.empty() || from >= text.size() || text.size() - from < what.size()) return std::basic_string_view<CharT>::npos;
    const auto equal = [](CharT a, CharT b) { return fold(a) == fold(b); };
    // The hash must fold as equal does, or the searcher could skip past a match that differs in
    // case.
    const auto hash = [](CharT c) { return std::hash<CharT>{}(fold(c)); };
    const std::boyer_moore_horspool_searcher searcher(what.begin(), what.end(), hash, equal);
    const auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), searcher);
    if (found == text.end()) return std::basic_string_view<CharT>::npos;
    // Counted from the start of text, not from the search start: "AB" in "Ab-ab" from 1 gives 3.
    return static_cast<size_t>(found - text.begin());
}

template size_t funcFindFolded<char>(std::string_view, std::string_view, size_t);
template size_t funcFindFolded<char16_t>(std::u16string_view, std::u16string_view, size_t);

std::string funcUnquoteArgument(std::string_view argument) {
    if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"')
        argument = argument.substr(1, argument.size() - 2);
    return std::string(argument);
}

void writeShownWordList(const std::string& path, const std::vector<std::string>& shownLines, WordList& tableWords) {
    // A list Sivrano never read is replaced whole: what the disk holds now
    // is the base, under the lock until the write.
    if (tableWords.file() != path || tableWords.heldBack()) tableWords.lockAndLoad(path);
    // The shown list is what Sivrano holds now; the save joins it with what
    // other programs wrote since the read by the one three-way rule.
    try {
        tableWords.replaceFileWith(shownLines);
    } catch (...) {
        tableWords.unlock();
        throw;
    }
    tableWords.unlock();
}

}  // namespace numerel
