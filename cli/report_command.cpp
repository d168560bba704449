#include <algorithm>
#include <new>
#include <ostream>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "core/paths.h"
#include "core/text.h"
#include "reports/report_generator.h"
#include "reports/report_query.h"

namespace numerel::cli {

namespace {

const char* const kReportUsage =
    "usage: numerel-cli report --folder DIR [--table NAME]... [--value TEXT | --word TEXT | --desc TEXT] [--by-word]";

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder's tables that were named, in the folder's order, as a list
// with those entries selected would give them. A name matches its entry
// exactly, or, when no entry has exactly that name, without regard to case.
bool selectTables(const std::vector<std::string>& folderTables, const std::vector<std::string>& names,
                  std::vector<std::string>& selected, std::ostream& err) {
    std::vector<bool> chosen(folderTables.size(), false);
    for (const auto& name : names) {
        auto it = std::find(folderTables.begin(), folderTables.end(), name);
        if (it == folderTables.end())
            it = std::find_if(folderTables.begin(), folderTables.end(),
                              [&](const std::string& entry) { return equalNoCase(entry, name); });
        if (it == folderTables.end()) {
            err << "Table not found: " << name << "\n";
            return false;
        }
        chosen[static_cast<size_t>(it - folderTables.begin())] = true;
    }
    for (size_t i = 0; i < folderTables.size(); ++i)
        if (chosen[i]) selected.push_back(folderTables[i]);
    return true;
}

// Each record as its four fields, tab-separated, one a line; gathered into
// large blocks, so a million records cost a few hundred writes.
void printRecords(const ReportRecords& records, RecordLayout layout, std::ostream& out) {
    constexpr size_t kBlock = size_t{1} << 20;
    std::string block;
    block.reserve(kBlock);
    const auto flush = [&] {
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
        block.clear();
    };
    for (const std::string_view record : records) {
        const RecordFieldViews fields = splitRecordViews(record, layout);
        block += fields.value;
        block += '\t';
        block += fields.word;
        block += '\t';
        block += fields.description;
        block += '\t';
        block += fields.table;
        block += '\n';
        if (block.size() >= kBlock) flush();
    }
    flush();
}

}  // namespace

int runReport(const Args& args, Streams io) {
    const Options options =
        parseOptions(args, {"--folder", "--table", "--value", "--word", "--desc"}, {"--by-word"}, {"--table"});
    const int selections = static_cast<int>(options.values.count("--value") + options.values.count("--word") +
                                            options.values.count("--desc"));
    if (!options.error.empty() || !options.value("--folder") || !options.positional.empty() || selections > 1) {
        io.err << (options.error.empty() ? kReportUsage : options.error) << "\n";
        return kExitUsage;
    }
    if (const auto value = options.value("--value"); value && !meantValueRange(*value)) {
        io.err << "--value \"" << *value << "\" is not a value: give a number (26), a range (10-20) or a - for plus "
                  "or minus (-5 is -5 to 5)\n";
        return kExitUsage;
    }
    const std::string folder = *options.value("--folder");
    if (!isFolder(folder)) {
        io.err << "Folder not found: " << folder << "\n";
        return kExitUnusable;
    }
    const std::vector<std::string> folderTables = listFilesWithExtension(folder, ".tab");
    std::vector<std::string> tables;
    const std::vector<std::string> named = options.all("--table");
    if (named.empty()) {
        tables = folderTables;
    } else if (!selectTables(folderTables, named, tables, io.err)) {
        return kExitUnusable;
    }
    const RecordLayout layout = options.has("--by-word") ? RecordLayout::WordFirst : RecordLayout::ValueFirst;
    const ReportSelection selection = ReportSelection::fromEntries(
        options.value("--value").value_or(""), options.value("--word").value_or(""),
        options.value("--desc").value_or(""));

    return guarded(io.err, [&] {
        CollectedRecords collected;
        try {
            collected = collectReportRecords(folder, tables, selection, layout);
        } catch (const std::bad_alloc&) {
            io.err << kCapacityExceededMessage << "\n";
            return kExitUnusable;
        }
        if (!collected.skipped.empty()) io.err << skippedWordListsMessage(collected.skipped) << "\n";
        if (collected.records.empty()) {
            io.err << kNothingSelectedMessage << "\n";
            return kExitUsage;
        }
        printRecords(collected.records, layout, io.out);
        return kExitOk;
    });
}

}  // namespace numerel::cli
