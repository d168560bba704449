#include "core/key_index.h"

#include <algorithm>
#include <stdexcept>

#include "core/checked_int.h"
#include "core/errors.h"
#include "core/text.h"

namespace numerel {

namespace {

// Cells the automaton may take (8 bytes each); a table that needs more is
// scanned by the trie walk, whose memory follows the keys' bytes.
constexpr size_t kAutomatonCells = size_t{1} << 19;

// Characters between two reports of progress in total(): often enough for a
// window to stay responsive within one long entry.
constexpr size_t kProgressStretch = size_t{1} << 14;

}  // namespace

KeyIndex::KeyIndex() { nodes_.emplace_back(); }

void KeyIndex::build(const std::vector<std::string>& keys, bool caseSensitive) { buildTrie(keys, caseSensitive); }

void KeyIndex::build(const std::vector<std::string>& keys, bool caseSensitive, const std::vector<int32_t>& values) {
    buildWithValues(keys, caseSensitive, values);
}

void KeyIndex::build(const KeyList& keys, bool caseSensitive, const std::vector<int32_t>& values) {
    buildWithValues(keys, caseSensitive, values);
}

template <typename Keys>
void KeyIndex::buildWithValues(const Keys& keys, bool caseSensitive, const std::vector<int32_t>& values) {
    buildTrie(keys, caseSensitive);
    for (size_t k = 0; k < keys.size() && k < values.size(); ++k) values_[k] = values[k];
    largestValue_ = 0;
    for (const int32_t value : values_) largestValue_ = std::max(largestValue_, value < 0 ? -int64_t{value} : int64_t{value});
    buildAutomaton(keys);
}

// A key as the trie is built from it: its first bytes for quick ordering,
// its folded bytes and its place in the table's list.
struct KeyIndex::SortedKey {
    uint64_t head;      // the first eight bytes, most significant first: most comparisons end here
    const char* bytes;  // the key as given; once laid out, its folded copy
    uint32_t length;
    uint32_t listIndex;

    std::string_view text() const { return {bytes, length}; }
};

template <typename Keys>
void KeyIndex::buildTrie(const Keys& keys, bool caseSensitive) {
    values_.assign(keys.size(), 0);
    largestValue_ = 0;
    cells_.clear();
    flush_.clear();
    pending_.clear();
    for (int byte = 0; byte < 256; ++byte)
        fold_[byte] = caseSensitive ? static_cast<unsigned char>(byte) : foldAscii(static_cast<unsigned char>(byte));

    std::string folded;
    const std::vector<SortedKey> sorted = sortFoldedKeys(keys, folded);
    const std::array<uint16_t, 256> classOfFolded = assignClasses(folded);
    layOutTrie(sorted, classOfFolded, folded.size());
}

template <typename Keys>
std::vector<KeyIndex::SortedKey> KeyIndex::sortFoldedKeys(const Keys& keys, std::string& folded) const {
    // Each key with its list position and its first bytes folded.
    size_t totalBytes = 0;
    for (size_t i = 0; i < keys.size(); ++i) totalBytes += keys[i].size();
    if (keys.size() >= kNone || totalBytes >= kNone) throw std::length_error("too many keys for the key index");
    std::vector<SortedKey> sorted;
    sorted.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string_view key = keys[i];
        if (key.empty()) continue;
        uint64_t head = 0;
        for (size_t at = 0; at < 8; ++at)
            head = (head << 8) | (at < key.size() ? fold_[static_cast<unsigned char>(key[at])] : 0);
        sorted.push_back({head, key.data(), static_cast<uint32_t>(key.size()), static_cast<uint32_t>(i)});
    }
    // Folded byte order of two keys whose heads are equal: their first
    // eight bytes (or all of the shorter) are equal already.
    const auto compareRest = [&](const SortedKey& left, const SortedKey& right) {
        const size_t shorter = std::min(left.length, right.length);
        for (size_t at = std::min<size_t>(8, shorter); at < shorter; ++at) {
            const unsigned char leftByte = fold_[static_cast<unsigned char>(left.bytes[at])];
            const unsigned char rightByte = fold_[static_cast<unsigned char>(right.bytes[at])];
            if (leftByte != rightByte) return leftByte < rightByte ? -1 : 1;
        }
        return left.length == right.length ? 0 : left.length < right.length ? -1 : 1;
    };

    // In byte order, keys sharing a prefix form one run with the prefix
    // itself in front; of equal keys only the earliest listed can ever be the
    // first match, so the others go.
    std::sort(sorted.begin(), sorted.end(), [&](const SortedKey& left, const SortedKey& right) {
        if (left.head != right.head) return left.head < right.head;
        const int order = compareRest(left, right);
        return order != 0 ? order < 0 : left.listIndex < right.listIndex;
    });
    sorted.erase(std::unique(sorted.begin(), sorted.end(),
                             [&](const SortedKey& left, const SortedKey& right) {
                                 return left.head == right.head && compareRest(left, right) == 0;
                             }),
                 sorted.end());
    // The folded keys in one block in that order, so the building reads
    // them front to back. The keys are read in an order unrelated to where
    // they lie, so each is fetched ahead of its turn.
    folded.assign(totalBytes, '\0');
    size_t laidOut = 0;  // duplicates take no bytes
    constexpr size_t ahead = 16;
    for (size_t k = 0; k < sorted.size(); ++k) {
        if (k + ahead < sorted.size()) __builtin_prefetch(sorted[k + ahead].bytes);
        SortedKey& key = sorted[k];
        for (uint32_t i = 0; i < key.length; ++i)
            folded[laidOut + i] = static_cast<char>(fold_[static_cast<unsigned char>(key.bytes[i])]);
        key.bytes = folded.data() + laidOut;
        laidOut += key.length;
    }
    folded.resize(laidOut);  // shrinking keeps the block where it is
    return sorted;
}

std::array<uint16_t, 256> KeyIndex::assignClasses(std::string_view folded) {
    // One class per folded byte that some key holds, so rows are as wide as
    // the keys' alphabet rather than 256.
    std::array<uint16_t, 256> classOfFolded{};
    for (const char c : folded) classOfFolded[static_cast<unsigned char>(c)] = 1;
    uint16_t classes = 1;  // class 0: a byte that no key holds
    for (auto& used : classOfFolded) used = used ? classes++ : 0;
    for (int byte = 0; byte < 256; ++byte) class_[byte] = classOfFolded[fold_[byte]];
    classes_ = classes;
    return classOfFolded;
}

void KeyIndex::layOutTrie(const std::vector<SortedKey>& sorted, const std::array<uint16_t, 256>& classOfFolded,
                          size_t foldedBytes) {
    // A node either ends a key or branches, so there are fewer than two
    // per key; the tails hold at most the keys' bytes.
    nodes_.assign(1, Node{});
    nodes_.reserve(2 * sorted.size() + 1);
    rows_.clear();
    labels_.clear();
    targets_.clear();
    tails_.clear();
    tails_.reserve(foldedBytes);

    // Each node stands for the run of keys [lo, hi) that begin with the same
    // `depth` bytes. Worked from a stack, so long shared prefixes cannot
    // exhaust the call stack.
    struct Work {
        uint32_t node;
        size_t lo, hi;
        uint32_t depth;
    };
    std::vector<Work> work{{0, 0, sorted.size(), 0}};
    std::vector<std::pair<unsigned char, size_t>> runs;  // first byte and start of each child's run
    while (!work.empty()) {
        const Work item = work.back();
        work.pop_back();
        const uint32_t id = item.node;
        const uint32_t depth = item.depth;
        size_t lo = item.lo;
        const size_t hi = item.hi;
        if (lo < hi && sorted[lo].length == depth) nodes_[id].first = sorted[lo++].listIndex;
        if (hi - lo <= 1) {
            Node& node = nodes_[id];
            node.kind = Node::Tail;
            node.at = static_cast<uint32_t>(tails_.size());
            if (lo < hi) {
                const std::string_view rest = sorted[lo].text().substr(depth);
                tails_.insert(tails_.end(), rest.begin(), rest.end());
                node.size = static_cast<uint32_t>(rest.size());
                node.tailKey = sorted[lo].listIndex;
            }
            continue;
        }
        const auto byteAt = [&](size_t i) { return static_cast<unsigned char>(sorted[i].bytes[depth]); };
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
        if (depth <= 1 || runs.size() * 4 >= classes_) {
            node.kind = Node::Row;
            node.at = static_cast<uint32_t>(rows_.size());
            rows_.resize(rows_.size() + classes_, 0);
            for (size_t run = 0; run < runs.size(); ++run)
                rows_[node.at + classOfFolded[runs[run].first]] = firstChild + static_cast<uint32_t>(run);
        } else {
            node.kind = Node::List;
            node.at = static_cast<uint32_t>(labels_.size());
            node.size = static_cast<uint32_t>(runs.size());
            for (size_t run = 0; run < runs.size(); ++run) {
                labels_.push_back(classOfFolded[runs[run].first]);
                targets_.push_back(firstChild + static_cast<uint32_t>(run));
            }
        }
        if (rows_.size() >= kNone || labels_.size() >= kNone)
            throw std::length_error("too many keys for the key index");
        for (size_t run = 0; run < runs.size(); ++run) {
            const size_t end = run + 1 < runs.size() ? runs[run + 1].second : hi;
            work.push_back({firstChild + static_cast<uint32_t>(run), runs[run].second, end, depth + 1});
        }
    }
}

template <typename Keys>
void KeyIndex::buildAutomaton(const Keys& keys) {
    cells_.clear();
    flush_.clear();
    pending_.clear();
    const uint32_t C = classes_;
    const size_t maxStates = kAutomatonCells / C;

    // Every distinct prefix of a folded key is a state; first holds the
    // earliest listed key ending there (keys are inserted in list order).
    std::vector<uint32_t> child(C, 0);  // C cells per state, 0 for none
    std::vector<uint32_t> first{kNone}, parent{0}, depth{0};
    std::vector<uint16_t> label{0};
    // Room for every state at once: a key of a million letters would
    // otherwise grow these a score of times, each a fresh mapping and copy.
    size_t bytes = 0;
    for (size_t i = 0; i < keys.size() && bytes < maxStates; ++i) bytes += keys[i].size();
    const size_t room = std::min(bytes + 1, maxStates);
    child.reserve(room * C);
    for (auto* list : {&first, &parent, &depth}) list->reserve(room);
    label.reserve(room);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].empty()) continue;
        uint32_t s = 0;
        for (const char ch : keys[i]) {
            const uint16_t c = class_[static_cast<unsigned char>(ch)];
            if (child[size_t{s} * C + c] == 0) {
                if (first.size() >= maxStates) return;  // too big: the walk serves
                const auto id = static_cast<uint32_t>(first.size());
                child[size_t{s} * C + c] = id;
                first.push_back(kNone);
                parent.push_back(s);
                depth.push_back(depth[s] + 1);
                label.push_back(c);
                child.resize(child.size() + C, 0);
            }
            s = child[size_t{s} * C + c];
        }
        if (first[s] == kNone) first[s] = static_cast<uint32_t>(i);
    }
    const size_t states = first.size();

    // States by depth: a state's steps use those of shallower states only.
    std::vector<uint32_t> order(states);
    for (uint32_t s = 0; s < states; ++s) order[s] = s;
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return depth[a] < depth[b]; });

    // best: the earliest listed key among the prefixes of the state's
    // stretch, the match decided when the stretch cannot go on. When it
    // cannot, that match is decided (or, without one, the stretch's first
    // character skipped) and the rest of the stretch is read again from the
    // root: resume is the state that reading reaches and resumeValue what it
    // adds. Both follow from the parent's in one step, as failure links do
    // in any multi-pattern automaton: a state that decides the same match as
    // its parent reads the parent's rest plus its own last character, and a
    // state that ends its own best key leaves nothing to read again. So the
    // build takes one step per state, however long the keys.
    std::vector<uint32_t> best(states, kNone), resume(states, 0);
    std::vector<int64_t> resumeValue(states, 0);
    std::vector<Cell> cells(states * C);
    std::vector<int64_t> flush(states, 0);
    for (const uint32_t s : order) {
        if (s == 0) {
            // At the root a character that starts no key is skipped.
            for (uint32_t c = 0; c < C; ++c) cells[c] = {child[c] * C, 0};
            continue;
        }
        const uint32_t p = parent[s];
        if (first[s] < best[p]) {
            best[s] = first[s];  // the whole stretch is the match: nothing to read again
        } else {
            best[s] = best[p];
            if (p != 0) {
                // The parent's rest, then this state's character; the rest
                // is shorter than the parent's stretch, so its state's
                // steps are made already.
                const Cell& step = cells[size_t{resume[p]} * C + label[s]];
                resume[s] = step.next / C;
                resumeValue[s] = resumeValue[p] + step.value;
            }
        }
        const uint32_t q = resume[s];
        const int64_t added = (best[s] == kNone ? 0 : values_[best[s]]) + resumeValue[s];
        flush[s] = added + flush[q];
        for (uint32_t c = 0; c < C; ++c) {
            Cell& cell = cells[size_t{s} * C + c];
            if (const uint32_t next = child[size_t{s} * C + c]) {
                cell = {next * C, 0};
                continue;
            }
            const Cell& after = cells[size_t{q} * C + c];
            const int64_t value = added + after.value;
            if (value > INT32_MAX || value < INT32_MIN) return;  // cannot be held: the walk serves
            cell = {after.next, static_cast<int32_t>(value)};
        }
    }
    cells_ = std::move(cells);
    flush_ = std::move(flush);
    pending_ = std::move(depth);
}

int32_t KeyIndex::total(std::string_view text, const std::function<void(size_t)>& progress) const {
    if (cells_.empty()) return walkTotal(text, 0, 0, progress);
    const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = begin + text.size();
    const auto* p = begin;
    const Cell* const cells = cells_.data();
    int64_t sum = 0;
    uint32_t state = 0;
    while (p < end) {
        size_t stretch = std::min<size_t>(static_cast<size_t>(end - p), kProgressStretch);
        const uint32_t pending = pending_[state / classes_];
        if (largestValue_ > 0) {
            // Every match covers at least one character, so the matches this
            // stretch and the end of the text decide (from the pending
            // characters and the stretch's own) move the total by at most
            // largestValue_ per character. Near the range's edge the walk
            // takes over with its check at every match.
            const int64_t headroom = std::min<int64_t>(INT32_MAX - sum, sum - int64_t{INT32_MIN});
            const int64_t characters = headroom / largestValue_ - pending;
            if (characters < static_cast<int64_t>(stretch)) {
                if (characters < 64) break;
                stretch = static_cast<size_t>(characters);
            }
        }
        for (const auto* stop = p + stretch; p < stop; ++p) {
            // The class's column first, so the step waits on one load only.
            const Cell& cell = (cells + class_[*p])[state];
            sum += cell.value;
            state = cell.next;
        }
        if (progress) progress(static_cast<size_t>(p - begin));
    }
    const uint32_t id = state / classes_;
    if (p < end) {
        const size_t from = static_cast<size_t>(p - begin) - pending_[id];
        return walkTotal(text, from, static_cast<int32_t>(sum), progress);
    }
    return static_cast<int32_t>(sum + flush_[id]);
}

int32_t KeyIndex::walkTotal(std::string_view text, size_t from, int32_t total,
                            const std::function<void(size_t)>& progress) const {
    size_t reported = from;
    for (size_t pos = from; pos < text.size();) {
        const Match match = firstMatch(text, pos);
        if (match) {
            total = checkedAdd(total, values_[match.key]);
            pos += match.length;
        } else {
            ++pos;
        }
        if (progress && pos - reported >= kProgressStretch) progress(reported = pos);
    }
    if (progress) progress(text.size());
    return total;
}

}  // namespace numerel
