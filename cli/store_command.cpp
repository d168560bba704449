#include <optional>
#include <ostream>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "core/engine.h"
#include "core/errors.h"
#include "core/list_encoding.h"
#include "core/text.h"
#include "core/wordlist.h"

namespace numerel::cli {

int runStore(const Args& args, Streams io) {
    const Options options = parseOptions(args, {"--table", "--desc"}, {});
    if (!options.error.empty() || !options.value("--table") || options.positional.size() != 1) {
        io.err << (options.error.empty() ? "usage: numerel-cli store --table FILE [--desc TEXT] TEXT" : options.error)
               << "\n";
        return kExitUsage;
    }
    const std::string tablePath = *options.value("--table");
    EvalTable table;
    if (const int code = loadTable(tablePath, table, io.err)) return code;

    const std::string& word = options.positional[0];
    const std::string description = options.value("--desc").value_or("");

    return guarded(io.err, [&] {
        // A list in order takes the line in one pass over its file, never
        // held whole in memory; any other list, and any failure to evaluate
        // (reported after the list is read, as always), takes the way below.
        std::optional<int32_t> value;
        try {
            value = funcEvaluate(evaluatedText(word, description), table);
        } catch (const IntegerOverflow&) {
        }
        // The pass tells entries apart by the table's rule, as the whole list does.
        if (value && *value != 0) {
            const std::string line = buildWordLine(word, description, *value);
            switch (storeLineInFile(replaceExtension(tablePath, ".gdb"), line, &table)) {
                case FileStore::Added:
                    io.out << line << "\n";
                    return kExitOk;
                case FileStore::Duplicate:
                    return kExitOk;
                case FileStore::NeedsWholeList:
                    break;
            }
        }
        WordList words;
        if (const int code = loadWordList(tablePath, words, io.err)) return code;
        words.tellEntriesApartBy(&table);
        const int32_t total = funcEvaluate(evaluatedText(word, description), table);
        const StoredWord stored = storeTypedWord(words, word, description, total);
        if (stored.needsUtf8) {
            // The list's one encoding is kept: converting it is the user's call.
            io.err << "The word list " << words.file() << " is Latin-1 text, which cannot hold \"" << word
                   << "\": nothing stored. Convert it to UTF-8 first.\n";
            return kExitUnusable;
        }
        const std::string& line = stored.line;
        words.save();
        if (!line.empty()) io.out << line << "\n";
        return kExitOk;
    });
}

}  // namespace numerel::cli
