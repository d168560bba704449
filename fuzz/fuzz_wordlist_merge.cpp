// Two word lists over one file: the one open in the calculator adds and
// removes words while another program changes the file (adds and removes
// words of its own, converts it to UTF-8, writes other line ends, deletes
// it), then the open list saves. What the file holds is checked against a
// three-way merge written here as sets of lines: every line the other
// program added is kept, every word added here is there, every line removed
// here is gone (unless the other program wrote it anew), nothing else
// appears, the file holds one encoding, and nothing is encoded twice.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "core/list_encoding.h"
#include "core/wordlist.h"

using namespace numerel;

namespace {

// Input bytes, read one at a time; zeros once they run out.
struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    unsigned next() { return at < size ? data[at++] : 0; }
};

// Letters as typed (UTF-8): plain, one that Latin-1 holds, one it cannot.
const char* const kLetters[] = {"a", "b", "k", "\xc3\xa9", "\xd7\x90", "\xd7\xa9"};

// The typed text of word number n, which also gives it a value of its own,
// so no two numbers make equal lines. latin1Only: no Hebrew letter.
std::string typedWord(Bytes& in, unsigned n, bool latin1Only, unsigned& value) {
    std::string word;
    const unsigned letters = 1 + in.next() % 4;
    for (unsigned i = 0; i < letters; ++i) {
        unsigned pick = in.next() % 6;
        if (latin1Only && pick >= 4) pick = in.next() % 4;
        word += kLetters[pick];
    }
    value = n + 1;
    return word;
}

std::string typedLine(const std::string& word, unsigned value) { return buildWordLine(word, "", static_cast<int32_t>(value)); }

// Latin-1 bytes of a typed line whose letters Latin-1 holds.
std::string asLatin1(const std::string& typed) { return *utf8ToLatin1(typed); }

// A line's text, whatever its encoding: the form the sets compare.
std::string textOf(const std::string& line) { return lineToUtf8(line); }

std::vector<std::string> fileLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            lines.push_back(line);
            line.clear();
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line += bytes[i];
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void writeFile(const std::string& path, const std::vector<std::string>& lines, const char* end) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << end;
}

bool isAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Stores a typed word as the calculator does when the user agrees to UTF-8.
void storeAgreeing(WordList& list, const std::string& word, unsigned value) {
    if (storeTypedWord(list, word, "", static_cast<int32_t>(value)).needsUtf8) {
        convertWordListToUtf8(list);
        storeTypedWord(list, word, "", static_cast<int32_t>(value));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in{data, size};
    const std::string path = "/tmp/numerel-fuzz-merge-" + std::to_string(::getpid()) + ".gdb";
    std::filesystem::remove(path);
    unsigned number = 0;
    unsigned value = 0;

    // The file as the calculator reads it, in Latin-1 or in UTF-8.
    const bool baseLatin1 = in.next() % 2 == 0;
    std::vector<std::string> base;
    const unsigned baseCount = in.next() % 8;
    for (unsigned i = 0; i < baseCount; ++i) {
        const std::string typed = typedLine(typedWord(in, number++, baseLatin1, value), value);
        base.push_back(baseLatin1 ? asLatin1(typed) : typed);
    }
    writeFile(path, base, "\r\n");

    WordList open;
    open.load(path);
    // Removed here: some of the base lines; then words added here.
    std::set<std::string> removedHere;
    std::vector<std::string> kept;
    for (const std::string& line : open.lines().lines()) {
        if (in.next() % 3 == 0)
            removedHere.insert(textOf(line));
        else
            kept.push_back(line);
    }
    if (!removedHere.empty()) open.replaceAll(kept);
    std::set<std::string> addedHere;
    const unsigned adds = in.next() % 4;
    for (unsigned i = 0; i < adds; ++i) {
        const std::string word = typedWord(in, number++, false, value);
        storeAgreeing(open, word, value);
        addedHere.insert(typedLine(word, value));
    }

    // Meanwhile another program.
    std::set<std::string> baseBytes(base.begin(), base.end());
    std::set<std::string> othersNew, othersAll;
    const unsigned change = in.next() % 4;
    bool deleted = false;
    if (change == 3) {
        std::filesystem::remove(path);
        deleted = true;
    } else if (change == 2) {
        // Other line ends, the same lines.
        writeFile(path, base, in.next() % 2 ? "\n" : "\r");
    } else {
        WordList other;
        other.lockAndLoad(path);
        if (change == 1) convertWordListToUtf8(other);
        std::vector<std::string> otherKept;
        for (const std::string& line : other.lines().lines())
            if (in.next() % 4 != 0) otherKept.push_back(line);
        other.replaceAll(otherKept);
        const unsigned otherAdds = in.next() % 4;
        for (unsigned i = 0; i < otherAdds; ++i) storeAgreeing(other, typedWord(in, number++, false, value), value);
        other.save();
        other.unlock();
    }
    if (!deleted)
        for (const std::string& line : fileLines(path)) {
            othersAll.insert(textOf(line));
            if (!baseBytes.count(line)) othersNew.insert(textOf(line));
        }

    try {
        open.save();
    } catch (...) {
        std::fprintf(stderr, "the save failed\n");
        std::abort();
    }

    const std::vector<std::string> result = fileLines(path);
    std::set<std::string> texts;
    bool anyLatin1 = false, anyUtf8BeyondAscii = false;
    for (const std::string& line : result) {
        texts.insert(textOf(line));
        const bool utf8 = lineToUtf8(line) == line;
        if (!utf8) anyLatin1 = true;
        if (utf8 && !isAscii(line)) anyUtf8BeyondAscii = true;
        // é or א encoded twice shows as Ã or × in UTF-8.
        if (line.find("\xc3\x83") != std::string::npos || line.find("\xc3\x97") != std::string::npos) {
            std::fprintf(stderr, "encoded twice: %s\n", line.c_str());
            std::abort();
        }
    }
    if (anyLatin1 && anyUtf8BeyondAscii) {
        std::fprintf(stderr, "Latin-1 and UTF-8 lines in one file\n");
        std::abort();
    }
    std::set<std::string> allowed = addedHere;
    for (const std::string& line : base) allowed.insert(textOf(line));
    allowed.insert(othersAll.begin(), othersAll.end());
    for (const std::string& text : texts)
        if (!allowed.count(text)) {
            std::fprintf(stderr, "a line no one wrote: %s\n", text.c_str());
            std::abort();
        }
    for (const std::string& text : addedHere)
        if (!texts.count(text)) {
            std::fprintf(stderr, "a word added here is lost: %s\n", text.c_str());
            std::abort();
        }
    for (const std::string& text : othersNew)
        if (!texts.count(text)) {
            std::fprintf(stderr, "a line of the other program is lost: %s\n", text.c_str());
            std::abort();
        }
    for (const std::string& text : removedHere)
        if (texts.count(text) && !othersNew.count(text) && !addedHere.count(text)) {
            std::fprintf(stderr, "a line removed here came back: %s\n", text.c_str());
            std::abort();
        }
    std::filesystem::remove(path);
    return 0;
}
