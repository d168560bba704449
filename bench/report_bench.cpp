// A report over three tables holding together more than 500,000 stored lines
// (the words of Debian's wamerican list, each stored five times with
// different descriptions and spread over the three word lists), beside
// `cat *.gdb | grep ... | sort -f` making the same selection. The report
// search, tag, sort and write their work file; the shell pipeline writes its
// result to a file too.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/engine.h"
#include "core/lines.h"
#include "core/sorted_list.h"
#include "core/table.h"
#include "core/text.h"
#include "core/wordlist.h"
#include "reports/report_generator.h"

namespace fs = std::filesystem;
using namespace numerel;

namespace {

std::vector<std::string> dictionaryWords(std::string& source) {
    std::vector<std::string> words;
    const ReadResult read = readFileBytes("/usr/share/dict/american-english");
    if (read.status == ReadStatus::Ok) {
        words = splitLines(read.bytes);
        source = "wamerican words";
        return words;
    }
    // Without wamerican: as many made-up words of dictionary length.
    std::mt19937 random(1913);
    for (int i = 0; i < 104000; ++i) {
        std::string word;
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
                if (!line.empty()) lists[(i + pass) % 3].push_back(line);
            }
        for (size_t t = 0; t < 3; ++t) {
            SortedTextList sorted;
            sorted.assign(std::move(lists[t]));
            storedLines += sorted.size();
            writeLinesAtomic((folder / replaceExtension(entries[t], ".gdb")).string(), sorted.lines());
            writeLinesAtomic((folder / entries[t]).string(), tableLines);
        }
    }
    ~Tables() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

const Tables& tables() {
    static const Tables made;
    return made;
}

// The selections measured: each as the report takes it, and as grep makes it.
struct Selection {
    const char* name;
    const char* value;
    const char* word;
    const char* description;
    const char* grep;
};

const Selection kSelections[] = {
    {"all words", "", "", "", "grep '='"},
    {"word ab", "", "ab", "", "grep -i '^[^=]*=ab'"},
    {"values 100-200", "100-200", "", "", "grep -E '^00(1[0-9][0-9]|200)='"},
    {"description spirit", "", "", "spirit", "grep -i '|.*spirit'"},
};

void Report(benchmark::State& state) {
    const Tables& made = tables();
    const Selection& selection = kSelections[state.range(0)];
    const auto layout = state.range(1) == 0 ? RecordLayout::ValueFirst : RecordLayout::WordFirst;
    state.SetLabel(std::string(selection.name) + (state.range(1) ? ", by word" : ", by value") + ", " +
                   made.source);
    ReportGenerator generator;
    size_t records = 0;
    for (auto _ : state) {
        const GeneratedReport report =
            generator.procGenReport(made.folder.string(), made.entries,
                                    ReportSelection::fromEntries(selection.value, selection.word, selection.description),
                                    layout);
        if (report.status == GeneratedReport::Status::WorkFileFailed) state.SkipWithError(report.error.c_str());
        records = report.records.size();
    }
    state.counters["stored_lines"] = static_cast<double>(made.storedLines);
    state.counters["records"] = static_cast<double>(records);
}

void CatGrepSort(benchmark::State& state) {
    const Tables& made = tables();
    const Selection& selection = kSelections[state.range(0)];
    const std::string command = "cd '" + made.folder.string() + "' && cat *.gdb | " + selection.grep +
                                " | sort -f > shell.out";
    state.SetLabel(std::string(selection.name) + ", locale of the environment");
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("cat | grep | sort failed");
    }
    std::ifstream out(made.folder / "shell.out", std::ios::binary);
    size_t lines = 0;
    for (std::string line; std::getline(out, line);) ++lines;
    state.counters["records"] = static_cast<double>(lines);
}

}  // namespace

BENCHMARK(Report)->ArgNames({"selection", "by_word"})->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CatGrepSort)->ArgName("selection")->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
