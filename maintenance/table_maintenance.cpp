// The Table Maintenance tab's commands: Edit Values, Edit Words, Recalculate,
// Delete, New Table and Edit Font Mapping.
#include "maintenance/utilities_window.h"

namespace numerel {

void TZelU::createMaintenanceCommands() {}

}  // namespace numerel
