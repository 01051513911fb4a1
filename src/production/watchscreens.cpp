#include "production/productionscreens.h"

namespace production {

void registerWatchScreens() {}

}  // namespace production
