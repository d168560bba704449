#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/key_list.h"

namespace numerel {

// Answers the question a greedy scan asks at every position of a text: which
// key of the list, tried in list order, is the first to match here? It gives
// the same answer as trying every key, with one table step per character of
// the text read: the keys form a trie, built once, whose nodes know the
// earliest list position of a key ending there.
//
// Built with the keys' values it also gives the scan's total. For tables of
// modest size that runs on an automaton which reads every character of the
// text exactly once: its state is the stretch read since the last decided
// match (a prefix of some key), and each step adds the values of the matches
// the new character decides. Larger tables take the trie walk.
class KeyIndex {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    struct Match {
        size_t key = npos;  // position of the key in the list given to build
        size_t length = 0;  // characters it covers
        explicit operator bool() const { return key != npos; }
    };

    KeyIndex();

    // Without case sensitivity a..z and A..Z are taken as equal; no other
    // byte is folded. An empty key never matches. Throws std::length_error
    // for more keys or key bytes than 32-bit positions can count.
    void build(const std::vector<std::string>& keys, bool caseSensitive);
    // As above, and prepares total(): values[k] is the value of keys[k].
    void build(const std::vector<std::string>& keys, bool caseSensitive, const std::vector<int32_t>& values);
    // The same for keys held in one block, as a big table loads them.
    void build(const KeyList& keys, bool caseSensitive, const std::vector<int32_t>& values);

    // The sum of the values of the keys the greedy scan matches in text:
    // at each position the first key in list order, its characters then
    // consumed; a character that starts no key is skipped. Needs the values
    // given to build. Throws IntegerOverflow as soon as a partial total leaves
    // the signed 32-bit range. progress, when given, is told the characters
    // done at least every 16 KiB of text.
    int32_t total(std::string_view text, const std::function<void(size_t done)>& progress = {}) const;

    // Whether total() runs on the automaton (for tests and measurements).
    bool hasAutomaton() const { return !cells_.empty(); }

    Match firstMatch(std::string_view text, size_t pos) const {
        Match match;
        if (pos >= text.size()) return match;
        const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
        const uint32_t key = matchAt(begin + pos, begin + text.size(), match.length);
        if (key != kNone) match.key = key;
        return match;
    }

private:
    static constexpr uint32_t kNone = UINT32_MAX;

    // A node is reached by the characters of a key prefix. Near the root and
    // where many keys branch, its children sit in a row with one cell per
    // character class (one load per step); elsewhere they are a short list.
    // Where only one key goes on, the rest of it is a tail compared in one go,
    // so memory follows the keys' bytes, not keys times the alphabet.
    struct Node {
        enum Kind : uint8_t { Row, List, Tail };
        uint32_t first = kNone;    // earliest list position of a key ending here
        uint32_t at = 0;           // Row: start in rows_; List: in labels_/targets_; Tail: in tails_
        uint32_t size = 0;         // List: children; Tail: characters
        uint32_t tailKey = kNone;  // Tail: list position of the key ending after the tail
        Kind kind = Tail;
    };

    // The earliest-listed key matching at `at`, or kNone; its length goes to
    // length. Walks down as far as the text follows the trie, keeping the
    // earliest key met on the way.
    uint32_t matchAt(const unsigned char* at, const unsigned char* end, size_t& length) const {
        uint32_t best = kNone;
        size_t bestLength = 0;
        const Node* node = nodes_.data();
        const unsigned char* p = at;
        for (;;) {
            if (node->kind == Node::Row) {
                if (p == end) break;
                const uint32_t next = rows_[node->at + class_[*p]];
                if (next == 0) break;
                node = &nodes_[next];
            } else if (node->kind == Node::List) {
                if (p == end) break;
                const uint16_t c = class_[*p];
                const uint16_t* labels = labels_.data() + node->at;
                uint32_t i = 0;
                while (i < node->size && labels[i] != c) ++i;
                if (i == node->size) break;
                node = &nodes_[targets_[node->at + i]];
            } else {
                const size_t n = node->size;
                if (node->tailKey < best && static_cast<size_t>(end - p) >= n) {
                    const unsigned char* tail = tails_.data() + node->at;
                    size_t i = 0;
                    while (i < n && fold_[p[i]] == tail[i]) ++i;
                    if (i == n) {
                        best = node->tailKey;
                        bestLength = static_cast<size_t>(p - at) + n;
                    }
                }
                break;
            }
            ++p;
            if (node->first < best) {
                best = node->first;
                bestLength = static_cast<size_t>(p - at);
            }
        }
        length = bestLength;
        return best;
    }

    std::vector<Node> nodes_;  // the root first
    std::vector<uint32_t> rows_;      // child node per class, 0 for none (the root is no child)
    std::vector<uint16_t> labels_;    // classes of list children, with targets_ beside them
    std::vector<uint32_t> targets_;
    std::vector<unsigned char> tails_;  // folded key rests
    std::array<uint16_t, 256> class_{};  // class of each text byte; 0 for bytes no key holds
    std::array<unsigned char, 256> fold_{};  // how keys were folded at build

    // The automaton: a row of one cell per class for each state, states
    // numbered by their row's first cell, the root's row first.
    struct Cell {
        uint32_t next;  // first cell of the next state's row
        int32_t value;  // values of the matches this step decides
    };
    // The trie is built in three stages: the keys folded, sorted and
    // without duplicates; the character classes of their bytes; the nodes.
    struct SortedKey;
    template <typename Keys>
    void buildTrie(const Keys& keys, bool caseSensitive);
    // folded receives the folded keys' bytes, in sorted order, that the
    // returned keys point into.
    template <typename Keys>
    std::vector<SortedKey> sortFoldedKeys(const Keys& keys, std::string& folded) const;
    std::array<uint16_t, 256> assignClasses(std::string_view folded);
    void layOutTrie(const std::vector<SortedKey>& sorted, const std::array<uint16_t, 256>& classOfFolded,
                    size_t foldedBytes);
    template <typename Keys>
    void buildWithValues(const Keys& keys, bool caseSensitive, const std::vector<int32_t>& values);
    template <typename Keys>
    void buildAutomaton(const Keys& keys);
    int32_t walkTotal(std::string_view text, size_t from, int32_t total,
                      const std::function<void(size_t)>& progress) const;

    std::vector<int32_t> values_;     // of each list position
    int64_t largestValue_ = 0;        // largest magnitude among values_
    uint32_t classes_ = 1;            // cells in a row
    std::vector<Cell> cells_;
    std::vector<int64_t> flush_;      // per state: what the pending stretch adds at the text's end
    std::vector<uint32_t> pending_;   // per state: characters read since the last decided match
};

}  // namespace numerel
