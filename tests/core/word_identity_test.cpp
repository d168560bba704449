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

namespace numerel {
namespace {

// Every way a list decides that two lines are one entry agrees, down to the
// file's bytes: storing in memory, storing in one pass over the file,
// loading a list that holds both, a save's merge with another program's
// store, and recalculation in memory and as a file. In each row the first
// spelling comes first in the list's order and is the one that stays; a
// line of another word stays as it was.
const std::vector<std::string> kAllScripts = {"a=1",  "c=3",  "e=5",  "f=6",  "é=5",  "λ=30",  "ο=70",
                                              "γ=3",  "σ=200", "ς=200", "м=40", "о=70", "с=200", "к=20",
                                              "в=2",  "а=1",  "ש=300", "ל=30", "ו=6",  "ם=40"};

struct EntryRoad {
    const char* name;
    const std::vector<std::string>* table;
    std::string first;
    std::string second;
    bool oneEntry;
};

std::string crLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

class EveryRoad : public testing::TestWithParam<EntryRoad> {};

TEST_P(EveryRoad, DecidesTheSameEntries) {
    const EntryRoad& c = GetParam();
    const EvalTable table = buildEvalTable(*c.table);
    const std::string other = "00001=a |";
    const std::string first = buildWordLine(c.first, {}, funcEvaluate(c.first, table));
    const std::string second = buildWordLine(c.second, {}, funcEvaluate(c.second, table));
    ASSERT_LT(compareNoCase(other, first), 0);
    ASSERT_LE(compareNoCase(first, second), 0);
    const std::string expected = crLf(c.oneEntry ? std::vector<std::string>{other, first}
                                                 : std::vector<std::string>{other, first, second});
    const std::string both = crLf({other, first, second});
    TempDir temp;

    // Storing the second spelling in a list that holds the first.
    const std::string stored = temp.write("stored.gdb", crLf({other, first}));
    WordList words;
    ASSERT_EQ(words.load(stored), WordListLoad::Loaded);
    words.tellEntriesApartBy(&table);
    words.storeWord(c.second, {}, funcEvaluate(c.second, table));
    words.save();
    EXPECT_EQ(readFileBytes(stored).bytes, expected) << "stored in memory";

    // The same in one pass over the file.
    const std::string passed = temp.write("passed.gdb", crLf({other, first}));
    EXPECT_EQ(storeLineInFile(passed, second, &table), c.oneEntry ? FileStore::Duplicate : FileStore::Added);
    EXPECT_EQ(readFileBytes(passed).bytes, expected) << "stored in one pass";

    // A list holding both, loaded and saved with a word added and removed;
    // a pass over it leaves it to the whole list.
    const std::string loaded = temp.write("loaded.gdb", both);
    if (c.oneEntry) {
        EXPECT_EQ(storeLineInFile(loaded, "00002=b |", &table), FileStore::NeedsWholeList);
    }
    WordList read;
    ASSERT_EQ(read.load(loaded), WordListLoad::Loaded);
    read.tellEntriesApartBy(&table);
    EXPECT_FALSE(read.changed());
    ASSERT_TRUE(read.add("00002=b |"));
    std::vector<std::string> without = read.lines().lines();
    std::erase(without, "00002=b |");
    read.replaceAll(without);
    read.save();
    EXPECT_EQ(readFileBytes(loaded).bytes, expected) << "loaded";

    // Another program stored the second spelling while this list stored the first.
    const std::string merged = temp.write("merged.gdb", crLf({other}));
    WordList here, elsewhere;
    ASSERT_EQ(here.load(merged), WordListLoad::Loaded);
    ASSERT_EQ(elsewhere.load(merged), WordListLoad::Loaded);
    here.tellEntriesApartBy(&table);
    elsewhere.tellEntriesApartBy(&table);
    elsewhere.storeWord(c.second, {}, funcEvaluate(c.second, table));
    ASSERT_TRUE(elsewhere.save());
    here.storeWord(c.first, {}, funcEvaluate(c.first, table));
    ASSERT_TRUE(here.save());
    EXPECT_TRUE(here.lastSaveMerged());
    EXPECT_EQ(readFileBytes(merged).bytes, expected) << "merged";

    // Recalculated in memory and as a file.
    const std::string inMemory = temp.write("memory.gdb", both);
    WordList recalculated;
    ASSERT_EQ(recalculated.load(inMemory), WordListLoad::Loaded);
    recalculateWordList(recalculated, table);
    recalculated.save();
    EXPECT_EQ(readFileBytes(inMemory).bytes, expected) << "recalculated in memory";
    const std::string asFile = temp.write("file.gdb", both);
    ASSERT_TRUE(recalculateWordListFile(asFile, table));
    EXPECT_EQ(readFileBytes(asFile).bytes, expected) << "recalculated as a file";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EveryRoad,
    testing::Values(EntryRoad{"LatinCase", &kAllScripts, "CAFÉ", "café", true},
                    EntryRoad{"CyrillicCase", &kAllScripts, "МОСКВА", "Москва", true},
                    EntryRoad{"GreekCaseWithFinalSigma", &kAllScripts, "ΛΌΓΟΣ", "λόγος", true},
                    EntryRoad{"DecomposedAndComposed", &kAllScripts, "cafe\u0301", "caf\u00e9", true},
                    EntryRoad{"HebrewPointsInAnotherOrder", &kAllScripts, "ש\u05bc\u05c1לום", "ש\u05c1\u05bcלום", true},
                    EntryRoad{"HebrewPointedAndBareStayTwo", &kAllScripts, "שָׁלוֹם", "שלום", false},
                    EntryRoad{"PlainTableFoldsAToZ", &kPlain, "Cab", "cAB", true},
                    EntryRoad{"PlainTableKeepsOtherLettersApart", &kPlain, "CAFÉ", "café", false}),
    [](const testing::TestParamInfo<EntryRoad>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace numerel
