#include <ostream>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "core/paths.h"
#include "reports/table_compare.h"

namespace numerel::cli {

namespace {

const char* const kCompareUsage = "usage: numerel-cli compare --folder DIR [--folder DIR]... [--csv] TEXT...";

}  // namespace

int runCompare(const Args& args, Streams io) {
    const Options options = parseOptions(args, {"--folder"}, {"--csv"}, {"--folder"});
    const std::vector<std::string> folders = options.all("--folder");
    if (!options.error.empty() || folders.empty() || options.positional.empty()) {
        io.err << (options.error.empty() ? kCompareUsage : options.error) << "\n";
        return kExitUsage;
    }
    for (const std::string& folder : folders) {
        if (!isFolder(folder)) {
            io.err << "Folder not found: " << folder << "\n";
            return kExitUnusable;
        }
    }
    return guarded(io.err, [&] {
        const ComparedTables loaded = loadComparedTables(folders);
        // Each broken table is named once; the others are still compared.
        for (const BrokenTable& broken : loaded.broken)
            io.err << "Table left out: " << broken.path << ": " << broken.message << "\n";
        if (loaded.tables.empty()) {
            io.err << "No table to compare\n";
            return kExitUnusable;
        }
        const std::vector<std::string>& texts = options.positional;
        io.out << compareGridText(loaded.tables, texts, compareTotals(loaded.tables, texts), options.has("--csv"));
        return kExitOk;
    });
}

}  // namespace numerel::cli
