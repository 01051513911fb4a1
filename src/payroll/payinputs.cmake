list(APPEND PAYROLL_SOURCES payinputsscreens.cpp
  payinputs.h payinputs.cpp
  pmfyl.h pmfyl.cpp)
