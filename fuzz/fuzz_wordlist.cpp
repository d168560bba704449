// Arbitrary bytes as a word list file: it loads sorted and without
// duplicates, and what is saved loads back as the same lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "core/text.h"
#include "core/wordlist.h"
#include "fuzz/scratch_file.h"

using namespace numerel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = writeScratchFile("wordlist", ".gdb", data, size);
    WordList words;
    if (words.load(path) != WordListLoad::Loaded) std::abort();
    const auto& lines = words.lines().lines();
    for (size_t i = 1; i < lines.size(); ++i)
        if (compareNoCase(lines[i - 1], lines[i]) >= 0) std::abort();

    const std::vector<std::string> loaded = lines;
    words.add("00001=fuzz |");
    words.save();
    WordList again;
    again.load(path);
    WordList reference;
    for (const auto& line : loaded) reference.add(line);
    reference.add("00001=fuzz |");
    if (again.lines().lines() != reference.lines().lines()) std::abort();
    ::unlink(path.c_str());
    return 0;
}
