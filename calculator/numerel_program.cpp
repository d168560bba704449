#include "calculator/numerel_program.h"

#include "calculator/calculator_settings.h"
#include "calculator/calculator_window.h"
#include "calculator/workspace.h"
#include "maintenance/utilities_window.h"
#include "reports/printed_list.h"
#include "windows/decisions_window.h"

namespace numerel {

namespace {

std::unique_ptr<Workspace> makeWorkspace(Prompts& prompts, const std::string& programFolder,
                                         const std::string& configPath) {
    const SettingsLocation location = locateSettingsFile(programFolder, configPath);
    return std::make_unique<Workspace>(prompts, programFolder, location.readPath, location.writePath);
}

}  // namespace

NumerelProgram::NumerelProgram(Prompts& prompts, Desktop& desktop, const std::string& programFolder,
                               const std::string& configPath)
    : workspace_(makeWorkspace(prompts, programFolder, configPath)),
      calculator_(std::make_unique<TfrmNumerel>(*workspace_, prompts, desktop)) {
    calculator_->show();
    printedList_ = std::make_unique<TQRListForm>(prompts);
    utilities_ = std::make_unique<TZelU>(*workspace_, *calculator_, prompts, desktop, printedList_.get());
    calculator_->setUtilitiesWindow(utilities_.get());
    decisions_ = std::make_unique<TZelD>(*calculator_);
    calculator_->setDecisionsWindow(decisions_.get());
    decisions_->show();
}

NumerelProgram::~NumerelProgram() {
    calculator_->setDecisionsWindow(nullptr);
    decisions_.reset();
    calculator_->setUtilitiesWindow(nullptr);
    utilities_.reset();
    printedList_.reset();
    calculator_.reset();
    workspace_.reset();
}

}  // namespace numerel
