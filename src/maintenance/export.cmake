list(APPEND MAINTENANCE_SOURCES exportscreens.cpp fbeifendate.h fbeifendate.cpp fmdaochu.h fmdaochu.cpp)
