list(APPEND PAYROLL_SOURCES
  dictionariesscreens.cpp
  dictionarykit.h dictionarykit.cpp
  gongzilabel.h gongzilabel.cpp
  zhiwutc.h zhiwutc.cpp
  jiangfa.h jiangfa.cpp
)
