#pragma once
// Registers the screens of attendance with the screen registry.

namespace attendance {
void registerScreens();

// Each part of attendance registers its own screens.
void registerShiftScreens();       // shift items and combinations
void registerScheduleScreens();    // scheduling and the schedule query
void registerClockScreens();       // the time clocks and their punches
void registerPunchScreens();       // manual punches and the raw punch records
void registerExceptionScreens();   // leave, overtime, field work, rest and stoppages
void registerProcessingScreens();  // attendance processing and its reports
}  // namespace attendance
