/*
 * Registers the three monitoring screens under their class names, each with a factory that creates
 * a new instance whenever it is called.
 */
#include "common/screenregistry.h"
#include "production/caichuangfx.h"
#include "production/frmwatch.h"
#include "production/productionscreens.h"
#include "production/sematj.h"

namespace production {

void registerWatchScreens()
{
    screens::registerScreen(QStringLiteral("Tfrmwatch"), [] { return new Tfrmwatch; });
    screens::registerScreen(QStringLiteral("Tsematj"), [] { return new Tsematj; });
    screens::registerScreen(QStringLiteral("Tcaichuangfxfrm"), [] { return new Tcaichuangfxfrm; });
}

}  // namespace production
