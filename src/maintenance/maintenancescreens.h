#pragma once
// Registers the screens that keep the database with the screen registry.

namespace maintenance {
void registerScreens();

// Each part registers its own screens.
void registerBackupScreens();  // month backup and restore, clearing old data
void registerExportScreens();  // full backup, export for an outsourcing factory
}  // namespace maintenance
