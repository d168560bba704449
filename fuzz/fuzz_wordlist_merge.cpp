// Two word lists over one file: the one open in the calculator adds and
// removes words (and may save once between) while another program changes
// the file (adds, removes and recalculates words of its own, stores anew a
// word removed here earlier, converts it to UTF-8, writes other line ends,
// deletes it), then the open list saves. What the file holds is checked
// against the three-way rule written here as sets of lines' texts, base
// (what the open list last read or wrote), mine (what it holds) and theirs
// (the file before the save): every line the other program added is kept;
// every line added here is there; a line removed here stays removed unless
// the other program wrote it anew; a line the other program removed or
// recalculated stays removed; a line both kept stays; nothing else appears;
// the file holds one encoding and nothing in it is encoded twice. A deleted
// file is written anew with every line held here when there were unsaved
// changes, and stays deleted otherwise.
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

// The word of a line "VVVVV=word |", in the line's own bytes.
std::string wordOf(const std::string& line) {
    const size_t equals = line.find('=');
    const size_t bar = line.rfind(" |");
    return line.substr(equals + 1, bar - equals - 1);
}


[[noreturn]] void fail(const char* what, const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", what, line.c_str());
    std::abort();
}

// Latin-1 bytes of a typed line whose letters Latin-1 holds.
std::string asLatin1(const std::string& typed) { return *utf8ToLatin1(typed); }

// A line's text, whatever its encoding: the form the sets compare.
std::string textOf(const std::string& line) { return lineToUtf8(line); }

using Texts = std::set<std::string>;

Texts textsOf(const std::vector<std::string>& lines) {
    Texts texts;
    for (const std::string& line : lines) texts.insert(textOf(line));
    return texts;
}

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
    std::vector<std::string> first;
    const unsigned baseCount = in.next() % 8;
    for (unsigned i = 0; i < baseCount; ++i) {
        const std::string typed = typedLine(typedWord(in, number++, baseLatin1, value), value);
        first.push_back(baseLatin1 ? asLatin1(typed) : typed);
    }
    writeFile(path, first, "\r\n");

    WordList open;
    open.load(path);
    Texts base = textsOf(first);
    // Changes here: some lines removed, then words added.
    std::vector<std::string> removedEarlier;
    const auto changeHere = [&](std::vector<std::string>* removed) {
        std::vector<std::string> kept;
        bool any = false;
        for (const std::string& line : open.lines().lines()) {
            if (in.next() % 3 == 0) {
                any = true;
                if (removed) removed->push_back(line);
            } else {
                kept.push_back(line);
            }
        }
        if (any) open.replaceAll(kept);
        const unsigned adds = in.next() % 4;
        for (unsigned i = 0; i < adds; ++i) storeAgreeing(open, typedWord(in, number++, false, value), value);
    };
    // Perhaps saved once between: the file then is the new base, and the
    // lines removed before it may be written anew by the other program.
    if (in.next() % 2 == 0) {
        changeHere(&removedEarlier);
        try {
            open.save();
        } catch (...) {
            fail("the first save failed", path);
        }
        base = textsOf(fileLines(path));
    }
    changeHere(nullptr);
    const Texts mine = textsOf(open.lines().lines());
    // Without unsaved changes the save writes nothing: a deleted list stays deleted.
    const bool unsaved = open.changed();

    // Meanwhile another program.
    const unsigned change = in.next() % 4;
    bool deleted = false;
    if (change == 3) {
        std::filesystem::remove(path);
        deleted = true;
    } else if (change == 2) {
        // Other line ends, the same lines.
        writeFile(path, fileLines(path), in.next() % 2 ? "\n" : "\r");
    } else {
        WordList other;
        other.lockAndLoad(path);
        if (change == 1) convertWordListToUtf8(other);
        std::vector<std::string> otherLines;
        for (const std::string& line : other.lines().lines()) {
            const unsigned what = in.next() % 5;
            if (what == 0) continue;  // removed
            if (what == 1) {
                // Recalculated: the same word with another value.
                otherLines.push_back(buildWordLine(wordOf(line), "", static_cast<int32_t>(1000 + number++)));
                continue;
            }
            otherLines.push_back(line);
        }
        other.replaceAll(otherLines);
        const unsigned otherAdds = in.next() % 4;
        for (unsigned i = 0; i < otherAdds; ++i) storeAgreeing(other, typedWord(in, number++, false, value), value);
        // A line removed here before the first save, stored anew.
        if (!removedEarlier.empty() && in.next() % 2 == 0) {
            const std::string& again = removedEarlier[in.next() % removedEarlier.size()];
            const LineForList put = lineForList(lineToUtf8(again), other.lines().lines());
            if (!put.needsUtf8) other.add(put.bytes);
        }
        other.save();
        other.unlock();
    }
    const Texts theirs = deleted ? Texts{} : textsOf(fileLines(path));

    try {
        open.save();
    } catch (...) {
        fail("the save failed", path);
    }

    if (deleted && !unsaved) {
        if (std::filesystem::exists(path)) fail("a list deleted by another program was made again", path);
        return 0;
    }
    // The rule, as sets.
    Texts expected;
    if (deleted) {
        expected = mine;
    } else {
        for (const std::string& text : mine)
            if (!base.count(text) || theirs.count(text)) expected.insert(text);
        for (const std::string& text : theirs)
            if (!base.count(text)) expected.insert(text);
    }

    const std::vector<std::string> result = fileLines(path);
    Texts texts;
    bool anyLatin1 = false, anyUtf8BeyondAscii = false;
    for (const std::string& line : result) {
        if (!texts.insert(textOf(line)).second) fail("a line written twice", line);
        const bool utf8 = lineToUtf8(line) == line;
        if (!utf8) anyLatin1 = true;
        if (utf8 && !isAscii(line)) anyUtf8BeyondAscii = true;
        // é or א encoded twice shows as Ã or × in UTF-8.
        if (line.find("\xc3\x83") != std::string::npos || line.find("\xc3\x97") != std::string::npos)
            fail("encoded twice", line);
    }
    if (anyLatin1 && anyUtf8BeyondAscii) fail("Latin-1 and UTF-8 lines in one file", path);
    for (const std::string& text : expected) {
        if (texts.count(text)) continue;
        if (!deleted && !base.count(text) && theirs.count(text)) fail("a line the other program added is lost", text);
        if (!base.count(text)) fail("a line added here is lost", text);
        if (deleted) fail("a line held here is lost with the deleted file", text);
        fail("a line both kept is lost", text);
    }
    for (const std::string& text : texts) {
        if (expected.count(text)) continue;
        if (!mine.count(text) && !theirs.count(text)) fail("a line no one wrote", text);
        if (!mine.count(text)) fail("a line removed here came back", text);
        fail("a line the other program removed or recalculated came back", text);
    }
    std::filesystem::remove(path);
    return 0;
}
