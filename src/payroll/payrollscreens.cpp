/*
 * Registers payroll's screens by calling the six parts' registration functions one after another.
 */
#include "payroll/payrollscreens.h"

namespace payroll {

void registerScreens()
{
    registerDictionaryScreens();
    registerCanteenScreens();
    registerPayInputScreens();
    registerSummaryScreens();
    registerPaySheetScreens();
    registerPayDetailScreens();
}

}  // namespace payroll
