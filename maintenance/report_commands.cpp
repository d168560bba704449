// The Generate Reports tab's commands: the four selections, shown in a grid
// or as a printed list.
#include "maintenance/utilities_window.h"

namespace numerel {

void TZelU::createReportCommands() {}

}  // namespace numerel
