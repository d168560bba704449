#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_cli.h"

namespace {

struct Case {
    const char* name;
    std::vector<std::string> args;
    int code;
    std::string out;
    std::string err;  // a part of the message; empty for none
};

class CliNumeral : public testing::TestWithParam<Case> {};

TEST_P(CliNumeral, PrintsALinePerArgument) {
    const Case& c = GetParam();
    const CliResult run = runNumerelCli(c.args);
    EXPECT_EQ(run.code, c.code) << run.err;
    EXPECT_EQ(run.out, c.out);
    if (c.err.empty()) EXPECT_EQ(run.err, "");
    else EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliNumeral,
    testing::Values(
        // number, Hebrew numeral, Hebrew thousands form, Greek numeral.
        Case{"NumbersInEveryForm",
             {"numeral", "15", "999", "5787", "2024"},
             0,
             "15\tט״ו\t\tιε\u0374\n"
             "999\tתתקצ״ט\t\tϡϟθ\u0374\n"
             "5787\t\tה׳תשפ״ז\t͵εψπζ\u0374\n"
             "2024\t\tב׳כ״ד\t͵βκδ\u0374\n",
             ""},
        Case{"NumbersWithoutANumeralGiveEmptyFields",
             {"numeral", "0", "-7", "10000"},
             0,
             "0\t\t\t\n-7\t\t\t\n10000\t\t\t\n",
             ""},
        Case{"AsciiMarks", {"numeral", "--ascii", "1", "16", "5787"}, 0,
             "1\tא'\t\tα\u0374\n16\tט\"ז\t\tιϛ\u0374\n5787\t\tה'תשפ\"ז\t͵εψπζ\u0374\n", ""},
        Case{"NoMarks", {"numeral", "--plain", "16", "5000"}, 0, "16\tטז\t\tιϛ\u0374\n5000\t\tה\t͵ε\u0374\n", ""},
        Case{"NumeralsReadBack",
             {"numeral", "ה׳תשפ״ז", "התשפז", "תת״ר", "χξϛ\u0374", "͵βκδ"},
             0,
             "ה׳תשפ״ז\t5787\nהתשפז\t5787\nתת״ר\t1000\nχξϛ\u0374\t666\n͵βκδ\t2024\n",
             ""},
        Case{"NeitherIsNamedAndTheRestPrinted",
             {"numeral", "15", "hello", "ט״ו"},
             1,
             "15\tט״ו\t\tιε\u0374\nט״ו\t15\n",
             "'hello' is neither a number nor a Hebrew or Greek numeral"},
        Case{"NoArgument", {"numeral"}, 1, "", "usage: numerel-cli numeral"},
        Case{"AsciiAndPlainTogether", {"numeral", "--ascii", "--plain", "5"}, 1, "", "usage: numerel-cli numeral"},
        Case{"UnknownOption", {"numeral", "--greek", "5"}, 1, "", "--greek"},
        Case{"AfterTheEndOfOptionsAnArgument", {"numeral", "--", "--help"}, 1, "", "'--help' is neither"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(CliNumeralHelp, TellsTheCommand) {
    const CliResult run = runNumerelCli({"numeral", "--help"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out.rfind("  numeral [--ascii | --plain] ARG...\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("With --ascii"), std::string::npos) << run.out;
}

}  // namespace
