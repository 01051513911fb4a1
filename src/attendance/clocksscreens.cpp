/*
 * Registers the time-clock settings screen under TkaoqinsezhiFrm, with a factory that builds a new
 * window on each call.
 */
#include "attendance/attendancescreens.h"
#include "attendance/kaoqinsezhi.h"

#include "common/screenregistry.h"

namespace attendance {

void registerClockScreens()
{
    screens::registerScreen(QStringLiteral("TkaoqinsezhiFrm"), [] { return new TkaoqinsezhiFrm; });
}

}  // namespace attendance
