list(APPEND PRODUCTION_SOURCES progressscreens.cpp)
