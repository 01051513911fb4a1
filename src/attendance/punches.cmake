list(APPEND ATTENDANCE_SOURCES punchesscreens.cpp punchrecords.h punchrecords.cpp
  rengongka.h rengongka.cpp kaoqinrecoder.h kaoqinrecoder.cpp)
