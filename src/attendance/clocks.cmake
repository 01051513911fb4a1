list(APPEND ATTENDANCE_SOURCES clocksscreens.cpp
  clockreading.h clockreading.cpp
  punchimport.h punchimport.cpp
  kaoqinsezhi.h kaoqinsezhi.cpp)
