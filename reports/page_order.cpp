/*
 * Expands a page range, copies and collation into the flat list of pages to draw, and words the
 * messages about the page count. The range is first cut to the pages that exist, and an empty list
 * tells the caller that none of it does. rangeBeyondLastPageMessage can then explain why, building
 * on the sentence from pageCountText.
 */
#include "reports/page_order.h"

#include <algorithm>

namespace numerel {

std::vector<int> printedPageOrder(int pageCount, const PageRequest& request) {
    int first = 1;
    int last = pageCount;
    if (!request.allPages()) {
        first = std::max(1, request.from);
        // A start without an end runs to the last page: from 5, to 0 of 9 pages gives 5 to 9.
        last = std::min(pageCount, request.to > 0 ? request.to : pageCount);
    }
    std::vector<int> order;
    // Returning here also keeps a negative count out of the reserve below.
    if (first > last) return order;
    const int copies = request.printerMakesCopies ? 1 : std::max(1, request.copies);
    order.reserve(static_cast<size_t>(last - first + 1) * static_cast<size_t>(copies));
    if (request.collate) {
        for (int copy = 0; copy < copies; ++copy)
            for (int page = first; page <= last; ++page) order.push_back(page);
    } else {
        for (int page = first; page <= last; ++page)
            for (int copy = 0; copy < copies; ++copy) order.push_back(page);
    }
    return order;
}

std::string pageCountText(int pageCount) {
    std::string digits = std::to_string(pageCount);
    // Working from the right leaves the remaining positions valid: 1234567 becomes 1234,567, then
    // 1,234,567.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
    return "The report has " + digits + (pageCount == 1 ? " page." : " pages.");
}

std::string rangeBeyondLastPageMessage(int pageCount, const PageRequest& request) {
    std::string text = pageCountText(pageCount);
    // Drops the full stop so the sentence can go on.
    text.pop_back();
    if (request.from == request.to || request.to <= 0)
        return text + "; page " + std::to_string(request.from) + " does not exist.";
    return text + "; pages " + std::to_string(request.from) + " to " + std::to_string(request.to) +
           " do not exist.";
}

}  // namespace numerel
