#include "core/sorted_list.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <thread>

#include "core/lines.h"

#include "core/text.h"

namespace numerel {

bool SortedTextList::add(std::string line) {
    const auto at = std::lower_bound(lines_.begin(), lines_.end(), line, LessNoCase{});
    if (at != lines_.end() && equalNoCase(*at, line)) return false;
    lines_.insert(at, std::move(line));
    return true;
}

void SortedTextList::assign(std::vector<std::string> lines, bool caseCounts) {
    if (caseCounts) {
        std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
            const int order = compareNoCase(a, b);
            return order != 0 ? order < 0 : a < b;
        });
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        lines_ = std::move(lines);
        return;
    }
    // A stable sort keeps the first of equal lines in front, so unique keeps it.
    std::stable_sort(lines.begin(), lines.end(), LessNoCase{});
    lines.erase(std::unique(lines.begin(), lines.end(),
                            [](const std::string& a, const std::string& b) { return equalNoCase(a, b); }),
                lines.end());
    lines_ = std::move(lines);
}

bool SortedTextList::contains(std::string_view line) const {
    const auto at = std::lower_bound(lines_.begin(), lines_.end(), line, LessNoCase{});
    return at != lines_.end() && equalNoCase(*at, line);
}

}  // namespace numerel

namespace numerel {

namespace {

// Sorts stably; from `splitFrom` elements on and with a second core, the
// two halves are sorted side by side and then merged, which keeps the sort
// stable.
template <typename Iterator, typename Less>
SortRun stableSortOnCores(Iterator first, Iterator last, Less less, size_t splitFrom) {
    if (static_cast<size_t>(last - first) >= splitFrom && std::thread::hardware_concurrency() > 1) {
        const Iterator middle = first + (last - first) / 2;
        std::thread half([&] { std::stable_sort(first, middle, less); });
        std::stable_sort(middle, last, less);
        half.join();
        std::inplace_merge(first, middle, last, less);
        return SortRun::TwoCores;
    }
    std::stable_sort(first, last, less);
    return SortRun::OneCore;
}

}  // namespace

SortRun sortLinesNoCase(std::vector<std::string>& lines, size_t splitFrom) {
    struct Keyed {
        uint64_t key;
        uint32_t at;
    };
    if (lines.size() > UINT32_MAX) {
        std::stable_sort(lines.begin(), lines.end(), LessNoCase{});
        return SortRun::OneCore;
    }
    std::vector<Keyed> order(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) order[i] = {linePrefixKey(lines[i]), static_cast<uint32_t>(i)};
    const auto less = [&](const Keyed& a, const Keyed& b) {
        if (a.key != b.key) return a.key < b.key;
        return compareNoCase(lines[a.at], lines[b.at]) < 0;
    };
    if (std::is_sorted(order.begin(), order.end(), less)) return SortRun::AlreadyInOrder;
    const SortRun run = stableSortOnCores(order.begin(), order.end(), less, splitFrom);
    std::vector<std::string> sorted;
    sorted.reserve(lines.size());
    for (const Keyed& k : order) sorted.push_back(std::move(lines[k.at]));
    lines = std::move(sorted);
    return run;
}

uint64_t linePrefixKey(std::string_view line) {
    uint64_t key = 0;
    const size_t n = line.size() < 8 ? line.size() : 8;
    for (size_t i = 0; i < n; ++i) key |= uint64_t{foldAscii(static_cast<unsigned char>(line[i]))} << (56 - 8 * i);
    return key;
}

bool keyedLineLess(const KeyedLine& a, const KeyedLine& b) {
    if (a.key != b.key) return a.key < b.key;
    return compareNoCase(a.view(), b.view()) < 0;
}

SortRun sortKeyedLines(std::span<KeyedLine> lines, size_t splitFrom) {
    // A list read back from its own file is in order already: one pass.
    if (std::is_sorted(lines.begin(), lines.end(), keyedLineLess)) return SortRun::AlreadyInOrder;
    return stableSortOnCores(lines.begin(), lines.end(), keyedLineLess, splitFrom);
}

SortedLines& SortedLines::operator=(const SortedLines& other) {
    if (this == &other) return *this;
    size_t total = 0;
    for (const Entry& entry : other.index_) total += entry.size;
    auto block = std::make_unique<std::string>();
    block->reserve(total);
    for (const Entry& entry : other.index_) block->append(entry.data, entry.size);
    std::vector<Entry> index;
    index.reserve(other.index_.size());
    const char* at = block->data();
    for (const Entry& entry : other.index_) {
        index.push_back({entry.key, at, entry.size});
        at += entry.size;
    }
    block_ = std::move(block);
    added_.clear();
    index_ = std::move(index);
    splitFrom_ = other.splitFrom_;
    lastSort_ = other.lastSort_;
    return *this;
}

void SortedLines::sortIndex() {
    // Stable, so the first of equal lines stays in front.
    lastSort_ = sortKeyedLines(index_, splitFrom_);
    index_.erase(std::unique(index_.begin(), index_.end(),
                             [](const Entry& a, const Entry& b) {
                                 return a.key == b.key && equalNoCase(a.view(), b.view());
                             }),
                 index_.end());
    index_.shrink_to_fit();
}

size_t SortedLines::assignText(std::string text) {
    clear();
    block_ = std::make_unique<std::string>(std::move(text));
    forEachLine(*block_, [&](std::string_view line) { index_.push_back(entryOf(line)); });
    const size_t read = index_.size();
    sortIndex();
    return read;
}

void SortedLines::assign(const std::vector<std::string>& lines) { assignCopies(lines); }
void SortedLines::assign(const std::vector<std::string_view>& lines) { assignCopies(lines); }

template <typename Lines>
void SortedLines::assignCopies(const Lines& lines) {
    size_t total = 0;
    for (const std::string_view line : lines) total += line.size();
    auto block = std::make_unique<std::string>();
    block->reserve(total);
    for (const std::string_view line : lines) *block += line;
    std::vector<Entry> index;
    index.reserve(lines.size());
    const char* at = block->data();
    for (const std::string_view line : lines) {
        index.push_back({linePrefixKey(line), at, line.size()});
        at += line.size();
    }
    clear();
    block_ = std::move(block);
    index_ = std::move(index);
    sortIndex();
}

void SortedLines::assignBlock(std::string text, const std::vector<size_t>& sizes) {
    clear();
    block_ = std::make_unique<std::string>(std::move(text));
    index_.reserve(sizes.size());
    const char* at = block_->data();
    for (const size_t size : sizes) {
        index_.push_back(entryOf({at, size}));
        at += size;
    }
    sortIndex();
}

void SortedLines::clear() {
    index_.clear();
    added_.clear();
    block_.reset();
}

bool SortedLines::add(std::string_view line) {
    const Entry probe = entryOf(line);
    const auto at = std::lower_bound(index_.begin(), index_.end(), probe, keyedLineLess);
    if (at != index_.end() && at->key == probe.key && equalNoCase(at->view(), line)) return false;
    const std::string& kept = added_.emplace_back(line);
    index_.insert(at, entryOf(kept));
    return true;
}

bool SortedLines::contains(std::string_view line) const {
    const Entry probe = entryOf(line);
    const auto at = std::lower_bound(index_.begin(), index_.end(), probe, keyedLineLess);
    return at != index_.end() && at->key == probe.key && equalNoCase(at->view(), line);
}

std::vector<std::string> SortedLines::lines() const {
    std::vector<std::string> copy;
    copy.reserve(index_.size());
    for (const Entry& entry : index_) copy.emplace_back(entry.view());
    return copy;
}

bool SortedLines::writeCrLf(const std::function<bool(std::string_view)>& put) const {
    constexpr size_t kBlock = size_t{1} << 20;
    std::string buffer;
    buffer.reserve(kBlock + 4096);
    for (const Entry& entry : index_) {
        if (buffer.size() + entry.size + 2 > kBlock && !buffer.empty()) {
            if (!put(buffer)) return false;
            buffer.clear();
        }
        if (entry.size + 2 > kBlock) {
            if (!put(entry.view()) || !put("\r\n")) return false;
            continue;
        }
        buffer.append(entry.data, entry.size);
        buffer += "\r\n";
    }
    return buffer.empty() || put(buffer);
}

}  // namespace numerel
