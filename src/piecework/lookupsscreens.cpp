#include "piecework/pieceworkscreens.h"

#include "common/screenregistry.h"

namespace piecework {

void registerLookupScreens() {}

}  // namespace piecework
