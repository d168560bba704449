#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_cli.h"
#include "tests/support/temp_dir.h"

namespace {

class ImportCommand : public testing::Test {
protected:
    CliResult import(const std::string& mode, const std::string& words) {
        return runNumerelCli({"import", "--table", table, "--mode", mode, words});
    }

    TempDir dir;
    std::string table = dir.write("Set.tab", "a=1\r\nb=2\r\nth=400\r\n");
    std::string text = dir.write("text.txt", "Bath. A bath, a b!\nab\n");
};

struct ModeCase {
    const char* mode;
    const char* out;
    friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.mode; }
};

class ImportModes : public ImportCommand, public testing::WithParamInterface<ModeCase> {};

TEST_P(ImportModes, PrintsTheRecalculatedEntriesInOrder) {
    const CliResult run = import(GetParam().mode, text);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Modes, ImportModes,
                         testing::Values(ModeCase{"paragraph", "00003=ab\n00810=Bath. A bath, a b!\n"},
                                         ModeCase{"sentence", "00003= ab \n00403=Bath.\n00407= A bath, a b!\n"},
                                         ModeCase{"word", "00001=A \n00002=b! \n00003=ab \n00403=bath, \n00403=Bath. \n"}),
                         [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.mode); });

TEST_F(ImportCommand, WordListLinesKeepTheirDescription) {
    const CliResult run = import("paragraph", dir.write("Set.gdb", "00009=bath | the old value\r\n"));
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "00403=bath | the old value\n");
}

TEST_F(ImportCommand, KeepsWhatTheTextSaysAsEvalCountsIt) {
    // LORD 153, Lord 75, lord 49 in a table whose capitals make case count;
    // é is a key of its own.
    const std::string cased = dir.write("Cased.tab", "L=36\nO=60\nR=50\nD=7\nl=10\no=20\nr=9\nd=10\n\xc3\xa9=1000\n");
    // A Latin-1 text behind a byte-order mark; a line with an "=" that is no value field.
    const std::string words = dir.write("bible.txt", "\xef\xbb\xbfLORD\r\nLord\r\nlord\r\nd\xe9 = lord\r\n00001=old\r\n");
    const CliResult run = runNumerelCli({"import", "--table", cased, "--mode", "paragraph", words});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "00040=old\n00049=lord\n00075=Lord\n00153=LORD\n01059=d\xc3\xa9 = lord\n");
    EXPECT_EQ(runNumerelCli({"eval", "--table", cased, "d\xc3\xa9 = lord"}).out, "1059\n");
    EXPECT_EQ(runNumerelCli({"eval", "--table", cased, "old"}).out, "40\n");
}

TEST_F(ImportCommand, NothingWorthAValuePrintsNothing) {
    const CliResult run = import("word", dir.write("empty.txt", ""));
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST_F(ImportCommand, OverflowIsExitThree) {
    const CliResult run = runNumerelCli({"import", "--table", dir.write("big.tab", "a=2147483647\n"), "--mode", "word",
                            dir.write("aa.txt", "a aa")});
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Integer overflow\n");
}

struct UnusableCase {
    const char* name;
    bool badTable;  // otherwise the word file is the bad path
    bool folder;    // a folder where a file should be, otherwise a missing path
    friend void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.name; }
};

class ImportUnusable : public ImportCommand, public testing::WithParamInterface<UnusableCase> {};

TEST_P(ImportUnusable, NamesThePathAndExitsTwo) {
    const UnusableCase& c = GetParam();
    const std::string bad = dir.file(c.badTable ? "Bad.tab" : "Bad.txt");
    if (c.folder) std::filesystem::create_directory(bad);
    const CliResult run = runNumerelCli({"import", "--table", c.badTable ? bad : table, "--mode", "word", c.badTable ? text : bad});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(bad), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.badTable ? "Table" : "Word file"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Paths, ImportUnusable,
                         testing::Values(UnusableCase{"MissingTable", true, false},
                                         UnusableCase{"TableIsAFolder", true, true},
                                         UnusableCase{"MissingWordFile", false, false},
                                         UnusableCase{"WordFileIsAFolder", false, true}),
                         [](const testing::TestParamInfo<UnusableCase>& info) { return std::string(info.param.name); });

struct UsageCase {
    const char* name;
    std::vector<std::string> args;  // after "import"
    friend void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }
};

class ImportUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(ImportUsage, WrongWordsAreExitOne) {
    std::vector<std::string> args{"import"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const CliResult run = runNumerelCli(args);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(run.err.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Words, ImportUsage,
    testing::Values(UsageCase{"Nothing", {}},
                    UsageCase{"NoMode", {"--table", "t.tab", "w.txt"}},
                    UsageCase{"UnknownMode", {"--table", "t.tab", "--mode", "lines", "w.txt"}},
                    UsageCase{"ModeInCapitals", {"--table", "t.tab", "--mode", "Word", "w.txt"}},
                    UsageCase{"NoTable", {"--mode", "word", "w.txt"}},
                    UsageCase{"NoWordFile", {"--table", "t.tab", "--mode", "word"}},
                    UsageCase{"TwoWordFiles", {"--table", "t.tab", "--mode", "word", "a.txt", "b.txt"}},
                    UsageCase{"UnknownOption", {"--table", "t.tab", "--mode", "word", "--fast", "w.txt"}},
                    UsageCase{"TableWithoutValue", {"--mode", "word", "w.txt", "--table"}}),
    [](const testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

}  // namespace
