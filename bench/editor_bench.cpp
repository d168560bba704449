// The text editor's Replace All on a word list of many lines: the time
// should grow in proportion to the text (the complexity row says O(N)).
#include <benchmark/benchmark.h>

#include <string>

#include "windows/editor_search.h"

using namespace numerel;

namespace {

void ReplaceAllInALongList(benchmark::State& state) {
    const auto lines = static_cast<size_t>(state.range(0));
    std::u16string text;
    for (size_t i = 0; i < lines; ++i) text += u"00001=a |\u2029";
    for (auto _ : state) {
        ReplacePlan plan = planReplace(text, {0, 0}, u"|", u"| note", true);
        if (plan.replacements != lines) return state.SkipWithError("not every line was replaced");
        benchmark::DoNotOptimize(plan);
    }
    state.SetComplexityN(static_cast<benchmark::IterationCount>(lines));
}

}  // namespace

BENCHMARK(ReplaceAllInALongList)->RangeMultiplier(4)->Range(1 << 14, 1 << 18)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
