/*
 * Registers the production analysis screens with the screen registry, each under its class name
 * with a factory that makes a new instance. It has to run before any of these names is opened
 * through the registry. All nine factories take no arguments, so each screen is built with its
 * default constructor and no parent.
 */
#include "common/screenregistry.h"
#include "production/customexf.h"
#include "production/dayreport.h"
#include "production/dingdancb.h"
#include "production/dingdanfx.h"
#include "production/dingdangenzong.h"
#include "production/dingdantisheng.h"
#include "production/makeiddetail.h"
#include "production/monthreport.h"
#include "production/productionscreens.h"
#include "production/zuohuofenxi.h"

namespace production {

void registerAnalysisScreens()
{
    screens::registerScreen(QStringLiteral("Tzuohuofenxifrm"), [] { return new Tzuohuofenxifrm; });
    screens::registerScreen(QStringLiteral("Tdingdantishengfrm"),
                            [] { return new Tdingdantishengfrm; });
    screens::registerScreen(QStringLiteral("Tdingdanfxfrm"), [] { return new Tdingdanfxfrm; });
    screens::registerScreen(QStringLiteral("Tcustomexffrm"), [] { return new Tcustomexffrm; });
    screens::registerScreen(QStringLiteral("Tdayreportfrm"), [] { return new Tdayreportfrm; });
    screens::registerScreen(QStringLiteral("Tmonthreportfrm"), [] { return new Tmonthreportfrm; });
    // Opened by the output reports' 明  细 on a row's order.
    screens::registerScreen(QStringLiteral("Tmakeiddetailfrm"),
                            [] { return new Tmakeiddetailfrm; });
    screens::registerScreen(QStringLiteral("Tdingdangenzongfrm"),
                            [] { return new Tdingdangenzongfrm; });
    screens::registerScreen(QStringLiteral("Tdingdancbfrm"), [] { return new Tdingdancbfrm; });
}

}  // namespace production
