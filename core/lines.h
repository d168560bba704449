#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_writer.h"

namespace numerel {

// Splits text into lines: CR LF, a lone CR and a lone LF each end a line, a
// last line without an ending counts. Every other byte, a NUL too, is a byte
// of its line, so nothing after a stray NUL is lost (only a table's text
// ends at a NUL; see tableText).
std::vector<std::string> splitLines(std::string_view text);

// Finds the CR or LF ending each line of a text with one memchr per line
// end of each kind, not a test per byte: lists of a million lines are cut
// at the speed of memory.
class LineEnds {
public:
    explicit LineEnds(std::string_view text) : text_(text), cr_(find('\r', 0)), lf_(find('\n', 0)) {}
    // The first CR or LF at or after from; the text's size when none.
    size_t next(size_t from) {
        if (cr_ < from) cr_ = find('\r', from);
        if (lf_ < from) lf_ = find('\n', from);
        return cr_ < lf_ ? cr_ : lf_;
    }

private:
    size_t find(char c, size_t from) const {
        if (from >= text_.size()) return text_.size();
        const void* at = std::memchr(text_.data() + from, c, text_.size() - from);
        return at ? static_cast<size_t>(static_cast<const char*>(at) - text_.data()) : text_.size();
    }
    std::string_view text_;
    size_t cr_, lf_;
};

// Calls onLine for each line of text as splitLines would cut it, without
// building the whole list first.
template <typename F>
void forEachLine(std::string_view text, F&& onLine) {
    size_t start = 0;
    const size_t n = text.size();
    LineEnds ends(text);
    while (start < n) {
        size_t end = ends.next(start);
        onLine(text.substr(start, end - start));
        if (end < n && text[end] == '\r' && end + 1 < n && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
}

// Calls onLine for each line of what the stream holds, as forEachLine cuts
// a whole text, reading it in blocks: a line within a block is handed over
// where it lies, only one cut by a block's end is gathered. Memory stays at
// a block and the longest line, however long the input.
template <typename OnLine>
void forEachStreamLine(std::istream& in, OnLine&& onLine, size_t blockSize = size_t{1} << 16) {
    std::vector<char> block(blockSize == 0 ? 1 : blockSize);
    std::string partial;    // the start of a line cut by the previous block's end
    bool afterCr = false;   // the previous block ended in CR: an LF next is its pair
    std::streambuf* source = in.rdbuf();
    for (;;) {
        const std::streamsize got = source->sgetn(block.data(), static_cast<std::streamsize>(block.size()));
        if (got <= 0) break;
        std::string_view text(block.data(), static_cast<size_t>(got));
        if (afterCr && !text.empty() && text.front() == '\n') text.remove_prefix(1);
        afterCr = false;
        size_t start = 0;
        LineEnds ends(text);
        for (;;) {
            const size_t end = ends.next(start);
            if (end == text.size()) {
                partial.append(text.substr(start));
                break;
            }
            if (partial.empty()) {
                onLine(text.substr(start, end - start));
            } else {
                partial.append(text.substr(start, end - start));
                onLine(std::string_view(partial));
                partial.clear();
            }
            start = end + 1;
            if (text[end] == '\r') {
                if (start == text.size()) afterCr = true;
                else if (text[start] == '\n') ++start;
            }
        }
    }
    if (!partial.empty()) onLine(std::string_view(partial));
}

enum class ReadStatus { Ok, Missing, Unreadable, TooLarge };

struct ReadResult {
    ReadStatus status = ReadStatus::Ok;
    std::string bytes;
    std::string error;  // the system's reason, for messages
    // readTextFile: the file was UTF-16 and bytes
    // hold it as UTF-8, so writing it back changes its encoding.
    bool fromUtf16 = false;
};

bool fileExists(const std::string& path);

// Reads a whole regular file. maxBytes == 0 means no limit.
ReadResult readFileBytes(const std::string& path, size_t maxBytes = 0);

// Reads a whole text file (a word list, a font map, a layout, a text to
// import) as readFileBytes does; a UTF-16 one, with a byte-order mark or
// without one (told by its NUL bytes, as a table is), comes back as UTF-8
// with fromUtf16 set. maxBytes counts the file's own bytes.
ReadResult readTextFile(const std::string& path, size_t maxBytes = 0);

// True when the open file is UTF-16 text as readTextFile tells it.
bool isUtf16TextFile(int fd);

// Calls onLine for each line of an open file from where it stands, as
// forEachLine would cut its whole text, reading it in blocks. False, with
// errno set, when a read failed; the lines before it were handed over.
bool forEachFdLine(int fd, const std::function<void(std::string_view)>& onLine);

// Calls onLine for each line of a text file as readTextFile and forEachLine
// would give them, without holding the whole file: status and error as
// readTextFile gives them (bytes stay empty). A UTF-16 file is read whole.
// After a read failure midway, the lines before it were handed over.
ReadResult forEachFileLine(const std::string& path, const std::function<void(std::string_view)>& onLine);

}  // namespace numerel
