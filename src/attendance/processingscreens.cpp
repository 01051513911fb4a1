#include "attendance/attendancescreens.h"

#include "common/screenregistry.h"

namespace attendance {

void registerProcessingScreens() {}

}  // namespace attendance
