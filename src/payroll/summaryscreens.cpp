/*
 * Registers Tgongzihz under its class name with a factory that creates a new screen on each call.
 */
#include "payroll/fgongzihz.h"
#include "payroll/payrollscreens.h"

#include "common/screenregistry.h"

namespace payroll {

void registerSummaryScreens()
{
    screens::registerScreen(QStringLiteral("Tgongzihz"), [] { return new Tgongzihz; });
}

}  // namespace payroll
