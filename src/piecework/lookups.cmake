list(APPEND PIECEWORK_SOURCES lookupsscreens.cpp
  feipiaocx.h feipiaocx.cpp
  gozhi.h gozhi.cpp
  workfind.h workfind.cpp
)
