#include <ostream>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "core/recalc.h"
#include "core/text.h"
#include "core/wordlist.h"

namespace numerel::cli {

int runRecalc(const Args& args, Streams io) {
    const Options options = parseOptions(args, {"--table"}, {});
    if (!options.error.empty() || !options.value("--table") || !options.positional.empty()) {
        io.err << (options.error.empty() ? "usage: numerel-cli recalc --table FILE" : options.error) << "\n";
        return kExitUsage;
    }
    const std::string tablePath = *options.value("--table");
    EvalTable table;
    if (const int code = loadTable(tablePath, table, io.err)) return code;

    return guarded(io.err, [&] {
        // The file is recalculated without holding the old lines.
        if (const auto counts = recalculateWordListFile(replaceExtension(tablePath, ".gdb"), table)) {
            io.out << "kept " << counts->kept << "\ndropped " << counts->dropped << "\n";
            return kExitOk;
        }
        WordList words;
        if (const int code = loadWordList(tablePath, words, io.err)) return code;
        // An overflow leaves here before the save, so the file stays as it was.
        const RecalcCounts counts = recalculateWordList(words, table);
        words.save();
        // Counted against the file, whose equal lines the load already merged.
        io.out << "kept " << counts.kept << "\ndropped " << words.linesRead() - counts.kept << "\n";
        return kExitOk;
    });
}

}  // namespace numerel::cli
