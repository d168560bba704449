#include <ostream>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "core/recalc.h"
#include "core/text.h"
#include "core/wordlist.h"

namespace numerel::cli {

int runRecalc(const Args& args, Streams io) {
    const Options options = parseOptions(args, {"--table"}, {"--force"});
    if (!options.error.empty() || !options.value("--table") || !options.positional.empty()) {
        io.err << (options.error.empty() ? "usage: numerel-cli recalc --table FILE [--force]" : options.error) << "\n";
        return kExitUsage;
    }
    const std::string tablePath = *options.value("--table");
    EvalTable table;
    if (const int code = loadTable(tablePath, table, io.err)) return code;

    const std::string listFile = replaceExtension(tablePath, ".gdb");
    // A table that empties most of the list is more likely wrong than the list.
    const bool force = options.has("--force");
    const AllowZeroDrop allowZeroDrop = [&](size_t worthZero, size_t lines) {
        if (force) return true;
        io.err << "numerel-cli: recalculating " << listFile << " would drop " << worthZero << " of its " << lines
               << " lines, whose words total 0 with this table; the word list is left as it was "
                  "(--force recalculates it all the same)\n";
        return false;
    };
    return guarded(io.err, [&] {
        // The file is recalculated without holding the old lines.
        if (const auto counts = recalculateWordListFile(listFile, table, allowZeroDrop)) {
            if (counts->refused) return kExitUnusable;
            io.out << "kept " << counts->kept << "\ndropped " << counts->dropped << "\n";
            return kExitOk;
        }
        WordList words;
        if (const int code = loadWordList(tablePath, words, io.err)) return code;
        words.tellEntriesApartBy(&table);
        // An overflow leaves here before the save, so the file stays as it was.
        const RecalcCounts counts = recalculateWordList(words, table, allowZeroDrop);
        if (counts.refused) return kExitUnusable;
        words.save();
        // Counted against the file, whose equal lines the load already merged.
        io.out << "kept " << counts.kept << "\ndropped " << words.linesRead() - counts.kept << "\n";
        return kExitOk;
    });
}

}  // namespace numerel::cli
