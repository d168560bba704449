#include <iostream>

#include "cli/commands.h"
#include "core/kept_copy.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // Old content kept by a save that was cut short and left its file
    // incomplete is shown, never dropped; copies of saves that finished or
    // never began go.
    for (const auto& kept : numerel::tornKeptCopies())
        std::cerr << "numerel-cli: " << numerel::keptCopyNotice(kept) << "\n";
    const numerel::cli::Args args(argv + 1, argv + argc);
    return numerel::cli::runCli(args, {std::cin, std::cout, std::cerr});
}
