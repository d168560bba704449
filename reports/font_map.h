#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/key_index.h"

// A table's font map: the font, size and direction its words are shown in,
// and the letter groups replaced by the characters of that font. No windows.
namespace numerel {

enum class FontMapLoad { Loaded, NoMap, Unreadable };

// Whether the table entry (a name with extension, in dataPath) has a font
// map beside it: the name with ".map", found whatever its case.
bool tableHasFontMap(const std::string& dataPath, const std::string& tableEntry);

class FontMap {
public:
    // Empties the state: no keys, no font name, no size, left to right.
    void clear();

    // Takes the lines of a map file: ordered longest key first (equal key
    // lengths keep their file order), then each classified by the first rule
    // that fits: "fontname", "righttoleft", "fontsize" anywhere in any case,
    // else a mapping when it holds "=", else ignored. Later settings win. A
    // mapping whose key is empty after stripping is ignored: it would match
    // everywhere without consuming anything.
    void loadLines(const std::vector<std::string>& lines);

    // Clears the state, then loads tableName + ".map" from dataPath when it
    // exists, showing "Processing font map" through progress. A missing or
    // unreadable map leaves the state cleared.
    FontMapLoad load(const std::string& dataPath, std::string_view tableName,
                     const std::function<void(const std::string&)>& progress = {});

    // The word as the map's font shows it: blanks kept, each position
    // replaced through the longest key that matches there (case matters),
    // characters no key covers dropped; reversed for right to left. With no
    // keys every word comes out empty. In a Unicode map (valid UTF-8 with
    // letters above 127) keys and replacements keep their letters, quoted
    // or not, and lose the quotes they were written in (A='X' draws X, and
    // א=א, 'א'='א', א='א' all map א to א); the reversal is by character, a
    // UTF-8 sequence staying whole, and a word already holding letters of a
    // right-to-left script (Hebrew, Arabic) is not reversed. Any other map
    // works on bytes.
    std::string MapFont(std::string_view text) const;

    // MapFontSize as a whole number of points; 10 when it is not a positive one.
    int fontPointSize() const;

    const std::vector<std::string>& MapKeys() const { return keys_; }
    const std::vector<std::string>& MapValues() const { return values_; }
    const std::string& MapFontName() const { return fontName_; }
    const std::string& MapFontSize() const { return fontSize_; }
    bool MapRightToLeft() const { return rightToLeft_; }

private:
    std::vector<std::string> keys_;
    std::vector<std::string> values_;
    std::string fontName_;
    std::string fontSize_;
    bool rightToLeft_ = false;
    bool unicode_ = false;
    KeyIndex index_;
};

}  // namespace numerel
