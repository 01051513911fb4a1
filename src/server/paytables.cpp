/*
 * Creates and drops the connection's temporary work tables for the pay screens. Each table has one
 * create/drop pair, and both use the same name constant. tempfyl and tempfyly take their amount
 * columns from kAmounts, while tempdate spells out its columns in its own order. The "{ID}" marker
 * is passed unchanged to Connection::createTempTable.
 */
#include "server/paytables.h"

#include "common/db.h"

namespace procs {

namespace {

// Scales: ticheng has four decimals, zilv2 three, and every other amount two. A change here
// reaches tempfyl and tempfyly but not tempdate, which has to be edited separately.
const char* const kAmounts =
    "jbgz NUMERIC(10,2), ticheng NUMERIC(10,4), workdate NUMERIC(10,2), allworktime "
    "NUMERIC(10,2), hsbt NUMERIC(10,2), kgj NUMERIC(10,2), jbss NUMERIC(10,2), zilv1 "
    "NUMERIC(10,2), xiaoji1 NUMERIC(10,2), xyts NUMERIC(10,2), zilv2 NUMERIC(10,3), xiaoji2 "
    "NUMERIC(10,2), kzf NUMERIC(10,2), khs NUMERIC(10,2), sfgz NUMERIC(10,2)";

const QString kFyl = QStringLiteral("tempfyl");
const QString kFyly = QStringLiteral("tempfyly");
const QString kDate = QStringLiteral("tempdate");
const QString kTmd = QStringLiteral("temptmd");

}  // namespace

void createTempFyl(db::Connection& c)
{
    c.createTempTable(kFyl, QStringLiteral("personnelid VARCHAR(50), personnelname VARCHAR(50), "
                                           "deptname VARCHAR(50), type VARCHAR(50), %1, yuefen "
                                           "SMALLINT, nianfen SMALLINT")
                                .arg(QString::fromLatin1(kAmounts)));
}

void dropTempFyl(db::Connection& c)
{
    c.dropTempTable(kFyl);
}

void createTempFyly(db::Connection& c)
{
    // tempfyly adds id and worktype around the shared kAmounts list. Everything else matches
    // tempfyl.
    c.createTempTable(kFyly, QStringLiteral("personnelid VARCHAR(50), id {ID}, personnelname "
                                            "VARCHAR(50), deptname VARCHAR(50), worktype "
                                            "VARCHAR(50), type VARCHAR(50), %1, yuefen SMALLINT, "
                                            "nianfen SMALLINT")
                                 .arg(QString::fromLatin1(kAmounts)));
}

void dropTempFyly(db::Connection& c)
{
    c.dropTempTable(kFyly);
}

void createTempDate(db::Connection& c)
{
    // The closing sheet keeps its own order: each subtotal before its rate.
    c.createTempTable(
        kDate,
        QStringLiteral("personnelid VARCHAR(50), id {ID}, personnelname VARCHAR(50), deptname "
                       "VARCHAR(50), jbgz NUMERIC(10,2), ticheng NUMERIC(10,4), workdate "
                       "NUMERIC(10,2), allworktime NUMERIC(10,2), hsbt NUMERIC(10,2), kgj "
                       "NUMERIC(10,2), jbss NUMERIC(10,2), xiaoji1 NUMERIC(10,2), zilv1 "
                       "NUMERIC(10,2), xyts NUMERIC(10,2), xiaoji2 NUMERIC(10,2), zilv2 "
                       "NUMERIC(10,3), kzf NUMERIC(10,2), khs NUMERIC(10,2), sfgz NUMERIC(10,2), "
                       "jiecunstr VARCHAR(20)"));
}

void dropTempDate(db::Connection& c)
{
    c.dropTempTable(kDate);
}

void createTempTmd(db::Connection& c)
{
    // temptmd holds only department names.
    c.createTempTable(kTmd, QStringLiteral("deptname VARCHAR(50)"));
}

void dropTempTmd(db::Connection& c)
{
    c.dropTempTable(kTmd);
}

}  // namespace procs
