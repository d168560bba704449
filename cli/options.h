#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace numerel::cli {

// Options of one command: "--name value" pairs, "--flag" switches and the
// remaining positional words. "--" ends the options.
struct Options {
    std::map<std::string, std::string> values;                 // the one given of each
    std::vector<std::pair<std::string, std::string>> given;     // every one, in order
    std::vector<std::string> flags;
    std::vector<std::string> positional;
    std::string error;  // set when the words do not fit

    bool has(const std::string& flag) const;
    std::optional<std::string> value(const std::string& name) const;
    // Every value given to an option that may be repeated, in order.
    std::vector<std::string> all(const std::string& name) const;
};

// An option given twice is an error unless it is one of repeatable: which
// of two values was meant cannot be told.
Options parseOptions(const std::vector<std::string>& args, const std::vector<std::string>& valueNames,
                     const std::vector<std::string>& flagNames, const std::vector<std::string>& repeatable = {});

}  // namespace numerel::cli
