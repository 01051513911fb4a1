list(APPEND ATTENDANCE_SOURCES processingscreens.cpp)
