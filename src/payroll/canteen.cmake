list(APPEND PAYROLL_SOURCES canteenscreens.cpp)
