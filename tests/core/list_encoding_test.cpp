#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/list_encoding.h"
#include "core/text.h"
#include "core/wordlist.h"
#include "tests/support/temp_dir.h"

using namespace numerel;

namespace {

const std::string kAlef = "\xd7\x90";           // א
const std::string kShalom = "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d";  // שלום
const std::string kEtatUtf8 = "\xc3\xa9tat";    // état as typed
const std::string kEtatLatin1 = "\xe9tat";      // état in a Latin-1 file

}  // namespace

TEST(ListEncoding, ALineThatIsNotUtf8MakesTheWholeListLatin1) {
    EXPECT_FALSE(linesAreLatin1({}));
    EXPECT_FALSE(linesAreLatin1({"00001=a |", "00002=" + kShalom + " |"}));
    EXPECT_TRUE(linesAreLatin1({"00001=caf\xe9 |"}));
    // One stray Latin-1 byte among UTF-8 lines: the file is Latin-1.
    EXPECT_TRUE(linesAreLatin1({"00001=" + kShalom + " |", "00002=caf\xe9 |", "00003=" + kAlef + " |"}));
}

TEST(ListEncoding, Latin1AndUtf8ConvertBothWaysForEveryLatin1Byte) {
    std::string every;
    for (int c = 1; c < 256; ++c) every += static_cast<char>(c);
    const std::string utf8 = latin1ToUtf8(every);
    EXPECT_TRUE(isValidUtf8(utf8));
    EXPECT_EQ(utf8.size(), 127u + 2u * 128u);
    EXPECT_EQ(utf8ToLatin1(utf8), every);
    EXPECT_EQ(latin1ToUtf8(kEtatLatin1), kEtatUtf8);
    EXPECT_EQ(utf8ToLatin1(kAlef), std::nullopt);
    EXPECT_EQ(utf8ToLatin1("caf\xe9"), std::nullopt) << "Latin-1 bytes are not UTF-8 text";
}

struct ListCase {
    const char* name;
    std::string typed;
    std::vector<std::string> list;
    bool needsUtf8;
    std::string bytes;
    friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }
};

class LineForListCases : public testing::TestWithParam<ListCase> {};

TEST_P(LineForListCases, TypedTextGoesInTheListsOwnEncodingOrNeedsUtf8) {
    const ListCase& c = GetParam();
    const LineForList result = lineForList(c.typed, c.list);
    EXPECT_EQ(result.needsUtf8, c.needsUtf8);
    if (!c.needsUtf8) {
        EXPECT_EQ(result.bytes, c.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, LineForListCases,
    testing::Values(
        ListCase{"AsciiIntoLatin1", "00001=a |", {"00002=caf\xe9 |"}, false, "00001=a |"},
        ListCase{"AccentIntoUtf8", "00001=" + kEtatUtf8 + " |", {"00002=" + kAlef + " |"}, false,
                 "00001=" + kEtatUtf8 + " |"},
        ListCase{"AccentIntoLatin1", "00001=" + kEtatUtf8 + " |", {"00002=caf\xe9 |"}, false,
                 "00001=" + kEtatLatin1 + " |"},
        ListCase{"HebrewIntoLatin1", "00001=" + kAlef + " |", {"00002=caf\xe9 |"}, true, ""},
        ListCase{"HebrewDescriptionIntoLatin1", "00001=a | " + kShalom, {"00002=caf\xe9 |"}, true, ""},
        ListCase{"HebrewIntoAsciiList", "00001=" + kAlef + " |", {"00002=b |"}, false, "00001=" + kAlef + " |"},
        ListCase{"HebrewIntoEmptyList", "00001=" + kAlef + " |", {}, false, "00001=" + kAlef + " |"},
        ListCase{"HebrewIntoUtf8WithAStrayLatin1Byte", "00001=" + kAlef + " |",
                 {"00002=" + kShalom + " |", "00003=caf\xe9 |"}, true, ""},
        ListCase{"Latin1BytesIntoUtf8BecomeUtf8", "00001=" + kEtatLatin1 + " |", {"00002=" + kAlef + " |"}, false,
                 "00001=" + kEtatUtf8 + " |"},
        ListCase{"Latin1BytesIntoLatin1StayLatin1", "00001=" + kEtatLatin1 + " |", {"00002=caf\xe9 |"}, false,
                 "00001=" + kEtatLatin1 + " |"},
        ListCase{"Latin1BytesIntoAsciiStayLatin1", "00001=" + kEtatLatin1 + " |", {"00002=b |"}, false,
                 "00001=" + kEtatLatin1 + " |"}),
    [](const auto& info) { return info.param.name; });

class Latin1WordList : public testing::Test {
protected:
    TempDir dir;
    std::string gdb = dir.write("table.gdb", "00010=caf\xe9 |\r\n00020=na\xefve | old\r\n");
};

TEST_F(Latin1WordList, AWordThatFitsIsStoredInLatin1) {
    WordList words;
    ASSERT_EQ(words.load(gdb), WordListLoad::Loaded);
    const StoredWord stored = storeTypedWord(words, kEtatUtf8, "\xc3\xa0 la", 7);
    EXPECT_FALSE(stored.needsUtf8);
    EXPECT_EQ(stored.line, "00007=" + kEtatUtf8 + " | \xc3\xa0 la") << "the typed form is reported";
    ASSERT_TRUE(words.save());
    EXPECT_EQ(TempDir::read(gdb), "00007=" + kEtatLatin1 + " | \xe0 la\r\n00010=caf\xe9 |\r\n00020=na\xefve | old\r\n");
}

TEST_F(Latin1WordList, AWordThatDoesNotFitIsRefusedUntilTheListIsUtf8) {
    WordList words;
    ASSERT_EQ(words.load(gdb), WordListLoad::Loaded);
    EXPECT_TRUE(storeTypedWord(words, kShalom, "", 376).needsUtf8);
    EXPECT_FALSE(words.changed()) << "nothing stored, nothing converted";

    convertWordListToUtf8(words);
    const StoredWord stored = storeTypedWord(words, kShalom, "peace", 376);
    EXPECT_FALSE(stored.needsUtf8);
    EXPECT_EQ(stored.line, "00376=" + kShalom + " | peace");
    ASSERT_TRUE(words.save());
    EXPECT_EQ(TempDir::read(gdb),
              "00010=caf\xc3\xa9 |\r\n00020=na\xc3\xafve | old\r\n00376=" + kShalom + " | peace\r\n");
}

TEST(ListEncoding, ConvertingAMixedListMendsItsLatin1LinesAndEncodesNothingTwice) {
    // Left by an older version: UTF-8 and Latin-1 lines in one file.
    TempDir dir;
    const std::string gdb =
        dir.write("mixed.gdb", "00001=" + kAlef + " | alef\r\n00009=caf\xc3\xa9 |\r\n00010=f\xe9\x65 |\r\n");
    WordList words;
    ASSERT_EQ(words.load(gdb), WordListLoad::Loaded);
    convertWordListToUtf8(words);
    ASSERT_TRUE(words.save());
    EXPECT_EQ(TempDir::read(gdb),
              "00001=" + kAlef + " | alef\r\n00009=caf\xc3\xa9 |\r\n00010=f\xc3\xa9\x65 |\r\n");
}

TEST_F(Latin1WordList, AZeroTotalStoresNothingAndAsksNothing) {
    WordList words;
    ASSERT_EQ(words.load(gdb), WordListLoad::Loaded);
    const StoredWord stored = storeTypedWord(words, kShalom, "", 0);
    EXPECT_FALSE(stored.needsUtf8);
    EXPECT_EQ(stored.line, "");
    EXPECT_FALSE(words.changed());
}

// An import's new lines meet the list they are merged into.
struct MergeCase {
    const char* name;
    std::vector<std::string> list, fresh;
    std::vector<std::string> listAfter, freshAfter;
};

class OneEncodingForAMerge : public testing::TestWithParam<MergeCase> {};

TEST_P(OneEncodingForAMerge, NeverLeavesLatin1AndUtf8SideBySide) {
    std::vector<std::string> list = GetParam().list, fresh = GetParam().fresh;
    putInOneEncoding(list, fresh);
    EXPECT_EQ(list, GetParam().listAfter);
    EXPECT_EQ(fresh, GetParam().freshAfter);
    std::vector<std::string> all = list;
    all.insert(all.end(), fresh.begin(), fresh.end());
    const bool latin1 = linesAreLatin1(all);
    for (const std::string& line : all) EXPECT_TRUE(latin1 || isValidUtf8(line)) << line;
}

INSTANTIATE_TEST_SUITE_P(
    ListEncoding, OneEncodingForAMerge,
    testing::Values(
        MergeCase{"NewWordsLatin1HoldsStayInTheListsLatin1", {"00001=caf\xe9 |"}, {"00002=" + kEtatUtf8 + " |"},
                  {"00001=caf\xe9 |"}, {"00002=" + kEtatLatin1 + " |"}},
        MergeCase{"HebrewTurnsALatin1ListIntoUtf8", {"00001=caf\xe9 |"}, {"00002=" + kShalom + " |", "00003=b |"},
                  {"00001=caf\xc3\xa9 |"}, {"00002=" + kShalom + " |", "00003=b |"}},
        MergeCase{"Latin1TextImportedIntoAUtf8ListBecomesUtf8", {"00001=" + kShalom + " |"}, {"00002=" + kEtatLatin1 + " |"},
                  {"00001=" + kShalom + " |"}, {"00002=" + kEtatUtf8 + " |"}},
        MergeCase{"AsciiNewWordsLeaveALatin1ListAlone", {"00001=caf\xe9 |"}, {"00002=b |"}, {"00001=caf\xe9 |"},
                  {"00002=b |"}},
        MergeCase{"Latin1NewWordsIntoAnAsciiListStayAsTheyAre", {"00001=a |"}, {"00002=" + kEtatLatin1 + " |"},
                  {"00001=a |"}, {"00002=" + kEtatLatin1 + " |"}},
        MergeCase{"BothUtf8", {"00001=" + kAlef + " |"}, {"00002=" + kShalom + " |"}, {"00001=" + kAlef + " |"},
                  {"00002=" + kShalom + " |"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TextToUtf8Case {
    const char* name;
    std::string text;
    std::optional<std::string> utf8;  // nothing: the text is UTF-8 as it is
    size_t latin1Lines;
};

class TextToUtf8 : public testing::TestWithParam<TextToUtf8Case> {};

TEST_P(TextToUtf8, DropsTheMarkAndConvertsOnlyTheLinesThatAreNotUtf8) {
    const TextToUtf8Case& c = GetParam();
    size_t converted = 99;
    EXPECT_EQ(textToUtf8(c.text, &converted), c.utf8);
    EXPECT_EQ(converted, c.latin1Lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextToUtf8,
    testing::Values(
        TextToUtf8Case{"Utf8TextIsNotCopied", "fu\xc3\xa9\r\n" + kShalom, std::nullopt, 0},
        TextToUtf8Case{"Latin1SpanishLineConverted", "fu\xe9 ni\xf1o\n", "fu\xc3\xa9 ni\xc3\xb1o\n", 1},
        TextToUtf8Case{"MixedTextEveryLineItsOwn", "\xe9tat\r\n" + kShalom + "\rcaf\xe9",
                       kEtatUtf8 + "\r\n" + kShalom + "\rcaf\xc3\xa9", 2},
        TextToUtf8Case{"MarkDroppedFromUtf8Text", "\xef\xbb\xbfthe cat\n", "the cat\n", 0},
        TextToUtf8Case{"MarkDroppedFromLatin1Text", "\xef\xbb\xbf" "caf\xe9", "caf\xc3\xa9", 1},
        TextToUtf8Case{"MarkOnlyInsideIsText", "a\n\xef\xbb\xbf" "b", std::nullopt, 0},
        TextToUtf8Case{"EmptyText", "", std::nullopt, 0}),
    [](const testing::TestParamInfo<TextToUtf8Case>& info) { return std::string(info.param.name); });
