/*
 * Registers every attendance screen by calling each part's registration function in turn.
 */
#include "attendance/attendancescreens.h"

namespace attendance {

void registerScreens()
{
    registerShiftScreens();
    registerScheduleScreens();
    registerClockScreens();
    registerPunchScreens();
    registerExceptionScreens();
    registerProcessingScreens();
}

}  // namespace attendance
