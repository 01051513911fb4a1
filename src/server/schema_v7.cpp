// Version 7: the work paid without coupons (cutting-room and sample-room points, sample-room
// pieces per style, cutting sheets), the kind of each logged piece-rate change, and an index
// that serves the review list of a period page by page.

#include "common/db.h"
#include "server/schemasteps.h"

namespace schema::steps {

void v7(db::Connection& c)
{
    run(c,
        QStringLiteral("CREATE TABLE caichuang (id {ID}, personnelid VARCHAR(30), personnelname "
                       "VARCHAR(30), deptname VARCHAR(30), fengshu {DECIMAL}, worktime {DECIMAL}, "
                       "totalprice {DECIMAL}, sintime {DATETIME}, beizhu VARCHAR(50))"));
    run(c, QStringLiteral("CREATE INDEX ix_caichuang_sintime ON caichuang(sintime)"));

    // A style is entered once in the sample room: two workstations cannot both store it.
    run(c, QStringLiteral("CREATE TABLE banfang (id {ID}, kuanhao VARCHAR(50) NOT NULL, "
                          "kuanming VARCHAR(50), jiashu INTEGER, price {MONEY}, total {MONEY}, "
                          "sintime {DATETIME}, deptname VARCHAR(30))"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_banfang_kuanhao ON banfang(kuanhao)"));
    run(c, QStringLiteral("CREATE INDEX ix_banfang_sintime ON banfang(sintime)"));

    run(c, QStringLiteral("CREATE TABLE gongjiachuang (id {ID}, danhao VARCHAR(50), mingcheng "
                          "VARCHAR(50), shuliang INTEGER, price {MONEY}, total {MONEY}, "
                          "sintime {DATETIME}, yuefeng {DECIMAL}, nanfeng {DECIMAL}, "
                          "deptname VARCHAR(30))"));
    run(c, QStringLiteral("CREATE INDEX ix_gongjiachuang_sintime ON gongjiachuang(sintime)"));

    // What happened to a logged record: 修改 (corrected; the row holds the values before) or
    // 删除 (deleted; the row holds the record as it was). Until now only deletions were logged.
    run(c, QStringLiteral("ALTER TABLE changmakeid ADD kind VARCHAR(10)"));
    run(c, QStringLiteral("UPDATE changmakeid SET kind = '删除'"));
    run(c, QStringLiteral("CREATE INDEX ix_changmakeid_date ON changmakeid(makedate)"));

    // The review list reads a period in the order employee, day, record, a page at a time: the
    // record number ends the index so that each page starts where the last one stopped.
    run(c, QStringLiteral("DROP INDEX ix_countmakeid_person"));
    run(c, QStringLiteral(
               "CREATE INDEX ix_countmakeid_person ON countmakeid(personnelid, makedate, bill)"));
}

}  // namespace schema::steps
