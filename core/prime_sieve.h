#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Primes by the sieve of Eratosthenes, over all numbers up to a limit or
// over one window [lo, hi) of them. Shared by the number properties and by
// the build step that counts the primes below 2^31 once for them.
namespace numerel {

// Every prime <= limit, in order.
std::vector<uint32_t> primesUpTo(uint32_t limit);

// The primes in [lo, hi), in order. base must hold every prime p with
// p * p < hi.
std::vector<uint64_t> primesInRange(uint64_t lo, uint64_t hi, const std::vector<uint32_t>& base);

// How many primes lie in [lo, hi); base as above.
uint64_t countPrimesInRange(uint64_t lo, uint64_t hi, const std::vector<uint32_t>& base);

// The windows that the build counts the primes of: the table of counts holds
// the number of primes below k * kPrimeCountStep for every k from 0 to
// kPrimeCountSteps, which covers every 32-bit total.
constexpr uint64_t kPrimeCountStep = uint64_t{1} << 16;
constexpr uint64_t kPrimeCountSteps = uint64_t{1} << 15;

}  // namespace numerel
