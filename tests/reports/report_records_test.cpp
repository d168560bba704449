// The records of a report made in place, against the same records made one
// string at a time and sorted with a plain stable sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/text.h"
#include "reports/report_records.h"

using namespace numerel;
using namespace std::string_literals;

namespace {

struct Added {
    std::string line;
    std::string table;
};

std::vector<std::string> madeOneByOne(const std::vector<Added>& added, RecordLayout layout) {
    std::vector<std::string> records;
    for (const Added& a : added) records.push_back(makeRecord(a.line, a.table, layout));
    return records;
}

std::vector<std::string> stablySorted(std::vector<std::string> records) {
    std::stable_sort(records.begin(), records.end(), LessNoCase{});
    return records;
}

ReportRecords recordsOf(const std::vector<Added>& added, RecordLayout layout) {
    ReportRecords records;
    for (const Added& a : added) records.add(a.line, a.table, layout);
    return records;
}

std::vector<std::string> viewed(const ReportRecords& records) {
    std::vector<std::string> out;
    for (const std::string_view record : records) out.emplace_back(record);
    return out;
}

// Lines that sort apart only past their first eight bytes, differ only in
// case (their order of adding must stay), hold no "=", bytes above 127, a
// NUL, tag bytes and nothing at all; the same word in two tables.
const std::vector<Added> kTricky = {
    {"00026=zeal | eagerness", "Latin"},
    {"00026=Zeal | eagerness", "Latin"},
    {"00026=zeal | eagerness", "Greek"},
    {"00026=ZEAL | EAGERNESS", "Latin"},
    {"00026=zealous", "Latin"},
    {"00026=zeal", "Latin"},
    {"plain", "T"},
    {"", "T"},
    {"00005=\xe1\xbc\x80\xce\xb3\xce\xac\xcf\x80\xce\xb7", "Greek"},
    {"00005=\xd7\x91\xd6\xbc\xd7\xa8", "Hebrew"},
    {"00007=x\0y | d"s, "Latin"},
    {"00007=a\x02z\x01q | d", "Latin"},
    {"00010=a=b | c", "Latin"},
    {"-00005=minus", "Latin"},
    {"00005=Beta", ""},
};

TEST(ReportRecords, EachRecordIsTheOneMakeRecordMakes) {
    for (const auto layout : {RecordLayout::ValueFirst, RecordLayout::WordFirst}) {
        const ReportRecords records = recordsOf(kTricky, layout);
        ASSERT_EQ(records.size(), kTricky.size());
        EXPECT_EQ(viewed(records), madeOneByOne(kTricky, layout));
        EXPECT_EQ(records.strings(), madeOneByOne(kTricky, layout));
    }
}

TEST(ReportRecords, SortIsStableInTheOneCaseIgnoredOrder) {
    for (const auto layout : {RecordLayout::ValueFirst, RecordLayout::WordFirst}) {
        ReportRecords records = recordsOf(kTricky, layout);
        records.sort();
        EXPECT_EQ(records.strings(), stablySorted(madeOneByOne(kTricky, layout)));
    }
}

TEST(ReportRecords, ManyRecordsOverManyBlocksSortOnTwoCoresAsOneByOne) {
    // Enough records for the sort to split across cores and the bytes to
    // fill blocks of every size, huge-page ones too; long records cross
    // block ends; many compare equal with case ignored.
    std::vector<Added> added;
    for (int i = 0; i < 150000; ++i) {
        const int value = (i * 7919) % 400;
        std::string line = (value < 10 ? "0000" : value < 100 ? "000" : "00") + std::to_string(value) + "=";
        line += (i % 3 == 0) ? "Word" : "word";
        line += std::to_string(i % 50);
        if (i % 1000 == 0) line += " | " + std::string(70000, static_cast<char>('a' + i % 26));
        added.push_back({line, i % 2 ? "Latin" : "Greek"});
    }
    added.push_back({"00001=" + std::string(5 << 20, 'z'), "Big"});
    for (const auto layout : {RecordLayout::ValueFirst, RecordLayout::WordFirst}) {
        ReportRecords records = recordsOf(added, layout);
        records.sort();
        const std::vector<std::string> expected = stablySorted(madeOneByOne(added, layout));
        ASSERT_EQ(records.size(), expected.size());
        const auto firstDiffering = std::mismatch(records.begin(), records.end(), expected.begin()).second;
        EXPECT_EQ(firstDiffering, expected.end()) << "first differing at " << firstDiffering - expected.begin();
    }
}

TEST(ReportRecords, TruncateDropsTheLastRecordsAndLaterOnesFollowTheKeptOnes) {
    ReportRecords records;
    records.add("00001=kept", "T", RecordLayout::ValueFirst);
    // Records past the first block's end, then dropped: a word list left
    // out after a failed read.
    for (int i = 0; i < 2000; ++i) records.add("00002=" + std::string(100, 'x'), "T", RecordLayout::ValueFirst);
    records.truncate(1);
    records.truncate(5);  // more than it holds: nothing changes
    records.add("00000=after", "U", RecordLayout::ValueFirst);
    EXPECT_EQ(records.strings(), (std::vector<std::string>{"00001=kept\x01T\x02", "00000=after\x01U\x02"}));
    records.sort();
    EXPECT_EQ(records.strings(), (std::vector<std::string>{"00000=after\x01U\x02", "00001=kept\x01T\x02"}));
    records.truncate(0);
    EXPECT_TRUE(records.empty());
}

}  // namespace
