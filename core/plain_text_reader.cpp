#include "core/plain_text_reader.h"

#include <future>
#include <optional>

#include "core/lines.h"
#include "core/sha256.h"
#include "core/text.h"
#include "core/unicode_text.h"

namespace numerel {

namespace {

inline bool isAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The length of the book letter at line[at]: an ASCII letter, or any
// character above 127 that is not a blank (a valid UTF-8 sequence whole, a
// Latin-1 byte alone); 0 for anything else.
size_t bookLetterAt(std::string_view line, size_t at) {
    const auto c = static_cast<unsigned char>(line[at]);
    if (isAsciiLetter(c)) return 1;
    if (c < 0x80) return 0;
    char32_t codePoint = 0;
    const size_t length = utf8SequenceAt(line, at, &codePoint);
    if (length == 0) return 1;
    return isUnicodeBlank(codePoint) ? 0 : length;
}

size_t digitsAt(std::string_view line, size_t at) {
    size_t end = at;
    while (end < line.size() && isDigit(static_cast<unsigned char>(line[end]))) ++end;
    return end - at;
}

std::string_view trimTrailingBlanks(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

LineReference parseLineReference(std::string_view line) {
    LineReference none;
    size_t at = 0;
    // The book: one leading digit at most, then letters, then blanks.
    size_t bookEnd = 0;
    {
        size_t scan = 0;
        if (scan < line.size() && isDigit(static_cast<unsigned char>(line[scan]))) ++scan;
        size_t letters = 0;
        while (scan < line.size()) {
            const size_t length = bookLetterAt(line, scan);
            if (length == 0) break;
            scan += length;
            ++letters;
        }
        if (letters > 0) {
            bookEnd = scan;
            while (scan < line.size() && (line[scan] == ' ' || line[scan] == '\t')) ++scan;
            at = scan;
        }
    }
    const size_t place = at;
    const size_t chapter = digitsAt(line, at);
    if (chapter == 0) return none;
    at += chapter;
    if (at >= line.size() || line[at] != ':') return none;
    ++at;
    const size_t verse = digitsAt(line, at);
    if (verse == 0) return none;
    at += verse;
    if (at >= line.size() || (line[at] != ' ' && line[at] != '\t')) return none;
    LineReference found;
    found.found = true;
    found.reference = line.substr(0, at);
    found.book = trimTrailingBlanks(line.substr(0, bookEnd));
    found.placeOffset = place;
    found.rest = line.substr(at + 1);
    return found;
}

PhraseText plainTextFromBytes(std::string_view fileBytes, TextIdentity identity) {
    // The hash is taken beside the reading: a whole Bible costs each about
    // as much.
    auto hash = std::async(std::launch::async, [fileBytes] { return sha256Hex(fileBytes); });
    PhraseText text;
    std::optional<std::string> fromUtf16 = utf8FromUtf16Text(fileBytes);
    const std::string_view bytes = fromUtf16 ? std::string_view(*fromUtf16) : fileBytes;
    text.encoding = fromUtf16 ? "UTF-16" : isValidUtf8(bytes) ? "UTF-8" : "Latin-1";
    size_t lineNumber = 0;
    std::string book;
    forEachLine(bytes, [&](std::string_view line) {
        ++lineNumber;
        const LineReference reference = parseLineReference(line);
        if (reference.found) {
            book.assign(reference.book);
            text.addUnit(reference.reference, book, reference.rest, reference.placeOffset);
            return;
        }
        // An empty line (or one of blanks only) is no unit.
        bool blank = true;
        forEachWord(line, text.encoding != "Latin-1", [&](std::string_view) { blank = false; });
        if (blank) return;
        text.addUnit("line " + std::to_string(lineNumber), book, line, 5);
    });
    identity.sha256 = hash.get();
    text.identity = std::move(identity);
    return text;
}

TextLoad readPlainText(const std::string& path, size_t maxBytes) {
    TextLoad load;
    ReadResult read = readFileBytes(path, maxBytes);
    switch (read.status) {
        case ReadStatus::Ok:
            break;
        case ReadStatus::Missing:
            load.error = "Text not found: " + path;
            return load;
        case ReadStatus::TooLarge:
            load.error = "Text too large: " + path + " (more than " + std::to_string(maxBytes >> 20) +
                         " MB; split it into parts)";
            return load;
        case ReadStatus::Unreadable:
            load.error = "Cannot read text " + path + ": " + read.error;
            return load;
    }
    TextIdentity identity;
    identity.kind = TextIdentity::Kind::File;
    identity.path = path;
    identity.fileName = fileNameOf(path);
    try {
        load.text = std::make_shared<PhraseText>(plainTextFromBytes(read.bytes, std::move(identity)));
    } catch (const std::length_error&) {
        load.error = "Text too large: " + path + " (too many words)";
    } catch (const std::bad_alloc&) {
        load.error = "Text too large: " + path + " (not enough memory)";
    }
    if (load.text && load.text->wordCount() == 0) {
        load.text.reset();
        load.error = "No words in text " + path;
    }
    return load;
}

}  // namespace numerel
