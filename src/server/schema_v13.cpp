// Version 13: order logistics. Outsourcing, returns, warehouse receipts and shipments, each a
// header with a colour and size breakdown, and the document numbers handed out for them. The
// piece-rate index also carries the price, so an order's cost is summed from the index alone.

#include "common/db.h"
#include "server/schemasteps.h"

namespace schema::steps {

void v13(db::Connection& c)
{
    // Every number handed out, once. sttable/stdate/seq let the next number of a prefix and day
    // be found by an index; rows holding only the text (typed elsewhere) never clash with them.
    run(c,
        QStringLiteral("CREATE TABLE Numbercode (Numbercode VARCHAR(50) NOT NULL, sttable "
                       "VARCHAR(10), stdate {DATE}, seq INTEGER, made {DATETIME} DEFAULT {NOW})"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_numbercode ON Numbercode(Numbercode)"));
    run(c, QStringLiteral(
               "CREATE UNIQUE INDEX ux_numbercode_seq ON Numbercode(sttable, stdate, seq)"));

    // Pieces sent to an outside workshop.
    run(c, QStringLiteral("CREATE TABLE wfdan (id {ID}, sysdan VARCHAR(50) NOT NULL, makeid "
                          "VARCHAR(50), makeidname VARCHAR(50), makeidtotal INTEGER, makedate "
                          "{DATETIME}, custid INTEGER, saledate {DATETIME}, shenhe {BIT} DEFAULT "
                          "0, price {MONEY}, typeid VARCHAR(50), zonge {MONEY}, kid INTEGER)"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_wfdan_sysdan ON wfdan(sysdan)"));
    run(c, QStringLiteral("CREATE INDEX ix_wfdan_makeid ON wfdan(makeid)"));
    run(c, QStringLiteral("CREATE INDEX ix_wfdan_makedate ON wfdan(makedate)"));

    // Pieces received back from it.
    run(c, QStringLiteral("CREATE TABLE wfbdan (id {ID}, sysdan VARCHAR(50) NOT NULL, makeid "
                          "VARCHAR(50), makeidname VARCHAR(50), makeidtotal INTEGER, makedate "
                          "{DATETIME}, custid INTEGER, saledate {DATETIME}, shenhe {BIT} DEFAULT "
                          "0, price {MONEY}, typeid VARCHAR(50), kid INTEGER)"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_wfbdan_sysdan ON wfbdan(sysdan)"));
    run(c, QStringLiteral("CREATE INDEX ix_wfbdan_makeid ON wfbdan(makeid)"));
    run(c, QStringLiteral("CREATE INDEX ix_wfbdan_makedate ON wfbdan(makedate)"));

    // Finished pieces put into the warehouse.
    run(c, QStringLiteral("CREATE TABLE store (id {ID}, sysdan VARCHAR(50) NOT NULL, makeid "
                          "VARCHAR(50), acount INTEGER, makedate {DATETIME}, handle VARCHAR(50), "
                          "beizhu VARCHAR(50))"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_store_sysdan ON store(sysdan)"));
    run(c, QStringLiteral("CREATE INDEX ix_store_makeid ON store(makeid)"));

    // The colour and size breakdown of every kind of document (wflx: 0 outsourced, 1 returned,
    // 2 shipped, 3 stored). One row per cell, so two saves of one breakdown cannot both land.
    run(c, QStringLiteral("CREATE TABLE wfdanmx (id {ID}, makeid VARCHAR(50), sysdan VARCHAR(50) "
                          "NOT NULL, color VARCHAR(50) NOT NULL, ma VARCHAR(50) NOT NULL, acount "
                          "INTEGER NOT NULL CHECK (acount >= 0), wflx SMALLINT NOT NULL CHECK "
                          "(wflx BETWEEN 0 AND 3))"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_wfdanmx ON wfdanmx(sysdan, color, ma)"));
    run(c, QStringLiteral("CREATE INDEX ix_wfdanmx_makeid ON wfdanmx(makeid, wflx)"));

    // Shipments to the customer.
    run(c, QStringLiteral("CREATE TABLE salecloth (id {ID}, sysdan VARCHAR(50) NOT NULL, makeid "
                          "VARCHAR(50), sales INTEGER, saledate {DATETIME}, man VARCHAR(50), "
                          "beizhu VARCHAR(100))"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_salecloth_sysdan ON salecloth(sysdan)"));
    run(c, QStringLiteral("CREATE INDEX ix_salecloth_makeid ON salecloth(makeid)"));
    run(c, QStringLiteral("CREATE INDEX ix_salecloth_saledate ON salecloth(saledate, makeid)"));

    // Collected pieces per order, process and price: progress and order cost from the index.
    run(c, QStringLiteral("DROP INDEX ix_countmakeid_process"));
    run(c, QStringLiteral("CREATE INDEX ix_countmakeid_process ON countmakeid(makeid, workid, "
                          "price, amount)"));
}

}  // namespace schema::steps
