/*
 * Registers the four room screens with the screen registry, each keyed by its form name and built
 * by a lambda that returns a new instance whenever the registry asks for one.
 */
#include "piecework/pieceworkscreens.h"

#include "common/screenregistry.h"
#include "piecework/banfang.h"
#include "piecework/caichuang.h"
#include "piecework/caichuangd.h"
#include "piecework/workertime.h"

namespace piecework {

void registerRoomScreens()
{
    screens::registerScreen(QStringLiteral("Tcaichuang"), [] { return new Tcaichuang; });
    screens::registerScreen(QStringLiteral("Tbanfang"), [] { return new Tbanfang; });
    screens::registerScreen(QStringLiteral("Tcaichuangd"), [] { return new Tcaichuangd; });
    screens::registerScreen(QStringLiteral("Tworkertime"), [] { return new Tworkertime; });
}

}  // namespace piecework
