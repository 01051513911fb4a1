/*
 * Registers the full backup and spreadsheet export screens by name, each with a factory that
 * builds a new screen.
 */
#include "common/screenregistry.h"
#include "maintenance/fbeifendate.h"
#include "maintenance/fmdaochu.h"
#include "maintenance/maintenancescreens.h"

namespace maintenance {

void registerExportScreens()
{
    screens::registerScreen(QStringLiteral("Tbeifendate"), [] { return new Tbeifendate; });
    screens::registerScreen(QStringLiteral("Tdaochufrm"), [] { return new Tdaochufrm; });
}

}  // namespace maintenance
