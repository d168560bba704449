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

// The Latin letters a..z with the value each formula gives its place (1..26).
template <typename Value>
std::vector<Letter> latin(Value&& value) {
    std::vector<Letter> letters;
    for (char c = 'a'; c <= 'z'; ++c) letters.push_back({std::string(1, c), value(c - 'a' + 1)});
    return letters;
}

// A number reduced to one digit by adding its digits until one is left.
int32_t reduced(int32_t n) {
    while (n > 9) {
        int32_t sum = 0;
        for (; n > 0; n /= 10) sum += n % 10;
        n = sum;
    }
    return n;
}

std::vector<Letter> englishOrdinal() {
    return latin([](int32_t place) { return place; });
}

// The place of a letter in the Elizabethan 24-letter alphabet, where i and
// j are one letter and u and v are one: a..i 1..9, j 9, k..t 10..19,
// u and v 20, w 21, x 22, y 23, z 24.
int32_t elizabethan(int32_t place) {
    if (place <= 9) return place;
    if (place <= 21) return place - 1;
    return place - 2;
}

// Letters as listed, values from the place in that list.
std::vector<Letter> lettersWith(const std::vector<std::string>& keys, const std::vector<int32_t>& values) {
    std::vector<Letter> letters;
    for (size_t i = 0; i < keys.size(); ++i) letters.push_back({keys[i], values[i]});
    return letters;
}

// Hebrew values of each letter from the standard value (finals as their letters).
template <typename Value>
std::vector<Letter> hebrewBy(Value&& value) {
    std::vector<int32_t> values;
    for (size_t i = 0; i < kAlephBet.size(); ++i) values.push_back(value(i));
    return hebrewLetters(values, {values[10], values[12], values[13], values[16], values[17]});
}

// Values listed in Unicode order, each final form just before its letter:
// א ב ג ד ה ו ז ח ט י ך כ ל ם מ ן נ ס ע ף פ ץ צ ק ר ש ת.
std::vector<Letter> hebrewInUnicodeOrder(const std::vector<int32_t>& values) {
    const std::vector<std::string> order = {"א", "ב", "ג", "ד", "ה", "ו", "ז", "ח", "ט", "י", "ך", "כ", "ל", "ם",
                                            "מ", "ן", "נ", "ס", "ע", "ף", "פ", "ץ", "צ", "ק", "ר", "ש", "ת"};
    return lettersWith(order, values);
}

// The letters' names as Hebrew Shemi (Milui) spells them, and the letters'
// standard values spelled as number words (Hebrew Mispari), alef to tav.
const std::vector<std::string> kLetterNames = {"אלף", "בית", "גימל", "דלת", "הא",  "וו",  "זין", "חית",
                                               "טית", "יוד", "כף",   "למד", "מם",  "נון", "סמך", "עין",
                                               "פא",  "צדי", "קוף",  "ריש", "שן",  "תו"};
const std::vector<int32_t> kLetterNameValues = {111, 412, 83, 434, 6,   12,  67,  418, 419, 20,  100,
                                                74,  80,  106, 120, 130, 81, 104, 186, 510, 350, 406};
const std::vector<std::string> kNumberWords = {"אחד",    "שתיים",  "שלוש",   "ארבע",   "חמש",      "שש",
                                               "שבע",    "שמונה",  "תשע",    "עשר",    "עשרים",    "שלושים",
                                               "ארבעים", "חמישים", "שישים",  "שבעים",  "שמונים",   "תשעים",
                                               "מאה",    "מאתיים", "שלוש מאות", "ארבע מאות"};
// The number words' values, worked letter by letter in the standard values:
// אחד 1+8+4, שתיים 300+400+10+10+40, שלוש 300+30+6+300, ארבע 1+200+2+70,
// חמש 8+40+300, שש 300+300, שבע 300+2+70, שמונה 300+40+6+50+5, תשע 400+300+70,
// עשר 70+300+200, עשרים 70+300+200+10+40, שלושים 636+10+40, ארבעים 273+10+40,
// חמישים 8+40+10+300+10+40, שישים 300+10+300+10+40, שבעים 372+10+40,
// שמונים 300+40+6+50+10+40, תשעים 770+10+40, מאה 40+1+5, מאתיים 40+1+400+10+10+40,
// שלוש מאות 636+447, ארבע מאות 273+447.
const std::vector<int32_t> kNumberWordValues = {13,  760, 636, 273, 348, 600, 372, 401, 770, 570, 620,
                                                686, 323, 408, 660, 422, 446, 820, 46,  501, 1083, 720};

const std::vector<std::string> kGreekOrder = {"α", "β", "γ", "δ", "ε", "ϝ", "ϛ", "ζ", "η", "θ",
                                              "ι", "κ", "λ", "μ", "ν", "ξ", "ο", "π", "ϙ", "ϟ",
                                              "ρ", "σ", "ς", "τ", "υ", "φ", "χ", "ψ", "ω", "ϡ"};
// The places of those keys: digamma and stigma share 6, the two koppas 18,
// the two sigmas 20.
const std::vector<int32_t> kGreekPlaces = {1,  2,  3,  4,  5,  6,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                           15, 16, 17, 18, 18, 19, 20, 20, 21, 22, 23, 24, 25, 26, 27};

std::vector<Letter> greekBy(int32_t (*value)(int32_t)) {
    std::vector<int32_t> values;
    for (const int32_t place : kGreekPlaces) values.push_back(value(place));
    return lettersWith(kGreekOrder, values);
}

const std::vector<std::string> kRussianAlphabet = {"а", "б", "в", "г", "д", "е", "ё", "ж", "з", "и", "й",
                                                   "к", "л", "м", "н", "о", "п", "р", "с", "т", "у", "ф",
                                                   "х", "ц", "ч", "ш", "щ", "ъ", "ы", "ь", "э", "ю", "я"};

std::vector<Letter> russianBy(int32_t (*value)(int32_t)) {
    std::vector<int32_t> values;
    for (int32_t place = 1; place <= 33; ++place) values.push_back(value(place));
    return lettersWith(kRussianAlphabet, values);
}

// Abjad in the eastern order, then the letters that count as others.
const std::vector<Letter> kAbjad = {
    {"ا", 1},   {"ب", 2},   {"ج", 3},   {"د", 4},   {"ه", 5},   {"و", 6},   {"ز", 7},   {"ح", 8},
    {"ط", 9},   {"ي", 10},  {"ك", 20},  {"ل", 30},  {"م", 40},  {"ن", 50},  {"س", 60},  {"ع", 70},
    {"ف", 80},  {"ص", 90},  {"ق", 100}, {"ر", 200}, {"ش", 300}, {"ت", 400}, {"ث", 500}, {"خ", 600},
    {"ذ", 700}, {"ض", 800}, {"ظ", 900}, {"غ", 1000}, {"ة", 5},  {"ى", 10},  {"ٱ", 1},
};

const std::vector<int32_t> kPrimes = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37, 41,
                                      43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97, 101};

void PrintTo(const SystemCase& system, std::ostream* os) { *os << system.name; }

const std::vector<SystemCase> kSystems = {
    {"Hebrew", kHebrew, kHebrewKeypad, true},
    {"Greek", kGreek, kGreekKeypad, false},
    {"Enochian", kEnochian, kEnochianKeypad, true},
    {"English", kEnglish, kEnglishLetters, false},
    {"Coptic", kCoptic, kCopticKeypad, false},
};

fs::path english(const char* name) { return fs::path("English") / (std::string(name) + ".tab"); }
fs::path hebrew(const char* name) { return fs::path("Hebrew") / (std::string(name) + ".tab"); }

// The cipher library: every table whose keys are the letters themselves,
// each key with the value its formula gives. Letters without case (Hebrew,
// Arabic) and lower-case keys leave a table folding case; only capital keys
// make it case-sensitive.
const std::vector<SystemCase> kLetterTables = {
    {"HebrewLetters", kHebrewLetters, kHebrewLetterValues, false},
    {"HebrewFinals", kHebrewFinals, kHebrewFinalValues, false},
    {"HebrewOrdinal", kHebrewOrdinal, kHebrewOrdinalValues, false},
    {"HebrewReduced", kHebrewReduced, kHebrewReducedValues, false},
    {"HebrewSquares", hebrew("Hebrew Letters (Squares)"),
     hebrewBy([](size_t i) { return kHebrewStandard[i] * kHebrewStandard[i]; }), false},
    {"HebrewCubes", hebrew("Hebrew Letters (Cubes)"),
     hebrewBy([](size_t i) { return kHebrewStandard[i] * kHebrewStandard[i] * kHebrewStandard[i]; }), false},
    {"HebrewTriangular", hebrew("Hebrew Letters (Triangular)"),
     hebrewBy([](size_t i) {
         int32_t sum = 0;
         for (size_t k = 0; k <= i; ++k) sum += kHebrewStandard[k];
         return sum;
     }),
     false},
    {"HebrewAtbash", hebrew("Hebrew Atbash"), hebrewBy([](size_t i) { return kHebrewStandard[21 - i]; }), false},
    {"HebrewAlbam", hebrew("Hebrew Albam"), hebrewBy([](size_t i) { return kHebrewStandard[(i + 11) % 22]; }), false},
    {"HebrewAvgad", hebrew("Hebrew Avgad"), hebrewBy([](size_t i) { return kHebrewStandard[(i + 1) % 22]; }), false},
    {"HebrewOrdinalFinals23To27", hebrew("Hebrew Letters (Ordinal, Finals 23-27)"),
     hebrewLetters({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}, {23, 24, 25, 26, 27}),
     false},
    {"HebrewReverseAvgad", hebrew("Hebrew Reverse Avgad"),
     hebrewBy([](size_t i) { return i == 0 ? 400 : kHebrewStandard[i - 1]; }), false},
    {"HebrewAchbi", hebrew("Hebrew Achbi"),
     hebrewInUnicodeOrder({20, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 400, 300, 300, 200, 200, 100, 90, 80, 80, 70, 70, 60,
                           50, 40, 30}),
     false},
    {"HebrewAtbach", hebrew("Hebrew Atbach"),
     hebrewInUnicodeOrder({9, 8, 7, 6, 5, 4, 3, 2, 1, 90, 500, 80, 70, 400, 60, 300, 50, 40, 30, 200, 20, 100, 10, 900,
                           800, 700, 600}),
     false},
    {"HebrewAyakBakar", hebrew("Hebrew Ayak Bakar"),
     hebrewInUnicodeOrder({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 5, 200, 300, 6, 400, 7, 500, 600, 700, 8, 800, 9,
                           900, 1, 2, 3, 4}),
     false},
    {"HebrewAchasBeta", hebrew("Hebrew Achas Beta"),
     hebrewInUnicodeOrder({8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90, 90, 100, 200, 200, 300, 300, 1, 2, 3, 3, 4, 4, 5,
                           6, 7, 400}),
     false},
    {"HebrewShemi", hebrew("Hebrew Shemi (Milui)"), hebrewBy([](size_t i) { return kLetterNameValues[i]; }), false},
    {"HebrewNeelam", hebrew("Hebrew Ne'elam"),
     hebrewBy([](size_t i) { return kLetterNameValues[i] - kHebrewStandard[i]; }), false},
    {"HebrewOfanim", hebrew("Hebrew Ofanim"),
     hebrewLetters({80, 400, 30, 400, 1, 6, 50, 400, 400, 4, 80, 4, 40, 50, 20, 50, 1, 10, 80, 300, 50, 6},
                   {80, 40, 50, 1, 10}),
     false},
    {"HebrewMispari", hebrew("Hebrew Mispari"), hebrewBy([](size_t i) { return kNumberWordValues[i]; }), false},
    {"GreekLetters", kGreekLetters, kGreekLetterValues, false},
    {"GreekOrdinal", fs::path("Greek") / "Greek Letters (Ordinal).tab", greekBy([](int32_t p) { return p; }), false},
    {"GreekReduced", fs::path("Greek") / "Greek Letters (Reduced).tab", greekBy(reduced), false},
    {"Abjad", fs::path("Arabic") / "Abjad.tab", kAbjad, false},
    {"RussianOrdinal", fs::path("Russian") / "Russian Ordinal.tab", russianBy([](int32_t p) { return p; }), false},
    {"RussianReverseOrdinal", fs::path("Russian") / "Russian Reverse Ordinal.tab",
     russianBy([](int32_t p) { return 34 - p; }), false},
    {"RussianReduced", fs::path("Russian") / "Russian Reduced.tab", russianBy(reduced), false},
    {"RussianReverseReduced", fs::path("Russian") / "Russian Reverse Reduced.tab",
     russianBy([](int32_t p) { return reduced(34 - p); }), false},
    {"EnglishOrdinal", kEnglishOrdinal, englishOrdinal(), false},
    {"EnglishReverseOrdinal", english("English Reverse Ordinal"), latin([](int32_t p) { return 27 - p; }), false},
    {"EnglishReduced", english("English Reduced"), latin(reduced), false},
    {"EnglishReverseReduced", english("English Reverse Reduced"), latin([](int32_t p) { return reduced(27 - p); }),
     false},
    {"EnglishStandard", english("English Standard"),
     latin([](int32_t p) { return p <= 9 ? p : p <= 18 ? (p - 9) * 10 : (p - 18) * 100; }), false},
    {"AgrippaKey", english("Agrippa Key"),
     lettersWith({"a", "b", "c", "d", "e", "f", "g", "h", "i", "k", "l", "m", "n",
                  "o", "p", "q", "r", "s", "t", "u", "x", "y", "z", "j", "v", "w"},
                 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 200, 300, 400, 500, 600, 700, 900}),
     false},
    {"ElizabethanSimple", english("Elizabethan Simple"), latin(elizabethan), false},
    {"ElizabethanReverse", english("Elizabethan Reverse"), latin([](int32_t p) { return 25 - elizabethan(p); }), false},
    {"ElizabethanShort", english("Elizabethan Short"), latin([](int32_t p) { return reduced(elizabethan(p)); }), false},
    {"ElizabethanReverseShort", english("Elizabethan Reverse Short"),
     latin([](int32_t p) { return reduced(25 - elizabethan(p)); }), false},
    // Kay: the Elizabethan count begun at k (k 10), the ampersand 25, a 27.
    {"KayCipher", english("Kay Cipher"),
     [] {
         auto letters = latin([](int32_t p) { return p <= 10 ? elizabethan(p) + 26 : elizabethan(p); });
         letters.push_back({"&", 25});
         return letters;
     }(),
     false},
    {"JayCipher", english("Jay Cipher"), latin([](int32_t p) { return p >= 10 ? p : p + 26; }), false},
    {"EnglishCaseSensitive", english("English Case Sensitive"),
     [] {
         auto letters = englishOrdinal();
         for (char c = 'A'; c <= 'Z'; ++c) letters.push_back({std::string(1, c), c - 'A' + 27});
         return letters;
     }(),
     true},
    {"EnglishAlternatingCase", english("English Alternating Case"),
     [] {
         auto letters = latin([](int32_t p) { return 2 * p; });
         for (char c = 'A'; c <= 'Z'; ++c) letters.push_back({std::string(1, c), 2 * (c - 'A') + 1});
         return letters;
     }(),
     true},
    {"EnglishQaballa", english("English Qaballa"),
     lettersWith({"a", "l", "w", "h", "s", "d", "o", "z", "k", "v", "g", "r", "c",
                  "n", "y", "j", "u", "f", "q", "b", "m", "x", "i", "t", "e", "p"},
                 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}),
     false},
    {"EnglishSumerian", english("English Sumerian"), latin([](int32_t p) { return 6 * p; }), false},
    {"EnglishReverseSumerian", english("English Reverse Sumerian"), latin([](int32_t p) { return 6 * (27 - p); }),
     false},
    {"EnglishSatanic", english("English Satanic"), latin([](int32_t p) { return p + 35; }), false},
    {"EnglishPrimes", english("English Primes"), latin([](int32_t p) { return kPrimes[p - 1]; }), false},
    {"EnglishTrigonal", english("English Trigonal"), latin([](int32_t p) { return p * (p + 1) / 2; }), false},
    {"EnglishSquares", english("English Squares"), latin([](int32_t p) { return p * p; }), false},
};

// The Hebrew methods that are the standard values with an option note:
// their value lines are Hebrew Letters' own, their notes name the option.
struct OptionTableCase {
    const char* name;
    fs::path table;  // below Data
    TableOptions options;
};

void PrintTo(const OptionTableCase& c, std::ostream* os) { *os << c.name; }

TableOptions optionsWith(void (*set)(TableOptions&)) {
    TableOptions options;
    set(options);
    return options;
}

const std::vector<OptionTableCase> kOptionTables = {
    {"HebrewMusafi", hebrew("Hebrew Musafi"), optionsWith([](TableOptions& o) { o.plusLetters = true; })},
    {"HebrewKolel", hebrew("Hebrew Kolel"), optionsWith([](TableOptions& o) { o.plusWords = true; })},
    {"HebrewHaMerubahHaKlali", hebrew("Hebrew HaMerubah HaKlali"),
     optionsWith([](TableOptions& o) { o.squared = true; })},
    {"HebrewKatanMispari", hebrew("Hebrew Katan Mispari"), optionsWith([](TableOptions& o) { o.digitalRoot = true; })},
    {"HebrewHaachor", hebrew("Hebrew Ha'achor"),
     optionsWith([](TableOptions& o) { o.position = PositionWeight::FromStart; })},
    {"HebrewBoneeh", hebrew("Hebrew Bone'eh"), optionsWith([](TableOptions& o) { o.position = PositionWeight::FromEnd; })},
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
        // A shipped table loads without a warning about its keys.
        EXPECT_TRUE(table.DroppedKeys.empty());
        EXPECT_TRUE(table.ShadowedKeys.empty());
        EXPECT_TRUE(table.OptionWarnings.empty());
    }
    EXPECT_EQ(tables, static_cast<int>(kSystems.size() + kLetterTables.size() + kOptionTables.size()));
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

// Every letter table compares letters: the scripts' own by their keys, the
// Latin ciphers by their note that accents fold.
TEST(ShippedData, EveryLetterTableComparesLetters) {
    for (const auto& letters : kLetterTables) {
        SCOPED_TRACE(letters.name);
        EXPECT_TRUE(loadTable(kDataDir / letters.table).Unicode);
    }
    EXPECT_TRUE(loadTable(kDataDir / kEnglish).Unicode);
}

// Each file opens with notes that say what it is and where its values come
// from: at least two note lines before the first value line.
TEST(ShippedData, EveryLetterTableOpensWithItsNotes) {
    for (const auto& letters : kLetterTables) {
        SCOPED_TRACE(letters.name);
        const auto lines = readLines(kDataDir / letters.table);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0].find('='), std::string::npos);
        EXPECT_EQ(lines[1].find('='), std::string::npos);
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
        WordCase{"EnglishOrdinalInCapitals", kEnglishOrdinal, "GEMATRIA", 74},
        // The Greek iota subscript is no iota: α 1 + δ 4 + η 8 + ς 200.
        WordCase{"GreekLettersHadesWithSubscript", kGreekLetters, "ᾅδης", 213},
        // τ 300 + ω 800.
        WordCase{"GreekLettersToiWithSubscript", kGreekLetters, "τῷ", 1100},
        // α 1 + ρ 100 + χ 600 + η 8.
        WordCase{"GreekLettersArcheiWithSubscript", kGreekLetters, "ἀρχῇ", 709},
        WordCase{"GreekLettersCapitalAlphaWithSubscript", kGreekLetters, "ᾼ", 1},
        // Accents fold in the Latin ciphers: c 3 + a 1 + f 6 + e 5.
        WordCase{"EnglishOrdinalCafe", kEnglishOrdinal, "café", 15},
        // n 14 + a 1 + i 9 + v 22 + e 5.
        WordCase{"EnglishOrdinalNaive", kEnglishOrdinal, "naïve", 51},
        // j 10 + o 15 + s 19 + e 5.
        WordCase{"EnglishOrdinalJoseInCapitals", kEnglishOrdinal, "JOSÉ", 49},
        // NAEQ: a 1 + l 2 + w 3, the accent folded on a.
        WordCase{"EnglishNaeqFoldsAccents", kEnglish, "ÀLW", 6},
        // g 20 + e 22 + m 14 + a 26 + t 7 + r 9 + i 18 + a 26.
        WordCase{"EnglishReverseOrdinalGematria", english("English Reverse Ordinal"), "gematria", 142},
        // g 7 + e 5 + m 4 + a 1 + t 2 + r 9 + i 9 + a 1.
        WordCase{"EnglishReducedGematria", english("English Reduced"), "gematria", 38},
        // g 2 + e 4 + m 5 + a 8 + t 7 + r 9 + i 9 + a 8.
        WordCase{"EnglishReverseReducedGematria", english("English Reverse Reduced"), "gematria", 52},
        // j 10 + e 5 + s 100 + u 300 + s 100.
        WordCase{"EnglishStandardJesus", english("English Standard"), "jesus", 515},
        // j 600 + e 5 + s 90 + u 200 + s 90.
        WordCase{"AgrippaKeyJesus", english("Agrippa Key"), "jesus", 985},
        // w 900 + a 1 + v 700 + e 5.
        WordCase{"AgrippaKeyWave", english("Agrippa Key"), "wave", 1606},
        // j 9 + i 9 + v 20 + e 5.
        WordCase{"ElizabethanSimpleJive", english("Elizabethan Simple"), "jive", 43},
        // j 16 + i 16 + v 5 + e 20.
        WordCase{"ElizabethanReverseJive", english("Elizabethan Reverse"), "jive", 57},
        // j 9 + i 9 + v 2 + e 5.
        WordCase{"ElizabethanShortJive", english("Elizabethan Short"), "jive", 25},
        // j 7 + i 7 + v 5 + e 2.
        WordCase{"ElizabethanReverseShortJive", english("Elizabethan Reverse Short"), "jive", 21},
        // b 28 + a 27 + c 29 + o 14 + n 13: Bacon's 111.
        WordCase{"KayCipherBacon", english("Kay Cipher"), "Bacon", 111},
        // the ampersand 25 + t 19 + c 29.
        WordCase{"KayCipherAmpersand", english("Kay Cipher"), "&tc", 73},
        // j 10 + a 27 + y 25.
        WordCase{"JayCipherJay", english("Jay Cipher"), "jay", 62},
        // B 28 + a 1 + c 3 + o 15 + n 14.
        WordCase{"EnglishCaseSensitiveBacon", english("English Case Sensitive"), "Bacon", 61},
        // É is E 31 with its accent folded, then a 1.
        WordCase{"EnglishCaseSensitiveCapitalWithAccent", english("English Case Sensitive"), "Éa", 32},
        // B 3 + a 2 + c 6 + o 30 + n 28.
        WordCase{"EnglishAlternatingCaseBacon", english("English Alternating Case"), "Bacon", 69},
        // a 1 + b 20 + r 12 + a 1 + h 4 + a 1 + d 6 + a 1 + b 20 + r 12 + a 1.
        WordCase{"EnglishQaballaAbrahadabra", english("English Qaballa"), "abrahadabra", 79},
        // the ordinal's 74 times 6.
        WordCase{"EnglishSumerianGematria", english("English Sumerian"), "gematria", 444},
        // the reverse ordinal's 142 times 6.
        WordCase{"EnglishReverseSumerianGematria", english("English Reverse Sumerian"), "gematria", 852},
        // a 36 + b 37 + c 38.
        WordCase{"EnglishSatanicAbc", english("English Satanic"), "abc", 111},
        // x 89 + y 97 + z 101.
        WordCase{"EnglishPrimesXyz", english("English Primes"), "xyz", 287},
        // a 1 + b 3 + c 6, z 351.
        WordCase{"EnglishTrigonalAbcz", english("English Trigonal"), "abcz", 361},
        // a 1 + b 4 + c 9, z 676.
        WordCase{"EnglishSquaresAbcz", english("English Squares"), "abcz", 690},
        // ש 90000 + ל 900 + ו 36 + ם (as מ) 1600.
        WordCase{"HebrewSquaresShalom", hebrew("Hebrew Letters (Squares)"), "שלום", 92536},
        // י 1000 + ה 125 + ו 216 + ה 125.
        WordCase{"HebrewCubesTetragrammaton", hebrew("Hebrew Letters (Cubes)"), "יהוה", 1466},
        // י 55 + ה 15 + ו 21 + ה 15.
        WordCase{"HebrewTriangularTetragrammaton", hebrew("Hebrew Letters (Triangular)"), "יהוה", 106},
        // ת 1495.
        WordCase{"HebrewTriangularTav", hebrew("Hebrew Letters (Triangular)"), "ת", 1495},
        // י as מ 40 + ה as צ 90 + ו as פ 80 + ה as צ 90.
        WordCase{"HebrewAtbashTetragrammaton", hebrew("Hebrew Atbash"), "יהוה", 300},
        // ש as ב 2 + ל as כ 20 + ו as פ 80 + ם (מ) as י 10.
        WordCase{"HebrewAtbashShalom", hebrew("Hebrew Atbash"), "שלום", 112},
        // י as ש 300 + ה as ע 70 + ו as פ 80 + ה as ע 70.
        WordCase{"HebrewAlbamTetragrammaton", hebrew("Hebrew Albam"), "יהוה", 520},
        // י as כ 20 + ה as ו 6 + ו as ז 7 + ה as ו 6.
        WordCase{"HebrewAvgadTetragrammaton", hebrew("Hebrew Avgad"), "יהוה", 39},
        // ת counts as א.
        WordCase{"HebrewAvgadTav", hebrew("Hebrew Avgad"), "ת", 1},
        // α 1 + γ 3 + α 1 + π 17 + η 8.
        WordCase{"GreekOrdinalAgape", fs::path("Greek") / "Greek Letters (Ordinal).tab", "ἀγάπη", 30},
        // ι 10 + η 8 + σ 20 + ο 16 + υ 22 + ς 20.
        WordCase{"GreekOrdinalIesous", fs::path("Greek") / "Greek Letters (Ordinal).tab", "Ἰησοῦς", 96},
        // ι 1 + η 8 + σ 2 + ο 7 + υ 4 + ς 2.
        WordCase{"GreekReducedIesous", fs::path("Greek") / "Greek Letters (Reduced).tab", "ΙΗΣΟΥΣ", 24},
        // م 40 + ح 8 + م 40 + د 4.
        WordCase{"AbjadMuhammad", fs::path("Arabic") / "Abjad.tab", "محمد", 92},
        // The same with its vowel signs and shadda, which never count.
        WordCase{"AbjadMuhammadVowelled", fs::path("Arabic") / "Abjad.tab", "مُحَمَّد", 92},
        // ا 1 + ل 30 + ل 30 + ه 5.
        WordCase{"AbjadAllah", fs::path("Arabic") / "Abjad.tab", "الله", 66},
        // أ as ا 1 + ح 8 + م 40 + د 4.
        WordCase{"AbjadHamzaOnAlif", fs::path("Arabic") / "Abjad.tab", "أحمد", 53},
        // آ as ا 1 + د 4 + م 40.
        WordCase{"AbjadMaddaOnAlif", fs::path("Arabic") / "Abjad.tab", "آدم", 45},
        // م 40 + ؤ as و 6 + م 40 + ن 50.
        WordCase{"AbjadHamzaOnWaw", fs::path("Arabic") / "Abjad.tab", "مؤمن", 136},
        // ف 80 + ا 1 + ط 9 + م 40 + ة as ه 5.
        WordCase{"AbjadTaMarbuta", fs::path("Arabic") / "Abjad.tab", "فاطمة", 135},
        // م 40 + و 6 + س 60 + ى as ي 10.
        WordCase{"AbjadAlifMaqsura", fs::path("Arabic") / "Abjad.tab", "موسى", 116},
        // м 14 + и 10 + р 18.
        WordCase{"RussianOrdinalMir", fs::path("Russian") / "Russian Ordinal.tab", "мир", 42},
        // М 14 + о 16 + с 19 + к 12 + в 3 + а 1, the capital folded.
        WordCase{"RussianOrdinalMoskva", fs::path("Russian") / "Russian Ordinal.tab", "Москва", 65},
        // й 11 + о 16 + д 5: й is not и.
        WordCase{"RussianOrdinalShortI", fs::path("Russian") / "Russian Ordinal.tab", "ЙОД", 32},
        // ё 7 + ж 8: ё is not е.
        WordCase{"RussianOrdinalYo", fs::path("Russian") / "Russian Ordinal.tab", "ёж", 15},
        // м 20 + и 24 + р 16.
        WordCase{"RussianReverseOrdinalMir", fs::path("Russian") / "Russian Reverse Ordinal.tab", "мир", 60},
        // м 5 (14) + и 1 (10) + р 9 (18).
        WordCase{"RussianReducedMir", fs::path("Russian") / "Russian Reduced.tab", "мир", 15},
        // й 2 (11).
        WordCase{"RussianReducedShortI", fs::path("Russian") / "Russian Reduced.tab", "й", 2},
        // ё 9 (reverse 27).
        WordCase{"RussianReverseReducedYo", fs::path("Russian") / "Russian Reverse Reduced.tab", "ё", 9}),
    [](const testing::TestParamInfo<WordCase>& info) { return info.param.name; });

// Every Hebrew method shipped, on the whole alphabet with the final forms
// beside their letters and on תורה, each worked by hand from the values the
// table's notes give (Hebrew (Keypad) is typed in transliteration).
const std::string kWholeAlphabet = "אבגדהוזחטיכךלמםנןסעפףצץקרשת";

struct AlphabetCase {
    const char* name;
    fs::path table;  // below Data
    int32_t alphabet;
    int32_t torah;
};

void PrintTo(const AlphabetCase& c, std::ostream* os) { *os << c.name; }

class HebrewMethod : public testing::TestWithParam<AlphabetCase> {};

TEST_P(HebrewMethod, AlphabetAndTorah) {
    const EvalTable table = loadTable(kDataDir / GetParam().table);
    EXPECT_EQ(funcEvaluate(kWholeAlphabet, table), GetParam().alphabet);
    EXPECT_EQ(funcEvaluate("תורה", table), GetParam().torah);
}

const std::vector<AlphabetCase> kHebrewMethods = {
    // Hebrew Letters: 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 20 + 20 + 30 + 40 + 40 + 50 + 50 + 60 + 70 +
    //     80 + 80 + 90 + 90 + 100 + 200 + 300 + 400 = 1775;
    // תורה: ת 400 + ו 6 + ר 200 + ה 5 = 611.
    AlphabetCase{"HebrewLetters", hebrew("Hebrew Letters"), 1775, 611},
    // Hebrew Letters (Finals 500-900): 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 20 + 500 + 30 + 40 + 600 +
    //     50 + 700 + 60 + 70 + 80 + 800 + 90 + 900 + 100 + 200 + 300 + 400 = 4995;
    // תורה: ת 400 + ו 6 + ר 200 + ה 5 = 611.
    AlphabetCase{"HebrewLettersFinals500900", hebrew("Hebrew Letters (Finals 500-900)"), 4995, 611},
    // Hebrew Letters (Ordinal): 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 11 + 12 + 13 + 13 + 14 + 14 +
    //     15 + 16 + 17 + 17 + 18 + 18 + 19 + 20 + 21 + 22 = 326;
    // תורה: ת 22 + ו 6 + ר 20 + ה 5 = 53.
    AlphabetCase{"HebrewLettersOrdinal", hebrew("Hebrew Letters (Ordinal)"), 326, 53},
    // Hebrew Letters (Reduced): 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 1 + 2 + 2 + 3 + 4 + 4 + 5 + 5 + 6 + 7 +
    //     8 + 8 + 9 + 9 + 1 + 2 + 3 + 4 = 128;
    // תורה: ת 4 + ו 6 + ר 2 + ה 5 = 17.
    AlphabetCase{"HebrewLettersReduced", hebrew("Hebrew Letters (Reduced)"), 128, 17},
    // Hebrew Letters (Squares): 1 + 4 + 9 + 16 + 25 + 36 + 49 + 64 + 81 + 100 + 400 + 400 + 900 + 1600 +
    //     1600 + 2500 + 2500 + 3600 + 4900 + 6400 + 6400 + 8100 + 8100 + 10000 + 40000 + 90000 + 160000 =
    //     347785;
    // תורה: ת 160000 + ו 36 + ר 40000 + ה 25 = 200061.
    AlphabetCase{"HebrewLettersSquares", hebrew("Hebrew Letters (Squares)"), 347785, 200061},
    // Hebrew Letters (Cubes): 1 + 8 + 27 + 64 + 125 + 216 + 343 + 512 + 729 + 1000 + 8000 + 8000 + 27000 +
    //     64000 + 64000 + 125000 + 125000 + 216000 + 343000 + 512000 + 512000 + 729000 + 729000 + 1000000 +
    //     8000000 + 27000000 + 64000000 = 103465025;
    // תורה: ת 64000000 + ו 216 + ר 8000000 + ה 125 = 72000341.
    AlphabetCase{"HebrewLettersCubes", hebrew("Hebrew Letters (Cubes)"), 103465025, 72000341},
    // Hebrew Letters (Triangular): 1 + 3 + 6 + 10 + 15 + 21 + 28 + 36 + 45 + 55 + 75 + 75 + 105 + 145 + 145
    //     + 195 + 195 + 255 + 325 + 405 + 405 + 495 + 495 + 595 + 795 + 1095 + 1495 = 7515;
    // תורה: ת 1495 + ו 21 + ר 795 + ה 15 = 2326.
    AlphabetCase{"HebrewLettersTriangular", hebrew("Hebrew Letters (Triangular)"), 7515, 2326},
    // Hebrew Atbash: 400 + 300 + 200 + 100 + 90 + 80 + 70 + 60 + 50 + 40 + 30 + 30 + 20 + 10 + 10 + 9 + 9 +
    //     8 + 7 + 6 + 6 + 5 + 5 + 4 + 3 + 2 + 1 = 1555;
    // תורה: ת 1 + ו 80 + ר 3 + ה 90 = 174.
    AlphabetCase{"HebrewAtbash", hebrew("Hebrew Atbash"), 1555, 174},
    // Hebrew Albam: 30 + 40 + 50 + 60 + 70 + 80 + 90 + 100 + 200 + 300 + 400 + 400 + 1 + 2 + 2 + 3 + 3 + 4
    //     + 5 + 6 + 6 + 7 + 7 + 8 + 9 + 10 + 20 = 1913;
    // תורה: ת 20 + ו 80 + ר 9 + ה 70 = 179.
    AlphabetCase{"HebrewAlbam", hebrew("Hebrew Albam"), 1913, 179},
    // Hebrew Avgad: 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 20 + 30 + 30 + 40 + 50 + 50 + 60 + 60 + 70 + 80 +
    //     90 + 90 + 100 + 100 + 200 + 300 + 400 + 1 = 1825;
    // תורה: ת 1 + ו 7 + ר 300 + ה 6 = 314.
    AlphabetCase{"HebrewAvgad", hebrew("Hebrew Avgad"), 1825, 314},
    // Hebrew Letters (Ordinal, Finals 23-27): 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 23 + 12 + 13 +
    //     24 + 14 + 25 + 15 + 16 + 17 + 26 + 18 + 27 + 19 + 20 + 21 + 22 = 378;
    // תורה: ת 22 + ו 6 + ר 20 + ה 5 = 53.
    AlphabetCase{"HebrewLettersOrdinalFinals2327", hebrew("Hebrew Letters (Ordinal, Finals 23-27)"), 378, 53},
    // Hebrew Reverse Avgad: 400 + 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 10 + 20 + 30 + 30 + 40 + 40 + 50
    //     + 60 + 70 + 70 + 80 + 80 + 90 + 100 + 200 + 300 = 1725;
    // תורה: ת 300 + ו 5 + ר 100 + ה 4 = 409.
    AlphabetCase{"HebrewReverseAvgad", hebrew("Hebrew Reverse Avgad"), 1725, 409},
    // Hebrew Achbi: 20 + 10 + 9 + 8 + 7 + 6 + 5 + 4 + 3 + 2 + 1 + 1 + 400 + 300 + 300 + 200 + 200 + 100 +
    //     90 + 80 + 80 + 70 + 70 + 60 + 50 + 40 + 30 = 2146;
    // תורה: ת 30 + ו 6 + ר 50 + ה 7 = 93.
    AlphabetCase{"HebrewAchbi", hebrew("Hebrew Achbi"), 2146, 93},
    // Hebrew Atbach: 9 + 8 + 7 + 6 + 5 + 4 + 3 + 2 + 1 + 90 + 80 + 500 + 70 + 60 + 400 + 50 + 300 + 40 + 30
    //     + 20 + 200 + 10 + 100 + 900 + 800 + 700 + 600 = 4995;
    // תורה: ת 600 + ו 4 + ר 800 + ה 5 = 1409.
    AlphabetCase{"HebrewAtbach", hebrew("Hebrew Atbach"), 4995, 1409},
    // Hebrew Ayak Bakar: 10 + 20 + 30 + 40 + 50 + 60 + 70 + 80 + 90 + 100 + 200 + 5 + 300 + 400 + 6 + 500 +
    //     7 + 600 + 700 + 800 + 8 + 900 + 9 + 1 + 2 + 3 + 4 = 4995;
    // תורה: ת 4 + ו 60 + ר 2 + ה 50 = 116.
    AlphabetCase{"HebrewAyakBakar", hebrew("Hebrew Ayak Bakar"), 4995, 116},
    // Hebrew Achas Beta: 8 + 9 + 10 + 20 + 30 + 40 + 50 + 60 + 70 + 80 + 90 + 90 + 100 + 200 + 200 + 300 +
    //     300 + 1 + 2 + 3 + 3 + 4 + 4 + 5 + 6 + 7 + 400 = 2092;
    // תורה: ת 400 + ו 40 + ר 6 + ה 30 = 476.
    AlphabetCase{"HebrewAchasBeta", hebrew("Hebrew Achas Beta"), 2092, 476},
    // Hebrew Shemi (Milui): 111 + 412 + 83 + 434 + 6 + 12 + 67 + 418 + 419 + 20 + 100 + 100 + 74 + 80 + 80
    //     + 106 + 106 + 120 + 130 + 81 + 81 + 104 + 104 + 186 + 510 + 350 + 406 = 4700;
    // תורה: ת 406 + ו 12 + ר 510 + ה 6 = 934.
    AlphabetCase{"HebrewShemiMilui", hebrew("Hebrew Shemi (Milui)"), 4700, 934},
    // Hebrew Ne'elam: 110 + 410 + 80 + 430 + 1 + 6 + 60 + 410 + 410 + 10 + 80 + 80 + 44 + 40 + 40 + 56 + 56
    //     + 60 + 60 + 1 + 1 + 14 + 14 + 86 + 310 + 50 + 6 = 2925;
    // תורה: ת 6 + ו 6 + ר 310 + ה 1 = 323.
    AlphabetCase{"HebrewNeelam", hebrew("Hebrew Ne'elam"), 2925, 323},
    // Hebrew Ofanim: 80 + 400 + 30 + 400 + 1 + 6 + 50 + 400 + 400 + 4 + 80 + 80 + 4 + 40 + 40 + 50 + 50 +
    //     20 + 50 + 1 + 1 + 10 + 10 + 80 + 300 + 50 + 6 = 2643;
    // תורה: ת 6 + ו 6 + ר 300 + ה 1 = 313.
    AlphabetCase{"HebrewOfanim", hebrew("Hebrew Ofanim"), 2643, 313},
    // Hebrew Mispari: 13 + 760 + 636 + 273 + 348 + 600 + 372 + 401 + 770 + 570 + 620 + 620 + 686 + 323 +
    //     323 + 408 + 408 + 660 + 422 + 446 + 446 + 820 + 820 + 46 + 501 + 1083 + 720 = 14095;
    // תורה: ת 720 + ו 600 + ר 501 + ה 348 = 2169.
    AlphabetCase{"HebrewMispari", hebrew("Hebrew Mispari"), 14095, 2169},
    // Hebrew Musafi: the standard 1775 and 27 letters: 1802; תורה: 611 and 4 letters: 615.
    AlphabetCase{"HebrewMusafi", hebrew("Hebrew Musafi"), 1802, 615},
    // Hebrew Kolel: the standard 1775 and one word: 1776; תורה: 611 + 1 = 612.
    AlphabetCase{"HebrewKolel", hebrew("Hebrew Kolel"), 1776, 612},
    // Hebrew HaMerubah HaKlali: 1775 * 1775 = 3150625; תורה: 611 * 611 = 373321.
    AlphabetCase{"HebrewHaMerubahHaKlali", hebrew("Hebrew HaMerubah HaKlali"), 3150625, 373321},
    // Hebrew Katan Mispari: 1 + (1775 - 1) mod 9 = 1 + 1 = 2 (1 + 7 + 7 + 5 = 20, 2 + 0 = 2);
    // תורה: 1 + (611 - 1) mod 9 = 1 + 7 = 8 (6 + 1 + 1 = 8).
    AlphabetCase{"HebrewKatanMispari", hebrew("Hebrew Katan Mispari"), 2, 8},
    // Hebrew Ha'achor: one word of 27 letters, each value times its place: 1*1 + 2*2 + 3*3 + 4*4 + 5*5 +
    //     6*6 + 7*7 + 8*8 + 9*9 + 10*10 + 20*11 + 20*12 + 30*13 + 40*14 + 40*15 + 50*16 + 50*17 + 60*18 +
    //     70*19 + 80*20 + 80*21 + 90*22 + 90*23 + 100*24 + 200*25 + 300*26 + 400*27 = 39785;
    // תורה: ת 400*1 + ו 6*2 + ר 200*3 + ה 5*4 = 1032.
    AlphabetCase{"HebrewHaachor", hebrew("Hebrew Ha'achor"), 39785, 1032},
    // Hebrew Bone'eh: the places counted from the end: 1*27 + 2*26 + 3*25 + 4*24 + 5*23 + 6*22 + 7*21 +
    //     8*20 + 9*19 + 10*18 + 20*17 + 20*16 + 30*15 + 40*14 + 40*13 + 50*12 + 50*11 + 60*10 + 70*9 + 80*8 +
    //     80*7 + 90*6 + 90*5 + 100*4 + 200*3 + 300*2 + 400*1 = 9915;
    // תורה: ת 400*4 + ו 6*3 + ר 200*2 + ה 5*1 = 2023.
    AlphabetCase{"HebrewBoneeh", hebrew("Hebrew Bone'eh"), 9915, 2023}
};

INSTANTIATE_TEST_SUITE_P(Hebrew, HebrewMethod, testing::ValuesIn(kHebrewMethods),
                         [](const testing::TestParamInfo<AlphabetCase>& info) { return info.param.name; });

TEST(ShippedData, EveryHebrewMethodIsWorkedOnTheAlphabet) {
    std::set<fs::path> worked;
    for (const AlphabetCase& method : kHebrewMethods) worked.insert(method.table);
    std::set<fs::path> shipped;
    for (const auto& entry : fs::directory_iterator(kDataDir / "Hebrew"))
        if (entry.path().extension() == ".tab" && entry.path().filename() != kHebrew.filename())
            shipped.insert(fs::path("Hebrew") / entry.path().filename());
    EXPECT_EQ(worked, shipped);
}

class OptionTable : public testing::TestWithParam<OptionTableCase> {};

// The option is the table's only difference from Hebrew Letters.
TEST_P(OptionTable, StandardValuesWithItsOption) {
    const EvalTable table = loadTable(kDataDir / GetParam().table);
    const EvalTable standard = loadTable(kDataDir / kHebrewLetters);
    EXPECT_EQ(table.KeyList, standard.KeyList);
    EXPECT_EQ(table.ValueList, standard.ValueList);
    EXPECT_TRUE(table.Options == GetParam().options);
    EXPECT_TRUE(table.OptionWarnings.empty());
}

INSTANTIATE_TEST_SUITE_P(Hebrew, OptionTable, testing::ValuesIn(kOptionTables),
                         [](const testing::TestParamInfo<OptionTableCase>& info) { return info.param.name; });

// The spelled names and number words behind Shemi, Ne'elam, Ofanim and
// Mispari count, in the standard values, what those tables give.
TEST(ShippedData, SpelledNamesAndNumberWordsCountTheirValues) {
    const EvalTable standard = loadTable(kDataDir / kHebrewLetters);
    const EvalTable ofanim = loadTable(kDataDir / hebrew("Hebrew Ofanim"));
    for (size_t i = 0; i < kAlephBet.size(); ++i) {
        SCOPED_TRACE(kAlephBet[i]);
        EXPECT_EQ(kLetterNames[i].substr(0, kAlephBet[i].size()), kAlephBet[i]);
        EXPECT_EQ(funcEvaluate(kLetterNames[i], standard), kLetterNameValues[i]);
        EXPECT_EQ(funcEvaluate(kNumberWords[i], standard), kNumberWordValues[i]);
        // The last letter of the name, final or not, is what Ofanim counts.
        const std::string name = kLetterNames[i];
        const std::string last = name.substr(name.size() - 2);
        EXPECT_EQ(funcEvaluate(kAlephBet[i], ofanim), funcEvaluate(last, standard));
    }
}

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
