#pragma once

#include <string>
#include <string_view>

// A file as an editor saves "Unicode" text: the byte-order mark (unless
// withoutMark), then each character of an ASCII or Latin-1 text as two
// bytes, little-endian unless bigEndian is set.
inline std::string utf16Text(std::string_view latin1, bool bigEndian = false, bool withoutMark = false) {
    std::string bytes = withoutMark ? "" : bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : latin1) {
        if (bigEndian) bytes += '\0';
        bytes += c;
        if (!bigEndian) bytes += '\0';
    }
    return bytes;
}

// The four ways such a file comes, each with a name for a table of cases.
struct Utf16Form {
    const char* name;
    bool bigEndian;
    bool withoutMark;
};
inline constexpr Utf16Form kUtf16Forms[] = {
    {"LittleEndianWithMark", false, false},
    {"BigEndianWithMark", true, false},
    {"LittleEndianWithoutMark", false, true},
    {"BigEndianWithoutMark", true, true},
};
