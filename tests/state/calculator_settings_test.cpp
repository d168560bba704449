// The calculator's settings without a window: reading with defaults and the
// reset for another version, the order of writing, and where the file lives.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>

#include "state/calculator_settings.h"

namespace numerel {
namespace {

using Values = std::map<std::string, std::string, LessNoCase>;

TEST(CalculatorSettingsTest, IntegersAreDecimalOrDollarHex) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // The whole text must be the number: no blank, plus sign or trailing letters. Hex is read as a
    // 32-bit pattern, so $FFFFFFFF is -1, while $100000000 needs a 33rd bit and gives no value, as
    // does a decimal too large for an int.
    const Case cases[] = {
        {"0", 0},           {"395", 395},     {"-12", -12},          {"$10", 16},       {"$ff", 255},
        {"$FFFFFFFF", -1},  {"", std::nullopt}, {"$", std::nullopt}, {"12px", std::nullopt},
        {" 12", std::nullopt}, {"+5", std::nullopt}, {"$-1", std::nullopt}, {"99999999999", std::nullopt},
        {"$100000000", std::nullopt}, {"abc", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseSettingsInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(CalculatorSettingsTest, AMissingFileGivesTheDefaultsAndTheFirstRun) {
    const CalculatorSettings s = readCalculatorSettings({}, "/opt/numerel");
    EXPECT_TRUE(s.NewVersion);
    EXPECT_EQ(s.LastTable, "/opt/numerel/Data/Hebrew/Hebrew (Keypad).tab");
    EXPECT_EQ(s.EnglishTable, "/opt/numerel/Data/English/New Aeon English Qabala.tab");
    EXPECT_EQ(s.CustomTable, "/opt/numerel/Data/Custom/Coptic (Custom Keypad).tab");
    EXPECT_EQ(s.DataPath, "/opt/numerel/Data/Hebrew");
    EXPECT_EQ(s.Width, 395);
    EXPECT_EQ(s.Height, 190);
    EXPECT_TRUE(s.ShowTools);
    EXPECT_FALSE(s.AddWordOnCalc);
    EXPECT_FALSE(s.CalculateAsYouType);
    EXPECT_EQ(s.InputFontName, "Arial");
    EXPECT_EQ(s.InputFontSize, 12);
    EXPECT_EQ(s.InputWindowSize, 24);
}

TEST(CalculatorSettingsTest, TableKeysDefaultBelowTheDataPathRead) {
    // The keys are found although their case differs from the written form, because the map
    // compares without case. "2.1b" is the version that counts as the present one, so nothing is
    // reset.
    const Values values{{"version", "2.1b"}, {"DATA PATH", "/home/u/tables"}};
    const CalculatorSettings s = readCalculatorSettings(values, "/opt/numerel");
    EXPECT_FALSE(s.NewVersion);
    EXPECT_EQ(s.GreekTable, "/home/u/tables/Greek/Greek (Keypad).tab");
    EXPECT_EQ(s.LastTable, "/home/u/tables/Hebrew/Hebrew (Keypad).tab");
    // The key gave "/home/u/tables" as the root for the default tables; the field again ends up
    // one level lower, at the last table's folder.
    EXPECT_EQ(s.DataPath, "/home/u/tables/Hebrew");
}

TEST(CalculatorSettingsTest, AnotherVersionResetsAllButTheOptionsAndTheInputHeight) {
    const Values values{{"Version", "2.1a"},      {"Top", "300"},           {"Width", "700"},
                        {"Add Word on Calc", "7"}, {"Show Tools", "0"},      {"Sort Grids by Word", "1"},
                        {"Last Table", "/t/x.tab"}, {"Hebrew Table", "/t/h.tab"}, {"Input Font Name", "Courier"},
                        {"Input Font Size", "20"}, {"Input Window Size", "60"}, {"Compare All Systems", "1"},
                        {"calculate as you type", "1"}};
    const CalculatorSettings s = readCalculatorSettings(values, "/opt/numerel");
    EXPECT_TRUE(s.NewVersion);
    EXPECT_EQ(s.Top, 10);
    EXPECT_EQ(s.Width, 395);
    EXPECT_EQ(s.LastTable, "/opt/numerel/Data/Hebrew/Hebrew (Keypad).tab");
    EXPECT_EQ(s.HebrewTable, s.LastTable);
    EXPECT_EQ(s.InputFontName, "Arial");
    EXPECT_EQ(s.InputFontSize, 12);
    EXPECT_TRUE(s.AddWordOnCalc);
    EXPECT_FALSE(s.ShowTools);
    EXPECT_TRUE(s.SortGridsByWord);
    EXPECT_TRUE(s.CompareAllSystems);
    EXPECT_TRUE(s.CalculateAsYouType);
    EXPECT_EQ(s.InputWindowSize, 60);
}

TEST(CalculatorSettingsTest, NumbersNoWindowCouldUseTakeTheirDefaults) {
    // The version is the present one, so the defaults below come from checking each number and not
    // from the reset. Sizes of zero or less and far too large ones are refused, and "maybe" is no
    // number, so the hint flag keeps its default of true. The overlong path is shortened, not
    // replaced.
    const Values values{{"Version", "2.1b"},         {"Width", "-5"},           {"Height", "0"},
                        {"Top", "99999999"},         {"Input Font Size", "10000"}, {"Input Window Size", "-3"},
                        {"Show Hints", "maybe"},     {"Last Table", std::string(3000, 'x')}};
    const CalculatorSettings s = readCalculatorSettings(values, "/p");
    EXPECT_EQ(s.Width, 395);
    EXPECT_EQ(s.Height, 190);
    EXPECT_EQ(s.Top, 10);
    EXPECT_EQ(s.InputFontSize, 12);
    EXPECT_EQ(s.InputWindowSize, 24);
    EXPECT_TRUE(s.ShowHints);
    EXPECT_EQ(s.LastTable.size(), 1023u) << "values are cut to 1023 characters";
}

TEST(CalculatorSettingsTest, KeysAreWrittenInTheirOrder) {
    CalculatorSettings s;
    s.LastTable = "/d/x.tab";
    const auto written = calculatorSettingsToWrite(s, "/d");
    std::string keys;
    for (const auto& [key, value] : written) keys += key + ";";
    EXPECT_EQ(keys,
              "Top;Left;Width;Height;Add Word on Calc;Show Hints;Show Tools;Sort Grids by Word;English Table;"
              "Enochian Table;Hebrew Table;Greek Table;Custom Table;Last Table;Data Path;Version;Input Font Name;"
              "Input Font Size;Input Window Size;Compare All Systems;Compare Words;Search Texts;Search Tables;"
              "Search Min Words;Search Max Words;Search Across Verses;Search Whole Verses;Calculate as You Type;");
    EXPECT_EQ(written[13].second, "/d/x.tab");
    EXPECT_EQ(written[14].second, "/d");
    EXPECT_EQ(written[15].second, "2.1b");
    EXPECT_EQ(written[6].second, "1");
}

}  // namespace
}  // namespace numerel

namespace numerel {
namespace {

TEST(CompareWordsSetting, WordsSurviveTheRoundTripWhateverTheyHold) {
    // The last word is a single byte that is not valid UTF-8. It has to come back unchanged, so
    // the text must be handled as bytes and never converted.
    const std::vector<std::string> words{"bath", " spaced ", "a,b", "say \"hi\"", "\xD7\x90\xD7\x91", "\xE4"};
    const std::string text = compareWordsText(words);
    // Every word is quoted, needed or not, which keeps the outer blanks of " spaced ". Quotes
    // inside a word are doubled.
    EXPECT_EQ(text, "\"bath\",\" spaced \",\"a,b\",\"say \"\"hi\"\"\",\"\xD7\x90\xD7\x91\",\"\xE4\"");
    EXPECT_EQ(compareWordsFromText(text), words);
    // And through the settings as they are written and read back.
    CalculatorSettings s;
    s.CompareWords = words;
    std::map<std::string, std::string, LessNoCase> values;
    // The version travels with the other values, so the read below takes them as the present
    // version's and resets nothing.
    for (const auto& [key, value] : calculatorSettingsToWrite(s, "/d")) values[key] = value;
    EXPECT_EQ(readCalculatorSettings(values, "/opt/numerel").CompareWords, words);
}

TEST(SearchTextsSetting, TheWindowsChoiceSurvivesTheRoundTrip) {
    CalculatorSettings s;
    s.SearchTexts.recentTexts = {"/texts/kjv.txt", "sword:KJV", "/texts/a,b \"c\".txt"};
    s.SearchTexts.tables = "folder:/d/Hebrew";
    s.SearchTexts.minWords = 2;
    s.SearchTexts.maxWords = 30;
    s.SearchTexts.acrossVerses = true;
    s.SearchTexts.wholeVerses = true;
    std::map<std::string, std::string, LessNoCase> values;
    for (const auto& [key, value] : calculatorSettingsToWrite(s, "/d")) values[key] = value;
    EXPECT_EQ(readCalculatorSettings(values, "/opt/numerel").SearchTexts, s.SearchTexts);
}

TEST(SearchTextsSetting, ALongListOfTextsKeepsItsNewestPathsWhole) {
    // Values are read back cut at 1023 characters: a path cut there would
    // name another file, so the oldest paths are left out instead.
    CalculatorSettings s;
    for (int i = 0; i < 8; ++i) s.SearchTexts.recentTexts.push_back("/texts/" + std::string(200, char('a' + i)) + ".txt");
    std::map<std::string, std::string, LessNoCase> values;
    for (const auto& [key, value] : calculatorSettingsToWrite(s, "/d")) values[key] = value;
    const std::vector<std::string> read = readCalculatorSettings(values, "/opt/numerel").SearchTexts.recentTexts;
    ASSERT_EQ(read.size(), 4u);
    EXPECT_TRUE(std::equal(read.begin(), read.end(), s.SearchTexts.recentTexts.begin()));
}

TEST(SearchTextsSetting, WordCountsOutsideOneToAHundredTakeTheirDefaults) {
    const std::map<std::string, std::string, LessNoCase> values{
        {"Version", kProgramVersion}, {"Search Min Words", "0"}, {"Search Max Words", "101"}};
    const SearchTextsChoice choice = readCalculatorSettings(values, "/p").SearchTexts;
    EXPECT_EQ(choice.minWords, 1);
    EXPECT_EQ(choice.maxWords, 12);
    const std::map<std::string, std::string, LessNoCase> crossed{
        {"Version", kProgramVersion}, {"Search Min Words", "20"}, {"Search Max Words", "5"}};
    EXPECT_EQ(readCalculatorSettings(crossed, "/p").SearchTexts.maxWords, 20) << "the largest is never below the least";
}

TEST(CompareWordsSetting, AValueEditedByHandGivesItsWords) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> words;
    };
    // An unclosed quote runs to the end of the text and takes the comma with it. Text after a
    // closing quote joins the same word, so "a" followed by b gives ab, and the next comma ends
    // it. Empty words are dropped, quoted or not.
    for (const Case& c : {
             Case{"nothing", "", {}},
             Case{"unquoted", "one,two", {"one", "two"}},
             Case{"an unclosed quote", "\"one,two", {"one,two"}},
             Case{"empty words dropped", "\"\",,\"x\"", {"x"}},
             Case{"text after a closing quote", "\"a\"b,c", {"ab", "c"}},
         }) {
        EXPECT_EQ(compareWordsFromText(c.text), c.words) << c.name;
    }
    // CR and LF each become a blank, hence two of them, which keeps the value on one line. Such a
    // word does not survive the round trip unchanged.
    EXPECT_EQ(compareWordsText({"two\r\nlines"}), "\"two  lines\"");
}

}  // namespace
}  // namespace numerel
