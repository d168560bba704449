#include "import/results.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace numerel {
namespace {

using Lines = std::vector<std::string>;

TEST(MergeResults, SortsBothListsTogetherAndAddsNoLineShownAlready) {
    size_t alreadyShown = 0;
    const Lines shown = {"00012=bath ", "00007=cat | pet", "00012=BATH ", "00009=Ox "};
    const Lines merged = funcMergeResults({"00012=bath ", "00003=ab ", "00009=ox "}, shown, false, &alreadyShown);
    // A new line equal to a shown one, case ignored, is not added; the shown
    // list's own lines stay as they are.
    EXPECT_EQ(merged, (Lines{"00003=ab ", "00007=cat | pet", "00009=Ox ", "00012=bath ", "00012=BATH "}));
    EXPECT_EQ(alreadyShown, 2u);
    // Where case counts, only a line equal byte for byte is shown already.
    const Lines caseCounts = funcMergeResults({"00012=bath ", "00009=ox "}, shown, true, &alreadyShown);
    EXPECT_EQ(caseCounts, (Lines{"00007=cat | pet", "00009=ox ", "00009=Ox ", "00012=bath ", "00012=BATH "}));
    EXPECT_EQ(alreadyShown, 1u);
}

TEST(MergeResults, UsesTheProgramsCaseInsensitiveOrder) {
    EXPECT_EQ(funcMergeResults({"b", "C"}, {"A", "a2"}), (Lines{"A", "a2", "b", "C"}));
    EXPECT_EQ(funcMergeResults({}, {"z", "y"}), (Lines{"y", "z"}));
    EXPECT_EQ(funcMergeResults({"y"}, {}), (Lines{"y"}));
}

TEST(ValuePrefix, FiveDigitsAtLeastAndTheSignFirst) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "00000="},      {12, "00012="},         {99999, "99999="},
        {123456, "123456="}, {-7, "-00007="},        {INT32_MIN, "-2147483648="},
        {INT32_MAX, "2147483647="},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(funcValuePrefix(value), text) << value;
}

struct FindCase {
    const char* name;
    std::string text;
    std::string what;
    size_t from;
    size_t expected;
    friend void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }
};

class FindFolded : public ::testing::TestWithParam<FindCase> {};

constexpr size_t npos = std::string::npos;

TEST_P(FindFolded, FindsFromThePositionFoldingOnlyAsciiLetters) {
    const FindCase& c = GetParam();
    EXPECT_EQ(funcFindFolded<char>(c.text, c.what, c.from), c.expected);
    // The same search on shown text, one character per byte here.
    const std::u16string text(c.text.begin(), c.text.end()), what(c.what.begin(), c.what.end());
    EXPECT_EQ(funcFindFolded<char16_t>(text, what, c.from), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindFolded,
    ::testing::Values(
        FindCase{"AtTheVeryStart", "Bath\nbath", "bath", 0, 0},
        FindCase{"CaseFoldedBothWays", "xxBATH", "bAtH", 0, 2},
        FindCase{"MatchStartingAtThePosition", "bath bath", "bath", 5, 5},
        FindCase{"ContinuesAfterAMatch", "bath bath", "bath", 1, 5},
        FindCase{"NeverWraps", "bath bath", "bath", 6, npos},
        FindCase{"PositionPastTheEnd", "bath", "b", 10, npos},
        FindCase{"EmptySearchTextIsNeverFound", "bath", "", 0, npos},
        FindCase{"LongerThanTheRest", "bath", "bath", 1, npos},
        FindCase{"NonLettersAreNotFolded", "[@", "{`", 0, npos},
        FindCase{"BytesAboveAsciiAreNotFolded", "caf\xC9", "caf\xE9", 0, npos},
        FindCase{"ValueInsideALongerNumber", "100012=x\n00012=y", "00012=", 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FindFolded, OnlyAsciiLettersFoldInShownText) {
    EXPECT_EQ(funcFindFolded<char16_t>(u"\u00C9t\u00E9", u"\u00E9", 0), 2u);
    EXPECT_EQ(funcFindFolded<char16_t>(u"\u05D0\u05D1A", u"\u05D1a", 0), 1u);
}

TEST(UnquoteArgument, RemovesEnclosingDoubleQuotesOnly) {
    EXPECT_EQ(funcUnquoteArgument("\"/home/u/My Tables/kjv.tab\""), "/home/u/My Tables/kjv.tab");
    EXPECT_EQ(funcUnquoteArgument("/tmp/a.tab"), "/tmp/a.tab");
    EXPECT_EQ(funcUnquoteArgument("\"a\"b\""), "a\"b");
    EXPECT_EQ(funcUnquoteArgument("\""), "\"");
    EXPECT_EQ(funcUnquoteArgument("\"\""), "");
}

}  // namespace
}  // namespace numerel
