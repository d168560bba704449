/*
 * Checks the path of a report query from typed text to sorted records. Entries for value, word and
 * description become a ReportSelection whose passes() judges a stored line of the form value=word
 * | description; makeRecord then adds the table tag in one of two layouts, splitRecord reads the
 * fields back and sortRecords orders them. Much of it is table-driven: a case holds an input with
 * its expected result, and its name becomes part of the test's name. Everything works on strings
 * in memory, with no files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/report_query.h"

using namespace numerel;
using namespace std::string_literals;

namespace {

struct ValueEntryCase {
    const char* name;
    std::string entry;
    ValueRange range;
    std::vector<int> selected;  // of kStoredValues
    // GoogleTest prints a parameter through this; without it a failing case would be shown as raw
    // bytes.
    friend void PrintTo(const ValueEntryCase& c, std::ostream* os) { *os << c.name; }
};

// Holds values on both sides of the bounds used below, such as -6 and -5, 20 and 21. The expected
// lists must keep this order, since the test collects its matches while going through it.
const std::vector<int> kStoredValues = {-6, -5, 0, 3, 5, 10, 15, 20, 21, 26};

// Pads the number to at least five digits and puts the sign in front of the zeros: -5 gives
// "-00005=word | description". With five digits or more, insert adds nothing.
std::string lineWithValue(int value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    digits.insert(0, digits.size() < 5 ? 5 - digits.size() : 0, '0');
    return (value < 0 ? "-" : "") + digits + "=word | description";
}

class ValueEntry : public testing::TestWithParam<ValueEntryCase> {};

TEST_P(ValueEntry, GivesItsRangeAndSelectsItsValues) {
    const auto& c = GetParam();
    EXPECT_EQ(valueRangeOf(c.entry), c.range);
    const ReportSelection selection = ReportSelection::fromEntries(c.entry, "", "");
    std::vector<int> selected;
    for (const int value : kStoredValues)
        if (selection.passes(lineWithValue(value))) selected.push_back(value);
    EXPECT_EQ(selected, c.selected);
}

// With a high end of 0 and a low end other than 0, only the low value matches: "5-" gives {5, 0}
// and selects 5 alone. {0, 0} selects everything, which is what text without a number comes to. A
// minus in front makes the range symmetric, so "-5" selects -5 to 5.
INSTANTIATE_TEST_SUITE_P(
    Report, ValueEntry,
    testing::Values(
        ValueEntryCase{"OneValue", "26", {26, 0}, {26}},
        ValueEntryCase{"RangeWithBlanks", "10 - 20", {10, 20}, {10, 15, 20}},
        ValueEntryCase{"OpenEndIsExactlyLow", "5-", {5, 0}, {5}},
        ValueEntryCase{"NegativeIsSymmetricRange", "-5", {-5, 5}, {-5, 0, 3, 5}},
        ValueEntryCase{"RangeFromZero", "0-20", {0, 20}, {0, 3, 5, 10, 15, 20}},
        ValueEntryCase{"ReversedRangeSelectsNothing", "20-10", {20, 10}, {}},
        ValueEntryCase{"PrefilledTextSelectsAll", "Value", {0, 0}, kStoredValues},
        ValueEntryCase{"EmptySelectsAll", "", {0, 0}, kStoredValues},
        ValueEntryCase{"NoNumberOnEitherSideSelectsAll", "ab-cd", {0, 0}, kStoredValues},
        ValueEntryCase{"BlanksInsideANumberAreDropped", "1 0", {10, 0}, {10}},
        ValueEntryCase{"TooLargeForTheRangeIsNoNumber", "99999999999", {0, 0}, kStoredValues}),
    [](const auto& info) { return info.param.name; });

TEST(WholeNumber, OptionalSignDigitsAndLeadingBlanksOnly) {
    EXPECT_EQ(parseWholeNumber("  12"), 12);
    EXPECT_EQ(parseWholeNumber("+7"), 7);
    EXPECT_EQ(parseWholeNumber("-00026"), -26);
    EXPECT_EQ(parseWholeNumber("-2147483648"), INT32_MIN);
    EXPECT_EQ(parseWholeNumber("2147483647"), INT32_MAX);
    // 2147483648 is one past the largest 32-bit value and must be refused, not wrapped. A blank
    // inside or after the digits also makes it no number, unlike in a value entry, where blanks
    // are dropped and "1 0" reads as 10.
    for (const char* text : {"", "-", " ", "12 ", "1 2", "12a", "$1A", "2147483648", "\t5"})
        EXPECT_EQ(parseWholeNumber(text), std::nullopt) << text;
}

TEST(WordTest, OnlyAsciiLettersFold) {
    EXPECT_TRUE(funcWordTest("Zeal", "zE"));
    // E9 and C9 are the small and capital form of one letter in Latin-1, but here bytes above 127
    // are compared exactly.
    EXPECT_FALSE(funcWordTest("\xe9t\xe9", "\xc9"));
    EXPECT_TRUE(funcWordTest("\xe9t\xe9", "\xe9T"));
    // { and [ differ by 32, just as z and Z do, so folding by that bit without checking for a
    // letter would make them match.
    EXPECT_FALSE(funcWordTest("{x", "["));
}

TEST(ValueTest, ReadsTheStoredValueWithBlanksDroppedAndZeroForNone) {
    EXPECT_TRUE(funcValueTest(-5, 0, "-00005"));
    EXPECT_TRUE(funcValueTest(0, 0, "junk"));
    EXPECT_TRUE(funcValueTest(0, 20, "junk"));  // junk counts as 0
    EXPECT_FALSE(funcValueTest(1, 20, "junk"));
    // The line's text before "=" is stripped of blanks before it is read.
    EXPECT_TRUE(ReportSelection::fromEntries("26", "", "").passes(" 000 26 =zeal"));
    // A line without "=" is read whole as its value.
    EXPECT_TRUE(ReportSelection::fromEntries("26", "", "").passes("26"));
    // Read whole as a value, "zeal" is no number and counts as 0, which is not 26.
    EXPECT_FALSE(ReportSelection::fromEntries("26", "", "").passes("zeal"));
}

// Shared by the word and the description tests: entry fills the one field under test while the
// other two stay empty, and line is a whole stored line.
struct TextTestCase {
    const char* name;
    std::string entry;
    std::string line;
    bool passes;
    friend void PrintTo(const TextTestCase& c, std::ostream* os) { *os << c.name; }
};

class WordEntry : public testing::TestWithParam<TextTestCase> {};

TEST_P(WordEntry, SelectsWordsBeginningWithIt) {
    EXPECT_EQ(ReportSelection::fromEntries("", GetParam().entry, "").passes(GetParam().line), GetParam().passes);
}

// Blanks are taken out of the entry but not out of the line, so "ab c" becomes "abc" and misses
// "ab cd". The match starts after the first "=" and does not stop at "|". Beyond ASCII, case,
// accents and vowel points are ignored: pointed Hebrew finds plain, and the other way round. The
// lone byte C9 is dropped from its entry, which is then empty and passes the line.
INSTANTIATE_TEST_SUITE_P(
    Report, WordEntry,
    testing::Values(TextTestCase{"BlanksInsideAreDropped", "ab c", "00005=abcd | x", true},
                    TextTestCase{"BlanksDroppedCannotMatchABlank", "ab c", "00005=ab cd | x", false},
                    TextTestCase{"CapitalsFindLowerCase", "ZE", "00026=zeal | eagerness", true},
                    TextTestCase{"LowerCaseFindsCapitals", "ze", "00026=ZEAL", true},
                    TextTestCase{"OnlyTheBeginningCounts", "eal", "00026=zeal", false},
                    TextTestCase{"TextShorterThanPrefixFails", "zeals", "00026=zeal", false},
                    TextTestCase{"ThePrefixMayRunIntoTheDescription", "zeal|e", "00026=zeal|eager", true},
                    TextTestCase{"OtherBytesCompareExactly", "[", "00001={x", false},
                    TextTestCase{"HighBytesLeaveTheEntryWithItsBlanks", "\xc9", "00001=zeal", true},
                    TextTestCase{"WordAfterTheFirstEquals", "b", "00001=a=b", false},
                    TextTestCase{"LineWithoutEqualsHasNoWord", "a", "abc", false},
                    TextTestCase{"EmptyEntryPassesEverything", "", "no equals at all", true},
                    TextTestCase{"BlankEntryPassesEverything", "  ", "00001=x", true},
                    // Letters of any script, compared as table keys compare them.
                    TextTestCase{"HebrewFindsPointedWord", "בר", "00913=בְּרֵאשִׁית | in the beginning", true},
                    TextTestCase{"PointedHebrewFindsPlainWord", "בְּ", "00913=בראשית", true},
                    TextTestCase{"HebrewOnlyAtTheBeginning", "רא", "00913=בְּרֵאשִׁית", false},
                    TextTestCase{"GreekFindsAccentedWord", "αγ", "00093=ἀγάπη | love", true},
                    TextTestCase{"GreekCapitalsFindSmall", "ΑΓΑ", "00093=ἀγάπη", true},
                    TextTestCase{"GreekMissesOtherWords", "αγ", "00888=Ἰησοῦς", false},
                    TextTestCase{"CyrillicCaseFolded", "МИ", "00042=мир", true},
                    TextTestCase{"ArabicFindsVowelledWord", "محم", "00092=مُحَمَّد", true},
                    TextTestCase{"AsciiEntryFindsAccentedUtf8Word", "cafe", "00015=Café", true},
                    TextTestCase{"HebrewNeverFindsLatin1Bytes", "בר", "00001=\xe9\xe0", false}),
    [](const auto& info) { return info.param.name; });

class DescriptionEntry : public testing::TestWithParam<TextTestCase> {};

TEST_P(DescriptionEntry, SelectsDescriptionsContainingIt) {
    EXPECT_EQ(ReportSelection::fromEntries("", "", GetParam().entry).passes(GetParam().line), GetParam().passes);
}

// The description is all text after the first "|", so "b" is found in "x | a | b". A line without
// "|" has none and fails, unless the entry is empty. Because only the entry loses its blanks,
// "holy spirit" finds "theHolySpirit" but not the two words.
INSTANTIATE_TEST_SUITE_P(
    Report, DescriptionEntry,
    testing::Values(TextTestCase{"BlanksDroppedMissTwoWords", "holy spirit", "00001=x | holy spirit", false},
                    TextTestCase{"BlanksDroppedFindTheJoinedWord", "holy spirit", "00001=x | theHolySpirit", true},
                    TextTestCase{"CaseIgnored", "HOLY", "00001=x | a Holy place", true},
                    TextTestCase{"AnywhereInTheDescription", "lac", "00001=x | a Holy place", true},
                    TextTestCase{"TheWordIsNotSearched", "zeal", "00001=zeal | eagerness", false},
                    TextTestCase{"NoSeparatorNeverPasses", "zeal", "00001=zeal", false},
                    TextTestCase{"TextAfterTheFirstSeparator", "b", "00001=x | a | b", true},
                    TextTestCase{"EmptyEntryPassesWithoutSeparator", "", "00001=zeal", true},
                    TextTestCase{"HebrewInsideTheDescription", "שלום", "00376=x | עליכם שָׁלוֹם", true},
                    TextTestCase{"GreekInsideTheDescription", "λογος", "00373=x | ὁ Λόγος", true},
                    TextTestCase{"HebrewNotInTheWord", "שלום", "00376=שלום | peace", false}),
    [](const auto& info) { return info.param.name; });

TEST(ReportTitle, NamesTheSelection) {
    EXPECT_EQ(ReportSelection::fromEntries("", "", "").title(), "All Words Report");
    // The title goes by the text, not the range: "Value" selects everything, yet is still named. A
    // value entry is shown as typed; word and description entries are shown with blanks dropped,
    // and one of blanks alone counts as empty.
    EXPECT_EQ(ReportSelection::fromEntries("Value", "", "").title(), "Value Report [Value]");
    EXPECT_EQ(ReportSelection::fromEntries("10 - 20", "", "").title(), "Value Report [10 - 20]");
    EXPECT_EQ(ReportSelection::fromEntries("", " ab c", "").title(), "Word Report [abc]");
    EXPECT_EQ(ReportSelection::fromEntries("", "   ", "").title(), "All Words Report");
    EXPECT_EQ(ReportSelection::fromEntries("", " ב ר", "").title(), "Word Report [בר]");
    EXPECT_EQ(ReportSelection::fromEntries("", "", "שלום").title(), "Description Report [שלום]");
    EXPECT_EQ(ReportSelection::fromEntries("", "", "holy spirit").title(), "Description Report [holyspirit]");
    EXPECT_EQ(ReportSelection::fromEntries("", "", " \t").title(), "All Words Report");
}

TEST(ReportRecord, BothLayoutsOfTheExample) {
    EXPECT_EQ(makeRecord("00026=zeal | eagerness", "Latin", RecordLayout::ValueFirst),
              "00026=zeal | eagerness\x01Latin\x02");
    EXPECT_EQ(makeRecord("00026=zeal | eagerness", "Latin", RecordLayout::WordFirst),
              "zeal | eagerness=00026\x01Latin\x02");
    // Only the first "=" moves.
    EXPECT_EQ(makeRecord("00010=a=b", "T", RecordLayout::WordFirst), "a=b=00010\x01T\x02");
    // Without "=" the whole line counts as the value, so the word part in front of the added "="
    // is empty.
    EXPECT_EQ(makeRecord("plain", "T", RecordLayout::WordFirst), "=plain\x01T\x02");
}

struct FieldsCase {
    const char* name;
    std::string line;
    RecordLayout layout;
    // The last member, a bool, is true just for the cases below whose line holds a "|", so a
    // missing separator can be told from an empty description.
    RecordFields fields;
    friend void PrintTo(const FieldsCase& c, std::ostream* os) { *os << c.name; }
};

class RecordFieldsOf : public testing::TestWithParam<FieldsCase> {};

TEST_P(RecordFieldsOf, LineMadeIntoARecordAndReadBack) {
    const auto& c = GetParam();
    EXPECT_EQ(splitRecord(makeRecord(c.line, "Latin", c.layout), c.layout), c.fields);
}

constexpr auto kValueFirst = RecordLayout::ValueFirst;
constexpr auto kWordFirst = RecordLayout::WordFirst;

// WordFirstEqualsInWordSplitsThere, traced: "00010=a=b | c" becomes "a=b | c=00010" plus the tag.
// The value begins after the first "=", so it is "b | c=00010"; the word still runs up to the "|"
// as "a=b ", and the description is empty because that "=" comes before the "|".
INSTANTIATE_TEST_SUITE_P(
    Report, RecordFieldsOf,
    testing::Values(
        FieldsCase{"ValueFirstBlanksStay", "00026=zeal | eagerness", kValueFirst,
                   {"00026", "zeal ", " eagerness", "Latin", true}},
        FieldsCase{"WordFirstBlanksStay", "00026=zeal | eagerness", kWordFirst,
                   {"00026", "zeal ", " eagerness", "Latin", true}},
        FieldsCase{"ValueFirstWithoutSeparator", "-00005=zeal", kValueFirst, {"-00005", "zeal", "", "Latin", false}},
        FieldsCase{"WordFirstWithoutSeparator", "-00005=zeal", kWordFirst, {"-00005", "zeal", "", "Latin", false}},
        FieldsCase{"ValueFirstEqualsInWordStaysInWord", "00010=a=b | c", kValueFirst,
                   {"00010", "a=b ", " c", "Latin", true}},
        // Word first, the "=" in the word comes first: the rest of the word,
        // the description and the value make up the value field.
        FieldsCase{"WordFirstEqualsInWordSplitsThere", "00010=a=b | c", kWordFirst,
                   {"b | c=00010", "a=b ", "", "Latin", true}},
        FieldsCase{"WordFirstEqualsInDescriptionSplitsThere", "00010=a | c=d", kWordFirst,
                   {"d=00010", "a ", " c", "Latin", true}},
        FieldsCase{"WordFirstEqualsWithoutSeparator", "00010=a=b", kWordFirst, {"b=00010", "a", "", "Latin", false}},
        FieldsCase{"SeparatorBeforeEqualsLeavesNoWord", "1|2=x", kValueFirst, {"1|2", "", "2=x", "Latin", true}},
        // The table tag never runs into the value of a line without "=".
        FieldsCase{"ValueFirstLineWithoutEquals", "plain", kValueFirst, {"plain", "", "", "Latin", false}},
        FieldsCase{"WordFirstLineWithoutEquals", "plain", kWordFirst, {"plain", "", "", "Latin", false}},
        FieldsCase{"EmptyLine", "", kValueFirst, {"", "", "", "Latin", false}}),
    [](const auto& info) { return info.param.name; });

TEST(ReportRecord, TagBytesInsideAWordSplitAtTheirFirstOccurrence) {
    // Outside bytes 01 and 02 are not cleaned: each field reads up to the
    // first of them, and nothing is lost from the record itself.
    const std::string record = makeRecord("00001=a\x02z\x01q | d", "Latin", kValueFirst);
    const RecordFields fields = splitRecord(record, kValueFirst);
    EXPECT_EQ(fields.value, "00001");
    EXPECT_EQ(fields.word, "a\x02z\x01q ");
    EXPECT_EQ(fields.description, "");   // the first 01 comes before the separator
    EXPECT_EQ(fields.table, "");         // the first 02 comes before the first 01
    // Latin has five bytes and the closing 02 one more, so size minus 6 shows that the real tag
    // still stands at the end.
    EXPECT_EQ(record.find("Latin"), record.size() - 6);
}

TEST(ReportSort, CaseIgnoredValueOrderThenWordThenTable) {
    std::vector<std::string> records = {
        makeRecord("00026=zeal | eagerness", "Latin", kValueFirst),
        makeRecord("00005=Beta", "Greek", kValueFirst),
        makeRecord("00026=Zeal | eagerness", "Greek", kValueFirst),
        makeRecord("00005=alpha", "Latin", kValueFirst),
        makeRecord("00100=aa", "Latin", kValueFirst),
    };
    // Records are ordered as text with case ignored. The zero padding makes that numeric for these
    // values: "00026" comes before "00100". By plain bytes "Beta" would precede "alpha", as
    // capitals have lower codes.
    sortRecords(records);
    std::vector<std::string> order;
    for (const auto& record : records) {
        const auto fields = splitRecord(record, kValueFirst);
        order.push_back(fields.word + "/" + fields.table);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"alpha/Latin", "Beta/Greek", "Zeal /Greek", "zeal /Latin", "aa/Latin"}));
}

TEST(ReportSort, WordFirstOrdersByWordThenDescriptionThenValue) {
    std::vector<std::string> records = {
        makeRecord("00300=Bet | house", "T", kWordFirst),
        makeRecord("00002=bet | a letter", "T", kWordFirst),
        makeRecord("00001=aleph", "T", kWordFirst),
        makeRecord("00002=bet | house", "T", kWordFirst),
    };
    sortRecords(records);
    // The two records with bet and house are equal up to the "=" once case is ignored, so the
    // values 00002 and 00300 decide. By plain bytes "Bet" would come first of all four.
    EXPECT_EQ(records, (std::vector<std::string>{"aleph=00001\x01T\x02"s, "bet | a letter=00002\x01T\x02"s,
                                                 "bet | house=00002\x01T\x02"s, "Bet | house=00300\x01T\x02"s}));
}

}  // namespace
