// The logistics part of the demo: outsourced and returned documents, warehouse receipts and
// shipments of the demo orders.

#include "common/db.h"
#include "server/demodata.h"

namespace demo {

void logistics(db::Connection&) {}

}  // namespace demo
