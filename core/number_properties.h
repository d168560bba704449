#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a total is: prime, triangular, square, Fibonacci or star number, its
// digital root, factors, divisors, Roman, Hebrew and Greek numerals. Standard C++ only: the
// calculator, the Compare window and numerel-cli show the same answers.
namespace numerel {

struct NumberProperties {
    int64_t number = 0;
    std::optional<int64_t> primeIndex;       // N is the k-th prime (2 is the 1st)
    std::optional<int64_t> nthPrime;         // the N-th prime, for 1 <= N <= kNthPrimeLimit
    std::optional<int64_t> triangularIndex;  // N = k(k+1)/2, k >= 0
    std::optional<int64_t> nthTriangular;    // N(N+1)/2, for N >= 0
    std::optional<int64_t> squareRoot;       // N = r * r, r >= 0
    std::optional<int64_t> fibonacciIndex;   // counting 1, 1, 2, 3, 5 ... from 1; 1 is the 1st
    std::optional<int64_t> starIndex;        // N = 6k(k-1) + 1, k >= 1
    int64_t digitalRoot = 0;                 // of |N|, with N's sign
    std::vector<int64_t> primeFactors;       // with repeats, smallest first; empty below 2
    std::optional<int64_t> divisorCount;     // 1 and N included; for N >= 1
    std::optional<int64_t> divisorSum;
    std::string roman;                       // 1 to 3999, else empty
    std::string hebrew;                      // 1 to 999, else empty
    std::string hebrewThousands;             // 1,000 to 9,999, else empty
    std::string greek;                       // 1 to 9,999, else empty
};

constexpr int64_t kNthPrimeLimit = 10'000'000;

// Every total of the program is a 32-bit integer.
NumberProperties numberProperties(int32_t number);

// The columns of numerel-cli number, and the fields of one number in them.
std::vector<std::string> numberPropertyColumns();
std::vector<std::string> numberPropertyFields(const NumberProperties& properties);

// The properties as a reader meets them: one line per property that
// applies, in words ("the 21st prime", "digital root 1"), for a panel or a
// tooltip. A number that is nothing in particular still gets its digital
// root, and, from 1 up, its divisors.
std::vector<std::string> describeNumber(const NumberProperties& properties);

// 1 + (|n| - 1) mod 9 with n's sign, 0 for 0.
int64_t digitalRootOf(int64_t n);

// "1st", "2nd", "3rd", "4th", "11th", "21st" ...
std::string ordinal(int64_t n);

// The Roman numeral of 1 to 3999, else empty.
std::string romanNumeral(int64_t n);

}  // namespace numerel
