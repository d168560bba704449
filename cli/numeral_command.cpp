#include <ostream>

#include "cli/commands.h"
#include "cli/options.h"
#include "core/errors.h"
#include "core/numerals.h"
#include "core/table.h"

namespace numerel::cli {

namespace {

const char* const kNumeralUsage = "usage: numerel-cli numeral [--ascii | --plain] ARG...";

}  // namespace

int runNumeral(const Args& args, Streams io) {
    const Options options = parseOptions(args, {}, {"--ascii", "--plain"});
    if (!options.error.empty() || options.positional.empty() || (options.has("--ascii") && options.has("--plain"))) {
        io.err << (options.error.empty() ? kNumeralUsage : options.error) << "\n";
        return kExitUsage;
    }
    const NumeralMarks marks = options.has("--ascii")   ? NumeralMarks::Ascii
                               : options.has("--plain") ? NumeralMarks::Plain
                                                        : NumeralMarks::Hebrew;
    int code = kExitOk;
    for (const std::string& arg : options.positional) {
        std::optional<int32_t> number;
        try {
            number = parseValueText(arg);
        } catch (const ConvertError&) {
        }
        if (number) {
            io.out << *number << '\t' << hebrewNumeral(*number, marks) << '\t'
                   << hebrewThousandsNumeral(*number, marks) << '\t' << greekNumeral(*number) << '\n';
        } else if (const std::optional<int32_t> value = parseNumeral(arg)) {
            io.out << arg << '\t' << *value << '\n';
        } else {
            io.err << "'" << arg << "' is neither a number nor a Hebrew or Greek numeral\n";
            code = kExitUsage;
        }
    }
    return code;
}

}  // namespace numerel::cli
