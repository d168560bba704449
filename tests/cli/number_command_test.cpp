#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_cli.h"

namespace {

const char* const kHeader =
    "number\tprime\tnth_prime\ttriangular\tnth_triangular\tsquare\tfibonacci\tstar\tdigital_root\tfactors\tdivisors\t"
    "divisor_sum\troman\thebrew\thebrew_thousands\tgreek\n";

TEST(CliNumber, ALinePerNumberInTheOrderGiven) {
    const CliResult run = runNumerelCli({"number", "73", "0", "-2147483648", "144"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, std::string(kHeader) +
                           "73\t21\t367\t\t2701\t\t\t4\t1\t73\t2\t74\tLXXIII\tע״ג\t\tογ\u0374\n"
                           "0\t\t\t0\t0\t0\t\t\t0\t\t\t\t\t\t\t\n"
                           "-2147483648\t\t\t\t\t\t\t\t-2\t\t\t\t\t\t\t\n"
                           "144\t\t827\t\t10440\t12\t12\t\t9\t2 2 2 2 3 3\t15\t403\tCXLIV\tקמ״ד\t\tρμδ\u0374\n");
}

TEST(CliNumber, CsvLinesWithCrLf) {
    const CliResult run = runNumerelCli({"number", "--csv", "666", "2147483647"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out,
              "number,prime,nth_prime,triangular,nth_triangular,square,fibonacci,star,digital_root,factors,divisors,"
              "divisor_sum,roman,hebrew,hebrew_thousands,greek\r\n"
              "666,,4973,36,222111,,,,9,2 3 3 37,12,1482,DCLXVI,תרס״ו,,χξϛ\u0374\r\n"
              "2147483647,105097565,,,2305843008139952128,,,,1,2147483647,2,2147483648,,,,\r\n");
}

TEST(CliNumber, SignsLeadingZerosAndHexReadAsTheNumber) {
    const CliResult run = runNumerelCli({"number", "+0073", "-073", "$49"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, std::string(kHeader) +
                           "73\t21\t367\t\t2701\t\t\t4\t1\t73\t2\t74\tLXXIII\tע״ג\t\tογ\u0374\n"
                           "-73\t\t\t\t\t\t\t\t-1\t\t\t\t\t\t\t\n"
                           "73\t21\t367\t\t2701\t\t\t4\t1\t73\t2\t74\tLXXIII\tע״ג\t\tογ\u0374\n");
}

TEST(CliNumber, WrongInputNamesItAndPrintsNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string err;  // a part of the message
    };
    for (const Case& c : {
             Case{"no number", {"number"}, "usage: numerel-cli number"},
             Case{"only the flag", {"number", "--csv"}, "usage: numerel-cli number"},
             Case{"a word", {"number", "12", "twelve"}, "'twelve' is not a valid integer value"},
             Case{"past the largest total", {"number", "2147483648"}, "'2147483648' is not a valid integer value"},
             Case{"below the smallest total", {"number", "-2147483649"}, "'-2147483649'"},
             Case{"a sign alone", {"number", "-"}, "'-' is not a valid integer value"},
             Case{"an empty argument", {"number", ""}, "'' is not a valid integer value"},
             Case{"a decimal", {"number", "7.5"}, "'7.5'"},
             Case{"unknown option", {"number", "--tsv", "1"}, "--tsv"},
         }) {
        const CliResult run = runNumerelCli(c.args);
        EXPECT_EQ(run.code, 1) << c.name;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.name;
    }
}

TEST(CliNumber, NumeralColumnsOfTheThousands) {
    const CliResult run = runNumerelCli({"number", "5787"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, std::string(kHeader) +
                           "5787\t\t57073\t\t16747578\t\t\t\t9\t3 3 643\t6\t8372\t\t\t"
                           "ה׳תשפ״ז\t͵εψπζ\u0374\n");
}

TEST(CliNumber, ItsHelpNamesTheNumeralColumns) {
    const CliResult run = runNumerelCli({"number", "--help"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out.rfind("  number [--csv] N...\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("roman,\n      hebrew, hebrew_thousands, greek."), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("numeral [--ascii"), std::string::npos) << "only this command's part";
    // The same part stands in the whole help.
    EXPECT_NE(runNumerelCli({"--help"}).out.find(run.out), std::string::npos);
}

}  // namespace
