#include "payroll/payrollscreens.h"

#include "common/screenregistry.h"

namespace payroll {

void registerPaySheetScreens() {}

}  // namespace payroll
