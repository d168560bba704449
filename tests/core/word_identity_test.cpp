// One word, one line: spellings a table cannot tell apart are one entry when
// a word is stored, when a save merges another program's lines and when a
// list is recalculated; a plain table keeps its format's rule (A to Z).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine.h"
#include "core/lines.h"
#include "core/recalc.h"
#include "core/table.h"
#include "core/word_identity.h"
#include "core/wordlist.h"
#include "tests/support/temp_dir.h"

namespace numerel {
namespace {

// Tables that ignore case (their keys are small letters), one that does not,
// and a plain one. CAFÉ and café: c 3 + a 1 + f 6 + é 5 = 15; ΛΌΓΟΣ and
// λόγος: λ 30 + ο 70 + γ 3 + ο 70 + σ 200 = 373; МОСКВА and Москва:
// м 40 + о 70 + с 200 + к 20 + в 2 + а 1 = 333.
const std::vector<std::string> kLatin = {"a=1", "c=3", "e=5", "f=6", "é=5"};
const std::vector<std::string> kGreek = {"λ=30", "ο=70", "γ=3", "σ=200", "ς=200"};
const std::vector<std::string> kGreekCaseSensitive = {"Σ=1", "σ=2"};
const std::vector<std::string> kRussian = {"м=40", "о=70", "с=200", "к=20", "в=2", "а=1"};
const std::vector<std::string> kHebrew = {"ש=300", "ל=30", "ו=6", "ם=40"};
const std::vector<std::string> kPlain = {"a=1", "b=2", "c=3", "e=5", "f=6"};

struct Spellings {
    const char* name;
    const std::vector<std::string>* table;
    std::string first;
    std::string second;
    bool oneWord;
};

class TwoSpellings : public testing::TestWithParam<Spellings> {};

TEST_P(TwoSpellings, AreOneWordWhenTheTableCannotTellThemApart) {
    const Spellings& c = GetParam();
    const EvalTable table = buildEvalTable(*c.table);
    EXPECT_EQ(wordComparisonForm(c.first, table) == wordComparisonForm(c.second, table), c.oneWord);
    if (c.oneWord) {
        // Never one entry with two values.
        EXPECT_EQ(funcEvaluate(c.first, table), funcEvaluate(c.second, table));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoSpellings,
    testing::Values(
        Spellings{"LatinCapitalsAndSmall", &kLatin, "CAFÉ", "café", true},
        Spellings{"CyrillicCapitalsAndSmall", &kRussian, "МОСКВА", "Москва", true},
        Spellings{"GreekCapitalsAndSmallWithFinalSigma", &kGreek, "ΛΌΓΟΣ", "λόγος", true},
        Spellings{"ComposedAndDecomposed", &kLatin, "caf\u00e9", "cafe\u0301", true},
        Spellings{"TonosAndOxia", &kGreek, "λ\u03ccγος", "λ\u1f79γος", true},
        Spellings{"PointsInAnotherOrder", &kHebrew, "ש\u05bc\u05c1לום", "ש\u05c1\u05bcלום", true},
        Spellings{"PointedAndBareStayTwo", &kHebrew, "שָׁלוֹם", "שלום", false},
        Spellings{"AnotherAccentStaysAnotherWord", &kLatin, "café", "cafè", false},
        // Words of a Latin-1 list are bytes that are not UTF-8: each its own.
        Spellings{"Latin1BytesStayThemselves", &kLatin, "caf\xE9", "caf\xE8", false},
        Spellings{"CaseSensitiveTableTellsCapitalsApart", &kGreekCaseSensitive, "Σ", "σ", false},
        Spellings{"PlainTableFoldsAToZ", &kPlain, "ABC", "abc", true},
        Spellings{"PlainTableKeepsOtherLettersAsTheyAre", &kPlain, "CAFÉ", "café", false}),
    [](const testing::TestParamInfo<Spellings>& info) { return std::string(info.param.name); });

struct StoredTwice {
    const char* name;
    const std::vector<std::string>* table;
    std::string first;
    std::string second;
    std::vector<std::string> lines;  // the list after both
};

class StoringTwoSpellings : public testing::TestWithParam<StoredTwice> {};

TEST_P(StoringTwoSpellings, KeepsOneLinePerWord) {
    const StoredTwice& c = GetParam();
    const EvalTable table = buildEvalTable(*c.table);
    TempDir temp;
    WordList words;
    words.load(temp.file("list.gdb"));
    words.tellEntriesApartBy(&table);
    EXPECT_FALSE(words.storeWord(c.first, {}, funcEvaluate(c.first, table)).empty());
    words.storeWord(c.second, {}, funcEvaluate(c.second, table));
    EXPECT_EQ(words.lines().lines(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoringTwoSpellings,
    testing::Values(
        StoredTwice{"LatinCase", &kLatin, "CAFÉ", "café", {"00015=CAFÉ |"}},
        StoredTwice{"CyrillicCase", &kRussian, "МОСКВА", "Москва", {"00333=МОСКВА |"}},
        StoredTwice{"GreekCase", &kGreek, "λόγος", "ΛΌΓΟΣ", {"00373=λόγος |"}},
        StoredTwice{"Decomposed", &kLatin, "caf\u00e9", "cafe\u0301", {"00015=caf\u00e9 |"}},
        StoredTwice{"Oxia", &kGreek, "λ\u03ccγος", "λ\u1f79γος", {"00373=λ\u03ccγος |"}},
        StoredTwice{"PointOrder", &kHebrew, "ש\u05bc\u05c1", "ש\u05c1\u05bc", {"00300=ש\u05bc\u05c1 |"}},
        StoredTwice{"PointedAndBare", &kHebrew, "שׁ", "ש", {"00300=ש |", "00300=שׁ |"}},
        StoredTwice{"PlainKeepsBoth", &kPlain, "CAFÉ", "café", {"00010=CAFÉ |", "00010=café |"}},
        StoredTwice{"PlainFoldsAToZ", &kPlain, "Cab", "cAB", {"00006=Cab |"}}),
    [](const testing::TestParamInfo<StoredTwice>& info) { return std::string(info.param.name); });

// A word list that holds two spellings of each word (as lists stored before
// had), recalculated in memory and as a file: one line of each stays, the
// first in the list's order.
TEST(OneWordOneLine, RecalculatedOnce) {
    const EvalTable table = buildEvalTable({"a=1", "c=3", "e=5", "f=6", "é=5", "λ=30", "ο=70", "γ=3", "σ=200",
                                            "ς=200", "м=40", "о=70", "с=200", "к=20", "в=2", "а=1"});
    const std::string before =
        "00001=CAFÉ |\r\n00001=café |\r\n00001=cafe\u0301 |\r\n00001=ΛΌΓΟΣ |\r\n00001=λόγος |\r\n"
        "00001=λ\u1f79γος |\r\n00001=МОСКВА |\r\n00001=Москва |\r\n";
    // In the list's order the decomposed café (e, then the accent) comes first.
    const std::vector<std::string> expected = {"00015=cafe\u0301 |", "00333=МОСКВА |", "00373=ΛΌΓΟΣ |"};
    TempDir temp;

    const std::string inMemory = temp.write("memory.gdb", before);
    WordList words;
    ASSERT_EQ(words.load(inMemory), WordListLoad::Loaded);
    ASSERT_EQ(words.lines().size(), 8u);
    const RecalcCounts counts = recalculateWordList(words, table);
    EXPECT_EQ(words.lines().lines(), expected);
    EXPECT_EQ(counts.kept, 3u);
    EXPECT_EQ(counts.dropped, 5u);

    const std::string asFile = temp.write("file.gdb", before);
    const std::optional<RecalcCounts> fileCounts = recalculateWordListFile(asFile, table);
    ASSERT_TRUE(fileCounts);
    EXPECT_EQ(fileCounts->kept, 3u);
    EXPECT_EQ(fileCounts->dropped, 5u);
    EXPECT_EQ(splitLines(readFileBytes(asFile).bytes), expected);
}

// Another program stored one spelling while this list stored the other: the
// save's merge keeps one line.
TEST(OneWordOneLine, MergedOnce) {
    const EvalTable table = buildEvalTable(kLatin);
    TempDir temp;
    const std::string file = temp.write("list.gdb", "00001=a |\r\n");
    WordList here;
    WordList other;
    ASSERT_EQ(here.load(file), WordListLoad::Loaded);
    ASSERT_EQ(other.load(file), WordListLoad::Loaded);
    other.storeWord("café", {}, 15);
    ASSERT_TRUE(other.save());
    here.tellEntriesApartBy(&table);
    here.storeWord("CAFÉ", {}, 15);
    ASSERT_TRUE(here.save());
    EXPECT_TRUE(here.lastSaveMerged());
    EXPECT_EQ(splitLines(readFileBytes(file).bytes), (std::vector<std::string>{"00001=a |", "00015=CAFÉ |"}));
}

}  // namespace
}  // namespace numerel
