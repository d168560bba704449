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

// Whether the text holds a letter of a right-to-left script (Unicode's
// bidirectional classes R and AL: Hebrew, Arabic, Syriac, ...).
bool holdsRightToLeftLetter(std::string_view text);

// A blank of any script: a space, a control character (C0 and C1), a
// character Unicode counts as white space, or the byte order mark.
bool isUnicodeBlank(char32_t codePoint);

// The key of a Unicode table line: the text without its blanks (spaces,
// tabs, control characters, Unicode white space and the byte order mark),
// letters kept whatever their script. A quoted stretch keeps every
// character, as in a plain table.
std::string stripUnicodeBlanks(std::string_view text);

// The marks a table's keys carry, letter by letter: the only marks that
// count in its compared form. A key such as й (и with a breve) makes the
// breve count on и, so й and и stay different keys; marks no key carries on
// a letter are dropped from it. A table whose keys carry no marks keeps none.
class MarkRule {
public:
    MarkRule() = default;
    // Takes the marks the key carries on each of its letters (after
    // canonical decomposition, the letters case-folded when fold).
    void learn(std::string_view key, bool fold);
    bool keeps(int32_t letter, int32_t mark) const;
    bool empty() const { return kept_.empty(); }

private:
    std::vector<std::pair<int32_t, int32_t>> kept_;  // (letter, mark), sorted
};

// Whether a code point is a combining mark (Unicode categories Mn, Mc, Me).
bool isCombiningMark(int32_t codePoint);

// The form in which a Unicode table compares: canonical decomposition (Hebrew
// presentation forms decompose to their letters), with fold the Unicode case
// folding of the letters. A mark stays a mark: folding never turns one into a
// letter (the Greek iota subscript is not an iota). Of the marks on a letter
// only those marks keeps for that letter remain, in code point order and
// each once, so the marks of one letter compare as a set whatever the order
// they were typed in. Each byte that is not valid UTF-8 becomes the byte FF,
// which never matches a key (keys are valid UTF-8), even where two such
// bytes would otherwise form a letter once a mark between them is dropped.
std::string comparedForm(std::string_view text, bool fold, const MarkRule& marks = {});

// The case rule of a Unicode table: a key that holds a letter of an
// upper-case or title-case category and no lower-case letter makes its table
// case-sensitive. Decided by the letters' Unicode categories.
bool makesCaseSensitive(std::string_view key);

// comparedForm with the way back to the input: a match found in the
// compared text is shown as the user typed it, marks included.
class ComparedText {
public:
    ComparedText(std::string_view original, bool fold, const MarkRule& marks = {});

    const std::string& text() const { return text_; }

    // The input behind the compared bytes [start, start + length): from the
    // character that gave the first byte up to the character that gives the
    // next compared byte, so marks dropped after a letter go with it. A match
    // that ends among the marks of a letter shows them too.
    std::string_view originalOf(size_t start, size_t length) const;

private:
    std::string_view original_;
    std::string text_;
    // For each byte of text_, where its input character starts; one more
    // entry holds the input's length.
    std::vector<uint32_t> origin_;
};

}  // namespace numerel
