#include "core/recalc.h"

#include "core/engine.h"

namespace numerel {

std::string_view wordListEntry(std::string_view line) {
    const size_t equals = line.find('=');
    return equals == std::string_view::npos ? line : line.substr(equals + 1);
}

std::string_view wordListWord(std::string_view entry) {
    const size_t separator = entry.find(kDescSeparator);
    return separator == std::string_view::npos ? entry : entry.substr(0, separator);
}

std::string recalcLine(std::string_view line, const EvalTable& table) {
    const std::string_view entry = wordListEntry(line);
    const int32_t value = funcEvaluate(wordListWord(entry), table);
    if (value == 0) return {};
    std::string result = formatValueField(value);
    result.reserve(result.size() + 1 + entry.size());
    result += '=';
    result += entry;
    return result;
}

RecalcCounts recalculateWordList(WordList& words, const EvalTable& table) {
    RecalcCounts counts;
    const auto& old = words.lines();
    if (old.empty()) return counts;
    const size_t before = old.size();
    std::vector<std::string> fresh;
    fresh.reserve(old.size());
    for (const std::string& line : old) {
        std::string recalculated = recalcLine(line, table);
        if (!recalculated.empty()) fresh.push_back(std::move(recalculated));
    }
    words.replaceAll(std::move(fresh));
    counts.kept = words.lines().size();
    counts.dropped = before - counts.kept;
    return counts;
}

}  // namespace numerel
