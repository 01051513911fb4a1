list(APPEND PIECEWORK_SOURCES reviewscreens.cpp)
