list(APPEND ATTENDANCE_SOURCES schedulescreens.cpp)
