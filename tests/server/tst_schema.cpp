/*
 * Checks schema creation, upgrade and refusal, and the content of the demo database, once per
 * global data row. Most tests open the main connection on a fresh database through open() and
 * close it in cleanup; freshDatabase(true) gives the demo variant. The upgrade and refusal tests
 * also open their own named connections. The demo tests cross-check stored rows against each other
 * and against the procs functions, e.g. that the month summary equals its employees' statement
 * lines. The constraint tests insert duplicate or out-of-range rows and expect a DbError. The last
 * tests read query plans and compare each backup table with its twin.
 */
#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/menucatalog.h"
#include "common/money.h"
#include "common/password.h"
#include "server/analysisprocs.h"
#include "server/dbadmin.h"
#include "server/paydetailprocs.h"
#include "server/payprocs.h"
#include "server/paytables.h"
#include "server/periodtables.h"
#include "server/progressprocs.h"
#include "server/schema.h"
#include "server/seed.h"
#include "support/testdb.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <QTest>

#include <algorithm>

using db::Connection;
using db::Query;

class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup() { Connection::main().close(); }

    void createsCurrentVersionWithBaseData();
    void catalogueMatchesTheMenu();
    void fixedCodesExist();
    void upgradesFromTheFirstVersion();
    void refusesNewerAndForeignDatabases();
    void createRefusesExistingData();
    void demoHasAClerkWithFewerRights();
    void demoOrdersAreConsistent();
    void demoCorrectionsAreLogged();
    void demoAttendance();
    void demoPayInputs();
    void demoProductionIsUnderWay();
    void demoLogisticsHasContent();
    void demoRoomWorkIsConsistent_data();
    void demoRoomWorkIsConsistent();
    void keysRefuseDuplicates_data();
    void keysRefuseDuplicates();
    void numberCountsAreUniquePerPrefixAndDay_data();
    void numberCountsAreUniquePerPrefixAndDay();
    void breakdownCellsAreChecked_data();
    void breakdownCellsAreChecked();
    void orderCostReadsTheProcessIndexAlone();
    void setViewsJoinTheirDictionaries();
    void backupTwinsMatch();

private:
    void open(const QString& text);
};

void TestSchema::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
}

// QVERIFY2 inside a helper only returns from the helper, so a failed open is recorded but the
// calling test keeps running.
void TestSchema::open(const QString& text)
{
    const auto parsed = db::parseConnectionString(text, QString());
    QString error;
    QVERIFY2(Connection::main().open(*parsed.settings, &error), qPrintable(error));
}

void TestSchema::createsCurrentVersionWithBaseData()
{
    open(testdb::freshDatabase());
    // A fresh database must store currentVersion, and checkVersion must agree.
    QCOMPARE(schema::storedVersion(Connection::main()), schema::currentVersion());
    QCOMPARE(dbadmin::checkVersion(Connection::main()), dbadmin::VersionCheck::Current);

    // user is quoted because it is a reserved word in PostgreSQL.
    Query user(QStringLiteral("SELECT password FROM \"user\" WHERE username='admin'"));
    user.exec();
    QVERIFY(user.next());
    const QString stored = user.value(0).toString();
    // The admin password is stored as a hash, and verification is case-sensitive.
    QVERIFY2(isPasswordHash(stored), "the first user's password is stored hashed");
    QVERIFY(verifyPassword(stored, QStringLiteral("admin")));
    QVERIFY(!verifyPassword(stored, QStringLiteral("Admin")));

    // The admin gets one enabled rights row for each catalogue entry.
    const int catalogue = Query(QStringLiteral("SELECT count(*) FROM caidanname")).scalar().toInt();
    QCOMPARE(Query(QStringLiteral(
                       "SELECT count(*) FROM setright WHERE username='admin' AND wetheruse=1"))
                 .scalar()
                 .toInt(),
             catalogue);
    QCOMPARE(Query(QStringLiteral("SELECT setdate FROM sysInfo")).scalar().toInt(), 25);
}

void TestSchema::catalogueMatchesTheMenu()
{
    open(testdb::freshDatabase());
    Query q(QStringLiteral("SELECT modelid, viewname FROM caidanname"));
    q.exec();
    QSet<QString> stored;
    while (q.next())
        stored.insert(QStringLiteral("%1 %2").arg(q.value(0).toInt()).arg(q.value(1).toString()));
    QSet<QString> menu;
    for (const CatalogueRow& row : menuCatalogue())
        menu.insert(QStringLiteral("%1 %2").arg(row.modelid).arg(row.viewname));
    QCOMPARE(stored, menu);
    QCOMPARE(int(menuCatalogue().size()), stored.size());  // no caption twice
    QVERIFY(menu.contains(QStringLiteral("0 货品资料")));
    QVERIFY(menu.contains(QStringLiteral("8 辅助工具")));
    QVERIFY(!menu.contains(QStringLiteral("0 颜色资料")));  // third level is not governed

    // Syncing again neither duplicates nor loses rows.
    seed::syncMenuCatalogue(Connection::main());
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM caidanname")).scalar().toInt(),
             menu.size());
}

void TestSchema::fixedCodesExist()
{
    open(testdb::freshDatabase());
    // Each of these label and typeid pairs must exist exactly once.
    const QList<QPair<QString, QString>> fixed = {{"waiqin", "10"},  {"waiqin", "11"},
                                                  {"waiqin", "9"},   {"waiqin", "12"},
                                                  {"gongxiu", "13"}, {"gongxiu", "15"}};
    for (const auto& [label, code] : fixed) {
        Query q(QStringLiteral("SELECT count(*) FROM ObjectType WHERE label=:l AND typeid=:t"));
        q.bind(QStringLiteral(":l"), label).bind(QStringLiteral(":t"), code);
        QVERIFY2(q.scalar().toInt() == 1, qPrintable(label + QLatin1Char(' ') + code));
    }
    // These labels only need at least one row each.
    for (const char* label :
         {"hunyin", "xuexing", "guanxi", "ACOM", "shougong", "gongzi", "jiangfa", "dept"}) {
        Query q(QStringLiteral("SELECT count(*) FROM ObjectType WHERE label=:l"));
        QVERIFY2(q.bind(QStringLiteral(":l"), label).scalar().toInt() > 0, label);
    }
}

void TestSchema::upgradesFromTheFirstVersion()
{
    // An empty database taken only to version 1; the third open argument is set for this
    // connection.
    const QString text = testdb::freshEmptyDatabase();
    {
        const auto parsed = db::parseConnectionString(text, QString());
        Connection c(QStringLiteral("old-client"));
        QString error;
        QVERIFY2(c.open(*parsed.settings, &error, true), qPrintable(error));
        schema::upgrade(c, 1);
        QCOMPARE(schema::storedVersion(c), 1);
        // sysInfo does not yet exist at version 1.
        QVERIFY(!c.tableExists(QStringLiteral("sysInfo")));
        // An older database as it was used: a user with a plain-text password.
        Query(QStringLiteral("INSERT INTO \"user\" VALUES('old', 'Secret')"), c).exec();
    }
    open(text);
    // The main connection is closed after the check, so upgradeDatabase opens the database from
    // its text alone.
    QCOMPARE(dbadmin::checkVersion(Connection::main()), dbadmin::VersionCheck::Older);
    Connection::main().close();

    QString error;
    QVERIFY2(dbadmin::upgradeDatabase(text, &error, QString()), qPrintable(error));
    open(text);
    QCOMPARE(schema::storedVersion(Connection::main()), schema::currentVersion());
    QVERIFY(Connection::main().tableExists(QStringLiteral("sysInfo")));
    // The upgrade fills the menu catalogue to its full size.
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM caidanname")).scalar().toInt(),
             int(menuCatalogue().size()));
    // The old user's plain-text password is left exactly as stored.
    QCOMPARE(Query(QStringLiteral("SELECT password FROM \"user\" WHERE username='old'"))
                 .scalar()
                 .toString(),
             QStringLiteral("Secret"));
    // Upgrading a current database changes nothing.
    QVERIFY2(dbadmin::upgradeDatabase(text, &error, QString()), qPrintable(error));
}

void TestSchema::refusesNewerAndForeignDatabases()
{
    const QString text = testdb::freshDatabase();
    open(text);
    // Stores a version one past the program's own.
    Query(QStringLiteral("UPDATE dbversion SET version=:v"))
        .bind(QStringLiteral(":v"), schema::currentVersion() + 1)
        .exec();
    int stored = 0;
    // checkVersion also returns the stored number through its out parameter, which versionMessage
    // then uses.
    QCOMPARE(dbadmin::checkVersion(Connection::main(), &stored), dbadmin::VersionCheck::Newer);
    QVERIFY(dbadmin::versionMessage(dbadmin::VersionCheck::Newer, stored)
                .contains(QStringLiteral("升级本程序")));
    // schema::upgrade throws on a newer database.
    QVERIFY_THROWS_EXCEPTION(db::DbError, schema::upgrade(Connection::main()));
    Connection::main().close();
    QString error;
    // upgradeDatabase reports the refusal through its bool result and a non-empty error text.
    QVERIFY(!dbadmin::upgradeDatabase(text, &error, QString()));
    QVERIFY(!error.isEmpty());

    // A database with tables of someone else's.
    const QString foreign = testdb::freshEmptyDatabase();
    {
        const auto parsed = db::parseConnectionString(foreign, QString());
        Connection c(QStringLiteral("other"));
        QVERIFY(c.open(*parsed.settings, &error, true));
        // A single unrelated table is enough for checkVersion to answer NotOurs; both upgrade and
        // create then refuse that database.
        c.execute(QStringLiteral("CREATE TABLE accounts (id INTEGER)"));
        QCOMPARE(dbadmin::checkVersion(c), dbadmin::VersionCheck::NotOurs);
    }
    QVERIFY(!dbadmin::upgradeDatabase(foreign, &error, QString()));
    QVERIFY(!dbadmin::createDatabase(foreign, false, &error, QString()));
}

void TestSchema::createRefusesExistingData()
{
    const QString text = testdb::freshDatabase();
    QString error;
    // createDatabase refuses a database that is already set up.
    QVERIFY(!dbadmin::createDatabase(text, false, &error, QString()));
    QVERIFY(!error.isEmpty());
    open(text);
    // After the refused create, the database still has just its one user.
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM \"user\"")).scalar().toInt(), 1);
}

void TestSchema::demoHasAClerkWithFewerRights()
{
    // The demo has two users: admin and a clerk.
    open(testdb::freshDatabase(true));
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM \"user\"")).scalar().toInt(), 2);
    Query denied(
        QStringLiteral("SELECT wetheruse FROM setright WHERE username='clerk' AND viewname=:v"));
    // The clerk's row for the user-management screen is disabled, while the order-entry row is
    // enabled.
    QCOMPARE(denied.bind(QStringLiteral(":v"), QStringLiteral("用户管理")).scalar().toInt(), 0);
    Query allowed(
        QStringLiteral("SELECT wetheruse FROM setright WHERE username='clerk' AND viewname=:v"));
    QCOMPARE(allowed.bind(QStringLiteral(":v"), QStringLiteral("订单录入")).scalar().toInt(), 1);
    QVERIFY(!Query(QStringLiteral("SELECT company FROM sysInfo")).scalar().toString().isEmpty());
}

void TestSchema::demoOrdersAreConsistent()
{
    open(testdb::freshDatabase(true));
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM zhdan")).scalar().toInt(), 8);
    // Three buyers and the two outside workshops.
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM customer")).scalar().toInt(), 5);
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM colortitle")).scalar().toInt(), 2);
    // Every order: breakdown sum = quantity, 20 to 60 processes numbered from 1, each priced from
    // a few fen to a few yuan, and a header matching the list.
    Query q(QStringLiteral(
        "SELECT z.makeid, z.makeidtotal, (SELECT sum(acount) FROM zhdanmx m WHERE "
        "m.makeid=z.makeid), "
        "(SELECT count(*) FROM workname w WHERE w.makeid=z.makeid), "
        "(SELECT min(price) FROM workname w WHERE w.makeid=z.makeid), "
        "(SELECT max(price) FROM workname w WHERE w.makeid=z.makeid), t.starwork, t.endwork "
        "FROM zhdan z JOIN worktotal t ON t.makeid=z.makeid"));
    q.exec();
    int orders = 0;
    while (q.next()) {
        ++orders;
        const QString makeid = q.value(0).toString();
        // Order numbers fit the seven-character limit that lot generation checks.
        QVERIFY2(makeid.size() <= 7, qPrintable(makeid));
        QCOMPARE(q.value(2).toInt(), q.value(1).toInt());
        QVERIFY(q.value(3).toInt() >= 20 && q.value(3).toInt() <= 60);
        // Money units are ten-thousandths of a yuan, so 100 units is a fen and 50000 is five yuan.
        QVERIFY(Money::fromVariant(q.value(4)).units() >= 100);    // at least a fen
        QVERIFY(Money::fromVariant(q.value(5)).units() <= 50000);  // at most 5 yuan
        QCOMPARE(q.value(6).toInt(), 1);
        QCOMPARE(q.value(7).toInt(), q.value(3).toInt());
    }
    QCOMPARE(orders, 8);
    // Two orders are cut: three lots, one of a single size and one of eight.
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM cutlot")).scalar().toInt(), 3);
    QCOMPARE(Query(QStringLiteral(
                       "SELECT count(DISTINCT sizename) FROM printmakeid WHERE makeid='XK2601'"))
                 .scalar()
                 .toInt(),
             8);
    // Coupons equal the sum over bundles of their order's process count, one coupon per bundle and
    // process.
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM printout")).scalar().toInt(),
             Query(QStringLiteral("SELECT sum((SELECT count(*) FROM workname w WHERE "
                                  "w.makeid=p.makeid)) FROM printmakeid p"))
                 .scalar()
                 .toInt());
    // Every demo lot consumed its lay records.
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM work")).scalar().toInt(), 0);
}

// The demo's corrections went through the checked correction: each corrected record is marked,
// each log row holds values that differ from the record's now, and the deleted record is gone.
void TestSchema::demoCorrectionsAreLogged()
{
    open(testdb::freshDatabase(true));
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM changmakeid WHERE kind='修改'"))
                 .scalar()
                 .toInt(),
             3);
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM countmakeid WHERE editbill='yes'"))
                 .scalar()
                 .toInt(),
             3);
    // Joined on bill, a logged row equal to the current record in amount, process and date would
    // drop the count below 3.
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM changmakeid l JOIN countmakeid r ON "
                                  "r.bill=l.bill WHERE l.kind='修改' AND r.editbill='yes' AND "
                                  "(r.amount<>l.amount OR r.workid<>l.workid OR "
                                  "r.makedate<>l.makedate)"))
                 .scalar()
                 .toInt(),
             3);
    // The deletion's bill must no longer be in countmakeid.
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM changmakeid l WHERE l.kind='删除' AND NOT "
                                  "EXISTS (SELECT 1 FROM countmakeid r WHERE r.bill=l.bill)"))
                 .scalar()
                 .toInt(),
             1);
}

// The demo's attendance: a day shift and a night shift across midnight, a combination per
// department, every employee scheduled Monday to Saturday over two accounting periods, two
// clocks, and the previous period's punches of scheduled days only, with a few missing and late.
void TestSchema::demoAttendance()
{
    open(testdb::freshDatabase(true));
    // The SQL goes through fromUtf8 so that the Chinese literals in the queries arrive intact.
    const auto count = [](const char* sql) {
        return Query(QString::fromUtf8(sql)).scalar().toInt();
    };
    QCOMPARE(count("SELECT count(*) FROM daytype"), 2);
    // Times are compared as stored text, so the form "7:00:00", without a leading zero, matters.
    QCOMPARE(count("SELECT count(*) FROM datime d JOIN daytype t ON t.bcID=d.bcID WHERE "
                   "t.bcname='夜班' AND d.kuatian=1 AND d.shangban='20:00:00' AND "
                   "d.xiaban='7:00:00'"),
             1);
    QCOMPARE(count("SELECT count(*) FROM zhtitle"), 3);
    // Every employee appears in the schedule.
    QCOMPARE(count("SELECT count(DISTINCT personnelid) FROM paiban"),
             count("SELECT count(*) FROM personnel"));
    // Nobody works on Sundays: no schedule row falls on one.
    Query days(QStringLiteral("SELECT DISTINCT pdate FROM paiban"));
    days.exec();
    int scheduledDays = 0;
    while (days.next()) {
        ++scheduledDays;
        QVERIFY(days.date(QStringLiteral("pdate")).dayOfWeek() != Qt::Sunday);
    }
    // At least 40 distinct days, in line with Monday to Saturday across two periods.
    QVERIFY(scheduledDays >= 40);
    // The gate and workshop clocks; the canteen's clock is the pay inputs'.
    QCOMPARE(count("SELECT count(*) FROM kaname WHERE shoufan = 0"), 2);
    // Punches on clock "03" are left out, so only gate and workshop punches count.
    const int punches = count("SELECT count(*) FROM kaoqinshuju WHERE kanumber <> '03'");
    QVERIFY(punches > 1000);
    // Every punch's card number belongs to an employee.
    QCOMPARE(count("SELECT count(*) FROM kaoqinshuju k WHERE NOT EXISTS (SELECT 1 FROM "
                   "personnel p WHERE p.kardNO=k.kaNO)"),
             0);
    // Late clock-ins on the day shift (after 8:00), and punches missing from the full count.
    Query morning(
        QStringLiteral("SELECT kadateTime FROM kaoqinshuju k JOIN personnel p ON "
                       "p.kardNO=k.kaNO WHERE p.deptname<>'后整部' AND k.kanumber <> '03'"));
    morning.exec();
    int late = 0;
    while (morning.next()) {
        const QTime t = morning.dateTime(QStringLiteral("kadateTime")).time();
        // Only punches between 8:00 and 9:00 count as late, so later punches such as clock-outs
        // are not taken for late arrivals.
        if (t > QTime(8, 0) && t < QTime(9, 0)) ++late;
    }
    QVERIFY(late > 0);
    // The bound is the full punch count over the scheduled days up to the last punch: 2 per day
    // for the 后整夜班 combination and 4 for the others. Falling below it shows that some punches are
    // missing.
    QVERIFY(punches < count("SELECT sum(CASE WHEN s.zhname='后整夜班' THEN 2 ELSE 4 END) FROM "
                            "paiban s WHERE s.pdate IN (SELECT DISTINCT pdate FROM paiban "
                            "WHERE pdate <= (SELECT max(kadateTime) FROM kaoqinshuju))"));
    QVERIFY(punches > 1000);
    // Attendance is processed: late clock-ins, a day of leave (two periods), a day of field work
    // counted as worked, the cutting room's registered overtime and a stoppage of the night.
    QVERIFY(count("SELECT count(*) FROM kqslot") > 500);
    QCOMPARE(count("SELECT count(*) FROM kqmatch"), count("SELECT count(*) FROM kqslot"));
    QVERIFY(count("SELECT count(*) FROM kqslot WHERE late > 0") > 0);
    QCOMPARE(count("SELECT count(*) FROM kqslot WHERE excode = '12' AND Ytotal = 0"), 2);
    QCOMPARE(count("SELECT count(*) FROM kqslot WHERE excode = '11' AND total = 240"), 2);
    QVERIFY(count("SELECT count(*) FROM kqslot WHERE jiaban = 1 AND total > 0") > 0);
    QVERIFY(count("SELECT count(*) FROM kqslot WHERE excode = '15'") > 0);
}

void TestSchema::demoPayInputs()
{
    open(testdb::freshDatabase(true));
    const auto count = [](const char* sql) {
        return Query(QString::fromUtf8(sql)).scalar().toInt();
    };
    QCOMPARE(count("SELECT count(*) FROM gzlabel WHERE biao = 0"), 3);
    QCOMPARE(count("SELECT count(*) FROM zhiweitc z JOIN zhiwei p ON p.zhiweiid = z.zhiweiid "
                   "JOIN gzlabel g ON g.sysid = z.sysid"),
             7);
    QCOMPARE(count("SELECT count(*) FROM jiangfa j JOIN personnel p ON p.personnelid = "
                   "j.personnelid"),
             5);
    QCOMPARE(count("SELECT count(*) FROM shuidian"), 1);
    QCOMPARE(count("SELECT count(*) FROM shoufan WHERE cmoney > 0"), 4);
    // One sheet row per employee, all of one month, each subtotal and total as the sheet
    // computes it.
    QCOMPARE(count("SELECT count(*) FROM fyl"), count("SELECT count(*) FROM personnel"));
    QCOMPARE(count("SELECT count(DISTINCT nianfen * 100 + yuefen) FROM fyl"), 1);
    Query sheet(
        QStringLiteral("SELECT workdate, jbss, allworktime, zilv1, xiaoji1, xyts, zilv2, "
                       "xiaoji2 FROM fyl"));
    sheet.exec();
    while (sheet.next()) {
        const auto m = [&](int i) { return Money::fromVariant(sheet.value(i)); };
        // allworktime must equal workdate × 8 plus jbss; e.g. 26 and 10 give 26 × 8 + 10 = 218.
        QCOMPARE(m(2), m(0).times(Money::fromString(QStringLiteral("8")), 2) + m(1));
        QCOMPARE(m(4), m(1).times(m(3), 2));
        QCOMPARE(m(7), m(5).times(m(6), 2));
    }
    // Meals at the canteen clock, none of them taken for attendance: breakfasts swiped from
    // 7:30 fall in the clock-in window, but every clock-in is a gate punch (from 7:45).
    QVERIFY(count("SELECT count(*) FROM kaoqinshuju WHERE kanumber = '03'") > 500);
    // substr from position 12 for 5 characters takes HH:MM out of the "YYYY-MM-DD HH:MM…" text, so
    // both engines compare clock time.
    QVERIFY(count("SELECT count(*) FROM kaoqinshuju WHERE kanumber = '03' AND "
                  "substr(CAST(kadateTime AS VARCHAR(30)), 12, 5) BETWEEN '07:30' AND '07:44'") >
            0);
    QCOMPARE(count("SELECT count(*) FROM kqmatch WHERE substr(CAST(inpunch AS VARCHAR(30)), 12, "
                   "5) BETWEEN '07:00' AND '07:44'"),
             0);
    // The previous period's month is computed and closed: a pay sheet row and a closed row for
    // every employee, everyone who handed in pieces paid for them, and nobody's pay below zero
    // (the canteen and the dormitory do not eat a month's wage). The orders it sewed are
    // finished: every process collected exactly its quantity, never more.
    const Period before = PreviousAccountingPeriod();
    // In one pass, counts the month's sheet rows, those with a positive wage and those with a
    // negative TOTAL.
    Query paid(
        QStringLiteral("SELECT count(*), sum(CASE WHEN wage > 0 THEN 1 ELSE 0 END), sum(CASE WHEN "
                       "TOTAL < 0 THEN 1 ELSE 0 END) FROM gongzibiao WHERE pyear = :y AND "
                       "pmonth = :m"));
    // The previous period's month is identified by the year and month of its end date.
    paid.bind(QStringLiteral(":y"), before.end.year())
        .bind(QStringLiteral(":m"), before.end.month())
        .exec();
    QVERIFY(paid.next());
    QCOMPARE(paid.value(0).toInt(), count("SELECT count(*) FROM personnel"));
    // Employees with a positive piece wage must be exactly those with records in (start, end]; the
    // start day itself belongs to the period before.
    QCOMPARE(paid.value(1).toInt(),
             Query(QStringLiteral("SELECT count(DISTINCT personnelid) FROM countmakeid WHERE "
                                  "makedate > :s AND makedate <= :e"))
                 .bind(QStringLiteral(":s"), before.start)
                 .bind(QStringLiteral(":e"), before.end)
                 .scalar()
                 .toInt());
    QCOMPARE(paid.value(2).toInt(), 0);
    const char* shipped = "w.makeid IN ('SH2512', 'XK2512', 'TX2512')";
    // Every process of the three shipped orders must have collected exactly its maketotal; a
    // process with no records gives a NULL sum and fails the equality.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM workname w WHERE %1 AND (SELECT "
                                  "SUM(amount) FROM countmakeid r WHERE r.makeid = w.makeid AND "
                                  "r.workid = w.workid) = w.maketotal")
                       .arg(QLatin1String(shipped))
                       .toUtf8()
                       .constData()),
             count(QStringLiteral("SELECT count(*) FROM workname w WHERE %1")
                       .arg(QLatin1String(shipped))
                       .toUtf8()
                       .constData()));
    QVERIFY(count("SELECT count(*) FROM workname w WHERE w.makeid IN ('SH2512', 'XK2512', "
                  "'TX2512')") > 60);
    // Across all orders, no process collected more than its total; a NULL sum fails the comparison
    // and is not counted.
    QCOMPARE(count("SELECT count(*) FROM workname w WHERE (SELECT SUM(amount) FROM countmakeid r "
                   "WHERE r.makeid = w.makeid AND r.workid = w.workid) > w.maketotal"),
             0);
    paid.raw().finish();  // an open read keeps SQLite from dropping the work tables below
    // The closed month holds one backed-up row per employee.
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM bakgzb WHERE nan = :y AND yue = :m"))
                 .bind(QStringLiteral(":y"), before.end.year())
                 .bind(QStringLiteral(":m"), before.end.month())
                 .scalar()
                 .toInt(),
             count("SELECT count(*) FROM personnel"));

    // The month's summary adds up to its employees' statements: each employee's piece lines,
    // rounded once, and hourly lines make their 计件 and 计时; the summary's total is the pay
    // sheet's piece and hourly wages; the closed month holds the sheet's net pay.
    Connection& c = Connection::main();
    // The summary is computed with these temporary tables present, temptmd filled with every
    // department; both are dropped at the end in reverse order.
    procs::createTempTmd(c);
    procs::createTempFyly(c);
    Query(QStringLiteral("INSERT INTO temptmd(deptname) SELECT deptname FROM dept")).exec();
    const QList<procs::SummaryRow> summary =
        procs::gongzitongjihuizong(c, before.start, before.end, std::nullopt, std::nullopt);
    QVERIFY(!summary.isEmpty());
    Money summaryTotal;
    for (const procs::SummaryRow& row : summary) {
        Money piece;
        for (const procs::PieceLine& line : procs::gerengongzimingxi(
                 c, before.start, before.end, row.personnelid, std::nullopt, std::nullopt))
            piece += line.total;
        Money hourly;
        for (const procs::HourLine& line : procs::hourLines(c, before, row.personnelid))
            hourly += line.total;
        // Rounding is done once on the summed lines, not per line: e.g. lines of 0.333 and 0.333
        // sum to 0.666, which rounds to 0.67, whereas rounding each line first would give 0.66.
        QCOMPARE(piece.roundedToCents(), row.piece);
        QCOMPARE(hourly.roundedToCents(), row.hourly);
        QCOMPARE(row.piece + row.hourly, row.total);
        summaryTotal += row.total;
    }
    // Binds the previous period's year and month, then adds up every result column, so one helper
    // serves both the two-column wage query and the one-column net query.
    const auto sumOf = [&](const QString& sql) {
        Query q(sql);
        q.bind(QStringLiteral(":y"), before.end.year())
            .bind(QStringLiteral(":m"), before.end.month())
            .exec();
        Money total;  // every column of every row
        while (q.next())
            for (int i = 0; i < q.raw().record().count(); ++i)
                total += Money::fromVariant(q.value(i));
        return total;
    };
    // COALESCE makes a missing wage or hourly wage count as zero.
    QCOMPARE(sumOf(QStringLiteral("SELECT COALESCE(wage, 0), COALESCE(timewage, 0) FROM "
                                  "gongzibiao WHERE pyear = :y AND pmonth = :m")),
             summaryTotal);
    Money sheetNet;
    // The net pay rebuilt from buildMonthSheet must equal what the closed month stored.
    for (const procs::PaySheetRow& row :
         procs::buildMonthSheet(c, before.end.year(), before.end.month()))
        sheetNet += row.sfgz;
    QCOMPARE(sumOf(QStringLiteral("SELECT sfgz FROM bakgzb WHERE nan = :y AND yue = :m")),
             sheetNet);
    procs::dropTempFyly(c);
    procs::dropTempTmd(c);
}

// The demo's production: 生产监控 opens on the current accounting period and lists every order;
// the trousers' lot is collected on every process by coupon, 开后袋 alone furthest behind (the
// bottleneck) and holding back the sewing stage; the jacket's first processes are keyed by hand;
// the lots give colour tables and finished pieces.
void TestSchema::demoProductionIsUnderWay()
{
    open(testdb::freshDatabase(true));
    Connection& c = Connection::main();
    const Period period = AccountingPeriod();
    const QList<procs::OrderStages> orders =
        procs::sp_type(c, QDateTime(period.start, QTime(0, 0)), QDateTime(period.end, QTime(0, 0)));
    // Every order under way; those shipped before the period are not.
    QCOMPARE(orders.size(), Query(QStringLiteral("SELECT count(*) FROM zhdan WHERE saledate >= :s"))
                                .bind(QStringLiteral(":s"), period.start)
                                .scalar()
                                .toInt());

    const QList<procs::ProcessProgress> trousers = procs::productionProgress(c, "XK2601");
    QVERIFY(trousers.size() > 20);
    QStringList lowest;
    // 2 is above any share, as long as finish does not exceed maketotal, so the first process
    // always sets the minimum.
    double lowestShare = 2;
    qint64 behind = -1;
    for (const procs::ProcessProgress& p : trousers) {
        QVERIFY2(p.finish > 0, qPrintable(p.workname));
        const double share = double(p.finish) / double(p.maketotal);
        // Shares within 1e-9 of each other count as ties; a tie adds a second name, which fails
        // the comparison below.
        if (share < lowestShare - 1e-9) {
            lowestShare = share;
            lowest = QStringList{p.workname};
            behind = p.finish;
        } else if (share < lowestShare + 1e-9) {
            lowest << p.workname;
        }
    }
    // 开后袋 alone must be furthest behind.
    QCOMPARE(lowest, QStringList{QStringLiteral("开后袋")});
    for (const procs::OrderStages& o : orders)
        if (o.makeid == QLatin1String("XK2601")) {
            // The sewing stage's crew value equals the bottleneck's finished pieces, and cutting's
            // is higher.
            QCOMPARE(o.sewing.crew, behind);
            QVERIFY(o.cutting.crew > o.sewing.crew);
        }

    const QList<procs::ProcessProgress> jacket = procs::productionProgress(c, "JK2601");
    QVERIFY(!jacket.isEmpty());
    // The first process has pieces and the last has none.
    QVERIFY(jacket.first().finish > 0);
    QCOMPARE(jacket.last().finish, qint64(0));
    // Hand-keyed records are the ones without a barcode.
    QVERIFY(Query(QStringLiteral("SELECT count(*) FROM countmakeid WHERE makeid='JK2601' AND "
                                 "barcode IS NULL"))
                .scalar()
                .toInt() > 0);

    const procs::ResultTable pivot = procs::progressByDepartment(c, "XK2601");
    for (const char* dept : {"裁床部", "车缝部", "后整部"})
        QVERIFY2(pivot.columns.contains(QString::fromUtf8(dept)), dept);

    // The last cell of the last row must equal the order's total bundle pieces, so the colour
    // table ends with the grand total.
    for (const char* makeid : {"SH2601", "XK2601"}) {
        const procs::ResultTable colours =
            procs::sp_sematj(c, makeid, QStringLiteral("统计全部"), 2);
        QVERIFY2(colours.rows.size() > 1, makeid);
        QCOMPARE(colours.rows.last().last().toLongLong(),
                 Query(QStringLiteral("SELECT SUM(amount) FROM printmakeid WHERE makeid=:m"))
                     .bind(QStringLiteral(":m"), QString::fromLatin1(makeid))
                     .scalar()
                     .toLongLong());
    }
    QVERIFY(!procs::finishedByColourSize(c, "XK2601", std::nullopt).isEmpty());
}

// The demo's logistics: every analysis opens with rows on its screen's default inputs, the order
// cost shows outsourced and in-house money, shipments fall inside the current period, and the
// document numbers are unique, in their layout, each held by its document.
void TestSchema::demoLogisticsHasContent()
{
    open(testdb::freshDatabase(true));
    Connection& c = Connection::main();
    const Period period = AccountingPeriod();
    const QDate today = QDate::currentDate();

    QVERIFY(!procs::sp_zhdanfenxi(c, period.start, period.end).isEmpty());
    QVERIFY(!procs::SP_zhdantisheng(c, period.start, period.end).isEmpty());
    QVERIFY(
        !procs::sp_zhidanfx(c, QStringLiteral("XK2601"), 1, QStringLiteral("d")).rows.isEmpty());
    QVERIFY(!procs::sp_customer(c, QStringLiteral("远东制衣进出口公司"), period.start, period.end)
                 .isEmpty());
    QVERIFY(!procs::sp_dayreport(c, today).isEmpty());
    QVERIFY(!procs::sp_monthreport(c, period.start, period.end).isEmpty());
    QVERIFY(!procs::SP_dingdancheck(c).isEmpty());
    // Shipments with saledate in [start, end): exactly two.
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM salecloth WHERE saledate >= :a AND "
                                  "saledate < :b"))
                 .bind(QStringLiteral(":a"), period.start)
                 .bind(QStringLiteral(":b"), period.end)
                 .scalar()
                 .toInt(),
             2);

    const QList<procs::OrderCost> costs = procs::SP_dingdancb(c);
    // At least one order must have both wfmoney and bcmoney above zero.
    const bool outsourcedAndInHouse = std::any_of(
        costs.begin(), costs.end(),
        [](const procs::OrderCost& o) { return Money() < o.wfmoney && Money() < o.bcmoney; });
    QVERIFY(outsourcedAndInHouse);

    // Every number once, prefix + day + four digits, and each one held by a document.
    Query numbers(QStringLiteral("SELECT Numbercode FROM Numbercode"));
    numbers.exec();
    // Prefix, an eight-digit day, then a four-digit count; e.g. WF, the day's eight digits, then
    // 0001.
    const QRegularExpression layout(QStringLiteral("^(WF|FH|XS|ST)\\d{8}\\d{4}$"));
    int count = 0;
    while (numbers.next()) {
        ++count;
        QVERIFY2(layout.match(numbers.value(0).toString()).hasMatch(),
                 qPrintable(numbers.value(0).toString()));
    }
    // The four document tables together hold as many rows as Numbercode holds numbers.
    QCOMPARE(Query(QStringLiteral("SELECT (SELECT count(*) FROM wfdan) + (SELECT count(*) FROM "
                                  "wfbdan) + (SELECT count(*) FROM store) + (SELECT count(*) FROM "
                                  "salecloth)"))
                 .scalar()
                 .toInt(),
             count);
    // Breakdown rows refer to exactly as many distinct document numbers as Numbercode holds.
    QCOMPARE(Query(QStringLiteral("SELECT count(DISTINCT sysdan) FROM wfdanmx")).scalar().toInt(),
             count);
}

void TestSchema::demoRoomWorkIsConsistent_data()
{
    // Each statement gives two factors, their stored total and the entry's time.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("toCents");    // the total is rounded half up to the cent
    QTest::addColumn<QString>("people");  // rows whose employee is stored as in personnel
    // Each people query must count every row of its statement. For the sample room it counts
    // distinct kuanhao, so every row needs its own kuanhao.
    QTest::newRow("cutting-room points")
        << "SELECT fengshu, worktime, totalprice, sintime FROM caichuang" << false
        << "SELECT count(*) FROM caichuang t JOIN personnel p ON p.personnelid=t.personnelid "
           "AND p.personnelname=t.personnelname AND p.deptname=t.deptname";
    QTest::newRow("sample-room pieces") << "SELECT jiashu, price, total, sintime FROM banfang"
                                        << false << "SELECT count(DISTINCT kuanhao) FROM banfang";
    // A cutting sheet must match its order's number, name and quantity.
    QTest::newRow("cutting sheets")
        << "SELECT shuliang, price, total, sintime FROM gongjiachuang" << false
        << "SELECT count(*) FROM gongjiachuang g JOIN zhdan z ON z.makeid=g.danhao "
           "AND z.makeidname=g.mingcheng AND z.makeidtotal=g.shuliang";
    QTest::newRow("hourly work")
        << "SELECT worktime, price, total, sintime FROM workertime" << true
        << "SELECT count(*) FROM workertime t JOIN personnel p ON p.personnelid=t.personnelid "
           "AND p.personnelname=t.personnelname AND p.deptname=t.deptname";
}

void TestSchema::demoRoomWorkIsConsistent()
{
    QFETCH(QString, sql);
    QFETCH(bool, toCents);
    QFETCH(QString, people);
    open(testdb::freshDatabase(true));
    const Period period = AccountingPeriod();
    const Period before = PreviousAccountingPeriod();
    Query q(sql);
    q.exec();
    int rows = 0;
    while (q.next()) {
        ++rows;
        const Money a = Money::fromVariant(q.value(0));
        const Money b = Money::fromVariant(q.value(1));
        const qint64 product = a.units() * b.units();  // in 10^-8 yuan
        const Money total = Money::fromVariant(q.value(2));
        // Hours and price have two decimals, so product/10000 is the exact total in units, and +50
        // followed by /100*100 rounds it half up to a cent. E.g. 8.50 × 12.35: 85000 × 123500 =
        // 10497500000, /10000 = 1049750, +50 = 1049800, /100*100 = 1049800, which is 104.98.
        if (toCents) {
            // Hours and price carry 2 places; the total is their product, half up to the cent.
            QCOMPARE(a.units() % 100, 0);
            QCOMPARE(b.units() % 100, 0);
            QCOMPARE(total, Money::fromUnits((product / 10000 + 50) / 100 * 100));
        } else {
            // The other tables keep the exact product, which must need no more than four decimals;
            // e.g. 3 × 1.2345 gives 30000 × 12345 = 370350000, /10000 = 37035, which is 3.7035.
            QCOMPARE(product % 10000, 0);
            QCOMPARE(total, Money::fromUnits(product / 10000));
        }
        QVERIFY(total.units() > 0);
        // In today's accounting period, after its first day (the last of the period before);
        // the closed demo month's hourly work in the period before.
        const QDate day = db::toDateTime(q.value(3)).date();
        QVERIFY2(
            (day > period.start && day <= period.end) || (day > before.start && day <= before.end),
            qPrintable(day.toString()));
    }
    // At least three rows, so the checks are not passing on an empty table.
    QVERIFY(rows >= 3);
    QCOMPARE(Query(people).scalar().toInt(), rows);
}

void TestSchema::keysRefuseDuplicates_data()
{
    // Each statement runs twice on a fresh database, and only the second run may fail. The first
    // sits outside the try, so each row must be valid on its own.
    QTest::addColumn<QString>("insert");
    QTest::newRow("employee number") << "INSERT INTO personnel(personnelid) VALUES('A01')";
    QTest::newRow("order number") << "INSERT INTO zhdan(makeid) VALUES('D001')";
    QTest::newRow("customer name") << "INSERT INTO customer(customer) VALUES('华联')";
    QTest::newRow("colour/size set name") << "INSERT INTO colortitle(kuangname) VALUES('T恤')";
    QTest::newRow("colour name") << "INSERT INTO color(color, colorname) VALUES('01', '红')";
    QTest::newRow("size") << "INSERT INTO ma(ma) VALUES('XL')";
    QTest::newRow("process number of an order")
        << "INSERT INTO workname(makeid, workid) VALUES('D001', 3)";
    QTest::newRow("process-list header")
        << "INSERT INTO worktotal(makeid, starwork, endwork) VALUES('D001', 1, 9)";
    QTest::newRow("document number, typed")
        << "INSERT INTO Numbercode(Numbercode) VALUES('WF202612130001')";
    QTest::newRow("document number, handed out")
        << "INSERT INTO Numbercode(Numbercode, sttable, stdate, seq) "
           "VALUES('WF202612130001', 'WF', '2026-12-13', 1)";
    QTest::newRow("outsourcing document") << "INSERT INTO wfdan(sysdan) VALUES('WF202612130001')";
    QTest::newRow("return document") << "INSERT INTO wfbdan(sysdan) VALUES('FH202612130001')";
    QTest::newRow("warehouse receipt") << "INSERT INTO store(sysdan) VALUES('ST202612130001')";
    QTest::newRow("shipment") << "INSERT INTO salecloth(sysdan) VALUES('XS202612130001')";
    QTest::newRow("breakdown cell") << "INSERT INTO wfdanmx(sysdan, color, ma, acount, wflx) "
                                       "VALUES('WF202612130001', '红', 'S', 10, 0)";
    QTest::newRow("backed-up month") << "INSERT INTO bakyue(nan, yue) VALUES(2026, 3)";
    QTest::newRow("backed-up record")
        << "INSERT INTO bak_countmakeid(nan, yue, bill, makeid) VALUES(2026, 3, 7, 'D001')";
    QTest::newRow("backed-up hours")
        << "INSERT INTO bak_workertime(nan, yue, id) VALUES(2026, 3, 7)";
    QTest::newRow("rights row")
        << "INSERT INTO setright(username, viewname, wetheruse) VALUES('zz', '订单录入', 1)";
}

void TestSchema::keysRefuseDuplicates()
{
    QFETCH(QString, insert);
    open(testdb::freshDatabase());
    Query(insert).exec();
    try {
        Query(insert).exec();
        QFAIL("the second row must be refused");
    } catch (const db::DbError& e) {
        // Any other DbError, such as a failed check constraint, fails the row.
        QVERIFY2(e.isUniqueViolation(), qPrintable(e.message()));
    }
}

void TestSchema::numberCountsAreUniquePerPrefixAndDay_data()
{
    // The first insert always takes prefix WF, day and count 1. A second row with the same prefix,
    // day and count is refused even when its text differs. Another prefix or day is accepted, and
    // rows with NULL counts never clash.
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("refused");
    QTest::newRow("the same count, another text") << "'WF-0001', 'WF', '2026-12-13', 1" << true;
    QTest::newRow("another prefix") << "'FH202612130001', 'FH', '2026-12-13', 1" << false;
    QTest::newRow("another day") << "'WF202612140001', 'WF', '2026-12-14', 1" << false;
    QTest::newRow("a typed number, no count") << "'WF-0001', NULL, NULL, NULL" << false;
}

void TestSchema::numberCountsAreUniquePerPrefixAndDay()
{
    QFETCH(QString, second);
    QFETCH(bool, refused);
    open(testdb::freshDatabase());
    const QString insert =
        QStringLiteral("INSERT INTO Numbercode(Numbercode, sttable, stdate, seq) VALUES(%1)");
    Query(insert.arg(QStringLiteral("'WF202612130001', 'WF', '2026-12-13', 1"))).exec();
    try {
        Query(insert.arg(second)).exec();
        // Reaching here means the second insert went through, which only the rows not marked
        // refused allow.
        QVERIFY(!refused);
    } catch (const db::DbError& e) {
        QVERIFY2(refused && e.isUniqueViolation(), qPrintable(e.message()));
    }
}

void TestSchema::breakdownCellsAreChecked_data()
{
    QTest::addColumn<QString>("values");  // acount, wflx
    QTest::addColumn<bool>("refused");
    // acount may be zero but not negative, and wflx must lie between 0 and 3.
    QTest::newRow("no pieces") << "0, 0" << false;
    QTest::newRow("negative pieces") << "-1, 0" << true;
    QTest::newRow("the last kind") << "5, 3" << false;
    QTest::newRow("an unknown kind") << "5, 4" << true;
    QTest::newRow("a negative kind") << "5, -1" << true;
}

void TestSchema::breakdownCellsAreChecked()
{
    QFETCH(QString, values);
    QFETCH(bool, refused);
    open(testdb::freshDatabase());
    try {
        Query(QStringLiteral("INSERT INTO wfdanmx(sysdan, color, ma, acount, wflx) "
                             "VALUES('WF202612130001', '红', 'S', %1)")
                  .arg(values))
            .exec();
        QVERIFY(!refused);
    } catch (const db::DbError& e) {
        // A failed check shows as ErrorCode::Constraint, not as a unique violation.
        QVERIFY2(refused && e.code() == db::ErrorCode::Constraint, qPrintable(e.message()));
    }
}

// An order's cost sums the collected pieces per order, process and price: the index holds all
// four columns in that order, so the sum needs neither the table nor a sort.
void TestSchema::orderCostReadsTheProcessIndexAlone()
{
    open(testdb::freshDatabase());
    Connection& c = Connection::main();
    // The transaction keeps SET LOCAL limited to this test on PostgreSQL.
    db::Transaction tx(c);
    // Turning off sequential scans makes the planner use the index even on the tiny fresh table,
    // where a plain scan would otherwise be cheaper.
    if (!c.dialect().isSQLite()) c.execute(QStringLiteral("SET LOCAL enable_seqscan = off"));
    // SQLite needs EXPLAIN QUERY PLAN, while PostgreSQL takes plain EXPLAIN.
    Query plan(QStringLiteral("EXPLAIN %1SELECT makeid, workid, price, SUM(amount) FROM "
                              "countmakeid GROUP BY makeid, workid, price ORDER BY makeid, "
                              "workid, price")
                   .arg(c.dialect().isSQLite() ? QStringLiteral("QUERY PLAN ") : QString()));
    plan.exec();
    QStringList lines;
    while (plan.next()) lines << plan.value(c.dialect().isSQLite() ? 3 : 0).toString();
    const QString text = lines.join(QLatin1Char('\n'));
    if (c.dialect().isSQLite()) {
        // No TEMP B-TREE means SQLite needed no sort for the GROUP BY or the ORDER BY.
        QVERIFY2(text.contains(QLatin1String("COVERING INDEX ix_countmakeid_process")),
                 qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("TEMP B-TREE")), qPrintable(text));
    } else {
        QVERIFY2(text.contains(QLatin1String("Index Only Scan using ix_countmakeid_process")),
                 qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("Sort")), qPrintable(text));
    }
}

void TestSchema::setViewsJoinTheirDictionaries()
{
    open(testdb::freshDatabase());
    Query(QStringLiteral("INSERT INTO color(color, colorname) VALUES('01', '红'), ('02', '蓝')"))
        .exec();
    Query(QStringLiteral("INSERT INTO ma(ma) VALUES('S'), ('M'), ('L')")).exec();
    Query(QStringLiteral("INSERT INTO colortitle(kuangname) VALUES('套装')")).exec();
    const int kid = Query(QStringLiteral("SELECT kid FROM colortitle")).scalar().toInt();
    Query(QStringLiteral("INSERT INTO colorzu(kid, sysid) SELECT :k, sysid FROM color"))
        .bind(QStringLiteral(":k"), kid)
        .exec();
    // M is left out of the set, so the view must return only the member sizes: S, then L, by id.
    Query(QStringLiteral("INSERT INTO mazu(kid, id) SELECT :k, id FROM ma WHERE ma<>'M'"))
        .bind(QStringLiteral(":k"), kid)
        .exec();
    // Both colours must come back joined to the set.
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM vm_colorzu WHERE kid=:k"))
                 .bind(QStringLiteral(":k"), kid)
                 .scalar()
                 .toInt(),
             2);
    Query sizes(QStringLiteral("SELECT ma FROM vm_mazu WHERE kid=:k ORDER BY id"));
    sizes.bind(QStringLiteral(":k"), kid).exec();
    QStringList names;
    while (sizes.next()) names << sizes.value(0).toString();
    QCOMPARE(names, (QStringList{QStringLiteral("S"), QStringLiteral("L")}));
}

void TestSchema::backupTwinsMatch()
{
    // The month backup copies a table's columns by name into its twin: a column added to one
    // must be added to the other.
    open(testdb::freshDatabase());
    for (const periodtables::PeriodTable& t : periodtables::forUse(periodtables::MonthBackup)) {
        const QSqlRecord source = Connection::main().handle().record(t.table);
        const QSqlRecord twin = Connection::main().handle().record(periodtables::twinOf(t));
        // The twin's columns are nan and yue followed by the source's columns in the same order,
        // compared in lower case so that differences in engine case folding do not matter.
        QStringList expected{QStringLiteral("nan"), QStringLiteral("yue")};
        for (int i = 0; i < source.count(); ++i) expected << source.fieldName(i).toLower();
        QStringList found;
        for (int i = 0; i < twin.count(); ++i) found << twin.fieldName(i).toLower();
        // An empty source record means the table name did not resolve.
        QVERIFY2(!source.isEmpty(), qPrintable(t.table));
        QCOMPARE(found, expected);
        // The declared key and natural keys must be real columns of the source table.
        if (!t.key.isEmpty()) QVERIFY(source.contains(t.key));
        for (const QString& key : t.naturalKeys) QVERIFY(source.contains(key));
    }
}

QTEST_MAIN(TestSchema)
#include "tst_schema.moc"
