list(APPEND PRODUCTION_SOURCES watchscreens.cpp)
