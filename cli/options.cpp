#include "cli/options.h"

#include <algorithm>

namespace numerel::cli {

bool Options::has(const std::string& flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

std::optional<std::string> Options::value(const std::string& name) const {
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> Options::all(const std::string& name) const {
    std::vector<std::string> found;
    for (const auto& [option, value] : given)
        if (option == name) found.push_back(value);
    return found;
}

Options parseOptions(const std::vector<std::string>& args, const std::vector<std::string>& valueNames,
                     const std::vector<std::string>& flagNames, const std::vector<std::string>& repeatable) {
    Options options;
    auto known = [](const std::vector<std::string>& names, const std::string& word) {
        return std::find(names.begin(), names.end(), word) != names.end();
    };
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (optionsEnded || word.size() < 2 || word.compare(0, 2, "--") != 0) {
            options.positional.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if ((known(valueNames, word) && options.values.count(word) && !known(repeatable, word)) ||
                   (known(flagNames, word) && options.has(word))) {
            options.error = word + " is given twice";
            return options;
        } else if (known(valueNames, word)) {
            if (i + 1 >= args.size()) {
                options.error = word + " needs a value";
                return options;
            }
            options.values[word] = args[++i];
            options.given.emplace_back(word, args[i]);
        } else if (known(flagNames, word)) {
            options.flags.push_back(word);
        } else {
            options.error = "unknown option " + word;
            return options;
        }
    }
    return options;
}

}  // namespace numerel::cli
