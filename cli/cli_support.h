#pragma once

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "core/table.h"
#include "core/wordlist.h"

namespace numerel::cli {

// Loads a table as the calculator does. On failure writes the message to err
// and returns the exit code; 0 on success.
int loadTable(const std::string& path, EvalTable& table, std::ostream& err);

// Loads the word list beside the table (a missing one loads empty) for a
// command that writes it back, and holds its save lock while words lives, so
// the cycle up to the save is one. On an unreadable one, or a UTF-16 one
// (which the save would turn into UTF-8 unasked), writes the message naming
// the file to err and returns the exit code; 0 on success.
int loadWordList(const std::string& tablePath, WordList& words, std::ostream& err);

// Flushes out. When some of what was written to it was lost (a full disk,
// /dev/full), the message that says so with the system's reason (errno as
// the failed write left it); else empty.
std::string outputProblem(std::ostream& out);

// What a command throws to stop at once when its output cannot be written.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs work and turns the program's errors into a message and exit code:
// "Integer overflow" gives 3, the other failures 2.
int guarded(std::ostream& err, const std::function<int()>& work);

}  // namespace numerel::cli
