// A million finds into the Search Texts grid, handed over as the window's
// search thread hands them (20,000 a turn of the event loop), with the grid
// shown and scrolled to the end after each batch: the whole fill and the
// longest single turn, which is how long the window could not repaint.
// Runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "core/plain_text_reader.h"
#include "core/table.h"
#include "windows/text_finds_model.h"

namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "text_finds_grid_bench";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *app;
}

constexpr size_t kWords = 1'000'000;
constexpr size_t kPerTurn = 20'000;

// 100,000 verses of ten words, each word worth 1: a search of 1 finds every word.
std::shared_ptr<numerel::PhraseSearcher> searcher() {
    static std::shared_ptr<numerel::PhraseSearcher> made = [] {
        std::string bytes;
        for (size_t verse = 0; verse < kWords / 10; ++verse)
            bytes += "Ps" + std::to_string(verse / 150 + 1) + ":" + std::to_string(verse % 150 + 1) +
                     " a b c a b c a b c a\n";
        numerel::TextIdentity identity;
        identity.fileName = "bench.txt";
        auto text = std::make_shared<numerel::PhraseText>(numerel::plainTextFromBytes(bytes, identity));
        auto search = std::make_shared<numerel::PhraseSearcher>(text);
        search->addTable("ones", std::make_shared<numerel::EvalTable>(numerel::buildEvalTable({"a=1", "b=1", "c=1"})));
        return search;
    }();
    return made;
}

std::vector<numerel::PhraseFind> allFinds() {
    std::vector<numerel::PhraseFind> finds;
    numerel::SearchCallbacks callbacks;
    callbacks.onFinds = [&](const std::vector<numerel::PhraseFind>& batch) { finds.insert(finds.end(), batch.begin(), batch.end()); };
    numerel::SoughtValue one;
    one.low = one.high = 1;
    numerel::PhraseOptions words;
    words.maxLength = 1;
    searcher()->search(one, words, callbacks);
    return finds;
}

void MillionFindsIntoTheGrid(benchmark::State& state) {
    application();
    const std::vector<numerel::PhraseFind> finds = allFinds();
    double longest = 0;
    for (auto _ : state) {
        numerel::TextFindsModel model;
        QTableView grid;
        grid.resize(760, 400);
        grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        grid.setItemDelegate(new numerel::FindCellDelegate(&grid));
        grid.setModel(&model);
        grid.show();
        model.reset(searcher());
        for (size_t from = 0; from < finds.size(); from += kPerTurn) {
            const auto start = std::chrono::steady_clock::now();
            model.append(std::vector<numerel::PhraseFind>(
                finds.begin() + static_cast<std::ptrdiff_t>(from),
                finds.begin() + static_cast<std::ptrdiff_t>(std::min(finds.size(), from + kPerTurn))));
            grid.scrollToBottom();
            QCoreApplication::processEvents();
            longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["finds"] = static_cast<double>(finds.size());
    state.counters["longest_turn_ms"] = longest;
}
BENCHMARK(MillionFindsIntoTheGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
