#include "payroll/payrollscreens.h"

#include "common/screenregistry.h"

namespace payroll {

void registerSummaryScreens() {}

}  // namespace payroll
