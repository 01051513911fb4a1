#include "production/productionscreens.h"

namespace production {

void registerScreens()
{
    registerProgressScreens();
    registerWatchScreens();
}

}  // namespace production
