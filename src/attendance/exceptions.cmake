list(APPEND ATTENDANCE_SOURCES exceptionsscreens.cpp)
