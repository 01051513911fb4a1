list(APPEND ATTENDANCE_SOURCES clocksscreens.cpp)
