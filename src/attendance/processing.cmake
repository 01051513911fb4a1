list(APPEND ATTENDANCE_SOURCES processingscreens.cpp
  attendancerows.h attendancerows.cpp
  processingcommon.h processingcommon.cpp
  resulttable.h resulttable.cpp
  kaoqinjilu.h kaoqinjilu.cpp
  datereport.h datereport.cpp
  kaoqincl.h kaoqincl.cpp
  kaoqindate.h kaoqindate.cpp
  personnelkq.h personnelkq.cpp
  kaoqincx.h kaoqincx.cpp
  cleardate.h cleardate.cpp)
