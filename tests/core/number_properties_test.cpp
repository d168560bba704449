#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/number_properties.h"

namespace {

using numerel::numberProperties;
using numerel::numberPropertyFields;

// The fields in the order of numerel-cli number: number, prime, nth_prime,
// triangular, nth_triangular, square, fibonacci, star, digital_root,
// factors, divisors, divisor_sum, roman, hebrew, hebrew_thousands, greek.
// Worked by hand.
struct WorkedNumber {
    const char* name;
    int32_t number;
    std::vector<std::string> fields;
};

class NumberPropertiesWorked : public testing::TestWithParam<WorkedNumber> {};

TEST_P(NumberPropertiesWorked, EveryFieldAsWorkedByHand) {
    const WorkedNumber& c = GetParam();
    EXPECT_EQ(numberPropertyFields(numberProperties(c.number)), c.fields);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberPropertiesWorked,
    testing::Values(
        // 0 = T(0) = 0^2; no prime, Fibonacci (counted from 1) or star number;
        // its divisors are not a finite list.
        WorkedNumber{"Zero", 0, {"0", "", "", "0", "0", "0", "", "", "0", "", "", "", "", "", "", ""}},
        // 1 is no prime but the first triangular, square, Fibonacci and star number.
        WorkedNumber{"One", 1, {"1", "", "2", "1", "1", "1", "1", "1", "1", "", "1", "1", "I", "א׳", "", "α\u0374"}},
        WorkedNumber{"Two", 2, {"2", "1", "3", "", "3", "", "3", "", "2", "2", "2", "3", "II", "ב׳", "", "β\u0374"}},
        WorkedNumber{"Twelve", 12, {"12", "", "37", "", "78", "", "", "", "3", "2 2 3", "6", "28", "XII", "י״ב", "", "ιβ\u0374"}},
        // The 21st prime and the 4th star number (6*4*3+1).
        WorkedNumber{"SeventyThree", 73,
                     {"73", "21", "367", "", "2701", "", "", "4", "1", "73", "2", "74", "LXXIII", "ע״ג", "", "ογ\u0374"}},
        WorkedNumber{"OneFortyFour", 144,
                     {"144", "", "827", "", "10440", "12", "12", "", "9", "2 2 2 2 3 3", "15", "403", "CXLIV", "קמ״ד", "", "ρμδ\u0374"}},
        WorkedNumber{"ThreeSeventySix", 376,
                     {"376", "", "2579", "", "70876", "", "", "", "7", "2 2 2 47", "8", "720", "CCCLXXVI", "שע״ו", "", "τοϛ\u0374"}},
        // T(36) = 666.
        WorkedNumber{"SixSixSix", 666,
                     {"666", "", "4973", "36", "222111", "", "", "", "9", "2 3 3 37", "12", "1482", "DCLXVI", "תרס״ו", "", "χξϛ\u0374"}},
        WorkedNumber{"NineThirteen", 913,
                     {"913", "", "7127", "", "417241", "", "", "", "4", "11 83", "4", "1008", "CMXIII", "תתקי״ג", "", "ϡιγ\u0374"}},
        WorkedNumber{"ThreeThousandNineHundredNinetyNine", 3999,
                     {"3999", "", "37811", "", "7998000", "", "", "", "3", "3 31 43", "8", "5632", "MMMCMXCIX", "", "ג׳תתקצ״ט", "͵γϡϟθ\u0374"}},
        // The largest total: a prime (the 105,097,565th), beyond the
        // N-th prime's limit and the Roman numerals.
        WorkedNumber{"LargestTotal", 2147483647,
                     {"2147483647", "105097565", "", "", "2305843008139952128", "", "", "", "1", "2147483647", "2",
                      "2147483648", "", "", "", ""}},
        // Negative totals: only the digital root applies, with the sign.
        WorkedNumber{"MinusSeventyThree", -73, {"-73", "", "", "", "", "", "", "", "-1", "", "", "", "", "", "", ""}},
        WorkedNumber{"SmallestTotal", INT32_MIN,
                     {"-2147483648", "", "", "", "", "", "", "", "-2", "", "", "", "", "", "", ""}}),
    [](const testing::TestParamInfo<WorkedNumber>& info) { return std::string(info.param.name); });

// References of their own: trial division and the sequences built term by term.
bool isPrimeByTrialDivision(int64_t n) {
    if (n < 2) return false;
    for (int64_t d = 2; d * d <= n; ++d)
        if (n % d == 0) return false;
    return true;
}

TEST(NumberProperties, PrimeIndexAndNthPrimeAgreeWithCountingAcrossTheCountedSteps) {
    // Past two steps of the counted table (65,536 and 131,072).
    int64_t count = 0;
    for (int64_t n = 0; n <= 140000; ++n) {
        if (!isPrimeByTrialDivision(n)) continue;
        ++count;
        const auto p = numberProperties(static_cast<int32_t>(n));
        ASSERT_EQ(p.primeIndex, count) << n;
        // The n-th prime, checked for the indexes met on the way.
        if (count % 101 == 0 || (n > 65400 && n < 65700)) {
            ASSERT_EQ(numberProperties(static_cast<int32_t>(count)).nthPrime, n) << count;
        }
    }
}

TEST(NumberProperties, PrimesJustBelowTheLargestTotalCountDownByOne) {
    int64_t index = 105097565;
    int checked = 0;
    for (int64_t n = 2147483647; checked < 5; --n) {
        const auto p = numberProperties(static_cast<int32_t>(n));
        EXPECT_EQ(p.primeIndex.has_value(), isPrimeByTrialDivision(n)) << n;
        if (!p.primeIndex) continue;
        EXPECT_EQ(*p.primeIndex, index) << n;
        --index;
        ++checked;
    }
}

TEST(NumberProperties, NthPrimeUpToTenMillion) {
    EXPECT_EQ(numberProperties(10'000'000).nthPrime, 179424673);  // a known value
    EXPECT_EQ(numberProperties(1'000'000).nthPrime, 15485863);
    EXPECT_FALSE(numberProperties(10'000'001).nthPrime.has_value());
}

TEST(NumberProperties, SequencesAndDivisorsAgreeWithTermByTermReferences) {
    std::set<int64_t> triangular, squares, fibonacci, stars;
    for (int64_t k = 0; k * (k + 1) / 2 <= INT32_MAX; ++k) triangular.insert(k * (k + 1) / 2);
    for (int64_t r = 0; r * r <= INT32_MAX; ++r) squares.insert(r * r);
    for (int64_t a = 1, b = 1; a <= INT32_MAX; b += a, a = b - a) fibonacci.insert(a);
    for (int64_t k = 1; 6 * k * (k - 1) + 1 <= INT32_MAX; ++k) stars.insert(6 * k * (k - 1) + 1);
    std::vector<int64_t> numbers;
    for (int64_t n = 0; n <= 3000; ++n) numbers.push_back(n);
    // The largest member of each sequence below 2^31, and its neighbours.
    for (const auto* set : {&triangular, &squares, &fibonacci, &stars}) {
        const int64_t top = *set->rbegin();
        numbers.insert(numbers.end(), {top - 1, top, top + 1});
    }
    for (const int64_t n : numbers) {
        if (n > INT32_MAX) continue;
        const auto p = numberProperties(static_cast<int32_t>(n));
        EXPECT_EQ(p.triangularIndex.has_value(), triangular.count(n) == 1) << n;
        if (p.triangularIndex) {
            EXPECT_EQ(*p.triangularIndex * (*p.triangularIndex + 1) / 2, n);
        }
        EXPECT_EQ(p.squareRoot.has_value(), squares.count(n) == 1) << n;
        if (p.squareRoot) {
            EXPECT_EQ(*p.squareRoot * *p.squareRoot, n);
        }
        EXPECT_EQ(p.fibonacciIndex.has_value(), fibonacci.count(n) == 1) << n;
        if (p.fibonacciIndex) {
            EXPECT_EQ(std::distance(fibonacci.begin(), fibonacci.find(n)) + (n > 1 ? 2 : 1), *p.fibonacciIndex);
        }
        EXPECT_EQ(p.starIndex.has_value(), stars.count(n) == 1) << n;
        if (p.starIndex) {
            EXPECT_EQ(6 * *p.starIndex * (*p.starIndex - 1) + 1, n);
        }
        if (n >= 1 && n <= 3000) {
            int64_t count = 0, sum = 0;
            for (int64_t d = 1; d <= n; ++d)
                if (n % d == 0) ++count, sum += d;
            EXPECT_EQ(p.divisorCount, count) << n;
            EXPECT_EQ(p.divisorSum, sum) << n;
            int64_t product = 1;
            for (const int64_t f : p.primeFactors) {
                EXPECT_TRUE(isPrimeByTrialDivision(f)) << n;
                product *= f;
            }
            EXPECT_EQ(product, n);
            int64_t digits = n;
            while (digits > 9) {
                int64_t s = 0;
                for (; digits > 0; digits /= 10) s += digits % 10;
                digits = s;
            }
            EXPECT_EQ(p.digitalRoot, digits) << n;
        }
    }
}

TEST(NumberProperties, OrdinalsAndRomanNumerals) {
    struct Case {
        int64_t n;
        const char* ordinal;
        const char* roman;
    };
    for (const Case& c : {Case{1, "1st", "I"}, Case{2, "2nd", "II"}, Case{3, "3rd", "III"}, Case{4, "4th", "IV"},
                          Case{11, "11th", "XI"}, Case{12, "12th", "XII"}, Case{13, "13th", "XIII"},
                          Case{21, "21st", "XXI"}, Case{49, "49th", "XLIX"}, Case{111, "111th", "CXI"},
                          Case{1994, "1994th", "MCMXCIV"}, Case{4000, "4000th", ""}, Case{0, "0th", ""}}) {
        EXPECT_EQ(numerel::ordinal(c.n), c.ordinal) << c.n;
        EXPECT_EQ(numerel::romanNumeral(c.n), c.roman) << c.n;
    }
}

TEST(NumberProperties, DescriptionNamesWhatApplies) {
    EXPECT_EQ(numerel::describeNumber(numberProperties(73)),
              (std::vector<std::string>{"The 21st prime", "The 4th star number", "Divisors: 2, their sum 74",
                                        "Digital root: 1", "Roman numeral: LXXIII", "Hebrew numeral: ע״ג",
                                        "Greek numeral: ογ\u0374", "The 73rd prime is 367",
                                        "The 73rd triangular number is 2701"}));
    EXPECT_EQ(numerel::describeNumber(numberProperties(-12)), (std::vector<std::string>{"Digital root: -3"}));
}

}  // namespace
