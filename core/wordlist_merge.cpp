#include "core/wordlist_merge.h"

#include <algorithm>
#include <optional>

#include "core/list_encoding.h"
#include "core/text.h"

namespace numerel {

uint64_t entryKey(std::string_view line) { return hashNoCase(line); }

void EntryKeys::assign(const SortedLines& lines) {
    keys_.clear();
    keys_.reserve(lines.size());
    for (const std::string_view line : lines) keys_.push_back(entryKey(line));
    std::sort(keys_.begin(), keys_.end());
}

bool EntryKeys::contains(std::string_view line) const {
    return std::binary_search(keys_.begin(), keys_.end(), entryKey(line));
}

std::vector<std::string> mergeWordLists(const EntryKeys& base, const SortedLines& mine, const SortedLines& theirs) {
    const EntryKeys onDisk(theirs);
    // The lines added here go into the encoding of the list on the disk,
    // which another program may have converted since the read.
    bool diskIsLatin1 = false, diskBeyondAscii = false;
    for (const std::string_view line : theirs) {
        if (!isValidUtf8(line)) diskIsLatin1 = true;
        if (!diskBeyondAscii && !isAsciiText(line)) diskBeyondAscii = true;
    }
    std::vector<std::string> own;
    bool ownNeedsUtf8 = false;
    for (const std::string_view line : mine) {
        if (base.contains(line) || isAsciiText(line)) continue;
        if (diskIsLatin1 && isValidUtf8(line)) {
            if (std::optional<std::string> latin1 = utf8ToLatin1(line)) {
                own.push_back(std::move(*latin1));
                continue;
            }
            ownNeedsUtf8 = true;
        }
    }
    std::vector<std::string> merged;
    merged.reserve(mine.size() + theirs.size());
    if (ownNeedsUtf8) {
        // The disk's Latin-1 cannot hold a word added here: the whole list
        // becomes UTF-8, which loses nothing.
        for (const std::string_view line : mine)
            if (!base.contains(line) || onDisk.contains(line)) merged.push_back(lineToUtf8(line));
        for (const std::string_view line : theirs)
            if (!base.contains(line)) merged.push_back(lineToUtf8(line));
    } else {
        // Own lines: the ones added here (in the disk's encoding), and the
        // ones of the base still on the disk.
        for (const std::string_view line : mine) {
            if (base.contains(line)) {
                if (onDisk.contains(line)) merged.emplace_back(line);
            } else if (isAsciiText(line)) {
                merged.emplace_back(line);
            } else if (diskIsLatin1) {
                if (isValidUtf8(line)) continue;  // in own, converted
                merged.emplace_back(line);
            } else {
                merged.push_back(diskBeyondAscii ? lineToUtf8(line) : std::string(line));
            }
        }
        for (std::string& line : own) merged.push_back(std::move(line));
        // Lines another program wrote since the base.
        for (const std::string_view line : theirs)
            if (!base.contains(line)) merged.emplace_back(line);
    }
    SortedLines sorted;
    sorted.assign(merged);
    return sorted.lines();
}

}  // namespace numerel
