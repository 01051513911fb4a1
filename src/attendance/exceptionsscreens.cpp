#include "attendance/attendancescreens.h"

#include "common/screenregistry.h"

namespace attendance {

void registerExceptionScreens() {}

}  // namespace attendance
