#include <gtest/gtest.h>

#include <filesystem>

#include "core/lines.h"
#include "core/recalc.h"
#include "core/table.h"
#include "core/wordlist.h"
#include "tests/support/run_cli.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unwritable.h"
#include "tests/support/utf16_text.h"

namespace {

// The order of the members matters: dir must exist before table and gdb are made from it. The test
// framework builds a new fixture for each test, so no list is carried over from one to the next.
class CliRecalc : public testing::Test {
protected:
    TempDir dir;
    std::string table = dir.write("bath.tab", "; a small table\r\na=1\r\nb=2\r\nth=400\r\n");
    // Only a path: no word list is there until a test writes one, and
    // WithoutAWordListNothingIsCreated depends on that.
    std::string gdb = dir.file("bath.gdb");
};

}  // namespace

TEST_F(CliRecalc, RewritesTheWordListAndCountsKeptAndDropped) {
    // Stale values, a hand-typed line without "=", a word the table values at
    // 0, an empty line, two lines that become equal, and two that already are.
    dir.write("bath.gdb",
              "00001=bath | old value\nbath | typed\r\n00009=xyz | gone\r\n\r\n00004=ab |\r00005=AB |\r\n"
              "00001=BATH | OLD VALUE\r\n");
    const CliResult run = runNumerelCli({"recalc", "--table", table});
    EXPECT_EQ(run.code, 0) << run.err;
    // Seven lines go in. The xyz line and the empty one total 0, and AB and BATH repeat earlier
    // lines once values are renewed and case is ignored, which makes four dropped. The first
    // spelling of each pair stays.
    EXPECT_EQ(run.out, "kept 3\ndropped 4\n");
    EXPECT_EQ(run.err, "");
    // bath is 2 + 1 + 400 = 403 and ab is 1 + 2 = 3, so ab moves to the front. A typed line
    // without a value gets one, and lone carriage returns come back as CR LF.
    EXPECT_EQ(TempDir::read(gdb), "00003=ab |\r\n00403=bath | old value\r\n00403=bath | typed\r\n");
    // Only the word list is in the folder besides the table: no temporary file left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST_F(CliRecalc, ATableThatWouldEmptyTheListIsRefusedWithoutForce) {
    // The Hebrew letters met by an English word list: every word totals 0.
    const std::string hebrew = dir.write("hebrew.tab", "\xd7\x90=1\r\n\xd7\x91=2\r\n");
    // The last line is out of value order, so the comparison after the refusal would also notice a
    // list that was only sorted again.
    const std::string words = "00003=ab |\r\n00403=bath | note\r\n00001=a |\r\n";
    const std::string list = dir.write("hebrew.gdb", words);
    const CliResult refused = runNumerelCli({"recalc", "--table", hebrew});
    EXPECT_EQ(refused.code, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("would drop 3 of its 3 lines"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
    EXPECT_EQ(TempDir::read(list), words);

    // With --force the same files go through: the three words still total 0, so they are dropped
    // and the list reads back empty.
    const CliResult forced = runNumerelCli({"recalc", "--table", hebrew, "--force"});
    EXPECT_EQ(forced.code, 0) << forced.err;
    EXPECT_EQ(forced.out, "kept 0\ndropped 3\n");
    EXPECT_EQ(TempDir::read(list), "");
}

// numerel-cli and the calculator decide whether to ask by the same count:
// the list as a load holds it, equal lines once. So recalc refuses exactly
// where the calculator would ask, and otherwise writes the bytes the
// calculator's recalculation and save write.
TEST_F(CliRecalc, RefusesExactlyWhereTheCalculatorWouldAskAndOtherwiseWritesItsBytes) {
    struct Case {
        const char* name;
        std::string list;
        bool asks;
    };
    // A=5 alone: a case-sensitive table, so a is worth 0 and A is not.
    const std::string capitals = dir.write("caps.tab", "A=5\r\n");
    const std::string words = dir.file("caps.gdb");
    const std::string copy = dir.file("calculator.gdb");
    for (const Case& c : {
             // One entry as a load holds it (the second line is the first, case
             // ignored), worth 0: the whole list would go.
             Case{"an entry written twice in two cases, worth 0", "00001=a |\r\n00001=A |\r\n", true},
             // Ten lines, six worth 0, but five of those repeat an earlier line:
             // five entries, one worth 0, dropped without a question.
             Case{"ten lines of which five repeat others",
                  "00001=A |\r\n00001=a |\r\n00001=AA |\r\n00001=aa |\r\n00001=AAA |\r\n00001=aaa |\r\n"
                  "00001=AAAA |\r\n00001=aaaa |\r\n00001=b |\r\n00001=B |\r\n",
                  false},
             Case{"one of two entries worth 0", "00001=A |\r\n00001=b |\r\n", false},
             Case{"in order, every entry worth 0", "00001=b |\r\n00002=c |\r\n", true},
         }) {
        SCOPED_TRACE(c.name);
        // The calculator's way: load, recalculate (asked, answering No), save.
        dir.write("calculator.gdb", c.list);
        numerel::WordList calculator;
        calculator.load(copy);
        bool asked = false;
        const numerel::RecalcCounts counts =
            numerel::recalculateWordList(calculator, numerel::buildEvalTable(numerel::tableLines(TempDir::read(capitals))), [&](size_t, size_t) {
                asked = true;
                return false;
            });
        ASSERT_EQ(asked, c.asks);
        ASSERT_EQ(counts.refused, c.asks);
        calculator.save();

        dir.write("caps.gdb", c.list);
        const CliResult run = runNumerelCli({"recalc", "--table", capitals});
        if (c.asks) {
            EXPECT_EQ(run.code, 2) << run.out;
            EXPECT_EQ(TempDir::read(words), c.list);
        } else {
            EXPECT_EQ(run.code, 0) << run.err;
            EXPECT_EQ(TempDir::read(words), TempDir::read(copy));
            EXPECT_NE(TempDir::read(words), "");
        }
    }
}

TEST_F(CliRecalc, AnOverflowLeavesTheWordListUntouched) {
    // a alone just fits in 32 bits, but ab needs 2147483647 + 1. The overflow comes on the second
    // line, after one that could be renewed, so an unchanged list shows that nothing is written
    // until the words have been valued.
    const std::string overflowing = dir.write("big.tab", "a=2147483647\r\nb=1\r\n");
    const std::string words = "00001=a |\r\n00002=ab |\r\n";
    const std::string big = dir.write("big.gdb", words);
    const CliResult run = runNumerelCli({"recalc", "--table", overflowing});
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Integer overflow"), std::string::npos) << run.err;
    EXPECT_EQ(TempDir::read(big), words);
}

TEST_F(CliRecalc, UnusableTablesAndWordListsGiveTwo) {
    struct Case {
        const char* name;
        std::string tablePath;
        std::string message;
    };
    const std::string badValue = dir.write("bad.tab", "a=12a\r\n");
    // The bad table gets a list of its own, so a run that went on in spite of the bad value would
    // have something to spoil; the last check reads it back.
    dir.write("bad.gdb", "00001=a |\r\n");
    // A word list that cannot be read: a folder in its place.
    const std::string folderGdb = dir.write("folder.tab", "a=1\r\n");
    std::filesystem::create_directory(dir.file("folder.gdb"));
    // Each message is looked for as a part of the error text. For the folder only its path is
    // asked for, not the reason given.
    for (const Case& c : {Case{"missing table", dir.file("none.tab"), "Table not found: "},
                          Case{"bad value", badValue, "'12a' is not a valid integer value"},
                          Case{"unreadable word list", folderGdb, dir.file("folder.gdb")}}) {
        const CliResult run = runNumerelCli({"recalc", "--table", c.tablePath});
        EXPECT_EQ(run.code, 2) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
    }
    EXPECT_EQ(TempDir::read(dir.file("bad.gdb")), "00001=a |\r\n");
}

TEST_F(CliRecalc, AnUnwritableWordListIsReportedWithItsPath) {
    // Neither replaced (the folder takes no new file) nor written in place
    // (the file takes no writing).
    dir.write("bath.gdb", "00001=ab |\r\n");
    // Both locks are needed: with the folder alone locked the list would be rewritten in place, as
    // the next test shows. Where a lock does not hold, the run could write after all, so the test
    // is skipped.
    Unwritable lockedList(gdb);
    Unwritable lockedFolder(dir.path().string());
    if (!lockedList.holds()) GTEST_SKIP() << lockedList.why();
    if (!lockedFolder.holds()) GTEST_SKIP() << lockedFolder.why();
    const CliResult run = runNumerelCli({"recalc", "--table", table});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(gdb), std::string::npos) << run.err;
    EXPECT_EQ(TempDir::read(gdb), "00001=ab |\r\n");
}

TEST_F(CliRecalc, AWritableWordListInAFolderThatTakesNoNewFileIsRewrittenInPlace) {
    dir.write("bath.gdb", "00001=ab |\r\n");
    Unwritable lockedFolder(dir.path().string());
    if (!lockedFolder.holds()) GTEST_SKIP() << lockedFolder.why();
    const CliResult run = runNumerelCli({"recalc", "--table", table});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "kept 1\ndropped 0\n");
    EXPECT_EQ(TempDir::read(gdb), "00003=ab |\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST_F(CliRecalc, WithoutAWordListNothingIsCreated) {
    const CliResult run = runNumerelCli({"recalc", "--table", table});
    // A missing list is no error: the run succeeds with zero counts and must not leave an empty
    // list behind.
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "kept 0\ndropped 0\n");
    EXPECT_FALSE(numerel::fileExists(gdb));

    // An empty list stays empty without --force, since there is no line to lose.
    dir.write("bath.gdb", "");
    EXPECT_EQ(runNumerelCli({"recalc", "--table", table}).out, "kept 0\ndropped 0\n");
    EXPECT_EQ(TempDir::read(gdb), "");
}

TEST_F(CliRecalc, UsageErrorsAndHelp) {
    // In turn: no --table, an argument too many, and --table without its value.
    EXPECT_EQ(runNumerelCli({"recalc"}).code, 1);
    EXPECT_EQ(runNumerelCli({"recalc", "--table", table, "extra"}).code, 1);
    EXPECT_EQ(runNumerelCli({"recalc", "--table"}).code, 1);
    EXPECT_NE(runNumerelCli({"--help"}).out.find("recalc --table FILE"), std::string::npos);
}

TEST_F(CliRecalc, AUtf16TableGivesItsValuesAndKeepsTheWords) {
    // Only the table is UTF-16; the list beside it is plain bytes. The values come out as 403 and
    // 3, so the two lines change places.
    const std::string unicode = dir.write("unicode.tab", utf16Text("; a small table\r\na=1\r\nb=2\r\nth=400\r\n"));
    const std::string words = dir.write("unicode.gdb", "00001=bath |\r\n00009=ab |\r\n");
    const CliResult run = runNumerelCli({"recalc", "--table", unicode});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "kept 2\ndropped 0\n");
    EXPECT_EQ(TempDir::read(words), "00003=ab |\r\n00403=bath |\r\n");
}

TEST_F(CliRecalc, AUtf16WordListIsLeftAloneWithAMessageNamingIt) {
    for (const Utf16Form& form : kUtf16Forms) {
        SCOPED_TRACE(form.name);
        const std::string bytes = utf16Text("00001=bath |\r\n00009=ab |\r\n", form.bigEndian, form.withoutMark);
        dir.write("bath.gdb", bytes);
        const CliResult run = runNumerelCli({"recalc", "--table", table});
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(gdb), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("UTF-16"), std::string::npos) << run.err;
        EXPECT_EQ(TempDir::read(gdb), bytes);
    }
}
