#pragma once

#include <string>
#include <string_view>

// A file as an editor saves "Unicode" text: the byte-order mark, then each
// character of an ASCII or Latin-1 text as two bytes, little-endian unless
// bigEndian is set.
inline std::string utf16Text(std::string_view latin1, bool bigEndian = false) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : latin1) {
        if (bigEndian) bytes += '\0';
        bytes += c;
        if (!bigEndian) bytes += '\0';
    }
    return bytes;
}
