#include "common/screenregistry.h"
#include "production/productionscreens.h"

namespace production {

void registerDocumentScreens() {}

}  // namespace production
