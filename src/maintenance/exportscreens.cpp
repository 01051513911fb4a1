#include "maintenance/maintenancescreens.h"

namespace maintenance {

void registerExportScreens() {}

}  // namespace maintenance
