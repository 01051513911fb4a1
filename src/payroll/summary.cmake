list(APPEND PAYROLL_SOURCES summaryscreens.cpp
  fgongzihz.h fgongzihz.cpp
  summaryprints.h summaryprints.cpp)
