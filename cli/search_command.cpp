#include <algorithm>
#include <memory>
#include <ostream>
#include <thread>
#include <tuple>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "core/paths.h"
#include "core/phrase_search.h"
#include "core/plain_text_reader.h"
#include "core/sword_module_reader.h"
#include "core/text.h"
#include "reports/table_compare.h"
#include "reports/text_finds.h"

namespace numerel::cli {

namespace {

const char* const kSearchUsage =
    "usage: numerel-cli search (--text FILE | --module NAME) (--table FILE | --folder DIR)...\n"
    "       (--value V | --like TEXT) [--words MIN-MAX] [--across] [--verses] [--csv]\n"
    "   or: numerel-cli search --list-modules";

// The tables in the order given: a --table as it is, a --folder's tables by
// name (case ignored). Any table that cannot be used ends the command.
int loadSearchTables(const Options& options, PhraseSearcher& searcher, std::ostream& err) {
    for (const auto& [option, value] : options.given) {
        if (option == "--table") {
            auto table = std::make_shared<EvalTable>();
            if (const int code = loadTable(value, *table, err); code != kExitOk) return code;
            std::string name = fileNameOf(value);
            if (name.size() > 4 && equalNoCase(std::string_view(name).substr(name.size() - 4), ".tab"))
                name.resize(name.size() - 4);
            searcher.addTable(std::move(name), std::move(table));
        } else if (option == "--folder") {
            if (!isFolder(value)) {
                err << "Folder not found: " << value << "\n";
                return kExitUnusable;
            }
            ComparedTables loaded = loadComparedTables({value});
            if (!loaded.broken.empty()) {
                for (const BrokenTable& broken : loaded.broken)
                    err << "Table cannot be used: " << broken.path << ": " << broken.message << "\n";
                return kExitUnusable;
            }
            for (ComparedTable& table : loaded.tables)
                searcher.addTable(table.name, std::make_shared<EvalTable>(std::move(table.table)));
        }
    }
    if (searcher.tableCount() == 0) {
        err << "No table to search in\n";
        return kExitUnusable;
    }
    return kExitOk;
}

int listModules(Streams io) {
    const std::vector<SwordModuleInfo> modules = listSwordModules();
    for (const SwordModuleInfo& module : modules) {
        io.out << module.name << "\t" << module.version << "\t" << module.description;
        if (module.locked) io.out << "\t(locked)";
        io.out << "\n";
    }
    if (modules.empty()) {
        io.err << "No SWORD Bible module is installed\n";
        return kExitUsage;
    }
    return kExitOk;
}

}  // namespace

int runSearch(const Args& args, Streams io) {
    const Options options =
        parseOptions(args, {"--text", "--module", "--table", "--folder", "--value", "--like", "--words"},
                     {"--across", "--verses", "--csv", "--list-modules"}, {"--table", "--folder"});
    if (options.error.empty() && options.has("--list-modules") && options.given.empty()) return listModules(io);
    const bool fromFile = options.value("--text").has_value();
    const bool fromModule = options.value("--module").has_value();
    const bool byValue = options.value("--value").has_value();
    const bool byText = options.value("--like").has_value();
    const bool hasTables = !options.all("--table").empty() || !options.all("--folder").empty();
    if (!options.error.empty() || fromFile == fromModule || byValue == byText || !hasTables ||
        !options.positional.empty() || options.has("--list-modules")) {
        io.err << (options.error.empty() ? kSearchUsage : options.error) << "\n";
        return kExitUsage;
    }
    PhraseOptions phrase;
    phrase.acrossUnits = options.has("--across");
    phrase.wholeUnits = options.has("--verses");
    if (phrase.wholeUnits)
        std::tie(phrase.minLength, phrase.maxLength) = lengthsOnWholeUnits(true, phrase.minLength, phrase.maxLength);
    if (const auto words = options.value("--words")) {
        const auto range = parseLengthRange(*words);
        if (!range) {
            io.err << "--words takes MIN-MAX, from 1 to " << kMaxPhraseLength << ": " << *words << "\n";
            return kExitUsage;
        }
        phrase.minLength = range->first;
        phrase.maxLength = range->second;
    }
    const bool csv = options.has("--csv");

    return guarded(io.err, [&] {
        SoughtValue sought;
        if (byValue) {
            SoughtValueParse parsed = parseSoughtValue(*options.value("--value"));  // an overflow throws
            if (!parsed.value) {
                io.err << parsed.error << "\n";
                return kExitUsage;
            }
            sought = *parsed.value;
        } else {
            sought.kind = SoughtValue::Kind::Like;
            sought.like = *options.value("--like");
        }

        const TextLoad load = fromFile ? readPlainText(*options.value("--text")) : readSwordModule(*options.value("--module"));
        if (!load) {
            io.err << load.error << "\n";
            return kExitUnusable;
        }
        PhraseSearcher searcher(load.text);
        if (const int code = loadSearchTables(options, searcher, io.err); code != kExitOk) return code;
        const PhraseText& text = *load.text;
        const TextIdentity& identity = text.identity;
        io.err << "Text: " << identity.fullName() << "\n";

        if (csv) {
            std::vector<std::string> header{"table", "value", "reference", "position", "length", "words"};
            if (identity.kind == TextIdentity::Kind::File) {
                header.push_back("text");
                header.push_back("sha256");
            } else {
                header.push_back("module");
                header.push_back("version");
            }
            io.out << delimitedLine(header, true);
        }
        uint64_t finds = 0;
        std::string lines;
        SearchCallbacks callbacks;
        callbacks.workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
        // A find a line, its fields written straight into one buffer per
        // batch: a whole Bible can give a hundred thousand finds.
        const auto field = [&](std::string_view value, bool last = false) {
            if (csv) lines += csvField(value);
            else lines.append(value);
            lines += last ? (csv ? "\r\n" : "\n") : (csv ? "," : "\t");
        };
        callbacks.onFinds = [&](const std::vector<PhraseFind>& batch) {
            lines.clear();
            for (const PhraseFind& find : batch) {
                field(searcher.tableName(find.table));
                field(std::to_string(find.value));
                field(findReference(text, find));
                field(std::to_string(find.position));
                field(std::to_string(find.length));
                field(findWords(text, find), !csv);
                if (csv) {
                    field(identity.name());
                    field(identity.edition(), true);
                }
            }
            finds += batch.size();
            io.out << lines;
            if (!outputProblem(io.out).empty()) throw OutputError("output lost");
        };
        std::vector<TableSummary> summaries;
        callbacks.onTableDone = [&](const TableSummary& summary) { summaries.push_back(summary); };
        searcher.search(sought, phrase, callbacks);
        // The figures of every table come last, after the finds.
        for (const TableSummary& summary : summaries)
            io.err << tableSummaryLine(searcher.tableName(summary.table), summary, sought) << "\n";
        return finds > 0 ? kExitOk : kExitUsage;
    });
}

}  // namespace numerel::cli
