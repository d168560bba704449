#include "core/key_index.h"

#include <algorithm>
#include <stdexcept>

#include "core/text.h"

namespace numerel {

KeyIndex::KeyIndex() { nodes_.emplace_back(); }

void KeyIndex::build(const std::vector<std::string>& keys, bool caseSensitive) {
    for (int b = 0; b < 256; ++b)
        fold_[b] = caseSensitive ? static_cast<unsigned char>(b) : foldAscii(static_cast<unsigned char>(b));

    // The folded keys in one block, each with its list position.
    size_t bytes = 0;
    for (const auto& key : keys) bytes += key.size();
    if (keys.size() >= kNone || bytes >= kNone) throw std::length_error("too many keys for the key index");
    std::string folded;
    folded.reserve(bytes);
    struct Entry {
        uint32_t offset;
        uint32_t length;
        uint32_t listIndex;
    };
    std::vector<Entry> entries;
    entries.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].empty()) continue;
        entries.push_back({static_cast<uint32_t>(folded.size()), static_cast<uint32_t>(keys[i].size()),
                           static_cast<uint32_t>(i)});
        for (const char c : keys[i]) folded += static_cast<char>(fold_[static_cast<unsigned char>(c)]);
    }
    const auto text = [&](const Entry& e) { return std::string_view(folded).substr(e.offset, e.length); };

    // In byte order, keys sharing a prefix form one run with the prefix
    // itself in front; of equal keys only the earliest listed can ever be the
    // first match, so the others go.
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        const int order = text(a).compare(text(b));
        return order != 0 ? order < 0 : a.listIndex < b.listIndex;
    });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [&](const Entry& a, const Entry& b) { return text(a) == text(b); }),
                  entries.end());

    // Character classes: one per folded byte that some key holds, so rows
    // are as wide as the keys' alphabet rather than 256.
    std::array<uint16_t, 256> classOfFolded{};
    for (const char c : folded) classOfFolded[static_cast<unsigned char>(c)] = 1;
    uint16_t classes = 1;  // class 0: a byte that no key holds
    for (auto& used : classOfFolded) used = used ? classes++ : 0;
    for (int b = 0; b < 256; ++b) class_[b] = classOfFolded[fold_[b]];

    nodes_.assign(1, Node{});
    rows_.clear();
    labels_.clear();
    targets_.clear();
    tails_.clear();

    // Each node stands for the run of keys [lo, hi) that begin with the same
    // `depth` bytes. Worked from a stack, so long shared prefixes cannot
    // exhaust the call stack.
    struct Work {
        uint32_t node;
        size_t lo, hi;
        uint32_t depth;
    };
    std::vector<Work> work{{0, 0, entries.size(), 0}};
    std::vector<std::pair<unsigned char, size_t>> runs;  // first byte and start of each child's run
    while (!work.empty()) {
        auto [id, lo, hi, depth] = work.back();
        work.pop_back();
        if (lo < hi && entries[lo].length == depth) nodes_[id].first = entries[lo++].listIndex;
        if (hi - lo <= 1) {
            Node& node = nodes_[id];
            node.kind = Node::Tail;
            node.at = static_cast<uint32_t>(tails_.size());
            if (lo < hi) {
                const std::string_view rest = text(entries[lo]).substr(depth);
                tails_.insert(tails_.end(), rest.begin(), rest.end());
                node.size = static_cast<uint32_t>(rest.size());
                node.tailKey = entries[lo].listIndex;
            }
            continue;
        }
        const auto byteAt = [&](size_t i) { return static_cast<unsigned char>(folded[entries[i].offset + depth]); };
        runs.clear();
        for (size_t i = lo; i < hi; ++i)
            if (i == lo || byteAt(i) != byteAt(i - 1)) runs.emplace_back(byteAt(i), i);
        const auto firstChild = static_cast<uint32_t>(nodes_.size());
        if (nodes_.size() + runs.size() >= kNone) throw std::length_error("too many keys for the key index");
        nodes_.resize(nodes_.size() + runs.size());
        Node& node = nodes_[id];
        // A row costs one cell per class: taken near the root, where a step
        // happens at every position of a text, and where it is at least a
        // quarter full, so rows never cost more than four times the children.
        if (depth <= 1 || runs.size() * 4 >= classes) {
            node.kind = Node::Row;
            node.at = static_cast<uint32_t>(rows_.size());
            rows_.resize(rows_.size() + classes, 0);
            for (size_t r = 0; r < runs.size(); ++r)
                rows_[node.at + classOfFolded[runs[r].first]] = firstChild + static_cast<uint32_t>(r);
        } else {
            node.kind = Node::List;
            node.at = static_cast<uint32_t>(labels_.size());
            node.size = static_cast<uint32_t>(runs.size());
            for (size_t r = 0; r < runs.size(); ++r) {
                labels_.push_back(classOfFolded[runs[r].first]);
                targets_.push_back(firstChild + static_cast<uint32_t>(r));
            }
        }
        if (rows_.size() >= kNone || labels_.size() >= kNone)
            throw std::length_error("too many keys for the key index");
        for (size_t r = 0; r < runs.size(); ++r) {
            const size_t end = r + 1 < runs.size() ? runs[r + 1].second : hi;
            work.push_back({firstChild + static_cast<uint32_t>(r), runs[r].second, end, depth + 1});
        }
    }
}

}  // namespace numerel
