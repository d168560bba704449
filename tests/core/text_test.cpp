#include <gtest/gtest.h>

#include <optional>

#include "core/text.h"

using namespace numerel;

struct TextCase {
    const char* name;
    std::string input;
    std::string expected;
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class StripBlanks : public testing::TestWithParam<TextCase> {};

TEST_P(StripBlanks, KeepsPrintableAndQuotedStretches) {
    EXPECT_EQ(funcStripBlanks(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Text, StripBlanks,
    testing::Values(TextCase{"SpacesAndTabsGo", " t h\t", "th"},
                    TextCase{"QuotedSpaceStays", "'x y'", "'x y'"},
                    TextCase{"QuotedHighByteStays", "'\xe9' \xe9", "'\xe9'"},
                    TextCase{"UnclosedQuoteTakesTheRest", "a 'b c \x01", "a'b c \x01"},
                    TextCase{"EscapedQuoteDoesNotFlip", "\\' a b", "\\'ab"},
                    TextCase{"QuoteFirstAlwaysFlips", "' a'", "' a'"},
                    TextCase{"ControlsGo", "\x01\x7f\x80z", "z"},
                    TextCase{"Empty", "", ""}),
    [](const auto& info) { return info.param.name; });

TEST(TextFunctions, TrimRightRemovesOnlySpaces) {
    EXPECT_EQ(funcTrimRight("ab  "), "ab");
    EXPECT_EQ(funcTrimRight("ab\t"), "ab\t");
    EXPECT_EQ(funcTrimRight("   "), "");
    EXPECT_EQ(funcTrimRight(" a b "), " a b");
}

TEST(TextFunctions, LeftOfAndRightOf) {
    EXPECT_EQ(funcLeftOf("abc", "|"), "abc");
    EXPECT_EQ(funcRightOf("abc", "|"), "");
    EXPECT_EQ(funcLeftOf("ab|c|d", "|"), "ab");
    EXPECT_EQ(funcRightOf("ab|c|d", "|"), "c|d");
    EXPECT_EQ(funcRightOf("ab<>cd", "<>"), "cd");
    EXPECT_EQ(funcLeftOf("ab<>cd", "<>"), "ab");
    EXPECT_EQ(funcRightOf("ab|", "|"), "");
}

TEST(TextFunctions, Between) {
    EXPECT_EQ(funcBetween("a(bc)d", '(', ")"), "bc");
    EXPECT_EQ(funcBetween("a)b(c", '(', ")"), "");
    EXPECT_EQ(funcBetween("a()b", '(', ")"), "");
    EXPECT_EQ(funcBetween("a(bc", '(', ")"), "");
    EXPECT_EQ(funcBetween("abc)", '(', ")"), "");
    EXPECT_EQ(funcBetween("(a(b)c)", '(', ")"), "a(b");
}

TEST(TextFunctions, TrimNonPrintable) {
    EXPECT_EQ(funcTrimNonPrintable("\xe9word"), "word");
    EXPECT_EQ(funcTrimNonPrintable(" \t\x01word | \r\n"), "word |");
    EXPECT_EQ(funcTrimNonPrintable("a \xe9 b"), "a \xe9 b");
    EXPECT_EQ(funcTrimNonPrintable(" \xff "), "");
}

class TrimNonPrintable : public testing::TestWithParam<TextCase> {};

TEST_P(TrimNonPrintable, KeepsLettersOfAnyScriptAndTrimsBlanksControlsAndInvalidBytes) {
    EXPECT_EQ(funcTrimNonPrintable(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Text, TrimNonPrintable,
    testing::Values(
        TextCase{"HebrewOnlyStays", " \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d ", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"},
        TextCase{"PointedHebrewEndsInAPoint", "\xd7\x91\xd6\xb0\xd6\xbc", "\xd7\x91\xd6\xb0\xd6\xbc"},
        TextCase{"AccentedLatinFirstStays", "\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
        TextCase{"GreekWithBreathing", "\xe1\xbc\x80\xce\xb3\xce\xac\xcf\x80\xce\xb7\t",
                 "\xe1\xbc\x80\xce\xb3\xce\xac\xcf\x80\xce\xb7"},
        TextCase{"FourByteLetterStays", "\xf0\x90\x8c\xb0", "\xf0\x90\x8c\xb0"},
        TextCase{"DescriptionEndingInHebrew", "w | \xd7\x90", "w | \xd7\x90"},
        // Unicode white space and C1 controls count as blanks.
        TextCase{"NoBreakSpaces", "\xc2\xa0w\xc2\xa0", "w"},
        TextCase{"IdeographicAndEmSpaces", "\xe3\x80\x80w\xe2\x80\x83", "w"},
        TextCase{"LineSeparatorAndNarrowNoBreak", "\xe2\x80\xa8w\xe2\x80\xaf", "w"},
        TextCase{"NextLineControl", "\xc2\x85w\xc2\x80", "w"},
        TextCase{"Delete", "\x7fw\x7f", "w"},
        TextCase{"ByteOrderMarkOfAPastedLine", "\xef\xbb\xbfw", "w"},
        // Bytes that are no valid UTF-8 go one by one, whatever follows.
        TextCase{"Latin1ByteBeforeUtf8Letter", "\xe9\xd7\x90", "\xd7\x90"},
        TextCase{"TruncatedSequenceAtTheEnd", "w\xd7", "w"},
        TextCase{"StrayContinuationsAtTheEnd", "w\x80\xbf", "w"},
        TextCase{"OverlongAtTheEnd", "w\xc0\xaf", "w"},
        TextCase{"SurrogateAtTheFront", "\xed\xa0\x80w", "w"},
        TextCase{"ContinuationAfterAFullLetter", "\xd7\x90\x80", "\xd7\x90"},
        TextCase{"InsideStaysWhole", "a\xc2\xa0\xff b", "a\xc2\xa0\xff b"},
        TextCase{"OnlyBlanks", "\xe2\x80\x8a \xc2\xa0", ""}),
    [](const auto& info) { return info.param.name; });

TEST(Utf8, SequenceLengthAndCodePoint) {
    char32_t c = 0;
    EXPECT_EQ(utf8SequenceAt("a", 0, &c), 1u);
    EXPECT_EQ(c, U'a');
    EXPECT_EQ(utf8SequenceAt("x\xd7\x90", 1, &c), 2u);
    EXPECT_EQ(c, U'\u05D0');
    EXPECT_EQ(utf8SequenceAt("\xe3\x80\x80", 0, &c), 3u);
    EXPECT_EQ(c, U'\u3000');
    EXPECT_EQ(utf8SequenceAt("\xf4\x8f\xbf\xbf", 0, &c), 4u);
    EXPECT_EQ(c, U'\U0010FFFF');
    EXPECT_EQ(utf8SequenceAt("\xf4\x90\x80\x80", 0), 0u);
    EXPECT_EQ(utf8SequenceAt("\xe0\x80\xaf", 0), 0u);
    EXPECT_EQ(utf8SequenceAt("\xd7", 0), 0u);
    EXPECT_EQ(utf8SequenceAt("\x90", 0), 0u);
    EXPECT_EQ(utf8SequenceAt("a", 1), 0u);
}

TEST(CaseInsensitiveOrder, FoldsOnlyAsciiLetters) {
    EXPECT_EQ(compareNoCase("ABC", "abc"), 0);
    EXPECT_LT(compareNoCase("abc", "ABD"), 0);
    EXPECT_LT(compareNoCase("ab", "abc"), 0);
    EXPECT_NE(compareNoCase("\xc9", "\xe9"), 0);  // above 126 never folds
    // Bytes compare unsigned: a byte above 127 sorts after every ASCII one.
    EXPECT_LT(compareNoCase("z", "\xe9"), 0);
    // "_" lies between "Z" and "a" in ASCII: folded, it sorts before both cases.
    EXPECT_LT(compareNoCase("_", "A"), 0);
    EXPECT_LT(compareNoCase("_", "a"), 0);
    EXPECT_LT(compareNoCase("-00005", "00005"), 0);
    EXPECT_TRUE(equalNoCase("Th", "tH"));
    EXPECT_FALSE(equalNoCase("Th", "th "));
}

TEST(Paths, CompanionFiles) {
    EXPECT_EQ(replaceExtension("/d/Hebrew (Keypad).tab", ".gdb"), "/d/Hebrew (Keypad).gdb");
    EXPECT_EQ(replaceExtension("/d.x/table", ".gdb"), "/d.x/table.gdb");
    EXPECT_EQ(replaceExtension("a.b.tab", ".map"), "a.b.map");
    EXPECT_EQ(fileNameOf("/d/e/My.TAB"), "My.TAB");
    EXPECT_EQ(fileNameOf("plain"), "plain");
}

// ---- UTF-16 text --------------------------------------------------------------

struct Utf16Case {
    const char* name;
    std::string bytes;
    std::optional<std::string> expected;
    friend void PrintTo(const Utf16Case& c, std::ostream* os) { *os << c.name; }
};

class Utf16Text : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16Text, BecomesUtf8OnlyAfterAByteOrderMark) {
    EXPECT_EQ(utf8FromUtf16Text(GetParam().bytes), GetParam().expected);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Text, Utf16Text,
    testing::Values(
        Utf16Case{"LittleEndian", "\xFF\xFE" "a\0b\0\r\0\n\0"s, "ab\r\n"},
        Utf16Case{"BigEndian", "\xFE\xFF" "\0a\0b\0\n"s, "ab\n"},
        // e-acute, aleph, euro sign: two and three bytes in UTF-8
        Utf16Case{"BeyondAscii", "\xFF\xFE" "\xE9\0\xD0\x05\xAC\x20"s, "\xC3\xA9\xD7\x90\xE2\x82\xAC"},
        // U+1F600 as a surrogate pair: four bytes
        Utf16Case{"SurrogatePair", "\xFF\xFE" "\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
        Utf16Case{"LoneHighSurrogate", "\xFF\xFE" "\x3D\xD8" "a\0"s, "\xEF\xBF\xBD" "a"},
        Utf16Case{"LoneLowSurrogate", "\xFE\xFF" "\xDE\x00\0b"s, "\xEF\xBF\xBD" "b"},
        Utf16Case{"HighSurrogateAtTheEnd", "\xFF\xFE" "a\0\x3D\xD8"s, "a\xEF\xBF\xBD"},
        Utf16Case{"OddLastByte", "\xFF\xFE" "a\0b"s, "a\xEF\xBF\xBD"},
        // A NUL stays a NUL: a table's text ends there, any other text keeps it.
        Utf16Case{"NulKept", "\xFF\xFE" "a\0\0\0b\0"s, "a\0b"s},
        Utf16Case{"MarkOnly", "\xFF\xFE", ""},
        Utf16Case{"NoMarkIsNotUtf16", "a\0b\0"s, std::nullopt},
        Utf16Case{"Utf8MarkIsNotUtf16", "\xEF\xBB\xBF" "ab", std::nullopt},
        Utf16Case{"OtherHighBytesAreNotAMark", "\xFE\xFE" "ab", std::nullopt},
        Utf16Case{"OneByte", "\xFF", std::nullopt},
        Utf16Case{"Empty", "", std::nullopt}),
    [](const auto& info) { return info.param.name; });
