#pragma once
// The rules a plain or Unicode table reads text by, written from Unicode's
// data directly and shared by the fuzz targets' references: well-formed UTF-8,
// marks, the letters Unicode does not decompose, compatibility decomposition,
// and a plain table's ASCII reading.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <utf8proc.h>

namespace compat_reference {

// One step of well-formed UTF-8 at i: the code point and its length, or -1
// and 1 for a byte that begins no well-formed sequence.
inline std::pair<int32_t, size_t> decodeAt(std::string_view text, size_t i) {
    const auto byte = [&](size_t at) { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0; };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return {lead, 1};
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    if (length == 0) return {-1, 1};
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    if (byte(i + 1) < low || byte(i + 1) > high) return {-1, 1};
    int32_t cp = lead & (0xFF >> (length + 1));
    cp = (cp << 6) | (byte(i + 1) & 0x3F);
    for (size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return {-1, 1};
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    return {cp, length};
}

inline bool isMark(int32_t cp) {
    const auto category = utf8proc_category(cp);
    return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC || category == UTF8PROC_CATEGORY_ME;
}

// The letters Unicode does not decompose, as the program reads them.
inline const char* undecomposed(int32_t cp) {
    switch (cp) {
    case 0xC6: return "AE";
    case 0xE6: return "ae";
    case 0x152: return "OE";
    case 0x153: return "oe";
    case 0xD8: return "O";
    case 0xF8: return "o";
    case 0x141: return "L";
    case 0x142: return "l";
    case 0x110: return "D";
    case 0x111: return "d";
    case 0xDE: return "TH";
    case 0xFE: return "th";
    case 0x131: return "i";
    default: return nullptr;
    }
}

// The compatibility decomposition of a letter, when it is not the letter.
inline std::vector<int32_t> compatibilityOf(int32_t cp, bool fold) {
    if (cp < 0x80) return {};
    if (const char* ascii = undecomposed(cp)) {
        std::vector<int32_t> out;
        for (const char* c = ascii; *c; ++c) out.push_back(fold && *c >= 'A' && *c <= 'Z' ? *c + 32 : *c);
        return out;
    }
    utf8proc_int32_t parts[64];
    const auto options = static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT);
    const auto n = utf8proc_decompose_char(cp, parts, 64, options, nullptr);
    if (n < 0 || n > 64) std::abort();
    if (n == 1 && parts[0] == cp) return {};
    std::vector<int32_t> out;
    for (utf8proc_ssize_t k = 0; k < n; ++k) {
        if (const char* ascii = undecomposed(parts[k])) {
            for (const char* c = ascii; *c; ++c) out.push_back(*c);
        } else {
            out.push_back(parts[k]);
        }
    }
    if (!fold) return out;
    // Folded after the decomposition, letters only.
    std::vector<int32_t> folded;
    for (const int32_t part : out) {
        if (isMark(part)) {
            folded.push_back(part);
            continue;
        }
        utf8proc_int32_t f[64];
        const auto m = utf8proc_decompose_char(
            part, f, 64, static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_CASEFOLD), nullptr);
        if (m < 0 || m > 64) std::abort();
        folded.insert(folded.end(), f, f + m);
    }
    return folded;
}

// A plain table reads a character that compatibility makes ASCII alone as
// those characters; every other byte is itself.
inline std::string plainBytesOf(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const auto [cp, length] = decodeAt(text, i);
        std::string ascii;
        for (const int32_t part : cp < 0 ? std::vector<int32_t>{} : compatibilityOf(cp, false)) {
            if (part >= 0x80) {
                ascii.clear();
                break;
            }
            ascii += static_cast<char>(part);
        }
        out += ascii.empty() ? std::string(text.substr(i, length)) : ascii;
        i += length;
    }
    return out;
}

}  // namespace compat_reference
