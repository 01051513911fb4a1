// Production progress on a factory with 10 million piece-rate records: 5,000 orders of 60
// processes each (500 orders a month from January 2025), every order cut into 3 lots of 20
// bundles, and 2,000 records per order (about 33 per process, every second one scanned),
// the records of all orders interleaved as they are collected. The fixture is built once per
// engine, set-based, and kept (build/bench-fixtures/progress10m.db or the PostgreSQL database
// ventrel_bench_progress).
//
// Figures: 生产进程 of one order (60 processes over its 2,000 records), and sp_type for a month
// of 500 orders (1 million records), with a half month of 248 orders to show how it grows with
// the records of the period.

#include "benchmark.h"

#include "common/db.h"
#include "server/progressprocs.h"

#include <QDate>
#include <QStringList>

#include <cstdio>

namespace bench {

namespace {

constexpr qint64 kRecords = 10000000;
constexpr int kOrders = 5000;
constexpr int kProcesses = 60;
constexpr int kOrdersPerMonth = 500;
constexpr int kBundles = 60;  // 3 lots of 20 bundles
constexpr int kBundlePieces = 10;
constexpr int kCustomers = 20;

QString orderNumber(const db::Dialect& d, const QString& expr)
{
    return QStringLiteral("'M' || %1").arg(d.zeroPad(expr, 4));
}

// Order k's date: month k / 500 from January 2025, day k % 28 of it, at nine.
QString orderDate(const db::Dialect& d, const QString& k)
{
    if (d.isSQLite())
        return QStringLiteral(
                   "datetime('2025-01-01 09:00:00', '+' || ((%1) / %2) || ' months', "
                   "'+' || ((%1) % 28) || ' days')")
            .arg(k)
            .arg(kOrdersPerMonth);
    return QStringLiteral(
               "(TIMESTAMP '2025-01-01 09:00:00' + ((%1) / %2) * INTERVAL '1 month' + "
               "((%1) % 28) * INTERVAL '1 day')")
        .arg(k)
        .arg(kOrdersPerMonth);
}

void build(db::Connection& c)
{
    const db::Dialect& d = c.dialect();
    if (d.isSQLite()) c.execute(QStringLiteral("PRAGMA cache_size=-512000"));
    db::Transaction tx(c);
    run(c, QStringLiteral("INSERT INTO customer(customer) SELECT '客户' || i FROM %1")
               .arg(numbersTable(d, kCustomers)));
    run(c, QStringLiteral("INSERT INTO zhdan(makeid, makeidname, makeidtotal, makedate, custid) "
                          "SELECT %1, '款式' || i, %2, %3, (SELECT MIN(custid) FROM customer) + "
                          "i % %4 FROM %5")
               .arg(orderNumber(d, QStringLiteral("i")))
               .arg(kBundles * kBundlePieces)
               .arg(orderDate(d, QStringLiteral("i")))
               .arg(kCustomers)
               .arg(numbersTable(d, kOrders)));
    // Cutting first, sewing, four inspections, four packing processes.
    run(c, QStringLiteral("INSERT INTO workname(makeid, workid, workname, maketotal) SELECT %1, "
                          "1 + i % %2, CASE WHEN i % %2 = 0 THEN '裁片' WHEN i % %2 < 52 THEN "
                          "'车缝' || (1 + i % %2) WHEN i % %2 < 56 THEN '查衫' || (1 + i % %2) "
                          "ELSE '包装' || (1 + i % %2) END, %3 FROM %4")
               .arg(orderNumber(d, QStringLiteral("i / %1").arg(kProcesses)))
               .arg(kProcesses)
               .arg(kBundles * kBundlePieces)
               .arg(numbersTable(d, qint64(kOrders) * kProcesses)));
    run(c, QStringLiteral("INSERT INTO printmakeid(makeid, bed, zhahao, color, sizename, amount) "
                          "SELECT %1, 1 + (i % %2) / 20, 1 + i % %2, CASE i % 4 WHEN 0 THEN '红' "
                          "WHEN 1 THEN '白' WHEN 2 THEN '黑' ELSE '蓝' END, CASE (i / 4) % 5 WHEN "
                          "0 THEN 'S' WHEN 1 THEN 'M' WHEN 2 THEN 'L' WHEN 3 THEN 'XL' ELSE 'XXL' "
                          "END, %3 FROM %4")
               .arg(orderNumber(d, QStringLiteral("i / %1").arg(kBundles)))
               .arg(kBundles)
               .arg(kBundlePieces)
               .arg(numbersTable(d, qint64(kOrders) * kBundles)));

    // Ten million records go in faster without their indexes; they are made again afterwards.
    // Record i is of order (i / 60) % 5000 and process 1 + i % 60: every order's records are
    // spread over the whole table.
    withoutIndexes(c, QStringLiteral("countmakeid"), [&] {
        run(c,
            QStringLiteral("INSERT INTO countmakeid(personnelid, personnelname, deptname, makeid, "
                           "workid, workname, price, amount, makedate, barcode) SELECT 'P' || %1, "
                           "'员工', '车缝' || (i % 10) || '组', %2, 1 + i % %3, '工序', 0.5, "
                           "10 + i % 7, %4, CASE WHEN i % 2 = 0 THEN %5 END FROM %6")
                .arg(d.zeroPad(QStringLiteral("i % 1000"), 4),
                     orderNumber(d, QStringLiteral("(i / %1) % %2").arg(kProcesses).arg(kOrders)))
                .arg(kProcesses)
                .arg(d.addDays(QStringLiteral("'2025-01-01'"), QStringLiteral("i / 30000")),
                     d.zeroPad(QStringLiteral("i / 2"), 7), numbersTable(d, kRecords)));
    });
    tx.commit();
    // Without fresh statistics and a visibility map there is no index-only scan.
    if (!d.isSQLite()) c.execute(QStringLiteral("VACUUM ANALYZE"));
}

QString progressFixture(const Context& c)
{
    return keptFixture(c, QStringLiteral("progress10m.db"),
                       QStringLiteral("ventrel_bench_progress"), build);
}

void note(const char* figure, double ms)
{
    std::fprintf(stderr, "%s run %.2f ms\n", figure, ms);
}

double orderProgress(const Context& ctx)
{
    openMain(progressFixture(ctx));
    db::Connection& c = db::Connection::main();
    const QString makeid = QStringLiteral("M2718");
    QList<procs::ProcessProgress> rows;
    const double ms = timeMs([&] { rows = procs::productionProgress(c, makeid); });
    qint64 finished = 0;
    for (const procs::ProcessProgress& p : rows) finished += p.finish;
    const qint64 expected =
        db::Query(QStringLiteral("SELECT SUM(amount) FROM countmakeid WHERE makeid = :m"), c)
            .bind(QStringLiteral(":m"), makeid)
            .scalar()
            .toLongLong();
    if (rows.size() != kProcesses || finished != expected || expected == 0)
        qFatal("progress_order_10m: %lld processes, %lld pieces against %lld",
               qlonglong(rows.size()), finished, expected);
    c.close();
    note("progress_order_10m", ms);
    return ms;
}

// sp_type from the first day to the last, expecting this many orders, all cut in full.
double monitor(const Context& ctx, const QDate& from, const QDate& to, int orders,
               const char* figure)
{
    openMain(progressFixture(ctx));
    db::Connection& c = db::Connection::main();
    QList<procs::OrderStages> rows;
    const double ms = timeMs([&] {
        rows = procs::sp_type(c, QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0)));
    });
    // Every order cut in full; the first order's sewing stage is its slowest sewing process.
    for (const procs::OrderStages& o : rows)
        if (o.cutting.crew != kBundles * kBundlePieces || o.sewing.crew <= 0)
            qFatal("%s: %s cut %lld, sewn %lld", figure, qPrintable(o.makeid), o.cutting.crew,
                   o.sewing.crew);
    if (!rows.isEmpty()) {
        qint64 slowest = -1;
        for (const procs::ProcessProgress& p : procs::productionProgress(c, rows.first().makeid))
            if (procs::processStage(p.workname) == procs::Stage::Sewing &&
                (slowest < 0 || p.finish < slowest))
                slowest = p.finish;
        if (slowest != rows.first().sewing.crew)
            qFatal("%s: sewing %lld against %lld", figure, rows.first().sewing.crew, slowest);
    }
    if (rows.size() != orders) qFatal("%s: %lld orders", figure, qlonglong(rows.size()));
    c.close();
    note(figure, ms);
    return ms;
}

}  // namespace

void registerProgressFigures()
{
    addFigure({QStringLiteral("progress_order_10m"), QStringLiteral("ms"), true, 5, orderProgress});
    // June 2025: orders 2,500 … 2,999, one million records.
    addFigure(
        {QStringLiteral("monitor_period_10m"), QStringLiteral("ms"), true, 5, [](const Context& c) {
             return monitor(c, QDate(2025, 6, 1), QDate(2025, 6, 30), kOrdersPerMonth,
                            "monitor_period_10m");
         }});
    // The first 14 days of June: 248 orders, half a million records.
    addFigure({QStringLiteral("monitor_halfmonth_10m"), QStringLiteral("ms"), true, 5,
               [](const Context& c) {
                   return monitor(c, QDate(2025, 6, 1), QDate(2025, 6, 14), 248,
                                  "monitor_halfmonth_10m");
               }});
}

}  // namespace bench
