#pragma once

#include <array>
#include <atomic>
#include <string>
#include <vector>

// The report file (.rpt) that a result grid exports: one line per data row,
// its four cells each in double quotes, separated by commas, ended by a lone
// carriage return. Cells are written as shown, quotes and commas unescaped.
namespace numerel {

using ReportRow = std::array<std::string, 4>;

std::string reportFileLine(const ReportRow& cells);
std::string reportFileText(const std::vector<ReportRow>& rows);

// Replaces path atomically, row by row (the whole text is never held);
// throws FileError naming the path and the reason. Once cancel is set the
// write stops, path stays as it was, and ReportCancelled is thrown.
void writeReportFile(const std::string& path, const std::vector<ReportRow>& rows,
                     const std::atomic<bool>* cancel = nullptr);

}  // namespace numerel
