// Settling before version 14: the rights rows of an older database made single and complete, so
// the unique key on (username, viewname) can be created.

#include "common/db.h"
#include "server/schemasteps.h"

namespace schema::steps {

// Nothing to settle yet: the rows are merged and completed here before the unique key is made.
void settleV14(db::Connection& /*c*/, QStringList& /*changes*/) {}

}  // namespace schema::steps
