/*
 * Registers every maintenance screen: the backup part first, then the export part.
 */
#include "maintenance/maintenancescreens.h"

namespace maintenance {

void registerScreens()
{
    registerBackupScreens();
    registerExportScreens();
}

}  // namespace maintenance
