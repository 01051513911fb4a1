/*
 * Registers the coupon-lookup and process-find screens by class name, each factory creating a new
 * instance with no parent when asked.
 */
#include "piecework/feipiaocx.h"
#include "piecework/pieceworkscreens.h"
#include "piecework/workfind.h"

#include "common/screenregistry.h"

namespace piecework {

void registerLookupScreens()
{
    screens::registerScreen(QStringLiteral("Tfeipiaocxfrm"), [] { return new Tfeipiaocxfrm; });
    screens::registerScreen(QStringLiteral("Tworkfindfrm"), [] { return new Tworkfindfrm; });
}

}  // namespace piecework
