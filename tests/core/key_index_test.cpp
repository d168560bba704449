#include "core/key_index.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/text.h"

using numerel::KeyIndex;
using Keys = std::vector<std::string>;

namespace {

// Every key tried in list order, as a scan without an index would.
KeyIndex::Match tryEveryKey(const Keys& keys, bool caseSensitive, std::string_view text, size_t pos) {
    for (size_t k = 0; k < keys.size(); ++k) {
        const std::string& key = keys[k];
        if (key.empty() || key.size() > text.size() - pos) continue;
        const std::string_view slice = text.substr(pos, key.size());
        if (caseSensitive ? slice == key : numerel::equalNoCase(slice, key)) return {k, key.size()};
    }
    return {};
}

KeyIndex indexOf(const Keys& keys, bool caseSensitive) {
    KeyIndex index;
    index.build(keys, caseSensitive);
    return index;
}

}  // namespace

struct IndexCase {
    const char* name;
    Keys keys;
    bool caseSensitive;
    const char* text;
    size_t pos;
    size_t key;  // KeyIndex::npos when nothing matches
    size_t length;
    friend void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }
};

class KeyIndexMatch : public testing::TestWithParam<IndexCase> {};

TEST_P(KeyIndexMatch, FindsTheFirstKeyInListOrder) {
    const IndexCase& c = GetParam();
    const KeyIndex::Match match = indexOf(c.keys, c.caseSensitive).firstMatch(c.text, c.pos);
    EXPECT_EQ(match.key, c.key);
    EXPECT_EQ(match.length, match ? c.length : 0);
}

constexpr size_t none = KeyIndex::npos;

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyIndexMatch,
    testing::Values(IndexCase{"LongestFirstList", {"th", "t", "h"}, false, "th", 0, 0, 2},
                    IndexCase{"ShortKeyListedFirstWins", {"t", "th"}, false, "th", 0, 0, 1},
                    IndexCase{"LongerKeyWhenShortDoesNotFit", {"ta", "th", "t"}, false, "thx", 0, 1, 2},
                    IndexCase{"KeyPastTheEndDoesNotMatch", {"abc", "a"}, false, "xab", 1, 1, 1},
                    IndexCase{"AtTheLastCharacter", {"b"}, false, "ab", 1, 0, 1},
                    IndexCase{"PositionPastTheEnd", {"a"}, false, "a", 1, none, 0},
                    IndexCase{"NoKeyStartsHere", {"a", "b"}, false, "c", 0, none, 0},
                    IndexCase{"FoldedWithoutCase", {"AB"}, false, "xaB", 1, 0, 2},
                    IndexCase{"ExactWithCase", {"AB", "ab"}, true, "ab", 0, 1, 2},
                    IndexCase{"CaseSensitiveMiss", {"A"}, true, "a", 0, none, 0},
                    IndexCase{"HighBytesNotFolded", {"\xE4"}, false, "\xC4", 0, none, 0},
                    IndexCase{"HighBytesMatchThemselves", {"\xE4x"}, false, "\xE4X", 0, 0, 2},
                    IndexCase{"EqualKeysGiveTheFirst", {"b", "a", "A", "a"}, false, "a", 0, 1, 1},
                    IndexCase{"EmptyKeyNeverMatches", {"", "a"}, false, "a", 0, 1, 1},
                    IndexCase{"NoKeys", {}, false, "a", 0, none, 0}),
    [](const testing::TestParamInfo<IndexCase>& info) { return std::string(info.param.name); });

TEST(KeyIndex, SameAsTryingEveryKeyInListOrder) {
    // Small alphabets make keys share prefixes, repeat and differ only in case;
    // the lists are in random order, not longest first.
    std::mt19937 random(77);
    const std::string alphabet = "aAbB\xE4\xC4\x01";
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n)(random); };
    auto word = [&](size_t maxLength) {
        std::string out(pick(maxLength), ' ');
        for (char& c : out) c = alphabet[pick(alphabet.size() - 1)];
        return out;
    };
    for (int round = 0; round < 2000; ++round) {
        Keys keys(pick(10));
        for (auto& key : keys) key = word(4);
        const bool caseSensitive = pick(1) == 1;
        const KeyIndex index = indexOf(keys, caseSensitive);
        const std::string text = word(12);
        for (size_t pos = 0; pos <= text.size(); ++pos) {
            const KeyIndex::Match expected = tryEveryKey(keys, caseSensitive, text, pos);
            const KeyIndex::Match got = index.firstMatch(text, pos);
            ASSERT_EQ(got.key, expected.key) << "round " << round << " pos " << pos;
            ASSERT_EQ(got.length, expected.length) << "round " << round << " pos " << pos;
        }
    }
}

TEST(KeyIndex, RebuildingForgetsTheOldKeys) {
    KeyIndex index;
    index.build({"ab", "c"}, false);
    index.build({"x"}, true);
    EXPECT_FALSE(index.firstMatch("ab", 0));
    EXPECT_FALSE(index.firstMatch("c", 0));
    EXPECT_FALSE(index.firstMatch("X", 0));
    EXPECT_EQ(index.firstMatch("x", 0).key, 0u);
}

// ---- Totals ------------------------------------------------------------------

namespace {

// The greedy scan with every key tried in list order; nullopt once a partial
// total leaves the signed 32-bit range.
std::optional<int32_t> totalByTryingEveryKey(const Keys& keys, bool caseSensitive,
                                             const std::vector<int32_t>& values, std::string_view text) {
    int64_t total = 0;
    for (size_t pos = 0; pos < text.size();) {
        const KeyIndex::Match match = tryEveryKey(keys, caseSensitive, text, pos);
        if (!match) {
            ++pos;
            continue;
        }
        total += values[match.key];
        if (total > INT32_MAX || total < INT32_MIN) return std::nullopt;
        pos += match.length;
    }
    return static_cast<int32_t>(total);
}

std::optional<int32_t> totalOf(const KeyIndex& index, std::string_view text) {
    try {
        return index.total(text);
    } catch (const numerel::IntegerOverflow&) {
        return std::nullopt;
    }
}

}  // namespace

struct TotalCase {
    const char* name;
    Keys keys;
    std::vector<int32_t> values;
    bool caseSensitive;
    std::string text;
    std::optional<int32_t> total;  // nullopt: integer overflow
    friend void PrintTo(const TotalCase& c, std::ostream* os) { *os << c.name; }
};

class KeyIndexTotal : public testing::TestWithParam<TotalCase> {};

TEST_P(KeyIndexTotal, AddsTheValuesOfTheGreedyMatches) {
    const TotalCase& c = GetParam();
    KeyIndex index;
    index.build(c.keys, c.caseSensitive, c.values);
    EXPECT_EQ(totalOf(index, c.text), c.total);
    // The reference agrees, so the expectation itself is the scan's answer.
    EXPECT_EQ(totalByTryingEveryKey(c.keys, c.caseSensitive, c.values, c.text), c.total);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyIndexTotal,
    testing::Values(
        // Of equal keys the first listed counts, also when they differ in case only.
        TotalCase{"EqualKeysFirstListedWins", {"ab", "ab", "AB"}, {1, 10, 100}, false, "abAB", 2},
        TotalCase{"EqualKeysCaseSensitive", {"ab", "AB", "ab"}, {1, 10, 100}, true, "abAB", 11},
        // Keys of equal length, listed in either order: each matches only itself.
        TotalCase{"EqualLengthKeys", {"ba", "ab"}, {1, 10}, false, "abba", 11},
        // A shorter key listed first wins over a longer one matching at the same place.
        TotalCase{"ShortListedFirst", {"t", "th"}, {1, 10}, false, "thth", 2},
        // The longer key would match but the text goes on differently: the
        // automaton must fall back to the short key and read the rest again.
        TotalCase{"FallBackAndReadAgain", {"abcd", "a", "bc", "c"}, {1000, 1, 20, 300}, false, "abcx", 21},
        TotalCase{"FallBackAtTheEnd", {"abcd", "a", "bc", "c"}, {1000, 1, 20, 300}, false, "abc", 21},
        TotalCase{"NoKeyAlongTheWay", {"abcd", "d"}, {1000, 4}, false, "abcabcd", 1000},
        // Only A-Z fold; the bytes just beside them and above 126 do not.
        TotalCase{"FoldsLettersOnly", {"a", "z", "@", "[", "`", "{"}, {1, 2, 4, 8, 16, 32}, false, "AZ@[`{", 63},
        TotalCase{"NeighboursDoNotFold", {"@", "[", "`", "{"}, {1, 2, 4, 8}, false, "`{@[", 15},
        TotalCase{"HighBytesNotFolded", {"\xE4", "\xC4"}, {1, 10}, false, "\xC4\xE4\xC4", 21},
        TotalCase{"HighBytesAsKeys", {"\x80\xFF", "\xFF"}, {5, 7}, true, "\xFF\x80\xFF\xFF", 19},
        TotalCase{"CaseSensitiveIgnoresOtherCase", {"A"}, {1}, true, "aAa", 1},
        // A key that is the whole text, and one a character longer than it.
        TotalCase{"KeyIsTheWholeText", {"bath", "b", "a"}, {400, 1, 2}, false, "BATH", 400},
        TotalCase{"KeyLongerThanTheText", {"baths", "b", "a"}, {400, 1, 2}, false, "bath", 3},
        // Keys sharing a long prefix, differing only at its end.
        TotalCase{"LongSharedPrefix",
                  {std::string(300, 'q') + "x", std::string(300, 'q') + "y", "q"},
                  {1000, 2000, 1},
                  false,
                  std::string(300, 'q') + "y" + std::string(299, 'q') + "x",
                  2000 + 299},
        TotalCase{"EmptyText", {"a"}, {1}, false, "", 0},
        TotalCase{"NoKeys", {}, {}, false, "abc", 0},
        // The total leaves the range only in the middle: an error, though the end is back inside.
        TotalCase{"OverflowInTheMiddle", {"a", "b"}, {2147483647, -5}, false, "bab", 2147483637},
        TotalCase{"OverflowDespiteLaterNegative", {"a", "b"}, {2147483647, -5}, false, "aab", std::nullopt},
        TotalCase{"OverflowWithinOneStep", {"abc", "a", "b"}, {1, 2147483647, 1}, false, "abx", std::nullopt},
        TotalCase{"NegativeEdge", {"a"}, {INT32_MIN}, false, "a", INT32_MIN},
        TotalCase{"BelowTheRange", {"a", "b"}, {INT32_MIN, -1}, false, "ab", std::nullopt}),
    [](const testing::TestParamInfo<TotalCase>& info) { return std::string(info.param.name); });

TEST(KeyIndex, TotalsSameAsTryingEveryKeyWithAndWithoutTheAutomaton) {
    // Random lists in random order over a small alphabet, with values large
    // enough now and then to reach the edge of the range; the big lists do
    // not fit the automaton and take the walk.
    std::mt19937 random(99);
    const std::string alphabet = "aAbB\xE4\xC4\x01";
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n)(random); };
    auto word = [&](size_t maxLength) {
        std::string out(pick(maxLength), ' ');
        for (char& c : out) c = alphabet[pick(alphabet.size() - 1)];
        return out;
    };
    int withAutomaton = 0;
    int withWalk = 0;
    for (int round = 0; round < 600; ++round) {
        const bool big = round % 20 == 0;
        Keys keys(big ? 40000 + pick(1000) : pick(12));
        for (auto& key : keys) key = word(big ? 12 : 5);
        std::vector<int32_t> values(keys.size());
        for (auto& value : values)
            value = pick(9) == 0 ? static_cast<int32_t>(random()) : static_cast<int32_t>(pick(2000)) - 1000;
        const bool caseSensitive = pick(1) == 1;
        KeyIndex index;
        index.build(keys, caseSensitive, values);
        (index.hasAutomaton() ? withAutomaton : withWalk)++;
        for (int text = 0; text < (big ? 20 : 5); ++text) {
            const std::string t = word(40);
            ASSERT_EQ(totalOf(index, t), totalByTryingEveryKey(keys, caseSensitive, values, t))
                << "round " << round << " text " << text;
        }
    }
    EXPECT_GT(withAutomaton, 0);
    EXPECT_GT(withWalk, 0);
}

TEST(KeyIndex, LongTextNearTheEdgeOfTheRange) {
    // A total that creeps up to the range's edge over a long text, where the
    // automaton hands over to the walk, and one that passes it.
    KeyIndex index;
    index.build({"ab", "a"}, false, {1000000, 1});
    ASSERT_TRUE(index.hasAutomaton());
    std::string text;
    for (int i = 0; i < 2147; ++i) text += "ab ";  // 2,147,000,000
    text += std::string(483647, 'a');              // up to 2,147,483,647 exactly
    EXPECT_EQ(totalOf(index, text), INT32_MAX);
    EXPECT_EQ(totalByTryingEveryKey({"ab", "a"}, false, {1000000, 1}, text), INT32_MAX);
    EXPECT_EQ(totalOf(index, text + "a"), std::nullopt);
    // The same text reaches every progress report up to its end.
    std::vector<size_t> done;
    index.total(text, [&](size_t characters) { done.push_back(characters); });
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(done.back(), text.size());
}

TEST(KeyIndex, AVeryLongKeyBuildsTheAutomatonAndKeepsItsTotals) {
    // Keys of one repeated letter give the automaton a state for every
    // letter, and each state's stretch, after its first letter is decided,
    // has to be read again: once done by rereading it whole, which took
    // minutes for keys of this length.
    const size_t n = 100000;
    const Keys keys{std::string(n, 'a'), std::string(n - 1, 'a') + "b", "aaab", "a"};
    const std::vector<int32_t> values{7000, 500, 30, 1};
    KeyIndex index;
    index.build(keys, false, values);
    ASSERT_TRUE(index.hasAutomaton());
    for (const std::string& text : {std::string(n + n / 2, 'a'), std::string(n - 1, 'a') + "b",
                                    std::string(n - 2, 'A') + "b", std::string(n - 3, 'a') + "b" + std::string(10, 'a'),
                                    std::string(2 * n + 3, 'a') + "b", std::string(n + 2, 'a') + "ab"})
        EXPECT_EQ(totalOf(index, text), totalByTryingEveryKey(keys, false, values, text)) << text.size();
}

TEST(KeyIndex, AHundredThousandKeysWithALongSharedPrefixAreEachFoundWhole) {
    // 100,000 keys of 40 characters: a table without a key cap. Each key
    // must be found whole, and a text that stops one character short of a
    // key must not match it.
    std::mt19937 random(3);
    Keys keys(100000);
    std::vector<int32_t> values(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
        keys[k] = std::string(30, 'k');  // a long shared prefix
        for (int i = 0; i < 10; ++i) keys[k] += static_cast<char>('a' + random() % 26);
        values[k] = static_cast<int32_t>(k + 1);
    }
    KeyIndex index;
    index.build(keys, false, values);
    for (size_t k = 0; k < keys.size(); k += 997) {
        const KeyIndex::Match match = index.firstMatch(keys[k], 0);
        ASSERT_TRUE(match);
        // Equal random keys may occur; the first listed one is the answer.
        EXPECT_EQ(keys[match.key], keys[k]);
        EXPECT_LE(match.key, k);
        EXPECT_EQ(index.total(keys[k]), values[match.key]);
        EXPECT_FALSE(index.firstMatch(std::string_view(keys[k]).substr(0, 39), 0));
    }
}
