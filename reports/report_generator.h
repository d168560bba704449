#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/report_query.h"
#include "reports/report_records.h"

// Report generation without its window: the selected tables' word lists are
// searched, the records sorted and written to the report work file.
namespace numerel {

inline constexpr std::string_view kNothingSelectedMessage = "Your request resulted in no items selected";
inline constexpr std::string_view kCapacityExceededMessage = "Capacity exceeded, try another selection!";

// A selected table whose word list could not be used; the report goes on without it.
struct SkippedWordList {
    std::string file;    // full path of the word list
    std::string reason;  // the system's reason
};

// "The word lists of these tables could not be read and were left out:"
// followed by one line per file with its reason. Empty when none was skipped.
std::string skippedWordListsMessage(const std::vector<SkippedWordList>& skipped);

// Shows a progress text in the message panel.
using ReportProgress = std::function<void(const std::string&)>;

// Set (from another thread) to stop a report; the report then changes nothing.
using ReportCancel = std::atomic<bool>;

// Thrown out of collectReportRecords when its cancel flag is set.
struct ReportCancelled {};

struct CollectedRecords {
    ReportRecords records;  // sorted
    std::vector<SkippedWordList> skipped;
};

// Reads the word list (".gdb" beside the table, in dataPath) of each table
// entry, in the order given, keeps the lines that pass, makes them records
// tagged with the table's name without extension, and sorts them. Progress
// shows "Searching " + entry per table and "Sorting result table". Throws
// std::bad_alloc when memory runs out, ReportCancelled once cancel is set.
CollectedRecords collectReportRecords(const std::string& dataPath, const std::vector<std::string>& tableEntries,
                                      const ReportSelection& selection, RecordLayout layout,
                                      const ReportProgress& progress = {}, const ReportCancel* cancel = nullptr);

// "report" + number + ".$$$" in dataPath.
std::string reportWorkFile(const std::string& dataPath, int number);

struct GeneratedReport {
    enum class Status {
        Ready,            // records to show
        NothingSelected,  // work file written empty; show kNothingSelectedMessage
        CapacityExceeded, // no work file; show kCapacityExceededMessage
        WorkFileFailed,   // error names the work file and the reason; nothing to show
        Cancelled,        // stopped by the user: no work file, no number used
    };
    Status status = Status::Ready;
    std::vector<std::string> records;  // sorted records, in layout
    RecordLayout layout = RecordLayout::ValueFirst;
    std::string title;
    std::string workFile;
    std::vector<SkippedWordList> skipped;  // name them after the report
    std::string error;

    // The table named in the tag of the first sorted record, whose font map
    // serves the whole report; empty without records.
    std::string firstTable() const;
};

// The generation state of the utilities window: ReportCount numbers the
// work files of one run, starting at 1. Each work file this run keeps is
// held (a shared lock on it) so that no other run takes it for a leftover,
// and goes when the generator goes, at the end of the program.
class ReportGenerator {
public:
    ReportGenerator() = default;
    ~ReportGenerator();
    ReportGenerator(const ReportGenerator&) = delete;
    ReportGenerator& operator=(const ReportGenerator&) = delete;

    // Removes the work files in dataPath that no running program holds:
    // those a run that ended without removing its own (a crash, a kill)
    // left behind. Only names of the form report<number>.$$$ are touched.
    static void removeLeftoverWorkFiles(const std::string& dataPath);
    // The work files this run holds now, oldest first.
    std::vector<std::string> heldWorkFiles() const;

    // Collects, sorts, counts the report and writes its work file (also
    // when nothing matched). Running out of memory or a cancel ends the
    // report before the count; a work file that cannot be written ends it
    // after. Safe to run on a worker thread while the window waits.
    GeneratedReport procGenReport(const std::string& dataPath, const std::vector<std::string>& tableEntries,
                                  const ReportSelection& selection, RecordLayout layout,
                                  const ReportProgress& progress = {}, const ReportCancel* cancel = nullptr);

    // A report the user cancelled after it was made (call it before the next
    // report): its work file goes and its number is free again, as if it had
    // never run.
    void discard(GeneratedReport& report);

    int ReportCount = 0;
    // The work files of this many of the latest reports stay; older ones of
    // this run (each as large as its report) are removed as new ones come.
    int keptWorkFiles = 3;

private:
    struct HeldFile {
        std::string path;
        int fd = -1;
    };
    void hold(const std::string& path);
    void release(const std::string& path);

    std::vector<HeldFile> held_;
};

}  // namespace numerel
