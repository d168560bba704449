// The block-held list must keep exactly the order and duplicate rule of the
// one-string-per-line list, whatever the bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/sorted_list.h"
#include "core/text.h"

using namespace numerel;
using Lines = std::vector<std::string>;

namespace {

Lines reference(const Lines& lines) {
    SortedTextList list;
    list.assign(lines);
    return list.lines();
}

std::string joined(const Lines& lines, const std::string& end) {
    std::string text;
    for (const auto& line : lines) text += line + end;
    return text;
}

// Lines that meet in their first eight bytes, differ only in case or in a
// NUL, are shorter than eight bytes, or carry bytes above 127.
Lines randomLines(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    const std::string alphabet = std::string("aAbB0=|_ [`{\x7f\xc3\xa9", 15) + std::string(1, '\0');
    Lines lines;
    for (size_t i = 0; i < count; ++i) {
        std::string line = (random() % 2) ? "00012=ab" : "";
        const size_t size = random() % 12;
        for (size_t j = 0; j < size; ++j) line += alphabet[random() % alphabet.size()];
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST(SortedLines, OrdersAndDropsEqualLinesAsTheStringListDoes) {
    const std::vector<Lines> cases = {
        {},
        {"b", "a", "B", "A"},
        {"00012=abcdefgh", "00012=ABCDEFGH", "00012=abcdefg", "00012=abcdefgH x"},
        {std::string("ab\0", 3), "ab", std::string("ab\0c", 4), "AB"},
        {"_x", "Zx", "zx", "[x", "`x"},
        {"\xc3\xa9", "\xc3\x89", "e", "E"},
        {"123456=x |", "12340=y |", "-00005=neg |", "00002=b |"},
    };
    for (const Lines& lines : cases) {
        SortedLines list;
        list.assign(lines);
        EXPECT_EQ(list.lines(), reference(lines));
        SortedLines fromText;
        EXPECT_EQ(fromText.assignText(joined(lines, "\r\n")), lines.size());
        EXPECT_EQ(fromText.lines(), reference(lines));
    }
}

TEST(SortedLines, LargeRandomListsMatchTheStringList) {
    // Large enough that the two halves are sorted on two threads.
    for (const unsigned seed : {1u, 2u, 3u}) {
        const Lines lines = randomLines(150000, seed);
        SortedLines list;
        list.assign(lines);
        EXPECT_EQ(list.lines(), reference(lines)) << "seed " << seed;
        EXPECT_EQ(list.lastSort(), std::thread::hardware_concurrency() > 1 ? SortRun::TwoCores : SortRun::OneCore);
    }
}

// The split size chosen by the test: a list of it or more is sorted on two
// cores (where there are two), a smaller one on one; a list in order is not
// sorted at all. Every way gives the string list's order.
namespace {

struct SortSplitCase {
    const char* name;
    size_t lines;
    size_t splitFrom;
    bool inOrder;
    SortRun expected;
};

class SortSplit : public ::testing::TestWithParam<SortSplitCase> {
protected:
    SortRun expectedHere() const {
        const SortRun expected = GetParam().expected;
        return expected == SortRun::TwoCores && std::thread::hardware_concurrency() < 2 ? SortRun::OneCore : expected;
    }
    Lines lines() const {
        Lines lines = randomLines(GetParam().lines, 7);
        if (GetParam().inOrder) lines = reference(lines);
        return lines;
    }
};

}  // namespace

TEST_P(SortSplit, TheWordListsLinesTakeThePathOfTheirSize) {
    const Lines given = lines();
    SortedLines list(GetParam().splitFrom);
    list.assignText(joined(given, "\r\n"));
    EXPECT_EQ(list.lastSort(), expectedHere());
    EXPECT_EQ(list.lines(), reference(given));
    const SortedLines copy = list;
    EXPECT_EQ(copy.lastSort(), expectedHere());
}

TEST_P(SortSplit, LinesSortedAsTheyComeTakeThePathOfTheirSize) {
    Lines sorted = lines();
    const Lines given = sorted;
    EXPECT_EQ(sortLinesNoCase(sorted, GetParam().splitFrom), expectedHere());
    Lines expected = given;
    std::stable_sort(expected.begin(), expected.end(), LessNoCase{});
    EXPECT_EQ(sorted, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SortSplit,
    ::testing::Values(SortSplitCase{"OneLineShortOfTheSplitOnOneCore", 99, 100, false, SortRun::OneCore},
                      SortSplitCase{"AtTheSplitOnTwoCores", 100, 100, false, SortRun::TwoCores},
                      SortSplitCase{"OddSizeAboveTheSplitOnTwoCores", 1001, 100, false, SortRun::TwoCores},
                      SortSplitCase{"InOrderAboveTheSplitNotSorted", 1001, 100, true, SortRun::AlreadyInOrder},
                      SortSplitCase{"TheProgramsSplitKeepsASmallListOnOneCore", 1001, kSortSplitFrom, false,
                                SortRun::OneCore}),
    [](const ::testing::TestParamInfo<SortSplitCase>& info) { return std::string(info.param.name); });

TEST(SortedLines, KeepsTheFirstOfEqualLinesOfTheText) {
    SortedLines list;
    EXPECT_EQ(list.assignText("Abc |\nb\r\nabc |\rABC |"), 4u);
    EXPECT_EQ(list.lines(), (Lines{"Abc |", "b"}));
}

TEST(SortedLines, AddsBesideTheBlockAndRefusesEqualLines) {
    SortedLines list;
    list.assignText("00003=c |\r\n00001=a |\r\n");
    EXPECT_TRUE(list.add("00002=b |"));
    EXPECT_FALSE(list.add("00002=B |"));
    EXPECT_FALSE(list.add("00001=A |"));
    EXPECT_TRUE(list.add("00012=abcdefgh"));
    EXPECT_TRUE(list.add("00012=abcdefg"));
    EXPECT_TRUE(list.contains("00012=ABCDEFG"));
    EXPECT_FALSE(list.contains("00012=abcdef"));
    EXPECT_EQ(list.lines(), (Lines{"00001=a |", "00002=b |", "00003=c |", "00012=abcdefg", "00012=abcdefgh"}));
    // Many short lines kept beside the block stay readable as more are added.
    for (int i = 0; i < 1000; ++i) list.add("x" + std::to_string(i));
    EXPECT_TRUE(list.contains("x0"));
    EXPECT_TRUE(list.contains("X999"));
    EXPECT_EQ(list.size(), 1005u);
}

TEST(SortedLines, CopiesAndMovesKeepTheLines) {
    SortedLines list;
    list.assignText("b\na\n");  // a text short enough to sit inside a string object
    list.add("c");
    const Lines expected{"a", "b", "c"};
    SortedLines copy = list;
    SortedLines moved = std::move(list);
    list.assignText("zz");  // reusing the moved-from list touches neither
    EXPECT_EQ(copy.lines(), expected);
    EXPECT_EQ(moved.lines(), expected);
    copy.add("d");
    EXPECT_EQ(moved.size(), 3u);
    EXPECT_EQ(copy.size(), 4u);
}

TEST(SortedLines, AssignsViewsIntoItself) {
    SortedLines list;
    list.assignText("b\na\nc\n");
    std::vector<std::string_view> views(list.begin(), list.end());
    views.pop_back();
    list.assign(views);
    EXPECT_EQ(list.lines(), (Lines{"a", "b"}));
}

TEST(SortedLines, WritesEveryLineWithCrLfInPieces) {
    // Lines longer than a piece are handed over whole.
    const Lines lines{std::string(3u << 20, 'x'), "a", std::string(700000, 'b'), std::string(700000, 'c')};
    SortedLines list;
    list.assign(lines);
    std::string written;
    size_t pieces = 0;
    EXPECT_TRUE(list.writeCrLf([&](std::string_view piece) {
        written.append(piece);
        ++pieces;
        return true;
    }));
    EXPECT_EQ(written, joined(reference(lines), "\r\n"));
    EXPECT_GT(pieces, 1u);
    // A sink that refuses stops the writing.
    size_t calls = 0;
    EXPECT_FALSE(list.writeCrLf([&](std::string_view) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2u);
}

TEST(SortedTextList, WhereCaseCountsOnlyEqualBytesAreOneLine) {
    SortedTextList list;
    list.assign({"lord", "LORD", "Lord", "lord", "ark"}, true);
    EXPECT_EQ(list.lines(), (Lines{"ark", "LORD", "Lord", "lord"}));
    list.assign({"lord", "LORD", "Lord", "ark"});
    EXPECT_EQ(list.lines(), (Lines{"ark", "lord"})) << "case ignored: the first stays";
}
