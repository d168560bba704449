#pragma once

#include <array>
#include <string>
#include <vector>

// The report file (.rpt) that a result grid exports: one line per data row,
// its four cells each in double quotes, separated by commas, ended by a lone
// carriage return. Cells are written as shown, quotes and commas unescaped.
namespace numerel {

using ReportRow = std::array<std::string, 4>;

std::string reportFileLine(const ReportRow& cells);
std::string reportFileText(const std::vector<ReportRow>& rows);

// Replaces path atomically; throws FileError naming the path and the reason.
void writeReportFile(const std::string& path, const std::vector<ReportRow>& rows);

}  // namespace numerel
