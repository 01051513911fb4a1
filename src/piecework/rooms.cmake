list(APPEND PIECEWORK_SOURCES roomsscreens.cpp
  roomscreen.h roomscreen.cpp
  roomfilter.h roomfilter.cpp
  caichuang.h caichuang.cpp
  ccbffrm.h ccbffrm.cpp
  banfang.h banfang.cpp
  banfcx.h banfcx.cpp
  caichuangd.h caichuangd.cpp
  cdcxfrm.h cdcxfrm.cpp
  workertime.h workertime.cpp
)
