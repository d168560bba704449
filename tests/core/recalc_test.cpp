#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>

#include "core/errors.h"
#include "core/lines.h"
#include "core/recalc.h"
#include "tests/support/temp_dir.h"

using namespace numerel;
using Lines = std::vector<std::string>;

namespace {

EvalTable smallTable() { return buildEvalTable({"; note", "a=1", "b=2", "th=400", "big=100000", "n=-5"}); }

}  // namespace

struct LineCase {
    const char* name;
    std::string line;
    std::string expected;  // empty: dropped
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class RecalcLine : public testing::TestWithParam<LineCase> {};

TEST_P(RecalcLine, NewValueFieldThenTheEntryUnchanged) {
    EXPECT_EQ(recalcLine(GetParam().line, smallTable()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RecalcLine,
    testing::Values(
        LineCase{"StaleValueReplaced", "00007=bath | my note", "00403=bath | my note"},
        LineCase{"NoEqualsNoSeparator", "bath", "00403=bath"},
        LineCase{"NoEqualsKeepsTheDescription", "bath | typed by hand", "00403=bath | typed by hand"},
        // The first "=" ends the value part even inside the description.
        LineCase{"EqualsOnlyInTheDescription", "zz | x=ab", "00003=ab"},
        LineCase{"DescriptionNotEvaluated", "00001=a | bbbb", "00001=a | bbbb"},
        LineCase{"CaseIgnoredForALowerCaseTable", "1=BaTh |", "00403=BaTh |"},
        LineCase{"ZeroValuedWordDropped", "00005=xyz | a b", ""},
        LineCase{"EmptyLineDropped", "", ""},
        LineCase{"OnlyADescriptionDropped", "00003=| ab", ""},
        LineCase{"SixDigitsInFull", "1=big |", "100000=big |"},
        LineCase{"NegativeValuePadded", "1=n |", "-00005=n |"},
        LineCase{"EqualsFarIntoTheLine", std::string(300, 'x') + "=ab |", "00003=ab |"},
        LineCase{"LaterEqualsStayInTheEntry", "9=a=b |", "00003=a=b |"}),
    [](const auto& info) { return info.param.name; });

TEST(RecalcWordList, ReplacesTheListSortedWithoutEqualLines) {
    WordList words;
    for (const char* line : {"00001=ab |", "00099=AB |", "00050=zzz | never", "bath | note", "b"}) words.add(line);
    const RecalcCounts counts = recalculateWordList(words, smallTable());
    // "ab" and "AB" now make equal lines; the one that came first stays.
    EXPECT_EQ(words.lines().lines(), (Lines{"00002=b", "00003=ab |", "00403=bath | note"}));
    EXPECT_EQ(counts.kept, 3u);
    EXPECT_EQ(counts.dropped, 2u);
    EXPECT_TRUE(words.changed());
}

TEST(RecalcWordList, APointedWordKeepsItsMarksAsTyped) {
    // Shin with shin dot then hiriq, typed so: recalculated, the bytes stay.
    const EvalTable hebrew = buildEvalTable({"ש=300", "ל=30"});
    WordList words;
    EXPECT_TRUE(words.add("00001=ש\u05C1\u05B4ל | peace"));
    recalculateWordList(words, hebrew);
    ASSERT_EQ(words.lines().size(), 1u);
    EXPECT_EQ(words.lines()[0], "00330=ש\u05C1\u05B4ל | peace");
}

TEST(RecalcWordList, AnEmptyListIsLeftAlone) {
    WordList words;
    const RecalcCounts counts = recalculateWordList(words, smallTable());
    EXPECT_EQ(counts.kept, 0u);
    EXPECT_EQ(counts.dropped, 0u);
    EXPECT_FALSE(words.changed());
}

TEST(RecalcWordList, AnOverflowLeavesTheListAsItWas) {
    TempDir dir;
    const std::string gdb = dir.write("t.gdb", "00001=a |\r\n00002=ab |\r\n00003=b |\r\n");
    WordList words;
    ASSERT_EQ(words.load(gdb), WordListLoad::Loaded);
    const Lines before = words.lines().lines();
    const EvalTable table = buildEvalTable({"a=2147483647", "b=1"});
    EXPECT_THROW(recalculateWordList(words, table), IntegerOverflow);
    EXPECT_EQ(words.lines().lines(), before);
    EXPECT_FALSE(words.changed());
}

TEST(RecalcWordList, NothingReachesTheFileBeforeTheSave) {
    TempDir dir;
    const std::string original = "00009=ab |\r\n00001=zzz |\r\n";
    const std::string gdb = dir.write("t.gdb", original);
    WordList words;
    ASSERT_EQ(words.load(gdb), WordListLoad::Loaded);
    recalculateWordList(words, smallTable());
    EXPECT_EQ(TempDir::read(gdb), original);
    EXPECT_TRUE(words.save());
    EXPECT_EQ(TempDir::read(gdb), "00003=ab |\r\n");
}

struct ZeroDropCase {
    const char* name;
    size_t worthZero, lines;
    bool most;
    friend void PrintTo(const ZeroDropCase& c, std::ostream* os) { *os << c.name; }
};

class ZeroDrop : public testing::TestWithParam<ZeroDropCase> {};

TEST_P(ZeroDrop, EveryLineOrMoreThanHalfOfTenOrMoreIsMost) {
    EXPECT_EQ(dropsMostOfTheList(GetParam().worthZero, GetParam().lines), GetParam().most);
}

INSTANTIATE_TEST_SUITE_P(
    Recalc, ZeroDrop,
    testing::Values(ZeroDropCase{"EmptyList", 0, 0, false}, ZeroDropCase{"NoneOfOne", 0, 1, false},
                    ZeroDropCase{"TheOneLine", 1, 1, true}, ZeroDropCase{"ThreeOfFiveInAShortList", 3, 5, false},
                    ZeroDropCase{"AllOfAShortList", 5, 5, true}, ZeroDropCase{"HalfOfTen", 5, 10, false},
                    ZeroDropCase{"SixOfTen", 6, 10, true}, ZeroDropCase{"FiveOfNine", 5, 9, false},
                    ZeroDropCase{"AllOfAMillion", 1000000, 1000000, true}),
    [](const auto& info) { return info.param.name; });

// A Hebrew table met by an English list: every word totals 0.
TEST(RecalcWordList, ATableThatWouldEmptyTheListAsksFirstAndNoLeavesItAsItWas) {
    const EvalTable hebrew = buildEvalTable({"\xd7\x90=1", "\xd7\x91=2"});
    TempDir dir;
    const std::string original = "00003=ab |\r\n00403=bath | note\r\n";
    const std::string gdb = dir.write("t.gdb", original);
    for (const bool agreed : {false, true}) {
        WordList words;
        ASSERT_EQ(words.load(gdb), WordListLoad::Loaded);
        size_t askedZero = 0, askedLines = 0;
        const RecalcCounts counts = recalculateWordList(words, hebrew, [&](size_t worthZero, size_t lines) {
            askedZero = worthZero;
            askedLines = lines;
            return agreed;
        });
        EXPECT_EQ(askedZero, 2u);
        EXPECT_EQ(askedLines, 2u);
        EXPECT_EQ(counts.refused, !agreed);
        EXPECT_EQ(words.changed(), agreed);
        EXPECT_EQ(words.lines().size(), agreed ? 0u : 2u);
    }
    // Without anyone to ask, the list stays.
    WordList words;
    ASSERT_EQ(words.load(gdb), WordListLoad::Loaded);
    EXPECT_TRUE(recalculateWordList(words, hebrew).refused);
    EXPECT_FALSE(words.changed());

    const std::optional<RecalcCounts> file = recalculateWordListFile(gdb, hebrew);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->refused);
    EXPECT_EQ(file->worthZero, 2u);
    EXPECT_EQ(TempDir::read(gdb), original);
    const std::optional<RecalcCounts> forced = recalculateWordListFile(gdb, hebrew, [](size_t, size_t) { return true; });
    ASSERT_TRUE(forced);
    EXPECT_FALSE(forced->refused);
    EXPECT_EQ(TempDir::read(gdb), "");
}

namespace {

// What loading the file whole, recalculating and saving writes.
std::string recalculatedWhole(const TempDir& dir, const std::string& bytes, const EvalTable& table) {
    const std::string file = dir.write("whole.gdb", bytes);
    WordList words;
    words.lockAndLoad(file);
    recalculateWordList(words, table);
    words.save();
    return TempDir::read(file);
}

}  // namespace

TEST(RecalcWordListFile, WritesTheBytesOfTheWholeListWayForAListInOrder) {
    const std::vector<std::string> files = {
        // Values change the order; words worth 0 now go; two lines become equal.
        "00001=th |\r\n00002=b | two\r\n00003=ab |\r\n00004=xyz |\r\n00400=a |\r\n00401=A |\n",
        // No "=" at all, a description with "=", other line ends, no last line end.
        "00001=n\nbath\rzz | x=ab",
        // Bytes above 127 and a NUL kept as they are.
        std::string("00001=a\xc3\xa9 |\r\n00002=b\0b |", 22),
    };
    for (const std::string& bytes : files) {
        TempDir dir;
        const std::string expected = recalculatedWhole(dir, bytes, smallTable());
        const std::string file = dir.write("t.gdb", bytes);
        const auto counts = recalculateWordListFile(file, smallTable());
        ASSERT_TRUE(counts.has_value());
        EXPECT_EQ(TempDir::read(file), expected);
        EXPECT_EQ(counts->kept, splitLines(expected).size());
        EXPECT_EQ(counts->kept + counts->dropped, splitLines(bytes).size());
    }
}

namespace {

// Case counts in this table: "A" and "a" differ, "ZZZ" leaves the 32-bit range.
EvalTable caseTable() { return buildEvalTable({"a=1", "A=2", "b=3", "th=400", "Z=1000000000"}); }

// The whole-list way's bytes, or nothing when it threw.
std::optional<std::string> wholeOrThrown(const std::string& bytes, const EvalTable& table) {
    TempDir dir;
    try {
        return recalculatedWhole(dir, bytes, table);
    } catch (const IntegerOverflow&) {
        return std::nullopt;
    }
}

// The file way beside the whole-list way on one list: the same bytes and
// counts, or both throw and the file is as it was.
void expectTheWholeListWay(const std::string& bytes, const EvalTable& table) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    const std::optional<std::string> expected = wholeOrThrown(bytes, table);
    TempDir dir;
    const std::string file = dir.write("t.gdb", bytes);
    if (!expected) {
        EXPECT_THROW(recalculateWordListFile(file, table), IntegerOverflow);
        EXPECT_EQ(TempDir::read(file), bytes);
        return;
    }
    const auto counts = recalculateWordListFile(file, table);
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(TempDir::read(file), *expected);
    EXPECT_EQ(counts->kept, splitLines(*expected).size());
    EXPECT_EQ(counts->kept + counts->dropped, splitLines(bytes).size());
}

}  // namespace

TEST(RecalcWordListFile, ListsOutOfOrderGetTheBytesOfTheWholeListWay) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string expected;
        EvalTable table = caseTable();
    };
    const std::vector<Case> cases = {
        {"reversed", "00002=b |\r\n00001=a |\r\n", "00001=a |\r\n00003=b |\r\n"},
        {"equal lines: the first in the file stays", "00009=b |\r\n00001=a | x\r\n00001=A | X\r\n",
         "00001=a | x\r\n00003=b |\r\n"},
        // Both become equal; the one whose old line sorts first stays, not
        // the first in the file.
        {"equal new lines", "00009=ab | x\r\n00001=AB | X\r\n", "00003=AB | X\r\n", smallTable()},
        // Equal old lines (case ignored) that a case-sensitive table values
        // apart: the later one was never there.
        {"equal old lines valued apart", "00005=ab |\r\n00001=b |\r\n00005=AB |\r\n",
         "00003=b |\r\n00004=ab |\r\n"},
        // The later of two equal lines would overflow; it is dropped unread.
        {"overflow in a dropped line", "00002=b |\r\n00001=zzz |\r\n00001=ZZZ |\r\n", "00003=b |\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(wholeOrThrown(c.bytes, c.table), c.expected);
        expectTheWholeListWay(c.bytes, c.table);
    }
    // A kept line that overflows still fails the whole recalculation.
    expectTheWholeListWay("00002=b |\r\n00001=ZZZ |\r\n00001=a |\r\n", caseTable());
    ASSERT_FALSE(wholeOrThrown("00002=b |\r\n00001=ZZZ |\r\n", caseTable()).has_value());
}

TEST(RecalcWordListFile, RandomListsGetTheBytesOfTheWholeListWay) {
    // Few words in both cases, stale values and descriptions that differ by
    // case only, so equal old and new lines meet often.
    const std::vector<std::string> values = {"00001=", "00003=", "00400=", "", "-0005=", "00002="};
    const std::vector<std::string> words = {"a", "A", "ab", "AB", "Ab", "b", "th", "TH", "zzz", "ZZZ", "n", "q"};
    const std::vector<std::string> descriptions = {"", " |", " | x", " | X", " | a=b"};
    const std::vector<std::string> ends = {"\r\n", "\n", "\r"};
    std::mt19937 random(17);
    const auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    for (int round = 0; round < 150; ++round) {
        std::string bytes;
        const size_t lines = 1 + random() % 10;
        for (size_t i = 0; i < lines; ++i) bytes += pick(values) + pick(words) + pick(descriptions) + pick(ends);
        expectTheWholeListWay(bytes, round % 2 ? caseTable() : smallTable());
    }
}

TEST(RecalcWordListFile, FilesItCannotOpenAreLeftToTheWholeListWay) {
    TempDir dir;
    EXPECT_FALSE(recalculateWordListFile(dir.file("missing.gdb"), smallTable()).has_value());
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing.gdb")));
    const std::string utf16("\xff\xfe" "a\0=\0b\0\r\0\n\0", 12);
    const std::string file = dir.write("u.gdb", utf16);
    EXPECT_FALSE(recalculateWordListFile(file, smallTable()).has_value());
    EXPECT_EQ(TempDir::read(file), utf16);
}

TEST(RecalcWordListFile, AnOverflowOrAnEmptyListLeavesTheFileAsItWas) {
    TempDir dir;
    std::string bytes = "00001=a |\r\n00002=";
    for (int i = 0; i < 22000; ++i) bytes += "big";  // past the 32-bit range
    bytes += " |\r\n";
    const std::string file = dir.write("t.gdb", bytes);
    EXPECT_THROW(recalculateWordListFile(file, smallTable()), IntegerOverflow);
    EXPECT_EQ(TempDir::read(file), bytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    const std::string empty = dir.write("e.gdb", "");
    const auto counts = recalculateWordListFile(empty, smallTable());
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(counts->kept, 0u);
    EXPECT_EQ(counts->dropped, 0u);
}
