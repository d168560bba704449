#include "reports/report_generator.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <system_error>

#include "core/table.h"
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

MarkRule tableMarks(const std::string& path) {
    const TableFile file = readTableFile(findFileNoCase(path));
    if (file.status != TableLoadStatus::Ok) return {};
    TableEntries entries = tableEntries(file.lines);
    return entries.unicode ? std::move(entries.marks) : MarkRule{};
}

}  // namespace

CollectedRecords collectReportRecords(const std::string& dataPath, const std::vector<std::string>& tableEntries,
                                      const ReportSelection& selection, RecordLayout layout,
                                      const ReportProgress& progress, const ReportCancel* cancel) {
    const auto stopIfCancelled = [cancel] {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) throw ReportCancelled{};
    };
    CollectedRecords collected;
    for (const auto& entry : tableEntries) {
        if (progress) progress("Searching " + entry);
        const std::string file = findFileNoCase(joinPath(dataPath, replaceExtension(entry, ".gdb")));
        const std::string table = tableNameOf(entry);
        // Letters compare as the table's keys match them: the marks its keys
        // carry count (a table without marks, or none readable, drops them all).
        const ReportSelection forTable = selection.forTableMarks(tableMarks(joinPath(dataPath, entry)));
        // Read in blocks: only the records are held, never the whole file.
        const size_t before = collected.records.size();
        std::error_code sizeUnknown;
        const auto bytes = std::filesystem::file_size(file, sizeUnknown);
        if (!sizeUnknown) collected.records.expectLineBytes(bytes);
        size_t lines = 0;
        const ReadResult read = forEachFileLine(file, [&](std::string_view line) {
            if ((++lines & 4095) == 0) stopIfCancelled();
            if (forTable.passes(line)) collected.records.add(line, table, layout);
        });
        stopIfCancelled();
        // A table without a word list simply has no words yet: nothing to
        // say. A list that could not be read to its end is left out whole.
        if (read.status != ReadStatus::Ok && read.status != ReadStatus::Missing) {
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
    ++ReportCount;
    report.workFile = reportWorkFile(dataPath, ReportCount);
    try {
        writeLinesToNewFile(report.workFile, report.records);
    } catch (const std::exception& e) {
        report.status = GeneratedReport::Status::WorkFileFailed;
        report.error = e.what();
        return report;
    }
    hold(report.workFile);
    // Only names this run made itself, in whatever folder they were made.
    while (held_.size() > static_cast<size_t>(std::max(keptWorkFiles, 0))) release(held_.front().path);
    if (report.records.empty()) report.status = GeneratedReport::Status::NothingSelected;
    return report;
}

ReportGenerator::~ReportGenerator() {
    while (!held_.empty()) release(held_.front().path);
}

void ReportGenerator::hold(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) ::flock(fd, LOCK_SH);
    held_.push_back({path, fd});
}

// Removes a work file this run made (a missing one is no news) and lets it go.
void ReportGenerator::release(const std::string& path) {
    const auto it = std::find_if(held_.begin(), held_.end(), [&](const HeldFile& file) { return file.path == path; });
    if (it == held_.end()) return;
    ::unlink(it->path.c_str());
    if (it->fd >= 0) ::close(it->fd);
    held_.erase(it);
}

std::vector<std::string> ReportGenerator::heldWorkFiles() const {
    std::vector<std::string> paths;
    for (const HeldFile& file : held_) paths.push_back(file.path);
    return paths;
}

void ReportGenerator::removeLeftoverWorkFiles(const std::string& dataPath) {
    DIR* dir = ::opendir(dataPath.empty() ? "." : dataPath.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        constexpr std::string_view kStart = "report", kEnd = ".$$$";
        if (name.size() <= kStart.size() + kEnd.size() || !name.starts_with(kStart) || !name.ends_with(kEnd)) continue;
        const std::string_view number = name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
        if (number.find_first_not_of("0123456789") != std::string_view::npos) continue;
        const std::string path = joinPath(dataPath, std::string(name));
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // A running program holds its own: only unheld regular files go.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

void ReportGenerator::discard(GeneratedReport& report) {
    if (report.status == GeneratedReport::Status::Cancelled) return;
    if (!report.workFile.empty()) {
        // A work file is named only after its number was counted.
        --ReportCount;
        release(report.workFile);
        std::error_code ignored;
        std::filesystem::remove(report.workFile, ignored);  // written, but not held (a failed write)
    }
    report = GeneratedReport{};
    report.status = GeneratedReport::Status::Cancelled;
}

}  // namespace numerel
