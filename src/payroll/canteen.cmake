list(APPEND PAYROLL_SOURCES canteenscreens.cpp
  ygshuidian.h ygshuidian.cpp
  shoufan.h shoufan.cpp
  fanmanage.h fanmanage.cpp)
