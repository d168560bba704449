#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sha256.h"
#include "tests/support/run_cli.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_dir.h"

namespace {

// Two tables in a folder (by name: Alpha before beta) and one given alone;
// a text of two books.
class CliSearch : public testing::Test {
protected:
    CliSearch()
        : swordPath("SWORD_PATH", dir.file("sword")), home("HOME", dir.file("home")),
          cache("XDG_CACHE_HOME", dir.file("cache")) {}

    void SetUp() override {
        dir.write("tables/beta.tab", "a=2\r\nb=1\r\nc=3\r\n");
        dir.write("tables/Alpha.tab", "a=1\r\nb=2\r\nc=3\r\n");
        dir.write("single.tab", "a=3\r\nb=3\r\nc=3\r\n");
        text = dir.write("text.txt",
                         "Ge1:1 a b, \"c\" -\r\n"
                         "Ge1:2 c a\r\n"
                         "Ex1:1 b b\r\n");
    }

    std::vector<std::string> search(std::vector<std::string> extra) const {
        std::vector<std::string> args{"search", "--text", text, "--table", dir.file("single.tab"), "--folder",
                                      dir.file("tables")};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    TempDir dir;
    ScopedEnvironment swordPath, home, cache;
    std::string text;
};

TEST_F(CliSearch, AFindALineByTableAsGivenThenInTheTextsOrder) {
    const numerel::cli::Args args = search({"--value", "3", "--words", "1-3"});
    const CliResult run = runNumerelCli(args);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out,
              "single\t3\tGe1:1\t1\t1\ta\n"
              "single\t3\tGe1:1\t2\t1\tb,\n"
              "single\t3\tGe1:1\t3\t1\t\"c\"\n"
              "single\t3\tGe1:2\t1\t1\tc\n"
              "single\t3\tGe1:2\t2\t1\ta\n"
              "single\t3\tEx1:1\t1\t1\tb\n"
              "single\t3\tEx1:1\t2\t1\tb\n"
              "Alpha\t3\tGe1:1\t1\t2\ta b,\n"
              "Alpha\t3\tGe1:1\t3\t1\t\"c\"\n"
              "Alpha\t3\tGe1:2\t1\t1\tc\n"
              "beta\t3\tGe1:1\t1\t2\ta b,\n"
              "beta\t3\tGe1:1\t3\t1\t\"c\"\n"
              "beta\t3\tGe1:2\t1\t1\tc\n");
    // "-" is worth nothing: no run ends with it, and the runs examined say so.
    EXPECT_EQ(run.err,
              "Text: text.txt (SHA-256 " + numerel::sha256Hex(TempDir::read(text)) + ")\n"
              "single: 7 finds among 12 runs; values near 3: 0.2 on average\n"
              "Alpha: 3 finds among 12 runs; values near 3: 0.5 on average\n"
              "beta: 3 finds among 12 runs; values near 3: 0.5 on average\n");
}

TEST_F(CliSearch, TablesAndFoldersMayBeGivenAgainAndAreSearchedInTheirOrder) {
    dir.write("more/Gamma.tab", "a=3\r\n");
    const CliResult run = runNumerelCli({"search", "--text", text, "--folder", dir.file("more"), "--table",
                                         dir.file("single.tab"), "--folder", dir.file("tables"), "--table",
                                         dir.file("more/Gamma.tab"), "--value", "3", "--words", "1"});
    EXPECT_EQ(run.code, 0) << run.err;
    std::vector<std::string> tables;
    for (size_t at = 0; at < run.out.size(); at = run.out.find('\n', at) + 1) {
        const std::string table = run.out.substr(at, run.out.find('\t', at) - at);
        if (tables.empty() || tables.back() != table) tables.push_back(table);
    }
    EXPECT_EQ(tables, (std::vector<std::string>{"Gamma", "single", "Alpha", "beta", "Gamma"}));
}

TEST_F(CliSearch, AcrossVersesAndWholeVersesKeepToTheBook) {
    // In single "a" ending Ge1:2 and "b" beginning Ex1:1 would be 6 too.
    CliResult run = runNumerelCli(search({"--value", "6", "--words", "2-3", "--across"}));
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("single\t6\tGe1:1-1:2\t3\t3\t\"c\" - c\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Ge1:2-"), std::string::npos) << "Genesis ends with Ge1:2:\n" << run.out;

    run = runNumerelCli(search({"--value", "10-15", "--verses", "--words", "1-3"}));
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out,
              "single\t15\tGe1:1-1:2\t1\t2\ta b, \"c\" - c a\n"
              "Alpha\t10\tGe1:1-1:2\t1\t2\ta b, \"c\" - c a\n"
              "beta\t11\tGe1:1-1:2\t1\t2\ta b, \"c\" - c a\n");
}

TEST_F(CliSearch, CsvHasAHeaderAndTheTextsNameAndHashOnEveryLine) {
    const CliResult run = runNumerelCli(search({"--like", "c", "--words", "1", "--csv"}));
    EXPECT_EQ(run.code, 0) << run.err;
    const std::string hash = numerel::sha256Hex(TempDir::read(text));
    const std::string lines[] = {"table,value,reference,position,length,words,text,sha256\r\n",
                                 "single,3,Ge1:1,2,1,\"b,\",text.txt," + hash + "\r\n",
                                 "Alpha,3,Ge1:1,3,1,\"\"\"c\"\"\",text.txt," + hash + "\r\n",
                                 "beta,3,Ge1:2,1,1,c,text.txt," + hash + "\r\n"};
    for (const std::string& line : lines) EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
    EXPECT_EQ(run.out.rfind(lines[0], 0), 0u);
}

TEST_F(CliSearch, NothingFoundIsExitCodeOneWithTheFiguresStillSaid) {
    const CliResult run = runNumerelCli(search({"--value", "1000"}));
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("beta: 0 finds among "), std::string::npos) << run.err;
}

TEST_F(CliSearch, ATableInWhichTheSoughtWordOverflowsIsSaidNotSearchedInTheWindowsWords) {
    const std::string huge = dir.write("huge.tab", "a=2000000000\r\nb=1\r\nc=1\r\n");
    const CliResult run =
        runNumerelCli({"search", "--text", text, "--table", huge, "--table", dir.file("single.tab"), "--like", "aa"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("\nhuge: not searched: the total of \"aa\": Integer overflow\nsingle: "), std::string::npos)
        << run.err;
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> args;  // "TEXT", "TABLES", "BAD" stand for paths of the fixture
    int code;
    const char* message;  // the start of the message on standard error
};

class CliSearchRefusals : public CliSearch, public testing::WithParamInterface<RefusalCase> {};

TEST_P(CliSearchRefusals, WhatCannotBeUsedIsNamedWithTheExitCode) {
    dir.write("broken/Bad.tab", "a=one\r\n");
    std::vector<std::string> args{"search"};
    for (const std::string& arg : GetParam().args) {
        if (arg == "TEXT") args.push_back(text);
        else if (arg == "TABLES") args.push_back(dir.file("tables"));
        else if (arg == "BAD") args.push_back(dir.file("broken"));
        else if (arg == "MISSING") args.push_back(dir.file("missing.txt"));
        else args.push_back(arg);
    }
    const CliResult run = runNumerelCli(args);
    EXPECT_EQ(run.code, GetParam().code) << run.err;
    EXPECT_EQ(run.out, "");
    std::string expected = GetParam().message;
    if (expected.find("MISSING") != std::string::npos) expected.replace(expected.find("MISSING"), 7, dir.file("missing.txt"));
    EXPECT_EQ(run.err.rfind(expected, 0), 0u) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, CliSearchRefusals,
    testing::Values(
        RefusalCase{"MissingText", {"--text", "MISSING", "--folder", "TABLES", "--value", "3"}, 2, "Text not found: MISSING"},
        RefusalCase{"BrokenTableInFolder", {"--text", "TEXT", "--folder", "BAD", "--value", "3"}, 2, "Table cannot be used: "},
        RefusalCase{"MissingTable", {"--text", "TEXT", "--table", "MISSING", "--value", "3"}, 2, "Table not found: MISSING"},
        RefusalCase{"MissingModule", {"--module", "Nowhere", "--folder", "TABLES", "--value", "3"}, 2,
                    "SWORD module not installed: Nowhere"},
        RefusalCase{"ValueOutOfRange", {"--text", "TEXT", "--folder", "TABLES", "--value", "2147483648"}, 3, "Integer overflow"},
        RefusalCase{"RangeOutOfRange", {"--text", "TEXT", "--folder", "TABLES", "--value", "2147483647+-1"}, 3, "Integer overflow"},
        RefusalCase{"NotAValue", {"--text", "TEXT", "--folder", "TABLES", "--value", "many"}, 1,
                    "'many' is not a valid integer value"},
        RefusalCase{"WordsOutOfRange", {"--text", "TEXT", "--folder", "TABLES", "--value", "3", "--words", "1-101"}, 1,
                    "--words takes MIN-MAX"},
        RefusalCase{"TextAndModule", {"--text", "TEXT", "--module", "KJV", "--folder", "TABLES", "--value", "3"}, 1, "usage:"},
        RefusalCase{"NoTable", {"--text", "TEXT", "--value", "3"}, 1, "usage:"},
        RefusalCase{"ValueAndLike", {"--text", "TEXT", "--folder", "TABLES", "--value", "3", "--like", "a"}, 1, "usage:"},
        RefusalCase{"ValueGivenTwice", {"--text", "TEXT", "--folder", "TABLES", "--value", "3", "--value", "4"}, 1,
                    "--value is given twice"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(CliSearch, SearchHelpIsThePartOfTheHelpOnSearch) {
    const CliResult run = runNumerelCli({"search", "--help"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out.rfind("  search (--text FILE | --module NAME)", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("search --list-modules lists"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("\n  number ["), std::string::npos) << run.out;
}

TEST_F(CliSearch, ListModulesGivesNameVersionAndDescriptionALine) {
    dir.write("sword/mods.d/tiny.conf",
              "[Tiny]\nDataPath=./modules/texts/ztext/tiny/\nModDrv=zText\nVersion=1.2\nDescription=Tiny test Bible\n");
    dir.write("sword/mods.d/dict.conf", "[Words]\nDataPath=./modules/lexdict/words/\nModDrv=RawLD\nDescription=Not a Bible\n");
    const CliResult run = runNumerelCli({"search", "--list-modules"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("Tiny\t1.2\tTiny test Bible\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Words"), std::string::npos) << "only Bible texts are listed";
}

}  // namespace
