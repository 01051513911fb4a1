#pragma once
// Registers the screens of piece-work collection with the screen registry.

namespace piecework {
void registerScreens();

// Each part of piece work registers its own screens.
void registerReviewScreens();  // review and correction of piece-rate records
void registerLookupScreens();  // coupon lookup, itemised piece wages
void registerRoomScreens();    // cutting-room, sample-room and hourly work
}  // namespace piecework
