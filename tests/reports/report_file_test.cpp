#include <gtest/gtest.h>

#include "reports/report_file.h"
#include "tests/support/temp_dir.h"

using namespace numerel;

TEST(ReportFile, QuotedCellsCommasAndALoneCarriageReturnPerRow) {
    TempDir dir;
    const std::string path = dir.file("out.rpt");
    writeReportFile(path, {{"00026", "zeal ", " eagerness, \"zeal\"", "Latin"}, {"00005", "beta", "", ""}});
    // Quotes and commas inside cells are written as they are.
    EXPECT_EQ(TempDir::read(path),
              "\"00026\",\"zeal \",\" eagerness, \"zeal\"\",\"Latin\"\r\"00005\",\"beta\",\"\",\"\"\r");
    writeReportFile(path, {});
    EXPECT_EQ(TempDir::read(path), "");
}
