#include "common/screenregistry.h"
#include "production/productionscreens.h"

namespace production {

void registerAnalysisScreens() {}

}  // namespace production
