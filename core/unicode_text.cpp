#include "core/unicode_text.h"

#include <stdexcept>

#include <utf8proc.h>

namespace numerel {

namespace {

constexpr int32_t kByteOrderMark = 0xFEFF;

// The character at the start of text: its code point and byte length, or
// -1 and 1 for a byte that does not begin valid UTF-8.
struct Character {
    int32_t codePoint;
    size_t length;
};

Character characterAt(std::string_view text, size_t at) {
    char32_t codePoint = 0;
    const size_t length = utf8SequenceAt(text, at, &codePoint);
    if (length == 0) return {-1, 1};
    return {static_cast<int32_t>(codePoint), length};
}

void appendUtf8(std::string& out, int32_t codePoint) {
    utf8proc_uint8_t bytes[4];
    const utf8proc_ssize_t length = utf8proc_encode_char(codePoint, bytes);
    out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
}

bool isBlank(int32_t codePoint) { return codePoint >= 0 && isUnicodeBlank(static_cast<char32_t>(codePoint)); }

// The compared form of one character, appended to out.
void appendCompared(std::string& out, const Character& c, std::string_view bytes, bool fold) {
    if (c.codePoint < 0) {
        out += bytes;
        return;
    }
    if (c.codePoint < 0x80) {
        const char ascii = static_cast<char>(c.codePoint);
        out += fold && ascii >= 'A' && ascii <= 'Z' ? static_cast<char>(ascii + ('a' - 'A')) : ascii;
        return;
    }
    auto options = static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_STRIPMARK |
                                                  (fold ? UTF8PROC_CASEFOLD : 0));
    // Of the Hebrew presentation forms only some have a canonical
    // decomposition; the wide letters and the alef-lamed ligature decompose
    // to their letters by compatibility.
    if (c.codePoint >= 0xFB1D && c.codePoint <= 0xFB4F)
        options = static_cast<utf8proc_option_t>(options | UTF8PROC_COMPAT);
    utf8proc_int32_t parts[32];
    const utf8proc_ssize_t count = utf8proc_decompose_char(c.codePoint, parts, 32, options, nullptr);
    if (count < 0 || count > 32) {
        out += bytes;  // cannot happen for a valid code point; kept as written
        return;
    }
    for (utf8proc_ssize_t i = 0; i < count; ++i) appendUtf8(out, parts[i]);
}

}  // namespace

bool holdsUnicodeLetter(std::string_view keyText) {
    for (size_t at = 0; at < keyText.size();) {
        const Character c = characterAt(keyText, at);
        if (c.codePoint != kByteOrderMark && (c.codePoint < 0 || c.codePoint > 127)) return true;
        at += c.length;
    }
    return false;
}

size_t characterCount(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); ++count) at += characterAt(text, at).length;
    return count;
}

std::vector<std::string_view> splitCharacters(std::string_view text) {
    std::vector<std::string_view> characters;
    for (size_t at = 0; at < text.size();) {
        const size_t length = characterAt(text, at).length;
        characters.push_back(text.substr(at, length));
        at += length;
    }
    return characters;
}

bool isUnicodeBlank(char32_t codePoint) {
    if (codePoint <= 32 || codePoint == static_cast<char32_t>(kByteOrderMark)) return true;
    if (codePoint > 0x10FFFF) return false;
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(codePoint))) {
    case UTF8PROC_CATEGORY_CC:  // control characters, tab and line ends among them
    case UTF8PROC_CATEGORY_ZS:  // with the two below: Unicode's white space
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
        return true;
    default:
        return false;
    }
}

std::string reverseGraphemes(std::string_view text) {
    std::string out(text.size(), '\0');
    size_t end = text.size();
    size_t clusterStart = 0;
    int32_t previous = -1;
    utf8proc_int32_t state = 0;
    auto flush = [&](size_t clusterEnd) {
        const size_t length = clusterEnd - clusterStart;
        end -= length;
        out.replace(end, length, text.data() + clusterStart, length);
        clusterStart = clusterEnd;
    };
    for (size_t at = 0; at < text.size();) {
        const Character c = characterAt(text, at);
        // A byte that is not UTF-8 stands alone and breaks any cluster.
        const bool breaks = at > 0 && (c.codePoint < 0 || previous < 0 ||
                                       utf8proc_grapheme_break_stateful(previous, c.codePoint, &state));
        if (breaks) flush(at);
        previous = c.codePoint;
        if (c.codePoint < 0) state = 0;
        at += c.length;
    }
    if (clusterStart < text.size()) flush(text.size());
    return out;
}

std::string stripUnicodeBlanks(std::string_view text) {
    std::string kept;
    bool quoted = false;
    for (size_t at = 0; at < text.size();) {
        const Character c = characterAt(text, at);
        if (quoted || !isBlank(c.codePoint)) kept += text.substr(at, c.length);
        if (c.codePoint == '\'' && (at == 0 || text[at - 1] != '\\')) quoted = !quoted;
        at += c.length;
    }
    return kept;
}

std::string comparedForm(std::string_view text, bool fold) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const Character c = characterAt(text, at);
        appendCompared(out, c, text.substr(at, c.length), fold);
        at += c.length;
    }
    return out;
}

bool hasNoLowerCase(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const Character c = characterAt(text, at);
        if (c.codePoint >= 0 && utf8proc_toupper(c.codePoint) != c.codePoint) return false;
        at += c.length;
    }
    return true;
}

ComparedText::ComparedText(std::string_view original, bool fold) : original_(original) {
    if (original.size() >= UINT32_MAX) throw std::length_error("text too long to compare");
    text_.reserve(original.size());
    origin_.reserve(original.size() + 1);
    for (size_t at = 0; at < original.size();) {
        const Character c = characterAt(original, at);
        appendCompared(text_, c, original.substr(at, c.length), fold);
        origin_.resize(text_.size(), static_cast<uint32_t>(at));
        at += c.length;
    }
    origin_.push_back(static_cast<uint32_t>(original.size()));
}

std::string_view ComparedText::originalOf(size_t start, size_t length) const {
    const size_t begin = origin_[start];
    size_t end = origin_[start + length];
    // A match that ends inside the bytes one input character gave (a
    // ligature of two letters) shows that whole character.
    if (end <= begin) end = begin + characterAt(original_, begin).length;
    return original_.substr(begin, end - begin);
}

}  // namespace numerel
