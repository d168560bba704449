#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/lines.h"
#include "keypads/fixed_keypad_layouts.h"
#include "keypads/keypad_insertion.h"

namespace numerel {
namespace {

struct InsertionCase {
    const char* name;
    InsertionRule rule;
    const char* caption;
    const char* inserts;
};

void PrintTo(const InsertionCase& c, std::ostream* os) { *os << c.name; }

class KeyInsertion : public ::testing::TestWithParam<InsertionCase> {};

TEST_P(KeyInsertion, FollowsFromTheCaption) {
    const InsertionCase& c = GetParam();
    EXPECT_EQ(keyInsertion(c.rule, c.caption), c.inserts);
}

constexpr auto kHebrew = InsertionRule::TextInParentheses;
constexpr auto kEnochian = InsertionRule::LetterAfterParenthesis;
constexpr auto kGreek = InsertionRule::CaptionAndSpace;

INSTANTIATE_TEST_SUITE_P(
    Captions, KeyInsertion,
    ::testing::Values(
        InsertionCase{"HebrewOneLetter", kHebrew, "Aleph (A)", "A"},
        InsertionCase{"HebrewTwoLetters", kHebrew, "Cheth (Ch)", "Ch"},
        InsertionCase{"HebrewFinalKeepsItsFullStop", kHebrew, "Kaph fin. (K.)", "K."},
        InsertionCase{"HebrewFinalTwoLetters", kHebrew, "Tz fin. (Tz.)", "Tz."},
        // The full stop of "fin." comes before the parenthesis and stays out.
        InsertionCase{"HebrewOnlyBetweenTheFirstParentheses", kHebrew, "a (b) (c)", "b"},
        InsertionCase{"HebrewEmptyParentheses", kHebrew, "Aleph ()", ""},
        InsertionCase{"HebrewClosingBeforeOpening", kHebrew, "Aleph )A(", ""},
        InsertionCase{"HebrewNoParentheses", kHebrew, "Aleph", ""},
        InsertionCase{"EnochianOneLetter", kEnochian, "un (A)", "A"},
        InsertionCase{"EnochianNoBlankBeforeParenthesis", kEnochian, "na-hath(H)", "H"},
        InsertionCase{"EnochianOnlyOneCharacter", kEnochian, "x (Ab)", "A"},
        InsertionCase{"EnochianParenthesisLast", kEnochian, "un (", ""},
        InsertionCase{"EnochianNoParenthesis", kEnochian, "un", ""},
        InsertionCase{"GreekCaptionAndOneSpace", kGreek, "alpha", "alpha "},
        InsertionCase{"GreekKeepsParentheses", kGreek, "xi (x)", "xi (x) "}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Keys with a table of letters ------------------------------------------

EvalTable tableOf(std::string_view text) { return buildEvalTable(splitLines(text)); }

// What each key of a keypad types with the table, in key order.
std::vector<std::string> typedWith(const FixedKeypadLayout& layout, const EvalTable& table) {
    std::vector<std::string> typed;
    for (const FixedKeyDescription& key : layout.keys)
        typed.push_back(keyInsertion(layout.rule, key.caption, key.picture, table));
    return typed;
}

TEST(KeyInsertionWithTable, HebrewKeysTypeTheirLettersWhereTheTableHasThem) {
    // Final nun is missing: that key keeps its transliteration.
    const EvalTable table = tableOf("א=1\nב=2\nך=20\n");
    const std::vector<std::string> typed = typedWith(hebrewKeypadLayout(), table);
    EXPECT_EQ(typed[0], "א");
    EXPECT_EQ(typed[1], "ב");
    EXPECT_EQ(typed[2], "G");
    EXPECT_EQ(typed[22], "ך");  // Kaph fin.
    EXPECT_EQ(typed[24], "N.");
    // A key that carries a dagesh matches only a letter that carries it: the
    // bare letter of the keypad has no key in that table.
    EXPECT_EQ(typedWith(hebrewKeypadLayout(), tableOf("א=1\nךּ=20\n"))[22], "K.");
}

TEST(KeyInsertionWithTable, GreekKeysTypeTheSmallLetterOrElseTheCapital) {
    const EvalTable lower = tableOf("α=1\nϛ=6\n");
    std::vector<std::string> typed = typedWith(greekKeypadLayout(), lower);
    EXPECT_EQ(typed[0], "α");
    EXPECT_EQ(typed[1], "beta ");
    EXPECT_EQ(typed[23], "ϛ");  // stigma
    // A case-sensitive table of capitals only has the capital.
    const EvalTable capitals = tableOf("Α=1\nΒ=2\n");
    ASSERT_TRUE(capitals.CaseSensitive);
    typed = typedWith(greekKeypadLayout(), capitals);
    EXPECT_EQ(typed[0], "Α");
    EXPECT_EQ(typed[1], "Β");
    EXPECT_EQ(typed[2], "gamma ");
}

TEST(KeyInsertionWithTable, PlainTablesAndEnochianKeepTheTransliterations) {
    const EvalTable plain = tableOf("A=1\nB=2\n");
    EXPECT_EQ(typedWith(hebrewKeypadLayout(), plain)[0], "A");
    EXPECT_EQ(typedWith(greekKeypadLayout(), plain)[0], "alpha ");
    const EvalTable letters = tableOf("א=1\nA=1\n");
    EXPECT_EQ(typedWith(enochianKeypadLayout(), letters)[0], "A");
}

}  // namespace
}  // namespace numerel
