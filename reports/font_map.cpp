#include "reports/font_map.h"

#include <algorithm>

#include "core/paths.h"
#include "core/lines.h"
#include "core/list_encoding.h"
#include "core/table.h"
#include "core/text.h"
#include "core/unicode_text.h"
#include "reports/report_query.h"

namespace numerel {

namespace {

// A replacement as drawn: the quotes that funcStripBlanks took as the
// bounds of a quoted stretch are dropped, an escaped one stays.
std::string withoutQuotes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != '\'' || (i > 0 && text[i - 1] == '\\')) out += text[i];
    return out;
}

bool holdsHighByte(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        for (const char c : line)
            if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

}  // namespace

bool tableHasFontMap(const std::string& dataPath, const std::string& tableEntry) {
    return fileExists(findFileNoCase(joinPath(dataPath, replaceExtension(tableEntry, ".map"))));
}

void FontMap::clear() {
    keys_.clear();
    values_.clear();
    fontName_.clear();
    fontSize_.clear();
    rightToLeft_ = false;
    unicode_ = false;
    index_.build(keys_, true);
}

void FontMap::loadLines(const std::vector<std::string>& lines) {
    clear();
    unicode_ = holdsHighByte(lines) && !linesAreLatin1(lines);
    // A map has the shape of a table, so its lines take the table's
    // longest-key-first order.
    for (const auto& line : orderTableLines(lines)) {
        const std::string lower = lowerAscii(line);
        if (lower.find("fontname") != std::string::npos) {
            fontName_ = funcStripBlanks(funcRightOf(line, "="));
        } else if (lower.find("righttoleft") != std::string::npos) {
            rightToLeft_ = true;
        } else if (lower.find("fontsize") != std::string::npos) {
            fontSize_ = funcStripBlanks(funcRightOf(line, "="));
        } else if (line.find('=') != std::string::npos) {
            // A UTF-8 map's keys keep their letters, as a Unicode table's do.
            // Quoted or not, the same: א=א, 'א'='א' and א='א' all map א to א.
            std::string key = unicode_ ? withoutQuotes(stripUnicodeBlanks(funcLeftOf(line, "=")))
                                       : funcStripBlanks(funcLeftOf(line, "="));
            if (key.empty()) continue;
            keys_.push_back(std::move(key));
            values_.push_back(unicode_ ? withoutQuotes(stripUnicodeBlanks(funcRightOf(line, "=")))
                                       : funcStripBlanks(funcRightOf(line, "=")));
        }
    }
    if (unicode_) {
        // A UTF-8 key keeps letters the line order did not count: longest
        // first again, by the keys as kept.
        std::vector<size_t> order(keys_.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [this](size_t a, size_t b) { return keys_[a].size() > keys_[b].size(); });
        std::vector<std::string> keys, values;
        for (const size_t i : order) {
            keys.push_back(std::move(keys_[i]));
            values.push_back(std::move(values_[i]));
        }
        keys_ = std::move(keys);
        values_ = std::move(values);
    }
    index_.build(keys_, true);
}

FontMapLoad FontMap::load(const std::string& dataPath, std::string_view tableName,
                          const std::function<void(const std::string&)>& progress) {
    clear();
    const std::string file = findFileNoCase(joinPath(dataPath, std::string(tableName) + ".map"));
    ReadResult read = readTextFile(file);
    if (read.status == ReadStatus::Missing) return FontMapLoad::NoMap;
    if (read.status != ReadStatus::Ok) return FontMapLoad::Unreadable;
    if (progress) progress("Processing font map");
    loadLines(splitLines(read.bytes));
    return FontMapLoad::Loaded;
}

std::string FontMap::MapFont(std::string_view text) const {
    std::string result;
    if (keys_.empty()) return result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') {
            result += ' ';
            continue;
        }
        if (const KeyIndex::Match match = index_.firstMatch(text, i)) {
            result += values_[match.key];
            i += match.length - 1;
        }
    }
    // Right to left is for a font whose glyphs stand for the letters of a
    // right-to-left script: text already in such a script is laid out by the
    // text engine, so reversing it here would show it backwards.
    if (rightToLeft_ && !(unicode_ && holdsRightToLeftLetter(result))) {
        if (unicode_)
            result = reverseGraphemes(result);
        else
            std::reverse(result.begin(), result.end());
    }
    return result;
}

int FontMap::fontPointSize() const {
    const auto size = parseWholeNumber(fontSize_);
    return size && *size > 0 ? *size : 10;
}

}  // namespace numerel
