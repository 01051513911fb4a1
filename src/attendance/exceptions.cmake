list(APPEND ATTENDANCE_SOURCES exceptionsscreens.cpp
  exceptionlist.h exceptionlist.cpp exceptionentry.h exceptionentry.cpp
  waiqin.h waiqin.cpp jiaban.h jiaban.cpp qingout.h qingout.cpp
  tinggong.h tinggong.cpp gongxiu.h gongxiu.cpp kaoqiner.h kaoqiner.cpp)
