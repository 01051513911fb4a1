/*
 * Tests procs::generateLot and procs::deleteLot against a fresh database for each global data row.
 * Each test writes lay records into the work table and generates a lot. It then reads back the
 * bundles in printmakeid and the coupons in printout. init seeds three orders: L1 has three
 * processes in workname, L2 has two and NOPROC has none, so coupon counts come out as bundles
 * times the order's processes. cleanup closes the main connection after every test.
 * twoWorkstationsAtOnce closes it early and drives two separately named connections from two
 * threads.
 */
#include "common/db.h"
#include "server/cuttingprocs.h"
#include "support/testdb.h"

#include <QSet>
#include <QTest>

#include <thread>

using db::Connection;
using db::Query;

class TestLotGeneration : public QObject {
    Q_OBJECT
private slots:
    // Supplies QtTest's global data rows, so every test function below runs once for each row
    // added here.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup() { Connection::main().close(); }

    void bundlesAndCouponsFollowTheLayRecords();
    void nextLotContinuesTheBundleNumbers();
    void largestBundleSizeSplitsLines();
    void refusals_data();
    void refusals();
    void deletedLotsNeverGiveBarcodesBack();
    void twoWorkstationsAtOnce_data();
    void twoWorkstationsAtOnce();

private:
    void layRecord(const QString& makeid, int bed, const QString& colour, QList<int> sizes);
    // Runs a one-value query on the main connection and returns it as int; used both for counts
    // and for reading a single zhahao value.
    int count(const QString& sql) { return Query(sql).scalar().toInt(); }
    QString connection_;
};

// Skips when testdb::available reports no database, otherwise connects the main connection to a
// brand-new database before seeding it.
void TestLotGeneration::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    // Kept so twoWorkstationsAtOnce can parse the same text for its own connections and reconnect
    // the main one afterwards.
    connection_ = testdb::freshDatabase();
    QVERIFY(db::TryConnect(connection_, QString()));
    // NOPROC gets no workname rows below, which the "order without processes" refusal relies on.
    Query(QStringLiteral("INSERT INTO zhdan(makeid, makeidtotal) VALUES('L1', 1000), ('L2', 1000), "
                         "('NOPROC', 10)"))
        .exec();
    // Process-number ranges per order: L1 runs from 1 to 3, L2 from 1 to 2, NOPROC from 1 to 1.
    Query(QStringLiteral("INSERT INTO worktotal(makeid, starwork, endwork) VALUES('L1', 1, 3), "
                         "('L2', 1, 2), ('NOPROC', 1, 1)"))
        .exec();
    // These process counts fix every coupon count in the tests: a lot yields bundles × processes
    // coupons, e.g. 4 bundles × 3 L1 processes = 12.
    Query(QStringLiteral("INSERT INTO workname(makeid, workid, workname, price) VALUES "
                         "('L1', 1, '裁片', 0.1), ('L1', 2, '上领', 0.5), ('L1', 3, '上袖', 0.4), "
                         "('L2', 1, '合缝', 0.2), ('L2', 2, '锁边', 0.1)"))
        .exec();
}

// Pads or truncates the list to eight sizes and binds each zero as NULL; amount is the sum of all
// eight. For {30, 20, 0} the row stores s1=30, s2=20, s3 to s8 NULL and amount 50.
void TestLotGeneration::layRecord(const QString& makeid, int bed, const QString& colour,
                                  QList<int> sizes)
{
    sizes.resize(8);
    int amount = 0;
    for (int s : sizes) amount += s;
    Query q(QStringLiteral(
        "INSERT INTO work(makeid, bed, color, s1, s2, s3, s4, s5, s6, s7, s8, amount) "
        "VALUES(:m, :b, :c, :s1, :s2, :s3, :s4, :s5, :s6, :s7, :s8, :a)"));
    q.bind(QStringLiteral(":m"), makeid)
        .bind(QStringLiteral(":b"), bed)
        .bind(QStringLiteral(":c"), colour);
    for (int k = 0; k < 8; ++k)
        q.bind(QStringLiteral(":s%1").arg(k + 1), sizes[k] ? QVariant(sizes[k]) : QVariant());
    q.bind(QStringLiteral(":a"), amount).exec();
}

void TestLotGeneration::bundlesAndCouponsFollowTheLayRecords()
{
    // Zero quantities become NULL cells, so red yields bundles for sizes 1 and 2 only and white
    // for sizes 1 and 3.
    layRecord(QStringLiteral("L1"), 1, QStringLiteral("红"), {30, 20, 0});
    layRecord(QStringLiteral("L1"), 1, QStringLiteral("白"), {10, 0, 25});
    // Size names map by position to s1, s2 and s3.
    procs::generateLot(Connection::main(), QStringLiteral("L1"),
                       {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")}, 1);
    Query b(
        QStringLiteral("SELECT zhahao, color, sizename, amount FROM printmakeid WHERE makeid='L1' "
                       "ORDER BY zhahao"));
    b.exec();
    QStringList bundles;
    while (b.next())
        bundles << QStringLiteral("%1 %2 %3 %4")
                       .arg(b.value(0).toInt())
                       .arg(b.value(1).toString(), b.value(2).toString())
                       .arg(b.value(3).toInt());
    // One bundle per non-empty cell, numbered from 1 in lay-record order and then in size order.
    QCOMPARE(bundles, (QStringList{"1 红 S 30", "2 红 M 20", "3 白 S 10", "4 白 L 25"}));
    // One coupon per bundle and process, each carrying its bundle.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM printout WHERE makeid='L1' AND bed=1")),
             12);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM printout o JOIN printmakeid p ON "
                                  "p.makeid=o.makeid AND p.zhahao=o.zhahao "
                                  "WHERE o.amount=p.amount AND o.color=p.color AND "
                                  "o.sizename=p.sizename AND o.chbed=''")),
             12);
    // Twelve coupons with twelve distinct seven-character barcodes, the first bundle's first
    // process holding the lowest.
    QCOMPARE(count(QStringLiteral("SELECT count(DISTINCT barcode) FROM printout")), 12);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM printout WHERE length(barcode)=7")), 12);
    QCOMPARE(Query(QStringLiteral("SELECT barcode FROM printout WHERE zhahao=1 AND workid=1"))
                 .scalar()
                 .toString(),
             QStringLiteral("0000000"));
    // A successful generation consumes the lay records.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM work")), 0);
}

void TestLotGeneration::nextLotContinuesTheBundleNumbers()
{
    layRecord(QStringLiteral("L1"), 1, QStringLiteral("红"), {5, 5});
    procs::generateLot(Connection::main(), QStringLiteral("L1"),
                       {QStringLiteral("S"), QStringLiteral("M")}, 1);
    layRecord(QStringLiteral("L1"), 2, QStringLiteral("蓝"), {7});
    procs::generateLot(Connection::main(), QStringLiteral("L1"), {QStringLiteral("均码")}, 2);
    // Lot 1 took bundles 1 and 2, so lot 2's single bundle is number 3; count() returns that
    // zhahao directly.
    QCOMPARE(count(QStringLiteral("SELECT zhahao FROM printmakeid WHERE bed=2")), 3);
    // Three bundles × three L1 processes = 9 coupons, all with distinct barcodes.
    QCOMPARE(count(QStringLiteral("SELECT count(DISTINCT barcode) FROM printout")), 9);
    // Eight sizes in one lot.
    layRecord(QStringLiteral("L1"), 3, QStringLiteral("黑"), {1, 2, 3, 4, 5, 6, 7, 8});
    QStringList eight;
    for (int k = 1; k <= 8; ++k) eight << QStringLiteral("Z%1").arg(k);
    procs::generateLot(Connection::main(), QStringLiteral("L1"), eight, 3);
    // After bundles 1 to 3, the eight non-empty sizes of lot 3 take numbers 4 through 11.
    QCOMPARE(count(QStringLiteral("SELECT min(zhahao) FROM printmakeid WHERE bed=3")), 4);
    QCOMPARE(count(QStringLiteral("SELECT max(zhahao) FROM printmakeid WHERE bed=3")), 11);
    // The cell with quantity 8 is s8, so it must carry the eighth name; names map to columns by
    // position all the way up to s8.
    QCOMPARE(Query(QStringLiteral("SELECT sizename FROM printmakeid WHERE bed=3 AND amount=8"))
                 .scalar()
                 .toString(),
             QStringLiteral("Z8"));
}

void TestLotGeneration::largestBundleSizeSplitsLines()
{
    // With a largest bundle of 20, S's 45 pieces split into 20, 20 and 5 while M's 20 stays whole:
    // 4 bundles, and with L2's two processes, 8 coupons.
    procs::setMaxBundleSize(Connection::main(), 20);
    layRecord(QStringLiteral("L2"), 1, QStringLiteral("红"), {45, 20});
    procs::generateLot(Connection::main(), QStringLiteral("L2"),
                       {QStringLiteral("S"), QStringLiteral("M")}, 1);
    Query b(QStringLiteral("SELECT amount FROM printmakeid WHERE makeid='L2' ORDER BY zhahao"));
    b.exec();
    QList<int> amounts;
    while (b.next()) amounts << b.value(0).toInt();
    QCOMPARE(amounts, (QList<int>{20, 20, 5, 20}));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM printout WHERE makeid='L2'")), 8);
}

// Each row gives an order, a lot and a fragment that the DbError message must contain. The L2 row
// gets no lay record at all. "L1234567" has eight characters.
void TestLotGeneration::refusals_data()
{
    QTest::addColumn<QString>("makeid");
    QTest::addColumn<int>("bed");
    QTest::addColumn<QString>("message");
    QTest::newRow("order without processes") << "NOPROC" << 1 << "该制单还没有工序";
    QTest::newRow("lot generated already") << "L1" << 9 << "此制单号的床次已经录入，不能重复操作";
    QTest::newRow("order number too long") << "L1234567" << 1 << "超过 7 个字符";
    QTest::newRow("no lay records") << "L2" << 4 << "没有数据不能生成工票";
}

void TestLotGeneration::refusals()
{
    QFETCH(QString, makeid);
    QFETCH(int, bed);
    QFETCH(QString, message);
    // Lot 9 of L1 exists already.
    layRecord(QStringLiteral("L1"), 9, QStringLiteral("红"), {3});
    procs::generateLot(Connection::main(), QStringLiteral("L1"), {QStringLiteral("S")}, 9);
    const int coupons = count(QStringLiteral("SELECT count(*) FROM printout"));
    // The other rows get one lay record, so their refusal has to come from a check other than the
    // missing-data one.
    if (makeid != QLatin1String("L2")) layRecord(makeid, bed, QStringLiteral("白"), {4});
    const int layRecords = count(QStringLiteral("SELECT count(*) FROM work"));
    // generateLot refuses by throwing db::DbError; if it returns normally, the test fails.
    try {
        procs::generateLot(Connection::main(), makeid, {QStringLiteral("S")}, bed);
        QFAIL("generation must be refused");
    } catch (const db::DbError& e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    // Nothing written, the lay records kept.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM printout")), coupons);
    // Only lot 9's single bundle exists, so the refused call added no bundle.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM printmakeid")), 1);
    // A refused call leaves the work rows in place, while a successful one empties the table.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM work")), layRecords);
    // The same lot number on another order is fine.
    if (makeid == QLatin1String("L1")) {
        // Lot numbers are checked per order: lot 9 on L2 must succeed even though L1 already has a
        // lot 9.
        layRecord(QStringLiteral("L2"), 9, QStringLiteral("红"), {2});
        procs::generateLot(Connection::main(), QStringLiteral("L2"), {QStringLiteral("S")}, 9);
    }
}

void TestLotGeneration::deletedLotsNeverGiveBarcodesBack()
{
    layRecord(QStringLiteral("L2"), 1, QStringLiteral("红"), {5});
    procs::generateLot(Connection::main(), QStringLiteral("L2"), {QStringLiteral("S")}, 1);
    // deleteLot returns the number of rows it removed across bundles, coupons and the lot's own
    // record.
    QCOMPARE(procs::deleteLot(Connection::main(), QStringLiteral("L2"), 1),
             1 + 2 + 1);  // bundle, coupons, lot mark
    // A second delete of the same lot finds nothing and returns 0.
    QCOMPARE(procs::deleteLot(Connection::main(), QStringLiteral("L2"), 1), 0);
    layRecord(QStringLiteral("L2"), 1, QStringLiteral("红"), {5});
    procs::generateLot(Connection::main(), QStringLiteral("L2"), {QStringLiteral("S")},
                       1);  // the lot number is free again
    // The first lot's two coupons used the two lowest barcodes; the regenerated lot's lowest is
    // 0000002, so deleted barcodes are not handed out again.
    QCOMPARE(Query(QStringLiteral("SELECT min(barcode) FROM printout")).scalar().toString(),
             QStringLiteral("0000002"));
}

// With L2 the two stations work on different orders; with L1 both number bundles of the same order
// at the same time.
void TestLotGeneration::twoWorkstationsAtOnce_data()
{
    QTest::addColumn<QString>("second");
    QTest::newRow("two orders") << "L2";
    QTest::newRow("one order, two lots") << "L1";
}

void TestLotGeneration::twoWorkstationsAtOnce()
{
    QFETCH(QString, second);
    // Five rounds on disjoint lot numbers (10 to 14 for station a, 20 to 24 for station b), each
    // lay record with three sizes, so every lot has three bundles.
    for (int round = 0; round < 5; ++round) {
        layRecord(QStringLiteral("L1"), 10 + round, QStringLiteral("红"), {20, 20, 20});
        layRecord(second, 20 + round, QStringLiteral("白"), {10, 10, 10});
    }
    // Closed before the threads start; each thread opens its own named Connection from the
    // settings parsed below.
    Connection::main().close();
    const auto settings = *db::parseConnectionString(connection_, QString()).settings;
    QStringList errors;
    // Serialises appends to errors from both threads.
    std::mutex guard;
    // Runs on its own thread with its own connection. Open failures and every DbError from
    // generateLot are collected rather than thrown, so a failure in either thread is reported
    // after both have joined.
    auto station = [&](const QString& name, const QString& makeid, int firstBed) {
        Connection c(name);
        QString error;
        if (!c.open(settings, &error)) {
            std::lock_guard lock(guard);
            errors << error;
            return;
        }
        for (int round = 0; round < 5; ++round) {
            try {
                procs::generateLot(c, makeid,
                                   {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")},
                                   firstBed + round);
            } catch (const db::DbError& e) {
                std::lock_guard lock(guard);
                errors << e.message();
            }
        }
    };
    std::thread a(station, QStringLiteral("station-a"), QStringLiteral("L1"), 10);
    std::thread b(station, QStringLiteral("station-b"), second, 20);
    a.join();
    b.join();
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('|'))));
    // Reopens the main connection for the checks that follow.
    QVERIFY(db::TryConnect(connection_, QString()));
    const int coupons = count(QStringLiteral("SELECT count(*) FROM printout"));
    // Station a gives 5 lots × 3 bundles × 3 L1 processes = 45 coupons; station b adds 5 × 3 × 2 =
    // 30 for L2 or 45 for L1, for a total of 75 or 90.
    QCOMPARE(coupons, 5 * 3 * 3 + 5 * 3 * (second == QLatin1String("L1") ? 3 : 2));
    QCOMPARE(count(QStringLiteral("SELECT count(DISTINCT barcode) FROM printout")), coupons);
    // Each order's bundles are numbered 1, 2, 3, … without gaps or doubles, each lot a range.
    for (const char* order : {"L1", "L2"}) {
        Query q(
            QStringLiteral("SELECT count(*), min(zhahao), max(zhahao), count(DISTINCT zhahao) FROM "
                           "printmakeid WHERE makeid=:m"));
        q.bind(QStringLiteral(":m"), order).exec();
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toInt(), q.value(0).toInt() > 0 ? 1 : 0);
        QCOMPARE(q.value(2).toInt(), q.value(0).toInt());
        QCOMPARE(q.value(3).toInt(), q.value(0).toInt());
    }
    // Counts every lot whose bundle numbers are not one contiguous range; e.g. a lot holding 1, 2
    // and 4 gives 4 − 1 + 1 = 4 ≠ 3.
    QCOMPARE(count(QStringLiteral(
                 "SELECT count(*) FROM (SELECT bed FROM printmakeid GROUP BY makeid, bed "
                 "HAVING max(zhahao) - min(zhahao) + 1 <> count(*)) AS gaps")),
             0);
}

QTEST_MAIN(TestLotGeneration)
#include "tst_lotgeneration.moc"
