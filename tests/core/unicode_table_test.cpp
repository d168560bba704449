// Tables whose keys are letters of any script: which files are Unicode
// tables, their keys, the compared form, the case rule, the scan and its
// decision lines.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/errors.h"
#include "core/lines.h"
#include "core/table.h"
#include "core/unicode_text.h"
#include "tests/support/plain_scan.h"

using namespace numerel;

namespace {

EvalTable tableOf(std::string_view text) { return buildEvalTable(splitLines(text)); }

DecisionLog logOf(std::string_view text, const EvalTable& table) {
    DecisionLog log;
    funcEvaluateLogged(text, table, log);
    return log;
}

const char* const kHebrew = "א=1\nב=2\nל=30\nמ=40\nם=40\nר=200\nש=300\nת=400\nי=10\nה=5\nו=6\n";
const char* const kGreek = "α=1\nγ=3\nη=8\nι=10\nο=70\nπ=80\nσ=200\nς=200\nυ=400\n";

}  // namespace

struct ComparedCase {
    const char* name;
    std::string text;
    bool fold;
    std::string compared;
};

class ComparedForm : public testing::TestWithParam<ComparedCase> {};

TEST_P(ComparedForm, DecomposesDropsMarksAndFolds) {
    EXPECT_EQ(comparedForm(GetParam().text, GetParam().fold), GetParam().compared);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComparedForm,
    testing::Values(ComparedCase{"HebrewPointsAndCantillationGo", "בְּרֵאשִׁ֖ית", false, "בראשית"},
                    ComparedCase{"GreekAccentsAndBreathingsGo", "ἀγάπη", false, "αγαπη"},
                    ComparedCase{"GreekCapitalsFoldToSmall", "ΙΗΣΟΥΣ", true, "ιησουσ"},
                    ComparedCase{"FinalSigmaFoldsToSigma", "Ἰησοῦς", true, "ιησουσ"},
                    ComparedCase{"WithoutFoldingCaseStays", "Ἰησοῦς", false, "Ιησους"},
                    ComparedCase{"ShinWithDageshAndShinDotIsShin", "\uFB2C", false, "ש"},
                    ComparedCase{"WideAlefIsAlef", "\uFB21", false, "א"},
                    ComparedCase{"AlefLamedLigatureIsTwoLetters", "\uFB4F", false, "אל"},
                    ComparedCase{"LatinAccentGoes", "Café", true, "cafe"},
                    ComparedCase{"SharpSFoldsToTwoLetters", "Straße", true, "strasse"},
                    ComparedCase{"OnlyMarksGiveNothing", "\u05B0\u05BC\u0301", true, ""},
                    ComparedCase{"BytesThatAreNotUtf8BecomeFF", "a\xE9\xFF" "b", true, "a\xFF\xFF" "b"},
                    // Two stray bytes that would make ב once the mark between them goes.
                    ComparedCase{"StrayBytesNeverJoinIntoALetter", "\xD7\u05C1\x91", false, "\xFF\xFF"},
                    ComparedCase{"AsciiFoldsOnlyWhenAsked", "AbC", false, "AbC"}),
    [](const testing::TestParamInfo<ComparedCase>& info) { return info.param.name; });

TEST(UnicodeText, KeysLoseUnicodeBlanksButKeepLettersAndQuotedStretches) {
    EXPECT_EQ(stripUnicodeBlanks("\u00A0א\u2003\t\u3000ב\u0085"), "אב");
    EXPECT_EQ(stripUnicodeBlanks("\uFEFFα"), "α");
    EXPECT_EQ(stripUnicodeBlanks("'א ב' ג"), "'א ב'ג");
}

TEST(UnicodeText, CharactersCountUtf8SequencesAndStrayBytesAsOne) {
    EXPECT_EQ(characterCount("אב%"), 3u);
    EXPECT_EQ(characterCount("a\xE9" "b"), 3u);
    EXPECT_EQ(characterCount(""), 0u);
}

TEST(UnicodeText, MatchesMapBackToTheTypedCharactersWithTheirMarks) {
    const ComparedText text("בְּרֵא", false);
    ASSERT_EQ(text.text(), "ברא");
    EXPECT_EQ(text.originalOf(0, 2), "בְּ");
    EXPECT_EQ(text.originalOf(2, 2), "רֵ");
    EXPECT_EQ(text.originalOf(4, 2), "א");
    EXPECT_EQ(text.originalOf(0, 6), "בְּרֵא");
}

// ---- Which files are Unicode tables ---------------------------------------

TEST(UnicodeTable, Utf8KeysAboveCharacter127MakeAUnicodeTable) {
    const EvalTable table = tableOf(kHebrew);
    EXPECT_TRUE(table.Unicode);
    EXPECT_EQ(table.KeyList.front(), "א");
    EXPECT_EQ(funcEvaluate("שלום", table), 376);
}

TEST(UnicodeTable, ANoteInLatin1LeavesAUnicodeTableUnicode) {
    // A note saved by a Latin-1 editor is no key: the Hebrew keys still count.
    const EvalTable table = tableOf(std::string(kHebrew) + "Note: caf\xE9\n");
    EXPECT_TRUE(table.Unicode);
    EXPECT_EQ(funcEvaluate("שלום", table), 376);
    EXPECT_TRUE(table.LostLines.empty());
}

TEST(UnicodeTable, AValueLineThatIsNotUtf8IsLeftOutAndNamedByItsLineNumber) {
    const EvalTable table = tableOf(std::string("a=1\n") + "\xE9=5\n" + "ש=300\nל=30\n");
    EXPECT_TRUE(table.Unicode);
    EXPECT_EQ(funcEvaluate("שa", table), 301);
    ASSERT_EQ(table.LostLines, (std::vector<std::string>{"line 2 (not UTF-8 text)"}));
    const std::string message = droppedKeysMessage(table.DroppedKeys, table.LostLines);
    EXPECT_NE(message.find("line 2 (not UTF-8 text)"), std::string::npos) << message;
}

TEST(UnicodeTable, MostlyLatin1ValueLinesMakeAPlainTableThatNamesTheKeysItCannotCompare) {
    // The Hebrew key loses every byte in a plain table: said, never silent.
    const EvalTable table = tableOf(std::string("caf\xE9=1\n") + "\xE9=5\n" + "ש=300\n");
    EXPECT_FALSE(table.Unicode);
    EXPECT_EQ(table.LostLines, (std::vector<std::string>{"line 2 (no character the table can compare)",
                                                         "line 3 (no character the table can compare)"}));
}

TEST(UnicodeTable, LettersOnlyInNotesOrValuesKeepThePlainTable) {
    EXPECT_FALSE(tableOf("Hebrew note: שלום\na=1\n").Unicode);
    EXPECT_FALSE(tableEntries(splitLines("a=1 ; א\n")).unicode);
}

TEST(UnicodeTable, AByteOrderMarkAloneKeepsAnAsciiTablePlain) {
    const EvalTable table = tableOf("\xEF\xBB\xBF" "e=5\nb=2\n");
    EXPECT_FALSE(table.Unicode);
    EXPECT_EQ(funcEvaluate("e", table), 5);
    EXPECT_EQ(funcEvaluate("é", table), 0);  // a plain table compares bytes
}

// ---- Keys, order and case --------------------------------------------------

TEST(UnicodeTable, KeysAreOrderedByTheirComparedLength) {
    // Written, the two Ohm signs are as long as the three letters; compared,
    // they are two omegas, so the three-letter key must be tried first.
    const EvalTable table = tableOf("\u2126\u2126=7\nωωα=5\n");
    EXPECT_EQ(table.KeyList, (std::vector<std::string>{"ωωα", "\u2126\u2126"}));
    EXPECT_EQ(funcEvaluate("ωωα", table), 5);
    EXPECT_EQ(funcEvaluate("\u2126\u2126", table), 7);
}

TEST(UnicodeTable, PointedKeysMatchOnlyLettersWithThosePoints) {
    const EvalTable table = tableOf("בּ=2\nשׁ=300\n");
    EXPECT_EQ(funcEvaluate("בש", table), 0);
    EXPECT_EQ(funcEvaluate("בְּשִׁ", table), 302);
}

TEST(UnicodeTable, LowerCaseGreekKeysMatchEveryCase) {
    const EvalTable table = tableOf(kGreek);
    EXPECT_FALSE(table.CaseSensitive);
    EXPECT_EQ(funcEvaluate("ΙΗΣΟΥΣ", table), 888);
    EXPECT_EQ(funcEvaluate("Ἰησοῦς", table), 888);
    EXPECT_EQ(funcEvaluate("ἀγάπη", table), 93);
}

TEST(UnicodeTable, AKeyWithoutLowerCaseMakesTheTableCaseSensitive) {
    const EvalTable table = tableOf(std::string(kGreek) + "Α=1000\n");
    EXPECT_TRUE(table.CaseSensitive);
    EXPECT_EQ(funcEvaluate("α", table), 1);
    EXPECT_EQ(funcEvaluate("Α", table), 1000);
    EXPECT_EQ(funcEvaluate("ΙΗΣ", table), 0);
    // Hebrew letters have no case: no key holds an upper-case letter.
    EXPECT_FALSE(tableOf(kHebrew).CaseSensitive);
}

TEST(UnicodeTable, KeysOfOnlyMarksAreDroppedAndNamed) {
    const EvalTable table = tableOf("א=1\n\u05B0=7\n \u0301 =9\n'\u0301'=4\n");
    // The quote carries the mark, so that key is the longer compared.
    EXPECT_EQ(table.KeyList, (std::vector<std::string>{"'\u0301'", "א"}));
    EXPECT_EQ(table.DroppedKeys, (std::vector<std::string>{"\u05B0", "\u0301"}));
    const std::string message = droppedKeysMessage(table.DroppedKeys);
    EXPECT_NE(message.find("\u05B0"), std::string::npos) << message;
    EXPECT_NE(message.find("\u0301"), std::string::npos) << message;
    EXPECT_EQ(droppedKeysMessage({}), "");
}

TEST(UnicodeTable, InputOfOnlyMarksTotalsNothing) {
    const EvalTable table = tableOf(kHebrew);
    DecisionLog log;
    EXPECT_EQ(funcEvaluateLogged("\u05B0\u05BC\u0591\u05C1", table, log), 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(funcEvaluate("\u05B0%\u05BC", table), 0);
}

// ---- Decision lines and the percent form -----------------------------------

TEST(UnicodeTable, DecisionLinesShowTheMatchedTextAsTyped) {
    const EvalTable table = tableOf(kHebrew);
    EXPECT_EQ(logOf("בְּרֵאשִׁ֖ית", table),
              (DecisionLog{"[בְּ] 0 + 2 = 2", "[רֵ] 2 + 200 = 202", "[א] 202 + 1 = 203", "[שִׁ֖] 203 + 300 = 503",
                           "[י] 503 + 10 = 513", "[ת] 513 + 400 = 913"}));
    // A ligature of two letters is shown whole at each of its letters.
    EXPECT_EQ(logOf("\uFB4F", table), (DecisionLog{"[\uFB4F] 0 + 1 = 1", "[\uFB4F] 1 + 30 = 31"}));
    EXPECT_EQ(logOf("Ἰη", tableOf(kGreek)), (DecisionLog{"[Ἰ] 0 + 10 = 10", "[η] 10 + 8 = 18"}));
}

TEST(UnicodeTable, PercentFormCountsLettersNotBytes) {
    const EvalTable table = tableOf(kHebrew);
    // א ב is 3, ל is 30: (3 * 1) + (30 * 2).
    EXPECT_EQ(funcEvaluate("אב%ל", table), 63);
    EXPECT_EQ(logOf("אב%ל", table).back(), "(3 * 1) + (30 * 2) = 63");
    // A mark is a character of its side too.
    EXPECT_EQ(funcEvaluate("אְ%ל", table), 1 * 1 + 30 * 2);
    EXPECT_EQ(funcEvaluate("א%ב%ל", table), 1 * 3 + (2 * 1 + 30 * 1) * 1);
}

TEST(UnicodeTable, LoggedAndUnloggedTotalsAgreeWithAPlainScan) {
    std::mt19937 random(15);
    const std::vector<std::string> pieces = {"א", "ב", "ל", "ש", "ׁ", "ְ", "ּ", "\uFB2C", "\uFB4F", " ",
                                             "a", "%", "ם", "\xE9", "Ἰ", "ς"};
    for (const char* tableText : {kHebrew, kGreek}) {
        const EvalTable table = tableOf(tableText);
        for (int round = 0; round < 300; ++round) {
            std::string text;
            const size_t length = random() % 12;
            for (size_t i = 0; i < length; ++i) text += pieces[random() % pieces.size()];
            SCOPED_TRACE(text);
            DecisionLog log;
            const int32_t total = funcEvaluate(text, table);
            EXPECT_EQ(funcEvaluateLogged(text, table, log), total);
            if (text.find('%') == std::string::npos) {
                EXPECT_EQ(plainScan(text, table), total);
            }
        }
    }
}

TEST(UnicodeTable, TenThousandKeysLoadAndScanLikeThePlainScan) {
    // Beyond the main program's 200 values, as Sivrano and the key index
    // take them: three Hebrew letters each, one in ten written with points.
    const std::string letters[] = {"א", "ב", "ג", "ד", "ה", "ו", "ז", "ח", "ט", "י", "כ",
                                   "ל", "מ", "נ", "ס", "ע", "פ", "צ", "ק", "ר", "ש", "ת"};
    std::vector<std::string> lines;
    for (int i = 0; i < 10000; ++i) {
        const std::string key = letters[i % 22] + (i % 10 == 0 ? "ְ" : "") + letters[(i / 22) % 22] + letters[i / 484];
        lines.push_back(key + "=" + std::to_string(i % 97 + 1));
    }
    EXPECT_THROW(buildEvalTable(lines), RangeCheckError);
    const TableEntries entries = tableEntries(lines);
    ASSERT_TRUE(entries.unicode);
    ASSERT_EQ(entries.size(), 10000u);
    const KeyList& keys = entries.matchKeys;
    KeyIndex index;
    std::vector<int32_t> values;
    for (const std::string_view valueText : entries.valueTexts) values.push_back(parseValueText(valueText));
    index.build(keys, true, values);
    std::string text;
    for (int i = 0; i < 2000; ++i) text += letters[(i * 7) % 22] + (i % 5 == 0 ? "ּ" : "");
    const std::string compared = comparedForm(text, false);
    EXPECT_EQ(index.total(compared),
              plainScan(compared, keys, true, [&](size_t k) { return int64_t{values[k]}; }));
}

// ---- Marks, case and accents ------------------------------------------------

namespace {

// Greek: the letters of the words below at their standard values.
const char* const kGreekWords = "α=1\nδ=4\nη=8\nι=10\nρ=100\nσ=200\nς=200\nτ=300\nχ=600\nω=800\n";
// Russian ordinal: й and и, ё and е are different letters.
const char* const kRussianPairs = "е=6\nё=7\nи=10\nй=11\nж=8\n";
// English ordinal letters with the fold-accents note.
const char* const kFoldingEnglish =
    "[fold accents]\na=1\nc=3\ne=5\nf=6\ni=9\nj=10\nn=14\no=15\ns=19\nv=22\n";

}  // namespace

struct LetterCase {
    const char* name;
    const char* table;
    std::string text;
    int32_t total;
};

class LetterRule : public testing::TestWithParam<LetterCase> {};

TEST_P(LetterRule, CountsAsWorkedByHand) {
    const EvalTable table = tableOf(GetParam().table);
    EXPECT_EQ(funcEvaluate(GetParam().text, table), GetParam().total);
    DecisionLog log;
    EXPECT_EQ(funcEvaluateLogged(GetParam().text, table, log), GetParam().total);
    if (GetParam().text.find('%') == std::string::npos) {
        EXPECT_EQ(plainScan(GetParam().text, table), GetParam().total);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LetterRule,
    testing::Values(
        // ᾅ is α with marks and the iota subscript: α 1 + δ 4 + η 8 + ς 200.
        LetterCase{"IotaSubscriptIsNoIotaInHades", kGreekWords, "ᾅδης", 213},
        // τ 300 + ω 800 (the subscript under ω counts nothing).
        LetterCase{"IotaSubscriptIsNoIotaInToi", kGreekWords, "τῷ", 1100},
        // α 1 + ρ 100 + χ 600 + η 8.
        LetterCase{"IotaSubscriptIsNoIotaInArchei", kGreekWords, "ἀρχῇ", 709},
        // ᾼ: capital alpha with the subscript (a title-case letter) is α 1.
        LetterCase{"CapitalWithSubscriptIsAlpha", kGreekWords, "ᾼ", 1},
        LetterCase{"SubscriptWrittenApartIsNoIota", kGreekWords, "α\u0345", 1},
        LetterCase{"ShortIIsNotI", kRussianPairs, "й", 11},
        LetterCase{"IIsNotShortI", kRussianPairs, "и", 10},
        LetterCase{"CapitalShortIFoldsToShortI", kRussianPairs, "Й", 11},
        LetterCase{"ShortIWrittenDecomposed", kRussianPairs, "и\u0306", 11},
        // ё 7 + ж 8 + е 6 + й 11 (ёжей).
        LetterCase{"YoAndYeInOneWord", kRussianPairs, "ёжей", 32},
        // A mark no key carries on и counts nothing: и with a diaeresis is и.
        LetterCase{"AMarkNoKeyCarriesIsDropped", kRussianPairs, "и\u0308", 10},
        // n 14 + i 9 + ñ 15 + o 15 = 53; nino: n 14 + i 9 + n 14 + o 15 = 52.
        LetterCase{"EnyeIsNotN", "n=14\nñ=15\ni=9\no=15\n", "niño", 53},
        LetterCase{"NWithoutTildeStaysN", "n=14\nñ=15\ni=9\no=15\n", "nino", 52},
        LetterCase{"PlainEIsNotEAcute", "é=7\ne=5\n", "e", 5},
        LetterCase{"EAcuteIsItsKey", "é=7\ne=5\n", "é", 7},
        LetterCase{"ECircumflexIsE", "é=7\ne=5\n", "ê", 5},
        // The marks of one letter are a set: shin, hiriq, shin dot matches שׁ.
        LetterCase{"PointedShinMatchesShinWithDot", "שׁ=300\nש=1\n", "שִׁ", 300},
        LetterCase{"MarksInAnyOrderMatch", "שּׁ=1000\nש=300\n", "ש\u05C1\u05BC", 1000},
        LetterCase{"MarksInKeyOrderMatch", "שּׁ=1000\nש=300\n", "ש\u05BC\u05C1", 1000},
        LetterCase{"AKeyNeedsAllItsMarks", "שּׁ=1000\nש=300\n", "ש\u05C1", 300},
        LetterCase{"AMarkTwiceIsOnce", "שׁ=300\n", "ש\u05C1\u05C1", 300},
        // The case rule by category: ﬀ is a lower-case letter, so Β folds to β.
        LetterCase{"LowerCaseLigatureKeepsTheTableFolding", "ﬀ=5\nβ=2\n", "Β", 2},
        LetterCase{"LigatureKeyMatchesItself", "ﬀ=5\nβ=2\n", "ﬀ", 5},
        // Accents fold in a table that says so: c 3 + a 1 + f 6 + e 5.
        LetterCase{"CafeWithAccentIsCafe", kFoldingEnglish, "café", 15},
        // n 14 + a 1 + i 9 + v 22 + e 5.
        LetterCase{"NaiveWithDiaeresisIsNaive", kFoldingEnglish, "naïve", 51},
        // j 10 + o 15 + s 19 + e 5, capitals folded.
        LetterCase{"CapitalsWithAccentsFold", kFoldingEnglish, "JOSÉ", 49},
        // Without the note the table compares bytes: é counts nothing.
        LetterCase{"WithoutTheNoteAccentsCountNothing", "a=1\nc=3\ne=5\nf=6\n", "café", 10}),
    [](const testing::TestParamInfo<LetterCase>& info) { return info.param.name; });

// ---- Letters that compatibility reads as other letters ---------------------

namespace {

// Abjad values of the letters of الله.
const char* const kArabicLetters = "ا=1\nل=30\nه=5\n";
// Latin letters in a table that is Unicode (é) and ignores case.
const char* const kLatinLetters = "a=1\nb=2\nd=4\ne=5\nf=6\nh=8\ni=9\nj=10\nl=12\no=15\nt=20\né=50\n";
// Upper and lower case with values of their own: a case-sensitive table.
const char* const kCaseSensitiveLatin = "A=1\na=2\nF=3\nf=4\nI=5\ni=6\nJ=7\nj=8\nÉ=9\n";
const char* const kGreekSigmaUpsilon = "σ=200\nυ=400\n";
const char* const kCaseSensitiveGreek = "Σ=1\nσ=2\nς=5\nΥ=3\nυ=4\n";
// Keys of their own for such letters.
const char* const kOwnKeys = "æ=100\na=1\ne=5\nﬁ=50\nf=6\ni=9\nϲ=7\nσ=200\n\uFB21=70\nא=1\n";

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Compatibility, LetterRule,
    testing::Values(
        // ا 1 + ل 30 + ل 30 + ه 5.
        LetterCase{"AllahLigatureIsItsFourLetters", kArabicLetters, "\uFDF2", 66},
        LetterCase{"AllahInPresentationFormsIsAllah", kArabicLetters, "\uFE8D\uFEDF\uFEE0\uFEEA", 66},
        LetterCase{"LamAlefLigatureIsLamAndAlef", kArabicLetters, "\uFEFB", 31},
        LetterCase{"LamAlefFinalFormIsLamAndAlef", kArabicLetters, "\uFEFC", 31},
        LetterCase{"WideLatinLettersAreLetters", kLatinLetters, "\uFF21\uFF42", 3},
        LetterCase{"FiLigatureIsFAndI", kLatinLetters, "\uFB01", 15},
        LetterCase{"IjDigraphIsIAndJ", kLatinLetters, "\u0133", 19},
        // Case kept: ﬁ is f 4 + i 6; Ĳ is I 5 + J 7; wide A and a keep theirs.
        LetterCase{"FiLigatureInACaseSensitiveTable", kCaseSensitiveLatin, "\uFB01", 10},
        LetterCase{"CapitalIjInACaseSensitiveTable", kCaseSensitiveLatin, "\u0132", 12},
        LetterCase{"SmallIjInACaseSensitiveTable", kCaseSensitiveLatin, "\u0133", 14},
        LetterCase{"WideCapitalAndSmallAInACaseSensitiveTable", kCaseSensitiveLatin, "\uFF21\uFF41", 3},
        LetterCase{"LunateSigmaIsSigma", kGreekSigmaUpsilon, "ϲ", 200},
        LetterCase{"CapitalLunateSigmaIsSigma", kGreekSigmaUpsilon, "Ϲ", 200},
        LetterCase{"UpsilonWithHookIsUpsilon", kGreekSigmaUpsilon, "ϒ", 400},
        LetterCase{"UpsilonWithHookAndAcuteIsUpsilon", kGreekSigmaUpsilon, "ϓ", 400},
        LetterCase{"UpsilonWithHookAndDiaeresisIsUpsilon", kGreekSigmaUpsilon, "ϔ", 400},
        LetterCase{"CapitalLunateSigmaInACaseSensitiveTable", kCaseSensitiveGreek, "Ϲ", 1},
        // By compatibility the small lunate sigma is the final sigma ς.
        LetterCase{"LunateSigmaInACaseSensitiveTable", kCaseSensitiveGreek, "ϲ", 5},
        LetterCase{"UpsilonWithHookInACaseSensitiveTable", kCaseSensitiveGreek, "ϒ", 3},
        // Letters without a decomposition: a 1 + e 5, o 15 + e 5, t 20 + h 8.
        LetterCase{"AeIsAAndE", kLatinLetters, "æ", 6},
        LetterCase{"CapitalAeIsAAndE", kLatinLetters, "Æ", 6},
        LetterCase{"OeIsOAndE", kLatinLetters, "œ", 20},
        LetterCase{"OWithStrokeIsO", kLatinLetters, "ø", 15},
        LetterCase{"CapitalOWithStrokeIsO", kLatinLetters, "Ø", 15},
        LetterCase{"LWithStrokeIsL", kLatinLetters, "ł", 12},
        LetterCase{"DWithStrokeIsD", kLatinLetters, "đ", 4},
        LetterCase{"ThornIsTAndH", kLatinLetters, "þ", 28},
        LetterCase{"DotlessIIsI", kLatinLetters, "ı", 9},
        // d 4 + a 1 + n: no key; f 6 + j 10 + o 15 + r: no key + d 4 (fjørd).
        LetterCase{"InAWord", kLatinLetters, "fjørd", 35},
        LetterCase{"CapitalAeInACaseSensitiveTableIsAE", "A=1\na=2\nE=3\ne=4\nÉ=9\n", "Æ", 4},
        // A table with a key of its own for such a letter keeps it.
        LetterCase{"AeWithAKeyOfItsOwn", kOwnKeys, "æ", 100},
        LetterCase{"CapitalAeFoldsToTheKeyOfSmallAe", kOwnKeys, "Æ", 100},
        LetterCase{"AAndEBesideTheAeKey", kOwnKeys, "ae", 6},
        LetterCase{"FiLigatureWithAKeyOfItsOwn", kOwnKeys, "\uFB01", 50},
        LetterCase{"FAndIBesideTheFiKey", kOwnKeys, "fi", 15},
        LetterCase{"LunateSigmaWithAKeyOfItsOwn", kOwnKeys, "ϲ", 7},
        LetterCase{"SigmaBesideTheLunateKey", kOwnKeys, "σ", 200},
        LetterCase{"WideAlefWithAKeyOfItsOwn", kOwnKeys, "\uFB21", 70},
        LetterCase{"AlefBesideTheWideAlefKey", kOwnKeys, "א", 1},
        LetterCase{"WideAlefWithoutAKeyIsAlef", "א=1\n", "\uFB21", 1}),
    [](const testing::TestParamInfo<LetterCase>& info) { return info.param.name; });

// The English ciphers are plain tables (keys of ASCII letters): they read
// ligatures and wide letters as the letters, and accented letters still
// count nothing there. Worked by hand from the keys.
TEST(UnicodeTable, PlainTablesReadLigaturesAndWideLettersAsTheirLetters) {
    const EvalTable caseSensitive = tableOf("A=1\na=2\nF=3\nf=4\nI=5\ni=6\nJ=7\nj=8\nE=9\n");
    const EvalTable folding = tableOf("a=1\nb=2\ne=5\nf=6\ni=9\n");
    ASSERT_FALSE(caseSensitive.Unicode);
    ASSERT_TRUE(caseSensitive.CaseSensitive);
    ASSERT_FALSE(folding.Unicode);
    struct Case {
        const char* name;
        const EvalTable& table;
        std::string text;
        int32_t total;
    };
    for (const Case& c : {
             Case{"fi ligature, f 4 + i 6", caseSensitive, "\uFB01", 10},
             Case{"capital IJ, I 5 + J 7", caseSensitive, "\u0132", 12},
             Case{"small ij, i 6 + j 8", caseSensitive, "\u0133", 14},
             Case{"wide A and a, 1 + 2", caseSensitive, "\uFF21\uFF41", 3},
             Case{"capital AE, A 1 + E 9", caseSensitive, "\u00C6", 10},
             Case{"an accented letter counts nothing", caseSensitive, "\u00C9", 0},
             Case{"fi ligature folded, f 6 + i 9", folding, "\uFB01", 15},
             Case{"wide capitals folded, a 1 + b 2", folding, "\uFF21\uFF22", 3},
             Case{"ae, a 1 + e 5", folding, "\u00E6", 6},
             Case{"fi in a word with an accent, f 6 + i 9 + a 1", folding, "\uFB01\u00E9a", 16},
         }) {
        EXPECT_EQ(funcEvaluate(c.text, c.table), c.total) << c.name;
        DecisionLog log;
        EXPECT_EQ(funcEvaluateLogged(c.text, c.table, log), c.total) << c.name;
    }
    EXPECT_EQ(logOf("\uFB01", folding), (DecisionLog{"[\uFB01] 0 + 6 = 6", "[\uFB01] 6 + 9 = 15"}));
    // The percent form of a plain table counts the bytes as typed: ﬁ is three.
    EXPECT_EQ(funcEvaluate("\uFB01%a", folding), 15 * 1 + 1 * 3);
}

TEST(UnicodeTable, LigaturesAreQuotedAsTyped) {
    EXPECT_EQ(logOf("\uFB01", tableOf(kLatinLetters)), (DecisionLog{"[\uFB01] 0 + 6 = 6", "[\uFB01] 6 + 9 = 15"}));
    EXPECT_EQ(logOf("æ", tableOf(kLatinLetters)), (DecisionLog{"[æ] 0 + 1 = 1", "[æ] 1 + 5 = 6"}));
}

TEST(UnicodeTable, DecisionLinesQuoteLettersWithMarksAsTyped) {
    EXPECT_EQ(logOf("Йи", tableOf(kRussianPairs)), (DecisionLog{"[Й] 0 + 11 = 11", "[и] 11 + 10 = 21"}));
    EXPECT_EQ(logOf("ᾅδ", tableOf(kGreekWords)), (DecisionLog{"[ᾅ] 0 + 1 = 1", "[δ] 1 + 4 = 5"}));
    // A key without the marks matches the letter; the marks go with it.
    EXPECT_EQ(logOf("ש\u05C1ב", tableOf("שּׁ=1000\nש=300\nב=2\n")),
              (DecisionLog{"[ש\u05C1] 0 + 300 = 300", "[ב] 300 + 2 = 302"}));
}

struct UnicodeCaseRuleCase {
    const char* name;
    const char* table;
    bool caseSensitive;
};

class UnicodeCaseRule : public testing::TestWithParam<UnicodeCaseRuleCase> {};

TEST_P(UnicodeCaseRule, FollowsTheLettersCategories) {
    EXPECT_EQ(tableOf(GetParam().table).CaseSensitive, GetParam().caseSensitive);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnicodeCaseRule,
    testing::Values(UnicodeCaseRuleCase{"LowerCaseKeysFold", "α=1\nβ=2\n", false},
                    UnicodeCaseRuleCase{"AnUpperCaseKeyCounts", "α=1\nΑ=1000\n", true},
                    UnicodeCaseRuleCase{"ATitleCaseKeyCounts", "α=1\nǅ=4\n", true},
                    UnicodeCaseRuleCase{"AKeyWithBothCasesFolds", "α=1\nΑα=4\n", false},
                    UnicodeCaseRuleCase{"ALowerCaseLigatureFolds", "ﬀ=5\nβ=2\n", false},
                    UnicodeCaseRuleCase{"LettersWithoutCaseFold", "א=1\nب=2\n", false},
                    UnicodeCaseRuleCase{"DigitsAndSignsFold", "α=1\n1=1\n&=25\n", false},
                    UnicodeCaseRuleCase{"CapitalsOfAFoldingLatinTableCount", "[fold accents]\na=1\nA=27\n", true}),
    [](const testing::TestParamInfo<UnicodeCaseRuleCase>& info) { return info.param.name; });

TEST(UnicodeTable, TheFoldAccentsNoteMakesALatinTableCompareLetters) {
    const EvalTable folding = tableOf(kFoldingEnglish);
    EXPECT_TRUE(folding.Unicode);
    EXPECT_FALSE(folding.CaseSensitive);
    EXPECT_EQ(folding.KeyList.size(), 10u);  // the note is no key
    EXPECT_TRUE(tableOf("[ Fold Accents ]\na=1\n").Unicode);
    EXPECT_FALSE(tableOf("fold accents please\na=1\n").Unicode);
    // Notes do not decide, whatever bytes they hold (a Latin-1 editor's);
    // a value line that is not UTF-8 keeps the byte rules.
    EXPECT_TRUE(tableOf("[fold accents]\ncaf\xE9\na=1\n").Unicode);
    EXPECT_FALSE(tableOf("[fold accents]\ncaf\xE9=3\na=1\n").Unicode);
}

struct BadLetterCase {
    const char* name;
    std::string table;
    std::string text;
    int32_t total;
};

class BadLetters : public testing::TestWithParam<BadLetterCase> {};

TEST_P(BadLetters, GiveAClearResult) {
    const EvalTable table = tableOf(GetParam().table);
    DecisionLog log;
    EXPECT_EQ(funcEvaluateLogged(GetParam().text, table, log), GetParam().total);
    EXPECT_EQ(funcEvaluate(GetParam().text, table), GetParam().total);
    EXPECT_EQ(plainScan(GetParam().text, table), GetParam().total);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadLetters,
    testing::Values(
        BadLetterCase{"ManyMarksOnOneLetterAreOneSet", kRussianPairs, "и" + [] {
                         std::string marks;
                         for (int i = 0; i < 100000; ++i) marks += "\u0306";
                         return marks;
                     }(), 11},
        BadLetterCase{"OnlyMarks", kRussianPairs, "\u0306\u0308\u0306", 0},
        // The override and the joiner are no letters and stand on none.
        BadLetterCase{"RightToLeftOverride", kRussianPairs, "\u202Eйи", 21},
        BadLetterCase{"ZeroWidthJoinerBetweenLetterAndMark", kRussianPairs, "и\u200D\u0306", 10},
        // Keys equal after folding: the first listed counts.
        BadLetterCase{"KeysEqualAfterFolding", "й=11\nи\u0306=99\n", "й", 11},
        BadLetterCase{"DotlessIIsItsOwnLetter", "ı=5\ni=9\n", "ıiI", 23},
        BadLetterCase{"SharpSIsTwoLettersFolded", "ss=7\nß=3\n", "ß", 7},
        BadLetterCase{"LigatureInput", "f=6\nﬀ=50\n", "ﬀf", 56}),
    [](const testing::TestParamInfo<BadLetterCase>& info) { return info.param.name; });

TEST(UnicodeTable, TwoHundredUnicodeKeysLoad) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += std::string("а") + std::to_string(i) + "\u0301=" + std::to_string(i + 1) + "\n";
    const EvalTable table = tableOf(text);
    EXPECT_EQ(table.KeyList.size(), 200u);
    EXPECT_EQ(funcEvaluate("а7\u0301", table), 8);
}

TEST(UnicodeTable, KeysThatCompareEqualToAnEarlierKeyAreNamed) {
    // й precomposed and и with a breve; β and its capital in a folding table.
    const EvalTable table = tableOf("й=11\nи\u0306=99\nβ=2\nа=1\nБ\u0431=5\nбБ=6\n");
    EXPECT_EQ(table.ShadowedKeys, (std::vector<std::string>{"и\u0306", "бБ"}));
    EXPECT_EQ(funcEvaluate("и\u0306", table), 11);
    const std::string message = keyProblemsMessage(table.DroppedKeys, table.ShadowedKeys);
    EXPECT_NE(message.find("и\u0306"), std::string::npos) << message;
    EXPECT_TRUE(tableOf(kRussianPairs).ShadowedKeys.empty());
    // Final sigma folds to sigma: with the same value it changes nothing.
    EXPECT_TRUE(tableOf("σ=200\nς=200\nΣ=200\n").ShadowedKeys.empty());
    EXPECT_EQ(tableOf("σ=200\nς=6\n").ShadowedKeys, std::vector<std::string>{"ς"});
    EXPECT_EQ(keyProblemsMessage({}, {}), "");
}
