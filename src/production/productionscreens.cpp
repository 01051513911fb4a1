/*
 * Registers the production tracking screens by calling each part's registration in turn.
 */
#include "production/productionscreens.h"

namespace production {

void registerScreens()
{
    registerProgressScreens();
    registerWatchScreens();
    registerDocumentScreens();
    registerAnalysisScreens();
}

}  // namespace production
