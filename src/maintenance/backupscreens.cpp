#include "maintenance/maintenancescreens.h"

namespace maintenance {

void registerBackupScreens() {}

}  // namespace maintenance
