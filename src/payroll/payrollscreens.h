#pragma once
// Registers the screens of payroll with the screen registry.

namespace payroll {
void registerScreens();

// Each part of payroll registers its own screens.
void registerDictionaryScreens();  // wage items, commissions, rewards and penalties
void registerCanteenScreens();     // utilities, meal settings and the meal query
void registerPayInputScreens();    // the monthly basic-wage sheet
}  // namespace payroll
