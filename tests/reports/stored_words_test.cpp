// The stored words of a total, found through the index by value, against
// the value report over the same word lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/lines.h"
#include "reports/report_generator.h"
#include "reports/stored_words.h"
#include "tests/support/temp_dir.h"

using namespace numerel;
using namespace std::string_literals;

namespace {

// Lines a report reads in many ways: blanks inside the value, a sign, no
// "=", junk, a NUL, lone CR and lone LF endings, a value past the 32-bit
// range (which counts as 0), equal words in both lists, Hebrew and Greek.
const std::string kLatin =
    "00026=zeal | eagerness\r\n00005=beta\r\n-00005=minus five\r\n 0 0 2 6 =spaced\n"
    "junk without value\r00000=zero word\r\n00026=Abel\r\n99999999999=too big\r\n"
    "00027=next\r\n\r\n000\0" "26=nul inside\r\n00025=before | x\r\n-2147483648=lowest\r\n"
    "2147483647=highest"s;
const std::string kGreek =
    "00026=zeal | eagerness\r\n00003=gamma | letter\r\n00026=\xe1\xbc\x80\xce\xb3\xce\xac\xcf\x80\xce\xb7\r\n"
    "00025=\xd7\x91\xd6\xbc\xd6\xb0\xd7\xa8\xd6\xb5\xd7\x90\xd7\xa9\xd6\xb4\xd7\x81\xd7\x99\xd7\xaa\r\n"s;

class StoredWordsTest : public testing::Test {
protected:
    void SetUp() override {
        dir.write("Latin.tab", "a=1\r\n");
        dir.write("Latin.gdb", kLatin);
        dir.write("Greek.tab", "a=1\r\n");
        dir.write("Greek.gdb", kGreek);
        for (const char* name : {"Latin", "Greek"}) {
            const std::string list = wordListOfTable(dir.file(std::string(name) + ".tab"));
            lists.push_back({list, name});
            indexes.store(readIndexedWordList(list));
        }
    }

    // The records of the value report over both lists for the range.
    std::vector<std::string> reportOf(int32_t low, int32_t high) {
        ReportSelection selection;
        selection.range = {low, high};
        return collectReportRecords(dir.path().string(), {"Latin.tab", "Greek.tab"}, selection,
                                    RecordLayout::ValueFirst)
            .records.strings();
    }

    TempDir dir;
    WordListIndexes indexes;
    std::vector<WordListSource> lists;
};

TEST_F(StoredWordsTest, EveryTotalAndSpreadSelectsWhatTheValueReportSelects) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    for (int32_t total : {26, 25, 27, 5, -5, 3, 1, -1, 100, kMax, kMin, kMax - 1})
        for (int32_t spread : {0, 1, 2, 21, 31, 1000}) {
            const TotalRange range = totalRange(total, spread);
            if (range.low == 0 && range.high == 0) continue;  // the report's "every word"; see below
            const StoredWords found = storedWordsInRange(indexes, lists, range);
            EXPECT_TRUE(found.complete);
            EXPECT_EQ(found.records, reportOf(range.low, range.high)) << total << " +- " << spread;
        }
}

TEST_F(StoredWordsTest, TheWordsOfATotalAreSortedAsAValueReportWithTheirTables) {
    const StoredWords found = storedWordsInRange(indexes, lists, totalRange(26, 0));
    std::vector<std::pair<std::string, std::string>> wordAndTable;
    for (const std::string& record : found.records) {
        const RecordFields fields = splitRecord(record, RecordLayout::ValueFirst);
        wordAndTable.emplace_back(fields.word, fields.table);
    }
    // Blanks and control bytes in a value are dropped as the report drops
    // them; equal values then go by the whole line, case aside, then table.
    EXPECT_EQ(wordAndTable, (std::vector<std::pair<std::string, std::string>>{
                                {"spaced", "Latin"},
                                {"nul inside", "Latin"},
                                {"Abel", "Latin"},
                                {"zeal ", "Greek"},
                                {"zeal ", "Latin"},
                                {"\xe1\xbc\x80\xce\xb3\xce\xac\xcf\x80\xce\xb7", "Greek"}}));
}

TEST_F(StoredWordsTest, ATotalOfZeroListsTheLinesOfValueZeroNotEveryWord) {
    // A value report of 0 is every word; here 0 is a total like any other.
    const StoredWords found = storedWordsInRange(indexes, lists, totalRange(0, 0));
    std::vector<std::string> words;
    for (const std::string& record : found.records) words.push_back(splitRecord(record, RecordLayout::ValueFirst).word);
    // The empty line, then the lines in record order; a line without "="
    // has no word.
    EXPECT_EQ(words, (std::vector<std::string>{"", "zero word", "too big", ""}));
}

TEST(StoredWordsRange, TheSpreadStaysWithinThe32BitRange) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(totalRange(10, 3).low, 7);
    EXPECT_EQ(totalRange(10, 3).high, 13);
    EXPECT_EQ(totalRange(kMax, 5).high, kMax);
    EXPECT_EQ(totalRange(kMax, 5).low, kMax - 5);
    EXPECT_EQ(totalRange(kMin, 5).low, kMin);
    EXPECT_EQ(totalRange(-1, kMax).low, kMin);
    EXPECT_EQ(totalRange(4, -3).high, 4);  // a negative spread is none
}

TEST_F(StoredWordsTest, AListIsReadAgainOnlyWhenItChangedOnDiskOrInTheCalculator) {
    const std::vector<std::string> files{lists[0].file, lists[1].file};
    EXPECT_TRUE(indexes.stale(files).empty());
    dir.write("Greek.gdb", kGreek + "00026=added\r\n");
    EXPECT_EQ(indexes.stale(files), (std::vector<std::string>{lists[1].file}));
    // Until it is read again, the words found are those read before.
    EXPECT_EQ(storedWordsInRange(indexes, lists, totalRange(26, 0)).records.size(), 6u);
    indexes.store(readIndexedWordList(lists[1].file));
    EXPECT_TRUE(indexes.stale(files).empty());
    EXPECT_EQ(storedWordsInRange(indexes, lists, totalRange(26, 0)).records.size(), 7u);

    indexes.markChanged(lists[0].file);
    EXPECT_EQ(indexes.stale(files), (std::vector<std::string>{lists[0].file}));
    indexes.store(readIndexedWordList(lists[0].file));
    EXPECT_TRUE(indexes.stale(files).empty());
}

TEST_F(StoredWordsTest, TablesSharingAListGiveItOnceUnderTheFirstTablesName) {
    dir.write("Shared.tab", "a=1\r\n");
    dir.write("SHARED.tab", "a=2\r\n");
    dir.write("Alone.tab", "a=3\r\n");
    const auto table = [&](const char* name) {
        return ComparedTable{name, dir.file(std::string(name) + ".tab"), {}};
    };
    // Greek.gdb is found for both spellings of its table's name.
    const std::vector<WordListSource> lists =
        wordListsOfTables({table("Greek"), table("Shared"), table("GREEK"), table("SHARED"), table("Alone")});
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_EQ(lists[0].file, dir.file("Greek.gdb"));
    EXPECT_EQ(lists[0].table, "Greek");
    EXPECT_EQ(lists[1].table, "Shared");
    EXPECT_EQ(lists[2].table, "SHARED");
    EXPECT_NE(lists[1].file, lists[2].file);  // no list: each keeps its own name
    EXPECT_EQ(lists[3].table, "Alone");
}

TEST_F(StoredWordsTest, MissingUnreadAndUnreadableListsAreToldApart) {
    dir.write("Empty.tab", "a=1\r\n");
    std::filesystem::create_directory(dir.file("Folder.gdb"));
    const WordListSource missing{wordListOfTable(dir.file("Empty.tab")), "Empty"};
    const WordListSource unreadable{dir.file("Folder.gdb"), "Folder"};
    const WordListSource unread{dir.file("Later.gdb"), "Later"};
    indexes.store(readIndexedWordList(missing.file));
    indexes.store(readIndexedWordList(unreadable.file));

    const StoredWords found =
        storedWordsInRange(indexes, {missing, unreadable, unread, lists[1]}, totalRange(3, 0));
    EXPECT_FALSE(found.complete);
    ASSERT_EQ(found.skipped.size(), 1u);
    EXPECT_EQ(found.skipped[0].file, unreadable.file);
    EXPECT_FALSE(found.skipped[0].reason.empty());
    ASSERT_EQ(found.records.size(), 1u);
    EXPECT_EQ(splitRecord(found.records[0], RecordLayout::ValueFirst).word, "gamma ");
}

TEST(StoredWordsIndex, JunkBytesAreIndexedWithoutLoss) {
    std::string junk;
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 131 + 7) % 256);
    const ValueIndex index(junk);
    size_t lines = 0;
    forEachLine(junk, [&](std::string_view) { ++lines; });
    EXPECT_EQ(index.lineCount(), lines);
    size_t selected = 0;
    for (std::string_view line : index.linesInRange(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())) {
        EXPECT_NE(junk.find(line), std::string::npos);
        ++selected;
    }
    EXPECT_EQ(selected, lines);
}

}  // namespace
