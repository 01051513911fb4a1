// Version 14: month backups, the backup log and single rights rows. A month of piece-rate records
// and the other period data moved out of the working tables lives in a twin table of each, with
// the year and month it belongs to; the rows keep their numbers, so they go back unchanged.
//
// A later step that adds a column to one of these tables adds it to the table's bak_ twin too:
// the month backup copies the working table's columns by name.

#include "common/db.h"
#include "server/schemasteps.h"

namespace schema::steps {

void v14(db::Connection& c)
{
    // The twins hold the source's columns after nan, yue. The number is a plain key here, not an
    // identity, so a restored row gets back the number it had; on SQLite it is the row id, so a
    // month moves in without a separate index of a million numbers to write.
    run(c, QStringLiteral("CREATE TABLE bak_countmakeid (nan SMALLINT NOT NULL, yue SMALLINT NOT "
                          "NULL, bill INTEGER NOT NULL PRIMARY KEY, personnelid VARCHAR(50), "
                          "personnelname VARCHAR(50), deptname VARCHAR(50), makeid VARCHAR(50) NOT "
                          "NULL, workid INTEGER, workname VARCHAR(50), price {MONEY}, amount "
                          "INTEGER, makeidtotal INTEGER, makedate {DATE}, barcode VARCHAR(13), "
                          "editbill VARCHAR(10))"));
    run(c, QStringLiteral("CREATE INDEX ix_bak_countmakeid_month ON bak_countmakeid(nan, yue)"));
    // A backed-up coupon is still known as collected.
    run(c, QStringLiteral("CREATE INDEX ix_bak_countmakeid_barcode ON bak_countmakeid(barcode)"));

    run(c, QStringLiteral("CREATE TABLE bak_changmakeid (nan SMALLINT NOT NULL, yue SMALLINT NOT "
                          "NULL, id INTEGER NOT NULL, bill INTEGER, personnelid VARCHAR(50), "
                          "deptname VARCHAR(50), makeid VARCHAR(50), workid INTEGER, workname "
                          "VARCHAR(50), price {MONEY}, amount INTEGER, makedate {DATE}, changed "
                          "{DATETIME}, kind VARCHAR(10))"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_bak_changmakeid ON bak_changmakeid(id)"));
    run(c, QStringLiteral("CREATE INDEX ix_bak_changmakeid_month ON bak_changmakeid(nan, yue)"));

    run(c, QStringLiteral("CREATE TABLE bak_workertime (nan SMALLINT NOT NULL, yue SMALLINT NOT "
                          "NULL, id INTEGER NOT NULL, personnelid VARCHAR(30), personnelname "
                          "VARCHAR(30), deptname VARCHAR(30), worktime {DECIMAL}, price {MONEY}, "
                          "total {MONEY}, sintime {DATETIME}, servertime {DATETIME}, beizhu "
                          "VARCHAR(50))"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_bak_workertime ON bak_workertime(id)"));
    run(c, QStringLiteral("CREATE INDEX ix_bak_workertime_month ON bak_workertime(nan, yue)"));

    run(c, QStringLiteral("CREATE TABLE bak_caichuang (nan SMALLINT NOT NULL, yue SMALLINT NOT "
                          "NULL, id INTEGER NOT NULL, personnelid VARCHAR(30), personnelname "
                          "VARCHAR(30), deptname VARCHAR(30), fengshu {DECIMAL}, worktime "
                          "{DECIMAL}, totalprice {DECIMAL}, sintime {DATETIME}, beizhu "
                          "VARCHAR(50))"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_bak_caichuang ON bak_caichuang(id)"));
    run(c, QStringLiteral("CREATE INDEX ix_bak_caichuang_month ON bak_caichuang(nan, yue)"));

    run(c, QStringLiteral("CREATE TABLE bak_gongjiachuang (nan SMALLINT NOT NULL, yue SMALLINT "
                          "NOT NULL, id INTEGER NOT NULL, danhao VARCHAR(50), mingcheng "
                          "VARCHAR(50), shuliang INTEGER, price {MONEY}, total {MONEY}, sintime "
                          "{DATETIME}, yuefeng {DECIMAL}, nanfeng {DECIMAL}, deptname "
                          "VARCHAR(30))"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_bak_gongjiachuang ON bak_gongjiachuang(id)"));
    run(c,
        QStringLiteral("CREATE INDEX ix_bak_gongjiachuang_month ON bak_gongjiachuang(nan, yue)"));

    // One row per full backup written, so an administrator sees when and where the last went.
    run(c, QStringLiteral("CREATE TABLE backuptable (id {ID}, addr VARCHAR(260) NOT NULL, "
                          "dataname VARCHAR(128) NOT NULL, engine VARCHAR(20), bytes BIGINT, "
                          "username VARCHAR(50), made {DATETIME} DEFAULT {NOW})"));

    // One rights row per user and menu entry. The settling before this step has merged the
    // duplicates an older database could hold.
    run(c, QStringLiteral("DROP INDEX ix_setright_username"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_setright ON setright(username, viewname)"));

    // Clearing old tickets finds its lots by the day they were made.
    run(c, QStringLiteral("CREATE INDEX ix_cutlot_created ON cutlot(created)"));
}

}  // namespace schema::steps
