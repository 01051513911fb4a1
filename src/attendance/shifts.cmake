list(APPEND ATTENDANCE_SOURCES shiftsscreens.cpp)
