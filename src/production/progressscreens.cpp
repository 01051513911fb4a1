#include "production/productctrl.h"
#include "production/productionscreens.h"

#include "common/screenregistry.h"

namespace production {

// 生产进程表 opens 生产明细监控 and 工序明细 itself.
void registerProgressScreens()
{
    screens::registerScreen(QStringLiteral("Tproductcrtlfrm"), [] { return new Tproductcrtlfrm; });
}

}  // namespace production
