/*
 * Merges, searches and saves lists of value lines, with case ignored in sorting and searching. The
 * save rereads its target under a lock, picks out lines that appeared since the table's words were
 * loaded, and merges them with the shown lines before writing.
 */
#include "import/results.h"

#include <algorithm>
#include <functional>

#include "core/file_lock.h"
#include "core/file_writer.h"
#include "core/lines.h"
#include "core/list_encoding.h"
#include "core/sorted_list.h"
#include "core/text.h"
#include "core/wordlist.h"

namespace numerel {

std::vector<std::string> funcMergeResults(std::vector<std::string> newLines, const std::vector<std::string>& shownLines) {
    newLines.insert(newLines.end(), shownLines.begin(), shownLines.end());
    // Stable, so among lines equal but for case the new ones stay ahead of the shown ones;
    // duplicates are kept.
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

void writeShownWordList(const std::string& path, const std::vector<std::string>& shownLines, const WordList& tableWords) {
    // Taken before the reread and passed on to the write, so both fall under one lock.
    FileLock lock = lockForSave(path);
    std::vector<std::string> lines = shownLines;
    if (tableWords.file() == path) {
        const ReadResult now = readTextFile(path);
        if (now.status == ReadStatus::Ok) {
            std::vector<std::string> added;
            // A line tableWords already holds is passed over, so one removed from the shown list
            // does not come back from the file.
            for (std::string& line : splitLines(now.bytes))
                if (!line.empty() && !tableWords.lines().contains(line)) added.push_back(std::move(line));
            if (!added.empty()) {
                std::vector<std::string> shownOnes = shownLines, addedOnes = added;
                putInOneEncoding(addedOnes, shownOnes);
                SortedLines merged;
                merged.assign(funcMergeResults(std::move(addedOnes), shownOnes));
                lines = merged.lines();
            }
        }
    }
    writeLinesAtomic(path, lines, lock);
}

}  // namespace numerel
