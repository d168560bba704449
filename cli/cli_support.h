#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "core/table.h"
#include "core/wordlist.h"

namespace numerel::cli {

// Loads a table as the calculator does. On failure writes the message to err
// and returns the exit code; 0 on success.
int loadTable(const std::string& path, EvalTable& table, std::ostream& err);

// Loads the word list beside the table (a missing one loads empty) and holds
// its save lock while words lives, so the cycle up to the save is one. On an
// unreadable one writes the message to err and returns the exit code; 0 on
// success.
int loadWordList(const std::string& tablePath, WordList& words, std::ostream& err);

// Runs work and turns the program's errors into a message and exit code:
// "Integer overflow" gives 3, the other failures 2.
int guarded(std::ostream& err, const std::function<int()>& work);

}  // namespace numerel::cli
