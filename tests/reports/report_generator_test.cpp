#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/lines.h"
#include "reports/report_generator.h"
#include "tests/support/temp_dir.h"

using namespace numerel;
using namespace std::string_literals;

namespace {

using Status = GeneratedReport::Status;

class ReportGeneration : public testing::Test {
protected:
    // Tests select the .tab names, but the lines come from the .gdb file with the same base name.
    // Value 26 with the same text is in both lists, so only the table tag tells those two records
    // apart.
    void SetUp() override {
        dir.write("Latin.tab", "a=1\r\n");
        dir.write("Latin.gdb", "00026=zeal | eagerness\r\n00005=beta\r\n00100=rome | city\r\n");
        dir.write("Greek.tab", "a=1\r\n");
        dir.write("Greek.gdb", "00026=zeal | eagerness\r\n00003=gamma | letter\r\n");
    }

    std::string folder() const { return dir.path().string(); }

    // Entries left empty select everything. Progress texts are added to messages and not cleared
    // between runs, so a test that compares the whole list should run once.
    GeneratedReport run(const std::vector<std::string>& tables, const std::string& value = "",
                        const std::string& word = "", const std::string& desc = "",
                        RecordLayout layout = RecordLayout::ValueFirst) {
        return generator.procGenReport(folder(), tables, ReportSelection::fromEntries(value, word, desc), layout,
                                       [this](const std::string& text) { messages.push_back(text); });
    }

    TempDir dir;
    ReportGenerator generator;
    std::vector<std::string> messages;
};

TEST_F(ReportGeneration, SameWordInTwoTablesGivesTwoNeighboursOrderedByTable) {
    // List order Latin before Greek, yet the sort puts Greek's record first.
    for (const auto layout : {RecordLayout::ValueFirst, RecordLayout::WordFirst}) {
        // Value 26 keeps one line of each list. Up to the tag the two records are equal in either
        // layout, so the table name after byte 01 decides: G sorts before L.
        const GeneratedReport report = run({"Latin.tab", "Greek.tab"}, "26", "", "", layout);
        ASSERT_EQ(report.status, Status::Ready);
        ASSERT_EQ(report.records.size(), 2u);
        EXPECT_EQ(splitRecord(report.records[0], layout).table, "Greek");
        EXPECT_EQ(splitRecord(report.records[1], layout).table, "Latin");
        EXPECT_EQ(splitRecord(report.records[0], layout).word, "zeal ");
        EXPECT_EQ(report.firstTable(), "Greek");
    }
}

// A search compares letters as the table's keys match them: a key й makes
// its breve count, so "ио" finds иод and not йод; a table without such a
// key drops the breve and finds both.
TEST_F(ReportGeneration, AWordSearchKeepsTheMarksTheTablesKeysCarry) {
    const std::string words = "00009=\xd0\xb9\xd0\xbe\xd0\xb4 | iodine\r\n00010=\xd0\xb8\xd0\xbe\xd0\xb4 |\r\n";
    dir.write("Russian.tab", "\xd0\xb9=1\r\n\xd0\xb8=2\r\n\xd0\xbe=3\r\n\xd0\xb4=4\r\n");  // й и о д
    dir.write("Russian.gdb", words);
    dir.write("Plain.tab", "\xd0\xb8=2\r\n\xd0\xbe=3\r\n\xd0\xb4=4\r\n");  // и о д, no й
    dir.write("Plain.gdb", words);
    struct Case {
        const char* name;
        const char* table;
        std::string word;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"i-o finds only iod with a key for short i", "Russian.tab", "\xd0\xb8\xd0\xbe", {"\xd0\xb8\xd0\xbe\xd0\xb4 "}},
        {"short-i-o finds only iodine", "Russian.tab", "\xd0\xb9\xd0\xbe", {"\xd0\xb9\xd0\xbe\xd0\xb4 "}},
        {"capital short I with a key for short i", "Russian.tab", "\xd0\x99", {"\xd0\xb9\xd0\xbe\xd0\xb4 "}},
        {"i-o finds both without such a key", "Plain.tab", "\xd0\xb8\xd0\xbe",
         {"\xd0\xb9\xd0\xbe\xd0\xb4 ", "\xd0\xb8\xd0\xbe\xd0\xb4 "}},
    };
    for (const Case& c : cases) {
        const GeneratedReport report = run({c.table}, "", c.word);
        ASSERT_EQ(report.status, Status::Ready) << c.name;
        std::vector<std::string> found;
        for (const auto& record : report.records) found.push_back(splitRecord(record, RecordLayout::ValueFirst).word);
        EXPECT_EQ(found, c.found) << c.name;
    }
}

TEST_F(ReportGeneration, AllWordsInValueOrderAndInWordOrder) {
    const GeneratedReport byValue = run({"Greek.tab", "Latin.tab"});
    EXPECT_EQ(byValue.title, "All Words Report");
    EXPECT_EQ(byValue.records,
              (std::vector<std::string>{"00003=gamma | letter\x01Greek\x02"s, "00005=beta\x01Latin\x02"s,
                                        "00026=zeal | eagerness\x01Greek\x02"s, "00026=zeal | eagerness\x01Latin\x02"s,
                                        "00100=rome | city\x01Latin\x02"s}));
    const GeneratedReport byWord = run({"Greek.tab", "Latin.tab"}, "", "", "", RecordLayout::WordFirst);
    std::vector<std::string> words;
    for (const auto& record : byWord.records) words.push_back(splitRecord(record, RecordLayout::WordFirst).word);
    EXPECT_EQ(words, (std::vector<std::string>{"beta", "gamma ", "rome ", "zeal ", "zeal "}));
}

TEST_F(ReportGeneration, OnlySelectedTablesAreSearchedWithProgress) {
    const GeneratedReport report = run({"Latin.tab"}, "", "", "city");
    EXPECT_EQ(report.title, "Description Report [city]");
    EXPECT_EQ(report.records, std::vector<std::string>{"00100=rome | city\x01Latin\x02"s});
    EXPECT_EQ(messages, (std::vector<std::string>{"Searching Latin.tab", "Sorting result table"}));
}

TEST_F(ReportGeneration, TwoReportsNumberTheirWorkFilesAndAnEmptyOneStillCounts) {
    const GeneratedReport first = run({"Greek.tab"}, "", "ZE");
    ASSERT_EQ(first.status, Status::Ready);
    EXPECT_EQ(first.workFile, dir.file("report1.$$$"));
    // "ZE" finds zeal with case ignored and leaves gamma out. In the file a record keeps its tag
    // bytes and gets a CR LF after them, which the strings in records lack.
    EXPECT_EQ(TempDir::read(dir.file("report1.$$$")), "00026=zeal | eagerness\x01Greek\x02\r\n");

    // No value is both at least 20 and at most 10, so nothing passes, yet the run takes number 2
    // and leaves an empty file.
    const GeneratedReport second = run({"Greek.tab", "Latin.tab"}, "20-10");
    EXPECT_EQ(second.status, Status::NothingSelected);
    EXPECT_EQ(second.workFile, dir.file("report2.$$$"));
    ASSERT_TRUE(fileExists(dir.file("report2.$$$")));
    EXPECT_EQ(TempDir::read(dir.file("report2.$$$")), "");
    EXPECT_EQ(generator.ReportCount, 2);

    // No table selected at all: still counted and written.
    EXPECT_EQ(run({}).status, Status::NothingSelected);
    EXPECT_TRUE(fileExists(dir.file("report3.$$$")));
}

TEST_F(ReportGeneration, NewRunOverwritesTheWorkFilesOfTheLastOne) {
    // The old text is longer than the new record, so any of it not cut off would show up in the
    // comparison.
    dir.write("report1.$$$", "left from an earlier run\r\nsecond line\r\n");
    run({"Latin.tab"}, "5");
    EXPECT_EQ(TempDir::read(dir.file("report1.$$$")), "00005=beta\x01Latin\x02\r\n");
}

TEST_F(ReportGeneration, UnreadableWordListsAreSkippedAndNamedMissingOnesAddNothing) {
    dir.write("Empty.tab", "a=1\r\n");  // no word list at all
    // A directory can be found under the word list's name but not read as a file, which gives a
    // read error. Empty.tab has no such entry, so it must not be reported as skipped.
    std::filesystem::create_directory(dir.path() / "Odd.gdb");
    const GeneratedReport report = run({"Empty.tab", "Latin.tab", "Odd.tab"}, "26");
    ASSERT_EQ(report.status, Status::Ready);
    EXPECT_EQ(report.records, std::vector<std::string>{"00026=zeal | eagerness\x01Latin\x02"s});
    ASSERT_EQ(report.skipped.size(), 1u);
    EXPECT_EQ(report.skipped[0].file, dir.file("Odd.gdb"));
    const std::string message = skippedWordListsMessage(report.skipped);
    EXPECT_EQ(message.find("Empty"), std::string::npos) << message;
    EXPECT_NE(message.find(dir.file("Odd.gdb") + " (Is a directory)"), std::string::npos) << message;
    EXPECT_EQ(skippedWordListsMessage({}), "");
}

TEST_F(ReportGeneration, WordListFoundWhateverTheCaseOfItsName) {
    // On a case-sensitive file system a plain lookup of Old.gdb would fail here. The tag takes Old
    // from the selected name, not OLD from the file that was found.
    dir.write("OLD.GDB", "00007=old\r\n");
    const GeneratedReport report = run({"Old.TAB"});
    EXPECT_EQ(report.records, std::vector<std::string>{"00007=old\x01Old\x02"s});
    EXPECT_TRUE(report.skipped.empty());
}

TEST_F(ReportGeneration, WorkFileThatCannotBeWrittenEndsTheReportWithItsName) {
    std::filesystem::create_directory(dir.path() / "report1.$$$");
    const GeneratedReport report = run({"Latin.tab"});
    EXPECT_EQ(report.status, Status::WorkFileFailed);
    EXPECT_NE(report.error.find(dir.file("report1.$$$")), std::string::npos) << report.error;
    // The number is used up; the next report gets the next one.
    EXPECT_EQ(run({"Latin.tab"}).workFile, dir.file("report2.$$$"));
}

TEST_F(ReportGeneration, APlantedLinkInTheWorkFilesPlaceEndsTheReportAndIsNotWrittenThrough) {
    const std::string victim = dir.write("victim.txt", "not a report\r\n");
    // An ordinary open for writing follows a link and would empty victim.txt. So the target's
    // bytes are compared as well as the error, and the link itself must still be there, not
    // replaced by a new file.
    std::filesystem::create_symlink(victim, dir.file("report1.$$$"));
    const GeneratedReport report = run({"Latin.tab"});
    EXPECT_EQ(report.status, Status::WorkFileFailed);
    EXPECT_EQ(report.error, "Cannot create file " + dir.file("report1.$$$") + ": A link is in its place, so nothing is written");
    EXPECT_EQ(TempDir::read(victim), "not a report\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("report1.$$$")));
}

TEST_F(ReportGeneration, OddWordListLinesGiveTheirRecordsWithoutHarm) {
    // The literal is split after \x01 because a hex escape takes in all hex digits that follow,
    // and "b" is one: unsplit, it would be the single byte 1B.
    std::string bytes = "00001=a\x01" "b | c\r\n" "no equals\r\n" "=\r\n" "\r\n";
    bytes += "00002=" + std::string(1 << 20, 'x') + "\r\n";
    // The s suffix keeps the length of the literal; as a plain C string it would end at the NUL
    // and the last line would be lost.
    bytes += "00003=after\0hidden\r\n00004=later\r\n"s;
    dir.write("Odd.gdb", bytes);
    const GeneratedReport report = run({"Odd.tab"});
    ASSERT_EQ(report.status, Status::Ready);
    // A NUL is a byte of its line, which is read whole; empty lines are lines too.
    ASSERT_EQ(report.records.size(), 7u);
    EXPECT_EQ(report.records[0], "\x01Odd\x02");
    std::vector<std::string> values;
    for (const auto& record : report.records) values.push_back(splitRecord(record, RecordLayout::ValueFirst).value);
    // The empty line's record starts with byte 01 and comes first. "=" sorts after the digits and
    // before letters, so the line holding only "=" stands between 00004 and "no equals".
    EXPECT_EQ(values, (std::vector<std::string>{"", "00001", "00002", "00003", "00004", "", "no equals"}));
    const RecordFields tagInWord = splitRecord(report.records[1], RecordLayout::ValueFirst);
    EXPECT_EQ(tagInWord.word, "a\x01" "b ");
    // The table is read from the first 01 to the first 02. Here the first 01 is the one inside the
    // word, so the table field begins there and takes in the real tag.
    EXPECT_EQ(tagInWord.table, "b | c\x01Odd");
    EXPECT_EQ(splitRecord(report.records[2], RecordLayout::ValueFirst).word.size(), 1u << 20);
    EXPECT_EQ(splitRecord(report.records[3], RecordLayout::ValueFirst).word, "after\0hidden"s);
}

}  // namespace

namespace {

TEST_F(ReportGeneration, ACancelledReportWritesNothingAndUsesNoNumber) {
    ReportCancel cancel{true};
    const GeneratedReport cancelled = generator.procGenReport(folder(), {"Latin.tab"}, ReportSelection::fromEntries("", "", ""),
                                                              RecordLayout::ValueFirst, {}, &cancel);
    EXPECT_EQ(cancelled.status, Status::Cancelled);
    EXPECT_TRUE(cancelled.records.empty());
    EXPECT_EQ(generator.ReportCount, 0);
    EXPECT_FALSE(fileExists(dir.file("report1.$$$")));
}

TEST_F(ReportGeneration, ADiscardedReportTakesItsWorkFileAndNumberBack) {
    run({"Latin.tab"});
    GeneratedReport second = run({"Latin.tab"}, "5");
    ASSERT_TRUE(fileExists(dir.file("report2.$$$")));
    generator.discard(second);
    EXPECT_EQ(second.status, Status::Cancelled);
    EXPECT_FALSE(fileExists(dir.file("report2.$$$")));
    EXPECT_TRUE(fileExists(dir.file("report1.$$$"))) << "only the discarded report's file goes";
    EXPECT_EQ(generator.ReportCount, 1);
    // Discarding lowered ReportCount from 2 to 1, so the next run gets number 2 again.
    EXPECT_EQ(run({"Latin.tab"}).workFile, dir.file("report2.$$$"));
}

}  // namespace

namespace {

TEST_F(ReportGeneration, OnlyTheLatestWorkFilesStay) {
    generator.keptWorkFiles = 2;
    dir.write("report9.$$$", "a work file this run did not make\r\n");
    // Of the numbers 1 to 4 only the last two keep their files. The clean-up goes by the numbers
    // given out, not by every name of that form.
    for (int i = 1; i <= 4; ++i) ASSERT_EQ(run({"Latin.tab"}).status, Status::Ready);
    EXPECT_FALSE(fileExists(dir.file("report1.$$$")));
    EXPECT_FALSE(fileExists(dir.file("report2.$$$")));
    EXPECT_TRUE(fileExists(dir.file("report3.$$$")));
    EXPECT_TRUE(fileExists(dir.file("report4.$$$")));
    EXPECT_TRUE(fileExists(dir.file("report9.$$$"))) << "a number this run has not reached is left alone";
    EXPECT_TRUE(fileExists(dir.file("Latin.gdb")));
}

TEST_F(ReportGeneration, WorkFilesGoWhenTheRunEndsInEveryFolderTheyWereMadeIn) {
    TempDir other;
    other.write("Latin.tab", "a=1\r\n");
    other.write("Latin.gdb", "00005=beta\r\n");
    std::vector<std::string> made;
    {
        ReportGenerator run;
        for (const std::string& folder : {folder(), other.path().string()}) {
            const GeneratedReport report = run.procGenReport(folder, {"Latin.tab"}, ReportSelection::fromEntries("", "", ""),
                                                             RecordLayout::ValueFirst);
            ASSERT_EQ(report.status, Status::Ready);
            made.push_back(report.workFile);
        }
        EXPECT_EQ(run.heldWorkFiles(), made);
        for (const std::string& file : made) EXPECT_TRUE(fileExists(file));
    }
    for (const std::string& file : made) EXPECT_FALSE(fileExists(file)) << file;
    EXPECT_TRUE(fileExists(other.file("Latin.gdb")));
}

TEST_F(ReportGeneration, LeftoversOfAnEndedRunGoAtTheNextStartThoseOfARunningOneStay) {
    ASSERT_EQ(run({"Latin.tab"}).workFile, dir.file("report1.$$$"));  // this run's, held
    dir.write("report7.$$$", "left by a run that crashed\r\n");
    dir.write("report.$$$", "no number: not a work file\r\n");
    dir.write("report7.$$$.txt", "the user's\r\n");
    dir.write("reportx7.$$$", "the user's\r\n");
    std::filesystem::create_directory(dir.path() / "report8.$$$");
    ReportGenerator::removeLeftoverWorkFiles(folder());
    EXPECT_FALSE(fileExists(dir.file("report7.$$$")));
    EXPECT_TRUE(fileExists(dir.file("report1.$$$"))) << "a running program's work file is held";
    for (const char* kept : {"report.$$$", "report7.$$$.txt", "reportx7.$$$", "Latin.gdb", "Latin.tab"})
        EXPECT_TRUE(fileExists(dir.file(kept))) << kept;
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "report8.$$$"));
}

}  // namespace
