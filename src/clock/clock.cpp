/*
 * Keeps the clock driver in use: a serial one made on first call, or the one setDriver installed,
 * which this file never deletes.
 */
#include "clock/clock.h"

#include "clock/serialclock.h"

namespace clocks {

namespace {
ClockDriver* installed = nullptr;
}

QString clockNumberText(int kanumber)
{
    return QStringLiteral("%1").arg(kanumber, 2, 10, QLatin1Char('0'));
}

ClockDriver& driver()
{
    static SerialClockDriver serial;
    return installed ? *installed : serial;
}

void setDriver(ClockDriver* driver)
{
    installed = driver;
}

}  // namespace clocks
