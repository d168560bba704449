#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Text helpers shared by both programs. Texts are 8-bit; "printable" is 33..126.
namespace numerel {

std::string funcTrimRight(std::string_view text);
std::string funcStripBlanks(std::string_view text);
// funcStripBlanks appended to out, for callers that gather many texts in one block.
void appendStrippedBlanks(std::string& out, std::string_view text);
std::string funcLeftOf(std::string_view text, std::string_view separator);
std::string funcRightOf(std::string_view text, std::string_view separator);
std::string funcBetween(std::string_view text, char opener, std::string_view closer);
// The text without its leading and trailing blanks, control characters and
// bytes that are not valid UTF-8; a valid UTF-8 character above 127 is a
// letter of its script and stays, unless it is white space or a control.
std::string funcTrimNonPrintable(std::string_view text);

inline bool isPrintable(unsigned char c) { return c >= 33 && c <= 126; }

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);
// True when every byte is below 0x80: the same text in UTF-8 and Latin-1.
bool isAsciiText(std::string_view bytes);

// The length of the valid UTF-8 sequence that starts at text[at], with its
// code point; 0 when the bytes there are not one (an ASCII byte is 1).
size_t utf8SequenceAt(std::string_view text, size_t at, char32_t* codePoint = nullptr);

// Only a..z / A..Z fold; bytes above 126 never change.
inline unsigned char foldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}
std::string upperAscii(std::string_view text);
std::string lowerAscii(std::string_view text);

// The one ordering of every sorted list in the program: bytes compared with
// the ASCII letters folded to lower case. <0, 0, >0 like strcmp.
int compareNoCase(std::string_view a, std::string_view b);
bool equalNoCase(std::string_view a, std::string_view b);

// FNV-1a over bytes, continuing from hash (kHashStart to begin); with fold
// the ASCII letters count folded, so texts equalNoCase takes as equal hash
// alike.
inline constexpr uint64_t kHashStart = 14695981039346656037ull;
uint64_t hashOn(uint64_t hash, std::string_view bytes, bool fold);
inline uint64_t hashNoCase(std::string_view text) { return hashOn(kHashStart, text, true); }

struct LessNoCase {
    bool operator()(std::string_view a, std::string_view b) const { return compareNoCase(a, b) < 0; }
};

// Paths of a table's companion files: the extension (after the last dot of
// the file name) replaced; a name without extension gets one appended.
std::string replaceExtension(std::string_view path, std::string_view newExtension);
std::string fileNameOf(std::string_view path);

// A text that starts with a UTF-16 byte-order mark (FF FE little-endian,
// FE FF big-endian), as some editors save "Unicode" text, turned into UTF-8
// without the mark; a lone surrogate or an odd last byte becomes U+FFFD.
// Nothing for any other bytes: they are the text as they are.
std::optional<std::string> utf8FromUtf16Text(std::string_view bytes);
// The same for UTF-16 saved without a mark, told by its NUL bytes: in text
// that is mostly Latin or punctuation (as every table's "=", digits and line
// ends are), NUL stands in every other position, the high byte of each unit:
// in at least half the units, and never in the other position. Nothing
// when the NUL bytes do not fall so.
std::optional<std::string> utf8FromUnmarkedUtf16(std::string_view bytes);
// UTF-16 with its mark or without one, as above; nothing for other bytes.
std::optional<std::string> utf8FromAnyUtf16Text(std::string_view bytes);

// Why a name the user typed for a new file (a table, a keypad layout) cannot
// be used as a file name in a folder once extension is added; empty when it
// can. Refused: an empty or blank name, a path separator ("/" or "\\"), a
// NUL, "." or "..", and a name too long for the file system.
std::string newFileNameProblem(std::string_view name, std::string_view extension);

}  // namespace numerel
