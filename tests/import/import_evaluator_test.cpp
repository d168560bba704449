#include "import/import_evaluator.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/errors.h"
#include "core/lines.h"
#include "core/text.h"
#include "core/wordlist.h"
#include "tests/support/plain_scan.h"
#include "tests/support/test_paths.h"
#include "tests/support/temp_dir.h"

using numerel::ImportEvaluator;
using Lines = std::vector<std::string>;

namespace {

// Returns a copy, so a test can hold the entries from before a failing call and compare them with
// those after it.
Lines entriesOf(const ImportEvaluator& zel) { return zel.Entries.lines(); }

// A table made from the text of a table file.
ImportEvaluator zelWithTable(std::string_view tableText) {
    ImportEvaluator zel;
    zel.procBuildTable(numerel::splitLines(tableText));
    return zel;
}

// The plain scan over the evaluator's keys and values.
int64_t plainScan(std::string_view text, const ImportEvaluator& zel) {
    // The leading colons are needed: inside this namespace the bare name finds this wrapper
    // instead of the shared helper. The scan knows no separator, so callers pass just the text
    // that should count. Values are widened to 64 bits before they are handed over.
    return ::plainScan(text, zel.Keys, zel.MatchCase, [&](size_t k) { return int64_t{zel.KeyValues[k]}; });
}

// Copies the keys into plain strings so that they compare with, and print like, the literal lists
// in the cases.
Lines linesOf(const numerel::KeyList& keys) { return Lines(keys.begin(), keys.end()); }

// The keys and their values in decimal, as the cases write them.
Lines keysOf(const ImportEvaluator& zel) { return linesOf(zel.Keys); }
// The two lists run in parallel: the value at index k belongs to the key at index k, so both must
// come out in the same order.
Lines valuesOf(const ImportEvaluator& zel) {
    Lines values;
    for (const int32_t value : zel.KeyValues) values.push_back(std::to_string(value));
    return values;
}

}  // namespace

// ---- Loading a table -------------------------------------------------------

TEST(ZelTable, KeysLongestFirstWithTheirValues) {
    ImportEvaluator zel = zelWithTable("a=1\nab=10\nb=2\n");
    // The longer key moves ahead of the one written before it, while a and b, equal in length,
    // stay in file order.
    EXPECT_EQ(keysOf(zel), (Lines{"ab", "a", "b"}));
    EXPECT_EQ(valuesOf(zel), (Lines{"10", "1", "2"}));
    EXPECT_FALSE(zel.MatchCase);
    // With ab tried first the text counts 10 + 2 = 12; trying a first would give 1 + 2 + 2 = 5.
    EXPECT_EQ(zel.funcValueOf("abb", "|"), 12);
}

// The table is the full text of a table file, and keys and values are listed in the order the
// evaluator holds them, not in file order. The name becomes part of the test's name, so it must be
// unique in its suite and made of letters, digits or underscores.
struct TableLinesCase {
    const char* name;
    const char* table;
    Lines keys;
    Lines values;
    // GoogleTest finds this through the argument's type and prints the case by name in failure
    // messages, in place of a dump of the struct's bytes.
    friend void PrintTo(const TableLinesCase& c, std::ostream* os) { *os << c.name; }
};

class ZelTableLines : public testing::TestWithParam<TableLinesCase> {};

TEST_P(ZelTableLines, CleanKeysAndValues) {
    const TableLinesCase& c = GetParam();
    ImportEvaluator zel = zelWithTable(c.table);
    EXPECT_EQ(keysOf(zel), c.keys);
    EXPECT_EQ(valuesOf(zel), c.values);
}

// A line splits at its first equals sign, so a=b=3 gives the key a with the value text b=3, which
// is no number and counts 0. $1F reads as hexadecimal 31, but a sign before the dollar makes the
// value 0. With t, th and h the two-letter key moves to the front and the others keep their order.
INSTANTIATE_TEST_SUITE_P(
    Lines, ZelTableLines,
    testing::Values(
        TableLinesCase{"BlanksAroundKeyAndValue", "x = 5", {"x"}, {"5"}},
        TableLinesCase{"ValueNotANumberCountsZero", "y=five\nz=", {"y", "z"}, {"0", "0"}},
        TableLinesCase{"LineWithoutEqualsIgnored", "; vowels\n\na=1", {"a"}, {"1"}},
        TableLinesCase{"HexValueAsDecimal", "a=$1F\nb=-$1", {"a", "b"}, {"31", "0"}},
        TableLinesCase{"SignedValues", "a=-7\nb=+8", {"a", "b"}, {"-7", "8"}},
        TableLinesCase{"QuotedKeyKeepsQuotesAndSpaces", "'x y'=3\nx=1", {"'x y'", "x"}, {"3", "1"}},
        TableLinesCase{"HighByteOutsideQuotesDropped", "\xE4x=2", {"x"}, {"2"}},
        TableLinesCase{"EqualLengthsKeepFileOrder", "t=9\nth=400\nh=5", {"th", "t", "h"}, {"400", "9", "5"}},
        TableLinesCase{"EmptyKeysDropped", "=5\n \t =7\na=1", {"a"}, {"1"}},
        TableLinesCase{"SplitAtFirstEquals", "a=b=3", {"a"}, {"0"}},
        TableLinesCase{"EmptyFile", "", {}, {}},
        TableLinesCase{"OnlyNotes", "heading\n\n  \n", {}, {}}),
    [](const testing::TestParamInfo<TableLinesCase>& info) { return std::string(info.param.name); });

struct CaseRuleCase {
    const char* name;
    const char* table;
    // What the table's keys alone should decide; the text plays no part in it.
    bool matchCase;
    const char* text;
    int32_t value;
    friend void PrintTo(const CaseRuleCase& c, std::ostream* os) { *os << c.name; }
};

class ZelCaseRule : public testing::TestWithParam<CaseRuleCase> {};

TEST_P(ZelCaseRule, KeysDecideHowTextIsMatched) {
    const CaseRuleCase& c = GetParam();
    ImportEvaluator zel = zelWithTable(c.table);
    EXPECT_EQ(zel.MatchCase, c.matchCase);
    EXPECT_EQ(zel.funcValueOf(c.text, "|"), c.value);
}

// A capital or a digit among the keys makes the whole table case-sensitive: with 1=7 and a=1 the
// text A1 counts just 7. Bytes above ASCII are not folded, so a key with E4 misses a text with C4,
// and only the B counts. The literals are broken after such a byte because a following a would be
// read as another hex digit of the escape.
INSTANTIATE_TEST_SUITE_P(
    Rule, ZelCaseRule,
    testing::Values(CaseRuleCase{"LowerKeysMatchCapitals", "a=1\nb=2", false, "AB", 3},
                    CaseRuleCase{"CapitalKeyMakesSmallLettersMiss", "A=5", true, "a", 0},
                    CaseRuleCase{"CapitalKeyMatchesItself", "A=5", true, "AA", 10},
                    CaseRuleCase{"BothCasesApart", "a=1\nA=100", true, "aA", 101},
                    CaseRuleCase{"DigitKeyMakesTableCaseSensitive", "1=7\na=1", true, "A1", 7},
                    CaseRuleCase{"HighBytesNeverFolded", "'\xE4" "a'=3\nb=1", false, "'\xC4" "A'B", 1},
                    CaseRuleCase{"HighBytesMatchThemselves", "'\xE4" "a'=3\nb=1", false, "'\xE4" "A'B", 4},
                    CaseRuleCase{"EmptyKeyDoesNotCount", "=1\na=1", false, "A", 1}),
    [](const testing::TestParamInfo<CaseRuleCase>& info) { return std::string(info.param.name); });

TEST(ZelTable, NoLimitOnTheNumberOfKeys) {
    std::string table;
    for (int i = 0; i < 1000; ++i) table += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    ImportEvaluator zel = zelWithTable(table);
    ASSERT_EQ(zel.Keys.size(), 1000u);
    // Many keys are prefixes of others here, so this also checks the length order: k999 must win
    // over k9 and k99, and k10 over k1. The blanks between them add nothing.
    EXPECT_EQ(zel.funcValueOf("k999 k5 k10", "|"), 999 + 5 + 10);
}

// Inside quotes a key keeps every byte, a NUL too: it is held and matched
// like any other key.
TEST(ZelTable, QuotedKeyHoldingANulMatchesItself) {
    // The length is given because building the string from the literal alone would stop at the
    // NUL.
    const std::string nulKey("'a\0b'", 5);
    ImportEvaluator zel = zelWithTable(nulKey + "=7\na=1\nb=2\n");
    EXPECT_EQ(keysOf(zel), (Lines{nulKey, "a", "b"}));
    EXPECT_EQ(valuesOf(zel), (Lines{"7", "1", "2"}));
    const std::string text = "x" + nulKey + "ab" + std::string(1, '\0');
    // The quoted key gives 7, a gives 1 and b gives 2; the leading x and the closing NUL match
    // nothing.
    EXPECT_EQ(zel.funcValueOf(text, "|"), 10);
    EXPECT_EQ(plainScan(text, zel), 10);
}

TEST(ZelTable, NamesKeepTheCaseOfThePathButTheCaption) {
    TempDir dir;
    const std::string table = dir.write("Hebrew Sets/Mixed Case.TAB", "a=1\n");
    const std::string words = dir.write("Hebrew Sets/Mixed Case.gdb", "00001=a |\n");
    ImportEvaluator zel;
    ASSERT_TRUE(zel.funcLoadTable(table));
    EXPECT_EQ(zel.TablePath, table);
    // The table name is the last part of the path in small letters. The word file is the table's
    // own path with its extension replaced, so its case must survive for it to be found on a
    // case-sensitive file system.
    EXPECT_EQ(zel.TableName, "mixed case.tab");
    EXPECT_EQ(zel.WordFile, words);
    EXPECT_EQ(zel.WordFileName, "Mixed Case.gdb");
    // The word list beside the table is the one that is read.
    ASSERT_TRUE(zel.funcLoadWords(zel.WordFile));
    // The parse mode is still the default Paragraph, so the line becomes one entry exactly as
    // written.
    EXPECT_EQ(entriesOf(zel), (Lines{"00001=a |"}));
}

TEST(ZelTable, EmptyFileLoadsWithoutKeys) {
    TempDir dir;
    // Starts with a key in place, to show that loading an empty file replaces the table and does
    // not add to it.
    ImportEvaluator zel = zelWithTable("a=1");
    ASSERT_TRUE(zel.funcLoadTable(dir.write("empty.tab", "")));
    EXPECT_TRUE(zel.Keys.empty());
    EXPECT_EQ(zel.funcValueOf("abc", "|"), 0);
}

// Starts each test with a table and a word list loaded from files, so that a failed load has
// something to lose.
class ZelLoadFailure : public testing::Test {
protected:
    void SetUp() override {
        // The capital A makes this table case-sensitive, so expectOldTable can also notice a lost
        // case rule.
        ASSERT_TRUE(zel.funcLoadTable(dir.write("old.tab", "A=1\nb=2\n")));
        // The mode has to be set before the words are loaded, because loading cuts the text at
        // once.
        zel.procSetParseMode(ImportEvaluator::Word);
        ASSERT_TRUE(zel.funcLoadWords(dir.write("old.txt", "ab ba")));
        ASSERT_TRUE(zel.MatchCase);
        entriesBefore = entriesOf(zel);
    }

    // Checks the keys, values and case rule, and also a total, 1 + 2 for Ab, so that anything kept
    // for matching has to agree with the visible lists.
    void expectOldTable() const {
        EXPECT_EQ(keysOf(zel), (Lines{"A", "b"}));
        EXPECT_EQ(valuesOf(zel), (Lines{"1", "2"}));
        EXPECT_TRUE(zel.MatchCase);
        EXPECT_EQ(zel.funcValueOf("Ab", "|"), 3);
    }

    TempDir dir;
    ImportEvaluator zel;
    Lines entriesBefore;
};

TEST_F(ZelLoadFailure, FailedTableLeavesTheLoadedTableInChargeNamesAndAll) {
    // Missing, and a folder that cannot be read as a table.
    std::filesystem::create_directory(dir.file("Folder.tab"));
    for (const std::string& failed : {dir.file("None.tab"), dir.file("Folder.tab")}) {
        EXPECT_FALSE(zel.funcLoadTable(failed));
        // The names must go on describing the table that is still in use, not the path that
        // failed.
        EXPECT_EQ(zel.TablePath, dir.file("old.tab")) << failed;
        EXPECT_EQ(zel.TableName, "old.tab") << failed;
        // The word file in use stays too: here the one loaded last.
        EXPECT_EQ(zel.WordFile, dir.file("old.txt")) << failed;
        EXPECT_EQ(zel.WordFileName, "old.txt") << failed;
        // The reason for the failure is the one thing that does change.
        EXPECT_FALSE(zel.LoadError.empty()) << failed;
        expectOldTable();
        EXPECT_EQ(entriesOf(zel), entriesBefore);
    }
}

// Here there is no earlier table whose names could be kept. The two failures also leave different
// traces: a missing path sets nothing but TablePath, whereas a folder exists and gets as far as
// having its names derived.
TEST(ZelTable, WithoutALoadedTableTheNamesFollowThePathTried) {
    TempDir dir;
    ImportEvaluator zel;
    // Missing: only the path is taken.
    EXPECT_FALSE(zel.funcLoadTable(dir.file("None.tab")));
    EXPECT_EQ(zel.TablePath, dir.file("None.tab"));
    EXPECT_EQ(zel.TableName, "");
    EXPECT_EQ(zel.WordFile, "");
    // Unreadable: the names follow it.
    std::filesystem::create_directory(dir.file("Folder.tab"));
    EXPECT_FALSE(zel.funcLoadTable(dir.file("Folder.tab")));
    EXPECT_EQ(zel.TablePath, dir.file("Folder.tab"));
    EXPECT_EQ(zel.TableName, "folder.tab");
    EXPECT_EQ(zel.WordFile, dir.file("Folder.gdb"));
    EXPECT_EQ(zel.WordFileName, "Folder.gdb");
    EXPECT_TRUE(zel.Keys.empty());
}

TEST_F(ZelLoadFailure, MissingWordFileNamesThePathOnly) {
    const std::string missing = dir.file("Gone.txt");
    EXPECT_FALSE(zel.funcLoadWords(missing));
    EXPECT_EQ(zel.WordFile, missing);
    // After this failure the path and the short name refer to different files, so one must not be
    // derived from the other.
    EXPECT_EQ(zel.WordFileName, "old.txt");
    EXPECT_EQ(entriesOf(zel), entriesBefore);
    expectOldTable();
}

TEST_F(ZelLoadFailure, UnreadableWordFileKeepsTheEntries) {
    std::filesystem::create_directory(dir.file("Words"));
    EXPECT_FALSE(zel.funcLoadWords(dir.file("Words")));
    EXPECT_EQ(zel.WordFile, dir.file("Words"));
    // Unlike a missing file, a path that exists but cannot be read changes the short name as well.
    EXPECT_EQ(zel.WordFileName, "Words");
    EXPECT_EQ(entriesOf(zel), entriesBefore);
}

TEST_F(ZelLoadFailure, ASuccessfulLoadClearsTheReason) {
    ASSERT_FALSE(zel.funcLoadWords(dir.file("Gone.txt")));
    // The second load reuses the file that SetUp wrote, so the only thing that differs from the
    // failed call is the path.
    ASSERT_TRUE(zel.funcLoadWords(dir.file("old.txt")));
    EXPECT_TRUE(zel.LoadError.empty());
}

TEST_F(ZelLoadFailure, LoadingATableKeepsTheEntriesAndLoadingWordsKeepsTheTable) {
    ASSERT_TRUE(zel.funcLoadTable(dir.write("new.tab", "x=9\n")));
    // A new table does not recalculate the entries; that takes a separate call to procRecalc.
    EXPECT_EQ(entriesOf(zel), entriesBefore);
    ASSERT_TRUE(zel.funcLoadTable(dir.file("old.tab")));
    ASSERT_TRUE(zel.funcLoadWords(dir.write("other.txt", "x y")));
    expectOldTable();
}

// ---- Evaluating a text ------------------------------------------------------

struct ValueCase {
    const char* name;
    const char* text;
    // A string rather than a character, since a separator may be longer than one byte.
    const char* separator;
    int32_t value;
    friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }
};

class ZelValueOf : public testing::TestWithParam<ValueCase> {};

TEST_P(ZelValueOf, CountsTheTextBeforeTheSeparator) {
    const ValueCase& c = GetParam();
    // Small letters and a percent sign leave the table folding case. The key th exists while t and
    // h do not, so a lone t counts nothing, and b% competes with b at the same position.
    ImportEvaluator zel = zelWithTable("a=1\nb=2\nth=400\nb%=50\n");
    EXPECT_EQ(zel.funcValueOf(c.text, c.separator), c.value);
}

// Traced: bath is 2 + 1 + 400 = 403, and ab%b is 1 + 50 + 2 = 53 because b% beats b. When the
// separator does not occur the whole text counts, so ab|th cut at a colon gives 403, the bar being
// skipped like any unmatched character.
INSTANTIATE_TEST_SUITE_P(
    Texts, ZelValueOf,
    testing::Values(ValueCase{"Bath", "bath", "|", 403},
                    ValueCase{"CapitalsMatchLowerKeys", "BATH", "|", 403},
                    ValueCase{"LongestKeyWins", "th", "|", 400},
                    ValueCase{"UnmatchedCharactersSkipped", "a b, x!", "|", 3},
                    ValueCase{"Empty", "", "|", 0},
                    ValueCase{"OnlyBeforeTheBar", "ab | th", "|", 3},
                    ValueCase{"OnlyBeforeTheFirstColon", "b:a:th", ":", 2},
                    ValueCase{"SeparatorAbsentWholeText", "ab|th", ":", 403},
                    ValueCase{"SeparatorAtTheStart", "|ab", "|", 0},
                    ValueCase{"LongSeparator", "ab<>th", "<>", 3},
                    ValueCase{"PercentIsAnOrdinaryCharacter", "ab%b", "|", 53},
                    ValueCase{"KeyLongerThanTheRestDoesNotMatch", "at", "|", 1}),
    [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

TEST(ZelValueOf, WithoutTableEverythingIsZero) {
    ImportEvaluator zel;
    EXPECT_EQ(zel.funcValueOf("anything", "|"), 0);
}

TEST(ZelValueOf, SameAsTryingEveryKeyAtEveryPosition) {
    // Random tables over a small alphabet, so that keys share prefixes, differ
    // only in case, repeat, and reach past the end of the text.
    std::mt19937 random(20240611);
    // The bar is included so that it turns up in keys as well as in texts, where it ends the part
    // that counts.
    const std::string alphabet = "abAB%|\xE4\xC4";
    // The upper bound is inclusive, which is why an index into the alphabet is drawn with its size
    // minus one.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n)(random); };
    // The length may be 0, which yields lines with an empty key that the table has to drop.
    auto word = [&](size_t maxLength) {
        std::string out(pick(maxLength), ' ');
        for (char& c : out) c = alphabet[pick(alphabet.size() - 1)];
        return out;
    };
    for (int round = 0; round < 3000; ++round) {
        std::string table;
        // May be 0, so tables without any key are tried too. Values run from -10 to 30, so totals
        // can fall as well as rise.
        const size_t keyCount = pick(12);
        for (size_t k = 0; k < keyCount; ++k)
            table += word(4) + "=" + std::to_string(static_cast<int>(pick(40)) - 10) + "\n";
        ImportEvaluator zel = zelWithTable(table);
        const std::string text = word(24) + " " + word(24);
        // The plain scan is given the part before the first bar. When there is no bar, find
        // returns npos and substr keeps the whole text.
        ASSERT_EQ(zel.funcValueOf(text, "|"), plainScan(text.substr(0, text.find('|')), zel))
            << "table:\n" << table << "text: " << text;
    }
}

TEST(ZelValueOf, TableOfManyKeysWithoutACap) {
    // 120,000 value lines: letter groups of one to six letters, lower and
    // upper case mixed (so the table is case-sensitive), some of them twice.
    std::mt19937 random(9);
    std::string table;
    for (int k = 0; k < 120000; ++k) {
        std::string key(1 + random() % 6, ' ');
        for (char& c : key) c = static_cast<char>((random() % 4 == 0 ? 'A' : 'a') + random() % 26);
        table += key + "=" + std::to_string(random() % 1000) + "\n";
    }
    ImportEvaluator zel = zelWithTable(table);
    // Equal to the number of lines although some keys repeat: duplicates are kept as keys of their
    // own, not merged.
    ASSERT_EQ(zel.Keys.size(), 120000u);
    ASSERT_TRUE(zel.MatchCase);
    // Few and short texts are enough, since the plain scan tries the keys one after another at the
    // positions of the text.
    for (int t = 0; t < 50; ++t) {
        std::string text(random() % 60, ' ');
        // About one character in five is a blank and the rest are letters. No bar can occur, so
        // the whole text counts and can go to the plain scan uncut.
        for (char& c : text) c = static_cast<char>(random() % 5 == 0 ? ' ' : (random() % 4 == 0 ? 'A' : 'a') + random() % 26);
        ASSERT_EQ(zel.funcValueOf(text, "|"), plainScan(text, zel)) << text;
    }
}

TEST(ZelValueOf, OverflowIsAnError) {
    // The two ends of the 32-bit range: each fits alone and together they make -1, while doubling
    // either one leaves the range and must throw instead of wrapping round.
    ImportEvaluator zel = zelWithTable("a=2147483647\nb=-2147483648\n");
    EXPECT_EQ(zel.funcValueOf("a", "|"), 2147483647);
    EXPECT_EQ(zel.funcValueOf("ab", "|"), -1);
    EXPECT_THROW(zel.funcValueOf("aa", "|"), numerel::IntegerOverflow);
    EXPECT_THROW(zel.funcValueOf("bb", "|"), numerel::IntegerOverflow);
}

// ---- Cutting a text into entries --------------------------------------------

struct ParseCase {
    const char* name;
    int mode;
    // A std::string, unlike the texts of the cases above, because some of these hold a NUL that a
    // C string would end at.
    std::string text;
    Lines entries;  // in the sorted order of Entries
    friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }
};

class ZelParse : public testing::TestWithParam<ParseCase> {};

TEST_P(ZelParse, CutsTheTextIntoEntries) {
    const ParseCase& c = GetParam();
    ImportEvaluator zel;
    // The mode must come before the text, since procParseText cuts by the mode set at that moment.
    // No table is needed for cutting.
    zel.procSetParseMode(c.mode);
    zel.procParseText(c.text);
    EXPECT_EQ(entriesOf(zel), c.entries);
}

using std::string_literals::operator""s;

INSTANTIATE_TEST_SUITE_P(
    Paragraph, ZelParse,
    testing::Values(ParseCase{"FirstOfEqualLinesAndTheEmptyLine", ImportEvaluator::Paragraph, "One\none\n\n", {"", "One"}},
                    ParseCase{"LinesKeptExactly", ImportEvaluator::Paragraph, "  a  b \t\nc", {"  a  b \t", "c"}},
                    ParseCase{"EveryLineEndCounts", ImportEvaluator::Paragraph, "a\rb\r\n\r\nc\n", {"", "a", "b", "c"}},
                    ParseCase{"NulIsPartOfItsLine", ImportEvaluator::Paragraph, "ab\0cd\nef"s, {"ab\0cd"s, "ef"}},
                    ParseCase{"Latin1BytesBecomeUtf8", ImportEvaluator::Paragraph, "\xFF\xFE\x01", {"\xC3\xBF\xC3\xBE\x01"}},
                    ParseCase{"EmptyText", ImportEvaluator::Paragraph, "", {}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// Lines are joined with a space after each, the last one too, and runs of spaces shrink to one.
// The text is then cut after a full stop, exclamation mark or question mark. So Hi, line end,
// there., line end becomes Hi there. plus a lone space, and the rest after the final cut is an
// entry of its own.
INSTANTIATE_TEST_SUITE_P(
    Sentence, ZelParse,
    testing::Values(ParseCase{"ThreeSentences", ImportEvaluator::Sentence, "Hi. Ho!  Yes", {" Ho!", " Yes ", "Hi."}},
                    ParseCase{"LineEndIsOneSpace", ImportEvaluator::Sentence, "Hi\nthere.\n", {" ", "Hi there."}},
                    ParseCase{"SpaceBeforeLineEndShrinks", ImportEvaluator::Sentence, "Hi \n there?", {" ", "Hi there?"}},
                    ParseCase{"FullStopInANumber", ImportEvaluator::Sentence, "Pi is 3.14", {"14 ", "Pi is 3."}},
                    ParseCase{"CaseIgnoredFirstKept", ImportEvaluator::Sentence, "Go.go.", {" ", "Go."}},
                    ParseCase{"CrOnlyLines", ImportEvaluator::Sentence, "a\rb.", {" ", "a b."}},
                    ParseCase{"EmptyTextGivesOneEmptyEntry", ImportEvaluator::Sentence, "", {""}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// A word keeps the space that ends it, and what is left after the last cut is the empty entry. A
// space at the very start of a piece does not end it: with two spaces the second leads the next
// word, and with three the second and third form an entry by themselves.
INSTANTIATE_TEST_SUITE_P(
    Word, ZelParse,
    testing::Values(ParseCase{"TwoWords", ImportEvaluator::Word, "ab cd", {"", "ab ", "cd "}},
                    ParseCase{"SecondSpaceLeadsTheNextWord", ImportEvaluator::Word, "ab  cd", {"", " cd ", "ab "}},
                    ParseCase{"ThreeSpacesMakeAnEntry", ImportEvaluator::Word, "ab   cd", {"", "  ", "ab ", "cd "}},
                    ParseCase{"PunctuationStaysWithItsWord", ImportEvaluator::Word, "Hi, you", {"", "Hi, ", "you "}},
                    ParseCase{"TabsDoNotSeparate", ImportEvaluator::Word, "a\tb c", {"", "a\tb ", "c "}},
                    ParseCase{"LineEndSeparates", ImportEvaluator::Word, "ab\ncd\r\n", {"", "ab ", "cd "}},
                    ParseCase{"CaseIgnoredFirstKept", ImportEvaluator::Word, "The the THE", {"", "The "}},
                    ParseCase{"NulIsPartOfItsWord", ImportEvaluator::Word, "ab\0cd ef"s, {"", "ab\0cd "s, "ef "}},
                    ParseCase{"EmptyTextGivesOneEmptyEntry", ImportEvaluator::Word, "", {""}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// Letters of any script are cut like Latin ones: a pointed Hebrew or an
// accented Greek word is never split or trimmed.
const std::string kBereshit = "\xd7\x91\xd6\xb0\xd6\xbc\xd7\xa8\xd6\xb5\xd7\x90\xd7\xa9\xd7\x81\xd6\xb4\xd7\x99\xd7\xaa";
const std::string kBara = "\xd7\x91\xd6\xbc\xd6\xb8\xd7\xa8\xd6\xb8\xd7\x90";
const std::string kAgape = "\xe1\xbc\x80\xce\xb3\xce\xac\xcf\x80\xce\xb7";
const std::string kElpis = "\xe1\xbc\x90\xce\xbb\xcf\x80\xce\xaf\xcf\x82";

// Cutting looks for ASCII blanks and marks only, so the bytes of a multi-byte letter must pass
// through whole. The no-break space at the end of the last line is likewise kept, as part of the
// line.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ZelParse,
    testing::Values(ParseCase{"PointedHebrewWords", ImportEvaluator::Word, kBereshit + " " + kBara, {"", kBereshit + " ", kBara + " "}},
                    ParseCase{"GreekSentences", ImportEvaluator::Sentence, kAgape + ". " + kElpis + "!",
                              {" ", " " + kElpis + "!", kAgape + "."}},
                    ParseCase{"HebrewLineWithItsNoBreakSpace", ImportEvaluator::Paragraph, kBara + "\xc2\xa0\n",
                              {kBara + "\xc2\xa0"}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(ZelParse, LongLinesAreOneEntryEach) {
    const std::string line(1 << 20, 'x');
    for (const int mode : {ImportEvaluator::Paragraph, ImportEvaluator::Sentence, ImportEvaluator::Word}) {
        ImportEvaluator zel;
        zel.procSetParseMode(mode);
        zel.procParseText(line);
        ASSERT_FALSE(zel.Entries.empty());
        // Entries are sorted, so the empty entry that Word mode adds comes first and the long one
        // is last.
        const std::string& longest = zel.Entries[zel.Entries.size() - 1];
        // Only the length of the line is compared because the Sentence and Word modes add a space
        // at its end.
        EXPECT_EQ(longest.substr(0, line.size()), line) << "mode " << mode;
    }
}

TEST(ZelParse, ParseModeAcceptsOnlyTheThreeModes) {
    ImportEvaluator zel;
    EXPECT_EQ(zel.ParseMode, ImportEvaluator::Paragraph);
    // Moves away from the default first, so that ignoring a wrong mode can be told apart from
    // falling back to Paragraph.
    zel.procSetParseMode(ImportEvaluator::Sentence);
    for (const int wrong : {-1, 3, 100}) {
        zel.procSetParseMode(wrong);
        EXPECT_EQ(zel.ParseMode, ImportEvaluator::Sentence);
    }
}

TEST(ZelParse, WordFileWithBadBytesLoads) {
    TempDir dir;
    ImportEvaluator zel;
    zel.procSetParseMode(ImportEvaluator::Word);
    ASSERT_TRUE(zel.funcLoadWords(dir.write("Bad Bytes.txt", "a\rb\xFF c\0d e"s)));
    EXPECT_EQ(entriesOf(zel), (Lines{"", "a ", "b\xC3\xBF ", "c\0d "s, "e "}));
    // Shown without evaluation, the bytes stay as they are.
    ASSERT_TRUE(zel.funcLoadWords(dir.file("Bad Bytes.txt"), ImportEvaluator::TextBytes::AsRead));
    EXPECT_EQ(entriesOf(zel), (Lines{"", "a ", "b\xFF ", "c\0d "s, "e "}));
    EXPECT_EQ(zel.WordFile, dir.file("Bad Bytes.txt"));
    EXPECT_EQ(zel.WordFileName, "Bad Bytes.txt");
}

TEST(ZelParse, Utf16WordFileIsCutAsUtf8) {
    TempDir dir;
    ImportEvaluator zel;
    zel.procSetParseMode(ImportEvaluator::Word);
    // "ab \u00E9t\r\nc" in UTF-16, little- and big-endian.
    const std::string little = "\xFF\xFE" "a\0b\0 \0\xE9\0t\0\r\0\n\0c\0"s;
    std::string big = "\xFE\xFF";
    // Starts at 2 to step over the byte order mark, already written in its big-endian form, and
    // swaps the bytes of each following pair.
    for (size_t i = 2; i < little.size(); i += 2) big += {little[i + 1], little[i]};
    for (const std::string& bytes : {little, big}) {
        ASSERT_TRUE(zel.funcLoadWords(dir.write("unicode.txt", bytes)));
        // The accented letter comes out as its two UTF-8 bytes, and CR LF is one line end, so no
        // extra entry appears between the words.
        EXPECT_EQ(entriesOf(zel), (Lines{"", "ab ", "c ", "\xC3\xA9t "}));
    }
}

// ---- Recalculating ---------------------------------------------------------

class ZelRecalc : public testing::Test {
protected:
    // Runs the three steps in the order they depend on each other. Recalculating works on the
    // entries left by the cut and replaces them.
    Lines recalc(int mode, std::string_view text) {
        zel.procSetParseMode(mode);
        zel.procParseText(text);
        zel.procRecalc("|");
        return entriesOf(zel);
    }

    // The values are chosen for the width of the number field: x has six digits, m is negative,
    // and the others need leading zeros.
    ImportEvaluator zel = zelWithTable("a=1\nb=2\nth=400\nx=123456\nm=-5\nc=15\n");
};

TEST_F(ZelRecalc, WordsBecomeValueLinesWithoutZeroEntries) {
    // The dots and the empty remainder are worth 0 and vanish. The other entries keep their spaces
    // and comma after the equals sign.
    EXPECT_EQ(recalc(ImportEvaluator::Word, "bath, a  b ..."), (Lines{"00001=a ", "00002= b ", "00403=bath, "}));
}

TEST_F(ZelRecalc, ValueFieldForms) {
    // The field is padded to five digits with the minus sign in front of them, and a longer number
    // is written in full, not cut.
    EXPECT_EQ(recalc(ImportEvaluator::Paragraph, "x\nm\nxa\nb"), (Lines{"-00005=m", "00002=b", "123456=x", "123457=xa"}));
}

TEST_F(ZelRecalc, WordListLineKeepsItsWordAndDescription) {
    // The old number is thrown away and counted anew from the part before the bar: c gives 15
    // where 7 stood. The description is carried over without adding its own letters.
    EXPECT_EQ(recalc(ImportEvaluator::Paragraph, "00007=c | worth a lot\n00002=ab | b\n"),
              (Lines{"00003=ab | b", "00015=c | worth a lot"}));
}

TEST_F(ZelRecalc, OnlyAValueFieldIsStrippedOtherTextBeforeAnEqualsIsKept) {
    // a=1, th=400, m=-5: "15 fathoms = 90 feet" is worth 396 as a whole.
    EXPECT_EQ(recalc(ImportEvaluator::Paragraph, "key=b=a\nab\n-00007=b\n15 fathoms = 90 feet\n=b"),
              (Lines{"00002==b", "00002=b", "00003=ab", "00003=key=b=a", "00396=15 fathoms = 90 feet"}));
    EXPECT_EQ(zel.funcValueOf("15 fathoms = 90 feet", "|"), 396) << "the same as the line evaluated";
}

TEST_F(ZelRecalc, LinesEqualAfterRecalcKeepTheFirst) {
    // The two lines differ before recalculation by their old numbers alone. Once those are
    // replaced, 00003=ab and 00003=AB are equal apart from case, so one has to go.
    EXPECT_EQ(recalc(ImportEvaluator::Paragraph, "1=ab\n2=AB\n"), (Lines{"00003=ab"}));
}

TEST_F(ZelRecalc, NothingWorthAnythingLeavesNoEntries) {
    EXPECT_EQ(recalc(ImportEvaluator::Sentence, "? !"), Lines{});
    EXPECT_EQ(recalc(ImportEvaluator::Paragraph, ""), Lines{});
}

TEST_F(ZelRecalc, TableWithoutKeysLeavesNoEntries) {
    zel.procBuildTable({});
    EXPECT_EQ(recalc(ImportEvaluator::Word, "bath a b"), Lines{});
}

TEST_F(ZelRecalc, OverflowLeavesTheEntriesAsTheyWere) {
    zel.procBuildTable({"a=2147483647"});
    // The entry a still fits and sorts before aa, which overflows, so a version that replaced
    // entries one by one would already have altered the list when the error comes.
    zel.procParseText("a\naa\n");
    const Lines before = entriesOf(zel);
    EXPECT_THROW(zel.procRecalc("|"), numerel::IntegerOverflow);
    EXPECT_EQ(entriesOf(zel), before);
}

// ---- Progress ----------------------------------------------------------------

struct ProgressLog {
    std::vector<std::pair<size_t, size_t>> calls;

    void expectRunFromStartToEnd(size_t total, size_t atLeast) const {
        // Must come before front and back, which are undefined on an empty list. On failure it
        // leaves this helper but not the test that called it.
        ASSERT_GE(calls.size(), atLeast);
        EXPECT_EQ(calls.front(), std::make_pair(size_t{0}, total));
        EXPECT_EQ(calls.back(), std::make_pair(total, total));
        for (size_t i = 1; i < calls.size(); ++i) {
            // The done count may repeat but not go back, and the total must stay the same
            // throughout a run.
            EXPECT_LE(calls[i - 1].first, calls[i].first);
            EXPECT_EQ(calls[i].second, total);
        }
    }
};

TEST(ZelProgress, ReportedWhileCuttingAndRecalculating) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "w" + std::to_string(i) + (i % 10 == 9 ? "\n" : " ");
    for (const int mode : {ImportEvaluator::Paragraph, ImportEvaluator::Sentence, ImportEvaluator::Word}) {
        ImportEvaluator zel = zelWithTable("w=1");
        ProgressLog log;
        // Set after the table is built, so the log holds just the cutting and, once cleared, the
        // recalculation.
        zel.progress = [&](size_t done, size_t total) { log.calls.emplace_back(done, total); };
        zel.procSetParseMode(mode);
        zel.procParseText(text);
        // While cutting, progress is counted in bytes of the text, and the test asks for at least
        // one report per 20,000 of them.
        log.expectRunFromStartToEnd(text.size(), text.size() / 20000);

        log.calls.clear();
        // Taken before recalculating, which reports against the old number of entries and then
        // changes the list.
        const size_t entries = zel.Entries.size();
        zel.procRecalc("|");
        // The words give some 100,000 entries, so 20 reports or more are expected. The text has no
        // sentence ends and only 10,000 lines, so the other modes are held to just a start and an
        // end.
        log.expectRunFromStartToEnd(entries, mode == ImportEvaluator::Word ? entries / 5000 : 2);
    }
}

TEST(ZelProgress, ReportedWithinOneLongEntry) {
    ImportEvaluator zel = zelWithTable("w=1");
    zel.procParseText(std::string(1 << 20, 'w'));
    ProgressLog log;
    zel.progress = [&](size_t done, size_t total) { log.calls.emplace_back(done, total); };
    zel.procRecalc("|");
    // Progress counts entries and there is one, so the done count stays 0 until the end. The 20
    // calls can only be reached by repeated reports from inside the entry.
    log.expectRunFromStartToEnd(1, 20);
}

TEST(ZelProgress, AnErrorFromTheCallbackLeavesTheEntries) {
    ImportEvaluator zel = zelWithTable("w=1");
    zel.procSetParseMode(ImportEvaluator::Word);
    zel.procParseText("w ww www");
    const Lines before = entriesOf(zel);
    zel.progress = [](size_t done, size_t) {
        // Lets the first report, with nothing done, pass, so the error strikes after work has
        // begun.
        if (done > 0) throw std::runtime_error("stopped");
    };
    EXPECT_THROW(zel.procRecalc("|"), std::runtime_error);
    EXPECT_EQ(entriesOf(zel), before);
    // The same callback is still set, so cutting a new text is interrupted too and must not leave
    // a half-built list behind.
    EXPECT_THROW(zel.procParseText("x y z"), std::runtime_error);
    EXPECT_EQ(entriesOf(zel), before);
}

// ---- Unicode tables ----------------------------------------------------------

// Sivrano reads a table of letters exactly as the calculator does: the same
// keys, the same case rule and the same totals, points and accents ignored.
TEST(ZelUnicodeTable, SameRulesAndTotalsAsTheCalculator) {
    // The heading has no equals sign and is ignored as a note. Both forms of sigma are given the
    // same value.
    const std::string tableText =
        "Greek letters, lower case\r\nα=1\r\nγ=3\r\nη=8\r\nι=10\r\nο=70\r\nπ=80\r\nσ=200\r\nς=200\r\nυ=400\r\n"
        "שׁ=300\r\nל=30\r\nו=6\r\nם=40\r\n";
    ImportEvaluator zel = zelWithTable(tableText);
    const numerel::EvalTable table = numerel::buildEvalTable(numerel::splitLines(tableText));
    EXPECT_TRUE(zel.isUnicode());
    EXPECT_EQ(keysOf(zel), table.KeyList);
    // The keys as written and the keys as compared are separate lists, and both have to agree with
    // the calculator's.
    EXPECT_EQ(linesOf(zel.comparedKeys()), table.MatchKeys);
    EXPECT_EQ(zel.MatchCase, table.CaseSensitive);
    // Besides ordinary words these include capitals, a precomposed Hebrew letter, points without
    // any letter, and a text ending in a byte that is not valid UTF-8.
    for (const std::string word : {"ἀγάπη", "ΙΗΣΟΥΣ", "Ἰησοῦς", "שָׁלוֹם", "\uFB2Bלום", "\u05B0\u05BC", "a\xE9"}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(zel.funcValueOf(word, "|"), numerel::funcEvaluate(word, table));
    }
    // The Hebrew keys have no case and the Greek ones are small letters, so
    // this table folds case: capitals count as their small letters.
    EXPECT_FALSE(zel.MatchCase);
    // 10 + 8 + 200 + 70 + 400 + 200 = 888; the word after the bar does not count.
    EXPECT_EQ(zel.funcValueOf("ἰησοῦς | ἀγάπη", "|"), 888);
    EXPECT_EQ(zel.funcValueOf("ΙΗΣΟΥΣ", "|"), 888);
    // The key שׁ carries the shin dot: a shin with the sin dot is not it.
    EXPECT_EQ(zel.funcValueOf("שָׁלוֹם", "|"), 376);
    // The first letter matches no key, which leaves 30 + 6 + 40 = 76.
    EXPECT_EQ(zel.funcValueOf("\uFB2Bלום", "|"), 76);
}

TEST(ZelUnicodeTable, RecalculatedEntriesKeepTheirLettersAndMarks) {
    ImportEvaluator zel = zelWithTable("ש=300\nל=30\nו=6\nם=40\n\u0591=5\n");
    // A key made of a mark alone has no letter to match, so it is left out of the table and listed
    // here.
    EXPECT_EQ(zel.DroppedKeys, Lines{"\u0591"});
    zel.procSetParseMode(ImportEvaluator::Word);
    zel.procParseText("שָׁלוֹם \u05B0\u05BC");
    zel.procRecalc("|");
    // The key is written without a dot and still matches the dotted letter: 300 + 30 + 6 + 40 =
    // 376. Marks are ignored for counting but kept in the entry, and the word made of points alone
    // is worth 0 and disappears.
    EXPECT_EQ(entriesOf(zel), Lines{"00376=שָׁלוֹם "});
}

TEST(ZelUnicodeTable, TenThousandKeysLoadAndCountLikeThePlainScan) {
    const std::string letters[] = {"א", "ב", "ג", "ד", "ה", "ו", "ז", "ח", "ט", "י", "כ",
                                   "ל", "מ", "נ", "ס", "ע", "פ", "צ", "ק", "ר", "ש", "ת"};
    Lines lines;
    // The three letters are the digits of i in base 22, the last reaching 20 at most, so the keys
    // differ from one another. Every seventh also carries a point after its first letter, and
    // values run from 1 to 89.
    for (int i = 0; i < 10000; ++i)
        lines.push_back(letters[i % 22] + (i % 7 == 0 ? "ּ" : "") + letters[(i / 22) % 22] + letters[i / 484] + "=" +
                        std::to_string(i % 89 + 1));
    ImportEvaluator zel;
    zel.procBuildTable(lines);
    ASSERT_TRUE(zel.isUnicode());
    ASSERT_EQ(zel.Keys.size(), 10000u);
    std::string text;
    for (int i = 0; i < 3000; ++i) text += letters[(i * 5) % 22] + (i % 4 == 0 ? "ְ" : "") + (i % 9 == 0 ? " " : "");
    // Text and keys are handed over already folded and stripped of the marks the table ignores, so
    // the scan itself must compare exactly, hence the true.
    const int64_t expected = ::plainScan(numerel::comparedForm(text, !zel.MatchCase, zel.keptMarks()), zel.comparedKeys(), true,
                                         [&](size_t k) { return int64_t{zel.KeyValues[k]}; });
    // Guards against a comparison that would succeed merely because neither side matched anything.
    EXPECT_GT(expected, 0);
    EXPECT_EQ(zel.funcValueOf(text, "|"), expected);
}

// ---- Table options ----------------------------------------------------------

// Sivrano forms totals as the main program does, options included, also
// for values it reads as 0 and for text in a Unicode table's compared form.
TEST(ZelTableOptions, TotalsFollowTheTablesOptions) {
    struct Case {
        const char* name;
        const char* table;
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        // b 2 * 1 + a 1 * 2 + th 400 * 3 = 1204.
        {"TimesPosition", "a=1\nb=2\nth=400\n[times position]\n", "bath", 1204},
        // 3 + 16 = 19, squared 361.
        {"NumbersSquared", "a=1\n[count numbers]\n[squared]\n", "3:16", 361},
        // A value Sivrano reads as 0 still counts as a letter: 1 + 0 + 2 letters.
        {"UnreadValueIsALetter", "a=1\nb=x\n[plus letters]\n", "ab", 3},
        // Pointed Hebrew: ש 300 + ל 30, the points dropped; 330 has root 6.
        {"HebrewDigitalRoot", "ש=300\nל=30\n[digital root]\n", "שָׁל", 6},
    };
    for (const Case& c : cases) {
        const ImportEvaluator zel = zelWithTable(c.table);
        EXPECT_EQ(zel.funcValueOf(c.text, "|"), c.value) << c.name;
    }
    ImportEvaluator zel = zelWithTable("a=1\nb=2\n[plus words]\n");
    zel.procParseText("a b\nab\n");
    zel.procRecalc("|");
    EXPECT_EQ(entriesOf(zel), (Lines{"00004=ab", "00005=a b"}));
}

TEST(ZelTableOptions, OptionsThatCannotHoldTogetherAreSaid) {
    const ImportEvaluator zel = zelWithTable("a=1\n[times position]\n[times position from end]\n");
    EXPECT_EQ(zel.Options.position, numerel::PositionWeight::FromStart);
    ASSERT_EQ(zel.OptionWarnings.size(), 1u);
    EXPECT_NE(zel.OptionWarnings[0].find("cannot be used with"), std::string::npos);
}

// ---- Texts as their words are: encoding, mark, case ------------------------

// A table of Spanish letters in UTF-8, with the accented ones worth 100 more.
constexpr const char* kSpanishTable = "f=6\nu=21\ne=5\n\xc3\xa9=105\nn=40\n\xc3\xb1=140\no=50\ni=9\n\xc3\xad=109\n";

TEST(ZelImportedText, Latin1TextCountsItsLettersAsTheCalculatorLineDoes) {
    ImportEvaluator zel = zelWithTable(kSpanishTable);
    zel.procSetParseMode(ImportEvaluator::Word);
    // "fué niño así" saved by a Latin-1 editor, then a UTF-8 line of the same words.
    zel.procParseText("fu\xe9 ni\xf1o\r\nfu\xc3\xa9 ni\xc3\xb1o\n");
    zel.procRecalc("|");
    const int32_t fue = zel.funcValueOf("fu\xc3\xa9 ", "|"), nino = zel.funcValueOf("ni\xc3\xb1o ", "|");
    EXPECT_EQ(fue, 6 + 21 + 105);
    EXPECT_EQ(nino, 40 + 9 + 140 + 50);
    EXPECT_EQ(entriesOf(zel), (Lines{"00132=fu\xc3\xa9 ", "00239=ni\xc3\xb1o "}))
        << "both lines give the same UTF-8 entries, none encoded twice";
    EXPECT_EQ(zel.Made.latin1Lines, 1u);
}

TEST(ZelImportedText, ByteOrderMarkIsNoPartOfTheFirstEntry) {
    for (const auto bytes : {ImportEvaluator::TextBytes::InUtf8, ImportEvaluator::TextBytes::AsRead}) {
        ImportEvaluator zel = zelWithTable("t=100\nh=8\ne=5\nc=3\na=1\n");
        zel.procSetParseMode(ImportEvaluator::Word);
        zel.procParseText("\xef\xbb\xbfthe cat the\n", bytes);
        EXPECT_EQ(entriesOf(zel), (Lines{"", "cat ", "the "}));
        zel.procRecalc("|");
        EXPECT_EQ(entriesOf(zel), (Lines{"00104=cat ", "00113=the "})) << "the first word stored once";
    }
}

TEST(ZelImportedText, InACaseSensitiveTableEntriesThatDifferInCaseAreThreeLines) {
    // LORD 153, Lord 75, lord 49; the capitals make the table case-sensitive.
    ImportEvaluator zel = zelWithTable("L=36\nO=60\nR=50\nD=7\nl=10\no=20\nr=9\nd=10\n");
    ASSERT_TRUE(zel.MatchCase);
    zel.procParseText("LORD\nLord\nlord\nLORD\n");
    EXPECT_EQ(entriesOf(zel), (Lines{"LORD", "Lord", "lord"}));
    zel.procRecalc("|");
    EXPECT_EQ(entriesOf(zel), (Lines{"00049=lord", "00075=Lord", "00153=LORD"}));

    // Without capital keys case does not count: the first of them stands for all.
    ImportEvaluator folding = zelWithTable("l=10\no=20\nr=9\nd=10\n");
    folding.procParseText("LORD\nLord\nlord\n");
    folding.procRecalc("|");
    EXPECT_EQ(entriesOf(folding), (Lines{"00049=LORD"}));
}

TEST(ZelImportedText, CountsWhatWasMadeMergedAndDroppedAsWorthZero) {
    ImportEvaluator zel = zelWithTable("a=1\nb=2\n");
    zel.procSetParseMode(ImportEvaluator::Word);
    // Entries: "ab " twice, "AB " (equal case ignored), "ba ", "x ", "y ", and the empty remainder.
    zel.procParseText("ab ab AB ba x y");
    EXPECT_EQ(zel.Made.cut, 7u);
    EXPECT_EQ(zel.Made.equal, 2u);
    EXPECT_FALSE(zel.Made.recalculated);
    zel.procRecalc("|");
    // "ab " and "ba " are both worth 3: as value lines they differ, so both stay.
    EXPECT_EQ(entriesOf(zel), (Lines{"00003=ab ", "00003=ba "}));
    EXPECT_EQ(zel.Made.worthZero, 3u);
    EXPECT_EQ(zel.Made.equal, 2u);
    EXPECT_EQ(zel.Made.cut - zel.Made.equal - zel.Made.worthZero, zel.Entries.size());

    // Word-list lines that become equal once recalculated are merged too.
    zel.procSetParseMode(ImportEvaluator::Paragraph);
    zel.procParseText("00001=ab\n00009=AB\n");
    zel.procRecalc("|");
    EXPECT_EQ(entriesOf(zel), (Lines{"00003=ab"}));
    EXPECT_EQ(zel.Made.equal, 1u);
    EXPECT_EQ(zel.Made.worthZero, 0u);
}

namespace {

// A text counts in Sivrano as in the calculator for the same table: its
// options (note lines), its compared form and the compatibility reading of
// ligatures, presentation forms and wide letters. Each row also gives the
// spelling the text stands for, which the calculator counts the same. The
// calculator's "%" form is not Sivrano's: no row holds a "%".
struct SameAsCalculator {
    const char* name;
    std::string table;  // a shipped table under Data/, or the lines of one
    std::string text;
    std::string standsFor;
};

class ImportTotals : public testing::TestWithParam<SameAsCalculator> {};

TEST_P(ImportTotals, EqualTheCalculatorsTotals) {
    const SameAsCalculator& c = GetParam();
    numerel::EvalTable table;
    ImportEvaluator zel;
    if (c.table.ends_with(".tab")) {
        const std::string path = (numerel::test_paths::sourceFolder() / "data" / "Data" / c.table).string();
        const numerel::TableFile file = numerel::readTableFile(path);
        ASSERT_EQ(file.status, numerel::TableLoadStatus::Ok) << path;
        table = numerel::buildEvalTable(file.lines);
        ASSERT_TRUE(zel.funcLoadTable(path)) << zel.LoadError;
    } else {
        table = numerel::buildEvalTable(numerel::splitLines(c.table));
        zel.procBuildTable(numerel::splitLines(c.table));
    }
    const int32_t calculator = numerel::funcEvaluate(c.text, table);
    EXPECT_NE(calculator, 0);
    EXPECT_EQ(calculator, numerel::funcEvaluate(c.standsFor, table));
    EXPECT_EQ(zel.funcValueOf(c.text, "|"), calculator);
    // Recalculated as an entry of a word list, the same value.
    zel.procParseText(c.text + " | note");
    zel.procRecalc("|");
    ASSERT_EQ(zel.Entries.size(), 1u);
    EXPECT_EQ(zel.Entries[0], numerel::formatValueField(calculator) + "=" + c.text + " | note");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportTotals,
    testing::Values(
        SameAsCalculator{"HebrewPlusWords", "Hebrew/Hebrew Kolel.tab", "בְּרֵאשִׁית בָּרָא אֱלֹהִים", "בראשית ברא אלהים"},
        SameAsCalculator{"HebrewSquared", "Hebrew/Hebrew HaMerubah HaKlali.tab", "שָׁלוֹם", "שלום"},
        SameAsCalculator{"HebrewMusafi", "Hebrew/Hebrew Musafi.tab", "יהוה אחד", "יהוה אחד"},
        SameAsCalculator{"HebrewMaqafPartsWords", "Hebrew/Hebrew Kolel.tab", "כָּל־הָאָרֶץ", "כל הארץ"},
        SameAsCalculator{"ArabicAllahLigature", "Arabic/Abjad.tab", "\uFDF2", "الله"},
        SameAsCalculator{"ArabicPresentationForms", "Arabic/Abjad.tab", "\uFEE3\uFEA4\uFEE4\uFEAA", "محمد"},
        SameAsCalculator{"ArabicLamAlefLigature", "Arabic/Abjad.tab", "\uFEFB", "لا"},
        SameAsCalculator{"EnglishLigatures", "English/English Ordinal.tab", "\uFB01nal \uFB00 \uFB03", "final ff ffi"},
        SameAsCalculator{"EnglishWideLetters", "English/English Ordinal.tab", "\uFF27\uFF45\uFF4D", "Gem"},
        SameAsCalculator{"PlainTableLigatureAndWideLetters", "a=1\nf=6\ni=9\nl=12\nn=14\n", "\uFB01nal\uFF41",
                         "finala"},
        SameAsCalculator{"GreekCapitals", "Greek/Greek Letters.tab", "ΙΗΣΟΥΣ", "ιησους"},
        SameAsCalculator{"GreekAccentsAndOxia", "Greek/Greek Letters.tab", "ἀγάπη λ\u1F79γος", "αγαπη λογος"}),
    [](const testing::TestParamInfo<SameAsCalculator>& info) { return std::string(info.param.name); });

}  // namespace
