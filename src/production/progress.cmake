list(APPEND PRODUCTION_SOURCES progressscreens.cpp productctrl.h productctrl.cpp mxjiankong.h
     mxjiankong.cpp frmid.h frmid.cpp)
