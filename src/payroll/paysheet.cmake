list(APPEND PAYROLL_SOURCES paysheetscreens.cpp)
