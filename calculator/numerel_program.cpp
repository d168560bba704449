/*
 * Builds the workspace and the windows on top of it, lends the calculator plain pointers to the
 * utilities and decisions windows, and takes everything down in reverse. The calculator keeps a
 * reference to the workspace, so the workspace is made first and destroyed last.
 */
#include "calculator/numerel_program.h"

#include "calculator/calculator_window.h"
#include "maintenance/utilities_window.h"
#include "platform/prompts.h"
#include "platform/text_encoding.h"
#include "platform/user_data.h"
#include "reports/printed_list.h"
#include "state/workspace.h"
#include "windows/decisions_window.h"

namespace numerel {

namespace {

// An installed copy first gives the user a copy of the shipped tables.
std::unique_ptr<Workspace> makeWorkspace(Prompts& prompts, ProgramFolders folders) {
    if (folders.installed) {
        const UserDataResult data = provideUserData(folders);
        // Set before the move below, so the workspace gets this home even when problems were
        // reported; they do not stop the start.
        folders.home = data.home;
        if (!data.problems.empty()) prompts.error(nullptr, shownText(userDataMessage(data.problems)));
    }
    return std::make_unique<Workspace>(prompts, std::move(folders));
}

}  // namespace

// The initializers run in the members' declaration order, so workspace_ must stay declared before
// calculator_, which dereferences it.
NumerelProgram::NumerelProgram(Prompts& prompts, Desktop& desktop, ProgramFolders folders)
    : workspace_(makeWorkspace(prompts, std::move(folders))),
      calculator_(std::make_unique<CalculatorWindow>(*workspace_, prompts, desktop)) {
    calculator_->show();
    printedList_ = std::make_unique<PrintedList>(prompts);
    utilities_ = std::make_unique<UtilitiesWindow>(*workspace_, *calculator_, prompts, desktop, printedList_.get());
    calculator_->setUtilitiesWindow(utilities_.get());
    decisions_ = std::make_unique<DecisionsWindow>(*calculator_);
    calculator_->setDecisionsWindow(decisions_.get());
    decisions_->show();
}

NumerelProgram::~NumerelProgram() {
    // Cleared before the reset, since the calculator outlives the window and would otherwise hold
    // a dangling pointer.
    calculator_->setDecisionsWindow(nullptr);
    decisions_.reset();
    calculator_->setUtilitiesWindow(nullptr);
    utilities_.reset();
    printedList_.reset();
    calculator_.reset();
    workspace_.reset();
}

}  // namespace numerel
