// What a total is, worked out for one total at a time: the goal is under a
// millisecond for any 32-bit total. The hardest are a prime near the top
// (its index needs the primes of a window counted), a total near 10,000,000
// (its N-th prime is looked for in a window near 179,000,000) and totals
// spread over the whole range.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/number_properties.h"

namespace {

void describeOne(benchmark::State& state) {
    const auto number = static_cast<int32_t>(state.range(0));
    numerel::numberProperties(number);  // the small primes are made on the first call
    for (auto _ : state) benchmark::DoNotOptimize(numerel::numberProperties(number));
}
BENCHMARK(describeOne)
    ->Arg(73)
    ->Arg(913)
    ->Arg(9'999'991)      // a prime and the 9,999,991st prime
    ->Arg(2'147'450'880)  // the largest triangular number below 2^31
    ->Arg(2'147'483'629)  // a prime near the top, midway between two counted steps
    ->Arg(2'147'483'647)
    ->Unit(benchmark::kMicrosecond);

// Totals spread over the range, each a different one.
void describeSpread(benchmark::State& state) {
    std::vector<int32_t> numbers;
    uint32_t x = 12345;
    for (int i = 0; i < 1024; ++i) {
        x = x * 1664525u + 1013904223u;
        numbers.push_back(static_cast<int32_t>(x >> 1));
    }
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(numerel::numberProperties(numbers[next]));
        next = (next + 1) % numbers.size();
    }
}
BENCHMARK(describeSpread)->Unit(benchmark::kMicrosecond);

}  // namespace
