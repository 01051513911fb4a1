#include "payroll/payrollscreens.h"
#include "payroll/yuangonggz.h"

#include "common/screenregistry.h"

namespace payroll {

void registerPayDetailScreens()
{
    screens::registerScreen(QStringLiteral("Tyuangonggz"), [] { return new Tyuangonggz; });
}

}  // namespace payroll
