/*
 * Checks how rows become the bytes of a report file: the exact text, what a cancel flag already
 * set leaves behind, and a big export. The tests write into a temporary folder and read the file
 * back whole.
 */
#include <gtest/gtest.h>

#include "core/lines.h"
#include "reports/report_file.h"
#include "reports/report_generator.h"
#include "tests/support/temp_dir.h"

using namespace numerel;

TEST(ReportFile, QuotedCellsCommasAndALoneCarriageReturnPerRow) {
    TempDir dir;
    const std::string path = dir.file("out.rpt");
    writeReportFile(path, {{"00026", "zeal ", " eagerness, \"zeal\"", "Latin"}, {"00005", "beta", "", ""}});
    // Quotes and commas inside cells are written as they are.
    EXPECT_EQ(TempDir::read(path),
              "\"00026\",\"zeal \",\" eagerness, \"zeal\"\",\"Latin\"\r\"00005\",\"beta\",\"\",\"\"\r");
    // Writing no rows over the file from above must empty it, so the export replaces the content
    // and does not append.
    writeReportFile(path, {});
    EXPECT_EQ(TempDir::read(path), "");
}

TEST(ReportFile, ACancelledExportLeavesTheOldFileOrNoFile) {
    TempDir dir;
    const std::string path = dir.file("out.rpt");
    const std::atomic<bool> cancel{true};
    EXPECT_THROW(writeReportFile(path, {{"00026", "zeal", "", "Latin"}}, &cancel), ReportCancelled);
    EXPECT_FALSE(fileExists(path)) << "no empty file where there was none";
    dir.write("out.rpt", "\"1\",\"old\",\"\",\"\"\r");
    EXPECT_THROW(writeReportFile(path, {{"00026", "zeal", "", "Latin"}}, &cancel), ReportCancelled);
    EXPECT_EQ(TempDir::read(path), "\"1\",\"old\",\"\",\"\"\r");
}

TEST(ReportFile, ManyRowsAreWrittenWholeInPieces) {
    TempDir dir;
    const std::string path = dir.file("big.rpt");
    std::vector<ReportRow> rows;
    for (int i = 0; i < 60000; ++i) rows.push_back({std::to_string(i), "word" + std::to_string(i), "a description", "T"});
    // Rows grow longer with the digits of i, and reportFileText gives the whole text, so a row
    // lost, doubled or cut between two pieces would show.
    writeReportFile(path, rows);
    EXPECT_EQ(TempDir::read(path), reportFileText(rows));
}
