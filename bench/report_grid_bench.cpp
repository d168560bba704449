// The whole road of a grid report over the 500,000-line tables of
// bench/report_tables.h: generate (search, sort, work file) and fill and
// show a result grid; then export that grid, and draw pages of it spread
// from top to bottom. Runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <memory>

#include "bench/report_tables.h"
#include "reports/font_map.h"
#include "reports/report_generator.h"
#include "reports/report_file.h"
#include "reports/result_grid_window.h"
#include "platform/qt_prompts.h"

using namespace report_bench;

namespace {

// QApplication takes argc by reference and keeps using argv, so both are static and live as long
// as the application does. The static pointer makes the first call create it and later calls
// return the same one.
QApplication& application() {
    static int argc = 1;
    static char name[] = "report_grid_bench";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        // The platform has to be chosen before QApplication is constructed. A value already in the
        // environment is kept, so the run can be pointed at a real display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *app;
}

GeneratedReport allWords(ReportGenerator& generator) {
    return generator.procGenReport(tables().folder.string(), tables().entries, ReportSelection::fromEntries("", "", ""),
                                   RecordLayout::ValueFirst);
}

void GridReport(benchmark::State& state) {
    // Widgets need a QApplication, so it is made before the grid and outside the timed loop.
    application();
    const bool fontMapping = state.range(0) != 0;
    FontMap map;
    if (fontMapping) map.loadLines({"a=A", "e=E", "th=T", "sh=S", "righttoleft"});
    state.SetLabel(std::string(fontMapping ? "all words, font mapping, " : "all words, ") + tables().source);
    numerel::QtPrompts prompts;
    ReportGenerator generator;
    size_t rows = 0;
    for (auto _ : state) {
        // One pass times generating, filling and showing, and also tearing down the grid and the
        // report, since both are local to the loop body.
        const GeneratedReport report = allWords(generator);
        numerel::ResultGridWindow grid(prompts, [] { return false; }, tables().folder.string());
        grid.fill(report.records, {RecordLayout::ValueFirst, fontMapping, true}, map, report.title);
        QApplication::processEvents();
        // Read inside the loop because the grid is gone once the pass ends.
        rows = grid.content().rows.size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void GridExportAndScroll(benchmark::State& state) {
    application();
    numerel::QtPrompts prompts;
    ReportGenerator generator;
    // Generated and filled once before the loop, so only the export or the drawing is timed.
    const GeneratedReport report = allWords(generator);
    numerel::ResultGridWindow grid(prompts, [] { return false; }, tables().folder.string());
    grid.fill(report.records, {RecordLayout::ValueFirst, false, true}, FontMap(), report.title);
    auto* view = grid.findChild<QTableView*>("StringGrid1");
    const std::string file = (tables().folder / "grid.rpt").string();
    const bool scroll = state.range(0) != 0;
    state.SetLabel(scroll ? "draw 1001 pages from top to bottom" : "export every row");
    int pages = 0;
    for (auto _ : state) {
        if (!scroll) {
            writeReportFile(file, grid.content().rows);
            continue;
        }
        // A thousand pages spread from top to bottom, each drawn for real.
        QScrollBar* bar = view->verticalScrollBar();
        // Reset in each pass, so the counter reports the pages of one pass and not a sum over the
        // passes.
        pages = 0;
        for (int step = 0; step <= 1000; ++step) {
            // The product is taken in long long because it can pass the range of int: a maximum of
            // 3,000,000 at step 1000 gives 3,000,000,000 before the division. Step 500 of that
            // maximum lands on 1,500,000, and step 1000 exactly on the last position.
            bar->setValue(static_cast<int>(static_cast<long long>(bar->maximum()) * step / 1000));
            benchmark::DoNotOptimize(view->viewport()->grab());
            ++pages;
        }
    }
    if (scroll) state.counters["pages"] = pages;
}

}  // namespace

BENCHMARK(GridReport)->ArgName("font_mapping")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GridExportAndScroll)->ArgName("scroll")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
