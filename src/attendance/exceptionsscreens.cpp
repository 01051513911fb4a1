#include "attendance/attendancescreens.h"
#include "attendance/kaoqiner.h"
#include "attendance/tinggong.h"
#include "attendance/waiqin.h"

#include "common/screenregistry.h"

namespace attendance {

// The entry dialogs are opened from their lists only: they are not registered.
void registerExceptionScreens()
{
    screens::registerScreen(QStringLiteral("Twaiqinfrm"), [] { return new Twaiqinfrm; });
    screens::registerScreen(QStringLiteral("TtinggongFrm"), [] { return new TtinggongFrm; });
    screens::registerScreen(QStringLiteral("Tkaoqinerfrm"), [] { return new Tkaoqinerfrm; });
}

}  // namespace attendance
