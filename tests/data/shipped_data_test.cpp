// The data shipped beside the programs: the five system tables, the Coptic
// keypad layout and the sample font map, read from the sources (a stale copy
// in the build folder must not pass for them); the copies beside the
// programs are checked to be the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/engine.h"
#include "core/lines.h"
#include "core/table.h"
#include "core/text.h"
#include "keypads/pad_layout.h"
#include "reports/font_map.h"
#include "tests/support/test_paths.h"

using namespace numerel;
namespace fs = std::filesystem;

namespace {

// data/ of the sources: Data/, sample.map and help/, as they are copied beside the programs.
const fs::path kShippedDir = test_paths::sourceFolder() / "data";
const fs::path kDataDir = kShippedDir / "Data";
const fs::path kCopticLayout = kDataDir / "Custom" / "Coptic (Custom Keypad).pad";

// The system tables, below Data.
const fs::path kHebrew = fs::path("Hebrew") / "Hebrew (Keypad).tab";
const fs::path kGreek = fs::path("Greek") / "Greek (Keypad).tab";
const fs::path kEnochian = fs::path("Enochian") / "Enochian (Vantrel).tab";
const fs::path kEnglish = fs::path("English") / "New Aeon English Qabala.tab";
const fs::path kCoptic = fs::path("Custom") / "Coptic (Custom Keypad).tab";

// The letter tables beside them: keys in the scripts' own letters.
const fs::path kHebrewLetters = fs::path("Hebrew") / "Hebrew Letters.tab";
const fs::path kHebrewFinals = fs::path("Hebrew") / "Hebrew Letters (Finals 500-900).tab";
const fs::path kHebrewOrdinal = fs::path("Hebrew") / "Hebrew Letters (Ordinal).tab";
const fs::path kHebrewReduced = fs::path("Hebrew") / "Hebrew Letters (Reduced).tab";
const fs::path kGreekLetters = fs::path("Greek") / "Greek Letters.tab";
const fs::path kEnglishOrdinal = fs::path("English") / "English Ordinal.tab";

// A key of a keypad: the text a click appends to the input, and what the
// system's table counts for it.
struct Letter {
    std::string typed;
    int32_t value;
};

struct SystemCase {
    const char* name;
    fs::path table;  // below Data
    std::vector<Letter> letters;
    bool caseSensitive;
};

// The Hebrew keypad types the text between the caption's parentheses.
const std::vector<Letter> kHebrewKeypad = {
    {"A", 1},    {"B", 2},    {"G", 3},    {"D", 4},    {"H", 5},    {"V", 6},    {"Z", 7},
    {"Ch", 8},   {"T", 9},    {"Y", 10},   {"K", 20},   {"L", 30},   {"M", 40},   {"N", 50},
    {"S", 60},   {"O", 70},   {"P", 80},   {"Tz", 90},  {"Q", 100},  {"R", 200},  {"Sh", 300},
    {"Th", 400}, {"K.", 500}, {"M.", 600}, {"N.", 700}, {"P.", 800}, {"Tz.", 900},
};

// The Greek keypad types its caption and a space, in the order of its keys.
const std::vector<Letter> kGreekKeypad = {
    {"alpha ", 1},     {"beta ", 2},   {"gamma ", 3},     {"delta ", 4},   {"epsilon ", 5},
    {"digamma ", 6},   {"zeta ", 7},   {"eta ", 8},       {"theta ", 9},   {"iota ", 10},
    {"kappa ", 20},    {"lambda ", 30}, {"mu ", 40},      {"nu ", 50},     {"xisigma ", 60},
    {"omicron ", 70},  {"pi ", 80},    {"psi ", 700},     {"koppa ", 90},  {"rho ", 100},
    {"sampi ", 900},   {"tau ", 300},  {"upsilon ", 400}, {"stigma ", 6},  {"sigma ", 200},
    {"phi ", 500},     {"omega ", 800}, {"chi ", 600},
};

// The Enochian keypad types the one capital after the caption's parenthesis.
const std::vector<Letter> kEnochianKeypad = {
    {"A", 1},  {"B", 2},   {"C", 20},  {"D", 4},   {"E", 5},   {"F", 6},   {"G", 3},
    {"H", 8},  {"I", 10},  {"L", 30},  {"M", 40},  {"N", 50},  {"O", 70},  {"P", 80},
    {"Q", 90}, {"R", 100}, {"S", 200}, {"T", 300}, {"U", 400}, {"X", 60},  {"Z", 7},
};

// English has no keypad; its keys are the letters as typed.
const std::vector<Letter> kEnglishLetters = {
    {"a", 1},   {"b", 20},  {"c", 13},  {"d", 6},   {"e", 25},  {"f", 18},  {"g", 11},
    {"h", 4},   {"i", 23},  {"j", 16},  {"k", 9},   {"l", 2},   {"m", 21},  {"n", 14},
    {"o", 7},   {"p", 26},  {"q", 19},  {"r", 12},  {"s", 5},   {"t", 24},  {"u", 17},
    {"v", 10},  {"w", 3},   {"x", 22},  {"y", 15},  {"z", 8},
};

// The custom keypad types a layout line and a space; these are the lines of
// the Coptic layout, in its order.
const std::vector<Letter> kCopticKeypad = {
    {"alfa ", 1},   {"vida ", 2},   {"gamma ", 3},  {"dalda ", 4},  {"ei ", 5},     {"sou ", 6},
    {"zata ", 7},   {"hata ", 8},   {"thethe ", 9}, {"iauda ", 10}, {"kabba ", 20}, {"laula ", 30},
    {"mi ", 40},    {"ni ", 50},    {"eksi ", 60},  {"o ", 70},     {"pi ", 80},    {"ro ", 100},
    {"sima ", 200}, {"dau ", 300},  {"he ", 400},   {"phi ", 500},  {"khi ", 600},  {"epsi ", 700},
    {"oou ", 800},  {"shai ", 0},   {"fai ", 90},   {"khai ", 0},   {"hori ", 0},   {"janja ", 0},
    {"chima ", 0},  {"ti ", 0},     {"sampi ", 900},
};

// The Hebrew alphabet in order, then the five final forms beside the
// letters they end.
const std::vector<std::string> kAlephBet = {"א", "ב", "ג", "ד", "ה", "ו", "ז", "ח", "ט", "י", "כ",
                                            "ל", "מ", "נ", "ס", "ע", "פ", "צ", "ק", "ר", "ש", "ת"};
const std::vector<std::pair<std::string, std::string>> kFinalForms = {
    {"ך", "כ"}, {"ם", "מ"}, {"ן", "נ"}, {"ף", "פ"}, {"ץ", "צ"}};

std::vector<Letter> hebrewLetters(const std::vector<int32_t>& values, const std::vector<int32_t>& finals) {
    std::vector<Letter> letters;
    for (size_t i = 0; i < kAlephBet.size(); ++i) letters.push_back({kAlephBet[i], values[i]});
    for (size_t i = 0; i < kFinalForms.size(); ++i) letters.push_back({kFinalForms[i].first, finals[i]});
    return letters;
}

const std::vector<int32_t> kHebrewStandard = {1,  2,  3,  4,  5,  6,  7,   8,   9,   10,  20,
                                              30, 40, 50, 60, 70, 80, 90, 100, 200, 300, 400};
const std::vector<Letter> kHebrewLetterValues = hebrewLetters(kHebrewStandard, {20, 40, 50, 80, 90});
const std::vector<Letter> kHebrewFinalValues = hebrewLetters(kHebrewStandard, {500, 600, 700, 800, 900});
const std::vector<Letter> kHebrewOrdinalValues =
    hebrewLetters({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}, {11, 13, 14, 17, 18});
const std::vector<Letter> kHebrewReducedValues =
    hebrewLetters({1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4}, {2, 4, 5, 8, 9});

const std::vector<Letter> kGreekLetterValues = {
    {"α", 1},  {"β", 2},   {"γ", 3},   {"δ", 4},   {"ε", 5},   {"ϛ", 6},   {"ϝ", 6},   {"ζ", 7},
    {"η", 8},  {"θ", 9},   {"ι", 10},  {"κ", 20},  {"λ", 30},  {"μ", 40},  {"ν", 50},  {"ξ", 60},
    {"ο", 70}, {"π", 80},  {"ϙ", 90},  {"ϟ", 90},  {"ρ", 100}, {"σ", 200}, {"ς", 200}, {"τ", 300},
    {"υ", 400}, {"φ", 500}, {"χ", 600}, {"ψ", 700}, {"ω", 800}, {"ϡ", 900},
};

std::vector<Letter> englishOrdinal() {
    std::vector<Letter> letters;
    for (char c = 'a'; c <= 'z'; ++c) letters.push_back({std::string(1, c), c - 'a' + 1});
    return letters;
}

void PrintTo(const SystemCase& system, std::ostream* os) { *os << system.name; }

const std::vector<SystemCase> kSystems = {
    {"Hebrew", kHebrew, kHebrewKeypad, true},
    {"Greek", kGreek, kGreekKeypad, false},
    {"Enochian", kEnochian, kEnochianKeypad, true},
    {"English", kEnglish, kEnglishLetters, false},
    {"Coptic", kCoptic, kCopticKeypad, false},
};

// Hebrew letters have no case, so the case rule makes their tables
// case-sensitive; the Greek keys are all lower case.
const std::vector<SystemCase> kLetterTables = {
    {"HebrewLetters", kHebrewLetters, kHebrewLetterValues, true},
    {"HebrewFinals", kHebrewFinals, kHebrewFinalValues, true},
    {"HebrewOrdinal", kHebrewOrdinal, kHebrewOrdinalValues, true},
    {"HebrewReduced", kHebrewReduced, kHebrewReducedValues, true},
    {"GreekLetters", kGreekLetters, kGreekLetterValues, false},
    {"EnglishOrdinal", kEnglishOrdinal, englishOrdinal(), false},
};

std::string keyOf(const Letter& letter) { return funcTrimRight(letter.typed); }

std::string readBytes(const fs::path& path) {
    const ReadResult read = readFileBytes(path.string());
    EXPECT_EQ(read.status, ReadStatus::Ok) << path << ": " << read.error;
    return read.bytes;
}

std::vector<std::string> readLines(const fs::path& path) { return splitLines(readBytes(path)); }

EvalTable loadTable(const fs::path& path) {
    const TableFile file = readTableFile(path.string());
    EXPECT_EQ(file.status, TableLoadStatus::Ok) << path << ": " << file.error;
    return buildEvalTable(file.lines);
}

// The texts that the decision lines show as matched, in order.
std::vector<std::string> matchedTexts(const DecisionLog& log) {
    std::vector<std::string> matched;
    for (const auto& line : log) matched.push_back(funcBetween(line, '[', "]"));
    return matched;
}

// Two keys typed one after the other must read back as exactly those two.
void expectReadAsTwoKeys(const EvalTable& table, const std::string& text, const Letter& first,
                         const Letter& second) {
    DecisionLog log;
    EXPECT_EQ(funcEvaluateLogged(text, table, log), first.value + second.value) << text;
    EXPECT_EQ(matchedTexts(log), (std::vector<std::string>{keyOf(first), keyOf(second)})) << text;
}

std::vector<fs::path> shippedFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kDataDir))
        if (entry.is_regular_file()) files.push_back(entry.path());
    files.push_back(kShippedDir / "sample.map");
    return files;
}

}  // namespace

TEST(ShippedData, EveryTableLoadsWithinTheLimits) {
    int tables = 0;
    for (const auto& path : shippedFiles()) {
        if (path.extension() != ".tab") continue;
        ++tables;
        SCOPED_TRACE(path.string());
        EvalTable table;
        ASSERT_NO_THROW(table = loadTable(path));
        EXPECT_FALSE(table.KeyList.empty());
        EXPECT_LE(table.KeyList.size(), kMaxTableValues);
    }
    EXPECT_EQ(tables, static_cast<int>(kSystems.size() + kLetterTables.size()));
}

// The programs read the copies beside them, so those must be the sources'
// bytes (files the programs added there, such as word lists, do not count).
TEST(ShippedData, TheCopiesBesideTheProgramsAreTheSources) {
    const fs::path binDir = test_paths::binFolder();
    std::vector<fs::path> copied{"sample.map"};
    for (const char* folder : {"Data", "help"})
        for (const auto& entry : fs::recursive_directory_iterator(kShippedDir / folder))
            if (entry.is_regular_file()) copied.push_back(fs::relative(entry.path(), kShippedDir));
    for (const fs::path& relative : copied) {
        SCOPED_TRACE(relative.string());
        const ReadResult copy = readFileBytes((binDir / relative).string());
        ASSERT_EQ(copy.status, ReadStatus::Ok) << copy.error;
        EXPECT_TRUE(copy.bytes == readBytes(kShippedDir / relative)) << "the copy differs from the source";
    }
    EXPECT_GE(copied.size(), kSystems.size() + 2);  // the tables, the layout and sample.map at least
}

TEST(ShippedData, FilesEndEveryLineWithCrLf) {
    for (const auto& path : shippedFiles()) {
        SCOPED_TRACE(path.string());
        const std::string bytes = readBytes(path);
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r') {
                EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "lone CR at byte " << i;
            }
            if (bytes[i] == '\n') {
                EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "lone LF at byte " << i;
            }
        }
        EXPECT_EQ(bytes.find('\0'), std::string::npos);
    }
}

class SystemTable : public testing::TestWithParam<SystemCase> {
protected:
    void SetUp() override { table = loadTable(kDataDir / GetParam().table); }
    EvalTable table;
};

TEST_P(SystemTable, StartsWithNotesThatFontMapsIgnore) {
    const auto lines = readLines(kDataDir / GetParam().table);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].find('='), std::string::npos) << lines[0];
    // A new font map copies the table's lines, so no note may read as a map setting.
    for (const auto& line : lines) {
        if (line.find('=') != std::string::npos) continue;
        const std::string lower = lowerAscii(line);
        for (const char* word : {"fontname", "fontsize", "righttoleft"})
            EXPECT_EQ(lower.find(word), std::string::npos) << line;
    }
}

TEST_P(SystemTable, KeysAreExactlyWhatTheKeypadTypes) {
    std::set<std::string> expected;
    for (const auto& letter : GetParam().letters) expected.insert(keyOf(letter));
    ASSERT_EQ(expected.size(), GetParam().letters.size()) << "the expected keys repeat";
    const std::set<std::string> keys(table.KeyList.begin(), table.KeyList.end());
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(table.KeyList.size(), keys.size()) << "a key occurs twice";
}

TEST_P(SystemTable, CaseRuleFollowsTheKeys) {
    EXPECT_EQ(table.CaseSensitive, GetParam().caseSensitive);
}

TEST_P(SystemTable, EachKeyTypedAloneCountsItsValue) {
    for (const auto& letter : GetParam().letters) {
        DecisionLog log;
        EXPECT_EQ(funcEvaluateLogged(letter.typed, table, log), letter.value) << letter.typed;
        EXPECT_EQ(matchedTexts(log), std::vector<std::string>{keyOf(letter)}) << letter.typed;
    }
}

// Keypad texts are appended one after another; every two of them must read
// back as those two keys, never as a longer key across the join.
TEST_P(SystemTable, TwoKeysTypedInARowReadBackAsThoseTwo) {
    for (const auto& first : GetParam().letters)
        for (const auto& second : GetParam().letters)
            expectReadAsTwoKeys(table, first.typed + second.typed, first, second);
}

INSTANTIATE_TEST_SUITE_P(Systems, SystemTable, testing::ValuesIn(kSystems),
                         [](const testing::TestParamInfo<SystemCase>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Letters, SystemTable, testing::ValuesIn(kLetterTables),
                         [](const testing::TestParamInfo<SystemCase>& info) { return info.param.name; });

TEST(ShippedData, HebrewAndGreekLetterTablesAreUnicodeTablesAndEnglishOrdinalIsPlain) {
    for (const auto& letters : kLetterTables) {
        SCOPED_TRACE(letters.name);
        EXPECT_EQ(loadTable(kDataDir / letters.table).Unicode, letters.table != kEnglishOrdinal);
    }
}

// The Greek and Coptic tables promise that names run together without their
// spaces still count name by name.
TEST(ShippedData, GreekAndCopticNamesReadWithoutSpaces) {
    for (const auto& [path, letters] : {std::pair{kGreek, kGreekKeypad}, std::pair{kCoptic, kCopticKeypad}}) {
        SCOPED_TRACE(path.string());
        const EvalTable table = loadTable(kDataDir / path);
        for (const auto& first : letters)
            for (const auto& second : letters)
                expectReadAsTwoKeys(table, keyOf(first) + keyOf(second), first, second);
    }
}

struct WordCase {
    const char* name;
    fs::path table;
    std::string word;
    int32_t value;
};

void PrintTo(const WordCase& word, std::ostream* os) { *os << '"' << word.word << '"'; }

class KnownWord : public testing::TestWithParam<WordCase> {};

TEST_P(KnownWord, Evaluates) {
    const EvalTable table = loadTable(kDataDir / GetParam().table);
    EXPECT_EQ(funcEvaluate(GetParam().word, table), GetParam().value) << GetParam().word;
}

INSTANTIATE_TEST_SUITE_P(
    Words, KnownWord,
    testing::Values(
        // Hebrew, spelled with the keypad's keys.
        WordCase{"HebrewAmethTauIsOneLetter", kHebrew, "AMTh", 441},
        WordCase{"HebrewTetragrammaton", kHebrew, "YHVH", 26},
        WordCase{"HebrewElohimWithFinalMem", kHebrew, "ALHYM.", 646},
        WordCase{"HebrewShalomWithFinalMem", kHebrew, "ShLVM.", 936},
        WordCase{"HebrewCapitalTHIsTethAndHeh", kHebrew, "TH", 14},
        WordCase{"HebrewLowerCaseCountsNothing", kHebrew, "amth", 0},
        // Greek, in the keypad's letter names.
        WordCase{"GreekLogos", kGreek, "lambda omicron gamma omicron sigma ", 373},
        WordCase{"GreekIesous", kGreek, "iota eta sigma omicron upsilon sigma ", 888},
        WordCase{"GreekIesousInCapitals", kGreek, "IOTA ETA SIGMA OMICRON UPSILON SIGMA ", 888},
        WordCase{"GreekXiIsTypedXisigma", kGreek, "xisigma ", 60},
        // Enochian, in the keypad's capitals.
        WordCase{"EnochianIad", kEnochian, "IAD", 15},
        WordCase{"EnochianMad", kEnochian, "MAD", 45},
        WordCase{"EnochianOl", kEnochian, "OL", 100},
        WordCase{"EnochianLowerCaseCountsNothing", kEnochian, "iad", 0},
        // English in NAEQ, either case, blanks and punctuation ignored.
        WordCase{"EnglishAbrahadabra", kEnglish, "abrahadabra", 79},
        WordCase{"EnglishNuitInCapitals", kEnglish, "NUIT", 78},
        WordCase{"EnglishTwoWordsWithPunctuation", kEnglish, "Liber AL!", 85},
        // Coptic, in the layout's letter names.
        WordCase{"CopticIesous", kCoptic, "iauda hata sima o he sima ", 888},
        WordCase{"CopticPnoute", kCoptic, "pi ni o he dau ei ", 905},
        WordCase{"CopticShereShaiCountsNothing", kCoptic, "shai hata ro ei ", 113},
        // The letter tables, in the scripts' own letters.
        WordCase{"HebrewLettersTetragrammaton", kHebrewLetters, "יהוה", 26},
        WordCase{"HebrewLettersElohim", kHebrewLetters, "אלהים", 86},
        WordCase{"HebrewLettersShalom", kHebrewLetters, "שלום", 376},
        WordCase{"HebrewFinalsShalom", kHebrewFinals, "שלום", 936},
        WordCase{"HebrewLettersBereshitWithPoints", kHebrewLetters, "בְּרֵאשִׁית", 913},
        WordCase{"HebrewLettersBereshitWithCantillation", kHebrewLetters, "בְּרֵאשִׁ֖ית", 913},
        WordCase{"HebrewLettersPresentationForms", kHebrewLetters, "\uFB31\uFB2A\uFB4F", 2 + 300 + 1 + 30},
        WordCase{"HebrewOrdinalShalom", kHebrewOrdinal, "שלום", 21 + 12 + 6 + 13},
        WordCase{"HebrewReducedTorah", kHebrewReduced, "תורה", 4 + 6 + 2 + 5},
        WordCase{"GreekLettersAgape", kGreekLetters, "ἀγάπη", 93},
        WordCase{"GreekLettersIesousInCapitals", kGreekLetters, "ΙΗΣΟΥΣ", 888},
        WordCase{"GreekLettersIesousPolytonic", kGreekLetters, "Ἰησοῦς", 888},
        WordCase{"EnglishOrdinalGematria", kEnglishOrdinal, "gematria", 74},
        WordCase{"EnglishOrdinalInCapitals", kEnglishOrdinal, "GEMATRIA", 74}),
    [](const testing::TestParamInfo<WordCase>& info) { return info.param.name; });

TEST(CopticLayout, LinesAreTheCopticKeysInKeypadOrder) {
    const PadLayoutFile layout = readPadLayout(kCopticLayout.string());
    ASSERT_EQ(layout.status, ReadStatus::Ok) << layout.error;
    const auto& lines = layout.lines;
    ASSERT_LE(lines.size(), 64u) << "the custom keypad shows 64 keys";
    std::vector<std::string> expected;
    for (const auto& letter : kCopticKeypad) expected.push_back(keyOf(letter));
    EXPECT_EQ(lines, expected);
    // The whole line is the key's caption and text: no blanks, nothing outside 33..126.
    for (const auto& line : lines) {
        EXPECT_FALSE(line.empty());
        for (const char c : line) EXPECT_TRUE(isPrintable(static_cast<unsigned char>(c))) << line;
    }
}

TEST(SampleMap, SetsFontAndSizeAndMapsNothing) {
    FontMap map;
    ASSERT_EQ(map.load(kShippedDir.string(), "sample"), FontMapLoad::Loaded);
    EXPECT_EQ(map.MapFontName(), "Arial");
    EXPECT_EQ(map.MapFontSize(), "12");
    EXPECT_FALSE(map.MapRightToLeft());
    EXPECT_TRUE(map.MapKeys().empty());
}

// A new font map is sample.map followed by the table's lines: it must keep
// the sample's settings and map every key of the table.
TEST(SampleMap, MapStartedFromEachTableMapsItsKeys) {
    const auto sample = readLines(kShippedDir / "sample.map");
    for (const auto& system : kSystems) {
        SCOPED_TRACE(system.name);
        auto lines = sample;
        const auto tableLines = readLines(kDataDir / system.table);
        lines.insert(lines.end(), tableLines.begin(), tableLines.end());
        FontMap map;
        map.loadLines(lines);
        EXPECT_EQ(map.MapFontName(), "Arial");
        EXPECT_EQ(map.MapFontSize(), "12");
        EXPECT_FALSE(map.MapRightToLeft());
        // Until the user replaces them, the table's values stand in as the
        // shown texts, key for key and in the table's own key order.
        const EvalTable table = loadTable(kDataDir / system.table);
        EXPECT_EQ(map.MapKeys(), table.KeyList);
        EXPECT_EQ(map.MapValues(), table.ValueList);
    }
}
