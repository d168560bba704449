#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/lines.h"
#include "reports/font_map.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf16_text.h"

using namespace numerel;

namespace {

FontMap mapOf(const std::vector<std::string>& lines) {
    FontMap map;
    map.loadLines(lines);
    return map;
}

TEST(FontMap, LongestKeyFirstSoShaIsShThenA) {
    const FontMap map = mapOf({"s=S", "a=A", "sh=X"});
    EXPECT_EQ(map.MapKeys(), (std::vector<std::string>{"sh", "s", "a"}));
    EXPECT_EQ(map.MapValues(), (std::vector<std::string>{"X", "S", "A"}));
    EXPECT_EQ(map.MapFont("sha"), "XA");
    EXPECT_EQ(map.MapFont("ssa"), "SSA");
}

TEST(FontMap, RightToLeftReversesTheMappedCharacters) {
    const FontMap map = mapOf({"a=x", "b=y", "c=z", "RightToLeft"});
    EXPECT_TRUE(map.MapRightToLeft());
    EXPECT_EQ(map.MapFont("abc"), "zyx");
    EXPECT_EQ(map.MapFont("ab c"), "z yx");
    // Multi-character replacements are reversed character by character too.
    EXPECT_EQ(mapOf({"a=xy", "righttoleft"}).MapFont("a"), "yx");
}

// שלום and its letters one by one.
const std::string kShin = "\xd7\xa9", kLamed = "\xd7\x9c", kVav = "\xd7\x95", kFinalMem = "\xd7\x9d";

TEST(FontMap, HebrewTextIsNeverReversedTheTextEngineLaysItOut) {
    const FontMap map = mapOf({"Sh='" + kShin + "'", "L='" + kLamed + "'", "V='" + kVav + "'", "M='" + kFinalMem + "'",
                               "righttoleft"});
    EXPECT_EQ(map.MapValues(), (std::vector<std::string>{kShin, kLamed, kVav, kFinalMem}));
    // שלום in logical order, as typed: reversing it here would show םולש.
    EXPECT_EQ(map.MapFont("ShLVM"), kShin + kLamed + kVav + kFinalMem);
    EXPECT_EQ(map.MapFont("Sh LVM"), kShin + " " + kLamed + kVav + kFinalMem);
    // The same for a Hebrew table's own letters mapped to themselves.
    const FontMap same = mapOf({"יהוה=x", "י=י", "ה=ה", "ו=ו", "righttoleft"});
    EXPECT_EQ(same.MapFont("יהוה"), "x");
    EXPECT_EQ(same.MapFont("יהו"), "יהו");
}

TEST(FontMap, RightToLeftReversesTextNotInARightToLeftScriptByLetter) {
    // A font whose Latin glyphs stand for Hebrew letters: the word is turned
    // around so it reads right to left. Greek alpha with its accent (two
    // code points), an ideograph and a four-byte letter each come back whole.
    const std::string alphaAcute = "\xce\xb1\xcc\x81", cjk = "\xe4\xb8\x80", gothic = "\xf0\x90\x8c\xb0";
    const FontMap map = mapOf({"a='" + alphaAcute + "'", "c='" + cjk + "'", "g='" + gothic + "'", "x=x", "righttoleft"});
    EXPECT_EQ(map.MapFont("acgx"), "x" + gothic + cjk + alphaAcute);
    const FontMap leftToRight = mapOf({"a='" + alphaAcute + "'", "x=x"});
    EXPECT_EQ(leftToRight.MapFont("ax"), alphaAcute + "x");
}

struct QuotingCase {
    const char* name;
    std::string line;
};

class HebrewMapLine : public testing::TestWithParam<QuotingCase> {};

TEST_P(HebrewMapLine, MapsAlefToAlefQuotedOrNot) {
    const FontMap map = mapOf({GetParam().line, "righttoleft"});
    EXPECT_EQ(map.MapFont("\xd7\x90\xd7\x90"), "\xd7\x90\xd7\x90");
}

INSTANTIATE_TEST_SUITE_P(Lines, HebrewMapLine,
                         testing::Values(QuotingCase{"Unquoted", "\xd7\x90=\xd7\x90"},
                                         QuotingCase{"BothQuoted", "'\xd7\x90'='\xd7\x90'"},
                                         QuotingCase{"ReplacementQuoted", "\xd7\x90='\xd7\x90'"},
                                         QuotingCase{"KeyQuotedWithBlanks", " '\xd7\x90' = \xd7\x90 "}),
                         [](const auto& info) { return info.param.name; });

TEST(FontMap, AUnicodeMapTakesKeysInTheirOwnLetters) {
    // Unquoted Hebrew keys count as keys, as in a table of Hebrew letters.
    const FontMap map = mapOf({kShin + " = S", kLamed + "=L", "righttoleft"});
    EXPECT_EQ(map.MapFont(kShin + kLamed), "LS");
    // Those letters count in the key's length: the longer key comes first.
    const FontMap longer = mapOf({"M=1", kShin + "M=2"});
    EXPECT_EQ(longer.MapKeys(), (std::vector<std::string>{kShin + "M", "M"}));
    EXPECT_EQ(longer.MapFont(kShin + "M"), "2");
}

TEST(FontMap, ALatin1MapKeepsItsQuotesAndReversesByteByByte) {
    // Not valid UTF-8: quotes are drawn and bytes reversed one by one.
    const FontMap map = mapOf({"a='\xe9x'", "b=y", "righttoleft"});
    EXPECT_EQ(map.MapValues(), (std::vector<std::string>{"'\xe9x'", "y"}));
    EXPECT_EQ(map.MapFont("ab"), "y'x\xe9'");
    // Plain ASCII maps keep their quotes too.
    EXPECT_EQ(mapOf({"a='x'"}).MapFont("a"), "'x'");
    // One stray Latin-1 byte makes an otherwise UTF-8 map a Latin-1 one.
    const FontMap mixed = mapOf({"S='" + kShin + "'", "; caf\xe9", "righttoleft"});
    EXPECT_EQ(mixed.MapFont("S"), "'\xa9\xd7'");
}

TEST(FontMap, UncoveredCharactersVanishAndBlanksStay) {
    const FontMap map = mapOf({"a=1", "b=2"});
    EXPECT_EQ(map.MapFont("a7b"), "12");
    EXPECT_EQ(map.MapFont("a  b!"), "1  2");
    EXPECT_EQ(map.MapFont("A"), "");  // case matters
    EXPECT_EQ(map.MapFont(""), "");
}

TEST(FontMap, WithoutKeysEveryWordIsEmpty) {
    const FontMap map = mapOf({"fontname=Arial", "no mapping here"});
    EXPECT_EQ(map.MapFont("a b"), "");
    EXPECT_EQ(FontMap().MapFont("word"), "");
}

TEST(FontMap, LastSettingInKeyLengthOrderWins) {
    // "xx fontname" has the longer key, so it is taken first and the plain
    // "fontname" line, though earlier in the file, is taken last.
    const FontMap map = mapOf({"fontname=First", "xx fontname = Second", "fontsize=9", "fontsize=14"});
    EXPECT_EQ(map.MapFontName(), "First");
    EXPECT_EQ(map.MapFontSize(), "14");
    EXPECT_TRUE(map.MapKeys().empty());
}

TEST(FontMap, LinesAreClassifiedByTheFirstRuleThatFits) {
    const FontMap map = mapOf({
        "righttoleft=no",             // still turns it on
        "FONTNAME = Times New Roman", // blanks dropped
        "FontSize = 1 2",
        "fontsize righttoleft=3",     // right to left comes before size
        "a b = c d",                  // mapping, blanks dropped
        "'q r'=' s '",                // quoted stretches keep their blanks and quotes
        "just a note",
    });
    EXPECT_TRUE(map.MapRightToLeft());
    EXPECT_EQ(map.MapFontName(), "TimesNewRoman");
    EXPECT_EQ(map.MapFontSize(), "12");
    EXPECT_EQ(map.MapKeys(), (std::vector<std::string>{"'q r'", "ab"}));
    EXPECT_EQ(map.MapValues(), (std::vector<std::string>{"' s '", "cd"}));
}

TEST(FontMap, KeysOfEqualLengthKeepTheirFileOrder) {
    EXPECT_EQ(mapOf({"ab=first", "ab=second"}).MapFont("ab"), "first");
    EXPECT_EQ(mapOf({"ab=second", "ab=first"}).MapFont("ab"), "second");
}

TEST(FontMap, EmptyKeysAreIgnoredAndTheScanAdvances) {
    const FontMap map = mapOf({"=zz", " \x80 =yy", "a=1"});
    EXPECT_EQ(map.MapKeys(), std::vector<std::string>{"a"});
    EXPECT_EQ(map.MapFont("aba"), "11");
}

TEST(FontMap, PointSizeIsTheWholeNumberOrTen) {
    for (const auto& [size, points] : std::vector<std::pair<std::string, int>>{
             {"fontsize=12", 12}, {"fontsize=big", 10}, {"fontsize=", 10}, {"fontsize=-3", 10}, {"fontsize=0", 10}})
        EXPECT_EQ(mapOf({size}).fontPointSize(), points) << size;
    EXPECT_EQ(FontMap().fontPointSize(), 10);
}

TEST(FontMap, LoadingReadsTheTablesMapAndClearsFirst) {
    TempDir dir;
    dir.write("Hebrew.map", "fontname=SBL Hebrew\r\nrighttoleft\r\nfontsize=16\r\nSh=w\r\nA=\xe0 a\r\n");
    FontMap map;
    std::vector<std::string> messages;
    EXPECT_EQ(map.load(dir.path().string(), "Hebrew", [&](const std::string& m) { messages.push_back(m); }),
              FontMapLoad::Loaded);
    EXPECT_EQ(messages, std::vector<std::string>{"Processing font map"});
    EXPECT_EQ(map.MapFontName(), "SBLHebrew");
    EXPECT_EQ(map.fontPointSize(), 16);
    // Bytes above 126 outside quotes are dropped from replacements.
    EXPECT_EQ(map.MapFont("ShA"), "aw");

    // Another table without a map: everything from before is gone.
    EXPECT_EQ(map.load(dir.path().string(), "Greek"), FontMapLoad::NoMap);
    EXPECT_TRUE(map.MapKeys().empty());
    EXPECT_EQ(map.MapFontName(), "");
    EXPECT_EQ(map.MapFontSize(), "");
    EXPECT_FALSE(map.MapRightToLeft());
    EXPECT_EQ(map.MapFont("ShA"), "");
}

TEST(FontMap, AUtf16MapIsReadAsUtf8AndANulDoesNotEndIt) {
    TempDir dir;
    dir.write("Greek.map", utf16Text("fontname=Symbol\r\nb=\xe9\r\na='x'\r\n"));
    FontMap map;
    EXPECT_EQ(map.load(dir.path().string(), "Greek"), FontMapLoad::Loaded);
    EXPECT_EQ(map.MapFontName(), "Symbol");
    // Read as UTF-8 with a letter above 127, it is a Unicode map: the quoted
    // replacement is drawn without its quotes, the unquoted é kept.
    EXPECT_EQ(map.MapFont("ab"), "x\xc3\xa9");
    dir.write("Latin.map", std::string("a=1\r\nq=\0\r\nb=2\r\n", 15));
    EXPECT_EQ(map.load(dir.path().string(), "Latin"), FontMapLoad::Loaded);
    EXPECT_EQ(map.MapFont("ab"), "12") << "the line after the NUL is read";
}

TEST(FontMap, MapFileFoundWhateverItsCaseAndUnreadableOneLeavesItCleared) {
    TempDir dir;
    dir.write("LATIN.MAP", "a=1\r\n");
    EXPECT_TRUE(tableHasFontMap(dir.path().string(), "Latin.tab"));
    EXPECT_FALSE(tableHasFontMap(dir.path().string(), "Greek.tab"));
    FontMap map;
    EXPECT_EQ(map.load(dir.path().string(), "Latin"), FontMapLoad::Loaded);
    EXPECT_EQ(map.MapFont("aa"), "11");
    std::filesystem::create_directory(dir.path() / "Odd.map");
    EXPECT_EQ(map.load(dir.path().string(), "Odd"), FontMapLoad::Unreadable);
    EXPECT_TRUE(map.MapKeys().empty());
}

TEST(FontMap, ThousandsOfLinesAndJunkBytesLoad) {
    std::vector<std::string> lines;
    for (int i = 0; i < 5000; ++i) lines.push_back("k" + std::to_string(i) + "=v" + std::to_string(i));
    lines.push_back(std::string("\x00\xff=\x01\x02", 5));
    const FontMap map = mapOf(lines);
    EXPECT_EQ(map.MapKeys().size(), 5000u);
    EXPECT_EQ(map.MapKeys().front(), "k1000");  // first of the longest keys in file order
    EXPECT_EQ(map.MapFont("k4999k1 k12"), "v4999v1 v12");
}

}  // namespace
