#include "core/prime_sieve.h"

namespace numerel {

std::vector<uint32_t> primesUpTo(uint32_t limit) {
    std::vector<uint32_t> primes;
    if (limit < 2) return primes;
    std::vector<bool> composite(size_t{limit} + 1, false);
    for (uint64_t n = 2; n <= limit; ++n) {
        if (composite[n]) continue;
        primes.push_back(static_cast<uint32_t>(n));
        for (uint64_t multiple = n * n; multiple <= limit; multiple += n) composite[multiple] = true;
    }
    return primes;
}

namespace {

// Sieves the odd numbers of [lo, hi): flag i stands for first + 2 * i and is
// 1 when that number is a prime. 2 is left to the callers.
struct OddWindow {
    uint64_t first = 0;
    std::vector<uint8_t> prime;
};

OddWindow sieveOdd(uint64_t lo, uint64_t hi, const std::vector<uint32_t>& base) {
    OddWindow window;
    window.first = lo | 1;
    if (window.first >= hi) return window;
    window.prime.assign((hi - window.first + 1) / 2, 1);
    for (const uint32_t p : base) {
        if (p == 2) continue;
        const uint64_t square = uint64_t{p} * p;
        if (square >= hi) break;
        // The first odd multiple of p in the window that is not p itself.
        uint64_t start = (window.first + p - 1) / p * p;
        if (start < square) start = square;
        if (start % 2 == 0) start += p;
        for (uint64_t i = (start - window.first) / 2; i < window.prime.size(); i += p) window.prime[i] = 0;
    }
    if (window.first == 1) window.prime[0] = 0;  // 1 is no prime
    return window;
}

}  // namespace

std::vector<uint64_t> primesInRange(uint64_t lo, uint64_t hi, const std::vector<uint32_t>& base) {
    std::vector<uint64_t> primes;
    if (lo <= 2 && hi > 2) primes.push_back(2);
    const OddWindow window = sieveOdd(lo, hi, base);
    for (size_t i = 0; i < window.prime.size(); ++i)
        if (window.prime[i]) primes.push_back(window.first + 2 * i);
    return primes;
}

uint64_t countPrimesInRange(uint64_t lo, uint64_t hi, const std::vector<uint32_t>& base) {
    uint64_t count = (lo <= 2 && hi > 2) ? 1 : 0;
    const OddWindow window = sieveOdd(lo, hi, base);
    for (const uint8_t flag : window.prime) count += flag;
    return count;
}

}  // namespace numerel
