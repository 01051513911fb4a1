/*
 * Registers the two review screens with the screen registry by form name, each with a factory
 * lambda that builds a new instance on request.
 */
#include "piecework/pieceworkscreens.h"

#include "common/screenregistry.h"
#include "piecework/chaxunxiugai.h"
#include "piecework/gozisee.h"

namespace piecework {

void registerReviewScreens()
{
    screens::registerScreen(QStringLiteral("Tgoziseefrm"), [] { return new Tgoziseefrm; });
    screens::registerScreen(QStringLiteral("Tchaxunxiugaifrm"),
                            [] { return new Tchaxunxiugaifrm; });
}

}  // namespace piecework
