// Arbitrary bytes as a word list file: it loads every line of the file (cut
// here straight from the bytes, so a reader that drops lines is seen),
// sorted and without lines equal when case is ignored, and what is saved
// loads back as the same lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "core/text.h"
#include "core/wordlist.h"
#include "fuzz/scratch_file.h"

using namespace numerel;

namespace {

// The file's lines as the format describes them: CR LF, a lone CR or a lone
// LF ends a line, a last line without an ending counts, every other byte is
// part of its line.
std::vector<std::string> linesOfBytes(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;  // a last line without an ending is still a line
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open) lines.push_back(line);
    return lines;
}

// The first of the lines equal when case is ignored, in the list's order:
// lines keyed by their letters turned to lower case, the way the list
// compares them, compared as plain bytes.
std::vector<std::string> sortedFirstOfEqual(const std::vector<std::string>& lines) {
    std::map<std::string, std::string> kept;
    for (const auto& line : lines) kept.emplace(lowerAscii(line), line);
    std::vector<std::string> sorted;
    for (auto& [key, line] : kept) sorted.push_back(std::move(line));
    return sorted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);
    const std::string path = writeScratchFile("wordlist", ".gdb", data, size);
    WordList words;
    if (words.load(path) != WordListLoad::Loaded) std::abort();

    // UTF-16, with its mark or told by its NUL bytes, is read as UTF-8.
    const std::string text = utf8FromAnyUtf16Text(raw).value_or(raw);
    const std::vector<std::string> fileLines = linesOfBytes(text);
    if (words.linesRead() != fileLines.size()) std::abort();
    std::vector<std::string> reference = sortedFirstOfEqual(fileLines);
    if (words.lines().lines() != reference) std::abort();

    words.add("00001=fuzz |");
    words.save();
    WordList again;
    again.load(path);
    reference.push_back("00001=fuzz |");
    if (again.lines().lines() != sortedFirstOfEqual(reference)) std::abort();
    ::unlink(path.c_str());
    return 0;
}
