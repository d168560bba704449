#include "platform/command_line.h"

#include "numerel_build_info.h"

namespace numerel {

std::optional<std::string> informationOption(int argc, char** argv, std::string_view program,
                                             std::string_view usage) {
    if (argc < 2 || argv[1] == nullptr) return std::nullopt;
    const std::string_view first = argv[1];
    if (first == "--version") return std::string(program) + " " + kNumerelVersion + "\n";
    if (first == "--help") return std::string(usage);
    return std::nullopt;
}

}  // namespace numerel
