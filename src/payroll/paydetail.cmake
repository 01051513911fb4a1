list(APPEND PAYROLL_SOURCES paydetailscreens.cpp yuangonggz.h yuangonggz.cpp datewage.h datewage.cpp
     jijiankq.h jijiankq.cpp)
