/*
 * Registers the seven attendance processing screens with the screen registry, each under its class
 * name and with a factory that builds a new screen without a parent.
 */
#include "attendance/attendancescreens.h"
#include "attendance/cleardate.h"
#include "attendance/datereport.h"
#include "attendance/kaoqincl.h"
#include "attendance/kaoqincx.h"
#include "attendance/kaoqindate.h"
#include "attendance/kaoqinjilu.h"
#include "attendance/personnelkq.h"

#include "common/screenregistry.h"

namespace attendance {

// Each screen is created only when the registry calls its lambda. A name used elsewhere to open a
// screen must match the string here exactly.
void registerProcessingScreens()
{
    screens::registerScreen(QStringLiteral("TkaoqinjiluFrm"), [] { return new TkaoqinjiluFrm; });
    screens::registerScreen(QStringLiteral("Tdatereportfrm"), [] { return new Tdatereportfrm; });
    screens::registerScreen(QStringLiteral("TkaoqinclFrm"), [] { return new TkaoqinclFrm; });
    screens::registerScreen(QStringLiteral("Tkaoqindatefrm"), [] { return new Tkaoqindatefrm; });
    screens::registerScreen(QStringLiteral("Tpersonnelkqfrm"), [] { return new Tpersonnelkqfrm; });
    screens::registerScreen(QStringLiteral("Tkaoqincxfrm"), [] { return new Tkaoqincxfrm; });
    screens::registerScreen(QStringLiteral("Tcleardatefrm"), [] { return new Tcleardatefrm; });
}

}  // namespace attendance
