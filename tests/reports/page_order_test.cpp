/*
 * Checks which pages are printed, in what order, and the sentences that tell the user about page
 * counts. The order cases are rows of one table, each run as a test of its own under its name.
 * Ranges are cut at the last page, and a range that starts beyond it gives no pages.
 */
#include <gtest/gtest.h>

#include "reports/page_order.h"

using namespace numerel;

namespace {

// The request's values are first page, last page, copies, collated, and whether the printer makes
// the copies itself. A first and last page of 0 mean the whole report.
struct OrderCase {
    const char* name;
    int pageCount;
    PageRequest request;
    std::vector<int> expected;
};

class PrintedPageOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(PrintedPageOrder, PagesInTheOrderTheyArePrinted) {
    EXPECT_EQ(printedPageOrder(GetParam().pageCount, GetParam().request), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, PrintedPageOrder,
    testing::Values(
        OrderCase{"AllPagesOnce", 3, {}, {1, 2, 3}},
        OrderCase{"OnePageOfTen", 10, {2, 2, 1, true, false}, {2}},
        OrderCase{"TwoCollatedCopiesOfARange", 10, {2, 3, 2, true, false}, {2, 3, 2, 3}},
        OrderCase{"TwoUncollatedCopiesOfARange", 10, {2, 3, 2, false, false}, {2, 2, 3, 3}},
        OrderCase{"CopiesThePrinterMakesAreNotRepeated", 10, {2, 3, 2, true, true}, {2, 3}},
        OrderCase{"RangeEndingAfterTheLastPageStopsThere", 4, {3, 9, 1, true, false}, {3, 4}},
        OrderCase{"RangeStartingAfterTheLastPageIsEmpty", 4, {5, 9, 1, true, false}, {}},
        OrderCase{"AllPagesOfAnEmptyReportIsEmpty", 0, {}, {}},
        OrderCase{"ZeroCopiesCountAsOne", 2, {0, 0, 0, true, false}, {1, 2}}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST(PageCountText, GroupsThousandsAndNamesOnePage) {
    EXPECT_EQ(pageCountText(88944), "The report has 88,944 pages.");
    EXPECT_EQ(pageCountText(1234567), "The report has 1,234,567 pages.");
    EXPECT_EQ(pageCountText(999), "The report has 999 pages.");
    EXPECT_EQ(pageCountText(1), "The report has 1 page.");
}

TEST(RangeBeyondLastPage, NamesTheCountAndTheMissingPages) {
    EXPECT_EQ(rangeBeyondLastPageMessage(10, {20, 30, 1, true, false}),
              "The report has 10 pages; pages 20 to 30 do not exist.");
    // A range of one page is worded in the singular.
    EXPECT_EQ(rangeBeyondLastPageMessage(10, {12, 12, 1, true, false}), "The report has 10 pages; page 12 does not exist.");
}

}  // namespace
