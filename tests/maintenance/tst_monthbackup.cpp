// A month of piece work and the other period data moved into the backup tables and back, whole
// or not at all, with the numbers of the rows kept.

#include "backupfixture.h"
#include "common/db.h"
#include "common/longjob.h"
#include "server/maintenanceprocs.h"
#include "server/payprocs.h"
#include "server/pieceprocs.h"
#include "support/tablecontents.h"
#include "support/testdb.h"

#include <QMap>
#include <QTest>

#include <mutex>
#include <thread>

using procs::TableCount;
using procs::YearMonth;

namespace {

// Checks moving one month of piece-work and period data into the bak_ tables and back again.
// SP_BackRes with flat 1 moves a month out and flat 2 restores it, and each run returns the row
// count per table. Every test opens a fresh database with the backup fixture. Before and after
// each refused, failed or stopped run, the test compares digests of every table the backup writes,
// which shows the run was all or nothing. Statements can be made to fail through a statement hook,
// and cleanup removes that hook after every test.
const QStringList kMoved = {QStringLiteral("countmakeid"), QStringLiteral("changmakeid"),
                            QStringLiteral("workertime"), QStringLiteral("caichuang"),
                            QStringLiteral("gongjiachuang")};

// Every table the backup writes: the working tables, their twins and the list of months.
QStringList touchedTables()
{
    // Five working tables, their five bak_ twins and bakyue make eleven tables.
    QStringList tables = kMoved;
    for (const QString& t : kMoved) tables << QStringLiteral("bak_") + t;
    tables << QStringLiteral("bakyue");
    return tables;
}

using Digests = QMap<QString, QByteArray>;

Digests digests()
{
    Digests d;
    // Two digest maps are equal only when every touched table is unchanged.
    for (const QString& t : touchedTables())
        d.insert(t, tablecontents::digest(db::Connection::main(), t));
    return d;
}

QString monthsText(const QList<YearMonth>& months)
{
    QStringList parts;
    // {2026,3} and {2026,4} give "2026-3,2026-4", and an empty list gives an empty string.
    for (const YearMonth& m : months) parts << QStringLiteral("%1-%2").arg(m.nan).arg(m.yue);
    return parts.join(QLatin1Char(','));
}

QString countsText(const QList<TableCount>& counts)
{
    QStringList parts;
    // Gives text like "countmakeid=6,changmakeid=1" in the order the procedure returns.
    for (const TableCount& c : counts) parts << QStringLiteral("%1=%2").arg(c.table).arg(c.rows);
    return parts.join(QLatin1Char(','));
}

qint64 rows(const QString& sql)
{
    // Runs on the default connection, that is, the main one opened in init.
    return db::Query(sql).scalar().toLongLong();
}

QList<TableCount> backRes(int flat, int nan, int yue, const longjob::Progress& progress = {})
{
    // A fixed "today" keeps the period checks independent of the real date.
    return procs::SP_BackRes(db::Connection::main(), flat, nan, yue, progress,
                             testfixture::kBackupToday);
}

// The per-table counts the fixture holds for March 2026, given back by both the backup and the
// restore.
const QString kMarch =
    QStringLiteral("countmakeid=6,changmakeid=1,workertime=1,caichuang=1,gongjiachuang=0");

}  // namespace

class TestMonthbackup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void listsTheMonthsBeforeThePreviousPeriod_data();
    void listsTheMonthsBeforeThePreviousPeriod();
    void payClosingRefusesABackedUpMonth_data();
    void payClosingRefusesABackedUpMonth();
    void movesAMonthOutAndBackWithItsNumbers();
    void refusesWithoutWriting_data();
    void refusesWithoutWriting();
    void stopsWithoutWriting_data();
    void stopsWithoutWriting();
    void restoreRefusesACouponCollectedAgain();
    void twoWorkstationsBackUpTheSameMonth();
};

void TestMonthbackup::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    // Each test starts from the same fresh fixture data.
    testdb::openFresh();
    testfixture::backupFixture();
}

void TestMonthbackup::cleanup()
{
    // The hook is removed here too, in case a failing check left the test before its own reset.
    db::setStatementHook({});
    db::Connection::main().close();
}

void TestMonthbackup::listsTheMonthsBeforeThePreviousPeriod_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("months");
    // The previous period started on 2026-10-25; November's record stays.
    QTest::newRow("December") << testfixture::kBackupToday
                              << QStringLiteral("2026-2,2026-3,2026-4");
    // On the closing day the previous period is the one from 2026-03-25: March is not paid yet.
    QTest::newRow("closing day") << QDate(2026, 5, 25) << QStringLiteral("2026-2");
    QTest::newRow("day after closing") << QDate(2026, 5, 26) << QStringLiteral("2026-2,2026-3");
}

void TestMonthbackup::listsTheMonthsBeforeThePreviousPeriod()
{
    QFETCH(QDate, today);
    QFETCH(QString, months);
    auto& c = db::Connection::main();
    QCOMPARE(monthsText(procs::SP_backupdate(c, today)), months);
    // A fresh fixture has no month backed up yet.
    QCOMPARE(monthsText(procs::backedUpMonths(c)), QString());
}

void TestMonthbackup::payClosingRefusesABackedUpMonth_data()
{
    QTest::addColumn<int>("payMonth");
    QTest::addColumn<bool>("refused");
    // Pay month M runs from the 25th of M-1 to the 25th of M.
    QTest::newRow("March") << 3 << true;
    // Pay month 4 starts on 25 March, so it touches the backed-up month. February and May do not.
    QTest::newRow("April, from 25 March") << 4 << true;
    QTest::newRow("February") << 2 << false;
    QTest::newRow("May") << 5 << false;
}

void TestMonthbackup::payClosingRefusesABackedUpMonth()
{
    QFETCH(int, payMonth);
    QFETCH(bool, refused);
    backRes(1, 2026, 3);
    auto& c = db::Connection::main();
    const QByteArray before = tablecontents::digest(c, QStringLiteral("bakgzb"));
    QString message;
    try {
        procs::SP_insertjicun(c, 2026, payMonth);
    } catch (const db::DbError& e) {
        message = e.message();
    }
    // The message stays empty when no exception is thrown, so the equality is false exactly when
    // nothing was refused.
    QCOMPARE(message == QStringLiteral("2026年3月的计件记录已备份，请先还原该月再结存"), refused);
    // A refused closing must not have written to bakgzb.
    if (refused) QCOMPARE(tablecontents::digest(c, QStringLiteral("bakgzb")), before);
}

void TestMonthbackup::movesAMonthOutAndBackWithItsNumbers()
{
    auto& c = db::Connection::main();
    const Digests before = digests();
    // Bills above this value can only come from records added during the test.
    const qint64 lastBill = rows(QStringLiteral("SELECT MAX(bill) FROM countmakeid"));

    QCOMPARE(countsText(backRes(1, 2026, 3)), kMarch);
    // Six March records moved out and five stayed, so the fixture held eleven.
    QCOMPARE(tablecontents::rowCount(c, QStringLiteral("countmakeid")), qint64(5));
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM countmakeid WHERE makedate >= "
                                 "'2026-03-01' AND makedate < '2026-04-01'")),
             qint64(0));
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM bak_countmakeid WHERE nan = 2026 AND "
                                 "yue = 3")),
             qint64(6));
    // The half-hour before midnight belongs to March, midnight to April.
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM workertime")), qint64(1));
    QCOMPARE(monthsText(procs::backedUpMonths(c)), QStringLiteral("2026-3"));
    QCOMPARE(monthsText(procs::SP_backupdate(c, testfixture::kBackupToday)),
             QStringLiteral("2026-2,2026-4"));

    // Work goes on: a late coupon of March and a manual record get new numbers; a coupon of the
    // backed-up month counts as collected, by whom and for which day it was.
    procs::Employee who{QStringLiteral("E05"), QStringLiteral("王五"), QStringLiteral("车缝"),
                        QString(), true};
    procs::CouponInfo coupon;
    coupon.makeid = QStringLiteral("0012");
    coupon.workid = 3;
    coupon.workname = QStringLiteral("上领");
    coupon.amount = 10;
    procs::createEntryList(c, false);
    // A late March coupon is still collected into the live table while March is backed up.
    QVERIFY(procs::collectCoupon(c, who, QStringLiteral("M09"), coupon, QDate(2026, 3, 20)));
    db::Query(QStringLiteral("INSERT INTO countmakeid (personnelid, makeid, amount, makedate) "
                             "VALUES('E05', '0012', 3, :d)"))
        .bind(QStringLiteral(":d"), QDate(2026, 3, 20))
        .exec();
    // Still five at or below lastBill, so the two new records got fresh numbers and reused none
    // that moved out.
    QCOMPARE(
        rows(QStringLiteral("SELECT COUNT(*) FROM countmakeid WHERE bill <= %1").arg(lastBill)),
        qint64(5));
    // M01 belongs to the backed-up March, so collecting it again fails, and the scan reports who
    // collected it and on which day.
    QVERIFY(!procs::collectCoupon(c, who, QStringLiteral("M01"), coupon, QDate(2026, 12, 1)));
    const procs::Scan scan = procs::scanCoupon(c, who, QStringLiteral("M01"), QDate(2026, 12, 1));
    QCOMPARE(scan.outcome, procs::Scan::AlreadyCollected);
    QCOMPARE(scan.by.personnelid, QStringLiteral("E01"));
    QCOMPARE(scan.by.makedate, QDate(2026, 3, 1));

    QCOMPARE(countsText(backRes(2, 2026, 3)), kMarch);
    // 5 that stayed + 6 restored + 2 added = 13.
    QCOMPARE(tablecontents::rowCount(c, QStringLiteral("countmakeid")), qint64(13));
    QCOMPARE(monthsText(procs::backedUpMonths(c)), QString());
    QCOMPARE(monthsText(procs::SP_backupdate(c, testfixture::kBackupToday)),
             QStringLiteral("2026-2,2026-3,2026-4"));
    // Without the two new records everything is as it was, numbers included.
    db::Query(QStringLiteral("DELETE FROM countmakeid WHERE bill > :b"))
        .bind(QStringLiteral(":b"), QVariant(lastBill))
        .exec();
    // After the additions are deleted, every table matches byte for byte, bill numbers included.
    QCOMPARE(digests(), before);
}

void TestMonthbackup::refusesWithoutWriting_data()
{
    QTest::addColumn<bool>("marchBackedUp");
    QTest::addColumn<int>("flat");
    QTest::addColumn<int>("nan");
    QTest::addColumn<int>("yue");
    QTest::addColumn<QString>("message");
    QTest::newRow("twice") << true << 1 << 2026 << 3
                           << QStringLiteral("2026年3月的数据已经备份，不能重复备份");
    QTest::newRow("current period")
        << false << 1 << 2026 << 11
        << QStringLiteral("2026年11月还在当前或上一会计期间内，不能备份");
    // October's last week belongs to the period of 25 October to 25 November, paid only now.
    QTest::newRow("previous period")
        << false << 1 << 2026 << 10
        << QStringLiteral("2026年10月还在当前或上一会计期间内，不能备份");
    // Year and month are checked before anything else is read.
    QTest::newRow("year 1899") << false << 1 << 1899 << 12 << QStringLiteral("年月无效");
    QTest::newRow("nothing there")
        << false << 1 << 2025 << 1 << QStringLiteral("2025年1月没有可备份的数据");
    QTest::newRow("restore not backed up")
        << false << 2 << 2026 << 3 << QStringLiteral("2026年3月没有备份数据");
    QTest::newRow("restore another month")
        << true << 2 << 2026 << 4 << QStringLiteral("2026年4月没有备份数据");
    // Only flat 1 and flat 2 are accepted, and the message quotes the value given.
    QTest::newRow("unknown flat") << false << 3 << 2026 << 3 << QStringLiteral("备份方式无效（3）");
    QTest::newRow("month 13") << false << 1 << 2026 << 13 << QStringLiteral("年月无效");
    QTest::newRow("month 0") << false << 2 << 2026 << 0 << QStringLiteral("年月无效");
}

void TestMonthbackup::refusesWithoutWriting()
{
    QFETCH(bool, marchBackedUp);
    QFETCH(int, flat);
    QFETCH(int, nan);
    QFETCH(int, yue);
    QFETCH(QString, message);
    // These rows need March already backed up: one to back it up twice, one to restore a month
    // that was not.
    if (marchBackedUp) backRes(1, 2026, 3);
    const Digests before = digests();
    try {
        backRes(flat, nan, yue);
        QFAIL("not refused");
    } catch (const db::DbError& e) {
        QCOMPARE(e.code(), db::ErrorCode::Refused);
        QCOMPARE(e.message(), message);
    }
    // A refusal changes no touched table.
    QCOMPARE(digests(), before);
}

void TestMonthbackup::stopsWithoutWriting_data()
{
    QTest::addColumn<int>("flat");
    QTest::addColumn<QString>("failAt");  // a statement starting so fails
    QTest::addColumn<int>("stopAt");      // or the progress stops at this table
    // The hook makes the procedure fail partway through its writes.
    QTest::newRow("backup fails deleting") << 1 << QStringLiteral("DELETE FROM workertime") << -1;
    QTest::newRow("backup fails listing the month")
        << 1 << QStringLiteral("INSERT INTO bakyue") << -1;
    QTest::newRow("restore fails copying") << 2 << QStringLiteral("INSERT INTO caichuang") << -1;
    QTest::newRow("restore fails at the end") << 2 << QStringLiteral("DELETE FROM bakyue") << -1;
    // Stopped through the progress callback at table 2 instead.
    QTest::newRow("backup stopped") << 1 << QString() << 2;
    QTest::newRow("restore stopped") << 2 << QString() << 2;
}

void TestMonthbackup::stopsWithoutWriting()
{
    QFETCH(int, flat);
    QFETCH(QString, failAt);
    QFETCH(int, stopAt);
    if (flat == 2) backRes(1, 2026, 3);
    const Digests before = digests();
    // Any statement that begins with failAt throws a DbError, as a full disk would.
    if (!failAt.isEmpty())
        db::setStatementHook([failAt](const QString& sql) {
            if (sql.startsWith(failAt)) throw db::DbError(QStringLiteral("磁盘已满"));
        });
    QList<int> reported;
    // Returning false at stopAt asks the procedure to stop. With stopAt -1 it never stops.
    const longjob::Progress progress = [&](int done, int, const QString&) {
        reported << done;
        return done != stopAt;
    };
    try {
        backRes(flat, 2026, 3, progress);
        QFAIL("not stopped");
    } catch (const longjob::Cancelled&) {
        QVERIFY(failAt.isEmpty());
        // The last report received is the one that stopped the run.
        QCOMPARE(reported.last(), stopAt);
    } catch (const db::DbError& e) {
        QVERIFY(!failAt.isEmpty());
        QCOMPARE(e.message(), QStringLiteral("磁盘已满"));
    }
    // Cleared before the digests are read, so the check queries run without the injected failure.
    db::setStatementHook({});
    QCOMPARE(digests(), before);
}

void TestMonthbackup::restoreRefusesACouponCollectedAgain()
{
    // March is moved out first so there is something to restore.
    backRes(1, 2026, 3);
    // Written past the collection's check, as a race or an old workstation could.
    db::Query(QStringLiteral("INSERT INTO countmakeid (personnelid, makeid, amount, makedate, "
                             "barcode) VALUES('E07', '0012', 10, '2026-12-01', 'M02')"))
        .exec();
    // The digest includes the conflicting row, so the refusal must leave even that row in place.
    const Digests before = digests();
    try {
        backRes(2, 2026, 3);
        QFAIL("not refused");
    } catch (const db::DbError& e) {
        QCOMPARE(e.code(), db::ErrorCode::Refused);
        QCOMPARE(
            e.message(),
            QStringLiteral("还原失败：条码 M02 已在现有计件记录中（共 1 条），请先处理这些记录"));
    }
    QCOMPARE(digests(), before);
    // March is still listed as backed up after the refused restore.
    QCOMPARE(monthsText(procs::backedUpMonths(db::Connection::main())), QStringLiteral("2026-3"));
}

void TestMonthbackup::twoWorkstationsBackUpTheSameMonth()
{
    // The shared main connection is closed so that only the two threads work on the new database.
    db::Connection::main().close();
    const QString database = testdb::freshDatabase();
    QVERIFY(db::TryConnect(database, QString()));
    testfixture::backupFixture();
    db::Connection::main().close();
    // Both threads open their own connections from these parsed settings.
    const auto settings = *db::parseConnectionString(database, QString()).settings;
    QStringList outcomes;
    std::mutex guard;
    auto station = [&](const QString& name) {
        db::Connection c(name);
        QString outcome;
        if (!c.open(settings, &outcome)) {
            outcome = QStringLiteral("not opened: ") + outcome;
        } else {
            try {
                outcome =
                    countsText(procs::SP_BackRes(c, 1, 2026, 3, {}, testfixture::kBackupToday));
            } catch (const db::DbError& e) {
                outcome = e.message();
            }
        }
        // The lock keeps the two threads from appending to outcomes at the same time.
        std::lock_guard lock(guard);
        outcomes << outcome;
    };
    std::thread a(station, QStringLiteral("station-a"));
    std::thread b(station, QStringLiteral("station-b"));
    a.join();
    b.join();
    // Sorting makes the order of finishing irrelevant. The refusal text starts with "2", which
    // sorts before the "c" of kMarch.
    outcomes.sort();
    // One moves the month; the other waits for it and then finds it done.
    QCOMPARE(outcomes,
             QStringList({QStringLiteral("2026年3月的数据已经备份，不能重复备份"), kMarch}));
    QVERIFY(db::TryConnect(database, QString()));
    // Six rows, not twelve: March was copied into the backup tables only once.
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM bak_countmakeid")), qint64(6));
    QCOMPARE(monthsText(procs::backedUpMonths(db::Connection::main())), QStringLiteral("2026-3"));
}

QTEST_MAIN(TestMonthbackup)
#include "tst_monthbackup.moc"
