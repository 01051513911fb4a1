# Order logistics documents: outsourcing, returns, warehouse receipts, shipments, their colour and
# size breakdown and the monthly shipment statistics.
list(APPEND PRODUCTION_SOURCES documentscreens.cpp breakdowngrid.h breakdowngrid.cpp
     documentscreen.h documentscreen.cpp wfmx.h wfmx.cpp dingdanwf.h dingdanwf.cpp
     dingdanwfh.h dingdanwfh.cpp store.h store.cpp salecloth.h salecloth.cpp chaxunzuohuo.h
     chaxunzuohuo.cpp zuohuotg.h zuohuotg.cpp)
