/*
 * Registers the five logistics document screens with the screen registry, each under its form name
 * with a factory lambda.
 */
#include "common/screenregistry.h"
#include "production/dingdanwf.h"
#include "production/dingdanwfh.h"
#include "production/productionscreens.h"
#include "production/salecloth.h"
#include "production/store.h"
#include "production/zuohuotg.h"

namespace production {

void registerDocumentScreens()
{
    // Each lambda builds a new screen on every call rather than handing back one shared instance.
    screens::registerScreen(QStringLiteral("Tdingdanwffrm"), [] { return new Tdingdanwffrm; });
    screens::registerScreen(QStringLiteral("Tdingdanwfhfrm"), [] { return new Tdingdanwfhfrm; });
    screens::registerScreen(QStringLiteral("Tstorefrm"), [] { return new Tstorefrm; });
    screens::registerScreen(QStringLiteral("Tsaleclothfrm"), [] { return new Tsaleclothfrm; });
    screens::registerScreen(QStringLiteral("TzuohuotgFrm"), [] { return new TzuohuotgFrm; });
}

}  // namespace production
