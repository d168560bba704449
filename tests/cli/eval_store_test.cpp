#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "core/kept_copy.h"
#include "tests/support/cache_folder.h"
#include "tests/support/run_cli.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"
#include "tests/support/utf16_text.h"

using namespace numerel;
using namespace std::string_literals;

namespace {

class CliCommands : public testing::Test {
protected:
    TempDir dir;
    std::string table = dir.write("bath.tab", "; a small table\r\na=1\r\nb=2\r\nth=400\r\n");
};

}  // namespace

TEST_F(CliCommands, EvalPrintsTheTotalAndWithLogEveryDecisionLineFirst) {
    EXPECT_EQ(runNumerelCli({"eval", "--table", table, "BATH"}).out, "403\n");
    const CliResult logged = runNumerelCli({"eval", "--table", table, "--log", "ab%b"});
    EXPECT_EQ(logged.code, 0);
    EXPECT_EQ(logged.out, "[a] 0 + 1 = 1\n[b] 1 + 2 = 3\n\n[b] 0 + 2 = 2\n\n(3 * 1) + (2 * 2) = 7\n7\n");
}

TEST_F(CliCommands, EvalTakesTheTextExactlyAsGiven) {
    // No separator handling: the "|" and what follows are evaluated too.
    EXPECT_EQ(runNumerelCli({"eval", "--table", table, "a | b"}).out, "3\n");
    EXPECT_EQ(runNumerelCli({"eval", "--table", table, "--", "--ab"}).out, "3\n");
    EXPECT_EQ(runNumerelCli({"eval", "--table", table, ""}).out, "0\n");
}

TEST_F(CliCommands, EvalWithoutTextGivesOneTotalPerInputLine) {
    const CliResult run = runNumerelCli({"eval", "--table", table}, "bath\r\nab%b\rb\n\nlast");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "403\n7\n2\n0\n1\n");
}

TEST_F(CliCommands, ErrorsGoToStandardErrorWithTheirExitCodes) {
    struct Case {
        const char* name;
        std::string tableText;  // empty: no table file at all
        std::string text;
        int code;
        std::string message;
    };
    std::string tooMany;
    for (int i = 0; i < 201; ++i) tooMany += "k" + std::to_string(i) + "=1\n";
    for (const Case& c : {Case{"missing", "", "a", 2, "Table not found: "},
                          Case{"bad value", "a=12a\n", "a", 2, "'12a' is not a valid integer value"},
                          Case{"range", tooMany, "a", 2, "Range check error"},
                          Case{"overflow", "a=2147483647\nb=1\n", "ab", 3, "Integer overflow"}}) {
        const std::string path = c.tableText.empty() ? dir.file("none.tab") : dir.write("t.tab", c.tableText);
        const CliResult run = runNumerelCli({"eval", "--table", path, c.text});
        EXPECT_EQ(run.code, c.code) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
    }
    const CliResult folder = runNumerelCli({"eval", "--table", dir.path().string(), "a"});
    EXPECT_EQ(folder.code, 2);
    EXPECT_NE(folder.err.find(dir.path().string()), std::string::npos);
}

TEST_F(CliCommands, UsageErrors) {
    EXPECT_EQ(runNumerelCli({}).code, 1);
    EXPECT_EQ(runNumerelCli({"eval", "a"}).code, 1);
    EXPECT_EQ(runNumerelCli({"eval", "--table"}).code, 1);
    EXPECT_EQ(runNumerelCli({"frobnicate"}).code, 1);
    const CliResult help = runNumerelCli({"--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* command : {"eval", "store", "import"}) EXPECT_NE(help.out.find(command), std::string::npos);
}

// An option meant once and given twice: which one counts is not guessed,
// and nothing is written.
TEST_F(CliCommands, AnOptionGivenTwiceIsAnErrorAndWritesNothing) {
    const std::string other = dir.write("other.tab", "a=5\r\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* message;
    };
    for (const Case& c : {
             Case{"StoreTableTwice", {"store", "--table", table, "--table", other, "ab"}, "--table is given twice"},
             Case{"StoreDescriptionTwice", {"store", "--table", table, "--desc", "one", "--desc", "two", "ab"}, "--desc is given twice"},
             Case{"RecalcTableTwice", {"recalc", "--table", table, "--table", other}, "--table is given twice"},
             Case{"RecalcForceTwice", {"recalc", "--table", table, "--force", "--force"}, "--force is given twice"},
             Case{"EvalLogTwice", {"eval", "--table", table, "--log", "--log", "ab"}, "--log is given twice"},
             Case{"ImportModeTwice", {"import", "--table", table, "--mode", "word", "--mode", "sentence", table}, "--mode is given twice"},
         }) {
        SCOPED_TRACE(c.name);
        const CliResult run = runNumerelCli(c.args);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string(c.message) + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("bath.gdb")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("other.gdb")));
}

// A list left torn by a save cut short takes no word under any of its names:
// not through another hard link, nor through a linked folder.
TEST_F(CliCommands, StoreAndRecalcRefuseATornListUnderEveryName) {
    TempDir cache;
    const CacheFolder cacheFolder(cache.path().string());
    const std::string torn = "00001=a |\r\n00002=b |\r\n0040";
    const std::string gdb = dir.write("bath.gdb", torn);
    dir.write("other.tab", "a=1\r\nb=2\r\nth=400\r\n");
    ASSERT_EQ(::link(gdb.c_str(), dir.file("other.gdb").c_str()), 0);
    std::filesystem::create_directory_symlink(dir.path(), dir.path() / "through");
    KeptCopy kept = keepCopy(gdb, "00001=a |\r\n00002=b |\r\n", std::string_view("00001=a |\r\n00002=b |\r\n00400=th |\r\n"));
    ::close(kept.lockFd);  // as if the save was killed

    for (const std::string& tablePath : {table, dir.file("other.tab"), (dir.path() / "through" / "other.tab").string()}) {
        for (const std::vector<std::string>& args : {std::vector<std::string>{"store", "--table", tablePath, "ab"},
                                                     std::vector<std::string>{"recalc", "--table", tablePath}}) {
            SCOPED_TRACE(args[0] + " " + tablePath);
            const CliResult run = runNumerelCli(args);
            EXPECT_EQ(run.code, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find(kept.copy), std::string::npos) << run.err;
            EXPECT_EQ(TempDir::read(gdb), torn);
        }
    }
}

// A list that cannot be read is named with the system's reason.
TEST_F(CliCommands, AnUnreadableListIsNamedWithTheSystemsReason) {
    std::filesystem::create_directory(dir.file("bath.gdb"));
    for (const std::vector<std::string>& args : {std::vector<std::string>{"store", "--table", table, "bath"},
                                                 std::vector<std::string>{"recalc", "--table", table}}) {
        SCOPED_TRACE(args[0]);
        const CliResult run = runNumerelCli(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(dir.file("bath.gdb")), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Is a directory"), std::string::npos) << run.err;
    }
}

TEST_F(CliCommands, StoreEvaluatesBeforeTheSeparatorAndAddsTheLine) {
    const std::string gdb = dir.file("bath.gdb");
    CliResult run = runNumerelCli({"store", "--table", table, "--desc", "my note", "bath"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "00403=bath | my note\n");
    // Text after a "|" in the word itself is not evaluated, trailing spaces go.
    run = runNumerelCli({"store", "--table", table, "ab  | th"});
    EXPECT_EQ(run.out, "00003=ab  | th |\n");
    // The same word again, in other case: already held, nothing stored.
    EXPECT_EQ(runNumerelCli({"store", "--table", table, "--desc", "MY NOTE", "BATH"}).out, "");
    EXPECT_EQ(TempDir::read(gdb), "00003=ab  | th |\r\n00403=bath | my note\r\n");
}

// Spellings a table of letters cannot tell apart are one word: stored once,
// and a list that holds both is recalculated to one line.
TEST_F(CliCommands, SpellingsTheTableCannotTellApartAreStoredAndRecalculatedOnce) {
    const std::string letters = dir.write("letters.tab", "λ=30\r\nο=70\r\nγ=3\r\nσ=200\r\nς=200\r\n");
    const std::string gdb = dir.file("letters.gdb");
    EXPECT_EQ(runNumerelCli({"store", "--table", letters, "λόγος"}).out, "00373=λόγος |\n");
    for (const char* other : {"ΛΌΓΟΣ", "λ\u1f79γος", "λο\u0301γος"}) {
        const CliResult run = runNumerelCli({"store", "--table", letters, other});
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, "") << other;
    }
    EXPECT_EQ(TempDir::read(gdb), "00373=λόγος |\r\n");

    dir.write("letters.gdb", "00001=ΛΌΓΟΣ |\r\n00002=λόγος |\r\n");
    const CliResult run = runNumerelCli({"recalc", "--table", letters});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "kept 1\ndropped 1\n");
    EXPECT_EQ(TempDir::read(gdb), "00373=ΛΌΓΟΣ |\r\n");

    // Another word stored in a list that holds both: the list keeps one, as
    // a load of it does.
    dir.write("letters.gdb", "00373=ΛΌΓΟΣ |\r\n00373=λόγος |\r\n");
    EXPECT_EQ(runNumerelCli({"store", "--table", letters, "γο"}).out, "00073=γο |\n");
    EXPECT_EQ(TempDir::read(gdb), "00073=γο |\r\n00373=ΛΌΓΟΣ |\r\n");
}

TEST_F(CliCommands, StoreOfAZeroTotalStoresNothingButCreatesTheList) {
    const std::string gdb = dir.file("bath.gdb");
    const CliResult run = runNumerelCli({"store", "--table", table, "xyz"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(std::filesystem::exists(gdb));
    EXPECT_EQ(TempDir::read(gdb), "");
}

TEST_F(CliCommands, StoreKeepsTheExistingListAndItsOtherLines) {
    const std::string gdb = dir.write("bath.gdb", "00001=a |\n00002=b | old\n");
    EXPECT_EQ(runNumerelCli({"store", "--table", table, "th"}).out, "00400=th |\n");
    EXPECT_EQ(TempDir::read(gdb), "00001=a |\r\n00002=b | old\r\n00400=th |\r\n");
    // An unreadable word list is reported and left alone.
    std::filesystem::remove(gdb);
    std::filesystem::create_directory(gdb);
    const CliResult run = runNumerelCli({"store", "--table", table, "a"});
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(std::filesystem::is_directory(gdb));
}

TEST_F(CliCommands, StoreKeepsEveryLineOfAListWithANulInside) {
    const std::string gdb = dir.write("bath.gdb", "00001=a |\r\n00002=b | note\0garbage\r\n00003=ab |\r\n00400=th |\r\n"s);
    const CliResult run = runNumerelCli({"store", "--table", table, "bat"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "00003=bat |\n");
    EXPECT_EQ(TempDir::read(gdb), "00001=a |\r\n00002=b | note\0garbage\r\n00003=ab |\r\n00003=bat |\r\n00400=th |\r\n"s);
}

TEST_F(CliCommands, StoreTurnsLineBreaksInTheWordIntoSpaces) {
    const std::string gdb = dir.file("bath.gdb");
    const CliResult run = runNumerelCli({"store", "--table", table, "--desc", "one\ntwo", "ab\r\n99999=forged"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "00003=ab  99999=forged | one two\n");
    EXPECT_EQ(TempDir::read(gdb), "00003=ab  99999=forged | one two\r\n") << "one line, no forged entry";
}

TEST_F(CliCommands, StoreIntoALatin1ListUsesItsEncodingOrRefusesNamingTheFile) {
    const std::string latin1 = "00001=a | caf\xe9\r\n";
    const std::string gdb = dir.write("bath.gdb", latin1);
    // What Latin-1 holds goes in as Latin-1; the output shows the typed text.
    CliResult run = runNumerelCli({"store", "--table", table, "--desc", "\xc3\xa9t\xc3\xa9", "ab"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "00003=ab | \xc3\xa9t\xc3\xa9\n");
    EXPECT_EQ(TempDir::read(gdb), latin1 + "00003=ab | \xe9t\xe9\r\n");

    // Hebrew does not fit: nothing is written and the file is named.
    const std::string before = TempDir::read(gdb);
    run = runNumerelCli({"store", "--table", table, "--desc", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", "th"});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(gdb), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Latin-1"), std::string::npos) << run.err;
    EXPECT_EQ(TempDir::read(gdb), before);

    // A UTF-8 list takes it as typed.
    dir.write("bath.gdb", "00001=a | caf\xc3\xa9\r\n");
    run = runNumerelCli({"store", "--table", table, "--desc", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", "th"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(TempDir::read(gdb), "00001=a | caf\xc3\xa9\r\n00400=th | \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d\r\n");
}

TEST_F(CliCommands, StoreKeepsAHebrewDescriptionAndAnAccentedFirstLetterWhole) {
    const std::string gdb = dir.file("bath.gdb");
    // Before, both ends lost every byte above 126.
    const CliResult run = runNumerelCli({"store", "--table", table, "--desc", "\xd7\x91\xd6\xbc\xd7\x99\xd7\xaa",
                                         "\xc3\xa9 bath"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(TempDir::read(gdb), "00403=\xc3\xa9 bath | \xd7\x91\xd6\xbc\xd7\x99\xd7\xaa\r\n");
}

TEST_F(CliCommands, AUtf16TableIsReadAsUtf8) {
    const std::string unicode = dir.write("unicode.tab", utf16Text("; a small table\r\na=1\r\nb=2\r\nth=400\r\n"));
    EXPECT_EQ(runNumerelCli({"eval", "--table", unicode, "bath"}).out, "403\n");
    const std::string bigEndian = dir.write("big.tab", utf16Text("a=1\r\nb=2\r\nth=400\r\n", true));
    EXPECT_EQ(runNumerelCli({"eval", "--table", bigEndian, "bath"}).out, "403\n");
    // Its word list is UTF-8 and takes the word as usual.
    const CliResult run = runNumerelCli({"store", "--table", unicode, "bath"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(TempDir::read(dir.file("unicode.gdb")), "00403=bath |\r\n");
}

TEST_F(CliCommands, StoreLeavesAUtf16WordListAloneAndSaysSo) {
    // Without its mark too: neither the one pass nor the whole list may add
    // a line of UTF-8 to UTF-16 text.
    for (const Utf16Form& form : kUtf16Forms) {
        SCOPED_TRACE(form.name);
        const std::string bytes =
            utf16Text("00001=a |\r\n00002=b |\r\n00003=ab |\r\n00400=th |\r\n", form.bigEndian, form.withoutMark);
        const std::string gdb = dir.write("bath.gdb", bytes);
        const CliResult run = runNumerelCli({"store", "--table", table, "bat"});
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(gdb), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("UTF-16"), std::string::npos) << run.err;
        EXPECT_EQ(TempDir::read(gdb), bytes);
    }
}

// The heap --log holds while it prints a long line is measured in
// bench/recalc_bench.cpp (CliEvalLogHeap).
TEST_F(CliCommands, EvalLogPrintsOneDecisionLinePerCharacterThenTheTotal) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "ab";
    std::istringstream in(text + "\n");
    std::ostringstream out;
    std::ostringstream err;
    const int code = cli::runCli({"eval", "--table", table, "--log"}, {in, out, err});
    EXPECT_EQ(code, 0) << err.str();
    std::string expected;
    int total = 0;
    for (int i = 0; i < 5000; ++i) {
        expected += "[a] " + std::to_string(total) + " + 1 = " + std::to_string(total + 1) + "\n";
        total += 1;
        expected += "[b] " + std::to_string(total) + " + 2 = " + std::to_string(total + 2) + "\n";
        total += 2;
    }
    expected += std::to_string(total) + "\n";
    EXPECT_EQ(out.str(), expected);
}

// The letter tables shipped in Data/, evaluated by numerel-cli eval.
TEST(CliLetterTables, EvalGivesTheKnownValuesOfTheShippedTables) {
    const std::filesystem::path data = numerel::test_paths::sourceFolder() / "data" / "Data";
    struct Case {
        const char* table;
        std::string text;
        std::string total;
    };
    for (const Case& c : {Case{"Hebrew/Hebrew Letters.tab", "יהוה", "26\n"},
                          Case{"Hebrew/Hebrew Letters.tab", "אלהים", "86\n"},
                          Case{"Hebrew/Hebrew Letters.tab", "שלום", "376\n"},
                          Case{"Hebrew/Hebrew Letters (Finals 500-900).tab", "שלום", "936\n"},
                          Case{"Hebrew/Hebrew Letters.tab", "בְּרֵאשִׁית", "913\n"},
                          Case{"Greek/Greek Letters.tab", "ἀγάπη", "93\n"},
                          Case{"Greek/Greek Letters.tab", "ΙΗΣΟΥΣ", "888\n"},
                          Case{"English/English Ordinal.tab", "gematria", "74\n"}}) {
        SCOPED_TRACE(std::string(c.table) + " " + c.text);
        const CliResult run = runNumerelCli({"eval", "--table", (data / c.table).string(), c.text});
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, c.total);
    }
    const CliResult logged =
        runNumerelCli({"eval", "--table", (data / "Hebrew/Hebrew Letters.tab").string(), "--log", "שָׁלוֹם"});
    EXPECT_EQ(logged.out, "[שָׁ] 0 + 300 = 300\n[ל] 300 + 30 = 330\n[וֹ] 330 + 6 = 336\n[ם] 336 + 40 = 376\n376\n");
}

TEST_F(CliCommands, EvalNamesTheKeysOfOnlyMarksItDropped) {
    const std::string letters = dir.write("letters.tab", "א=1\r\n\u05B0=9\r\n");
    const CliResult run = runNumerelCli({"eval", "--table", letters, "אְ"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "1\n");
    EXPECT_NE(run.err.find("dropped"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\u05B0"), std::string::npos) << run.err;
}

// A table option reaches every command through the one way totals are
// formed: Kolel over כל הארץ is כ 20 + ל 30 + ה 5 + א 1 + ר 200 + ץ 90 = 346,
// and two words: 348.
TEST(CliTableOptions, EveryCommandTakesTheTotalTheOptionForms) {
    TempDir dir;
    const std::string table =
        dir.write("Kolel.tab", "plus the words\r\n[plus words]\r\nא=1\r\nה=5\r\nכ=20\r\nל=30\r\nר=200\r\nץ=90\r\n");
    const std::string phrase = "כל הארץ";

    EXPECT_EQ(runNumerelCli({"eval", "--table", table, phrase}).out, "348\n");
    const CliResult logged = runNumerelCli({"eval", "--table", table, "--log", "כל"});
    EXPECT_EQ(logged.out, "[כ] 0 + 20 = 20\n[ל] 20 + 30 = 50\n\n[plus words] 50 + 1 = 51\n51\n");

    const CliResult stored = runNumerelCli({"store", "--table", table, phrase});
    EXPECT_EQ(stored.code, 0) << stored.err;
    EXPECT_EQ(stored.out, "00348=" + phrase + " |\n");

    // A stale value is recalculated with the option.
    dir.write("Kolel.gdb", "00346=" + phrase + " |\r\n");
    const CliResult recalc = runNumerelCli({"recalc", "--table", table});
    EXPECT_EQ(recalc.code, 0) << recalc.err;
    EXPECT_EQ(TempDir::read(dir.file("Kolel.gdb")), "00348=" + phrase + " |\r\n");

    const CliResult report = runNumerelCli({"report", "--folder", dir.path().string(), "--value", "348"});
    EXPECT_EQ(report.code, 0) << report.err;
    EXPECT_EQ(report.out, "00348\t" + phrase + " \t\tKolel\n");

    const CliResult compare = runNumerelCli({"compare", "--folder", dir.path().string(), phrase});
    EXPECT_EQ(compare.code, 0) << compare.err;
    EXPECT_EQ(compare.out, "table\t" + phrase + "\nKolel\t348\n");

    // Sivrano's evaluator, a paragraph a line: כל 50 + 1 word, הארץ 296 + 1 word.
    const std::string text = dir.write("text.txt", "כל\nהארץ\n");
    const CliResult imported = runNumerelCli({"import", "--table", table, "--mode", "paragraph", text});
    EXPECT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(imported.out, "00051=כל\n00297=הארץ\n");
}
