#pragma once
// Registers the screens of production tracking with the screen registry.

namespace production {
void registerScreens();

// Each part of production tracking registers its own screens.
void registerProgressScreens();  // progress of one order, per department, per process
void registerWatchScreens();     // orders by stage, colour and size counts, cutting analysis
}  // namespace production
