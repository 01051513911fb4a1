#include "attendance/attendancescreens.h"

#include "common/screenregistry.h"

namespace attendance {

void registerPunchScreens() {}

}  // namespace attendance
