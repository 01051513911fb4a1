list(APPEND PIECEWORK_SOURCES reviewscreens.cpp
  wagereviewmodel.h wagereviewmodel.cpp
  gozisee.h gozisee.cpp
  goziedit.h goziedit.cpp
  chaxunxiugai.h chaxunxiugai.cpp
)
