#include "core/plain_text_reader.h"

#include <algorithm>
#include <functional>
#include <future>
#include <optional>
#include <vector>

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

namespace {

// The lines of one part of a text, read into a text of their own: line
// numbers count on from firstLine, and lines before the part's first
// reference belong to book.
void readPart(std::string_view bytes, size_t firstLine, std::string book, PhraseText& text) {
    size_t lineNumber = firstLine;
    const bool utf8 = text.encoding != "Latin-1";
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
        forEachWord(line, utf8, [&](std::string_view) { blank = false; });
        if (blank) return;
        text.addUnit("line " + std::to_string(lineNumber), book, line, 5);
    });
}

// What the reading of the parts before a part must know: the lines of a
// part and the book of its last reference.
struct PartStart {
    size_t lines = 0;
    bool hasBook = false;
    std::string lastBook;
};

PartStart scanPart(std::string_view bytes) {
    PartStart start;
    forEachLine(bytes, [&](std::string_view line) {
        ++start.lines;
        const LineReference reference = parseLineReference(line);
        if (reference.found) {
            start.hasBook = true;
            start.lastBook.assign(reference.book);
        }
    });
    return start;
}

}  // namespace

PhraseText plainTextFromBytes(std::string_view fileBytes, TextIdentity identity, size_t partBytes) {
    // The hash is taken beside the reading: a whole Bible costs each about
    // as much.
    auto hash = std::async(std::launch::async, [fileBytes] { return sha256Hex(fileBytes); });
    PhraseText text;
    std::optional<std::string> fromUtf16 = utf8FromUtf16Text(fileBytes);
    const std::string_view bytes = fromUtf16 ? std::string_view(*fromUtf16) : fileBytes;
    text.encoding = fromUtf16 ? "UTF-16" : isValidUtf8(bytes) ? "UTF-8" : "Latin-1";

    // A long text is cut after line feeds into parts read side by side, then
    // joined in order; a short one, or one without line feeds, is one part.
    std::vector<std::string_view> parts;
    constexpr size_t kMostParts = 8;
    if (partBytes != 0) partBytes = std::max(partBytes, bytes.size() / kMostParts + 1);
    for (size_t at = 0; at < bytes.size();) {
        size_t cut = partBytes == 0 || bytes.size() - at <= partBytes ? std::string_view::npos
                                                                      : bytes.find('\n', at + partBytes);
        cut = cut == std::string_view::npos ? bytes.size() : cut + 1;
        parts.push_back(bytes.substr(at, cut - at));
        at = cut;
    }
    if (parts.size() <= 1) {
        readPart(bytes, 0, {}, text);
    } else {
        std::vector<PartStart> starts(parts.size());
        std::vector<PhraseText> read(parts.size());
        const auto sideBySide = [&](const std::function<void(size_t)>& work) {
            std::vector<std::future<void>> running;
            for (size_t p = 0; p < parts.size(); ++p) running.push_back(std::async(std::launch::async, work, p));
            for (std::future<void>& done : running) done.get();
        };
        sideBySide([&](size_t p) { starts[p] = scanPart(parts[p]); });
        std::vector<size_t> firstLines(parts.size(), 0);
        std::vector<std::string> books(parts.size());
        for (size_t p = 1; p < parts.size(); ++p) {
            firstLines[p] = firstLines[p - 1] + starts[p - 1].lines;
            books[p] = starts[p - 1].hasBook ? starts[p - 1].lastBook : books[p - 1];
        }
        sideBySide([&](size_t p) {
            read[p].encoding = text.encoding;
            readPart(parts[p], firstLines[p], books[p], read[p]);
        });
        for (PhraseText& part : read) text.append(part);
    }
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
