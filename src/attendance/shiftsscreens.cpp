/*
 * Makes TpaibanFrm creatable by that name, with each request building a new one.
 */
#include "attendance/attendancescreens.h"
#include "attendance/paiban.h"

#include "common/screenregistry.h"

namespace attendance {

void registerShiftScreens()
{
    screens::registerScreen(QStringLiteral("TpaibanFrm"), [] { return new TpaibanFrm; });
}

}  // namespace attendance
