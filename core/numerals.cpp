#include "core/numerals.h"

#include <vector>

#include <utf8proc.h>

#include "core/text.h"

namespace numerel {

namespace {

constexpr char32_t kGeresh = 0x05F3;
constexpr char32_t kGershayim = 0x05F4;
constexpr char32_t kGreekNumeralSign = 0x0374;       // ʹ after the last letter
constexpr char32_t kGreekLowerNumeralSign = 0x0375;  // ͵ before a thousand
constexpr char32_t kModifierPrime = 0x02B9;          // what ʹ is canonically

// The letters of the units, tens and hundreds (one to nine each).
constexpr char32_t kHebrewUnits[] = {0x05D0, 0x05D1, 0x05D2, 0x05D3, 0x05D4, 0x05D5, 0x05D6, 0x05D7, 0x05D8};
constexpr char32_t kHebrewTens[] = {0x05D9, 0x05DB, 0x05DC, 0x05DE, 0x05E0, 0x05E1, 0x05E2, 0x05E4, 0x05E6};
constexpr char32_t kHebrewHundreds[] = {0x05E7, 0x05E8, 0x05E9, 0x05EA};  // ק ר ש ת

constexpr char32_t kGreekUnits[] = {0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03DB, 0x03B6, 0x03B7, 0x03B8};
constexpr char32_t kGreekTens[] = {0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF, 0x03C0, 0x03DF};
constexpr char32_t kGreekHundreds[] = {0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7, 0x03C8, 0x03C9, 0x03E1};

void appendUtf8(std::string& out, char32_t codePoint) {
    utf8proc_uint8_t bytes[4];
    const utf8proc_ssize_t length = utf8proc_encode_char(static_cast<utf8proc_int32_t>(codePoint), bytes);
    out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
}

// The letters of 1 to 999, without marks.
std::vector<char32_t> hebrewLetters(int64_t n) {
    std::vector<char32_t> letters;
    for (int64_t hundreds = n / 100; hundreds > 0;) {
        const int64_t step = hundreds >= 4 ? 4 : hundreds;
        letters.push_back(kHebrewHundreds[step - 1]);
        hundreds -= step;
    }
    const int64_t rest = n % 100;
    // 15 and 16 are written 9 + 6 and 9 + 7, not as letters of the divine name.
    if (rest == 15 || rest == 16) {
        letters.push_back(kHebrewUnits[8]);
        letters.push_back(kHebrewUnits[rest - 10]);
        return letters;
    }
    if (rest >= 10) letters.push_back(kHebrewTens[rest / 10 - 1]);
    if (rest % 10 > 0) letters.push_back(kHebrewUnits[rest % 10 - 1]);
    return letters;
}

std::string markedHebrew(const std::vector<char32_t>& letters, NumeralMarks marks) {
    std::string out;
    for (size_t i = 0; i < letters.size(); ++i) {
        const bool last = i + 1 == letters.size();
        if (last && letters.size() > 1) {
            if (marks == NumeralMarks::Hebrew) appendUtf8(out, kGershayim);
            if (marks == NumeralMarks::Ascii) out += '"';
        }
        appendUtf8(out, letters[i]);
        if (last && letters.size() == 1) {
            if (marks == NumeralMarks::Hebrew) appendUtf8(out, kGeresh);
            if (marks == NumeralMarks::Ascii) out += '\'';
        }
    }
    return out;
}

// What a character of a numeral is: a letter with its value, a mark that
// says "thousands" (before the letter in Greek, after it in Hebrew), a mark
// that only ends a numeral, or nothing a numeral holds.
enum class Script { None, Hebrew, Greek };
enum class Kind { Letter, ThousandsBefore, ThousandsOrEndAfter, EndMark, Other };

struct Sign {
    Kind kind = Kind::Other;
    Script script = Script::None;
    int value = 0;
};

int indexIn(const char32_t (&letters)[9], char32_t codePoint) {
    for (int i = 0; i < 9; ++i)
        if (letters[i] == codePoint) return i + 1;
    return 0;
}

Sign signOf(char32_t c) {
    switch (c) {
    case kGeresh:
    case U'\'':
        return {Kind::ThousandsOrEndAfter, Script::None, 0};
    case kGershayim:
    case U'"':
        return {Kind::EndMark, Script::Hebrew, 0};
    case kGreekNumeralSign:
    case kModifierPrime:
        return {Kind::EndMark, Script::Greek, 0};
    case kGreekLowerNumeralSign:
        return {Kind::ThousandsBefore, Script::Greek, 0};
    // The final forms count as their letters.
    case 0x05DA: return {Kind::Letter, Script::Hebrew, 20};
    case 0x05DD: return {Kind::Letter, Script::Hebrew, 40};
    case 0x05DF: return {Kind::Letter, Script::Hebrew, 50};
    case 0x05E3: return {Kind::Letter, Script::Hebrew, 80};
    case 0x05E5: return {Kind::Letter, Script::Hebrew, 90};
    // Digamma for stigma, the archaic koppa and sampi for their later forms.
    case 0x03DD: return {Kind::Letter, Script::Greek, 6};
    case 0x03D9: return {Kind::Letter, Script::Greek, 90};
    case 0x0373: return {Kind::Letter, Script::Greek, 900};
    default: break;
    }
    if (int i = indexIn(kHebrewUnits, c)) return {Kind::Letter, Script::Hebrew, i};
    if (int i = indexIn(kHebrewTens, c)) return {Kind::Letter, Script::Hebrew, 10 * i};
    for (int i = 0; i < 4; ++i)
        if (kHebrewHundreds[i] == c) return {Kind::Letter, Script::Hebrew, 100 * (i + 1)};
    if (int i = indexIn(kGreekUnits, c)) return {Kind::Letter, Script::Greek, i};
    if (int i = indexIn(kGreekTens, c)) return {Kind::Letter, Script::Greek, 10 * i};
    if (int i = indexIn(kGreekHundreds, c)) return {Kind::Letter, Script::Greek, 100 * i};
    return {};
}

int orderOf(int value) { return value >= 100 ? 2 : value >= 10 ? 1 : 0; }

// The value of the letters below a thousand, or -1 when they are not in the
// order a numeral writes them: each order once, from the hundreds down.
int belowThousand(const std::vector<int>& values, Script script) {
    int total = 0;
    int lastOrder = 3;
    int lastValue = 0;
    bool tens = false;
    bool closed = false;  // nothing may follow ט״ו or ט״ז
    for (const int value : values) {
        if (closed) return -1;
        const int order = orderOf(value);
        if (order < lastOrder) {
        } else if (script == Script::Hebrew && order == 2 && lastValue == 400) {
            // Hundreds past 400 repeat ת, and only ת stands before another hundred.
        } else if (script == Script::Hebrew && !tens && lastValue == 9 && (value == 6 || value == 7)) {
            closed = true;
        } else {
            return -1;
        }
        if (order == 1) tens = true;
        total += value;
        lastOrder = order;
        lastValue = value;
    }
    return total;
}

}  // namespace

std::string hebrewNumeral(int64_t n, NumeralMarks marks) {
    if (n < 1 || n > 999) return {};
    return markedHebrew(hebrewLetters(n), marks);
}

std::string hebrewThousandsNumeral(int64_t n, NumeralMarks marks) {
    if (n < 1000 || n > 9999) return {};
    std::string out;
    appendUtf8(out, kHebrewUnits[n / 1000 - 1]);
    if (marks == NumeralMarks::Hebrew) appendUtf8(out, kGeresh);
    if (marks == NumeralMarks::Ascii) out += '\'';
    return out + hebrewNumeral(n % 1000, marks);
}

std::string greekNumeral(int64_t n) {
    if (n < 1 || n > 9999) return {};
    std::string out;
    if (n >= 1000) {
        appendUtf8(out, kGreekLowerNumeralSign);
        appendUtf8(out, kGreekUnits[n / 1000 - 1]);
    }
    if (n / 100 % 10) appendUtf8(out, kGreekHundreds[n / 100 % 10 - 1]);
    if (n / 10 % 10) appendUtf8(out, kGreekTens[n / 10 % 10 - 1]);
    if (n % 10) appendUtf8(out, kGreekUnits[n % 10 - 1]);
    appendUtf8(out, kGreekNumeralSign);
    return out;
}

std::optional<int32_t> parseNumeral(std::string_view text) {
    // The characters after canonical decomposition, points and accents
    // dropped, Greek capitals as small letters.
    std::vector<Sign> signs;
    Script script = Script::None;
    for (size_t at = 0; at < text.size();) {
        char32_t codePoint = 0;
        const size_t length = utf8SequenceAt(text, at, &codePoint);
        if (length == 0) return std::nullopt;
        at += length;
        utf8proc_int32_t parts[8];
        const utf8proc_ssize_t count = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(codePoint), parts, 8,
                                                               UTF8PROC_DECOMPOSE, nullptr);
        if (count < 1 || count > 8) return std::nullopt;
        for (utf8proc_ssize_t i = 0; i < count; ++i) {
            const utf8proc_category_t category = utf8proc_category(parts[i]);
            if (category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC ||
                category == UTF8PROC_CATEGORY_ME)
                continue;
            const Sign sign = signOf(static_cast<char32_t>(utf8proc_tolower(parts[i])));
            if (sign.kind == Kind::Other) return std::nullopt;
            if (sign.script != Script::None) {
                if (script != Script::None && script != sign.script) return std::nullopt;
                script = sign.script;
            }
            signs.push_back(sign);
        }
    }
    if (script == Script::None) return std::nullopt;

    std::vector<int> values;
    int thousands = 0;
    bool thousandsNext = false;  // after ͵
    for (size_t i = 0; i < signs.size(); ++i) {
        const Sign& sign = signs[i];
        if (sign.kind == Kind::ThousandsBefore) {
            if (thousands > 0 || !values.empty() || thousandsNext) return std::nullopt;
            thousandsNext = true;
        } else if (sign.kind == Kind::Letter) {
            if (thousandsNext) {
                if (sign.value > 9) return std::nullopt;
                thousands = sign.value;
                thousandsNext = false;
            } else {
                values.push_back(sign.value);
            }
        } else if (sign.kind == Kind::ThousandsOrEndAfter && script == Script::Hebrew && values.size() == 1 &&
                   thousands == 0 && i + 1 < signs.size() &&
                   [&] {
                       for (size_t k = i + 1; k < signs.size(); ++k)
                           if (signs[k].kind == Kind::Letter) return true;
                       return false;
                   }()) {
            // A geresh after the first letter with more letters to come: the thousands.
            if (values[0] > 9) return std::nullopt;
            thousands = values[0];
            values.clear();
        }
    }
    if (thousandsNext) return std::nullopt;
    // Unmarked thousands: a unit letter standing before a larger one (התשפ״ז),
    // or before letters that read no other way (הה, 5005).
    int rest = values.empty() ? 0 : belowThousand(values, script);
    if (thousands == 0 && values.size() >= 2 && values[0] < 100 && (values[1] > values[0] || rest < 0)) {
        if (values[0] > 9) return std::nullopt;
        thousands = values[0];
        values.erase(values.begin());
        rest = belowThousand(values, script);
    }
    if (rest < 0 || (values.empty() && thousands == 0)) return std::nullopt;
    const int total = thousands * 1000 + rest;
    return total;
}

}  // namespace numerel
