// Steps of the windows on one large word list, for bench/million_words.sh,
// which runs each in a process of its own to read its peak memory:
//   AllWordsReportToTheGrid   an All Words report (search, sort, work file)
//                             filled into a result grid and drawn
//   StoredWordsOfARange       Compare's stored words of a total +-100, the
//                             list read into its index first (as the Compare
//                             window reads it when it opens)
// The folder holding English.tab and English.gdb is NUMEREL_MILLION_FOLDER;
// the total is NUMEREL_MILLION_TOTAL (default 500). Runs on the offscreen
// platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/qt_prompts.h"
#include "reports/font_map.h"
#include "reports/report_generator.h"
#include "reports/result_grid_window.h"
#include "reports/stored_words.h"

using namespace numerel;

namespace {

std::string folder(benchmark::State& state) {
    const char* set = std::getenv("NUMEREL_MILLION_FOLDER");
    if (set == nullptr || *set == '\0') state.SkipWithError("NUMEREL_MILLION_FOLDER is not set");
    return set == nullptr ? std::string() : std::string(set);
}

void AllWordsReportToTheGrid(benchmark::State& state) {
    // The application lives as long as the step, not into the program's exit.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "million_steps_bench";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    const std::string dataPath = folder(state);
    if (dataPath.empty()) return;
    QtPrompts prompts;
    size_t rows = 0;
    for (auto _ : state) {
        ReportGenerator generator;
        const GeneratedReport report =
            generator.procGenReport(dataPath, {"English.tab"}, ReportSelection::fromEntries("", "", ""),
                                    RecordLayout::ValueFirst);
        ResultGridWindow grid(prompts, [] { return false; }, dataPath);
        grid.fill(report.records, {RecordLayout::ValueFirst, false, true}, FontMap(), report.title);
        grid.show();
        QApplication::processEvents();
        rows = grid.content().rows.size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void StoredWordsOfARange(benchmark::State& state) {
    const std::string dataPath = folder(state);
    if (dataPath.empty()) return;
    const char* totalSet = std::getenv("NUMEREL_MILLION_TOTAL");
    const int32_t total = totalSet != nullptr ? static_cast<int32_t>(std::atoi(totalSet)) : 500;
    const std::vector<WordListSource> lists{{dataPath + "/English.gdb", "English"}};
    WordListIndexes indexes;
    indexes.store(readIndexedWordList(lists.front().file));
    size_t found = 0;
    for (auto _ : state) found = storedWordsInRange(indexes, lists, totalRange(total, 100)).records.size();
    state.counters["listed"] = static_cast<double>(found);
}

}  // namespace

BENCHMARK(AllWordsReportToTheGrid)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(StoredWordsOfARange)->Unit(benchmark::kMillisecond)->Iterations(1);
