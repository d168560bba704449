// Arbitrary bytes as a font map file, and its own lines as words to show:
// the keys come longest first, and MapFont gives what trying every key in
// order would give, reversed for right to left.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/lines.h"
#include "reports/font_map.h"

using namespace numerel;

namespace {

std::string mapByTryingEveryKey(const FontMap& map, std::string_view text) {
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
    if (map.MapRightToLeft()) std::reverse(out.begin(), out.end());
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
    size_t checked = 0;
    for (const auto& line : lines) {
        if (++checked > 32) break;
        const std::string_view word = std::string_view(line).substr(0, 128);
        if (map.MapFont(word) != mapByTryingEveryKey(map, word)) std::abort();
    }
    const std::string_view whole = bytes.substr(0, 256);
    if (map.MapFont(whole) != mapByTryingEveryKey(map, whole)) std::abort();
    return 0;
}
