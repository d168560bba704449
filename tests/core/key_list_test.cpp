#include "core/key_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using numerel::KeyList;
using Lines = std::vector<std::string>;

namespace {

Lines linesOf(const KeyList& keys) { return Lines(keys.begin(), keys.end()); }

struct KeyListCase {
    const char* name;
    Lines keys;
    friend void PrintTo(const KeyListCase& c, std::ostream* os) { *os << c.name; }
};

class KeyListKeys : public testing::TestWithParam<KeyListCase> {};

}  // namespace

// Keys are cut from one block by their ends alone, so a key's bytes can be
// anything: an empty key, a NUL, a byte above 127 all come back as given.
TEST_P(KeyListKeys, GivesBackEveryKeyByteForByte) {
    const Lines& keys = GetParam().keys;
    KeyList list;
    for (const auto& key : keys) list.push_back(key);
    ASSERT_EQ(list.size(), keys.size());
    EXPECT_EQ(list.empty(), keys.empty());
    size_t bytes = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(list[i], keys[i]) << "key " << i;
        bytes += keys[i].size();
    }
    EXPECT_EQ(list.bytes(), bytes);
    EXPECT_EQ(linesOf(list), keys);
    EXPECT_EQ(list, KeyList(keys));
    EXPECT_EQ(list.end() - list.begin(), static_cast<std::ptrdiff_t>(keys.size()));
}

// Dropping the last key leaves the list as if it had never been added, so
// the next key starts where it started.
TEST_P(KeyListKeys, PopBackForgetsTheLastKeyAndItsBytes) {
    const Lines& keys = GetParam().keys;
    KeyList list(keys);
    list.push_back(std::string("dropped\0", 8));
    list.pop_back();
    EXPECT_EQ(list, KeyList(keys));
    list.push_back("after");
    Lines expected = keys;
    expected.push_back("after");
    EXPECT_EQ(linesOf(list), expected);
}

// The order a table is sorted into: at(i) of the result is key order[i].
TEST_P(KeyListKeys, ReorderedTakesTheKeysInTheGivenOrder) {
    const Lines& keys = GetParam().keys;
    std::vector<uint32_t> order;
    for (size_t i = keys.size(); i-- > 0;) order.push_back(static_cast<uint32_t>(i));
    if (!order.empty()) order.push_back(order.front());  // a key may be taken twice
    Lines expected;
    for (const uint32_t i : order) expected.push_back(keys[i]);
    EXPECT_EQ(linesOf(KeyList(keys).reordered(order)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyListKeys,
    testing::Values(KeyListCase{"NoKeys", {}},
                    KeyListCase{"OneLetter", {"a"}},
                    KeyListCase{"EmptyKeysAmongOthers", {"", "ab", "", "", "c", ""}},
                    KeyListCase{"NulBytesInsideAndAlone", {std::string("a\0b", 3), std::string(1, '\0'), "x"}},
                    KeyListCase{"BytesAbove127AndUtf8", {"\xE4\xFF", "שָׁלוֹם", "ἀγάπη"}},
                    KeyListCase{"KeyOfAMillionBytes", {"ab", std::string(1u << 20, 'z'), "c"}}),
    [](const testing::TestParamInfo<KeyListCase>& info) { return std::string(info.param.name); });

// A key made in place is whatever the writer appended; nothing appended is
// an empty key, which the list keeps like any other.
TEST(KeyListAppend, KeyIsWhatTheWriterAppended) {
    KeyList list;
    list.push_back("first");
    EXPECT_EQ(list.append([](std::string& block) { block += "se"; block += "cond"; }), "second");
    EXPECT_EQ(list.append([](std::string&) {}), "");
    EXPECT_EQ(linesOf(list), (Lines{"first", "second", ""}));
}
