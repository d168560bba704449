/*
 * Checks the editor's search and replace logic on plain UTF-16 strings, with no window involved.
 * Find cases compare the position that findForward returns. Replace cases take the plan from
 * planReplace, turn it into the resulting text with applied(), and compare that text together with
 * the plan's caret, count and beep. The tables carry a name that is printed with a failure.
 */
#include <gtest/gtest.h>

#include "windows/editor_search.h"

using namespace numerel;

namespace {

constexpr size_t npos = std::u16string_view::npos;

// A plan is one contiguous edit: the text before from stays, inserted comes next, and the text
// goes on after the removed characters. With from 4, removed 3 and inserted "dog", "cat cat"
// becomes "cat dog". substr throws when a start lies beyond the end, so a plan that points outside
// the text fails the test.
std::u16string applied(std::u16string_view text, const ReplacePlan& plan) {
    std::u16string result(text.substr(0, plan.from));
    result += plan.inserted;
    result += text.substr(plan.from + plan.removed);
    return result;
}

}  // namespace

TEST(EditorFind, ForwardFromTheEndOfTheSelectionCaseSensitive) {
    struct Case {
        const char* name;
        std::u16string text;
        // Start and length, not start and end: {9, 4} in "bath and bath" covers positions 9 to 12.
        TextSelection selection;
        std::u16string find;
        size_t expected;
    };
    for (const Case& c : {
             // The search begins at 0 + 4 = 4, behind the selected word, so the match is the one
             // at 9.
             Case{"first of two selected finds the second", u"bath and bath", {0, 4}, u"bath", 9},
             Case{"second selected finds nothing", u"bath and bath", {9, 4}, u"bath", npos},
             Case{"no wrap-around to the top", u"bath and", {5, 0}, u"bath", npos},
             Case{"match right at the caret", u"xxbath", {2, 0}, u"bath", 2},
             Case{"capitals do not find small letters", u"the bath", {0, 0}, u"BATH", npos},
             Case{"empty find text finds nothing", u"abc", {0, 0}, u"", npos},
             Case{"search starts after a selection of other text", u"abab", {0, 3}, u"ab", npos},
             Case{"lines are separate", u"ba\u2029th", {0, 0}, u"bath", npos},
             Case{"selection beyond the text", u"ab", {5, 1}, u"a", npos},
         }) {
        EXPECT_EQ(findForward(c.text, c.selection, c.find), c.expected) << c.name;
    }
}

TEST(EditorReplace, OnceAndAll) {
    struct Case {
        const char* name;
        std::u16string text;
        TextSelection selection;
        std::u16string find;
        std::u16string replacement;
        bool all;
        std::u16string expected;
        size_t caret;
        size_t replacements;
        bool beep;
    };
    // In "a a a" with the caret at 2, the letter at 0 stays and those at 2 and 4 change: two
    // replacements, and the caret ends at 5, behind the last one.
    for (const Case& c : {
             // Three letters doubled: six letters, and the search after the
             // last one finds nothing.
             Case{"all of one letter doubled", u"aaa", {0, 0}, u"a", u"aa", true, u"aaaaaa", 6, 3, true},
             Case{"inserted text is never searched again", u"aa", {0, 0}, u"a", u"ba", true, u"baba", 4, 2, true},
             Case{"all from the caret only", u"a a a", {2, 0}, u"a", u"b", true, u"a b b", 5, 2, true},
             Case{"all removing", u"x-y-z", {0, 0}, u"-", u"", true, u"xyz", 2, 2, true},
             Case{"selected find text replaced without a search", u"cat cat", {0, 3}, u"cat", u"dog", false,
                  u"dog cat", 3, 1, false},
             Case{"other selection: the next one after it", u"cat cat", {0, 2}, u"cat", u"dog", false, u"cat dog",
                  7, 1, false},
             Case{"selection of the find text in other case is searched on", u"CAT cat", {0, 3}, u"cat", u"dog",
                  false, u"CAT dog", 7, 1, false},
             Case{"all starting with the selected one", u"ab ab", {3, 2}, u"ab", u"c", true, u"ab c", 4, 1, true},
         }) {
        const ReplacePlan plan = planReplace(c.text, c.selection, c.find, c.replacement, c.all);
        EXPECT_EQ(applied(c.text, plan), c.expected) << c.name;
        EXPECT_EQ(plan.caret, c.caret) << c.name;
        EXPECT_EQ(plan.replacements, c.replacements) << c.name;
        EXPECT_EQ(plan.beep, c.beep) << c.name;
    }
}

TEST(EditorReplace, NothingFoundChangesNothingAndBeeps) {
    // The selection is the "a" at 2, and the single "x" lies before it at 0. Neither mode may wrap
    // round to reach it.
    for (bool all : {false, true}) {
        // Some other text selected, and no occurrence after it.
        const ReplacePlan plan = planReplace(u"x abc", {2, 1}, u"x", u"y", all);
        EXPECT_EQ(plan.replacements, 0u);
        EXPECT_TRUE(plan.beep);
        EXPECT_EQ(applied(u"x abc", plan), u"x abc") << "an occurrence before the selection was replaced";
    }
    const ReplacePlan none = planReplace(u"abc", {0, 0}, u"x", u"y", false);
    EXPECT_EQ(none.replacements, 0u);
    EXPECT_TRUE(none.beep);
    // An empty find text would match the empty selection for ever.
    for (bool all : {false, true}) {
        const ReplacePlan empty = planReplace(u"abc", {1, 0}, u"", u"y", all);
        EXPECT_EQ(empty.replacements, 0u);
        EXPECT_TRUE(empty.beep);
    }
}

// How long Replace All takes as the text grows is measured in
// bench/editor_bench.cpp.
TEST(EditorReplace, ReplaceAllChangesEveryOccurrenceOfAManyLineTextInOneEdit) {
    std::u16string text;
    for (int i = 0; i < 2000; ++i) text += u"00001=a |\u2029";
    const ReplacePlan plan = planReplace(text, {0, 0}, u"|", u"| note", true);
    EXPECT_EQ(plan.replacements, 2000u);
    // In "00001=a |" the bar has index 8, so the edit starts at the first occurrence and leaves
    // the eight characters before it out.
    EXPECT_EQ(plan.from, 8u);
    std::u16string expected;
    for (int i = 0; i < 2000; ++i) expected += u"00001=a | note\u2029";
    EXPECT_EQ(applied(text, plan), expected);
}
