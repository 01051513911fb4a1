#include "production/productionscreens.h"

namespace production {

void registerProgressScreens() {}

}  // namespace production
