#include "core/recalc.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/engine.h"
#include "core/errors.h"
#include "core/file_writer.h"
#include "core/lines.h"
#include "core/sorted_list.h"
#include "core/text.h"
#include "core/word_identity.h"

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

bool dropsMostOfTheList(size_t worthZero, size_t lines) {
    if (lines == 0 || worthZero == 0) return false;
    return worthZero == lines || (lines >= 10 && worthZero * 2 > lines);
}

namespace {

// True when the recalculation may go on.
bool mayDrop(const AllowZeroDrop& allowZeroDrop, size_t worthZero, size_t lines) {
    if (!dropsMostOfTheList(worthZero, lines)) return true;
    return allowZeroDrop && allowZeroDrop(worthZero, lines);
}

}  // namespace

RecalcCounts recalculateWordList(WordList& words, const EvalTable& table, const AllowZeroDrop& allowZeroDrop) {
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
        if (appendRecalculated(fresh, line, table))
            sizes.push_back(fresh.size() - start);
        else
            ++counts.worthZero;
    }
    if (!mayDrop(allowZeroDrop, counts.worthZero, before)) {
        counts.kept = before;
        counts.refused = true;
        return counts;
    }
    words.replaceAll(std::move(fresh), sizes);
    // Spellings the table cannot tell apart are one word: one line stays.
    words.keepFirstOfEachEntry(table);
    counts.kept = words.lines().size();
    counts.dropped = before - counts.kept;
    return counts;
}

namespace {

// What became of one line of the file in the first pass.
constexpr size_t kWorthZero = SIZE_MAX;      // no new line: dropped
constexpr size_t kFailed = SIZE_MAX - 1;     // its evaluation threw

struct FreshLines {
    std::string bytes;          // the new lines end to end
    std::vector<size_t> sizes;  // per line of the file: its new line's size, or the above
    std::vector<bool> dropped;  // per line: its new line goes after all (its bytes stay in the block)
    std::vector<std::pair<size_t, std::exception_ptr>> failures;  // line, what it threw
    size_t read = 0;
    // Lines equal to a line before them, which a load drops: the question
    // about words worth 0 counts the list without them, as a load holds it.
    size_t equalToEarlier = 0;
    size_t equalToEarlierWorthZero = 0;
    bool inOrder = true;        // strictly in order, as the program writes lists
};

// Reads the file's lines from its start, calling onLine with each line's
// number.
void readLines(int fd, const std::string& file, const std::function<void(size_t, std::string_view)>& onLine) {
    if (::lseek(fd, 0, SEEK_SET) != 0) throw FileError("Cannot read file " + file + ": " + std::strerror(errno));
    size_t at = 0;
    if (!forEachFdLine(fd, [&](std::string_view line) { onLine(at++, line); }))
        throw FileError("Cannot read file " + file + ": " + std::strerror(errno));
}

// The whole-list way drops equal lines of the old list (the first in the
// file stays), recalculates the rest in their sorted order and keeps the
// first of equal new lines. Lines whose entries differ (case ignored) can
// be neither, so only lines sharing an entry hash are looked at again:
// their old lines are read back and the two rules applied to them alone.
// Marks the lines that go in fresh.sizes; throws what a kept line threw.
void applyTheWholeListRules(int fd, const std::string& file, FreshLines& fresh) {
    std::vector<std::pair<uint64_t, size_t>> hashes;
    hashes.reserve(fresh.read);
    readLines(fd, file, [&](size_t at, std::string_view line) {
        hashes.emplace_back(hashNoCase(wordListEntry(line)), at);
    });
    std::sort(hashes.begin(), hashes.end());
    std::vector<size_t> shared;  // lines whose entry hash another line has
    for (size_t i = 0; i < hashes.size();) {
        size_t j = i + 1;
        while (j < hashes.size() && hashes[j].first == hashes[i].first) ++j;
        if (j - i > 1)
            for (size_t k = i; k < j; ++k) shared.push_back(hashes[k].second);
        i = j;
    }
    std::vector<std::pair<uint64_t, size_t>>().swap(hashes);
    std::sort(shared.begin(), shared.end());

    const auto isShared = [&](size_t line) { return std::binary_search(shared.begin(), shared.end(), line); };
    // A line alone with its entry is kept, so what it threw is thrown.
    for (const auto& [line, error] : fresh.failures)
        if (!isShared(line)) std::rethrow_exception(error);
    if (shared.empty()) return;

    // Where each line's new bytes start.
    std::vector<size_t> freshAt;
    std::string oldBytes;
    std::vector<size_t> oldEnds;
    {
        size_t next = 0, s = 0;
        freshAt.reserve(shared.size());
        for (size_t line = 0; line < fresh.sizes.size(); ++line) {
            if (s < shared.size() && shared[s] == line) {
                freshAt.push_back(next);
                ++s;
            }
            if (fresh.sizes[line] < kFailed) next += fresh.sizes[line];
        }
    }
    {
        size_t s = 0;
        readLines(fd, file, [&](size_t at, std::string_view line) {
            if (s < shared.size() && shared[s] == at) {
                oldBytes += line;
                oldEnds.push_back(oldBytes.size());
                ++s;
            }
        });
    }
    struct Member {
        size_t line;
        std::string_view old;
        std::string_view now;  // empty when the line has no new line
    };
    std::vector<Member> members;
    members.reserve(shared.size());
    for (size_t s = 0; s < shared.size(); ++s) {
        const size_t line = shared[s];
        const size_t begin = s == 0 ? 0 : oldEnds[s - 1];
        const size_t size = fresh.sizes[line];
        members.push_back({line, std::string_view(oldBytes).substr(begin, oldEnds[s] - begin),
                           size < kFailed ? std::string_view(fresh.bytes).substr(freshAt[s], size) : std::string_view()});
    }
    // Equal old lines: the first in the file stays.
    std::stable_sort(members.begin(), members.end(),
                     [](const Member& a, const Member& b) { return compareNoCase(a.old, b.old) < 0; });
    std::vector<Member> kept;
    kept.reserve(members.size());
    for (size_t i = 0; i < members.size(); ++i) {
        if (i > 0 && equalNoCase(members[i - 1].old, members[i].old)) {
            fresh.dropped[members[i].line] = true;
            ++fresh.equalToEarlier;
            if (fresh.sizes[members[i].line] == kWorthZero) ++fresh.equalToEarlierWorthZero;
            continue;
        }
        kept.push_back(members[i]);
    }
    // A kept line that threw makes the whole recalculation fail.
    std::optional<size_t> firstFailed;
    for (const Member& m : kept)
        if (fresh.sizes[m.line] == kFailed && (!firstFailed || m.line < *firstFailed)) firstFailed = m.line;
    if (firstFailed)
        for (const auto& [line, error] : fresh.failures)
            if (line == *firstFailed) std::rethrow_exception(error);
    // Equal new lines: the one whose old line sorts first stays.
    std::erase_if(kept, [&](const Member& m) { return fresh.sizes[m.line] >= kFailed; });
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Member& a, const Member& b) { return compareNoCase(a.now, b.now) < 0; });
    for (size_t i = 1; i < kept.size(); ++i)
        if (equalNoCase(kept[i - 1].now, kept[i].now)) fresh.dropped[kept[i].line] = true;
}

}  // namespace

std::optional<RecalcCounts> recalculateWordListFile(const std::string& file, const EvalTable& table,
                                                    const AllowZeroDrop& allowZeroDrop) {
    LockedListFile list;
    if (!list.open(file)) return std::nullopt;
    FreshLines fresh;
    // The new lines lose the old ones' line ends; the room beside covers
    // value fields that grow.
    fresh.bytes.reserve(static_cast<size_t>(list.size() + list.size() / 8));
    std::string previous;
    readLines(list.fd(), file, [&](size_t, std::string_view line) {
        if (fresh.inOrder && fresh.read > 0 && compareNoCase(previous, line) >= 0) {
            fresh.inOrder = false;
            std::string().swap(previous);
        }
        if (fresh.inOrder) previous.assign(line);
        ++fresh.read;
        const size_t start = fresh.bytes.size();
        try {
            fresh.sizes.push_back(appendRecalculated(fresh.bytes, line, table) ? fresh.bytes.size() - start
                                                                               : kWorthZero);
        } catch (...) {
            // Whether it counts is known only once the whole file is read:
            // an earlier equal line would drop it.
            fresh.bytes.resize(start);
            fresh.sizes.push_back(kFailed);
            fresh.failures.emplace_back(fresh.read - 1, std::current_exception());
        }
    });
    RecalcCounts counts;
    if (fresh.read == 0) return counts;  // an empty list is left alone
    // A list in order holds no equal lines, and its sorted order is the
    // file's, so the new lines need no more than the sort.
    if (fresh.inOrder) {
        if (!fresh.failures.empty()) std::rethrow_exception(fresh.failures.front().second);
    } else {
        fresh.dropped.assign(fresh.sizes.size(), false);
        applyTheWholeListRules(list.fd(), file, fresh);
    }
    // An overflow is said before a question about the words worth 0.
    counts.worthZero = static_cast<size_t>(std::count(fresh.sizes.begin(), fresh.sizes.end(), kWorthZero)) -
                       fresh.equalToEarlierWorthZero;
    if (!mayDrop(allowZeroDrop, counts.worthZero, fresh.read - fresh.equalToEarlier)) {
        counts.kept = fresh.read;
        counts.refused = true;
        return counts;
    }
    // The lines that go, taken out of the block.
    std::vector<size_t> sizes;
    sizes.reserve(fresh.sizes.size());
    size_t from = 0, to = 0;
    for (size_t line = 0; line < fresh.sizes.size(); ++line) {
        const size_t size = fresh.sizes[line];
        if (size >= kFailed) continue;  // nothing of it in the block
        if (fresh.dropped.empty() || !fresh.dropped[line]) {
            sizes.push_back(size);
            if (from != to) std::memmove(fresh.bytes.data() + to, fresh.bytes.data() + from, size);
            to += size;
        }
        from += size;
    }
    fresh.bytes.resize(to);
    std::vector<size_t>().swap(fresh.sizes);
    SortedLines lines;
    lines.assignBlock(std::move(fresh.bytes), sizes);
    sizes = {};
    // Spellings the table cannot tell apart are one word: one line stays.
    if (table.Unicode) {
        const std::vector<std::string_view> all(lines.begin(), lines.end());
        const std::vector<std::string_view> kept = firstOfEachEntry(all, table);
        if (kept.size() < all.size()) {
            SortedLines fewer;
            fewer.assign(kept);
            lines = std::move(fewer);
        }
    }
    writeStreamAtomic(list.target(), [&](const ByteSink& put) { return lines.writeCrLf(put); }, list.lock());
    counts.kept = lines.size();
    counts.dropped = fresh.read - counts.kept;
    return counts;
}

}  // namespace numerel
