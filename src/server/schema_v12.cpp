// Version 12: production progress. The pieces collected per order and process are summed from an
// index alone, for one order and for every order of a month.

#include "common/db.h"
#include "server/schemasteps.h"

namespace schema::steps {

void v12(db::Connection& c)
{
    run(c, QStringLiteral("DROP INDEX ix_countmakeid_process"));
    run(c, QStringLiteral(
               "CREATE INDEX ix_countmakeid_process ON countmakeid(makeid, workid, amount)"));
}

}  // namespace schema::steps
