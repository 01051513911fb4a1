// Version 3: the factory's people and organisation, and what it produces: customers, orders
// with their colour × size breakdown, colours, sizes and their sets, process lists, style
// templates and goods.

#include "common/db.h"
#include "server/schemasteps.h"

namespace schema::steps {

namespace {

// Creates the person table and the tables hung off it. The braced names such as {ID}, {BIT} and
// {DATETIME} are not SQL types themselves; every statement relies on run to replace them for the
// engine in use.
void personnel(db::Connection& c)
{
    // zaizhi is NOT NULL with a default of 0, so a person added without it still gets a definite
    // value, and filters on it never meet NULL.
    run(c,
        QStringLiteral(
            "CREATE TABLE personnel (id {ID}, personnelid VARCHAR(20) NOT NULL, "
            "personnelname VARCHAR(50), sex VARCHAR(4), kardNO VARCHAR(30), type VARCHAR(50), "
            "deptid VARCHAR(50), deptname VARCHAR(50), onedept INTEGER, twodept INTEGER, "
            "zhiweiid INTEGER, worktime {DATETIME}, personnelcard VARCHAR(30), "
            "address VARCHAR(200), telphone VARCHAR(50), hunyin VARCHAR(10), roomid VARCHAR(20), "
            "roomlie VARCHAR(20), zaizhi {BIT} NOT NULL DEFAULT 0, lizhidate {DATETIME})"));
    // Makes personnelid one code per person: a second insert with the same code fails instead of
    // creating a twin.
    run(c,
        QStringLiteral("CREATE UNIQUE INDEX ux_personnel_personnelid ON personnel(personnelid)"));
    // Department name, person name and kardNO get plain lookup indexes, not unique ones, since
    // several people may share any of them.
    run(c, QStringLiteral("CREATE INDEX ix_personnel_deptname ON personnel(deptname)"));
    run(c, QStringLiteral("CREATE INDEX ix_personnel_name ON personnel(personnelname)"));
    run(c, QStringLiteral("CREATE INDEX ix_personnel_kardno ON personnel(kardNO)"));

    // personlabel is keyed by personid, an integer, unlike the string personnelid used by xueli
    // and job. The unique index below allows at most one personlabel row per personid.
    run(c, QStringLiteral(
               "CREATE TABLE personlabel (personid INTEGER NOT NULL, birthday {DATETIME}, "
               "high VARCHAR(20), heith VARCHAR(20), bood VARCHAR(10), countryid INTEGER, "
               "shengjiid INTEGER, mingzhuid INTEGER, zhongjiaoid INTEGER, zhuzhi VARCHAR(200), "
               "mobile VARCHAR(50), email VARCHAR(100), pepo VARCHAR(50), guanxi VARCHAR(10), "
               "Tel VARCHAR(50), tech VARCHAR(100), technologe VARCHAR(200), aihao VARCHAR(200), "
               "yueyulan {BIT} DEFAULT 0, chinalan {BIT} DEFAULT 0, Englishlan {BIT} DEFAULT 0, "
               "kejialan {BIT} DEFAULT 0, jinpanlan {BIT} DEFAULT 0, otherlan {BIT} DEFAULT 0, "
               "beizhu {TEXT})"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_personlabel_personid ON personlabel(personid)"));
    // xueli and job may hold any number of rows per person, found through their personnelid index.
    // Nothing in the schema ties that code to an existing personnel row.
    run(c, QStringLiteral("CREATE TABLE xueli (id {ID}, personnelid VARCHAR(20) NOT NULL, "
                          "yeardate VARCHAR(30), type VARCHAR(100))"));
    run(c, QStringLiteral("CREATE INDEX ix_xueli_personnelid ON xueli(personnelid)"));
    run(c, QStringLiteral("CREATE TABLE job (id {ID}, personnelid VARCHAR(20) NOT NULL, "
                          "yeardate VARCHAR(30), type VARCHAR(200))"));
    run(c, QStringLiteral("CREATE INDEX ix_job_personnelid ON job(personnelid)"));
    // diaodong names its column personid but stores it as VARCHAR(20), the width of personnelid,
    // not the integer of personlabel.
    run(c, QStringLiteral("CREATE TABLE diaodong (id {ID}, personid VARCHAR(20) NOT NULL, "
                          "dtime {DATETIME}, bwork VARCHAR(50), hwork VARCHAR(50), "
                          "season VARCHAR(200), shehe VARCHAR(50))"));
    run(c, QStringLiteral("CREATE INDEX ix_diaodong_personid ON diaodong(personid)"));
}

// dept is keyed by its unique deptid string. onedept rows point at a deptid and twodept rows point
// at an onedept sysid, giving a two-level chain below a department.
void organisation(db::Connection& c)
{
    run(c, QStringLiteral("CREATE TABLE dept (deptid VARCHAR(50) NOT NULL, deptname VARCHAR(50), "
                          "id {ID})"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_dept_deptid ON dept(deptid)"));
    run(c, QStringLiteral(
               "CREATE TABLE onedept (sysid {ID}, deptid VARCHAR(50), onedept VARCHAR(50))"));
    run(c, QStringLiteral("CREATE INDEX ix_onedept_deptid ON onedept(deptid)"));
    run(c, QStringLiteral("CREATE TABLE twodept (twoid {ID}, sysid INTEGER, twodept VARCHAR(50))"));
    run(c, QStringLiteral("CREATE INDEX ix_twodept_sysid ON twodept(sysid)"));
    // Position names are unique; jiawage and rebanwage default to 0 when a position is added
    // without them.
    run(c, QStringLiteral("CREATE TABLE zhiwei (zhiweiid {ID}, zhiwei VARCHAR(50) NOT NULL, "
                          "jiawage {BIT} DEFAULT 0, rebanwage {BIT} DEFAULT 0)"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_zhiwei_zhiwei ON zhiwei(zhiwei)"));
    run(c, QStringLiteral("CREATE TABLE worktype (id {ID}, typename VARCHAR(50) NOT NULL)"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_worktype_typename ON worktype(typename)"));
    run(c, QStringLiteral("CREATE TABLE room (roomid VARCHAR(20) NOT NULL, amount INTEGER)"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_room_roomid ON room(roomid)"));
    // zhusu keeps any number of periods per personnelid, found by that index.
    run(c, QStringLiteral("CREATE TABLE zhusu (id {ID}, personnelid VARCHAR(50), "
                          "begtime {DATETIME}, endtime {DATETIME}, biao {BIT} DEFAULT 0)"));
    run(c, QStringLiteral("CREATE INDEX ix_zhusu_personnelid ON zhusu(personnelid)"));
    // Each row gives a dictionary's table name, its generated key column and its name column, and
    // the loop builds every dictionary the same way. For example, the second row yields CREATE
    // TABLE shengji (shengjiid {ID}, shengjiname VARCHAR(50) NOT NULL) and CREATE UNIQUE INDEX
    // ux_shengji_name ON shengji(shengjiname).
    const char* dictionaries[][3] = {{"country", "countryid", "country"},
                                     {"shengji", "shengjiid", "shengjiname"},
                                     {"minzhu", "minzhuid", "minzhuname"},
                                     {"zhongjiao", "zhongjiaoid", "zhongjiaoname"}};
    for (const auto& d : dictionaries) {
        // QLatin1String is enough here because every name in the array is plain ASCII.
        run(c, QStringLiteral("CREATE TABLE %1 (%2 {ID}, %3 VARCHAR(50) NOT NULL)")
                   .arg(QLatin1String(d[0]), QLatin1String(d[1]), QLatin1String(d[2])));
        // %1 appears twice. QString::arg replaces every occurrence of a marker, so the table name
        // fills both the index name and the ON clause.
        run(c, QStringLiteral("CREATE UNIQUE INDEX ux_%1_name ON %1(%2)")
                   .arg(QLatin1String(d[0]), QLatin1String(d[2])));
    }
    // The level name is itself the key, unique, with one price per level.
    run(c, QStringLiteral("CREATE TABLE jibie (jibie VARCHAR(20) NOT NULL, price {MONEY})"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_jibie_jibie ON jibie(jibie)"));
}

// Orders are keyed by the makeid string. zhdanmx, worktotal and workname refer to an order by that
// makeid, and an order points at its customer by custid.
void orders(db::Connection& c)
{
    run(c, QStringLiteral(
               "CREATE TABLE customer (customer VARCHAR(50) NOT NULL, custid {ID}, "
               "telphone VARCHAR(50), Fax VARCHAR(50), mobile VARCHAR(50), email VARCHAR(100), "
               "address VARCHAR(200), bank VARCHAR(100), man VARCHAR(50))"));
    // Customer names are unique, while orders carry the generated custid rather than the name.
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_customer_customer ON customer(customer)"));
    run(c, QStringLiteral(
               "CREATE TABLE zhdan (makeid VARCHAR(50) NOT NULL, makeidname VARCHAR(50), "
               "makeidtotal INTEGER, makedate {DATETIME}, custid INTEGER, saledate {DATETIME}, "
               "shenhe {BIT} DEFAULT 0, sysid INTEGER, price {MONEY}, kid INTEGER, "
               "totalmoney {MONEY})"));
    // One header per order. The date and customer indexes serve listing orders by period and by
    // customer.
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_zhdan_makeid ON zhdan(makeid)"));
    run(c, QStringLiteral("CREATE INDEX ix_zhdan_makedate ON zhdan(makedate)"));
    run(c, QStringLiteral("CREATE INDEX ix_zhdan_custid ON zhdan(custid)"));
    run(c,
        QStringLiteral(
            "CREATE TABLE zhdanmx (makeid VARCHAR(50) NOT NULL, color VARCHAR(50), ma VARCHAR(50), "
            "acount INTEGER, price {MONEY}, guige VARCHAR(50), zhelv {DECIMAL})"));
    // One cell per colour and size: two saves of one breakdown cannot both land.
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_zhdanmx ON zhdanmx(makeid, color, ma)"));

    // Colour names are unique; colour sets link to a colour by its generated sysid.
    run(c, QStringLiteral("CREATE TABLE color (color VARCHAR(50), colorname VARCHAR(50) NOT NULL, "
                          "sysid {ID})"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_color_colorname ON color(colorname)"));
    run(c, QStringLiteral("CREATE TABLE ma (ma VARCHAR(50) NOT NULL, id {ID})"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_ma_ma ON ma(ma)"));
    run(c, QStringLiteral("CREATE TABLE colortitle (kid {ID}, kuangname VARCHAR(50) NOT NULL, "
                          "beizhu VARCHAR(200))"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_colortitle_kuangname ON colortitle(kuangname)"));
    // colorzu and mazu are pure link tables in which a set (kid) holds a colour or a size once.
    // mazu's index puts kid first although the column is declared second, so finding all sizes of
    // a set can use the index.
    run(c, QStringLiteral("CREATE TABLE colorzu (kid INTEGER NOT NULL, sysid INTEGER NOT NULL)"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_colorzu ON colorzu(kid, sysid)"));
    run(c, QStringLiteral("CREATE TABLE mazu (id INTEGER NOT NULL, kid INTEGER NOT NULL)"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_mazu ON mazu(kid, id)"));
    // These views join each link to its colour or size so that one read returns a set's names.
    // Being inner joins, they drop links whose colour or size row no longer exists.
    run(c, QStringLiteral("CREATE VIEW vm_colorzu AS SELECT z.kid, z.sysid, c.color, c.colorname "
                          "FROM colorzu z JOIN color c ON c.sysid = z.sysid"));
    run(c, QStringLiteral("CREATE VIEW vm_mazu AS SELECT z.kid, z.id, m.ma "
                          "FROM mazu z JOIN ma m ON m.id = z.id"));

    // worktotal has one row per order (unique makeid) and is indexed by workdate for listings by
    // day.
    run(c, QStringLiteral("CREATE TABLE worktotal (makeid VARCHAR(50) NOT NULL, starwork INTEGER, "
                          "endwork INTEGER, workdate {DATETIME}, sysid {ID})"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_worktotal_makeid ON worktotal(makeid)"));
    run(c, QStringLiteral("CREATE INDEX ix_worktotal_workdate ON worktotal(workdate)"));
    // workname holds an order's process list. The unique (makeid, workid) lets each process number
    // appear only once per order.
    run(c, QStringLiteral(
               "CREATE TABLE workname (makeid VARCHAR(50) NOT NULL, workid INTEGER, "
               "workname VARCHAR(50), price {MONEY}, maketotal INTEGER, makedate {DATETIME}, "
               "priceone {FLOAT}, pricetie {FLOAT}, lbiao {BIT} DEFAULT 0, deptname VARCHAR(50))"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_workname ON workname(makeid, workid)"));

    // kuanName and strock get no unique index, so repeated kuanhao or strockid values are
    // accepted. strock gets only a plain lookup index on strockid.
    run(c,
        QStringLiteral(
            "CREATE TABLE kuanName (id {ID}, kuanhao VARCHAR(50), kuanName VARCHAR(50), "
            "biaokuanName VARCHAR(50), Unit VARCHAR(10), gongshi VARCHAR(20), Money VARCHAR(20), "
            "Customer VARCHAR(50), beizhu VARCHAR(200), startwork VARCHAR(10), endwork "
            "VARCHAR(10))"));
    run(c, QStringLiteral(
               "CREATE TABLE strock (id {ID}, strockid VARCHAR(50), strockname VARCHAR(100), "
               "color VARCHAR(50), unit VARCHAR(20), strocklei VARCHAR(50), saleprice {MONEY}, "
               "inprice {MONEY}, outprice {MONEY}, highstock {DECIMAL}, lowstock {DECIMAL}, "
               "stock {DECIMAL}, pinpai VARCHAR(50), madempy VARCHAR(100), ordermade {DECIMAL}, "
               "madecountry VARCHAR(50), guigeunit VARCHAR(20), guige VARCHAR(50), "
               "barcode VARCHAR(50), beizhu VARCHAR(200))"));
    run(c, QStringLiteral("CREATE INDEX ix_strock_strockid ON strock(strockid)"));
}

}  // namespace

// Every unique index of this step is on a table the step creates, so no older database holds
// rows that could break one: there is nothing to settle.
void v3(db::Connection& c)
{
    // No table here carries a foreign key, and the views in orders read only tables that orders
    // itself creates, so these three groups do not depend on one another's order.
    personnel(c);
    organisation(c);
    orders(c);
}

}  // namespace schema::steps
