list(APPEND PIECEWORK_SOURCES roomsscreens.cpp)
