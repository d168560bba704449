#include "state/calculator_settings.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <set>

#include "core/lines.h"
#include "core/paths.h"

namespace numerel {

namespace {

// Values are texts of at most this many characters; longer ones are cut.
constexpr size_t kMaxValueChars = 1023;

// Bounds past which a stored number cannot be meant for this window.
constexpr int kMaxWindowExtent = 16384;
constexpr int kMaxFontPoints = 144;
constexpr int kMinFontPoints = 4;
constexpr int kMaxInputHeight = 2000;
constexpr int kMinInputHeight = 8;
// The longest run of words the text search looks for.
constexpr int kMaxSearchWords = 100;

// The recently used texts as one value short enough to be read back whole:
// the oldest are left out until it fits.
std::string recentTextsText(std::vector<std::string> recent) {
    std::string text = compareWordsText(recent);
    while (text.size() > kMaxValueChars && !recent.empty()) {
        recent.pop_back();
        text = compareWordsText(recent);
    }
    return text;
}

using Values = std::map<std::string, std::string, LessNoCase>;

std::optional<std::string> text(const Values& values, const char* key) {
    const auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second.substr(0, kMaxValueChars);
}

int integer(const Values& values, const char* key, int fallback, int low, int high) {
    const auto value = text(values, key);
    if (!value) return fallback;
    const auto number = parseSettingsInteger(*value);
    if (!number || *number < low || *number > high) return fallback;
    return *number;
}

bool flag(const Values& values, const char* key, bool fallback) {
    const auto value = text(values, key);
    if (!value) return fallback;
    const auto number = parseSettingsInteger(*value);
    return number ? *number != 0 : fallback;
}

std::string textOr(const Values& values, const char* key, const std::string& fallback) {
    const auto value = text(values, key);
    return value ? *value : fallback;
}

}  // namespace

std::optional<int> parseSettingsInteger(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const bool hex = text[0] == '$';
    const char* begin = text.c_str() + (hex ? 1 : 0);
    if (*begin == '\0' || *begin == ' ' || *begin == '+' || (hex && *begin == '-')) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(begin, &end, hex ? 16 : 10);
    if (errno != 0 || *end != '\0') return std::nullopt;
    if (hex) {
        // "$FFFFFFFF" is -1, as a 32-bit pattern.
        if (value < 0 || value > 0xFFFFFFFFLL) return std::nullopt;
        return static_cast<int>(static_cast<unsigned int>(value));
    }
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

std::string compareWordsText(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& word : words) {
        if (!out.empty()) out += ',';
        out += '"';
        for (const char c : word) {
            if (c == '"') out += '"';
            out += (c == '\r' || c == '\n') ? ' ' : c;
        }
        out += '"';
    }
    return out;
}

std::vector<std::string> compareWordsFromText(std::string_view text) {
    // A word is what stands between quotes; anything outside them (a
    // value edited by hand) is taken as a word of its own, up to a comma.
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        std::string word;
        if (text[at] == '"') {
            for (++at; at < text.size(); ++at) {
                if (text[at] == '"') {
                    if (at + 1 < text.size() && text[at + 1] == '"') {
                        word += '"';
                        ++at;
                    } else {
                        ++at;
                        break;
                    }
                } else {
                    word += text[at];
                }
            }
        }
        const size_t comma = std::min(text.find(',', at), text.size());
        word += text.substr(at, comma - at);
        if (!word.empty()) words.push_back(std::move(word));
        at = comma + 1;
    }
    return words;
}

std::string defaultDataPath(const std::string& home) { return joinPath(home, "Data"); }

std::string& CalculatorSettings::systemTable(NumerelSystem system) {
    return oneOfSystems(system, EnochianTable, GreekTable, HebrewTable, CustomTable, EnglishTable);
}

std::string& SystemTablePaths::of(NumerelSystem system) {
    return oneOfSystems(system, Enochian, Greek, Hebrew, Custom, English);
}

SystemTablePaths defaultSystemTables(const std::string& dataPath) {
    SystemTablePaths paths;
    for (const SystemRow& row : systemRows()) paths.of(row.system) = joinPath(dataPath, row.shippedTable);
    return paths;
}

CalculatorSettings readCalculatorSettings(const Values& values, const std::string& home) {
    CalculatorSettings s;
    s.Top = integer(values, "Top", s.Top, -kMaxWindowExtent, kMaxWindowExtent);
    s.Left = integer(values, "Left", s.Left, -kMaxWindowExtent, kMaxWindowExtent);
    s.Width = integer(values, "Width", s.Width, 1, kMaxWindowExtent);
    s.Height = integer(values, "Height", s.Height, 1, kMaxWindowExtent);
    s.AddWordOnCalc = flag(values, "Add Word on Calc", s.AddWordOnCalc);
    s.CalculateAsYouType = flag(values, "Calculate as You Type", s.CalculateAsYouType);
    s.ShowTools = flag(values, "Show Tools", s.ShowTools);
    s.ShowHints = flag(values, "Show Hints", s.ShowHints);
    s.SortGridsByWord = flag(values, "Sort Grids by Word", s.SortGridsByWord);
    s.CompareAllSystems = flag(values, "Compare All Systems", s.CompareAllSystems);
    s.CompareWords = compareWordsFromText(textOr(values, "Compare Words", ""));
    s.SearchTexts.recentTexts = compareWordsFromText(textOr(values, "Search Texts", ""));
    s.SearchTexts.tables = textOr(values, "Search Tables", s.SearchTexts.tables);
    s.SearchTexts.minWords = integer(values, "Search Min Words", s.SearchTexts.minWords, 1, kMaxSearchWords);
    s.SearchTexts.maxWords = integer(values, "Search Max Words", s.SearchTexts.maxWords, 1, kMaxSearchWords);
    if (s.SearchTexts.maxWords < s.SearchTexts.minWords) s.SearchTexts.maxWords = s.SearchTexts.minWords;
    s.SearchTexts.acrossVerses = flag(values, "Search Across Verses", s.SearchTexts.acrossVerses);
    s.SearchTexts.wholeVerses = flag(values, "Search Whole Verses", s.SearchTexts.wholeVerses);

    const std::string dataPath = textOr(values, "Data Path", defaultDataPath(home));
    const SystemTablePaths defaults = defaultSystemTables(dataPath);
    for (const SystemRow& row : systemRows())
        s.systemTable(row.system) = textOr(values, row.tableKey, defaults.of(row.system));
    s.LastTable = textOr(values, "Last Table", s.HebrewTable);
    const auto version = text(values, "Version");
    s.InputFontName = textOr(values, "Input Font Name", s.InputFontName);
    if (s.InputFontName.empty()) s.InputFontName = "Arial";
    s.InputFontSize = integer(values, "Input Font Size", s.InputFontSize, kMinFontPoints, kMaxFontPoints);
    s.InputWindowSize = integer(values, "Input Window Size", s.InputWindowSize, kMinInputHeight, kMaxInputHeight);

    s.NewVersion = !version || *version != kProgramVersion;
    if (s.NewVersion) {
        const CalculatorSettings fresh;
        s.Top = fresh.Top;
        s.Left = fresh.Left;
        s.Width = fresh.Width;
        s.Height = fresh.Height;
        const SystemTablePaths shipped = defaultSystemTables(defaultDataPath(home));
        for (const SystemRow& row : systemRows()) s.systemTable(row.system) = shipped.of(row.system);
        s.LastTable = s.HebrewTable;
        s.InputFontName = fresh.InputFontName;
        s.InputFontSize = fresh.InputFontSize;
    }
    // The working folder at start is always the active table's folder.
    s.DataPath = folderOf(s.LastTable);
    return s;
}

std::vector<std::pair<std::string, std::string>> calculatorSettingsToWrite(const CalculatorSettings& s,
                                                                           const std::string& dataPath) {
    const auto flagText = [](bool on) { return std::string(on ? "1" : "0"); };
    std::vector<std::pair<std::string, std::string>> values = {
        {"Top", std::to_string(s.Top)},
        {"Left", std::to_string(s.Left)},
        {"Width", std::to_string(s.Width)},
        {"Height", std::to_string(s.Height)},
        {"Add Word on Calc", flagText(s.AddWordOnCalc)},
        {"Show Hints", flagText(s.ShowHints)},
        {"Show Tools", flagText(s.ShowTools)},
        {"Sort Grids by Word", flagText(s.SortGridsByWord)},
    };
    for (const SystemRow* row : systemsBy(&SystemRow::settingsPlace))
        values.emplace_back(row->tableKey, s.systemTable(row->system));
    const std::vector<std::pair<std::string, std::string>> rest = {
        {"Last Table", s.LastTable},
        {"Data Path", dataPath},
        {"Version", kProgramVersion},
        {"Input Font Name", s.InputFontName},
        {"Input Font Size", std::to_string(s.InputFontSize)},
        {"Input Window Size", std::to_string(s.InputWindowSize)},
        {"Compare All Systems", flagText(s.CompareAllSystems)},
        {"Compare Words", compareWordsText(s.CompareWords)},
        {"Search Texts", recentTextsText(s.SearchTexts.recentTexts)},
        {"Search Tables", s.SearchTexts.tables},
        {"Search Min Words", std::to_string(s.SearchTexts.minWords)},
        {"Search Max Words", std::to_string(s.SearchTexts.maxWords)},
        {"Search Across Verses", flagText(s.SearchTexts.acrossVerses)},
        {"Search Whole Verses", flagText(s.SearchTexts.wholeVerses)},
        {"Calculate as You Type", flagText(s.CalculateAsYouType)},
    };
    values.insert(values.end(), rest.begin(), rest.end());
    return values;
}

std::vector<std::pair<std::string, std::string>> restoredSettingsToWrite(const CalculatorSettings& s,
                                                                         const std::string& dataPath) {
    // What Restore Defaults sets, as a close writes it: not the tool bar, the
    // version, the windows' kept choices, nor the systems' tables it keeps.
    static const std::set<std::string> kept = {
        "Show Tools",    "Version",          "Input Window Size", "Compare All Systems",  "Compare Words",
        "Search Texts",  "Search Tables",    "Search Min Words",  "Search Max Words",     "Search Across Verses",
        "Search Whole Verses"};
    std::vector<std::pair<std::string, std::string>> values = calculatorSettingsToWrite(s, dataPath);
    std::erase_if(values, [](const std::pair<std::string, std::string>& value) {
        if (kept.count(value.first)) return true;
        for (const SystemRow& row : systemRows())
            if (row.tableKey == value.first) return !row.restoredTable;
        return false;
    });
    return values;
}

}  // namespace numerel
