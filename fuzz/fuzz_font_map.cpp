// Arbitrary bytes as a font map file, and its own lines as words to show:
// the keys come longest first, and MapFont gives what trying every key in
// order would give, reversed for right to left unless it holds a letter of a
// right-to-left script (Hebrew, Arabic), which stays as it is: by user-perceived character
// (the Unicode library's grapheme clusters) in a map that is UTF-8 with bytes
// above 127, by byte in any other. A reversal keeps every byte and keeps
// valid UTF-8 valid.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <utf8proc.h>

#include "core/lines.h"
#include "reports/font_map.h"

using namespace numerel;

namespace {

// Well-formed UTF-8 by the table of byte ranges Unicode gives for it.
bool wellFormedUtf8(std::string_view text) {
    struct Range {
        unsigned char low, high;
    };
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::vector<Range> next;
        if (b <= 0x7F) next = {};
        else if (b >= 0xC2 && b <= 0xDF) next = {{0x80, 0xBF}};
        else if (b == 0xE0) next = {{0xA0, 0xBF}, {0x80, 0xBF}};
        else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) next = {{0x80, 0xBF}, {0x80, 0xBF}};
        else if (b == 0xED) next = {{0x80, 0x9F}, {0x80, 0xBF}};
        else if (b == 0xF0) next = {{0x90, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}};
        else if (b >= 0xF1 && b <= 0xF3) next = {{0x80, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}};
        else if (b == 0xF4) next = {{0x80, 0x8F}, {0x80, 0xBF}, {0x80, 0xBF}};
        else return false;
        ++i;
        for (const Range& r : next) {
            if (i >= text.size()) return false;
            const auto c = static_cast<unsigned char>(text[i++]);
            if (c < r.low || c > r.high) return false;
        }
    }
    return true;
}

bool isUnicodeMap(const std::vector<std::string>& lines) {
    bool high = false;
    for (const auto& line : lines) {
        if (!wellFormedUtf8(line)) return false;
        for (const char c : line) high = high || static_cast<unsigned char>(c) >= 0x80;
    }
    return high;
}

// Reversed by user-perceived character: the Unicode library's grapheme
// breaks, read here on their own rather than through the program's
// reversal. A byte that is no character stands alone.
std::string reverseByCharacters(std::string_view text) {
    std::vector<std::string_view> characters;
    size_t start = 0;
    utf8proc_int32_t previous = -1;
    utf8proc_int32_t state = 0;
    for (size_t at = 0; at < text.size();) {
        utf8proc_int32_t codePoint = -1;
        const auto length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()) + at,
                                             static_cast<utf8proc_ssize_t>(text.size() - at), &codePoint);
        const size_t step = length > 0 ? static_cast<size_t>(length) : 1;
        if (length <= 0) codePoint = -1;
        if (at > 0 && (codePoint < 0 || previous < 0 || utf8proc_grapheme_break_stateful(previous, codePoint, &state))) {
            characters.push_back(text.substr(start, at - start));
            start = at;
        }
        if (codePoint < 0) state = 0;
        previous = codePoint;
        at += step;
    }
    if (start < text.size()) characters.push_back(text.substr(start));
    std::string reversed;
    for (auto character = characters.rbegin(); character != characters.rend(); ++character) reversed += *character;
    return reversed;
}

std::string mapByTryingEveryKey(const FontMap& map, bool unicode, std::string_view text) {
    std::string out;
    if (map.MapKeys().empty()) return out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') {
            out += ' ';
            continue;
        }
        for (size_t k = 0; k < map.MapKeys().size(); ++k) {
            const std::string& key = map.MapKeys()[k];
            if (text.substr(i, key.size()) == key) {
                out += map.MapValues()[k];
                i += key.size() - 1;
                break;
            }
        }
    }
    if (map.MapRightToLeft()) {
        if (!unicode) {
            std::reverse(out.begin(), out.end());
            return out;
        }
        // Text holding a letter of a right-to-left script stays as it is:
        // the text engine lays it out.
        for (size_t i = 0; i < out.size();) {
            utf8proc_int32_t cp = 0;
            const auto length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(out.data()) + i,
                                                 static_cast<utf8proc_ssize_t>(out.size() - i), &cp);
            if (length <= 0) {
                ++i;
                continue;
            }
            i += static_cast<size_t>(length);
            const auto bidi = utf8proc_get_property(cp)->bidi_class;
            if (bidi == UTF8PROC_BIDI_CLASS_R || bidi == UTF8PROC_BIDI_CLASS_AL) return out;
        }
        std::string reversed = reverseByCharacters(out);
        std::string before = out, after = reversed;
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        if (before != after) std::abort();
        if (wellFormedUtf8(out) && !wellFormedUtf8(reversed)) std::abort();
        return reversed;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto lines = splitLines(bytes);
    FontMap map;
    map.loadLines(lines);
    const auto& keys = map.MapKeys();
    if (keys.size() != map.MapValues().size()) std::abort();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].empty()) std::abort();
        if (i > 0 && keys[i - 1].size() < keys[i].size()) std::abort();
    }
    if (map.fontPointSize() <= 0) std::abort();

    // The reference tries every key, so only short words and few keys.
    if (keys.size() > 200) return 0;
    const bool unicode = isUnicodeMap(lines);
    size_t checked = 0;
    for (const auto& line : lines) {
        if (++checked > 32) break;
        const std::string_view word = std::string_view(line).substr(0, 128);
        if (map.MapFont(word) != mapByTryingEveryKey(map, unicode, word)) std::abort();
    }
    const std::string_view whole = bytes.substr(0, 256);
    if (map.MapFont(whole) != mapByTryingEveryKey(map, unicode, whole)) std::abort();
    return 0;
}
