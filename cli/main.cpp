#include <iostream>

#include "cli/commands.h"
#include "core/kept_copy.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // Old content kept by a save of ours that was cut short is shown, never dropped.
    for (const auto& kept : numerel::keptCopiesOf(numerel::runningProgramName()))
        std::cerr << "numerel-cli: " << numerel::keptCopyNotice(kept) << "\n";
    const numerel::cli::Args args(argv + 1, argv + argc);
    return numerel::cli::runCli(args, {std::cin, std::cout, std::cerr});
}
