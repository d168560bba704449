// A report over three tables holding together more than 500,000 stored lines
// (bench/report_tables.h), beside
// `cat *.gdb | grep ... | sort -f` making the same selection. The report
// search, tag, sort and write their work file; the shell pipeline writes its
// result to a file too.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/report_tables.h"
#include "reports/report_generator.h"

using namespace report_bench;

namespace {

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
