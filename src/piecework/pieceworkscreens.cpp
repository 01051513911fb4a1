/*
 * Registers the barcode and count screens directly, then calls each part's registration in turn so
 * its screens can be opened by name.
 */
#include "piecework/pieceworkscreens.h"

#include "common/screenregistry.h"
#include "piecework/barcodeform.h"
#include "piecework/countfrm.h"

namespace piecework {

void registerScreens()
{
    screens::registerScreen(QStringLiteral("Tbarcodefrm"), [] { return new Tbarcodefrm; });
    screens::registerScreen(QStringLiteral("Tcountfrm"), [] { return new Tcountfrm; });
    registerReviewScreens();
    registerLookupScreens();
    registerRoomScreens();
}

}  // namespace piecework
