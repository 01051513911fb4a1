/*
 * Registers three maintenance screens with the screen registry by class name, each with a factory
 * that builds a new instance using its default constructor arguments.
 */
#include "maintenance/clearcountmakeid.h"
#include "maintenance/clearticket.h"
#include "maintenance/fbackupdate.h"
#include "maintenance/maintenancescreens.h"

#include "common/screenregistry.h"

namespace maintenance {

void registerBackupScreens()
{
    screens::registerScreen(QStringLiteral("Tbackupdate"), [] { return new Tbackupdate; });
    screens::registerScreen(QStringLiteral("Tclearcountmakeidfrm"),
                            [] { return new Tclearcountmakeidfrm; });
    screens::registerScreen(QStringLiteral("Tclearticketfrm"), [] { return new Tclearticketfrm; });
}

}  // namespace maintenance
