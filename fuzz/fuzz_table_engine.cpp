// Arbitrary bytes as a table file and a text: loading either succeeds or fails
// with one of the program's errors, and both evaluation entries give what a
// plain scan (every key tried at every position, no key index) gives. The
// table is read here by the format's own rules, sharing no code with the
// loader: lines cut at CR LF, CR or LF, a NUL ending the text, value lines
// split at their first "=", blanks stripped outside quotes, keys ordered
// longest first with equal lengths in file order, values read as decimal or
// "$" and hexadecimal, the case rule; the loader's keys and values must come
// out the same, in the same order, and the scan runs over the keys read
// here. For a Unicode table the letter rules it scans under are written here
// too: canonical decomposition, folding of letters only (never of marks),
// the marks each letter's keys carry kept as a set, the case rule by
// category, and compatibility decomposition of the letters no key holds (in
// a plain table, of the characters it reads as ASCII alone). The table's
// options (numbers, positions in words, letters and words added, squared,
// digital root) are read from its notes and worked here from their rules
// too. The seeds hold Hebrew, Greek and Russian tables with pointed text and
// keys that carry marks, tables with each option, and ligatures,
// presentation forms and wide letters beside keys of their own.
#include <algorithm>
#include <cctype>
#include <optional>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <utf8proc.h>

#include "core/engine.h"
#include "core/errors.h"
#include "core/lines.h"
#include "core/table.h"
#include "fuzz/compat_reference.h"

using namespace numerel;

namespace {

using namespace compat_reference;

struct Reference {
    int64_t total = 0;
    bool overflow = false;  // some step left the signed 32-bit range
};

bool outOfRange(int64_t value) { return value > INT32_MAX || value < INT32_MIN; }

// A text as the reference compares it: letters (code points, or -1 - byte
// for a byte that is not UTF-8), each with the marks that stand on it.
struct Letter {
    int32_t cp;
    std::vector<int32_t> marks;
};

// own: the letters (folded to small ones with fold) the table's keys hold
// that compatibility would read as others; none while the keys are read.
std::vector<Letter> lettersOf(std::string_view text, bool fold, const std::set<int32_t>* own = nullptr) {
    std::vector<Letter> letters;
    const auto addLetter = [&](int32_t cp) { letters.push_back({cp, {}}); };
    const auto addMark = [&](int32_t cp) {
        if (!letters.empty() && letters.back().cp >= 0) letters.back().marks.push_back(cp);
    };
    for (size_t i = 0; i < text.size();) {
        const auto [cp, length] = decodeAt(text, i);
        i += length;
        if (cp < 0) {
            letters.push_back({-1 - static_cast<unsigned char>(text[i - 1]), {}});
            continue;
        }
        utf8proc_int32_t parts[64];
        const auto n = utf8proc_decompose_char(cp, parts, 64, UTF8PROC_DECOMPOSE, nullptr);
        if (n < 0 || n > 64) std::abort();
        for (utf8proc_ssize_t k = 0; k < n; ++k) {
            if (isMark(parts[k])) {
                addMark(parts[k]);
                continue;
            }
            if (own) {
                const std::vector<int32_t> compatible = compatibilityOf(parts[k], fold);
                const int32_t small = fold ? utf8proc_tolower(parts[k]) : parts[k];
                if (!compatible.empty() && own->count(small)) {
                    addLetter(small);
                    continue;
                }
                if (!compatible.empty()) {
                    for (const int32_t part : compatible) {
                        if (isMark(part)) addMark(part);
                        else addLetter(part);
                    }
                    continue;
                }
            }
            if (!fold) {
                addLetter(parts[k]);
                continue;
            }
            utf8proc_int32_t folded[64];
            const auto m = utf8proc_decompose_char(
                parts[k], folded, 64, static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_CASEFOLD), nullptr);
            if (m < 0 || m > 64) std::abort();
            for (utf8proc_ssize_t f = 0; f < m; ++f) {
                if (isMark(folded[f])) addMark(folded[f]);
                else addLetter(folded[f]);
            }
        }
    }
    return letters;
}

// A table as read here: keys in the order the format gives, their value
// texts and integers, and the case rule.
struct OwnTable {
    std::vector<std::string> keys;
    std::vector<std::string> valueTexts;
    std::vector<int64_t> values;
    bool unicode = false;
    bool caseSensitive = false;
    bool error = false;  // a value that is not an integer, or over 200 values
    // The option notes.
    bool countNumbers = false, plusLetters = false, plusWords = false, squared = false, digitalRoot = false;
    int position = 0;  // 1 from the start, 2 from the end; the first note written counts
};

// The letter rules of a Unicode table, worked out from its keys.
struct LetterRules {
    bool fold = true;
    std::set<int32_t> own;                       // letters a key holds that compatibility changes
    std::set<std::pair<int32_t, int32_t>> kept;  // (letter, mark) some key carries
    std::vector<std::vector<Letter>> keys;       // in the table's order
};

// Only the kept marks of each letter, as a set.
void keepMarks(std::vector<Letter>& letters, const LetterRules& rules) {
    for (Letter& letter : letters) {
        std::set<int32_t> marks;
        for (const int32_t mark : letter.marks)
            if (rules.kept.count({letter.cp, mark})) marks.insert(mark);
        letter.marks.assign(marks.begin(), marks.end());
    }
}

bool sameLetter(const Letter& a, const Letter& b) { return a.cp == b.cp && a.marks == b.marks; }

LetterRules rulesOf(const OwnTable& table) {
    LetterRules rules;
    // Case-sensitive when a key holds an upper- or title-case letter and no
    // lower-case one.
    for (const std::string& key : table.keys) {
        bool upper = false, lower = false;
        for (size_t i = 0; i < key.size();) {
            const auto [cp, length] = decodeAt(key, i);
            i += length;
            if (cp < 0) continue;
            const auto category = utf8proc_category(cp);
            upper = upper || category == UTF8PROC_CATEGORY_LU || category == UTF8PROC_CATEGORY_LT;
            lower = lower || category == UTF8PROC_CATEGORY_LL;
        }
        if (upper && !lower) rules.fold = false;
    }
    for (const std::string& key : table.keys) {
        for (const Letter& letter : lettersOf(key, rules.fold))
            for (const int32_t mark : letter.marks) rules.kept.insert({letter.cp, mark});
        for (size_t i = 0; i < key.size();) {
            const auto [cp, length] = decodeAt(key, i);
            i += length;
            if (cp < 0x80) continue;
            utf8proc_int32_t parts[64];
            const auto n = utf8proc_decompose_char(cp, parts, 64, UTF8PROC_DECOMPOSE, nullptr);
            for (utf8proc_ssize_t k = 0; k < n; ++k)
                if (!isMark(parts[k]) && !compatibilityOf(parts[k], false).empty())
                    rules.own.insert(rules.fold ? utf8proc_tolower(parts[k]) : parts[k]);
        }
    }
    for (const std::string& key : table.keys) rules.keys.push_back(lettersOf(key, rules.fold, &rules.own));
    for (auto& key : rules.keys) keepMarks(key, rules);
    return rules;
}

// What the options count beside a side's total.
struct SideScan {
    int64_t total = 0;
    int64_t letters = 0;
    int64_t words = 0;
};

bool isSeparatorPoint(int32_t cp) {
    return cp == ' ' || cp == '\t' || cp == '\r' || cp == '\n' || cp == '-' || cp == 0xA0 || cp == 0x5BE ||
           cp == 0x2010 || cp == 0x2011;
}

// The scan with the table's options, written from their rules over units
// (a Unicode table's letters or a plain table's bytes): first the side is
// cut into its letters (each a key's match), numbers and words; then each
// letter's value is weighted by its place in its word, counted once its
// word's letters are known. keyAt(pos) gives the first key matching at pos
// and the units it covers (0 for none); digitAt(pos) the digit there or -1,
// and whether a number may go on past it; separatorAt(pos) the units of a
// word separator there (0 for none).
template <typename KeyAt, typename DigitAt, typename SeparatorAt>
SideScan scanUnits(size_t size, const OwnTable& table, KeyAt&& keyAt, DigitAt&& digitAt, SeparatorAt&& separatorAt,
                   bool* overflow) {
    struct Piece {
        bool letter;
        int64_t value;
        size_t word;
    };
    std::vector<Piece> pieces;
    size_t word = 0;
    bool wordHasPieces = false;
    for (size_t pos = 0; pos < size;) {
        if (table.countNumbers && digitAt(pos).first >= 0) {
            int64_t number = 0;
            for (;;) {
                const auto [digit, goesOn] = digitAt(pos);
                if (digit < 0) break;
                number = std::min<int64_t>(number * 10 + digit, int64_t{INT32_MAX} + 1);
                ++pos;
                if (!goesOn || pos == size) break;
            }
            if (number > INT32_MAX) *overflow = true;
            pieces.push_back({false, number, word});
            wordHasPieces = true;
            continue;
        }
        const auto [key, length] = keyAt(pos);
        if (length > 0) {
            pieces.push_back({true, table.values[key], word});
            wordHasPieces = true;
            pos += length;
            continue;
        }
        const size_t separator = separatorAt(pos);
        if (separator > 0 && wordHasPieces) {
            ++word;
            wordHasPieces = false;
        }
        pos += separator > 0 ? separator : 1;
    }
    SideScan side;
    side.words = static_cast<int64_t>(word) + (wordHasPieces ? 1 : 0);
    std::vector<int64_t> lettersInWord(word + 1, 0);
    for (const Piece& piece : pieces)
        if (piece.letter) ++lettersInWord[piece.word];
    std::vector<int64_t> seen(word + 1, 0);
    for (const Piece& piece : pieces) {
        int64_t factor = 1;
        if (piece.letter) {
            ++side.letters;
            const int64_t place = ++seen[piece.word];
            if (table.position == 1) factor = place;
            if (table.position == 2) factor = lettersInWord[piece.word] - place + 1;
        }
        const int64_t added = piece.value * factor;
        side.total += added;
        if (outOfRange(added) || outOfRange(side.total)) *overflow = true;
    }
    return side;
}

// The plain scan over letters: at each letter every key tried in the
// table's order, a key matching when its letters, marks as sets, equal the
// text's; the first match counts and is consumed, else the letter skipped.
// A key's last letter may carry fewer marks than the text's when the text's
// other marks are the larger ones (the compared form lists marks by code
// point, so a key's marks must be the text's first ones). A digit that
// carries marks ends its number.
SideScan scanLetters(std::string_view side, const OwnTable& table, const LetterRules& rules, bool* overflow) {
    std::vector<Letter> text = lettersOf(side, rules.fold, &rules.own);
    keepMarks(text, rules);
    const auto keyAt = [&](size_t pos) -> std::pair<size_t, size_t> {
        for (size_t k = 0; k < rules.keys.size(); ++k) {
            const auto& key = rules.keys[k];
            if (key.empty() || key.size() > text.size() - pos) continue;
            bool same = true;
            for (size_t i = 0; i + 1 < key.size() && same; ++i) same = sameLetter(key[i], text[pos + i]);
            const Letter& last = key.back();
            const Letter& here = text[pos + key.size() - 1];
            same = same && last.cp == here.cp && last.marks.size() <= here.marks.size() &&
                   std::equal(last.marks.begin(), last.marks.end(), here.marks.begin());
            if (same) return {k, key.size()};
        }
        return {0, 0};
    };
    const auto digitAt = [&](size_t pos) -> std::pair<int, bool> {
        const Letter& letter = text[pos];
        if (letter.cp < '0' || letter.cp > '9') return {-1, false};
        return {letter.cp - '0', letter.marks.empty()};
    };
    const auto separatorAt = [&](size_t pos) -> size_t { return isSeparatorPoint(text[pos].cp) ? 1 : 0; };
    return scanUnits(text.size(), table, keyAt, digitAt, separatorAt, overflow);
}

// A plain table: bytes, a..z and A..Z equal unless the table is case-sensitive.
SideScan scanBytes(std::string_view typed, const OwnTable& table, bool* overflow) {
    const std::string bytes = plainBytesOf(typed);
    const std::string_view side = bytes;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    const auto keyAt = [&](size_t pos) -> std::pair<size_t, size_t> {
        for (size_t k = 0; k < table.keys.size(); ++k) {
            const std::string& key = table.keys[k];
            if (key.empty() || key.size() > side.size() - pos) continue;
            bool same = true;
            for (size_t i = 0; i < key.size() && same; ++i)
                same = table.caseSensitive ? key[i] == side[pos + i] : lower(key[i]) == lower(side[pos + i]);
            if (same) return {k, key.size()};
        }
        return {0, 0};
    };
    const auto digitAt = [&](size_t pos) -> std::pair<int, bool> {
        if (side[pos] < '0' || side[pos] > '9') return {-1, false};
        return {side[pos] - '0', true};
    };
    const auto separatorAt = [&](size_t pos) -> size_t {
        const auto [cp, length] = decodeAt(side, pos);
        return isSeparatorPoint(cp) ? length : 0;
    };
    return scanUnits(side.size(), table, keyAt, digitAt, separatorAt, overflow);
}

SideScan scanSide(std::string_view side, const OwnTable& table, const LetterRules* rules, bool* overflow) {
    return rules ? scanLetters(side, table, *rules, overflow) : scanBytes(side, table, overflow);
}

// Characters of a side as the percent form counts them in a Unicode table:
// a well-formed UTF-8 sequence is one, any other byte is one.
size_t sideLength(std::string_view side, const OwnTable& table) {
    if (!table.unicode) return side.size();
    size_t count = 0;
    for (size_t i = 0; i < side.size(); ++count) i += decodeAt(side, i).second;
    return count;
}

// The percent form as the rules state it, over the plain scan: the text is
// split at its first "%", the left part's value times the right part's
// length plus the right part's value (through the rule again) times the
// left part's length. Worked from the right end, so many "%" do not nest.
// Then the options that act on the whole total: the letters and words of
// every part added, squared, the digital root.
Reference referenceTotal(std::string_view text, const OwnTable& table, const LetterRules* rules) {
    Reference r;
    std::vector<size_t> percents;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '%') percents.push_back(i);
    const size_t lastStart = percents.empty() ? 0 : percents.back() + 1;
    const SideScan last = scanSide(text.substr(lastStart), table, rules, &r.overflow);
    r.total = last.total;
    int64_t letters = last.letters, words = last.words;
    for (size_t level = percents.size(); level-- > 0 && !r.overflow;) {
        const size_t start = level == 0 ? 0 : percents[level - 1] + 1;
        const std::string_view left = text.substr(start, percents[level] - start);
        const auto rightLength = static_cast<int64_t>(sideLength(text.substr(percents[level] + 1), table));
        const SideScan leftScan = scanSide(left, table, rules, &r.overflow);
        letters += leftScan.letters;
        words += leftScan.words;
        const int64_t a = leftScan.total * rightLength;
        const int64_t b = r.total * static_cast<int64_t>(sideLength(left, table));
        r.total = a + b;
        r.overflow = r.overflow || outOfRange(a) || outOfRange(b) || outOfRange(r.total);
    }
    if (r.overflow) return r;
    if (table.plusLetters) r.total += letters;
    r.overflow = r.overflow || outOfRange(r.total);
    if (table.plusWords) r.total += words;
    r.overflow = r.overflow || outOfRange(r.total);
    if (r.overflow) return r;
    if (table.squared) r.total *= r.total;
    r.overflow = r.overflow || outOfRange(r.total);
    if (table.digitalRoot && !r.overflow && r.total != 0) {
        const int64_t magnitude = r.total < 0 ? -r.total : r.total;
        const int64_t root = 1 + (magnitude - 1) % 9;
        r.total = r.total < 0 ? -root : root;
    }
    return r;
}

// ---------------------------------------------------------------- the table read here

std::vector<std::string> ownLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open) lines.push_back(line);
    return lines;
}

bool validUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto [cp, length] = decodeAt(text, i);
        if (cp < 0) return false;
        i += length;
    }
    return true;
}

// Characters 33 to 126 and every one inside quotes; a quote not after a
// backslash opens or closes a quoted stretch.
std::string stripBlanks(std::string_view text) {
    std::string kept;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (quoted || (c >= 33 && c <= 126)) kept += text[i];
        if (c == '\'' && (i == 0 || text[i - 1] != '\\')) quoted = !quoted;
    }
    return kept;
}

// A Unicode table's blanks: controls, space, Unicode white space, the byte-order mark.
bool unicodeBlank(int32_t cp) {
    if (cp <= 32 || cp == 0xFEFF) return true;
    switch (utf8proc_category(cp)) {
        case UTF8PROC_CATEGORY_CC:
        case UTF8PROC_CATEGORY_ZS:
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP: return true;
        default: return false;
    }
}

std::string stripUnicode(std::string_view text) {
    std::string kept;
    bool quoted = false;
    for (size_t i = 0; i < text.size();) {
        const auto [cp, length] = decodeAt(text, i);
        if (quoted || !unicodeBlank(cp)) kept += text.substr(i, length);
        if (cp == '\'' && (i == 0 || text[i - 1] != '\\')) quoted = !quoted;
        i += length;
    }
    return kept;
}

// A value text: an optional sign and decimal digits, or "$" and hexadecimal
// digits, in the signed 32-bit range.
std::optional<int64_t> valueOf(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    if (text[0] == '$') {
        if (text.size() == 1) return std::nullopt;
        for (const char c : text.substr(1)) {
            if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
            value = value * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
            if (value > INT32_MAX) return std::nullopt;
        }
        return value;
    }
    const bool negative = text[0] == '-';
    if (text[0] == '+' || text[0] == '-') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > int64_t{INT32_MAX} + 1) return std::nullopt;
    }
    value = negative ? -value : value;
    if (outOfRange(value)) return std::nullopt;
    return value;
}

size_t utf8Length(int32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

// The table's text cut into its entries, in the order the format gives.
OwnTable readOwnTable(std::string_view bytes) {
    // UTF-16 is decoded as the program decodes it; everything after that is read here.
    bool fromUtf16 = false;
    const std::string decoded = tableText(std::string(bytes), &fromUtf16);
    std::string_view text = fromUtf16 ? std::string_view(decoded) : bytes;
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
    const std::vector<std::string> lines = ownLines(text);

    OwnTable table;
    bool letter = false, foldNote = false, allUtf8 = true;
    size_t valueLines = 0, notUtf8 = 0;
    for (const std::string& line : lines) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            std::string note = stripBlanks(line);
            for (char& c : note) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (note == "[foldaccents]") foldNote = true;
            if (note == "[countnumbers]") table.countNumbers = true;
            if (note == "[plusletters]") table.plusLetters = true;
            if (note == "[pluswords]") table.plusWords = true;
            if (note == "[squared]") table.squared = true;
            if (note == "[digitalroot]") table.digitalRoot = true;
            if (note == "[timesposition]" && table.position == 0) table.position = 1;
            if (note == "[timespositionfromend]" && table.position == 0) table.position = 2;
            continue;
        }
        ++valueLines;
        const bool utf8 = validUtf8(line);
        if (!utf8) ++notUtf8, allUtf8 = false;
        if (!utf8 || letter) continue;
        const std::string_view key = std::string_view(line).substr(0, equals);
        for (size_t i = 0; i < key.size();) {
            const auto [cp, length] = decodeAt(key, i);
            if (cp > 127 && cp != 0xFEFF) letter = true;
            i += length;
        }
    }
    table.unicode = (letter && notUtf8 * 2 < valueLines) || (foldNote && allUtf8);

    for (const std::string& line : lines) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        if (table.unicode && !validUtf8(line)) continue;
        const std::string_view keyText = std::string_view(line).substr(0, equals);
        std::string key = table.unicode ? stripUnicode(keyText) : stripBlanks(keyText);
        if (key.empty()) continue;
        if (table.unicode && lettersOf(key, false).empty()) continue;  // marks alone
        table.keys.push_back(std::move(key));
        table.valueTexts.push_back(stripBlanks(std::string_view(line).substr(equals + 1)));
    }
    if (table.keys.size() > kMaxTableValues) table.error = true;
    for (const std::string& text : table.valueTexts) {
        const std::optional<int64_t> value = valueOf(text);
        if (!value) table.error = true;
        table.values.push_back(value.value_or(0));
    }
    if (table.error) return table;

    // Longest first, equal lengths in file order; a Unicode table measures
    // each key's compared form (its letters and the marks that count).
    std::vector<size_t> lengths;
    if (table.unicode) {
        const LetterRules rules = rulesOf(table);
        table.caseSensitive = !rules.fold;
        for (const auto& key : rules.keys) {
            size_t length = 0;
            for (const Letter& l : key) {
                length += utf8Length(l.cp);
                for (const int32_t mark : l.marks) length += utf8Length(mark);
            }
            lengths.push_back(length);
        }
    } else {
        for (const std::string& key : table.keys) {
            lengths.push_back(key.size());
            if (std::none_of(key.begin(), key.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
                table.caseSensitive = true;
        }
    }
    std::vector<size_t> order(table.keys.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lengths[a] > lengths[b]; });
    OwnTable sorted = table;
    for (size_t i = 0; i < order.size(); ++i) {
        sorted.keys[i] = table.keys[order[i]];
        sorted.valueTexts[i] = table.valueTexts[order[i]];
        sorted.values[i] = table.values[order[i]];
    }
    return sorted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t tableLength = std::min<size_t>(size - 2, (size_t{data[0]} << 8) | data[1]);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::string_view tableBytes = bytes.substr(0, tableLength);
    const std::string_view text = bytes.substr(tableLength);

    const OwnTable own = readOwnTable(tableBytes);
    EvalTable table;
    try {
        table = buildEvalTable(tableLines(tableBytes));
    } catch (const RangeCheckError&) {
        if (!own.error) std::abort();
        return 0;
    } catch (const ConvertError&) {
        if (!own.error) std::abort();
        return 0;
    }
    // The loader's table is the one read here, key by key, in the same order.
    if (own.error || table.KeyList != own.keys || table.ValueList != own.valueTexts ||
        table.Unicode != own.unicode || table.CaseSensitive != own.caseSensitive)
        std::abort();
    for (size_t i = 0; i < own.values.size(); ++i)
        if (table.Values[i] != own.values[i]) std::abort();
    if (table.Unicode && table.MatchKeys.size() != table.KeyList.size()) std::abort();
    for (const auto& key : table.MatchKeys)
        if (key.empty()) std::abort();

    LetterRules rules;
    if (own.unicode) rules = rulesOf(own);
    const Reference reference = referenceTotal(text, own, own.unicode ? &rules : nullptr);
    int32_t plain = 0;
    bool plainOverflow = false;
    try {
        plain = funcEvaluate(text, table);
    } catch (const IntegerOverflow&) {
        plainOverflow = true;
    }
    if (plainOverflow != reference.overflow || (!plainOverflow && plain != reference.total)) std::abort();
    DecisionLog log;
    try {
        const int32_t logged = funcEvaluateLogged(text, table, log);
        if (plainOverflow || logged != plain) std::abort();
    } catch (const IntegerOverflow&) {
        if (!plainOverflow || !log.empty()) std::abort();
    }
    // Each match line quotes a stretch of the input as typed; the steps of
    // the options after the scan name their note instead.
    const auto isOptionStep = [&](const std::string& line) {
        for (const std::string_view note : {kPlusLettersNote, kPlusWordsNote, kSquaredNote, kDigitalRootNote})
            if (line.rfind(std::string(note) + " ", 0) == 0) return true;
        return false;
    };
    for (const std::string& line : log) {
        if (line.empty() || line[0] != '[' || isOptionStep(line)) continue;
        const size_t close = line.rfind("] ");
        if (close == std::string::npos || text.find(std::string_view(line).substr(1, close - 1)) == std::string_view::npos)
            std::abort();
    }
    // The streamed entry hands over the same lines as the logged one.
    if (!plainOverflow) {
        size_t at = 0;
        bool same = true;
        const int32_t streamed = funcEvaluateStreamed(text, table, [&](std::string_view line) {
            same = same && at < log.size() && log[at] == line;
            ++at;
        });
        if (!same || at != log.size() || streamed != plain) std::abort();
    }
    return 0;
}
