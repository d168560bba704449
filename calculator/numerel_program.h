#pragma once

#include <memory>
#include <string>

#include "platform/program_folders.h"

namespace numerel {

class Desktop;
class Prompts;
class TQRListForm;
class TZelD;
class TZelU;
class TfrmNumerel;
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
    TfrmNumerel& calculator() { return *calculator_; }
    TZelD& decisions() { return *decisions_; }
    TZelU& utilities() { return *utilities_; }
    TQRListForm& printedList() { return *printedList_; }

private:
    std::unique_ptr<Workspace> workspace_;
    std::unique_ptr<TfrmNumerel> calculator_;
    std::unique_ptr<TQRListForm> printedList_;
    std::unique_ptr<TZelU> utilities_;
    std::unique_ptr<TZelD> decisions_;
};

}  // namespace numerel
