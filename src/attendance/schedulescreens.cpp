#include "attendance/attendancescreens.h"
#include "attendance/deptban.h"
#include "attendance/paibancx.h"

#include "common/screenregistry.h"

namespace attendance {

// The two scheduling dialogs open from the scheduling screen only: they read its template.
void registerScheduleScreens()
{
    screens::registerScreen(QStringLiteral("Tdeptbanfrm"), [] { return new Tdeptbanfrm; });
    screens::registerScreen(QStringLiteral("Tpaibancxfrm"), [] { return new Tpaibancxfrm; });
}

}  // namespace attendance
