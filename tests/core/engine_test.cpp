/*
 * Checks how a text is turned into a total by a table of keys and values. A scan takes the longest
 * key that fits at each position, adds its value and passes over what no key matches; a "%" splits
 * the text and weighs each side's total by the other side's length. The plain, logged and streamed
 * entry points are run on the same texts and must agree. Further tests cover case, signs and
 * number bounds, very long texts, and random tables compared with plainScan.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/engine.h"
#include "core/errors.h"
#include "core/table.h"
#include "tests/support/plain_scan.h"

using namespace numerel;
using Lines = std::vector<std::string>;

namespace {

// Built at the first call and then shared, which works because the tests only read it.
const EvalTable& bathTable() {
    static const EvalTable table = buildEvalTable({"a=1", "b=2", "th=400"});
    return table;
}


}  // namespace

struct WorkedExample {
    const char* name;
    std::string input;
    int32_t total;
    Lines log;
    // The test framework finds this function by itself and prints the name of a failing case
    // instead of its raw bytes.
    friend void PrintTo(const WorkedExample& c, std::ostream* os) { *os << c.name; }
};

class WorkedExamples : public testing::TestWithParam<WorkedExample> {};

TEST_P(WorkedExamples, TotalAndDecisionLines) {
    const WorkedExample& example = GetParam();
    // The line already in the log shows that new lines are added after what was there and do not
    // replace it.
    Lines log{"earlier line"};
    EXPECT_EQ(funcEvaluateLogged(example.input, bathTable(), log), example.total);
    Lines expected{"earlier line"};
    expected.insert(expected.end(), example.log.begin(), example.log.end());
    EXPECT_EQ(log, expected);
    EXPECT_EQ(funcEvaluate(example.input, bathTable()), example.total);
    Lines streamed;
    // A string_view owns no text, so the sink makes a string of each line before keeping it.
    const DecisionSink sink = [&](std::string_view line) { streamed.emplace_back(line); };
    EXPECT_EQ(funcEvaluateStreamed(example.input, bathTable(), sink), example.total);
    EXPECT_EQ(streamed, example.log);
}

// In "ab%b" the left side totals 3 over 2 characters and the right side 2 over 1, so the result is
// 3 * 1 + 2 * 2 = 7. The first "%" splits, and the rest is worked out before it is combined: in
// "a%b%ab" the right side is "b%ab", 4 characters totalling 7, which gives 1 * 4 + 7 * 1 = 11.
// Characters that match no key still count in the lengths.
INSTANTIATE_TEST_SUITE_P(
    Engine, WorkedExamples,
    testing::Values(
        WorkedExample{"Bath", "bath", 403, {"[b] 0 + 2 = 2", "[a] 2 + 1 = 3", "[th] 3 + 400 = 403"}},
        WorkedExample{"CapitalsQuotedAsTyped", "BATH", 403, {"[B] 0 + 2 = 2", "[A] 2 + 1 = 3", "[TH] 3 + 400 = 403"}},
        WorkedExample{"SpaceSkipped", "a b", 3, {"[a] 0 + 1 = 1", "[b] 1 + 2 = 3"}},
        WorkedExample{"Percent",
                      "ab%b",
                      7,
                      {"[a] 0 + 1 = 1", "[b] 1 + 2 = 3", "", "[b] 0 + 2 = 2", "", "(3 * 1) + (2 * 2) = 7"}},
        WorkedExample{"PercentChain",
                      "a%b%ab",
                      11,
                      {"[a] 0 + 1 = 1", "", "[b] 0 + 2 = 2", "", "[a] 0 + 1 = 1", "[b] 1 + 2 = 3", "",
                       "(2 * 2) + (3 * 1) = 7", "", "(1 * 4) + (7 * 1) = 11"}},
        WorkedExample{"PercentFirst", "%a", 0, {"", "[a] 0 + 1 = 1", "", "(0 * 1) + (1 * 0) = 0"}},
        WorkedExample{"PercentLast", "ab%", 0, {"[a] 0 + 1 = 1", "[b] 1 + 2 = 3", "", "", "(3 * 0) + (0 * 2) = 0"}},
        WorkedExample{"SpaceCountsInPercentLengths",
                      "a %b",
                      5,
                      {"[a] 0 + 1 = 1", "", "[b] 0 + 2 = 2", "", "(1 * 1) + (2 * 2) = 5"}},
        WorkedExample{"Empty", "", 0, {}},
        WorkedExample{"NothingMatches", "xyz 123 \xe9", 0, {}}),
    [](const auto& info) { return info.param.name; });

TEST(Engine, GreedyLongestKeyWinsWithoutBacktracking) {
    const EvalTable table = buildEvalTable({"t=9", "h=5", "th=400"});
    EXPECT_EQ(funcEvaluate("th", table), 400);
    // At the first t the key th does not fit, so t gives 9; then th gives 400. h=5 is never used,
    // because its letter is already taken by the longer key.
    EXPECT_EQ(funcEvaluate("tth", table), 409);
    // At the end only what fits can match.
    const EvalTable longer = buildEvalTable({"abc=100", "a=1"});
    EXPECT_EQ(funcEvaluate("ab", longer), 1);
    EXPECT_EQ(funcEvaluate("abc", longer), 100);
}

TEST(Engine, CaseRule) {
    // The table itself decides: with both a and A as keys case counts, while a and sh leave it
    // ignored.
    const EvalTable sensitive = buildEvalTable({"a=1", "A=10"});
    EXPECT_EQ(funcEvaluate("a", sensitive), 1);
    EXPECT_EQ(funcEvaluate("A", sensitive), 10);
    const EvalTable insensitive = buildEvalTable({"a=1", "sh=300"});
    EXPECT_EQ(funcEvaluate("A", insensitive), 1);
    EXPECT_EQ(funcEvaluate("sH", insensitive), 300);
    // Bytes above 126 are never folded.
    const EvalTable high = buildEvalTable({"'\xe9'=5", "x=1"});
    // The quotes belong to the key, so the text has to hold them too. The two high bytes differ by
    // 0x20, just as a and A do, and must still be kept apart.
    EXPECT_EQ(funcEvaluate("'\xe9'", high), 5);
    EXPECT_EQ(funcEvaluate("'\xc9'", high), 0);
}

TEST(Engine, IgnoringCaseFoldsOnlyTheLettersAToZ) {
    // "[" and "{" differ by the same bit as "A" and "a", but are no letters.
    // Every key holds a lower-case letter, so the table ignores case.
    const EvalTable insensitive = buildEvalTable({"a{=7", "th=9", "t=2"});
    // There is no key for a alone, so once the brackets are told apart nothing matches and the
    // total is 0.
    EXPECT_EQ(funcEvaluate("a[", insensitive), 0);
    EXPECT_EQ(funcEvaluate("A{", insensitive), 7);
    EXPECT_EQ(funcEvaluate("Th", insensitive), 9);
    EXPECT_EQ(funcEvaluate("T", insensitive), 2);  // a shorter text never matches the longer key
}

TEST(Engine, HexValueShownAsWritten) {
    const EvalTable table = buildEvalTable({"a=$10"});
    Lines log;
    // $10 is hexadecimal for 16, so two of them make 32. The log quotes the value in the table's
    // spelling but writes the running totals in decimal.
    EXPECT_EQ(funcEvaluateLogged("aa", table, log), 32);
    EXPECT_EQ(log, (Lines{"[a] 0 + $10 = 16", "[a] 16 + $10 = 32"}));
}

TEST(Engine, NegativeTotalsAreWrittenWithTheirSign) {
    const EvalTable table = buildEvalTable({"a=-3", "b=1"});
    Lines log;
    // The left side is -3 over 1 character and the right side 2 over 2, so -3 * 2 + 2 * 1 = -4.
    EXPECT_EQ(funcEvaluateLogged("a%bb", table, log), -4);
    EXPECT_EQ(log, (Lines{"[a] 0 + -3 = -3", "", "[b] 0 + 1 = 1", "[b] 1 + 1 = 2", "", "(-3 * 2) + (2 * 1) = -4"}));
}

TEST(Engine, OverflowIsAnErrorAndLeavesTheLogAlone) {
    const EvalTable table = buildEvalTable({"m=2147483647", "n=-2147483648", "a=1", "h=1073741824"});
    // Sums in a scan, products and the sum of the percent formula.
    for (const std::string& text : Lines{"ma", "nna", "nn", "hh%a", "h%ab", "aaa%h", "m%a", "a%a%ma"}) {
        // "h%ab" fails in a product, 1073741824 * 2, and "m%a" only when the products 2147483647
        // and 1 are added. In "a%a%ma" the last part fails after other parts could be worked out,
        // yet none of their lines may reach the log.
        Lines log{"kept"};
        EXPECT_THROW(funcEvaluateLogged(text, table, log), IntegerOverflow) << text;
        EXPECT_EQ(log, Lines{"kept"}) << text;
        EXPECT_THROW(funcEvaluate(text, table), IntegerOverflow) << text;
    }
    // The limits themselves are allowed: 2147483647 + -2147483648 = -1 stays in range at each
    // step.
    EXPECT_EQ(funcEvaluate("mn", table), -1);
    EXPECT_EQ(funcEvaluate("m", table), 2147483647);
}

TEST(Engine, ManyPercentSignsNeitherRecurseDeeplyNorHang) {
    // One level of recursion for each sign would be 200000 deep, and scanning the rest again at
    // each sign would take about 20 billion steps.
    const std::string text(200000, '%');
    EXPECT_EQ(funcEvaluate(text, bathTable()), 0);
    Lines log;
    // b crosses the 199999 characters after the first "%"; the rest is empty.
    EXPECT_EQ(funcEvaluateLogged("b" + text, bathTable(), log), 2 * 199999);
    EXPECT_EQ(log.front(), "[b] 0 + 2 = 2");
}

TEST(Engine, IndexedScanAgreesWithTryingEveryKey) {
    // Random tables and texts over a small alphabet with case, quotes and
    // high bytes, so that keys overlap, share prefixes and fold.
    std::mt19937 random(12345);
    const std::string alphabet = "aAbBtThH'\xe9 %";
    auto pick = [&](size_t length) {
        std::string s;
        // The - 1 leaves out the last character of the alphabet, the percent sign, so only plain
        // scans are compared.
        for (size_t i = 0; i < length; ++i) s += alphabet[random() % (alphabet.size() - 1)];
        return s;
    };
    for (int round = 0; round < 300; ++round) {
        Lines lines;
        const int keys = 1 + random() % 12;
        // Up to twelve keys of one to three characters, so the same key may turn up twice in a
        // table. Values stay below 50 and texts below 30 characters, which keeps the totals far
        // from overflowing.
        for (int k = 0; k < keys; ++k) lines.push_back(pick(1 + random() % 3) + "=" + std::to_string(random() % 50));
        const EvalTable table = buildEvalTable(lines);
        for (int t = 0; t < 20; ++t) {
            const std::string text = pick(random() % 30);
            Lines log;
            const int32_t total = funcEvaluateLogged(text, table, log);
            EXPECT_EQ(total, plainScan(text, table)) << text;
            EXPECT_EQ(funcEvaluate(text, table), total);
        }
    }
}
