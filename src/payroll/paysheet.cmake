list(APPEND PAYROLL_SOURCES paysheetscreens.cpp
  gongzireprot.h gongzireprot.cpp
  gzreport.h gzreport.cpp
  editwage.h editwage.cpp
  sheetprints.h sheetprints.cpp)
