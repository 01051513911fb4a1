list(APPEND MAINTENANCE_SOURCES backupscreens.cpp)
