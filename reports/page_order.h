#pragma once

#include <string>
#include <vector>

// Which pages of a printed report go to the printer, in which order: the
// print dialog's page range, copies and collation, worked out without a
// printer so that the rule has tests of its own.
namespace numerel {

struct PageRequest {
    int from = 0;        // 0 with to == 0: every page
    int to = 0;
    int copies = 1;
    bool collate = true;  // 1 2 3, 1 2 3 rather than 1 1, 2 2, 3 3
    // The printer makes the copies itself (a print queue); a PDF file does not.
    bool printerMakesCopies = false;

    bool allPages() const { return from <= 0 && to <= 0; }
    // The last page wanted, or 0 for every page: the layout can stop there.
    int lastWanted() const { return allPages() ? 0 : to; }
};

// The pages (numbered from 1) to draw, one entry per printed sheet; empty
// when the range lies beyond the last page. Copies the printer makes are
// not repeated here.
std::vector<int> printedPageOrder(int pageCount, const PageRequest& request);

// "The report has 88,944 pages; pages 20 to 30 do not exist." for a range
// that starts after the last page.
std::string rangeBeyondLastPageMessage(int pageCount, const PageRequest& request);

// "The report has 88,944 pages." with the count grouped in thousands.
std::string pageCountText(int pageCount);

}  // namespace numerel
