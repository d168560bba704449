#include <ostream>

#include "cli/commands.h"
#include "cli/options.h"
#include "core/errors.h"
#include "core/number_properties.h"
#include "core/table.h"
#include "reports/table_compare.h"

namespace numerel::cli {

namespace {

const char* const kNumberUsage = "usage: numerel-cli number [--csv] N...";

}  // namespace

int runNumber(const Args& args, Streams io) {
    const Options options = parseOptions(args, {}, {"--csv"});
    if (!options.error.empty() || options.positional.empty()) {
        io.err << (options.error.empty() ? kNumberUsage : options.error) << "\n";
        return kExitUsage;
    }
    // Every number is read before anything is printed, so a bad one leaves
    // no half table behind.
    std::vector<int32_t> numbers;
    for (const std::string& text : options.positional) {
        try {
            numbers.push_back(parseValueText(text));
        } catch (const ConvertError& error) {
            io.err << error.what() << " (a number from -2147483648 to 2147483647)\n";
            return kExitUsage;
        }
    }
    const bool csv = options.has("--csv");
    io.out << delimitedLine(numberPropertyColumns(), csv);
    for (const int32_t number : numbers) io.out << delimitedLine(numberPropertyFields(numberProperties(number)), csv);
    return kExitOk;
}

}  // namespace numerel::cli
