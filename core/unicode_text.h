#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"  // isValidUtf8

// Letters of any script in tables whose keys are UTF-8: what a key is, and
// the form in which keys and input are compared. Every rule here comes from
// the Unicode library (utf8proc); nothing is tabulated by hand.
namespace numerel {

// Whether the text of a key (the part of a table line before its first "=")
// holds a character above 127 that makes its table a Unicode table. A byte
// order mark does not: an ASCII table saved with one stays a plain table.
bool holdsUnicodeLetter(std::string_view keyText);

// The characters of a text, a UTF-8 sequence counting as one and every byte
// that is not valid UTF-8 as one.
size_t characterCount(std::string_view text);

// The characters of a text in order, as characterCount counts them.
std::vector<std::string_view> splitCharacters(std::string_view text);

// The text reversed by user-perceived character: a letter keeps its points
// and accents after it, a UTF-8 sequence stays whole, and a byte that is not
// valid UTF-8 counts as a character of its own.
std::string reverseGraphemes(std::string_view text);

// A blank of any script: a space, a control character (C0 and C1), a
// character Unicode counts as white space, or the byte order mark.
bool isUnicodeBlank(char32_t codePoint);

// The key of a Unicode table line: the text without its blanks (spaces,
// tabs, control characters, Unicode white space and the byte order mark),
// letters kept whatever their script. A quoted stretch keeps every
// character, as in a plain table.
std::string stripUnicodeBlanks(std::string_view text);

// The form in which a Unicode table compares: canonical decomposition with
// every combining mark dropped (Hebrew presentation forms decompose to their
// letters), and with fold the Unicode case folding. Bytes that are not valid
// UTF-8 stay as they are; they never match a key, which is valid UTF-8.
std::string comparedForm(std::string_view text, bool fold);

// A key that equals its own upper-case form (it has no lower-case letter)
// makes its table case-sensitive, the plain table's rule with Unicode's
// notion of case.
bool hasNoLowerCase(std::string_view text);

// comparedForm with the way back to the input: a match found in the
// compared text is shown as the user typed it, marks included.
class ComparedText {
public:
    ComparedText(std::string_view original, bool fold);

    const std::string& text() const { return text_; }

    // The input behind the compared bytes [start, start + length): from the
    // character that gave the first byte up to the character that gives the
    // next compared byte, so marks dropped after a letter go with it.
    std::string_view originalOf(size_t start, size_t length) const;

private:
    std::string_view original_;
    std::string text_;
    // For each byte of text_, where its input character starts; one more
    // entry holds the input's length.
    std::vector<uint32_t> origin_;
};

}  // namespace numerel
