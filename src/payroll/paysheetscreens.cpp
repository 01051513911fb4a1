/*
 * Registers Tgongzihuizongfrm's pay-sheet sibling, Tgongzireprotfrm, with the screen registry
 * under its own class name.
 */
#include "payroll/gongzireprot.h"
#include "payroll/payrollscreens.h"

#include "common/screenregistry.h"

namespace payroll {

void registerPaySheetScreens()
{
    screens::registerScreen(QStringLiteral("Tgongzireprotfrm"),
                            [] { return new Tgongzireprotfrm; });
}

}  // namespace payroll
