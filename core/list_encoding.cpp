#include "core/list_encoding.h"

#include <algorithm>

#include "core/lines.h"
#include "core/text.h"
#include "core/wordlist.h"

namespace numerel {

namespace {

// Each line is checked alone: a line end never splits a UTF-8 sequence of a
// valid file, so the lines are valid exactly when the file is.
template <class Lines>
bool anyLineNotUtf8(const Lines& lines) {
    for (const std::string_view line : lines)
        if (!isValidUtf8(line)) return true;
    return false;
}

// The list is looked at only for a line that differs between the two
// encodings, and is never copied: a stored list can hold a million lines.
template <class Lines>
LineForList fitLine(std::string_view typedLine, const Lines& listLines) {
    // ASCII is the same in both encodings: it never needs to look at the list.
    if (isAsciiText(typedLine)) return {false, std::string(typedLine)};
    if (!isValidUtf8(typedLine)) {
        // Latin-1 bytes: as they are, unless the list is UTF-8 beyond ASCII.
        const bool listIsUtf8Text = !anyLineNotUtf8(listLines) && std::any_of(listLines.begin(), listLines.end(),
                                                                            [](std::string_view line) { return !isAsciiText(line); });
        return {false, listIsUtf8Text ? latin1ToUtf8(typedLine) : std::string(typedLine)};
    }
    if (!anyLineNotUtf8(listLines)) return {false, std::string(typedLine)};
    if (std::optional<std::string> latin1 = utf8ToLatin1(typedLine)) return {false, std::move(*latin1)};
    return {true, {}};
}

}  // namespace

bool linesAreLatin1(const std::vector<std::string>& lines) { return anyLineNotUtf8(lines); }

std::string latin1ToUtf8(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size() + latin1.size() / 4);
    for (const char byte : latin1) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x80) {
            out += byte;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string lineToUtf8(std::string_view line) {
    return isValidUtf8(line) ? std::string(line) : latin1ToUtf8(line);
}

std::vector<std::string> linesToUtf8(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const std::string& line : lines) out.push_back(lineToUtf8(line));
    return out;
}

std::string_view withoutUtf8Mark(std::string_view text) {
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    if (text.substr(0, kUtf8Mark.size()) == kUtf8Mark) text.remove_prefix(kUtf8Mark.size());
    return text;
}

std::optional<std::string> textToUtf8(std::string_view whole, size_t* latin1Lines) {
    if (latin1Lines) *latin1Lines = 0;
    std::string_view text = withoutUtf8Mark(whole);
    const bool marked = text.size() != whole.size();
    if (isValidUtf8(text)) return marked ? std::optional<std::string>(std::string(text)) : std::nullopt;
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    LineEnds ends(text);
    for (size_t start = 0; start < text.size();) {
        const size_t end = ends.next(start);
        const std::string_view line = text.substr(start, end - start);
        if (isValidUtf8(line)) {
            out += line;
        } else {
            out += latin1ToUtf8(line);
            if (latin1Lines) ++*latin1Lines;
        }
        // The line end itself (CR, LF or CR LF) as it was.
        size_t next = end;
        if (next < text.size()) {
            ++next;
            if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
        }
        out += text.substr(end, next - end);
        start = next;
    }
    return out;
}

std::optional<std::string> utf8ToLatin1(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t c;
        const size_t length = utf8SequenceAt(utf8, i, &c);
        if (length == 0 || c > 0xFF) return std::nullopt;
        out += static_cast<char>(static_cast<unsigned char>(c));
        i += length;
    }
    return out;
}

LineForList lineForList(std::string_view typedLine, const std::vector<std::string>& listLines) {
    return fitLine(typedLine, listLines);
}

void putInOneEncoding(std::vector<std::string>& listLines, std::vector<std::string>& newLines) {
    const bool listLatin1 = linesAreLatin1(listLines), newLatin1 = linesAreLatin1(newLines);
    if (listLatin1 == newLatin1) return;
    const std::vector<std::string>& utf8Side = listLatin1 ? newLines : listLines;
    const bool beyondAscii =
        std::any_of(utf8Side.begin(), utf8Side.end(), [](const std::string& line) { return !isAsciiText(line); });
    if (!beyondAscii) return;  // ASCII is the same bytes in both
    if (listLatin1) {
        std::vector<std::string> latin1;
        latin1.reserve(newLines.size());
        for (const std::string& line : newLines) {
            std::optional<std::string> bytes = utf8ToLatin1(line);
            if (!bytes) break;
            latin1.push_back(std::move(*bytes));
        }
        if (latin1.size() == newLines.size()) {
            newLines = std::move(latin1);
            return;
        }
        listLines = linesToUtf8(listLines);
    } else {
        newLines = linesToUtf8(newLines);
    }
}

StoredWord storeTypedWord(WordList& words, std::string_view word, std::string_view description, int32_t value) {
    const std::string typed = buildWordLine(word, description, value);
    const LineForList fit = fitLine(typed, words.lines());
    if (fit.needsUtf8) return {true, {}};
    if (fit.bytes == typed) return {false, words.storeWord(word, description, value)};
    return {false, words.add(fit.bytes) ? typed : std::string()};
}

void convertWordListToUtf8(WordList& words) { words.replaceAll(linesToUtf8(words.lines().lines())); }

}  // namespace numerel
