# Order analyses: shipments against progress, orders due, order and customer analyses, daily and
# monthly output with their charts, order follow-up and order cost.
list(APPEND PRODUCTION_SOURCES analysisscreens.cpp)
