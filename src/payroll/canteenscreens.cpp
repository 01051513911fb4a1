/*
 * Registers three payroll screens with the screen registry under their class names, each through a
 * factory that creates a new widget with no parent.
 */
#include "payroll/fanmanage.h"
#include "payroll/payrollscreens.h"
#include "payroll/shoufan.h"
#include "payroll/ygshuidian.h"

#include "common/screenregistry.h"

namespace payroll {

void registerCanteenScreens()
{
    screens::registerScreen(QStringLiteral("Tygshuidianfrm"), [] { return new Tygshuidianfrm; });
    screens::registerScreen(QStringLiteral("Tshoufanfrm"), [] { return new Tshoufanfrm; });
    screens::registerScreen(QStringLiteral("Tfanmanagefrm"), [] { return new Tfanmanagefrm; });
}

}  // namespace payroll
