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
                    ComparedCase{"BytesThatAreNotUtf8StayAsTheyAre", "a\xE9\xFF" "b", true, "a\xE9\xFF" "b"},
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

TEST(UnicodeTable, AStrayLatin1ByteMakesThePlainTableOfToday) {
    // The Hebrew keys then lose their bytes above 126, as every such byte
    // outside quotes does, and count nothing.
    const EvalTable table = tableOf(std::string("caf\xE9 note\n") + "a=1\nש=300\n");
    EXPECT_FALSE(table.Unicode);
    EXPECT_EQ(table.KeyList, (std::vector<std::string>{"a"}));
    EXPECT_EQ(funcEvaluate("שa", table), 1);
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
    // Written, the pointed shin is as long as the two letters; compared, it
    // is one letter, so the two-letter key must be tried first.
    const EvalTable table = tableOf("שׁ=300\nשב=5\n");
    EXPECT_EQ(table.KeyList, (std::vector<std::string>{"שב", "שׁ"}));
    EXPECT_EQ(funcEvaluate("שב", table), 5);
    EXPECT_EQ(funcEvaluate("שׁ", table), 300);
}

TEST(UnicodeTable, PointedKeysMatchUnpointedInputAndTheOtherWayRound) {
    const EvalTable table = tableOf("בּ=2\nשׁ=300\n");
    EXPECT_EQ(funcEvaluate("בש", table), 302);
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
    // Hebrew letters have no case: a Hebrew table is case-sensitive.
    EXPECT_TRUE(tableOf(kHebrew).CaseSensitive);
}

TEST(UnicodeTable, KeysOfOnlyMarksAreDroppedAndNamed) {
    const EvalTable table = tableOf("א=1\n\u05B0=7\n \u0301 =9\n'\u0301'=4\n");
    EXPECT_EQ(table.KeyList, (std::vector<std::string>{"א", "'\u0301'"}));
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
