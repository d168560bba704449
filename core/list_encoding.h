#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One encoding per file of lines: a file whose bytes are valid UTF-8 is
// UTF-8 text, any other is Latin-1 text (one byte, one character). What the
// user types is UTF-8, so a line added to a Latin-1 file is turned into
// Latin-1 first, and one that Latin-1 cannot hold needs the whole file in
// UTF-8; mixing the two, or writing "?", is never an answer.
namespace numerel {

// True when the lines, taken together, are not valid UTF-8.
bool linesAreLatin1(const std::vector<std::string>& lines);

// Latin-1 bytes as UTF-8.
std::string latin1ToUtf8(std::string_view latin1);
// A line in UTF-8: a line that is valid UTF-8 already stays as it is, any
// other is Latin-1 and is converted. So a list that holds both (written by
// an older version) is mended, and no UTF-8 line is ever encoded twice.
std::string lineToUtf8(std::string_view line);
std::vector<std::string> linesToUtf8(const std::vector<std::string>& lines);

// The text without the UTF-8 byte-order mark it may start with.
std::string_view withoutUtf8Mark(std::string_view text);

// A whole text (one to import) in UTF-8, its line ends as they were: a UTF-8
// byte-order mark at its start is dropped, and each line that is not valid
// UTF-8 is Latin-1 text and converted, as lineToUtf8 does. Nothing when the
// text is UTF-8 already and has no mark, so a large text is not copied.
// latin1Lines, when given, counts the lines converted.
std::optional<std::string> textToUtf8(std::string_view text, size_t* latin1Lines = nullptr);

// UTF-8 text as Latin-1 bytes; nothing when it holds a character above
// U+00FF (or is not valid UTF-8).
std::optional<std::string> utf8ToLatin1(std::string_view utf8);

// A typed (UTF-8) line to be added to a list of lines, in the list's own
// encoding: the line itself for a UTF-8 list, its Latin-1 bytes for a
// Latin-1 list when they can hold it. needsUtf8 when they cannot: the list
// must become UTF-8 first (linesToUtf8) or the line is not added. Bytes that
// are not valid UTF-8 (a Latin-1 terminal's) are Latin-1 text: a list in
// UTF-8 beyond ASCII takes them converted to UTF-8, any other list as they are.
struct LineForList {
    bool needsUtf8 = false;
    std::string bytes;  // what to add, when !needsUtf8
};
LineForList lineForList(std::string_view typedLine, const std::vector<std::string>& listLines);

// A list's lines and new lines for it (an import's) in one encoding before
// they are merged: when one side is Latin-1 and the other UTF-8 beyond
// ASCII, the new lines take the list's Latin-1 if it holds them all, and
// otherwise the Latin-1 side is turned into UTF-8. Nothing is lost either way.
void putInOneEncoding(std::vector<std::string>& listLines, std::vector<std::string>& newLines);

class WordList;

// Stores a typed word into a word list as WordList::storeWord does, in the
// list's own encoding. needsUtf8, and nothing stored, when the list is
// Latin-1 text that cannot hold the word; line is the typed (UTF-8) form of
// the line added, empty when none was (a total of 0, a duplicate).
struct StoredWord {
    bool needsUtf8 = false;
    std::string line;
};
StoredWord storeTypedWord(WordList& words, std::string_view word, std::string_view description, int32_t value);

// Turns a Latin-1 word list into UTF-8, every line that is not UTF-8
// already; it reaches the file at the list's next save.
void convertWordListToUtf8(WordList& words);

}  // namespace numerel
