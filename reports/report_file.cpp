#include "reports/report_file.h"

#include "core/lines.h"

namespace numerel {

std::string reportFileLine(const ReportRow& cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) line += ',';
        line += '"';
        line += cells[i];
        line += '"';
    }
    line += '\r';
    return line;
}

std::string reportFileText(const std::vector<ReportRow>& rows) {
    std::string text;
    for (const auto& row : rows) text += reportFileLine(row);
    return text;
}

void writeReportFile(const std::string& path, const std::vector<ReportRow>& rows) {
    writeBytesAtomic(path, reportFileText(rows));
}

}  // namespace numerel
