#include <array>
#include <ostream>
#include <string_view>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "core/wordlist.h"
#include "import/import_evaluator.h"

namespace numerel::cli {

namespace {

constexpr std::array<std::string_view, 3> kModeNames = {"paragraph", "sentence", "word"};

int modeNamed(std::string_view name) {
    for (size_t i = 0; i < kModeNames.size(); ++i)
        if (kModeNames[i] == name) return static_cast<int>(i);
    return -1;
}

std::string reasonOf(const ImportEvaluator& zel) { return zel.LoadError.empty() ? "" : " (" + zel.LoadError + ")"; }

}  // namespace

// Sivrano's import without its window: cut, evaluate with the description
// separator, print the lines in their sorted order.
int runImport(const Args& args, Streams io) {
    const Options options = parseOptions(args, {"--table", "--mode"}, {});
    const int mode = modeNamed(options.value("--mode").value_or(""));
    if (!options.error.empty() || !options.value("--table") || mode < 0 || options.positional.size() != 1) {
        io.err << (options.error.empty() ? "usage: numerel-cli import --table FILE --mode paragraph|sentence|word WORDFILE"
                                         : options.error)
               << "\n";
        return kExitUsage;
    }
    const std::string tablePath = *options.value("--table");
    const std::string& wordPath = options.positional[0];

    ImportEvaluator zel;
    return guarded(io.err, [&] {
        if (!zel.funcLoadTable(tablePath)) {
            io.err << "Table too big or not found: " << tablePath << reasonOf(zel) << "\n";
            return kExitUnusable;
        }
        zel.procSetParseMode(mode);
        if (!zel.funcLoadWords(wordPath)) {
            io.err << "Word file too big or not found: " << wordPath << reasonOf(zel) << "\n";
            return kExitUnusable;
        }
        zel.procRecalc(kDescSeparator);
        for (const std::string& line : zel.Entries) io.out << line << '\n';
        return kExitOk;
    });
}

}  // namespace numerel::cli
