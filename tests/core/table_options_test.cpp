#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/errors.h"
#include "core/table.h"

using namespace numerel;
using Lines = std::vector<std::string>;

namespace {

// The keys of the engine's worked examples (key order th, a, b) with option notes.
EvalTable bathTableWith(const Lines& notes) {
    Lines lines{"a=1", "b=2", "th=400"};
    lines.insert(lines.end(), notes.begin(), notes.end());
    return buildEvalTable(lines);
}

struct OptionExample {
    const char* name;
    Lines notes;
    std::string input;
    int32_t total;
    Lines log;
    friend void PrintTo(const OptionExample& c, std::ostream* os) { *os << c.name; }
};

}  // namespace

class OptionWorkedExamples : public testing::TestWithParam<OptionExample> {};

// Every entry of the engine gives the same total; the logged ones write
// the decision lines worked by hand below.
TEST_P(OptionWorkedExamples, TotalAndDecisionLines) {
    const OptionExample& example = GetParam();
    const EvalTable table = bathTableWith(example.notes);
    EXPECT_TRUE(table.OptionWarnings.empty());
    EXPECT_EQ(funcEvaluate(example.input, table), example.total);
    Lines log;
    EXPECT_EQ(funcEvaluateLogged(example.input, table, log), example.total);
    EXPECT_EQ(log, example.log);
    Lines streamed;
    EXPECT_EQ(funcEvaluateStreamed(example.input, table, [&](std::string_view line) { streamed.emplace_back(line); }),
              example.total);
    EXPECT_EQ(streamed, example.log);
    // The import evaluator's way in, for texts without "%".
    if (example.input.find('%') == std::string::npos) {
        EXPECT_EQ(optionedTotal(example.input, table.index, table.Values.data(), table.Options), example.total);
    }
}

INSTANTIATE_TEST_SUITE_P(
    TableOptions, OptionWorkedExamples,
    testing::Values(
        // b 2 + a 1 + th 400 = 403; three letters: 403 + 3 = 406.
        OptionExample{"PlusLetters",
                      {"[plus letters]"},
                      "bath",
                      406,
                      {"[b] 0 + 2 = 2", "[a] 2 + 1 = 3", "[th] 3 + 400 = 403", "", "[plus letters] 403 + 3 = 406"}},
        // A key of two characters is one letter; a skipped character is none: 400 + 1 letter.
        OptionExample{"PlusLettersCountsMatchesNotCharacters",
                      {"[plus letters]"},
                      "th!",
                      401,
                      {"[th] 0 + 400 = 400", "", "[plus letters] 400 + 1 = 401"}},
        // bath 403, a 1, b 2: 406; the hyphen parts a from b, three words: 409.
        OptionExample{"PlusWordsHyphenParts",
                      {"[plus words]"},
                      "bath a-b",
                      409,
                      {"[b] 0 + 2 = 2", "[a] 2 + 1 = 3", "[th] 3 + 400 = 403", "[a] 403 + 1 = 404", "[b] 404 + 2 = 406",
                       "", "[plus words] 406 + 3 = 409"}},
        // "x" and "," count nothing, so they are no words: ab 3 + 1 word.
        OptionExample{"PlusWordsCountsOnlyWordsThatCount",
                      {"[plus words]"},
                      "ab , x",
                      4,
                      {"[a] 0 + 1 = 1", "[b] 1 + 2 = 3", "", "[plus words] 3 + 1 = 4"}},
        // a 1 + b 2 = 3, squared 9.
        OptionExample{"Squared", {"[squared]"}, "ab", 9, {"[a] 0 + 1 = 1", "[b] 1 + 2 = 3", "", "[squared] 3 * 3 = 9"}},
        // 403: 1 + 402 mod 9 = 1 + 6 = 7 (4 + 0 + 3 = 7).
        OptionExample{"DigitalRoot",
                      {"[digital root]"},
                      "bath",
                      7,
                      {"[b] 0 + 2 = 2", "[a] 2 + 1 = 3", "[th] 3 + 400 = 403", "", "[digital root] 1 + (403 - 1) mod 9 = 7"}},
        // b b b b a = 9: 1 + 8 mod 9 = 9, not 0.
        OptionExample{"DigitalRootOfNineIsNine",
                      {"[digital root]"},
                      "bbbba",
                      9,
                      {"[b] 0 + 2 = 2", "[b] 2 + 2 = 4", "[b] 4 + 2 = 6", "[b] 6 + 2 = 8", "[a] 8 + 1 = 9", "",
                       "[digital root] 1 + (9 - 1) mod 9 = 9"}},
        OptionExample{"DigitalRootOfNothingIsZero", {"[digital root]"}, "xyz", 0, {"", "[digital root] 0 = 0"}},
        // bath: b 2 * 1 + a 1 * 2 + th 400 * 3 = 1204; ab: a 1 * 1 + b 2 * 2 = 5; 1209.
        OptionExample{"TimesPosition",
                      {"[times position]"},
                      "bath ab",
                      1209,
                      {"[b] 0 + 2 * 1 = 2", "[a] 2 + 1 * 2 = 4", "[th] 4 + 400 * 3 = 1204", "[a] 1204 + 1 * 1 = 1205",
                       "[b] 1205 + 2 * 2 = 1209"}},
        // bath has 3 letters: b 2 * 3 + a 1 * 2 + th 400 * 1 = 408; ab: a 1 * 2 + b 2 * 1 = 4; 412.
        OptionExample{"TimesPositionFromEnd",
                      {"[times position from end]"},
                      "bath ab",
                      412,
                      {"[b] 0 + 2 * 3 = 6", "[a] 6 + 1 * 2 = 8", "[th] 8 + 400 * 1 = 408", "[a] 408 + 1 * 2 = 410",
                       "[b] 410 + 2 * 1 = 412"}},
        // "." parts no words and takes no position: b 2 * 1 + a 1 * 2 = 4.
        OptionExample{"PositionsCountOnlyLetters",
                      {"[times position]"},
                      "b.a",
                      4,
                      {"[b] 0 + 2 * 1 = 2", "[a] 2 + 1 * 2 = 4"}},
        OptionExample{"CountNumbersYear", {"[count numbers]"}, "1611", 1611, {"[1611] 0 + 1611 = 1611"}},
        // Digits parted by anything but a digit are two numbers: 3 + 16.
        OptionExample{"CountNumbersVerse", {"[count numbers]"}, "3:16", 19, {"[3] 0 + 3 = 3", "[16] 3 + 16 = 19"}},
        // A comma parts the thousands too: 144 + 0.
        OptionExample{"CountNumbersComma",
                      {"[count numbers]"},
                      "144,000",
                      144,
                      {"[144] 0 + 144 = 144", "[000] 144 + 0 = 144"}},
        // ab 3 + 12 = 15.
        OptionExample{"CountNumbersBesideLetters",
                      {"[count numbers]"},
                      "ab 12",
                      15,
                      {"[a] 0 + 1 = 1", "[b] 1 + 2 = 3", "[12] 3 + 12 = 15"}},
        // Without the note the digits count nothing, as before.
        OptionExample{"DigitsCountNothingByDefault", {}, "ab 12", 3, {"[a] 0 + 1 = 1", "[b] 1 + 2 = 3"}},
        // a 1 + b 2 + a 1 = 4; 3 letters: 7; 2 words: 9; squared 81; root 1 + 80 mod 9 = 9.
        OptionExample{"AllFourAfterTheScanInTheirOrder",
                      {"[digital root]", "[squared]", "[plus words]", "[plus letters]"},
                      "ab a",
                      9,
                      {"[a] 0 + 1 = 1", "[b] 1 + 2 = 3", "[a] 3 + 1 = 4", "", "[plus letters] 4 + 3 = 7",
                       "[plus words] 7 + 2 = 9", "[squared] 9 * 9 = 81", "[digital root] 1 + (81 - 1) mod 9 = 9"}},
        // A number takes no position: 12 + a 1 * 1 + b 2 * 2 = 17.
        OptionExample{"NumbersTakeNoPosition",
                      {"[count numbers]", "[times position]"},
                      "12ab",
                      17,
                      {"[12] 0 + 12 = 12", "[a] 12 + 1 * 1 = 13", "[b] 13 + 2 * 2 = 17"}},
        // A number is a word but no letter: ab 3 + 3 = 6; 2 letters: 8; 2 words: 10.
        OptionExample{"NumbersAreWordsNotLetters",
                      {"[count numbers]", "[plus letters]", "[plus words]"},
                      "ab 3",
                      10,
                      {"[a] 0 + 1 = 1", "[b] 1 + 2 = 3", "[3] 3 + 3 = 6", "", "[plus letters] 6 + 2 = 8",
                       "[plus words] 8 + 2 = 10"}},
        // The percent form first: (3 * 1) + (2 * 2) = 7; then the 3 letters of both sides: 10.
        OptionExample{"PercentFormThenPlusLetters",
                      {"[plus letters]"},
                      "ab%b",
                      10,
                      {"[a] 0 + 1 = 1", "[b] 1 + 2 = 3", "", "[b] 0 + 2 = 2", "", "(3 * 1) + (2 * 2) = 7", "",
                       "[plus letters] 7 + 3 = 10"}},
        // Each side weighted in the scan: a 1 * 1 + b 2 * 2 = 5, b 2 * 1 = 2; (5 * 1) + (2 * 2) = 9.
        OptionExample{"PercentFormSidesWeighted",
                      {"[times position]"},
                      "ab%b",
                      9,
                      {"[a] 0 + 1 * 1 = 1", "[b] 1 + 2 * 2 = 5", "", "[b] 0 + 2 * 1 = 2", "", "(5 * 1) + (2 * 2) = 9"}},
        // Blanks and case do not matter in an option note.
        OptionExample{"NoteWrittenLoosely", {"  [ Squared ]"}, "b", 4, {"[b] 0 + 2 = 2", "", "[squared] 2 * 2 = 4"}}),
    [](const auto& info) { return info.param.name; });

TEST(TableOptions, HebrewWordsPartAtMaqaf) {
    // כל־הארץ: כ 20 + ל 30 = 50 | ה 5 + א 1 + ר 200 + ץ 90 = 296; 346 and two words: 348.
    const EvalTable table = buildEvalTable({"א=1", "ה=5", "כ=20", "ל=30", "ר=200", "ץ=90", "[plus words]"});
    EXPECT_EQ(funcEvaluate("כל־הארץ", table), 348);
    EXPECT_EQ(funcEvaluate("כל הארץ", table), 348);
    EXPECT_EQ(funcEvaluate("כלהארץ", table), 347);
}

TEST(TableOptions, PositionsInAPointedWordCountItsLettersAndShowThemAsTyped) {
    // בְּרֵאשִׁית: ב 2 * 1 + ר 200 * 2 + א 1 * 3 + ש 300 * 4 + י 10 * 5 + ת 400 * 6
    //            = 2 + 400 + 3 + 1200 + 50 + 2400 = 4055; the points take no position.
    const EvalTable table = buildEvalTable({"א=1", "ב=2", "י=10", "ר=200", "ש=300", "ת=400", "[times position]"});
    const std::string be = "ב\u05B0\u05BC", resh = "ר\u05B5", shin = "ש\u05B4\u05C1";
    Lines log;
    EXPECT_EQ(funcEvaluateLogged(be + resh + "א" + shin + "ית", table, log), 4055);
    EXPECT_EQ(log, (Lines{"[" + be + "] 0 + 2 * 1 = 2", "[" + resh + "] 2 + 200 * 2 = 402", "[א] 402 + 1 * 3 = 405",
                          "[" + shin + "] 405 + 300 * 4 = 1605", "[י] 1605 + 10 * 5 = 1655",
                          "[ת] 1655 + 400 * 6 = 4055"}));
}

TEST(TableOptions, ValueTextShownAsWrittenBesideItsPosition) {
    const EvalTable table = buildEvalTable({"a=$10", "[times position]"});
    Lines log;
    EXPECT_EQ(funcEvaluateLogged("aa", table, log), 48);  // 16 * 1 + 16 * 2
    EXPECT_EQ(log, (Lines{"[a] 0 + $10 * 1 = 16", "[a] 16 + $10 * 2 = 48"}));
}

struct OverflowCase {
    const char* name;
    Lines lines;
    std::string overflows;
    std::string fits;
    int32_t fitsTotal;
    friend void PrintTo(const OverflowCase& c, std::ostream* os) { *os << c.name; }
};

class OptionOverflow : public testing::TestWithParam<OverflowCase> {};

// Each step keeps the 32-bit rule: past 2147483647 the evaluation fails
// with the usual error, writes no line, and the last total that fits is
// still given.
TEST_P(OptionOverflow, StepPastTheRangeIsAnError) {
    const OverflowCase& c = GetParam();
    const EvalTable table = buildEvalTable(c.lines);
    Lines log{"earlier line"};
    try {
        funcEvaluateLogged(c.overflows, table, log);
        ADD_FAILURE() << "no overflow";
    } catch (const IntegerOverflow& e) {
        EXPECT_STREQ(e.what(), "Integer overflow");
    }
    EXPECT_EQ(log, Lines{"earlier line"});
    EXPECT_THROW(funcEvaluate(c.overflows, table), IntegerOverflow);
    EXPECT_THROW(optionedTotal(c.overflows, table.index, table.Values.data(), table.Options), IntegerOverflow);
    EXPECT_EQ(funcEvaluate(c.fits, table), c.fitsTotal);
}

INSTANTIATE_TEST_SUITE_P(
    TableOptions, OptionOverflow,
    testing::Values(
        OverflowCase{"PlusLetters", {"a=2147483647", "b=2147483646", "[plus letters]"}, "a", "b", 2147483647},
        OverflowCase{"PlusWords", {"a=2147483647", "b=2147483646", "[plus words]"}, "a", "b", 2147483647},
        // 46341 squared is 2147488281; 46340 squared 2147395600 fits.
        OverflowCase{"Squared", {"a=46341", "b=46340", "[squared]"}, "a", "b", 2147395600},
        // The second letter counts twice: 1073741824 * 2 = 2^31.
        OverflowCase{"TimesPosition", {"a=1073741824", "b=1", "[times position]"}, "aa", "ab", 1073741826},
        // From the end the first of two letters counts twice.
        OverflowCase{"TimesPositionFromEnd", {"a=1073741824", "b=1", "[times position from end]"}, "aa", "ba",
                     1073741826},
        OverflowCase{"CountNumbers", {"a=1", "[count numbers]"}, "2147483648", "2147483647", 2147483647},
        OverflowCase{"CountNumbersAddedToLetters", {"a=1", "[count numbers]"}, "a2147483647", "a2147483646", 2147483647},
        // The root never hides an overflow of the scan before it.
        OverflowCase{"DigitalRootAfterOverflow", {"a=2147483647", "[digital root]"}, "aa", "a", 1}),
    [](const auto& info) { return info.param.name; });

TEST(TableOptions, LoaderSaysWhatCannotHoldTogether) {
    const EvalTable both = bathTableWith({"[times position from end]", "[times position]", "[squared]", "[squared]"});
    EXPECT_EQ(both.Options.position, PositionWeight::FromEnd);
    EXPECT_TRUE(both.Options.squared);
    EXPECT_EQ(both.OptionWarnings,
              (Lines{"[times position] cannot be used with [times position from end]: only [times position from end] counts",
                     "[squared] is written more than once"}));
    EXPECT_EQ(keyProblemsMessage({}, {}, {}, both.OptionWarnings),
              "Table options: [times position] cannot be used with [times position from end]: only [times position "
              "from end] counts; [squared] is written more than once");
    // The first weight counts: b 2 * 2 + a 1 * 1 = 5 (ba, counted from the end), squared 25.
    EXPECT_EQ(funcEvaluate("ba", both), 25);
}

TEST(TableOptions, OnlyNoteLinesThatAreWholeOptionsCount) {
    // A value line is a key, not an option; a note that only mentions an option is a note.
    const EvalTable table = bathTableWith({"[squared]=5", "Totals are [squared] in other tables", "[squared"});
    EXPECT_FALSE(table.Options.any());
    EXPECT_EQ(funcEvaluate("ab", table), 3);
    EXPECT_TRUE(table.OptionWarnings.empty());
}

struct DigitsCase {
    const char* name;
    Lines lines;
    std::string text;
    bool leftOut;
};

TEST(TableOptions, DigitsLeftOutOfATotal) {
    const DigitsCase cases[] = {
        {"DigitsNoKeyHolds", {"a=1"}, "a 12", true},
        {"NoDigits", {"a=1"}, "a b", false},
        {"DigitsCountedAsNumbers", {"a=1", "[count numbers]"}, "a 12", false},
        {"DigitsAKeyHolds", {"a=1", "1=100", "2=200"}, "a 12", false},
        {"OneDigitNoKeyHolds", {"a=1", "1=100"}, "a 12", true},
        {"HebrewTextWithAVerse", {"א=1", "ב=2"}, "אב 3:16", true},
    };
    for (const DigitsCase& c : cases) EXPECT_EQ(digitsLeftOut(c.text, buildEvalTable(c.lines)), c.leftOut) << c.name;
}

// A search that adds the totals of words gets the phrase's total: every
// option but squared and the digital root adds up word by word, and those
// two act once on the sum.
TEST(TableOptions, PhraseTotalsFromTheTotalsOfTheirWords) {
    const std::vector<Lines> optionSets = {
        {},
        {"[plus letters]"},
        {"[plus words]"},
        {"[squared]"},
        {"[digital root]"},
        {"[times position]"},
        {"[times position from end]"},
        {"[count numbers]"},
        {"[count numbers]", "[times position from end]", "[plus letters]", "[plus words]", "[squared]"},
        {"[times position]", "[plus words]", "[digital root]"},
    };
    const std::vector<Lines> phrases = {
        {"bath"}, {"bath", "ab"}, {"a-b", "th", "x"}, {"ab", "3:16", "b"}, {"", "ba"}};
    for (const Lines& notes : optionSets) {
        const EvalTable table = bathTableWith(notes);
        for (const Lines& words : phrases) {
            int32_t sum = 0;
            std::string joined;
            for (const std::string& word : words) {
                sum += funcEvaluateAdditive(word, table);
                joined += (joined.empty() ? "" : " ") + word;
            }
            EXPECT_EQ(finishWholeTotal(sum, table.Options), funcEvaluate(joined, table))
                << testing::PrintToString(notes) << " " << joined;
        }
    }
}
