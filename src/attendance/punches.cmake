list(APPEND ATTENDANCE_SOURCES punchesscreens.cpp)
