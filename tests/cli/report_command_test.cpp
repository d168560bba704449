#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "core/text.h"
#include "tests/support/run_cli.h"
#include "tests/support/temp_dir.h"

using numerel::lowerAscii;

namespace {

class CliReport : public testing::Test {
protected:
    void SetUp() override {
        // The tables value only the letter a, yet the report prints the numbers stored in the
        // lists: nothing is recalculated here.
        dir.write("Latin.tab", "a=1\r\n");
        dir.write("Latin.gdb", "00026=zeal | eagerness\r\n00005=beta\r\n00100=rome | city\r\n");
        dir.write("greek.tab", "a=1\r\n");
        // Zeal here and zeal in Latin.gdb agree in value and description and differ only in case,
        // so the table name decides which is printed first.
        dir.write("greek.gdb", "00026=Zeal | eagerness\r\n00003=gamma | letter\r\n");
        // This list has no table beside it, so its line is expected in no report, and naming
        // Notes.tab is an error.
        dir.write("Notes.gdb", "00001=not a table's list\r\n");
    }

    CliResult report(std::vector<std::string> args) {
        // The command and its folder go in front, so a test passes only its own options. args is a
        // copy and may be changed.
        args.insert(args.begin(), {"report", "--folder", dir.path().string()});
        return runNumerelCli(args);
    }

    TempDir dir;
};

TEST_F(CliReport, AllTablesOfTheFolderSortedByValueAsTabSeparatedFields) {
    const CliResult run = report({});
    EXPECT_EQ(run.code, 0) << run.err;
    // The blanks around the bar stay with their fields: "gamma | letter" becomes "gamma " and "
    // letter". beta has no bar, so its description is empty and two tabs meet.
    EXPECT_EQ(run.out,
              "00003\tgamma \t letter\tgreek\n"
              "00005\tbeta\t\tLatin\n"
              "00026\tZeal \t eagerness\tgreek\n"
              "00026\tzeal \t eagerness\tLatin\n"
              "00100\trome \t city\tLatin\n");
    EXPECT_EQ(run.err, "");
    // No work file is written.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(entry.path().extension(), ".$$$") << entry.path();
}

TEST_F(CliReport, LinesAfterANulAndUtf16ListsAreReportedToo) {
    using namespace std::string_literals;
    // The s suffix keeps the bytes after the NUL; as a plain C string the text would end at x and
    // the second line would never reach the file.
    dir.write("Latin.gdb", "00007=x\0y | d\r\n00008=after |\r\n"s);
    // A UTF-16 byte order mark and 00009=z, low byte first, without a line end. The literal is cut
    // into pieces because a digit right after \0 would be read as part of the octal escape.
    dir.write("greek.gdb", "\xFF\xFE" "0\0" "0\0" "0\0" "0\0" "9\0" "=\0" "z\0"s);
    const CliResult run = report({});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "00007\tx\0y \t d\tLatin\n00008\tafter \t\tLatin\n00009\tz\t\tgreek\n"s);
}

TEST_F(CliReport, ByWordSortsByWordAndKeepsTheFields) {
    // A word filter of blanks alone counts as no filter, so the five records are still printed.
    const CliResult run = report({"--by-word", "--word", "  "});
    EXPECT_EQ(run.out,
              "00005\tbeta\t\tLatin\n"
              "00003\tgamma \t letter\tgreek\n"
              "00100\trome \t city\tLatin\n"
              "00026\tZeal \t eagerness\tgreek\n"
              "00026\tzeal \t eagerness\tLatin\n");
}

TEST_F(CliReport, NamedTablesInFolderOrderWithEachSelection) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string out;
    };
    // The range 10 to 200 leaves out beta at 5, while 26 alone selects just that value. LATIN.TAB
    // is named first, yet the greek record is printed first, so the order of the options does not
    // count. "CI TY" finds city because blanks are taken out of the search text.
    for (const Case& c : {
             Case{"ValueRangeInOneTable", {"--table", "Latin.tab", "--value", "10 - 200"}, "00026\tzeal \t eagerness\tLatin\n00100\trome \t city\tLatin\n"},
             Case{"TwoTablesNamedInAnyCaseInFolderOrder", {"--table", "LATIN.TAB", "--table", "greek.tab", "--value", "26"},
                  "00026\tZeal \t eagerness\tgreek\n00026\tzeal \t eagerness\tLatin\n"},
             Case{"WordBeginningInAnyCase", {"--table", "greek.tab", "--word", "ZE"}, "00026\tZeal \t eagerness\tgreek\n"},
             Case{"DescriptionSearchDropsBlanks", {"--desc", "CI TY"}, "00100\trome \t city\tLatin\n"},
         }) {
        SCOPED_TRACE(c.name);
        const CliResult run = report(c.args);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
}

TEST_F(CliReport, WordAndDescriptionSearchesFindHebrewAndGreek) {
    dir.write("Hebrew.tab", "\xd7\x90=1\r\n");
    // The last line holds only the first of the two letters searched for, so it must not match:
    // the word has to begin with the whole search text.
    dir.write("Hebrew.gdb", "00913=בְּרֵאשִׁית | in the beginning\r\n00376=x | עליכם שָׁלוֹם\r\n00002=ב |\r\n");
    // The first letter of the Greek word carries marks that the searched capitals lack, so both
    // marks and case have to be set aside to find it.
    dir.write("greek.gdb", "00093=ἀγάπη | love\r\n00003=gamma | letter\r\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string out;
    };
    // Points and accents are ignored only while comparing; the printed records still carry them.
    for (const Case& c : {
             Case{"PointedHebrewWordByItsBareBeginning", {"--word", "בר"}, "00913\tבְּרֵאשִׁית \t in the beginning\tHebrew\n"},
             Case{"PointedHebrewDescriptionByBareLetters", {"--desc", "שלום"}, "00376\tx \t עליכם שָׁלוֹם\tHebrew\n"},
             Case{"GreekWordWithAccentsByCapitals", {"--word", "ΑΓ"}, "00093\tἀγάπη \t love\tgreek\n"},
         }) {
        SCOPED_TRACE(c.name);
        const CliResult run = report(c.args);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
}

TEST_F(CliReport, ManyRecordsFromTwoListsPrintInOrderPastEveryBlock) {
    // Lists whose output spans many blocks, with words equal but for case
    // in both tables and lines longer than a block; the expected output is
    // made here from the lines themselves.
    struct Line {
        // word and description hold the blanks next to the bar, as the report prints them: "word0
        // " and " note 3".
        std::string value, word, description, table;
    };
    std::vector<Line> lines;
    std::string latin, greek;
    for (int i = 0; i < 30000; ++i) {
        // 37 and 900 share no factor, so the values run through all of 10000 to 10899 and each
        // comes 33 or 34 times. Word, description and table then have to settle the order.
        const std::string value = std::to_string(10000 + (i * 37) % 900);
        const std::string word = (i % 2 ? "Word" : "word") + std::to_string(i % 700);
        // 3 << 19 is 1572864, so the six records with i = 0, 5000 and so on up to 25000 each have
        // a description of one and a half megabytes.
        const std::string description = i % 5000 == 0 ? std::string(3 << 19, 'd') : "note " + std::to_string(i);
        const std::string table = i % 3 ? "Latin" : "greek";
        (table == "Latin" ? latin : greek) += value + "=" + word + " | " + description + "\r\n";
        lines.push_back({value, word + " ", " " + description, table});
    }
    dir.write("Latin.gdb", latin);
    dir.write("greek.gdb", greek);
    // The folder's order reads greek first; then by value, word, description
    // and table with case ignored, equal ones in the order read.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return lowerAscii(a.table) < lowerAscii(b.table); });
    // The \x01 before the table name sorts below digits and letters, so a description that ends
    // comes before a longer one with the same beginning: "note 3" before "note 30".
    const auto recordOf = [](const Line& l) { return l.value + "=" + l.word + "|" + l.description + "\x01" + l.table; };
    std::stable_sort(lines.begin(), lines.end(),
                     [&](const Line& a, const Line& b) { return lowerAscii(recordOf(a)) < lowerAscii(recordOf(b)); });
    std::string expected;
    for (const Line& l : lines) expected += l.value + "\t" + l.word + "\t" + l.description + "\t" + l.table + "\n";

    const CliResult run = report({});
    EXPECT_EQ(run.code, 0) << run.err;
    // Sizes are compared first and the texts inside EXPECT_TRUE, so a failure does not print two
    // texts of many megabytes.
    ASSERT_EQ(run.out.size(), expected.size());
    EXPECT_TRUE(run.out == expected);
}

TEST_F(CliReport, EveryFormOfValueSelectsItsWords) {
    struct Case {
        const char* name;
        const char* value;
        std::string out;
    };
    for (const Case& c : {
             Case{"Number", "26", "00026\tZeal \t eagerness\tgreek\n00026\tzeal \t eagerness\tLatin\n"},
             Case{"NumberInBlanks", " 5 ", "00005\tbeta\t\tLatin\n"},
             Case{"Range", "3-5", "00003\tgamma \t letter\tgreek\n00005\tbeta\t\tLatin\n"},
             Case{"RangeWithBlanks", "4 - 26", "00005\tbeta\t\tLatin\n00026\tZeal \t eagerness\tgreek\n00026\tzeal \t eagerness\tLatin\n"},
             Case{"PlusOrMinus", "-5", "00003\tgamma \t letter\tgreek\n00005\tbeta\t\tLatin\n"},
         }) {
        SCOPED_TRACE(c.name);
        const CliResult run = report({"--value", c.value});
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
}

// Tables may be named many times, each once.
TEST_F(CliReport, SeveralTablesAreNamedOneOptionEach) {
    const CliResult run = report({"--table", "Latin.tab", "--table", "greek.tab", "--value", "26"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "00026\tZeal \t eagerness\tgreek\n00026\tzeal \t eagerness\tLatin\n");
}

TEST_F(CliReport, NothingSelectedIsAMessageAndExitCodeOne) {
    // A range that ends below its start and a phrase found in no description: both are accepted as
    // requests and simply select nothing.
    for (const auto& args : std::vector<std::vector<std::string>>{{"--value", "20-10"}, {"--desc", "holy spirit"}}) {
        const CliResult run = report(args);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "Your request resulted in no items selected\n");
    }
}

TEST_F(CliReport, UnreadableWordListsAreNamedAndTheOthersReported) {
    // Three tables whose word lists are missing (said nothing of), a folder,
    // and a named pipe (which must not hang the report).
    dir.write("Empty.tab", "a=1\r\n");
    dir.write("Folder.tab", "a=1\r\n");
    std::filesystem::create_directory(dir.file("Folder.gdb"));
    dir.write("Pipe.tab", "a=1\r\n");
    // Opening a pipe to read normally waits for a writer, and none comes here, so the file's type
    // has to be noticed first.
    ASSERT_EQ(::mkfifo(dir.file("Pipe.gdb").c_str(), 0644), 0);
    const CliResult run = report({"--value", "5"});
    // Lists that cannot be read do not change the exit code as long as something was selected,
    // here beta from Latin.
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "00005\tbeta\t\tLatin\n");
    for (const std::string& named : {dir.file("Folder.gdb") + " (Is a directory)", dir.file("Pipe.gdb") + " (Not a regular file)"})
        EXPECT_NE(run.err.find(named), std::string::npos) << named << " in " << run.err;
    EXPECT_EQ(run.err.find("Empty"), std::string::npos) << run.err;
}

TEST_F(CliReport, WrongUseAndMissingThings) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    for (const Case& c : {
             Case{"NoFolder", {"report"}, 1, "usage: numerel-cli report"},
             Case{"TwoSelections", {"report", "--folder", dir.path().string(), "--value", "1", "--word", "a"}, 1, "usage:"},
             Case{"StrayArgument", {"report", "--folder", dir.path().string(), "stray"}, 1, "usage:"},
             Case{"TableWithoutAName", {"report", "--folder", dir.path().string(), "--table"}, 1, "--table needs a value"},
             Case{"MissingFolder", {"report", "--folder", dir.file("none")}, 2, "Folder not found: "},
             Case{"MissingTable", {"report", "--folder", dir.path().string(), "--table", "Notes.tab"}, 2, "Table not found: Notes.tab"},
             // A value that is no number, range or plus-or-minus would select every word.
             Case{"ValueOfLetters", {"report", "--folder", dir.path().string(), "--value", "abc"}, 1, "--value \"abc\" is not a value"},
             Case{"ValueOfDigitsAndALetter", {"report", "--folder", dir.path().string(), "--value", "6x6"}, 1, "--value \"6x6\" is not a value"},
             Case{"ValueWithAComma", {"report", "--folder", dir.path().string(), "--value", "666,888"}, 1, "--value \"666,888\" is not a value"},
             Case{"EmptyValue", {"report", "--folder", dir.path().string(), "--value", ""}, 1, "--value \"\" is not a value"},
             Case{"BlankValue", {"report", "--folder", dir.path().string(), "--value", "  "}, 1, "is not a value"},
             Case{"ValueZero", {"report", "--folder", dir.path().string(), "--value", "0"}, 1, "--value \"0\" is not a value"},
             Case{"RangeWithALetter", {"report", "--folder", dir.path().string(), "--value", "10-2x"}, 1, "is not a value"},
             // One meant, two given: which one is not for us to guess.
             Case{"FolderTwice", {"report", "--folder", dir.path().string(), "--folder", dir.path().string()}, 1, "--folder is given twice"},
             Case{"ValueTwice", {"report", "--folder", dir.path().string(), "--value", "5", "--value", "26"}, 1, "--value is given twice"},
             Case{"ByWordTwice", {"report", "--folder", dir.path().string(), "--by-word", "--by-word"}, 1, "--by-word is given twice"},
         }) {
        SCOPED_TRACE(c.name);
        const CliResult run = runNumerelCli(c.args);
        EXPECT_EQ(run.code, c.code) << c.message;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace
