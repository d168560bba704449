#pragma once

#include <memory>
#include <string>

#include "platform/program_folders.h"

namespace numerel {

class Desktop;
class Prompts;
class PrintedList;
class DecisionsWindow;
class UtilitiesWindow;
class CalculatorWindow;
class Workspace;

// Numerel's state and its windows, created in their order: the workspace,
// the calculator shown at once so that it loads the active table, then the
// windows that follow it. An installed copy first gives the user a copy of
// the shipped tables.
class NumerelProgram {
public:
    NumerelProgram(Prompts& prompts, Desktop& desktop, ProgramFolders folders);
    ~NumerelProgram();

    Workspace& workspace() { return *workspace_; }
    CalculatorWindow& calculator() { return *calculator_; }
    DecisionsWindow& decisions() { return *decisions_; }
    UtilitiesWindow& utilities() { return *utilities_; }
    PrintedList& printedList() { return *printedList_; }

private:
    std::unique_ptr<Workspace> workspace_;
    std::unique_ptr<CalculatorWindow> calculator_;
    std::unique_ptr<PrintedList> printedList_;
    std::unique_ptr<UtilitiesWindow> utilities_;
    std::unique_ptr<DecisionsWindow> decisions_;
};

}  // namespace numerel
