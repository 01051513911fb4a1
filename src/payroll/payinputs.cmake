list(APPEND PAYROLL_SOURCES payinputsscreens.cpp)
