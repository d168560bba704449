#include "core/recalc.h"

#include <cerrno>
#include <cstring>

#include "core/engine.h"
#include "core/errors.h"
#include "core/file_writer.h"
#include "core/lines.h"
#include "core/sorted_list.h"
#include "core/text.h"

namespace numerel {

std::string_view wordListEntry(std::string_view line) {
    const size_t equals = line.find('=');
    return equals == std::string_view::npos ? line : line.substr(equals + 1);
}

std::string_view wordListWord(std::string_view entry) {
    const size_t separator = entry.find(kDescSeparator);
    return separator == std::string_view::npos ? entry : entry.substr(0, separator);
}

namespace {

// Appends the recalculated line to out; false, and nothing appended, for a
// word worth 0 that is dropped.
bool appendRecalculated(std::string& out, std::string_view line, const EvalTable& table) {
    const std::string_view entry = wordListEntry(line);
    const int32_t value = funcEvaluate(wordListWord(entry), table);
    if (value == 0) return false;
    out += formatValueField(value);
    out += '=';
    out += entry;
    return true;
}

}  // namespace

std::string recalcLine(std::string_view line, const EvalTable& table) {
    std::string result;
    appendRecalculated(result, line, table);
    return result;
}

RecalcCounts recalculateWordList(WordList& words, const EvalTable& table) {
    RecalcCounts counts;
    const SortedLines& old = words.lines();
    if (old.empty()) return counts;
    const size_t before = old.size();
    // One block of new lines, a few bytes longer than the old ones at most.
    std::string fresh;
    size_t oldBytes = 0;
    for (const std::string_view line : old) oldBytes += line.size();
    fresh.reserve(oldBytes + before * 2);
    std::vector<size_t> sizes;
    sizes.reserve(before);
    for (const std::string_view line : old) {
        const size_t start = fresh.size();
        if (appendRecalculated(fresh, line, table)) sizes.push_back(fresh.size() - start);
    }
    words.replaceAll(std::move(fresh), sizes);
    counts.kept = words.lines().size();
    counts.dropped = before - counts.kept;
    return counts;
}

std::optional<RecalcCounts> recalculateWordListFile(const std::string& file, const EvalTable& table) {
    LockedListFile list;
    if (!list.open(file)) return std::nullopt;
    struct OutOfOrder {};
    std::string fresh;
    // The new lines lose the old ones' line ends; the room beside covers
    // value fields that grow.
    fresh.reserve(static_cast<size_t>(list.size() + list.size() / 8));
    std::vector<size_t> sizes;
    std::string previous;
    size_t read = 0;
    try {
        const bool ok = forEachFdLine(list.fd(), [&](std::string_view line) {
            if (read > 0 && compareNoCase(previous, line) >= 0) throw OutOfOrder{};
            previous.assign(line);
            ++read;
            const size_t start = fresh.size();
            if (appendRecalculated(fresh, line, table)) sizes.push_back(fresh.size() - start);
        });
        if (!ok) throw FileError("Cannot read file " + file + ": " + std::strerror(errno));
    } catch (const OutOfOrder&) {
        return std::nullopt;
    }
    RecalcCounts counts;
    if (read == 0) return counts;  // an empty list is left alone
    SortedLines lines;
    lines.assignBlock(std::move(fresh), sizes);
    sizes = {};
    writeStreamAtomic(list.target(), [&](const ByteSink& put) { return lines.writeCrLf(put); }, list.lock());
    counts.kept = lines.size();
    counts.dropped = read - counts.kept;
    return counts;
}

}  // namespace numerel
