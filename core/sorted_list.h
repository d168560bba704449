#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/view_iterator.h"

namespace numerel {

// A list of lines kept in the program's one case-insensitive order that
// refuses a line equal, case ignored, to one it holds: the first one stays.
class SortedTextList {
public:
    // Adds a line at its sorted place; false when an equal line is held.
    bool add(std::string line);

    // Replaces the content by lines as if each were added in turn, in
    // O(n log n) rather than one insertion at a time. With caseCounts, only
    // lines equal byte for byte are one (a case-sensitive table's LORD and
    // lord are two); those equal with case ignored then follow each other
    // in byte order.
    void assign(std::vector<std::string> lines, bool caseCounts = false);

    bool contains(std::string_view line) const;
    void clear() { lines_.clear(); }
    size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    const std::string& operator[](size_t i) const { return lines_[i]; }
    const std::vector<std::string>& lines() const { return lines_; }
    auto begin() const { return lines_.begin(); }
    auto end() const { return lines_.end(); }

private:
    std::vector<std::string> lines_;
};

}  // namespace numerel

namespace numerel {

// From this many lines on, a sort runs its two halves side by side on two
// cores (where the machine has two) and merges them.
inline constexpr size_t kSortSplitFrom = size_t{1} << 16;

// How a sort ran.
enum class SortRun { AlreadyInOrder, OneCore, TwoCores };

// Sorts lines in the program's one case-insensitive order, equal lines
// (case ignored) kept in the order they came, comparing a number made of
// each line's first bytes before the lines themselves; from `splitFrom`
// lines on the two halves are sorted side by side on two cores.
SortRun sortLinesNoCase(std::vector<std::string>& lines, size_t splitFrom = kSortSplitFrom);

// The line's first eight bytes, case folded, big-endian: keys compare as
// the lines' beginnings do, and unequal keys decide the order.
uint64_t linePrefixKey(std::string_view line);

// A line held elsewhere (a block of many lines), with its prefix key, so
// views can be sorted without moving or copying the lines.
struct KeyedLine {
    uint64_t key;
    const char* data;
    size_t size;
    std::string_view view() const { return {data, size}; }
    static KeyedLine of(std::string_view line) { return {linePrefixKey(line), line.data(), line.size()}; }
};

// The program's one case-insensitive order on keyed lines.
bool keyedLineLess(const KeyedLine& a, const KeyedLine& b);

// Sorts in that order, equal lines (case ignored) kept in the order they
// came and none dropped; from `splitFrom` lines on the two halves are
// sorted side by side on two cores.
SortRun sortKeyedLines(std::span<KeyedLine> lines, size_t splitFrom = kSortSplitFrom);

// The same order and duplicate rule as SortedTextList for lists of a million
// lines: the lines read from a file stay in one block of its bytes, lines
// added later are kept beside it, and the order is an index of views into
// them. Each view carries its first eight bytes, case folded, as a number,
// so most comparisons of a sort or a search are one integer comparison.
class SortedLines {
public:
    SortedLines() = default;
    // Sorts of `splitFrom` lines or more run on two cores.
    explicit SortedLines(size_t splitFrom) : splitFrom_(splitFrom) {}
    SortedLines(SortedLines&&) noexcept = default;
    SortedLines& operator=(SortedLines&&) noexcept = default;
    // A copy holds its own bytes.
    SortedLines(const SortedLines& other) { *this = other; }
    SortedLines& operator=(const SortedLines& other);

    // Takes text and its lines as forEachLine cuts them, as if each were
    // added in turn (sorted, the first of equal lines kept). Returns how
    // many lines the text held before equal ones were dropped.
    size_t assignText(std::string text);
    // The same for lines given one by one; views are copied, so they may
    // point into this list.
    void assign(const std::vector<std::string>& lines);
    void assign(const std::vector<std::string_view>& lines);
    // The same for lines laid end to end in text, sizes[i] bytes each.
    void assignBlock(std::string text, const std::vector<size_t>& sizes);
    // Adds a line at its sorted place; false when an equal line is held.
    bool add(std::string_view line);
    bool contains(std::string_view line) const;
    void clear();

    size_t size() const { return index_.size(); }
    bool empty() const { return index_.empty(); }
    std::string_view operator[](size_t i) const { return index_[i].view(); }
    // A copy of the lines, in order.
    std::vector<std::string> lines() const;
    // Calls put with pieces of the lines in order, each line followed by
    // CR LF, in blocks of about a megabyte; stops at the first false.
    bool writeCrLf(const std::function<bool(std::string_view)>& put) const;

    using const_iterator = ViewIterator<SortedLines>;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, index_.size()}; }

    // How the last assign sorted the lines.
    SortRun lastSort() const { return lastSort_; }

private:
    using Entry = KeyedLine;
    static Entry entryOf(std::string_view line) { return KeyedLine::of(line); }
    template <typename Lines>
    void assignCopies(const Lines& lines);
    // Sorts the index stably and drops the later of equal lines.
    void sortIndex();

    // The text the lines were cut from; on the heap, so a move keeps the views.
    std::unique_ptr<std::string> block_;
    std::deque<std::string> added_;   // lines added one by one; a deque never moves them
    std::vector<Entry> index_;
    size_t splitFrom_ = kSortSplitFrom;
    SortRun lastSort_ = SortRun::AlreadyInOrder;
};

}  // namespace numerel
