list(APPEND PIECEWORK_SOURCES lookupsscreens.cpp)
