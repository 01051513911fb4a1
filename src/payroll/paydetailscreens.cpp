/*
 * Registers three payroll screens under their class names, each factory creating a new instance
 * with no parent.
 */
#include "payroll/datewage.h"
#include "payroll/jijiankq.h"
#include "payroll/payrollscreens.h"
#include "payroll/yuangonggz.h"

#include "common/screenregistry.h"

namespace payroll {

void registerPayDetailScreens()
{
    screens::registerScreen(QStringLiteral("Tyuangonggz"), [] { return new Tyuangonggz; });
    screens::registerScreen(QStringLiteral("Tdatewagefrm"), [] { return new Tdatewagefrm; });
    screens::registerScreen(QStringLiteral("Tjijiankqfrm"), [] { return new Tjijiankqfrm; });
}

}  // namespace payroll
