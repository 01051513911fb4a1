#include "payroll/payrollscreens.h"

namespace payroll {

void registerScreens()
{
    registerDictionaryScreens();
    registerCanteenScreens();
    registerPayInputScreens();
}

}  // namespace payroll
