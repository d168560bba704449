#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/table.h"
#include "core/unicode_text.h"

// A key matches a slice of the same length, byte for byte, or with case
// ignored for the letters A to Z alone.
inline bool plainMatch(std::string_view slice, std::string_view key, bool caseSensitive) {
    if (slice.size() != key.size()) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        char a = slice[i], b = key[i];
        if (!caseSensitive) {
            if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
            if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        }
        if (a != b) return false;
    }
    return true;
}

// The evaluation scan as plainly as it can be written: every key tried at
// every position, in list order, the first match added and consumed. The
// reference the indexed scans are checked and measured against. overflow,
// when given, is set once a partial total leaves the signed 32-bit range.
// keys is any list whose keys read as string views.
template <typename Keys, typename ValueOf>
int64_t plainScan(std::string_view text, const Keys& keys, bool caseSensitive, ValueOf&& valueOf,
                  bool* overflow = nullptr) {
    int64_t total = 0;
    for (size_t pos = 0; pos < text.size(); ++pos) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const std::string_view key = keys[k];
            if (key.empty()) continue;
            const std::string_view slice = text.substr(pos, key.size());
            if (plainMatch(slice, key, caseSensitive)) {
                total += valueOf(k);
                if (overflow && (total > INT32_MAX || total < INT32_MIN)) *overflow = true;
                pos += slice.size() - 1;
                break;
            }
        }
    }
    return total;
}

// A Unicode table compares its keys' compared forms with the text's, folded
// already where the case rule allows.
inline int64_t plainScan(std::string_view text, const numerel::EvalTable& table) {
    const auto valueOf = [&](size_t k) { return table.Values[k]; };
    if (table.Unicode)
        return plainScan(numerel::comparedForm(text, table), table.MatchKeys, true, valueOf);
    return plainScan(text, table.KeyList, table.CaseSensitive, valueOf);
}
