# Order logistics documents: outsourcing, returns, warehouse receipts, shipments, their colour and
# size breakdown and the monthly shipment statistics.
list(APPEND PRODUCTION_SOURCES documentscreens.cpp breakdowngrid.h breakdowngrid.cpp)
