list(APPEND MAINTENANCE_SOURCES
    backupscreens.cpp
    clearperiod.h clearperiod.cpp
    clearcountmakeid.h clearcountmakeid.cpp
    clearticket.h clearticket.cpp
    fbackupdate.h fbackupdate.cpp)
