list(APPEND ATTENDANCE_SOURCES schedulescreens.cpp
  deptban.h deptban.cpp
  scheduledialog.h scheduledialog.cpp
  deptpaiban.h deptpaiban.cpp
  ygpaiban.h ygpaiban.cpp
  paibancx.h paibancx.cpp
)
