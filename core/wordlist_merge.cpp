#include "core/wordlist_merge.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "core/list_encoding.h"
#include "core/text.h"
#include "core/word_identity.h"

namespace numerel {

namespace {

// A plain table's entries are the lines equal with A to Z folded, which
// hashNoCase keys as it is.
bool byEntryForm(const EvalTable* table) { return table != nullptr && table->Unicode; }

uint64_t keyOfText(std::string_view text, const EvalTable* table) {
    if (!byEntryForm(table)) return hashNoCase(text);
    return hashOn(kHashStart, entryComparisonForm(text, *table), false);
}

}  // namespace

uint64_t entryKey(std::string_view line, const EvalTable* table) {
    // The text, not its bytes: a line another program only converted to
    // UTF-8 is still the line this program read.
    if (isAsciiText(line) || isValidUtf8(line)) return keyOfText(line, table);
    return keyOfText(latin1ToUtf8(line), table);
}

void EntryKeys::assign(const SortedLines& lines, const EvalTable* table) {
    table_ = table;
    keys_.clear();
    keys_.reserve(lines.size());
    for (const std::string_view line : lines) keys_.push_back(entryKey(line, table));
    std::sort(keys_.begin(), keys_.end());
}

bool EntryKeys::contains(std::string_view line) const {
    return std::binary_search(keys_.begin(), keys_.end(), entryKey(line, table_));
}

std::vector<std::string> mergeWordLists(const EntryKeys& base, const SortedLines& mine, const SortedLines& theirs,
                                        const EvalTable* table) {
    const EntryKeys held(mine, table);
    bool diskIsLatin1 = false, diskBeyondAscii = false;
    for (const std::string_view line : theirs) {
        if (isAsciiText(line)) continue;
        diskBeyondAscii = true;
        if (!isValidUtf8(line)) diskIsLatin1 = true;
    }
    std::vector<std::string> merged;
    merged.reserve(mine.size() + theirs.size());
    // The lines this program added, in the disk's encoding where it can
    // hold them; first, so that of a word both stored, in two cases of
    // letters, this program's stays. A line of the base missing here was
    // removed here.
    for (const std::string_view line : mine) {
        if (base.contains(line)) continue;
        if (isAsciiText(line)) {
            merged.emplace_back(line);
        } else if (diskIsLatin1) {
            std::optional<std::string> latin1;
            if (isValidUtf8(line)) latin1 = utf8ToLatin1(line);
            merged.push_back(latin1 ? std::move(*latin1) : std::string(line));
        } else {
            merged.push_back(diskBeyondAscii ? lineToUtf8(line) : std::string(line));
        }
    }
    // The disk's lines, as the disk has them: the ones another program
    // wrote since the base, and the ones this program kept too. The base's
    // lines missing here were removed or recalculated there and stay so.
    for (const std::string_view line : theirs)
        if (!base.contains(line) || held.contains(line)) merged.emplace_back(line);
    // One encoding: when Latin-1 and UTF-8 lines meet (a word the disk's
    // Latin-1 cannot hold), the whole list becomes UTF-8, which loses
    // nothing and encodes no UTF-8 line twice.
    bool anyLatin1 = false, anyUtf8 = false;
    for (const std::string& line : merged) {
        if (isAsciiText(line)) continue;
        (isValidUtf8(line) ? anyUtf8 : anyLatin1) = true;
    }
    if (anyLatin1 && anyUtf8)
        for (std::string& line : merged) line = lineToUtf8(line);
    // Spellings one entry: the first stays, this program's before the disk's.
    if (byEntryForm(table)) {
        std::unordered_set<std::string> seen;
        size_t kept = 0;
        for (size_t i = 0; i < merged.size(); ++i) {
            if (!seen.insert(entryComparisonForm(merged[i], *table)).second) continue;
            if (kept != i) merged[kept] = std::move(merged[i]);
            ++kept;
        }
        merged.resize(kept);
    }
    SortedLines sorted;
    sorted.assign(merged);
    return sorted.lines();
}

}  // namespace numerel
