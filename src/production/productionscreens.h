#pragma once
// Registers the screens of production tracking with the screen registry.

namespace production {
void registerScreens();

// Each part of production tracking registers its own screens.
void registerProgressScreens();  // progress of one order, per department, per process
void registerWatchScreens();     // orders by stage, colour and size counts, cutting analysis
void registerDocumentScreens();  // outsourcing, returns, warehouse, shipments and their breakdown
void registerAnalysisScreens();  // shipment, order, customer, output, follow-up and cost analyses
}  // namespace production
