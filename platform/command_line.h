#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace numerel {

// What a windowed program prints when its first argument is --version
// ("<program> <version>") or --help (usage); nothing for any other
// argument, which the program then takes as its own. Answered before a
// window or a display is needed.
std::optional<std::string> informationOption(int argc, char** argv, std::string_view program,
                                             std::string_view usage);

}  // namespace numerel
