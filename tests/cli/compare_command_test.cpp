#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_cli.h"
#include "tests/support/temp_dir.h"

namespace {

class CliCompare : public testing::Test {
protected:
    void SetUp() override {
        dir.write("latin.tab", "a=1\r\nb=2\r\nth=400\r\n");
        dir.write("Greek.tab", "a=10\r\nb=20\r\n");
        dir.write("Huge.tab", "a=2147483647\r\n");
        other.write("Alef.tab", "A=1\r\nB=2\r\n");
    }

    std::vector<std::string> folders() const {
        return {"compare", "--folder", dir.path().string(), "--folder", other.path().string()};
    }

    TempDir dir;
    TempDir other;
};

TEST_F(CliCompare, ARowPerTableInFolderAndNameOrderWithATotalPerText) {
    std::vector<std::string> args = folders();
    args.insert(args.end(), {"bath", "ab, \"c\"", "aa"});
    const CliResult run = runNumerelCli(args);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "table\tbath\tab, \"c\"\taa\n"
              "Greek\t30\t30\t20\n"
              "Huge\t2147483647\t2147483647\toverflow\n"
              "latin\t403\t3\t2\n"
              "Alef\t0\t0\t0\n");
}

TEST_F(CliCompare, CsvQuotesOnlyTheFieldsThatNeedIt) {
    dir.write("a,b.tab", "a=5\r\n");
    const CliResult run = runNumerelCli(
        {"compare", "--csv", "--folder", dir.path().string(), "--", "a", "\"a\"", "x,a", "two\nlines a"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out,
              "table,a,\"\"\"a\"\"\",\"x,a\",\"two\nlines a\"\r\n"
              "\"a,b\",5,5,5,5\r\n"
              "Greek,10,10,10,10\r\n"
              "Huge,2147483647,2147483647,2147483647,2147483647\r\n"
              "latin,1,1,1,1\r\n");
}

TEST_F(CliCompare, BrokenTablesAreNamedOnceAndLeftOut) {
    dir.write("Bad.tab", "a=one\r\n");
    std::string tooMany;
    for (int i = 0; i < 201; ++i) tooMany += "k" + std::to_string(i) + "=1\r\n";
    other.write("many.tab", tooMany);
    std::vector<std::string> args = folders();
    args.push_back("a");
    const CliResult run = runNumerelCli(args);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "table\ta\nGreek\t10\nHuge\t2147483647\nlatin\t1\nAlef\t0\n");
    EXPECT_EQ(run.err, "Table left out: " + dir.file("Bad.tab") + ": 'one' is not a valid integer value\n" +
                           "Table left out: " + other.file("many.tab") + ": Range check error\n");
}

TEST_F(CliCompare, EntriesNamedTabThatAreNoTableFileAreNamed) {
    ASSERT_EQ(::mkfifo(dir.file("pipe.tab").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir.file("gone.tab.target"), dir.file("dangling.tab"));
    std::filesystem::create_symlink(dir.file("loop.tab"), dir.file("loop.tab"));
    std::filesystem::create_directory(dir.file("folder.tab"));
    std::vector<std::string> args = {"compare", "--folder", dir.path().string(), "a"};
    const CliResult run = runNumerelCli(args);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "table\ta\nGreek\t10\nHuge\t2147483647\nlatin\t1\n");
    EXPECT_EQ(run.err, "Table left out: " + dir.file("dangling.tab") + ": a symbolic link that leads nowhere\n" +
                           "Table left out: " + dir.file("folder.tab") + ": a folder, not a table file\n" +
                           "Table left out: " + dir.file("loop.tab") + ": a symbolic link that leads in a loop\n" +
                           "Table left out: " + dir.file("pipe.tab") + ": a FIFO, not a table file\n");
}

TEST_F(CliCompare, ExitCodes) {
    TempDir empty;
    TempDir onlyBroken;
    onlyBroken.write("bad.tab", "a=$zz\r\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        std::string err;  // a part of the message
    };
    for (const Case& c : {
             Case{"no text", {"compare", "--folder", dir.path().string()}, 1, "usage: numerel-cli compare"},
             Case{"no folder", {"compare", "a"}, 1, "usage: numerel-cli compare"},
             Case{"unknown option", {"compare", "--folder", dir.path().string(), "--tsv", "a"}, 1, "--tsv"},
             Case{"missing folder", {"compare", "--folder", dir.path().string(), "--folder", empty.file("gone"), "a"},
                  2, "Folder not found: " + empty.file("gone")},
             Case{"no table in the folder", {"compare", "--folder", empty.path().string(), "a"}, 2,
                  "No table to compare"},
             Case{"only broken tables", {"compare", "--folder", onlyBroken.path().string(), "a"}, 2,
                  "Table left out: " + onlyBroken.file("bad.tab")},
             Case{"one good table among broken ones",
                  {"compare", "--folder", onlyBroken.path().string(), "--folder", other.path().string(), "a"}, 0,
                  "Table left out: " + onlyBroken.file("bad.tab")},
         }) {
        const CliResult run = runNumerelCli(c.args);
        EXPECT_EQ(run.code, c.code) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << c.name << ": " << run.err;
        if (c.code != 0) {
            EXPECT_EQ(run.out, "") << c.name;
        }
    }
}

TEST_F(CliCompare, AnEmptyTextAndTextsInAnyScriptGiveTotals) {
    const CliResult run = runNumerelCli({"compare", "--folder", other.path().string(), "", "\xD7\x90\xD7\x91 ab"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "table\t\t\xD7\x90\xD7\x91 ab\nAlef\t0\t0\n");
}

}  // namespace
