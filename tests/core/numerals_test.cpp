#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/numerals.h"

namespace {

using numerel::greekNumeral;
using numerel::hebrewNumeral;
using numerel::hebrewThousandsNumeral;
using numerel::NumeralMarks;
using numerel::parseNumeral;

// A number in every form, worked by hand from the letters' values
// (א 1 … ט 9, י 10 … צ 90, ק 100 ר 200 ש 300 ת 400; α 1 … θ 9 with ϛ 6,
// ι 10 … ϟ 90, ρ 100 … ϡ 900).
struct Written {
    const char* name;
    int n;
    const char* hebrew;          // 1 to 999
    const char* hebrewAscii;
    const char* hebrewPlain;
    const char* thousands;       // 1,000 to 9,999
    const char* greek;
};

class NumeralsWritten : public testing::TestWithParam<Written> {};

TEST_P(NumeralsWritten, EveryFormAsWorkedByHand) {
    const Written& c = GetParam();
    EXPECT_EQ(hebrewNumeral(c.n), c.hebrew);
    EXPECT_EQ(hebrewNumeral(c.n, NumeralMarks::Ascii), c.hebrewAscii);
    EXPECT_EQ(hebrewNumeral(c.n, NumeralMarks::Plain), c.hebrewPlain);
    EXPECT_EQ(hebrewThousandsNumeral(c.n), c.thousands);
    EXPECT_EQ(greekNumeral(c.n), c.greek);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumeralsWritten,
    testing::Values(
        Written{"OneIsALetterAndAGeresh", 1, "א׳", "א'", "א", "", "α\u0374"},
        Written{"SixIsStigma", 6, "ו׳", "ו'", "ו", "", "ϛ\u0374"},
        Written{"TenIsOneLetter", 10, "י׳", "י'", "י", "", "ι\u0374"},
        Written{"FifteenIsNinePlusSix", 15, "ט״ו", "ט\"ו", "טו", "", "ιε\u0374"},
        Written{"SixteenIsNinePlusSeven", 16, "ט״ז", "ט\"ז", "טז", "", "ιϛ\u0374"},
        Written{"SeventeenIsTenPlusSeven", 17, "י״ז", "י\"ז", "יז", "", "ιζ\u0374"},
        Written{"NinetyIsTsadiAndKoppa", 90, "צ׳", "צ'", "צ", "", "ϟ\u0374"},
        Written{"OneHundredFifteenKeepsNinePlusSix", 115, "קט״ו", "קט\"ו", "קטו", "", "ριε\u0374"},
        Written{"TwoSeventy", 270, "ר״ע", "ר\"ע", "רע", "", "σο\u0374"},
        Written{"FourHundredIsTav", 400, "ת׳", "ת'", "ת", "", "υ\u0374"},
        Written{"FiveHundredIsTavAndQof", 500, "ת״ק", "ת\"ק", "תק", "", "φ\u0374"},
        Written{"SixSixSix", 666, "תרס״ו", "תרס\"ו", "תרסו", "", "χξϛ\u0374"},
        Written{"EightHundredIsTwoTavs", 800, "ת״ת", "ת\"ת", "תת", "", "ω\u0374"},
        Written{"NineHundredIsSampi", 900, "תת״ק", "תת\"ק", "תתק", "", "ϡ\u0374"},
        Written{"NineNinetyNine", 999, "תתקצ״ט", "תתקצ\"ט", "תתקצט", "", "ϡϟθ\u0374"},
        Written{"OneThousand", 1000, "", "", "", "א׳", "͵α\u0374"},
        Written{"OneThousandFifteen", 1015, "", "", "", "א׳ט״ו", "͵αιε\u0374"},
        Written{"TwentyTwentyFour", 2024, "", "", "", "ב׳כ״ד", "͵βκδ\u0374"},
        Written{"FiveThousand", 5000, "", "", "", "ה׳", "͵ε\u0374"},
        Written{"FiveThousandAndOne", 5001, "", "", "", "ה׳א׳", "͵εα\u0374"},
        Written{"TheYear5787", 5787, "", "", "", "ה׳תשפ״ז", "͵εψπζ\u0374"},
        Written{"NineNineNineNine", 9999, "", "", "", "ט׳תתקצ״ט", "͵θϡϟθ\u0374"},
        Written{"ZeroHasNoNumeral", 0, "", "", "", "", ""},
        Written{"NegativeHasNoNumeral", -5, "", "", "", "", ""},
        Written{"PastTheRangeHasNoNumeral", 10000, "", "", "", "", ""}),
    [](const testing::TestParamInfo<Written>& info) { return std::string(info.param.name); });

TEST(Numerals, ThousandsFormWithAsciiOrNoMarks) {
    EXPECT_EQ(hebrewThousandsNumeral(5787, NumeralMarks::Ascii), "ה'תשפ\"ז");
    EXPECT_EQ(hebrewThousandsNumeral(5787, NumeralMarks::Plain), "התשפז");
    EXPECT_EQ(hebrewThousandsNumeral(1000, NumeralMarks::Ascii), "א'");
    EXPECT_EQ(hebrewThousandsNumeral(5001, NumeralMarks::Ascii), "ה'א'");
}

struct Read {
    const char* name;
    const char* text;
    std::optional<int32_t> number;
};

class NumeralsRead : public testing::TestWithParam<Read> {};

TEST_P(NumeralsRead, TheNumberANumeralStandsFor) {
    const Read& c = GetParam();
    EXPECT_EQ(parseNumeral(c.text), c.number) << c.text;
}

std::string readName(const testing::TestParamInfo<Read>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Hebrew, NumeralsRead,
    testing::Values(
        Read{"GereshAfterOneLetter", "א׳", 1},
        Read{"ApostropheAfterOneLetter", "א'", 1},
        Read{"OneLetterWithoutMark", "א", 1},
        Read{"Fifteen", "ט״ו", 15},
        Read{"SixteenWithAsciiQuote", "ט\"ז", 16},
        Read{"FifteenUnmarked", "טו", 15},
        Read{"OneFifteen", "קט״ו", 115},
        Read{"TwoSeventy", "ר״ע", 270},
        Read{"FiveHundred", "ת״ק", 500},
        Read{"NineNinetyNine", "תתקצ״ט", 999},
        Read{"FinalLettersCountAsTheirLetters", "תר״ך", 620},
        Read{"HundredsWithSeveralTav", "תת״ר", 1000},
        Read{"ThreeTavs", "תתת", 1200},
        Read{"ThousandsMarked", "ה׳תשפ״ז", 5787},
        Read{"ThousandsMarkedWithAscii", "ה'תשפ\"ז", 5787},
        Read{"ThousandsUnmarked", "התשפ״ז", 5787},
        Read{"ThousandsWithoutAnyMark", "התשפז", 5787},
        Read{"ThousandsBeforeASmallerLetterNeedTheGeresh", "ה׳א׳", 5001},
        Read{"ThousandsUnmarkedBeforeTheSameLetter", "הה", 5005},
        Read{"ThousandsUnmarkedBeforeASmallerLetter", "הא", 5001},
        Read{"ThousandsUnmarkedBeforeFifteen", "טטו", 9015},
        Read{"NineNineNineNine", "ט׳תתקצ״ט", 9999},
        Read{"Pointed", "\u05d4\u05bc\u05f3\u05ea\u05b7\u05e9\u05c1\u05e4\u05bc\u05f4\u05d6", 5787},
        Read{"PresentationFormWithDagesh", "\ufb2a", 300}),
    readName);  // שׁ

INSTANTIATE_TEST_SUITE_P(
    Greek, NumeralsRead,
    testing::Values(
        Read{"Stigma", "ϛ\u0374", 6},
        Read{"Koppa", "ϟ\u0374", 90},
        Read{"Sampi", "ϡ\u0374", 900},
        Read{"SixSixSixWithSign", "χξϛ\u0374", 666},
        Read{"SixSixSixWithoutSign", "χξϛ", 666},
        Read{"SignInItsCanonicalForm", "χξϛ\u02b9", 666},
        Read{"Capitals", "ΧΞϚ\u0374", 666},
        Read{"Thousand", "͵α\u0374", 1000},
        Read{"ThousandWithoutTheClosingSign", "͵α", 1000},
        Read{"TwentyTwentyFour", "͵βκδ\u0374", 2024},
        Read{"TwentyTwentyFourUnmarked", "βκδ", 2024},
        Read{"NineNineNineNine", "͵θϡϟθ\u0374", 9999},
        Read{"DigammaForStigma", "ϝ\u0374", 6},
        Read{"ArchaicKoppa", "ϙ\u0374", 90},
        Read{"AccentDropped", "ά", 1}),
    readName);

INSTANTIATE_TEST_SUITE_P(
    NotANumeral, NumeralsRead,
    testing::Values(
        Read{"Empty", "", std::nullopt},
        Read{"MarksOnly", "׳״", std::nullopt},
        Read{"LatinWord", "abc", std::nullopt},
        Read{"Digits", "15", std::nullopt},
        Read{"ASpaceInside", "ט ו", std::nullopt},
        Read{"ThreeUnitLetters", "אאא", std::nullopt},
        Read{"TwoTensLetters", "יכ", std::nullopt},
        Read{"TwoHundredsLettersOtherThanTav", "שר", std::nullopt},
        Read{"TavAfterASmallerHundred", "קת", std::nullopt},
        Read{"SomethingAfterFifteen", "טוא", std::nullopt},
        Read{"TensLetterAsThousands", "יתשפ", std::nullopt},
        Read{"HebrewAndGreekMixed", "אα", std::nullopt},
        Read{"ThreeGreekUnitLetters", "ααα", std::nullopt},
        Read{"GreekTensAfterUnits", "͵αβι", std::nullopt},
        Read{"LowerSignWithoutALetter", "͵", std::nullopt},
        Read{"LowerSignBeforeATens", "͵ι", std::nullopt},
        Read{"AHebrewWord", "שלום", std::nullopt},
        Read{"NotUtf8", "\xd7", std::nullopt}),
    readName);

// Every number written and read back. A single letter and a geresh reads as
// its own value (א׳ is 1), so the thousands form of a round thousand reads
// back as its units; and without marks 9,006 and 9,007 (טו, טז) are 15 and
// 16: the forms a reader cannot tell apart.
TEST(Numerals, RoundTripsOverTheWholeRange) {
    for (int n = 1; n <= 9999; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(parseNumeral(greekNumeral(n)), n);
        if (n <= 999) {
            for (const NumeralMarks marks : {NumeralMarks::Hebrew, NumeralMarks::Ascii, NumeralMarks::Plain})
                ASSERT_EQ(parseNumeral(hebrewNumeral(n, marks)), n);
            continue;
        }
        const int expected = n % 1000 == 0 ? n / 1000 : n;
        ASSERT_EQ(parseNumeral(hebrewThousandsNumeral(n, NumeralMarks::Hebrew)), expected);
        ASSERT_EQ(parseNumeral(hebrewThousandsNumeral(n, NumeralMarks::Ascii)), expected);
        const int plainExpected = n == 9006 ? 15 : n == 9007 ? 16 : expected;
        ASSERT_EQ(parseNumeral(hebrewThousandsNumeral(n, NumeralMarks::Plain)), plainExpected);
    }
}

}  // namespace
