/*
 * Compares the three built-in key tables, Hebrew, Greek and Enochian, with lists kept here by
 * hand. Each table is fetched through a function pointer stored in the test parameter, so the same
 * test bodies run for every keypad. The tests follow a key from its table entry to its use: name,
 * caption, row and column first, then the pixel position from keyPlace and the text from
 * keyInsertion. Entries are matched by index, so adding, removing or moving a key in a table needs
 * the same change in the list here.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "keypads/fixed_keypad_layouts.h"

namespace numerel {
namespace {

// Every keypad's keys in reading order, written out independently of the
// key tables: name and caption; the place follows from the position in
// the list and the number of columns.
struct Expected {
    // Also used as the name of the generated test, so it must be unique and hold only letters and
    // digits.
    const char* title;
    const FixedKeypadLayout& (*layout)();
    int rows;
    int columns;
    // The name comes first in each pair, then the caption. Order matters, because the index
    // decides the expected row and column.
    std::vector<std::pair<std::string, std::string>> keys;
};

// The test library finds this by argument type and prints the title in failure messages instead of
// the raw contents of the struct.
void PrintTo(const Expected& e, std::ostream* os) { *os << e.title; }

// The list is built on the first call, so it does not depend on the order in which static objects
// are initialised.
const std::vector<Expected>& expectedKeypads() {
    static const std::vector<Expected> keypads{
        {"Hebrew", hebrewKeypadLayout, 4, 7,
         {{"SpeedButton1", "Aleph (A)"},       {"SpeedButton2", "Beth (B)"},       {"SpeedButton3", "Gimel (G)"},
          {"SpeedButton4", "Daleth (D)"},      {"SpeedButton5", "Heh (H)"},        {"SpeedButton6", "Vau (V)"},
          {"SpeedButton7", "Zain (Z)"},        {"SpeedButton8", "Cheth (Ch)"},     {"SpeedButton9", "Teth (T)"},
          {"SpeedButton10", "Yod (Y)"},        {"SpeedButton11", "Kaph (K)"},      {"SpeedButton12", "Lamed (L)"},
          {"SpeedButton13", "Mem (M)"},        {"SpeedButton14", "Nun (N)"},       {"SpeedButton15", "Samekh (S)"},
          {"SpeedButton16", "Ayin (O)"},       {"SpeedButton17", "Peh (P)"},       {"SpeedButton18", "Tzaddi (Tz)"},
          {"SpeedButton19", "Qoph (Q)"},       {"SpeedButton20", "Resh (R)"},      {"SpeedButton21", "Shin (Sh)"},
          {"SpeedButton22", "Tau (Th)"},       {"SpeedButton23", "Kaph fin. (K.)"}, {"SpeedButton24", "Mem fin. (M.)"},
          {"SpeedButton25", "Nun fin. (N.)"},  {"SpeedButton26", "Peh fin. (P.)"}, {"SpeedButton27", "Tz fin. (Tz.)"}}},
        // The Greek keys skip the name SpeedButton22: the exact list says so.
        {"Greek", greekKeypadLayout, 3, 10,
         {{"SpeedButton1", "alpha"},    {"SpeedButton2", "beta"},    {"SpeedButton8", "gamma"},
          {"SpeedButton4", "delta"},    {"SpeedButton6", "epsilon"}, {"SpeedButton5", "digamma"},
          {"SpeedButton25", "zeta"},    {"SpeedButton7", "eta"},     {"SpeedButton26", "theta"},
          {"SpeedButton9", "iota"},     {"SpeedButton10", "kappa"},  {"SpeedButton12", "lambda"},
          {"SpeedButton13", "mu"},      {"SpeedButton14", "nu"},     {"SpeedButton27", "xisigma"},
          {"SpeedButton16", "omicron"}, {"SpeedButton18", "pi"},     {"SpeedButton19", "psi"},
          {"SpeedButton11", "koppa"},   {"SpeedButton20", "rho"},    {"SpeedButton21", "sampi"},
          {"SpeedButton28", "tau"},     {"SpeedButton29", "upsilon"}, {"SpeedButton23", "stigma"},
          {"SpeedButton24", "sigma"},   {"SpeedButton17", "phi"},    {"SpeedButton15", "omega"},
          {"SpeedButton3", "chi"}}},
        {"Enochian", enochianKeypadLayout, 3, 7,
         {{"SpeedButton1", "un (A)"},     {"SpeedButton2", "pe (B)"},    {"SpeedButton3", "veh (C)"},
          {"SpeedButton4", "gal (D)"},    {"SpeedButton5", "graph (E)"}, {"SpeedButton7", "orth (F)"},
          {"SpeedButton8", "ged (G)"},    {"SpeedButton9", "na-hath(H)"}, {"SpeedButton10", "gon (I)"},
          {"SpeedButton15", "ur (L)"},    {"SpeedButton11", "tal (M)"},  {"SpeedButton13", "drun (N)"},
          {"SpeedButton14", "med (O)"},   {"SpeedButton12", "mals (P)"}, {"SpeedButton6", "ger (Q)"},
          {"SpeedButton16", "don (R)"},   {"SpeedButton17", "fam (S)"},  {"SpeedButton18", "gisa (T)"},
          {"SpeedButton21", "vau (U)"},   {"SpeedButton20", "pal (X)"},  {"SpeedButton19", "ceph (Z)"}}},
    };
    return keypads;
}

class FixedKeypadLayouts : public ::testing::TestWithParam<Expected> {};

TEST_P(FixedKeypadLayouts, HoldEveryKeyWithItsCaptionAtItsPlace) {
    const Expected& expected = GetParam();
    const FixedKeypadLayout& layout = expected.layout();
    // Fatal, because the loop indexes both lists with the same i and would run past the end of a
    // shorter table.
    ASSERT_EQ(layout.keys.size(), expected.keys.size());
    for (size_t i = 0; i < expected.keys.size(); ++i) {
        const FixedKeyDescription& key = layout.keys[i];
        SCOPED_TRACE(expected.keys[i].second);
        EXPECT_EQ(key.name, expected.keys[i].first);
        EXPECT_EQ(key.caption, expected.keys[i].second);
        // Rows and columns count from 1. In the Hebrew list, with 7 columns, Yod has index 9 and
        // so belongs in row 9 / 7 + 1 = 2 and column 9 % 7 + 1 = 3.
        EXPECT_EQ(key.row, static_cast<int>(i) / expected.columns + 1);
        EXPECT_EQ(key.column, static_cast<int>(i) % expected.columns + 1);
    }
}

TEST_P(FixedKeypadLayouts, KeysHaveOwnNamesAndPicturesAndLieInsideTheWindow) {
    const FixedKeypadLayout& layout = GetParam().layout();
    // Both sets are local to one keypad, so the same name may appear again in another one, as
    // SpeedButton1 does. They hold views of the table's text, not copies.
    std::set<std::string_view> names;
    std::set<std::string_view> pictures;
    for (const FixedKeyDescription& key : layout.keys) {
        SCOPED_TRACE(std::string(key.caption));
        // insert() reports false when the value is already there, which makes the duplicate fail
        // under the caption that repeats it.
        EXPECT_TRUE(names.insert(key.name).second) << "name used twice";
        EXPECT_FALSE(key.picture.empty());
        EXPECT_TRUE(pictures.insert(key.picture).second) << "picture used twice";
        const KeyPlace place = keyPlace(layout, key);
        EXPECT_GE(place.x, 0);
        EXPECT_GE(place.y, 0);
        // A key may touch the right or bottom edge of the client area but not cross it.
        EXPECT_LE(place.x + layout.keyWidth, layout.clientWidth);
        EXPECT_LE(place.y + layout.keyHeight, layout.clientHeight);
        EXPECT_FALSE(keyInsertion(layout.rule, key.caption).empty()) << "the key would type nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Keypads, FixedKeypadLayouts, ::testing::ValuesIn(expectedKeypads()),
                         [](const auto& info) { return std::string(info.param.title); });

// One key, looked up by name and not by caption, with the pixel position of its top left corner.
struct Corner {
    const char* name;
    const FixedKeypadLayout& (*layout)();
    const char* key;
    int x;
    int y;
};

void PrintTo(const Corner& c, std::ostream* os) { *os << c.name; }

class KeyPlaces : public ::testing::TestWithParam<Corner> {};

// The grids: Hebrew 4 + 71 (column - 1), 4 + 49 (row - 1); Greek 56 and 49;
// Enochian 66 and 61.
TEST_P(KeyPlaces, FollowTheGrid) {
    const Corner& c = GetParam();
    const FixedKeypadLayout& layout = c.layout();
    for (const FixedKeyDescription& key : layout.keys) {
        // Returning after the match makes the line below the loop the case of a name not found, so
        // a misspelled name fails instead of passing without a check.
        if (key.name != c.key) continue;
        const KeyPlace place = keyPlace(layout, key);
        EXPECT_EQ(place.x, c.x);
        EXPECT_EQ(place.y, c.y);
        return;
    }
    ADD_FAILURE() << "no key " << c.key;
}

// Hebrew key 27 is in row 4, column 6, so x = 4 + 71 * 5 = 359 and y = 4 + 49 * 3 = 151. Greek
// SpeedButton3 is the 28th key, row 3, column 8, which gives 4 + 56 * 7 = 396 and 4 + 49 * 2 =
// 102.
INSTANTIATE_TEST_SUITE_P(
    Keypads, KeyPlaces,
    ::testing::Values(Corner{"HebrewFirst", hebrewKeypadLayout, "SpeedButton1", 4, 4},
                      Corner{"HebrewLast", hebrewKeypadLayout, "SpeedButton27", 359, 151},
                      Corner{"GreekRowEnd", greekKeypadLayout, "SpeedButton9", 508, 4},
                      Corner{"GreekLast", greekKeypadLayout, "SpeedButton3", 396, 102},
                      Corner{"EnochianLast", enochianKeypadLayout, "SpeedButton19", 400, 126}),
    [](const auto& info) { return std::string(info.param.name); });

// The letter in brackets is what gets typed: "un (A)" gives "A". The caption "na-hath(H)" has no
// space before its bracket and must give a single letter as well.
TEST(EnochianKeypad, EveryKeyTypesOneCapitalLetter) {
    const FixedKeypadLayout& layout = enochianKeypadLayout();
    for (const FixedKeyDescription& key : layout.keys) {
        const std::string typed = keyInsertion(layout.rule, key.caption);
        // Fatal, so the next line reads the first character only when there is exactly one.
        ASSERT_EQ(typed.size(), 1u) << key.caption;
        EXPECT_TRUE(typed[0] >= 'A' && typed[0] <= 'Z') << key.caption;
        EXPECT_EQ(key.picture, typed) << "the key face shows the letter it types";
    }
}

}  // namespace
}  // namespace numerel
