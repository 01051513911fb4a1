list(APPEND ATTENDANCE_SOURCES shiftsscreens.cpp paiban.h paiban.cpp shiftstore.h shiftstore.cpp)
