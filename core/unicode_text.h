#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"  // isValidUtf8

// Letters of any script in tables whose keys are UTF-8: what a key is, and
// the form in which keys and input are compared. Every rule here comes from
// the Unicode library (utf8proc), but for the few letters it gives no
// decomposition, listed in one place (unicode_text.cpp).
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

// What a table's keys teach its compared form. The marks they carry, letter
// by letter, are the only marks that count in it: a key such as й (и with a
// breve) makes the breve count on и, so й and и stay different keys; marks no
// key carries on a letter are dropped from it. A table whose keys carry no
// marks keeps none. And a letter a key holds keeps itself where
// compatibility would read it as other letters.
class MarkRule {
public:
    MarkRule() = default;
    // Takes the marks the key carries on each of its letters, and the
    // letters it holds (after canonical decomposition, the letters
    // case-folded when fold).
    void learn(std::string_view key, bool fold);
    bool keeps(int32_t letter, int32_t mark) const;
    bool empty() const { return kept_.empty(); }
    // Whether a key holds this letter (canonical, folded as learnt) although
    // compatibility reads it as other letters (ﬁ, ﻻ, ϲ, æ): it stays itself.
    bool ownsLetter(int32_t letter) const;

private:
    std::vector<std::pair<int32_t, int32_t>> kept_;  // (letter, mark), sorted
    std::vector<int32_t> ownLetters_;                // sorted
};

// Whether a code point is a combining mark (Unicode categories Mn, Mc, Me).
bool isCombiningMark(int32_t codePoint);

// The form in which a Unicode table compares: canonical decomposition, with
// fold the Unicode case folding of the letters, and then compatibility
// decomposition of every letter no key holds as it is (ligatures, Arabic and
// Hebrew presentation forms, wide Latin letters, ϲ and ϒ count as the letters
// they stand for; ø ł đ þ ı æ œ, which have none, as o l d th i ae oe). A mark stays a mark: folding never turns one into a
// letter (the Greek iota subscript is not an iota). Of the marks on a letter
// only those marks keeps for that letter remain, in code point order and
// each once, so the marks of one letter compare as a set whatever the order
// they were typed in. Each byte that is not valid UTF-8 becomes the byte FF,
// which never matches a key (keys are valid UTF-8), even where two such
// bytes would otherwise form a letter once a mark between them is dropped.
std::string comparedForm(std::string_view text, bool fold, const MarkRule& marks = {});

// The form in which a plain table (keys of ASCII characters) compares a
// text: every character that compatibility, or the list of letters without
// a decomposition, reads as ASCII characters alone (ﬁ, ĳ, wide Latin
// letters, æ, ø) becomes them; every other byte stays as it is, so an
// accented letter still counts nothing there.
std::string plainTableForm(std::string_view text);
// Whether plainTableForm changes the text (it holds such a character).
bool changesInPlainTable(std::string_view text);

// comparedForm with every mark kept (each letter's marks as a set, in code
// point order): the form in which two spellings are one, NFC or NFD, tonos
// or oxia, points typed in any order, and with fold in any case; a pointed
// and a bare spelling stay two.
std::string spellingForm(std::string_view text, bool fold, const MarkRule& rule);

// The case rule of a Unicode table: a key that holds a letter of an
// upper-case or title-case category and no lower-case letter makes its table
// case-sensitive. Decided by the letters' Unicode categories.
bool makesCaseSensitive(std::string_view key);

// comparedForm with the way back to the input: a match found in the
// compared text is shown as the user typed it, marks included.
class ComparedText {
public:
    ComparedText(std::string_view original, bool fold, const MarkRule& marks = {});
    // The text as a plain table (keys of ASCII characters) compares it:
    // plainTableForm, with the way back to the input.
    static ComparedText forPlainTable(std::string_view original);

    const std::string& text() const { return text_; }

    // The input behind the compared bytes [start, start + length): from the
    // character that gave the first byte up to the character that gives the
    // next compared byte, so marks dropped after a letter go with it. A match
    // that ends among the marks of a letter shows them too.
    std::string_view originalOf(size_t start, size_t length) const;

private:
    ComparedText() = default;

    std::string_view original_;
    std::string text_;
    // For each byte of text_, where its input character starts; one more
    // entry holds the input's length.
    std::vector<uint32_t> origin_;
};

}  // namespace numerel
