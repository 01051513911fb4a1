list(APPEND PAYROLL_SOURCES dictionariesscreens.cpp)
