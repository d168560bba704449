// Build step: writes the number of primes below k * kPrimeCountStep for every
// k up to kPrimeCountSteps as a C++ initializer list, so the program answers
// "which prime is this" and "the N-th prime" by sieving one short window
// instead of every number below N.
#include <cstdio>
#include <fstream>
#include <string>
#include <iostream>

#include "core/prime_sieve.h"

int main(int argc, char** argv) {
    using namespace numerel;
    if (argc != 2) {
        std::cerr << "usage: prime_count_table OUTPUT\n";
        return 1;
    }
    const std::vector<uint32_t> base = primesUpTo(46341);  // up to the square root of 2^31
    const std::string temporary = std::string(argv[1]) + ".part";
    std::ofstream out(temporary, std::ios::binary);
    uint64_t below = 0;
    out << below << "u,\n";
    for (uint64_t k = 0; k < kPrimeCountSteps; ++k) {
        below += countPrimesInRange(k * kPrimeCountStep, (k + 1) * kPrimeCountStep, base);
        out << below << (k % 8 == 7 ? "u,\n" : "u, ");
    }
    out.close();
    if (!out || std::rename(temporary.c_str(), argv[1]) != 0) {
        std::cerr << "cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
