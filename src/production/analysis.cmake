# Order analyses: shipments against progress, orders due, order and customer analyses, daily and
# monthly output with their charts, order follow-up and order cost.
list(APPEND PRODUCTION_SOURCES
    analysisscreens.cpp
    analysislist.h analysislist.cpp
    zuohuofenxi.h zuohuofenxi.cpp
    dingdantisheng.h dingdantisheng.cpp
    dingdanfx.h dingdanfx.cpp
    customexf.h customexf.cpp
    outputreport.h outputreport.cpp
    dayreport.h dayreport.cpp
    monthreport.h monthreport.cpp
    makeiddetail.h makeiddetail.cpp
    dingdangenzong.h dingdangenzong.cpp
    dingdancb.h dingdancb.cpp)
