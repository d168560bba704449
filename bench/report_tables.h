/*
 * Writes three letter tables and their word lists into a fresh temporary folder and hands them to
 * the benchmarks read-only. The first call of tables() runs the constructor, which values the
 * words by a=1 to z=26, deals the resulting lines over three lists, sorts them and writes them
 * beside their tables. Later calls return the same object, and its destructor deletes the folder
 * when the program ends.
 */
#pragma once

// The report benchmarks' word lists: three tables holding together more
// than 500,000 stored lines, the words of Debian's wamerican list (or made-up
// words of dictionary length without it), each stored five times with
// different descriptions and spread over the three word lists.
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/lines.h"
#include "core/sorted_list.h"
#include "core/table.h"
#include "core/text.h"
#include "core/wordlist.h"

namespace report_bench {

namespace fs = std::filesystem;
using namespace numerel;

inline std::vector<std::string> dictionaryWords(std::string& source) {
    std::vector<std::string> words;
    const ReadResult read = readFileBytes("/usr/share/dict/american-english");
    // The source text is set on both ways out, because the benchmarks print it in their labels to
    // tell which words were measured.
    if (read.status == ReadStatus::Ok) {
        words = splitLines(read.bytes);
        source = "wamerican words";
        return words;
    }
    // Without wamerican: as many made-up words of dictionary length.
    std::mt19937 random(1913);
    // The fixed seed gives the same words on every run, so timings stay comparable. Words are
    // drawn independently, so the same one may come up twice.
    for (int i = 0; i < 104000; ++i) {
        std::string word;
        // The remainder runs from 0 to 7, so a word has 3 to 10 letters.
        const int length = 3 + static_cast<int>(random() % 8);
        for (int k = 0; k < length; ++k) word += static_cast<char>('a' + random() % 26);
        words.push_back(word);
    }
    source = "generated words";
    return words;
}

struct Tables {
    fs::path folder;
    std::vector<std::string> entries = {"First.tab", "Second.tab", "Third.tab"};
    std::string source;
    size_t storedLines = 0;

    Tables() {
        std::string pattern = (fs::temp_directory_path() / "numerel-report-bench-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X characters, which is why the pattern is a
        // modifiable string and is read back afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;

        std::vector<std::string> tableLines;
        for (char c = 'a'; c <= 'z'; ++c) tableLines.push_back(std::string(1, c) + "=" + std::to_string(c - 'a' + 1));
        const EvalTable table = buildEvalTable(tableLines);

        const std::vector<std::string> words = dictionaryWords(source);
        const char* const descriptions[] = {"", "noun", "a verb of motion", "Holy Spirit", "name"};
        std::vector<std::vector<std::string>> lists(3);
        for (size_t pass = 0; pass < 5; ++pass)
            for (size_t i = 0; i < words.size(); ++i) {
                const std::string line = buildWordLine(words[i], descriptions[pass], funcEvaluate(words[i], table));
                // Shifting by the pass spreads one word over the lists: word 0 goes to lists 0, 1,
                // 2, 0 and 1 in passes 0 to 4. Empty lines are left out.
                if (!line.empty()) lists[(i + pass) % 3].push_back(line);
            }
        for (size_t t = 0; t < 3; ++t) {
            SortedTextList sorted;
            sorted.assign(std::move(lists[t]));
            // Counted from the sorted list, so the figure matches what is written to disk.
            storedLines += sorted.size();
            writeLinesAtomic((folder / replaceExtension(entries[t], ".gdb")).string(), sorted.lines());
            writeLinesAtomic((folder / entries[t]).string(), tableLines);
        }
    }
    ~Tables() {
        // With an error code the removal reports failure without throwing a filesystem error out
        // of the destructor.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

inline const Tables& tables() {
    static const Tables made;
    return made;
}

}  // namespace report_bench
