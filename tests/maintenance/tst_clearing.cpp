// Clearing old attendance, tickets and piece work deletes exactly the rows of the period.

#include "common/db.h"
#include "server/maintenanceprocs.h"
#include "support/tablecontents.h"
#include "support/testdb.h"

#include <QDateTime>
#include <QTest>

namespace {

// All times fall in 2005, the year of the fixture's period.
QDateTime at(int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2005, month, day), QTime(hour, minute, second));
}

// An invalid default QVariant means the placeholder is left unbound, so this helper cannot bind
// NULL; statements may use only :a and :b.
void exec(const QString& sql, const QVariant& a = {}, const QVariant& b = {})
{
    db::Query q(sql);
    if (a.isValid()) q.bind(QStringLiteral(":a"), a);
    if (b.isValid()) q.bind(QStringLiteral(":b"), b);
    q.exec();
}

// Records named by their day (barcode "MMDD"), their correction log, four lots made around the
// period's bounds with their bundles, coupons and lay records, punches and one backed-up record
// inside the period.
void fillPeriod()
{
    // All the rows, the counter update and the backup row become permanent together at the commit.
    db::Transaction t;
    // Six records around a period from 2005-01-25 to 2005-02-25: the day before, the first day,
    // one inside, the last two days and one after; each barcode is its day as MMdd.
    for (const QDate& d : {QDate(2005, 1, 24), QDate(2005, 1, 25), QDate(2005, 2, 10),
                           QDate(2005, 2, 24), QDate(2005, 2, 25), QDate(2005, 2, 26)})
        exec(QStringLiteral("INSERT INTO countmakeid (personnelid, makeid, amount, makedate, "
                            "barcode) VALUES('E01', 'L1', 10, :a, :b)"),
             d, d.toString(QStringLiteral("MMdd")));
    for (const QDate& d : {QDate(2005, 1, 25), QDate(2005, 2, 25)})
        exec(QStringLiteral("INSERT INTO changmakeid (personnelid, makeid, amount, makedate, "
                            "kind) VALUES('E01', :b, 10, :a, '修改')"),
             d, d.toString(QStringLiteral("MMdd")));
    // L4 is made one minute before the period, L1 and L2 inside it, and L3 on the morning of its
    // end day.
    const QList<QPair<QString, QDateTime>> lots = {{QStringLiteral("L1"), at(1, 25, 8)},
                                                   {QStringLiteral("L2"), at(2, 24, 18)},
                                                   {QStringLiteral("L3"), at(2, 25, 7)},
                                                   {QStringLiteral("L4"), at(1, 24, 23, 59)}};
    // n numbers the lots 1 to 4 so each ticket gets its own barcode, 0000001 to 0000004.
    int n = 0;
    for (const auto& [lot, made] : lots) {
        ++n;
        exec(QStringLiteral("INSERT INTO cutlot (makeid, bed, created) VALUES(:a, 1, :b)"), lot,
             made);
        exec(QStringLiteral("INSERT INTO work (makeid, bed, amount) VALUES(:a, 1, 20)"), lot);
        exec(QStringLiteral("INSERT INTO printmakeid (makeid, bed, zhahao, amount) "
                            "VALUES(:a, 1, 1, 20)"),
             lot);
        exec(QStringLiteral("INSERT INTO printout (makeid, bed, zhahao, barcode, amount, workid) "
                            "VALUES(:a, 1, 1, :b, 20, 3)"),
             lot, QStringLiteral("000000%1").arg(n));
    }
    // Punches one second before the period's start, at its start, inside it and at midnight of its
    // end day.
    for (const QDateTime& punch :
         {at(1, 24, 23, 59, 59), at(1, 25, 0), at(2, 24, 18), at(2, 25, 0)})
        exec(QStringLiteral("INSERT INTO kaoqinshuju (kaNO, kadateTime, kanumber) "
                            "VALUES('1', :a, :b)"),
             punch, punch.toString(QStringLiteral("MMdd")));
    // A backed-up February record dated inside the period, which clearing must leave alone.
    exec(QStringLiteral("INSERT INTO bak_countmakeid (nan, yue, bill, makeid, makedate, barcode) "
                        "VALUES(2005, 2, 999999, 'L1', :a, 'B0201')"),
         QDate(2005, 2, 1));
    exec(QStringLiteral("UPDATE barcodeseq SET nextvalue = 5"));
    t.commit();
}

// What a table still holds, by the column naming its rows.
QString left(const QString& table, const QString& column)
{
    // Values are sorted as text, which keeps MMdd names and lot names in date and number order.
    db::Query q(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(column, table));
    q.exec();
    QStringList names;
    while (q.next()) names << q.value(0).toString();
    return names.join(QLatin1Char(','));
}

const QString kAllRecords = QStringLiteral("0124,0125,0210,0224,0225,0226");
const QString kAllLots = QStringLiteral("L1,L2,L3,L4");
const QString kAllPunches = QStringLiteral("0124,0125,0224,0225");

}  // namespace

class TestClearing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void deletesThePeriodOnly_data();
    void deletesThePeriodOnly();
    void refusesWithoutDeleting_data();
    void refusesWithoutDeleting();
    void failsWhole();
};

void TestClearing::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
    fillPeriod();
}

void TestClearing::cleanup()
{
    db::setStatementHook({});
    db::Connection::main().close();
}

void TestClearing::deletesThePeriodOnly_data()
{
    QTest::addColumn<int>("flat");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QString>("records");  // countmakeid left
    QTest::addColumn<QString>("changes");  // changmakeid left
    QTest::addColumn<QString>("lots");     // cutlot, work, printmakeid and printout left
    QTest::addColumn<QString>("punches");  // kaoqinshuju left

    const QDateTime from = at(1, 25);
    const QDateTime to = at(2, 25, 23, 59, 59);
    // Records 0125, 0210 and 0224 go, so 3 are deleted; 0124, 0225 and 0226 stay, and of the
    // change log only the 0125 row goes.
    QTest::newRow("piece work of a period")
        << 3 << from << to << 3 << QStringLiteral("0124,0225,0226") << QStringLiteral("0225")
        << kAllLots << kAllPunches;
    // The one-day range removes only 0210 and no change row, since neither change row is dated
    // 2005-02-10.
    QTest::newRow("piece work of one day")
        << 3 << at(2, 10) << at(2, 10, 23, 59, 59) << 1
        << QStringLiteral("0124,0125,0224,0225,0226") << QStringLiteral("0125,0225") << kAllLots
        << kAllPunches;
    // L1 and L2 fall in the period and vanish from all four lot tables; the returned 2 matches the
    // two lots, not the eight rows.
    QTest::newRow("tickets of a period")
        << 2 << from << to << 2 << kAllRecords << QStringLiteral("0125,0225")
        << QStringLiteral("L3,L4") << kAllPunches;
    // The punches at 01-25 00:00 and 02-24 18:00 go, while 01-24 23:59:59 and 02-25 00:00 stay.
    QTest::newRow("attendance of a period")
        << 1 << from << to << 2 << kAllRecords << QStringLiteral("0125,0225") << kAllLots
        << QStringLiteral("0124,0225");
}

void TestClearing::deletesThePeriodOnly()
{
    QFETCH(int, flat);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(int, deleted);
    QFETCH(QString, records);
    QFETCH(QString, changes);
    QFETCH(QString, lots);
    QFETCH(QString, punches);
    auto& c = db::Connection::main();
    // Digests taken before the call prove afterwards that the backup table and the barcode counter
    // are unchanged.
    const QByteArray backedUp = tablecontents::digest(c, QStringLiteral("bak_countmakeid"));
    const QByteArray barcodes = tablecontents::digest(c, QStringLiteral("barcodeseq"));

    QCOMPARE(procs::sp_cleardate(c, from, to, flat), deleted);

    QCOMPARE(left(QStringLiteral("countmakeid"), QStringLiteral("barcode")), records);
    QCOMPARE(left(QStringLiteral("changmakeid"), QStringLiteral("makeid")), changes);
    for (const char* table : {"cutlot", "work", "printmakeid", "printout"})
        QCOMPARE(left(QString::fromLatin1(table), QStringLiteral("makeid")), lots);
    QCOMPARE(left(QStringLiteral("kaoqinshuju"), QStringLiteral("kanumber")), punches);
    // Backed-up months and the barcode counter are never touched.
    QCOMPARE(tablecontents::digest(c, QStringLiteral("bak_countmakeid")), backedUp);
    QCOMPARE(tablecontents::digest(c, QStringLiteral("barcodeseq")), barcodes);
}

void TestClearing::refusesWithoutDeleting_data()
{
    QTest::addColumn<int>("flat");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<QString>("message");
    // Flats outside 1 to 3 are refused with the flat in the message, and so is a range whose end
    // lies before its start, for each valid flat.
    QTest::newRow("flat 0") << 0 << at(1, 25) << at(2, 25) << QStringLiteral("清理方式无效（0）");
    QTest::newRow("flat 4") << 4 << at(1, 25) << at(2, 25) << QStringLiteral("清理方式无效（4）");
    for (int flat : {1, 2, 3})
        QTest::addRow("end before start, flat %d", flat)
            << flat << at(2, 25) << at(1, 25)
            << QStringLiteral("统计时间无效：结束时间早于开始时间");
}

void TestClearing::refusesWithoutDeleting()
{
    QFETCH(int, flat);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(QString, message);
    // A snapshot of every table before the call; after the refusal the rows must be identical.
    const tablecontents::Contents before = tablecontents::contentsOf(db::Connection::main());
    try {
        procs::sp_cleardate(db::Connection::main(), from, to, flat);
        QFAIL("not refused");
    } catch (const db::DbError& e) {
        QCOMPARE(e.code(), db::ErrorCode::Refused);
        QCOMPARE(e.message(), message);
    }
    QCOMPARE(tablecontents::contentsOf(db::Connection::main()).rows, before.rows);
}

void TestClearing::failsWhole()
{
    // The lots go last: a failure there leaves the coupons and bundles of the lots as well.
    db::setStatementHook([](const QString& sql) {
        if (sql.startsWith(QStringLiteral("DELETE FROM cutlot")))
            throw db::DbError(QStringLiteral("磁盘已满"));
    });
    const tablecontents::Contents before = tablecontents::contentsOf(db::Connection::main());
    // Comparing every table with the snapshot shows that the deletes run before the failing one
    // are undone too.
    QVERIFY_THROWS_EXCEPTION(db::DbError, procs::sp_cleardate(db::Connection::main(), at(1, 25),
                                                              at(2, 25, 23, 59, 59), 2));
    db::setStatementHook({});
    QCOMPARE(tablecontents::contentsOf(db::Connection::main()).rows, before.rows);
}

QTEST_MAIN(TestClearing)
#include "tst_clearing.moc"
