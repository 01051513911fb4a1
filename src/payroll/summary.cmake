list(APPEND PAYROLL_SOURCES summaryscreens.cpp)
