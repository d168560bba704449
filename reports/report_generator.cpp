#include "reports/report_generator.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "core/errors.h"
#include "core/paths.h"
#include "core/lines.h"
#include "core/text.h"

namespace numerel {

std::string skippedWordListsMessage(const std::vector<SkippedWordList>& skipped) {
    if (skipped.empty()) return {};
    std::string message = "The word lists of these tables could not be read and were left out:";
    for (const auto& entry : skipped) message += "\n" + entry.file + " (" + entry.reason + ")";
    return message;
}

namespace {

std::string tableNameOf(std::string_view entry) { return replaceExtension(fileNameOf(entry), ""); }

}  // namespace

CollectedRecords collectReportRecords(const std::string& dataPath, const std::vector<std::string>& tableEntries,
                                      const ReportSelection& selection, RecordLayout layout,
                                      const ReportProgress& progress) {
    CollectedRecords collected;
    for (const auto& entry : tableEntries) {
        if (progress) progress("Searching " + entry);
        const std::string file = findFileNoCase(joinPath(dataPath, replaceExtension(entry, ".gdb")));
        const std::string table = tableNameOf(entry);
        // Read in blocks: only the records are held, never the whole file.
        const size_t before = collected.records.size();
        std::error_code sizeUnknown;
        const auto bytes = std::filesystem::file_size(file, sizeUnknown);
        if (!sizeUnknown) collected.records.expectLineBytes(bytes);
        const ReadResult read = forEachFileLine(file, [&](std::string_view line) {
            if (selection.passes(line)) collected.records.add(line, table, layout);
        });
        // A table without a word list simply has no words yet: nothing to
        // say. A list that could not be read to its end is left out whole.
        if (read.status != ReadStatus::Ok && read.status != ReadStatus::Missing) {
            collected.records.truncate(before);
            collected.skipped.push_back({file, read.error});
        }
    }
    if (progress) progress("Sorting result table");
    collected.records.sort();
    return collected;
}

std::string GeneratedReport::firstTable() const {
    return records.empty() ? std::string() : splitRecord(records.front(), layout).table;
}

std::string reportWorkFile(const std::string& dataPath, int number) {
    return joinPath(dataPath, "report" + std::to_string(number) + ".$$$");
}

GeneratedReport ReportGenerator::procGenReport(const std::string& dataPath,
                                               const std::vector<std::string>& tableEntries,
                                               const ReportSelection& selection, RecordLayout layout,
                                               const ReportProgress& progress) {
    GeneratedReport report;
    report.layout = layout;
    report.title = selection.title();
    try {
        CollectedRecords collected = collectReportRecords(dataPath, tableEntries, selection, layout, progress);
        // The windows and the work file keep one string per record.
        report.records = collected.records.strings();
        report.skipped = std::move(collected.skipped);
    } catch (const std::bad_alloc&) {
        report.records = {};
        report.status = GeneratedReport::Status::CapacityExceeded;
        return report;
    }
    ++ReportCount;
    report.workFile = reportWorkFile(dataPath, ReportCount);
    try {
        writeLinesToNewFile(report.workFile, report.records);
    } catch (const std::exception& e) {
        report.status = GeneratedReport::Status::WorkFileFailed;
        report.error = e.what();
        return report;
    }
    if (report.records.empty()) report.status = GeneratedReport::Status::NothingSelected;
    return report;
}

}  // namespace numerel
