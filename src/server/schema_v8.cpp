// Version 8: attendance. Shift items with their time windows, shift combinations, the schedule
// of each employee and day, the time clocks, their punches and the punches entered by hand, the
// exceptions to the schedule and the monthly rest allowance.

#include "common/db.h"
#include "server/schemasteps.h"

namespace schema::steps {

void v8(db::Connection& c)
{
    run(c, QStringLiteral("CREATE TABLE daytype (bcID {ID}, bcname VARCHAR(30), type VARCHAR(20), "
                          "bcxingz VARCHAR(10), days {DECIMAL}, xiaoshi {DECIMAL})"));
    // "limit" is a keyword on both engines: the column is always written quoted.
    run(c, QStringLiteral("CREATE TABLE datime (id {ID}, bcID INTEGER NOT NULL, shangban "
                          "VARCHAR(20), xiaban VARCHAR(20), shangqlimit INTEGER, shanghlimit "
                          "INTEGER, xiaqlimit INTEGER, xiahlimit INTEGER, \"limit\" INTEGER, "
                          "jiaban {BIT} DEFAULT 0, shangka {BIT} DEFAULT 0, xiaka {BIT} DEFAULT 0, "
                          "kuatian {BIT} DEFAULT 0)"));
    run(c, QStringLiteral("CREATE INDEX ix_datime_bcid ON datime(bcID)"));

    // A combination's name is what a schedule template holds in 28 characters; two workstations
    // cannot both store one name.
    run(c, QStringLiteral("CREATE TABLE zhtitle (zhID {ID}, zhname VARCHAR(28) NOT NULL)"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_zhtitle_zhname ON zhtitle(zhname)"));
    run(c, QStringLiteral("CREATE TABLE zhbanci (id {ID}, zhID INTEGER NOT NULL, bcID INTEGER NOT "
                          "NULL, zhdate {DATETIME})"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_zhbanci ON zhbanci(zhID, bcID)"));
    run(c, QStringLiteral("CREATE INDEX ix_zhbanci_bcid ON zhbanci(bcID)"));

    // The schedule: the combination of each employee and day (no row: no shift that day). The
    // name is kept beside the key, so a schedule still reads after its combination was deleted.
    run(c, QStringLiteral("CREATE TABLE paiban (id {ID}, personnelid VARCHAR(50) NOT NULL, pdate "
                          "{DATE} NOT NULL, zhID INTEGER, zhname VARCHAR(28))"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_paiban ON paiban(personnelid, pdate)"));
    run(c, QStringLiteral("CREATE INDEX ix_paiban_pdate ON paiban(pdate)"));

    run(c, QStringLiteral("CREATE TABLE kaname (id {ID}, kanumber INTEGER NOT NULL, kaname "
                          "VARCHAR(50), com VARCHAR(10), sulv VARCHAR(10), biao {BIT} DEFAULT 0, "
                          "shoufan {BIT} DEFAULT 0)"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_kaname_kanumber ON kaname(kanumber)"));

    // Each punch is stored once, however often its clock is read; a month of punches is read by
    // card and time.
    run(c, QStringLiteral("CREATE TABLE kaoqinshuju (id {ID}, kaNO VARCHAR(20) NOT NULL, "
                          "kadateTime {DATETIME} NOT NULL, kanumber VARCHAR(10) NOT NULL)"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_kaoqinshuju ON kaoqinshuju(kaNO, kadateTime, "
                          "kanumber)"));
    run(c, QStringLiteral("CREATE INDEX ix_kaoqinshuju_time ON kaoqinshuju(kadateTime)"));

    run(c, QStringLiteral("CREATE TABLE kaoqinrengong (id {ID}, personnelid VARCHAR(50) NOT NULL, "
                          "kadateTime {DATETIME} NOT NULL, Nowtime {DATETIME} DEFAULT {NOW}, "
                          "beizhu VARCHAR(50))"));
    run(c,
        QStringLiteral("CREATE INDEX ix_kaoqinrengong ON kaoqinrengong(personnelid, kadateTime)"));
    run(c, QStringLiteral("CREATE INDEX ix_kaoqinrengong_time ON kaoqinrengong(kadateTime)"));

    run(c, QStringLiteral("CREATE TABLE kaoqingfp (id {ID}, deptid VARCHAR(20) NOT NULL, days "
                          "NUMERIC(9,2), bcdate INTEGER)"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_kaoqingfp ON kaoqingfp(deptid)"));

    run(c, QStringLiteral("CREATE TABLE jiaban (ID {ID}, personnelid VARCHAR(50) NOT NULL, "
                          "begtime {DATETIME}, endtime {DATETIME}, typeid VARCHAR(20), beizhu "
                          "VARCHAR(50))"));
    run(c, QStringLiteral("CREATE INDEX ix_jiaban ON jiaban(personnelid, begtime)"));
    run(c, QStringLiteral("CREATE TABLE tinggong (pID {ID}, personnelid VARCHAR(50) NOT NULL, "
                          "begtime {DATETIME}, endtime {DATETIME}, typeid VARCHAR(20), beizhu "
                          "VARCHAR(50), pizhun VARCHAR(20))"));
    run(c, QStringLiteral("CREATE INDEX ix_tinggong ON tinggong(personnelid, begtime)"));
}

}  // namespace schema::steps
