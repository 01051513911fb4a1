list(APPEND MAINTENANCE_SOURCES exportscreens.cpp)
