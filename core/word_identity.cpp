#include "core/word_identity.h"

#include <unordered_set>

#include "core/recalc.h"

namespace numerel {

namespace {

std::string foldedAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return out;
}

std::string_view valueFieldOf(std::string_view line) {
    const size_t equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view() : line.substr(0, equals);
}

}  // namespace

std::string wordComparisonForm(std::string_view word, const EvalTable& table) {
    if (!table.Unicode) return foldedAscii(word);
    return spellingForm(word, !table.CaseSensitive, table.Marks);
}

std::string entryComparisonForm(std::string_view line, const EvalTable& table) {
    const std::string_view entry = wordListEntry(line);
    const std::string_view word = wordListWord(entry);
    std::string form(line.substr(0, line.size() - entry.size()));
    form += wordComparisonForm(word, table);
    form += foldedAscii(entry.substr(word.size()));
    return form;
}

std::vector<std::string_view> firstOfEachEntry(const std::vector<std::string_view>& sortedLines,
                                               const EvalTable& table) {
    std::vector<std::string_view> kept;
    kept.reserve(sortedLines.size());
    std::unordered_set<std::string> seen;
    std::string_view field;
    for (const std::string_view line : sortedLines) {
        const std::string_view value = valueFieldOf(line);
        if (kept.empty() || value != field) {
            seen.clear();
            field = value;
        }
        if (seen.insert(entryComparisonForm(line, table)).second) kept.push_back(line);
    }
    return kept;
}

}  // namespace numerel
