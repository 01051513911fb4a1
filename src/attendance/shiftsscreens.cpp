#include "attendance/attendancescreens.h"

#include "common/screenregistry.h"

namespace attendance {

void registerShiftScreens() {}

}  // namespace attendance
