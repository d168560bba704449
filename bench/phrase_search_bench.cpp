// The phrase search of a whole Bible in every shipped table, as the Search
// Texts window runs it: the King James text (bible-kjv) is read once and
// every table's word values are prepared once by a first search; then each
// round searches a new value (1 to 12 words) in all the tables, which the
// window must show within 50 ms. Also the first search of a text, which
// evaluates its distinct words in every table, and the reading of the text.
// The searches use the threads the window gives them (up to 8).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/king_james_text.h"
#include "core/phrase_search.h"
#include "core/plain_text_reader.h"
#include "core/table.h"
#include "reports/table_compare.h"

namespace {

namespace fs = std::filesystem;
using namespace numerel;

const std::string& kingJames() {
    static const std::string text = kingJamesText();
    return text;
}

// Every shipped table, the Data/ folders in name order.
std::vector<ComparedTable> shippedTables() {
    std::vector<std::string> folders;
    const fs::path data = fs::path(__FILE__).parent_path().parent_path() / "data/Data";
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.is_directory()) folders.push_back(entry.path().string());
    std::sort(folders.begin(), folders.end());
    return loadComparedTables(folders).tables;
}

std::unique_ptr<PhraseSearcher> searcherOfKingJames() {
    TextIdentity identity;
    identity.fileName = "kjv.txt";
    auto text = std::make_shared<PhraseText>(plainTextFromBytes(kingJames(), identity));
    auto searcher = std::make_unique<PhraseSearcher>(text);
    for (ComparedTable& table : shippedTables())
        searcher->addTable(table.name, std::make_shared<EvalTable>(std::move(table.table)));
    return searcher;
}

unsigned windowWorkers() { return std::clamp(std::thread::hardware_concurrency(), 1u, 8u); }

uint64_t searchAll(const PhraseSearcher& searcher, int32_t value, unsigned workers) {
    SoughtValue sought;
    sought.low = sought.high = value;
    PhraseOptions options;
    uint64_t finds = 0;
    SearchCallbacks callbacks;
    callbacks.workers = workers;
    callbacks.onFinds = [&](const std::vector<PhraseFind>& batch) { finds += batch.size(); };
    searcher.search(sought, options, callbacks);
    return finds;
}

bool haveText(benchmark::State& state) {
    if (!kingJames().empty()) return true;
    state.SkipWithError("bible-kjv is not installed");
    return false;
}

// A new value after the first search: what the window waits for.
void BM_NewValueInEveryTable(benchmark::State& state) {
    if (!haveText(state)) return;
    const auto workers = static_cast<unsigned>(state.range(0));
    const auto searcher = searcherOfKingJames();
    searchAll(*searcher, 1, workers);  // the first search prepares every table
    int32_t value = 100;
    uint64_t finds = 0;
    for (auto _ : state) {
        finds += searchAll(*searcher, value, workers);
        value = value >= 999 ? 100 : value + 37;
    }
    state.counters["tables"] = static_cast<double>(searcher->tableCount());
    state.counters["words"] = static_cast<double>(searcher->text().wordCount());
    state.counters["finds/search"] = static_cast<double>(finds) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NewValueInEveryTable)->Arg(1)->Arg(windowWorkers())->Unit(benchmark::kMillisecond)->UseRealTime();

// The first search of a text: every distinct word in every table, then the search.
void BM_FirstSearchOfAText(benchmark::State& state) {
    if (!haveText(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        const auto searcher = searcherOfKingJames();
        state.ResumeTiming();
        benchmark::DoNotOptimize(searchAll(*searcher, 666, windowWorkers()));
    }
}
BENCHMARK(BM_FirstSearchOfAText)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading the text: lines, references, words, the distinct words and the hash.
void BM_ReadKingJamesText(benchmark::State& state) {
    if (!haveText(state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(plainTextFromBytes(kingJames(), {}).wordCount());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kingJames().size()));
}
BENCHMARK(BM_ReadKingJamesText)->Unit(benchmark::kMillisecond);

}  // namespace
