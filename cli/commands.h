#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace numerel::cli {

// Exit codes of numerel-cli.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;  // also: a report that selected nothing
constexpr int kExitUnusable = 2;  // a table or file that cannot be used
constexpr int kExitOverflow = 3;

struct Streams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

using Args = std::vector<std::string>;

int runEval(const Args& args, Streams io);
int runStore(const Args& args, Streams io);
int runImport(const Args& args, Streams io);
int runRecalc(const Args& args, Streams io);
int runReport(const Args& args, Streams io);
int runCompare(const Args& args, Streams io);
int runNumber(const Args& args, Streams io);
int runSearch(const Args& args, Streams io);
int runNumeral(const Args& args, Streams io);

// The whole command line after the program name.
int runCli(const Args& args, Streams io);

}  // namespace numerel::cli
