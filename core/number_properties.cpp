#include "core/number_properties.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/numerals.h"
#include "core/prime_sieve.h"

namespace numerel {

namespace {

// The number of primes below k * kPrimeCountStep, worked out by the build.
constexpr std::array<uint32_t, kPrimeCountSteps + 1> kPrimesBelowStep = {
#include "prime_counts.inc"
};

// Every prime up to the square root of the largest 32-bit total and of the
// 10,000,000th prime: enough to factor a total and to sieve any window.
const std::vector<uint32_t>& smallPrimes() {
    static const std::vector<uint32_t> primes = primesUpTo(46341);
    return primes;
}

// The largest r with r * r <= n.
int64_t floorSqrt(int64_t n) {
    auto r = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
    while (r * r > n) --r;
    while ((r + 1) * (r + 1) <= n) ++r;
    return r;
}

std::optional<int64_t> exactSqrt(int64_t n) {
    if (n < 0) return std::nullopt;
    const int64_t r = floorSqrt(n);
    if (r * r != n) return std::nullopt;
    return r;
}

// How many primes are <= n, from the nearer counted step and one window.
int64_t primesUpToCount(int64_t n) {
    const uint64_t end = static_cast<uint64_t>(n) + 1;  // count below end
    const uint64_t k = end / kPrimeCountStep;
    const uint64_t below = k * kPrimeCountStep;
    if (k < kPrimeCountSteps && end - below > kPrimeCountStep / 2)
        return kPrimesBelowStep[k + 1] - countPrimesInRange(end, below + kPrimeCountStep, smallPrimes());
    return kPrimesBelowStep[k] + countPrimesInRange(below, end, smallPrimes());
}

int64_t nthPrimeOf(int64_t n) {
    // The first step whose count reaches n holds the n-th prime in its window.
    const auto after = std::lower_bound(kPrimesBelowStep.begin(), kPrimesBelowStep.end(), static_cast<uint32_t>(n));
    const auto k = static_cast<uint64_t>(after - kPrimesBelowStep.begin()) - 1;
    const std::vector<uint64_t> window =
        primesInRange(k * kPrimeCountStep, (k + 1) * kPrimeCountStep, smallPrimes());
    return static_cast<int64_t>(window[static_cast<size_t>(n - kPrimesBelowStep[k] - 1)]);
}

std::vector<int64_t> primeFactorsOf(int64_t n) {
    std::vector<int64_t> factors;
    for (const uint32_t p : smallPrimes()) {
        if (int64_t{p} * p > n) break;
        while (n % p == 0) {
            factors.push_back(p);
            n /= p;
        }
    }
    if (n > 1) factors.push_back(n);
    return factors;
}

std::optional<int64_t> fibonacciIndexOf(int64_t n) {
    int64_t previous = 0;
    int64_t current = 1;
    for (int64_t index = 1; current <= n; ++index) {
        if (current == n) return index;
        const int64_t next = previous + current;
        previous = current;
        current = next;
    }
    return std::nullopt;
}

std::optional<int64_t> starIndexOf(int64_t n) {
    // 6k(k-1) + 1 = n  <=>  k(k-1) = (n-1)/6  <=>  (2k-1)^2 = 1 + 4(n-1)/6
    if (n < 1 || (n - 1) % 6 != 0) return std::nullopt;
    const std::optional<int64_t> root = exactSqrt(1 + 4 * ((n - 1) / 6));
    if (!root) return std::nullopt;
    return (*root + 1) / 2;
}

std::optional<int64_t> triangularIndexOf(int64_t n) {
    // k(k+1)/2 = n  <=>  (2k+1)^2 = 8n + 1
    if (n < 0) return std::nullopt;
    const std::optional<int64_t> root = exactSqrt(8 * n + 1);
    if (!root) return std::nullopt;
    return (*root - 1) / 2;
}

std::string text(const std::optional<int64_t>& value) {
    return value ? std::to_string(*value) : std::string();
}

std::string joined(const std::vector<int64_t>& numbers, const char* separator) {
    std::string out;
    for (const int64_t n : numbers) {
        if (!out.empty()) out += separator;
        out += std::to_string(n);
    }
    return out;
}

}  // namespace

int64_t digitalRootOf(int64_t n) {
    const int64_t magnitude = n < 0 ? -n : n;
    const int64_t root = magnitude == 0 ? 0 : 1 + (magnitude - 1) % 9;
    return n < 0 ? -root : root;
}

std::string ordinal(int64_t n) {
    const int64_t lastTwo = (n < 0 ? -n : n) % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        switch (lastTwo % 10) {
        case 1: suffix = "st"; break;
        case 2: suffix = "nd"; break;
        case 3: suffix = "rd"; break;
        default: break;
        }
    }
    return std::to_string(n) + suffix;
}

std::string romanNumeral(int64_t n) {
    if (n < 1 || n > 3999) return {};
    static constexpr std::pair<int, const char*> kParts[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    std::string out;
    for (const auto& [value, letters] : kParts) {
        while (n >= value) {
            out += letters;
            n -= value;
        }
    }
    return out;
}

NumberProperties numberProperties(int32_t number) {
    NumberProperties p;
    const int64_t n = number;
    p.number = n;
    p.digitalRoot = digitalRootOf(n);
    p.roman = romanNumeral(n);
    p.hebrew = hebrewNumeral(n);
    p.hebrewThousands = hebrewThousandsNumeral(n);
    p.greek = greekNumeral(n);
    if (n < 0) return p;
    p.triangularIndex = triangularIndexOf(n);
    p.nthTriangular = n * (n + 1) / 2;
    p.squareRoot = exactSqrt(n);
    p.fibonacciIndex = fibonacciIndexOf(n);
    p.starIndex = starIndexOf(n);
    if (n == 0) return p;
    if (n <= kNthPrimeLimit) p.nthPrime = nthPrimeOf(n);
    p.primeFactors = primeFactorsOf(n);
    if (p.primeFactors.size() == 1) p.primeIndex = primesUpToCount(n);
    // From the factors: the count is the product of (e + 1), the sum the
    // product of (p^(e+1) - 1) / (p - 1) over the prime powers p^e.
    int64_t count = 1;
    int64_t sum = 1;
    for (size_t i = 0; i < p.primeFactors.size();) {
        const int64_t prime = p.primeFactors[i];
        int64_t exponent = 0;
        int64_t power = 1;
        int64_t powerSum = 1;
        for (; i < p.primeFactors.size() && p.primeFactors[i] == prime; ++i) {
            ++exponent;
            power *= prime;
            powerSum += power;
        }
        count *= exponent + 1;
        sum *= powerSum;
    }
    p.divisorCount = count;
    p.divisorSum = sum;
    return p;
}

std::vector<std::string> numberPropertyColumns() {
    return {"number", "prime",     "nth_prime",    "triangular", "nth_triangular", "square",     "fibonacci",
            "star",   "digital_root", "factors", "divisors",       "divisor_sum", "roman", "hebrew", "hebrew_thousands", "greek"};
}

std::vector<std::string> numberPropertyFields(const NumberProperties& p) {
    return {std::to_string(p.number), text(p.primeIndex),       text(p.nthPrime),
            text(p.triangularIndex),  text(p.nthTriangular),    text(p.squareRoot),
            text(p.fibonacciIndex),   text(p.starIndex),        std::to_string(p.digitalRoot),
            joined(p.primeFactors, " "), text(p.divisorCount),  text(p.divisorSum),
            p.roman,                  p.hebrew,                 p.hebrewThousands,
            p.greek};
}

std::vector<std::string> describeNumber(const NumberProperties& p) {
    std::vector<std::string> lines;
    const std::string n = std::to_string(p.number);
    if (p.primeIndex) lines.push_back("The " + ordinal(*p.primeIndex) + " prime");
    if (p.triangularIndex) lines.push_back("The " + ordinal(*p.triangularIndex) + " triangular number");
    if (p.squareRoot) lines.push_back("The square of " + std::to_string(*p.squareRoot));
    if (p.fibonacciIndex) lines.push_back("The " + ordinal(*p.fibonacciIndex) + " Fibonacci number");
    if (p.starIndex) lines.push_back("The " + ordinal(*p.starIndex) + " star number");
    if (p.primeFactors.size() > 1) lines.push_back("Prime factors: " + joined(p.primeFactors, " \u00d7 "));
    if (p.divisorCount)
        lines.push_back("Divisors: " + std::to_string(*p.divisorCount) + ", their sum " +
                        std::to_string(*p.divisorSum));
    lines.push_back("Digital root: " + std::to_string(p.digitalRoot));
    if (!p.roman.empty()) lines.push_back("Roman numeral: " + p.roman);
    if (!p.hebrew.empty()) lines.push_back("Hebrew numeral: " + p.hebrew);
    if (!p.hebrewThousands.empty()) lines.push_back("Hebrew thousands form: " + p.hebrewThousands);
    if (!p.greek.empty()) lines.push_back("Greek numeral: " + p.greek);
    if (p.nthPrime) lines.push_back("The " + ordinal(p.number) + " prime is " + std::to_string(*p.nthPrime));
    if (p.nthTriangular && p.number > 0)
        lines.push_back("The " + ordinal(p.number) + " triangular number is " + std::to_string(*p.nthTriangular));
    return lines;
}

}  // namespace numerel
