#pragma once

#include <atomic>
#include <array>
#include <string>
#include <vector>

#include "reports/report_file.h"
#include "reports/report_query.h"

// What a result grid shows of a report, and its column-width rule, without
// the window: the window measures texts and sets what these give.
namespace numerel {

class FontMap;

// The utilities window's options as they were when the report was filled.
struct GridOptions {
    RecordLayout layout = RecordLayout::ValueFirst;  // "Sort by Word" checked: word first
    bool fontMapping = false;                        // "Use Font Mapping"
    bool includeTable = false;                       // "Include Table Title"
};

// Column of the words (0-based): first in word order, second in value order.
int gridWordColumn(RecordLayout layout);

// "Word", "Description", "Value" in word order, "Value", "Word",
// "Description" in value order; then "Table", or nothing without table titles.
ReportRow gridHeaders(const GridOptions& options);

// The cells of one record. With font mapping the word cell holds the mapped
// word and the description cell the plain word, then a blank and the
// description when the record has one.
ReportRow gridRow(RecordFields fields, const GridOptions& options, const FontMap& map);

// A finished grid's content: header, rows, and what the width rule needs.
struct GridContent {
    ReportRow headers;
    std::vector<ReportRow> rows;
    bool hadDescription = false;  // at least one record had a description part
};

// Throws ReportCancelled (report_generator.h) once cancel is set.
GridContent fillGrid(const std::vector<std::string>& records, const GridOptions& options, const FontMap& map,
                     const std::atomic<bool>* cancel = nullptr);

// The copied text of rows: cells joined by ",", rows by CR LF, none after the last.
std::string gridCopyText(const std::vector<ReportRow>& rows);

// Inputs of the width rule, in pixels.
struct ColumnWidthInputs {
    int windowClientWidth = 0;
    int gridClientWidth = 0;
    int largestWordWidth = 0;  // the widest word as drawn in the word column's font
    int firstValueWidth = 0;   // first data row's value cell in the grid's font
    bool hadDescription = false;
    bool sortGridsByWord = false;  // the flag now, not when the grid was filled
    int gridLineWidth = 0;
};

// Which column holds the values for the rule: the third when the reports'
// Sort by Word option is on now, else the first (0-based 2 or 0).
int gridValueColumnForWidths(bool sortGridsByWord);

// Widths of the four columns, left to right. A window too narrow for the
// value and word columns leaves the others at 0 rather than negative.
std::array<int, 4> gridColumnWidths(const ColumnWidthInputs& in);

// Widths of columns that share a width by their contents: when all fit, each
// gets what it wants and the growing column the rest; otherwise the columns
// that want no more than an equal share get it and the others split what
// remains equally, so a long column never squeezes a short one.
std::vector<int> sharedColumnWidths(const std::vector<int>& wanted, int available, size_t growing);

}  // namespace numerel
