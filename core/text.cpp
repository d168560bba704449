#include "core/text.h"

#include "core/unicode_text.h"

#include <utf8proc.h>

#include <algorithm>

namespace numerel {

// Only the space character is cut; a tab or line end at the back stays and shields the spaces
// before it.
std::string funcTrimRight(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    return std::string(text.substr(0, end));
}

std::string funcStripBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendStrippedBlanks(out, text);
    return out;
}

// Outside single quotes the bytes beyond 33..126 are dropped, those of non-ASCII characters
// included; inside quotes every byte stays. So a 'b c' d becomes a'b c'd. An unclosed quote keeps
// the rest of the text. Text must not view out's own buffer, which an append may move.
void appendStrippedBlanks(std::string& out, std::string_view text) {
    // The kept bytes go over in runs: a key is mostly one run.
    bool quoted = false;
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!quoted && !isPrintable(c)) {
            out.append(text.substr(run, i - run));
            run = i + 1;
        }
        // A quote after a backslash does not toggle. The toggle may follow the test above because
        // the quote is itself printable and is kept either way.
        if (c == '\'' && (i == 0 || text[i - 1] != '\\')) quoted = !quoted;
    }
    out.append(text.substr(run));
}

std::string funcLeftOf(std::string_view text, std::string_view separator) {
    const size_t at = text.find(separator);
    return std::string(at == std::string_view::npos ? text : text.substr(0, at));
}

// Without the separator this gives nothing, while funcLeftOf gives the whole text. Both split at
// the first one: a=b=c gives a and b=c.
std::string funcRightOf(std::string_view text, std::string_view separator) {
    const size_t at = text.find(separator);
    if (at == std::string_view::npos) return {};
    return std::string(text.substr(at + separator.size()));
}

std::string funcBetween(std::string_view text, char opener, std::string_view closer) {
    const size_t open = text.find(opener);
    const size_t close = text.find(closer);
    if (open == std::string_view::npos || close == std::string_view::npos) return {};
    // Also keeps the unsigned subtraction below from wrapping when the closer stands before the
    // opener. For f(x), open is 1 and close is 3, so one byte from position 2 is taken.
    if (close <= open + 1) return {};
    return std::string(text.substr(open + 1, close - open - 1));
}

// Requires at <= text.size(), or left wraps around. On a 0 result codePoint is left unwritten.
size_t utf8SequenceAt(std::string_view text, size_t at, char32_t* codePoint) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + at;
    const size_t left = text.size() - at;
    if (left == 0) return 0;
    const unsigned char c = p[0];
    if (c < 0x80) {
        if (codePoint) *codePoint = c;
        return 1;
    }
    size_t length;
    char32_t value;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        value = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        value = c & 0x0F;
        if (c == 0xE0) low = 0xA0;   // overlong
        if (c == 0xED) high = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        value = c & 0x07;
        if (c == 0xF0) low = 0x90;   // overlong
        if (c == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    // The length test must come first: it is what allows p[1] and the later bytes to be read.
    if (left < length || p[1] < low || p[1] > high) return 0;
    for (size_t k = 1; k < length; ++k) {
        if (p[k] < 0x80 || p[k] > 0xBF) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (p[k] & 0x3F);
    }
    if (codePoint) *codePoint = value;
    return length;
}

bool isAsciiText(std::string_view bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool isValidUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        // Runs of ASCII are the common case and need no decoding.
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t length = utf8SequenceAt(bytes, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

namespace {

// The length of what is trimmed at the front of text: a blank, a control,
// or one byte that starts no valid UTF-8 sequence; 0 at a letter.
size_t trimmedAtFront(std::string_view text) {
    char32_t c;
    const size_t length = utf8SequenceAt(text, 0, &c);
    // Must precede the use of c, which is unset when no sequence was found.
    if (length == 0) return 1;
    return isUnicodeBlank(c) ? length : 0;
}

// The same at the back: the last character when the bytes before the end
// form one valid sequence, otherwise the last byte alone.
size_t trimmedAtBack(std::string_view text) {
    const size_t end = text.size();
    for (size_t length = 1; length <= 4 && length <= end; ++length) {
        char32_t c;
        // The sequence has to end exactly at the end of text. For A followed by a stray 80, the
        // try at A yields length 1, not 2, so the loop breaks and only the 80 is cut.
        if (utf8SequenceAt(text, end - length, &c) == length) return isUnicodeBlank(c) ? length : 0;
        // Only continuation bytes may stand between a lead byte and the end.
        if ((static_cast<unsigned char>(text[end - length]) & 0xC0) != 0x80) break;
    }
    return 1;
}

}  // namespace

// Each pass removes at least one byte, so both loops end; the helpers are called only on text that
// is not empty.
std::string funcTrimNonPrintable(std::string_view text) {
    while (!text.empty()) {
        const size_t cut = trimmedAtFront(text);
        if (cut == 0) break;
        text.remove_prefix(cut);
    }
    while (!text.empty()) {
        const size_t cut = trimmedAtBack(text);
        if (cut == 0) break;
        text.remove_suffix(cut);
    }
    return std::string(text);
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
    return out;
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(foldAscii(static_cast<unsigned char>(c)));
    return out;
}

int compareNoCase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes from 0x80 up sort after ASCII. Folding to lower case also
        // places the underscore (95) before every letter, as a is 97.
        const unsigned char x = foldAscii(static_cast<unsigned char>(a[i]));
        const unsigned char y = foldAscii(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // With a common prefix the shorter text comes first: ab before abc.
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}

// Chained calls hash like one call on the joined bytes, so ab then c equals a then bc; a caller
// that must tell them apart has to hash a separator too. The multiplication wraps modulo 2^64 by
// design of the hash.
uint64_t hashOn(uint64_t hash, std::string_view bytes, bool fold) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hash = (hash ^ (fold ? foldAscii(byte) : byte)) * 1099511628211ull;
    }
    return hash;
}

// A path ending in a slash gives path.size(), still a valid start for substr, and so an empty file
// name.
static size_t nameStart(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

std::string fileNameOf(std::string_view path) { return std::string(path.substr(nameStart(path))); }

std::string newFileNameProblem(std::string_view name, std::string_view extension) {
    // The longest file name the usual Linux file systems hold, in bytes.
    constexpr size_t kMaxFileName = 255;
    const std::string quoted = "\"" + std::string(name) + "\"";
    // The first problem found is the one reported. An empty name lands here too, since the search
    // finds nothing in it.
    if (name.find_first_not_of(" \t") == std::string_view::npos) return "Enter a name for the new file.";
    if (name.find_first_of("/\\") != std::string_view::npos)
        return "The name " + quoted + " holds a folder separator; enter a name without a folder.";
    if (name == "." || name == ".." || name.find('\0') != std::string_view::npos)
        return "The name " + quoted + " cannot be used for a file.";
    // Counted in bytes, so a letter of two UTF-8 bytes counts twice; a four-byte extension leaves
    // 251 for the name.
    if (name.size() + extension.size() > kMaxFileName) return "The name " + quoted + " is too long for a file name.";
    return {};
}

std::string replaceExtension(std::string_view path, std::string_view newExtension) {
    const size_t start = nameStart(path);
    const size_t dot = path.find_last_of('.');
    // A dot before the name belongs to a folder: in a.d/name the dot is at 1 and the name starts
    // at 4, so the extension is appended. newExtension brings its own dot, as the old one is cut
    // off.
    if (dot == std::string_view::npos || dot < start) return std::string(path) + std::string(newExtension);
    return std::string(path.substr(0, dot)) + std::string(newExtension);
}

namespace {

// Expects a code point up to 0x10FFFF that is no surrogate; nothing is checked here, the caller
// replaces lone surrogates first.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::optional<std::string> utf8FromUtf16Text(std::string_view bytes) {
    if (bytes.size() < 2) return std::nullopt;
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    const auto b1 = static_cast<unsigned char>(bytes[1]);
    bool little;
    if (b0 == 0xFF && b1 == 0xFE) {
        little = true;
    } else if (b0 == 0xFE && b1 == 0xFF) {
        little = false;
    } else {
        return std::nullopt;
    }
    // Reads two bytes, so at + 1 must be inside bytes; the callers below test that before each
    // call.
    const auto unit = [&](size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char16_t>(little ? first | (second << 8) : (first << 8) | second);
    };
    constexpr char32_t kReplacement = 0xFFFD;
    std::string out;
    out.reserve(bytes.size());
    size_t at = 2;
    while (at + 1 < bytes.size()) {
        const char16_t c = unit(at);
        at += 2;
        if (c >= 0xD800 && c <= 0xDBFF && at + 1 < bytes.size()) {
            const char16_t low = unit(at);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                at += 2;
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                appendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
                continue;
            }
        }
        // After an unpaired high surrogate, at has moved past that unit only, so the unit behind
        // it is still decoded on its own.
        appendUtf8(out, (c >= 0xD800 && c <= 0xDFFF) ? kReplacement : char32_t(c));
    }
    if (at < bytes.size()) appendUtf8(out, kReplacement);
    return out;
}

std::optional<std::string> utf8FromAnyUtf16Text(std::string_view bytes) {
    std::optional<std::string> utf8 = utf8FromUtf16Text(bytes);
    if (!utf8) utf8 = utf8FromUnmarkedUtf16(bytes);
    return utf8;
}

std::optional<std::string> utf8FromUnmarkedUtf16(std::string_view bytes) {
    const size_t looked = std::min<size_t>(bytes.size(), 4096) & ~size_t{1};
    if (looked < 4) return std::nullopt;
    // Lines that end in an 8-bit CR LF: every line this program writes does,
    // whatever NUL bytes the lines hold.
    if (bytes.ends_with("\r\n")) return std::nullopt;
    // UTF-16 comes in pairs of bytes; the part looked at is never odd.
    if (bytes.size() % 2 != 0) return std::nullopt;
    size_t evenNuls = 0, oddNuls = 0;
    for (size_t i = 0; i < looked; ++i)
        if (bytes[i] == '\0') ++(i % 2 == 0 ? evenNuls : oddNuls);
    const size_t units = looked / 2;
    // Half the units with a NUL high byte, and never a NUL low byte.
    const bool little = evenNuls == 0 && oddNuls * 2 >= units;
    const bool big = oddNuls == 0 && evenNuls * 2 >= units;
    if (!little && !big) return std::nullopt;
    // What the units would be must be text: a code point no script has (as
    // an 8-bit CR LF makes, read as one unit) or a lone surrogate says the
    // NULs were bytes of an 8-bit file.
    for (size_t i = 0; i < looked; i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        const char32_t c = little ? first | (second << 8) : (first << 8) | second;
        if (c >= 0xD800 && c <= 0xDFFF) {
            const bool high = c <= 0xDBFF;
            if (!high) return std::nullopt;
            if (i + 3 >= looked) break;  // its pair lies past the part looked at
            const auto f2 = static_cast<unsigned char>(bytes[i + 2]);
            const auto s2 = static_cast<unsigned char>(bytes[i + 3]);
            const char32_t low = little ? f2 | (s2 << 8) : (f2 << 8) | s2;
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            i += 2;
            continue;
        }
        if (utf8proc_category(static_cast<utf8proc_int32_t>(c)) == UTF8PROC_CATEGORY_CN) return std::nullopt;
    }
    std::string marked = little ? std::string("\xFF\xFE", 2) : std::string("\xFE\xFF", 2);
    marked.append(bytes);
    return utf8FromUtf16Text(marked);
}

}  // namespace numerel
