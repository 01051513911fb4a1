/*
 * Registers the 工资汇总 screen, Tfylgongzihuizongfrm, with the screen registry under its own class
 * name.
 */
#include "payroll/payrollscreens.h"
#include "payroll/pmfyl.h"

#include "common/screenregistry.h"

namespace payroll {

void registerPayInputScreens()
{
    screens::registerScreen(QStringLiteral("Tfylgongzihuizongfrm"),
                            [] { return new Tfylgongzihuizongfrm; });
}

}  // namespace payroll
