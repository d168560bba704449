#include "core/unicode_text.h"

#include <algorithm>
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

bool isBlank(int32_t codePoint) { return codePoint >= 0 && isUnicodeBlank(static_cast<char32_t>(codePoint)); }

bool isMarkCategory(int32_t codePoint) {
    switch (utf8proc_category(codePoint)) {
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
        return true;
    default:
        return false;
    }
}

// The letters the Unicode library gives no decomposition, as the letters
// they are read as: o with a stroke, l with a stroke, d with a stroke,
// thorn, dotless i and the ligatures ae and oe. The one list of its kind.
struct LetterAsLetters {
    int32_t letter;
    const char* letters;
};
constexpr LetterAsLetters kLettersAsLetters[] = {
    {0x00C6, "AE"}, {0x00D8, "O"}, {0x00DE, "TH"}, {0x00E6, "ae"}, {0x00F8, "o"}, {0x00FE, "th"},
    {0x0110, "D"},  {0x0111, "d"}, {0x0131, "i"},  {0x0141, "L"},  {0x0142, "l"}, {0x0152, "OE"},
    {0x0153, "oe"},
};

const char* lettersOf(int32_t letter) {
    for (const LetterAsLetters& entry : kLettersAsLetters)
        if (entry.letter == letter) return entry.letters;
    return nullptr;
}

// Whether the compatibility decomposition, or the list above, reads a letter
// (already canonically decomposed) as other letters: ligatures, presentation
// and wide forms, ϲ as σ.
bool readsAsOtherLetters(int32_t letter) {
    if (letter < 0x80) return false;
    if (lettersOf(letter)) return true;
    utf8proc_int32_t parts[32];
    const utf8proc_ssize_t count =
        utf8proc_decompose_char(letter, parts, 32, static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT),
                                nullptr);
    return count > 0 && count <= 32 && !(count == 1 && parts[0] == letter);
}

// The ASCII characters compatibility reads a character as, or empty when it
// reads it as anything else (marks, other letters) or as itself.
std::string asciiFormOf(int32_t codePoint) {
    if (codePoint < 0x80) return {};
    if (const char* letters = lettersOf(codePoint)) return letters;
    utf8proc_int32_t parts[32];
    const utf8proc_ssize_t count = utf8proc_decompose_char(
        codePoint, parts, 32, static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT), nullptr);
    if (count < 1 || count > 32) return {};
    std::string ascii;
    for (utf8proc_ssize_t i = 0; i < count; ++i) {
        if (parts[i] >= 0x80) return {};
        ascii += static_cast<char>(parts[i]);
    }
    return ascii;
}

// Writes the plain table's form of text; place(bytes, origin) as below.
template <typename Place>
void writePlainTableForm(std::string_view text, Place&& place) {
    for (size_t at = 0; at < text.size();) {
        const Character c = characterAt(text, at);
        const std::string ascii = asciiFormOf(c.codePoint);
        place(ascii.empty() ? text.substr(at, c.length) : std::string_view(ascii), at);
        at += c.length;
    }
}

// Walks a text in its compared order: every letter (any code point that is
// not a combining mark) after canonical decomposition, case-folded with fold,
// goes to onLetter with where its input character starts; every combining
// mark goes to onMark, unfolded, after the letter it stands on; a byte that
// is not valid UTF-8 goes to onByte as it is. Marks are never folded, so a
// mark cannot become a letter (the folding of the iota subscript is ι).
// With own, a letter that compatibility reads as other letters (ﬁ as f i,
// ﻻ as ل ا) is walked as those letters, unless own holds it: a table that
// has a key for such a letter keeps it. Without own, letters are walked in
// their canonical form only, as keys are learnt.
template <typename OnLetter, typename OnMark, typename OnByte>
void walkCompared(std::string_view text, bool fold, const MarkRule* own, OnLetter&& onLetter, OnMark&& onMark,
                  OnByte&& onByte) {
    utf8proc_int32_t parts[32];
    utf8proc_int32_t folded[32];
    utf8proc_int32_t compat[32];
    const auto foldOptions = static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_CASEFOLD);
    const auto asciiLetters = [&](const char* letters, size_t at) {
        for (const char* c = letters; *c; ++c) onLetter(fold && *c >= 'A' && *c <= 'Z' ? *c + ('a' - 'A') : *c, at);
    };
    // A letter in its canonical form: folded with fold, and read as the
    // letters it stands for unless a key holds it.
    const auto letterAt = [&](int32_t letter, size_t at) {
        const bool compatible = own && readsAsOtherLetters(letter);
        const int32_t lower = fold ? utf8proc_tolower(letter) : letter;
        if (compatible && own->ownsLetter(lower)) {
            onLetter(lower, at);
            return;
        }
        if (compatible) {
            if (const char* letters = lettersOf(letter)) {
                asciiLetters(letters, at);
                return;
            }
            auto options = static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT);
            if (fold) options = static_cast<utf8proc_option_t>(options | UTF8PROC_CASEFOLD);
            const utf8proc_ssize_t n = utf8proc_decompose_char(letter, compat, 32, options, nullptr);
            for (utf8proc_ssize_t k = 0; k < n && n <= 32; ++k) {
                if (isMarkCategory(compat[k])) onMark(compat[k]);
                else if (const char* letters = lettersOf(compat[k])) asciiLetters(letters, at);
                else onLetter(compat[k], at);
            }
            return;
        }
        if (!fold) {
            onLetter(letter, at);
            return;
        }
        const utf8proc_ssize_t n = utf8proc_decompose_char(letter, folded, 32, foldOptions, nullptr);
        if (n < 0 || n > 32) {
            onLetter(letter, at);
            return;
        }
        // A letter may fold to a letter and a mark (İ to i and a dot above).
        for (utf8proc_ssize_t k = 0; k < n; ++k) {
            if (isMarkCategory(folded[k])) onMark(folded[k]);
            else onLetter(folded[k], at);
        }
    };
    for (size_t at = 0; at < text.size();) {
        const Character c = characterAt(text, at);
        if (c.codePoint < 0) {
            onByte(text[at], at);
        } else if (c.codePoint < 0x80) {
            const auto ascii = static_cast<int32_t>(c.codePoint);
            onLetter(fold && ascii >= 'A' && ascii <= 'Z' ? ascii + ('a' - 'A') : ascii, at);
        } else {
            const utf8proc_ssize_t count = utf8proc_decompose_char(c.codePoint, parts, 32, UTF8PROC_DECOMPOSE, nullptr);
            // A valid code point never fails; kept as written if it did.
            if (count < 0 || count > 32) {
                for (size_t i = 0; i < c.length; ++i) onByte(text[at + i], at);
                at += c.length;
                continue;
            }
            for (utf8proc_ssize_t i = 0; i < count; ++i) {
                if (isMarkCategory(parts[i])) onMark(parts[i]);
                else letterAt(parts[i], at);
            }
        }
        at += c.length;
    }
}

// Writes the compared form of text; place(bytes, origin) takes each piece
// with where its input character starts.
// With spelling, every mark is kept and a stray byte stays itself: two
// spellings are told apart, nothing is matched against keys.
template <typename Place>
void writeCompared(std::string_view text, bool fold, const MarkRule& rule, bool spelling, Place&& place) {
    int32_t letter = -1;  // the letter the next marks stand on; -1 for none
    size_t letterOrigin = 0;
    std::vector<int32_t> pending;
    // The marks of the letter that kept ones, as a set: in code point order,
    // each once. Given the letter's origin, so a match that ends among them
    // shows the letter.
    const auto placeMarks = [&] {
        if (pending.empty()) return;
        std::sort(pending.begin(), pending.end());
        pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
        for (const int32_t mark : pending) {
            utf8proc_uint8_t bytes[4];
            const utf8proc_ssize_t length = utf8proc_encode_char(mark, bytes);
            place(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)), letterOrigin);
        }
        pending.clear();
    };
    walkCompared(
        text, fold, &rule,
        [&](int32_t codePoint, size_t origin) {
            placeMarks();
            utf8proc_uint8_t bytes[4];
            const utf8proc_ssize_t length = utf8proc_encode_char(codePoint, bytes);
            place(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)), origin);
            letter = codePoint;
            letterOrigin = origin;
        },
        [&](int32_t mark) {
            if (letter >= 0 && (spelling || rule.keeps(letter, mark))) pending.push_back(mark);
        },
        [&](char byte, size_t origin) {
            // Each stray byte becomes FF, which no UTF-8 key holds: two stray
            // bytes side by side (D7 91 once a mark between them is dropped)
            // must not read as the letter ב.
            placeMarks();
            place(spelling ? std::string_view(&byte, 1) : std::string_view("\xFF"), origin);
            letter = -1;
        });
    placeMarks();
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

bool holdsRightToLeftLetter(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const Character c = characterAt(text, at);
        at += c.length;
        if (c.codePoint < 0x80) continue;
        const auto bidi = utf8proc_get_property(c.codePoint)->bidi_class;
        if (bidi == UTF8PROC_BIDI_CLASS_R || bidi == UTF8PROC_BIDI_CLASS_AL) return true;
    }
    return false;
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

bool isCombiningMark(int32_t codePoint) {
    return codePoint >= 0 && codePoint <= 0x10FFFF && isMarkCategory(codePoint);
}

void MarkRule::learn(std::string_view key, bool fold) {
    int32_t letter = -1;
    walkCompared(
        key, fold, nullptr, [&](int32_t codePoint, size_t) { letter = codePoint; },
        [&](int32_t mark) {
            if (letter < 0) return;
            const std::pair<int32_t, int32_t> entry{letter, mark};
            const auto at = std::lower_bound(kept_.begin(), kept_.end(), entry);
            if (at == kept_.end() || *at != entry) kept_.insert(at, entry);
        },
        [&](char, size_t) { letter = -1; });
    // The letters the key holds that compatibility would read otherwise,
    // before any folding splits them (ﬁ folds to f i).
    utf8proc_int32_t parts[32];
    for (size_t at = 0; at < key.size();) {
        const Character c = characterAt(key, at);
        at += c.length;
        if (c.codePoint < 0x80) continue;
        const utf8proc_ssize_t count = utf8proc_decompose_char(c.codePoint, parts, 32, UTF8PROC_DECOMPOSE, nullptr);
        for (utf8proc_ssize_t i = 0; i < count && count <= 32; ++i) {
            if (isMarkCategory(parts[i]) || !readsAsOtherLetters(parts[i])) continue;
            const int32_t own = fold ? utf8proc_tolower(parts[i]) : parts[i];
            const auto place = std::lower_bound(ownLetters_.begin(), ownLetters_.end(), own);
            if (place == ownLetters_.end() || *place != own) ownLetters_.insert(place, own);
        }
    }
}

bool MarkRule::ownsLetter(int32_t letter) const {
    return std::binary_search(ownLetters_.begin(), ownLetters_.end(), letter);
}

bool MarkRule::keeps(int32_t letter, int32_t mark) const {
    return std::binary_search(kept_.begin(), kept_.end(), std::pair<int32_t, int32_t>{letter, mark});
}

std::string comparedForm(std::string_view text, bool fold, const MarkRule& marks) {
    std::string out;
    out.reserve(text.size());
    writeCompared(text, fold, marks, false, [&](std::string_view bytes, size_t) { out += bytes; });
    return out;
}

std::string plainTableForm(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    writePlainTableForm(text, [&](std::string_view bytes, size_t) { out += bytes; });
    return out;
}

bool changesInPlainTable(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const Character c = characterAt(text, at);
        if (!asciiFormOf(c.codePoint).empty()) return true;
        at += c.length;
    }
    return false;
}

std::string spellingForm(std::string_view text, bool fold, const MarkRule& rule) {
    std::string out;
    out.reserve(text.size());
    writeCompared(text, fold, rule, true, [&](std::string_view bytes, size_t) { out += bytes; });
    return out;
}

bool makesCaseSensitive(std::string_view key) {
    bool upper = false;
    for (size_t at = 0; at < key.size();) {
        const Character c = characterAt(key, at);
        at += c.length;
        if (c.codePoint < 0) continue;
        switch (utf8proc_category(c.codePoint)) {
        case UTF8PROC_CATEGORY_LL:
            return false;
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LT:
            upper = true;
            break;
        default:
            break;
        }
    }
    return upper;
}

ComparedText::ComparedText(std::string_view original, bool fold, const MarkRule& marks) : original_(original) {
    if (original.size() >= UINT32_MAX) throw std::length_error("text too long to compare");
    text_.reserve(original.size());
    origin_.reserve(original.size() + 1);
    writeCompared(original, fold, marks, false, [&](std::string_view bytes, size_t origin) {
        text_ += bytes;
        origin_.resize(text_.size(), static_cast<uint32_t>(origin));
    });
    origin_.push_back(static_cast<uint32_t>(original.size()));
}

ComparedText ComparedText::forPlainTable(std::string_view original) {
    if (original.size() >= UINT32_MAX) throw std::length_error("text too long to compare");
    ComparedText compared;
    compared.original_ = original;
    compared.text_.reserve(original.size());
    compared.origin_.reserve(original.size() + 1);
    writePlainTableForm(original, [&](std::string_view bytes, size_t origin) {
        compared.text_ += bytes;
        compared.origin_.resize(compared.text_.size(), static_cast<uint32_t>(origin));
    });
    compared.origin_.push_back(static_cast<uint32_t>(original.size()));
    return compared;
}

std::string_view ComparedText::originalOf(size_t start, size_t length) const {
    const size_t begin = origin_[start];
    // A match that ends inside the bytes one input character gave (a
    // ligature of two letters), or among the marks kept on its last letter,
    // shows that character whole with its marks.
    size_t next = start + length;
    while (length > 0 && next < text_.size() && origin_[next] == origin_[next - 1]) ++next;
    size_t end = origin_[next];
    if (end <= begin) end = begin + characterAt(original_, begin).length;
    return original_.substr(begin, end - begin);
}

}  // namespace numerel
