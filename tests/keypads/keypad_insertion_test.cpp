#include <gtest/gtest.h>

#include <ostream>
#include <string>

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

}  // namespace
}  // namespace numerel
