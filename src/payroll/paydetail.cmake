list(APPEND PAYROLL_SOURCES paydetailscreens.cpp yuangonggz.h yuangonggz.cpp)
