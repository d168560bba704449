#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text.h"
#include "numerel_build_info.h"
#include "state/systems.h"

namespace numerel {

inline constexpr const char* kSettingsFileName = "Numerel.ini";
inline constexpr const char* kSettingsSection = "Numerel";
// A settings file written by another version starts the first-run welcome.
inline constexpr const char* kProgramVersion = kNumerelVersion;

// What the Search Texts window was last set to, kept across runs.
struct SearchTextsChoice {
    // The recently used texts, the current one first: a file's path, or
    // "sword:" and a module's name.
    std::vector<std::string> recentTexts;
    // "active", "all" (every system's tables), "chosen", or "folder:" and a folder.
    std::string tables = "active";
    int minWords = 1;
    int maxWords = 12;
    bool acrossVerses = false;
    bool wholeVerses = false;
    bool operator==(const SearchTextsChoice&) const = default;
};

// What the calculator keeps between runs in its settings file.
struct CalculatorSettings {
    int Top = 10;
    int Left = 10;
    int Width = 395;
    int Height = 190;
    bool AddWordOnCalc = false;
    bool CalculateAsYouType = false;  // every change of the input shows its total
    bool ShowTools = true;
    bool ShowHints = true;
    bool SortGridsByWord = false;
    bool CompareAllSystems = false;  // the Compare window shows every system's tables
    std::vector<std::string> CompareWords;  // the Compare window's words, kept across runs
    SearchTextsChoice SearchTexts;
    std::string DataPath;
    std::string EnglishTable;
    std::string EnochianTable;
    std::string GreekTable;
    std::string HebrewTable;
    std::string CustomTable;
    std::string LastTable;
    std::string InputFontName = "Arial";
    int InputFontSize = 12;
    int InputWindowSize = 24;
    // The file came from another version (or there was none): the window,
    // the tables and the input font were reset, and the user is thanked.
    bool NewVersion = false;
    std::string& systemTable(NumerelSystem system);
    const std::string& systemTable(NumerelSystem system) const {
        return const_cast<CalculatorSettings*>(this)->systemTable(system);
    }
};

// The five system tables below a data folder, as shipped.
struct SystemTablePaths {
    std::string English, Enochian, Greek, Hebrew, Custom;
    std::string& of(NumerelSystem system);
    const std::string& of(NumerelSystem system) const { return const_cast<SystemTablePaths*>(this)->of(system); }
};
SystemTablePaths defaultSystemTables(const std::string& dataPath);

// home + "/Data": home is the program's folder in a portable copy, the
// user's Numerel data folder in an installed one.
std::string defaultDataPath(const std::string& home);

// The settings from the keys of the file's section (keys without regard to
// case). Missing keys and values that are not numbers, or numbers no window
// could use, take their defaults, with the system tables below home's Data/.
CalculatorSettings readCalculatorSettings(const std::map<std::string, std::string, LessNoCase>& values,
                                          const std::string& home);

// The keys written at close, in their order.
std::vector<std::pair<std::string, std::string>> calculatorSettingsToWrite(const CalculatorSettings& settings,
                                                                           const std::string& dataPath);

// The keys Restore Defaults writes at once, in their order: the window's
// bounds, the options, the restored system tables, the active table, the
// working folder and the input font.
std::vector<std::pair<std::string, std::string>> restoredSettingsToWrite(const CalculatorSettings& settings,
                                                                         const std::string& dataPath);

// An integer as settings files hold them: decimal, or "$" and hexadecimal,
// within the 32-bit range. Nothing for anything else.
// The Compare window's words as one settings value and back: each word in
// double quotes (quotes doubled), separated by commas, so spaces at a word's
// ends and commas inside survive; line breaks become spaces.
std::string compareWordsText(const std::vector<std::string>& words);
std::vector<std::string> compareWordsFromText(std::string_view text);

std::optional<int> parseSettingsInteger(const std::string& text);

}  // namespace numerel
