/*
 * Registers three payroll dictionary screens with the screen registry under their class names,
 * each through a factory that creates a new widget with no parent.
 */
#include "common/screenregistry.h"
#include "payroll/gongzilabel.h"
#include "payroll/jiangfa.h"
#include "payroll/payrollscreens.h"
#include "payroll/zhiwutc.h"

namespace payroll {

void registerDictionaryScreens()
{
    screens::registerScreen(QStringLiteral("Tgongzilabelfrm"), [] { return new Tgongzilabelfrm; });
    screens::registerScreen(QStringLiteral("Tzhiwutcfrm"), [] { return new Tzhiwutcfrm; });
    screens::registerScreen(QStringLiteral("Tjiangfafrm"), [] { return new Tjiangfafrm; });
}

}  // namespace payroll
