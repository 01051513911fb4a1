#pragma once
// Registers the screens of payroll with the screen registry.

namespace payroll {
void registerScreens();

// Each part of payroll registers its own screens.
void registerDictionaryScreens();  // wage items, commissions, rewards and penalties
void registerCanteenScreens();     // utilities, meal settings and the meal query
void registerPayInputScreens();    // the monthly basic-wage sheet
void registerSummaryScreens();     // the wage summary, month closing and closed months
void registerPaySheetScreens();    // the pay sheet, its corrections and prints
void registerPayDetailScreens();   // pay details, daily wages, piece work against attendance
}  // namespace payroll
