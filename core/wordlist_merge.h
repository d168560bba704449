#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/sorted_list.h"

// The one rule by which every writer of a word list joins its own changes
// with another program's. Three lists meet: the base (what this program last
// read or wrote), mine (what it holds now) and theirs (the file as it is
// now). Lines another program added are kept; lines this program added are
// written; lines this program removed stay removed unless the other program
// wrote them anew; lines the other program removed or recalculated stay
// removed, so a word never comes back with its old value beside its new
// one; lines both kept stay; nothing else appears. The result is in one
// encoding, nothing in it encoded twice.
namespace numerel {

struct EvalTable;

// What makes two lines of a word list one entry: the same entry for table
// (entryComparisonForm), or without a table equal lines, case ignored, the
// rule SortedLines keeps; a line that is not UTF-8 is the Latin-1 text it
// holds. Every merge tells entries apart by this alone.
uint64_t entryKey(std::string_view line, const EvalTable* table = nullptr);

// The entry keys of a list's lines, for telling which entries it held, by
// the rule of table as above (which must outlive the keys).
class EntryKeys {
public:
    EntryKeys() = default;
    explicit EntryKeys(const SortedLines& lines, const EvalTable* table = nullptr) { assign(lines, table); }
    void assign(const SortedLines& lines, const EvalTable* table = nullptr);
    void clear() { keys_.clear(); }
    bool empty() const { return keys_.empty(); }
    bool contains(std::string_view line) const;

private:
    std::vector<uint64_t> keys_;  // sorted
    const EvalTable* table_ = nullptr;
};

// The three-way merge of a word list: every line of the result is one of
// mine or theirs (own lines added after a change of the file's encoding
// take the file's encoding, or, when it cannot hold them, the whole result
// becomes UTF-8). Sorted, with each entry once (for table, as entryKey):
// of an entry both stored, this program's line stays.
std::vector<std::string> mergeWordLists(const EntryKeys& base, const SortedLines& mine, const SortedLines& theirs,
                                        const EvalTable* table = nullptr);

}  // namespace numerel
