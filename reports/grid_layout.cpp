#include "reports/grid_layout.h"

#include "reports/report_generator.h"

#include <algorithm>

#include "reports/font_map.h"

namespace numerel {

int gridWordColumn(RecordLayout layout) { return layout == RecordLayout::WordFirst ? 0 : 1; }

ReportRow gridHeaders(const GridOptions& options) {
    // An unwanted table title becomes an empty cell, not a missing one, so the column count stays
    // four.
    const std::string table = options.includeTable ? "Table" : "";
    if (options.layout == RecordLayout::WordFirst) return {"Word", "Description", "Value", table};
    return {"Value", "Word", "Description", table};
}

ReportRow gridRow(RecordFields fields, const GridOptions& options, const FontMap& map) {
    std::string word = std::move(fields.word);
    std::string description = std::move(fields.description);
    if (options.fontMapping) {
        // The plain word is kept because mapping can drop characters, and the description cell
        // must still show it.
        std::string plain = std::move(word);
        word = map.MapFont(plain);
        description = fields.hasDescription ? plain + " " + description : std::move(plain);
    }
    std::string table = options.includeTable ? std::move(fields.table) : std::string();
    if (options.layout == RecordLayout::WordFirst)
        return {std::move(word), std::move(description), std::move(fields.value), std::move(table)};
    return {std::move(fields.value), std::move(word), std::move(description), std::move(table)};
}

GridContent fillGrid(const std::vector<std::string>& records, const GridOptions& options, const FontMap& map,
                     const std::atomic<bool>* cancel) {
    GridContent content;
    content.headers = gridHeaders(options);
    content.rows.reserve(records.size());
    for (const auto& record : records) {
        if (cancel != nullptr && (content.rows.size() & 4095) == 0 && cancel->load()) throw ReportCancelled{};
        RecordFields fields = splitRecord(record, options.layout);
        if (fields.hasDescription) content.hadDescription = true;
        content.rows.push_back(gridRow(std::move(fields), options, map));
    }
    return content;
}

// Empty cells keep their comma, so a row from gridRow without a table title ends in one.
std::string gridCopyText(const std::vector<ReportRow>& rows) {
    std::string text;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r > 0) text += "\r\n";
        for (size_t c = 0; c < rows[r].size(); ++c) {
            if (c > 0) text += ',';
            text += rows[r][c];
        }
    }
    return text;
}

int gridValueColumnForWidths(bool sortGridsByWord) { return sortGridsByWord ? 2 : 0; }

std::array<int, 4> gridColumnWidths(const ColumnWidthInputs& in) {
    // The word column may take at most a third of the window, or half when there are no
    // descriptions to show.
    const int share = in.windowClientWidth / (in.hadDescription ? 3 : 2);
    const int word = std::min(in.largestWordWidth + 10, share);
    const int value = in.firstValueWidth + 15;
    const int rest = std::max(0, in.gridClientWidth - value - word);
    int description = 0;
    int table = 0;
    if (in.hadDescription) {
        description = rest / 2;
        table = rest / 2;
    } else {
        table = std::max(0, rest - 2 * in.gridLineWidth);
    }
    const int lastColumn = std::max(0, table - 2 * in.gridLineWidth);
    if (in.sortGridsByWord) return {word, description, value, lastColumn};
    return {value, word, description, lastColumn};
}

std::vector<int> sharedColumnWidths(const std::vector<int>& wanted, int available, size_t growing) {
    std::vector<int> widths(wanted.size(), 0);
    if (wanted.empty()) return widths;
    available = std::max(0, available);
    long long sum = 0;
    for (int w : wanted) sum += std::max(0, w);
    if (sum <= available) {
        for (size_t c = 0; c < wanted.size(); ++c) widths[c] = std::max(0, wanted[c]);
        widths[std::min(growing, widths.size() - 1)] += available - static_cast<int>(sum);
        return widths;
    }
    std::vector<bool> settled(wanted.size(), false);
    size_t open = wanted.size();
    int left = available;
    for (bool changed = true; changed && open > 0;) {
        changed = false;
        const int share = left / static_cast<int>(open);
        for (size_t c = 0; c < wanted.size(); ++c) {
            if (settled[c] || std::max(0, wanted[c]) > share) continue;
            widths[c] = std::max(0, wanted[c]);
            left -= widths[c];
            settled[c] = true;
            --open;
            changed = true;
        }
    }
    if (open == 0) return widths;
    const int share = left / static_cast<int>(open);
    int remainder = left - share * static_cast<int>(open);
    for (size_t c = 0; c < wanted.size(); ++c) {
        if (settled[c]) continue;
        widths[c] = share + (remainder > 0 ? 1 : 0);
        if (remainder > 0) --remainder;
    }
    return widths;
}

}  // namespace numerel
