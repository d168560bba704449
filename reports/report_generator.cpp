/*
 * Searches the word lists of the selected tables, sorts the matching lines as records and writes
 * them to a numbered work file. Collecting reports a cancel or lack of memory by throwing; the
 * generator turns both into a status, so its caller reads the outcome from the returned report.
 * ReportCount ties the generator's methods together: making a report raises it, and discarding
 * that report lowers it again, which is only right while it is still the latest one.
 */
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
                                      const ReportProgress& progress, const ReportCancel* cancel) {
    const auto stopIfCancelled = [cancel] {
        // Relaxed order is enough, since the flag only asks to stop and no other data is read on
        // the strength of it.
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) throw ReportCancelled{};
    };
    CollectedRecords collected;
    for (const auto& entry : tableEntries) {
        if (progress) progress("Searching " + entry);
        const std::string file = findFileNoCase(joinPath(dataPath, replaceExtension(entry, ".gdb")));
        const std::string table = tableNameOf(entry);
        // Read in blocks: only the records are held, never the whole file.
        const size_t before = collected.records.size();
        // With an error code a missing file does not throw here; the read below decides what it
        // means.
        std::error_code sizeUnknown;
        const auto bytes = std::filesystem::file_size(file, sizeUnknown);
        if (!sizeUnknown) collected.records.expectLineBytes(bytes);
        size_t lines = 0;
        const ReadResult read = forEachFileLine(file, [&](std::string_view line) {
            if ((++lines & 4095) == 0) stopIfCancelled();
            if (selection.passes(line)) collected.records.add(line, table, layout);
        });
        stopIfCancelled();
        // A table without a word list simply has no words yet: nothing to
        // say. A list that could not be read to its end is left out whole.
        if (read.status != ReadStatus::Ok && read.status != ReadStatus::Missing) {
            // Works because records are only appended until the sort: with 500 before this table
            // and 120 from it, the list goes back to 500.
            collected.records.truncate(before);
            collected.skipped.push_back({file, read.error});
        }
    }
    if (progress) progress("Sorting result table");
    collected.records.sort();
    stopIfCancelled();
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
                                               const ReportProgress& progress, const ReportCancel* cancel) {
    GeneratedReport report;
    report.layout = layout;
    report.title = selection.title();
    try {
        CollectedRecords collected =
            collectReportRecords(dataPath, tableEntries, selection, layout, progress, cancel);
        // The windows and the work file keep one string per record.
        report.records = collected.records.strings();
        report.skipped = std::move(collected.skipped);
        // The last look at the flag; a cancel after this point no longer stops the report, and
        // discard has to undo it.
        if (cancel != nullptr && cancel->load()) throw ReportCancelled{};
    } catch (const ReportCancelled&) {
        report = GeneratedReport{};
        report.status = GeneratedReport::Status::Cancelled;
        return report;
    } catch (const std::bad_alloc&) {
        report.records = {};
        report.status = GeneratedReport::Status::CapacityExceeded;
        return report;
    }
    // Counted before the name is built, so a failed write still uses up its number and discard can
    // give it back.
    ++ReportCount;
    report.workFile = reportWorkFile(dataPath, ReportCount);
    try {
        writeLinesToNewFile(report.workFile, report.records);
    } catch (const std::exception& e) {
        report.status = GeneratedReport::Status::WorkFileFailed;
        report.error = e.what();
        return report;
    }
    // With three kept, report 4 removes file 1 and report 5 removes file 2; reports 1 to 3 remove
    // nothing.
    if (ReportCount > keptWorkFiles) {
        // Only a name this run made itself; a missing file is no news.
        std::error_code ignored;
        std::filesystem::remove(reportWorkFile(dataPath, ReportCount - keptWorkFiles), ignored);
    }
    // Set last, so a failed write of an empty report is still told as a failure.
    if (report.records.empty()) report.status = GeneratedReport::Status::NothingSelected;
    return report;
}

void ReportGenerator::discard(GeneratedReport& report) {
    // Keeps a second discard from lowering the count again, as the first one leaves this status
    // behind.
    if (report.status == GeneratedReport::Status::Cancelled) return;
    if (!report.workFile.empty()) {
        // A work file is named only after its number was counted.
        --ReportCount;
        std::error_code ignored;
        std::filesystem::remove(report.workFile, ignored);
    }
    report = GeneratedReport{};
    report.status = GeneratedReport::Status::Cancelled;
}

}  // namespace numerel
