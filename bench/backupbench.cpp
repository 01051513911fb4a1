// Month backup and restore: a month of one million piece-rate records moved into the backup
// tables and back. The fixture holds five million records, one million in each calendar month
// January to May 2025, and the hourly, room and correction rows of the same months; it is built
// once per engine and kept (build/bench-fixtures/backup5m.db, or the PostgreSQL database
// ventrel_bench_backup). A run leaves it as it found it; one that finds March backed up (a run
// that was killed) brings it back first.

#include "benchmark.h"

#include "common/db.h"
#include "server/maintenanceprocs.h"

#include <cstdio>

namespace bench {

namespace {

constexpr qint64 kRecords = 5000000;
constexpr qint64 kPerMonth = 1000000;
constexpr int kEmployees = 2000;
// Records are collected day by day, so the numbers rise with the days of each month.
// Orders come and go: a new one starts every 10,000 records and sixty are sewn at a time, each
// over about two and a half weeks, so a month's records belong to about 160 orders.
constexpr int kOrders = 500;
constexpr int kOrdersAtOnce = 60;
constexpr int kProcesses = 20;
constexpr int kYear = 2025;
constexpr int kMonth = 3;
const QDate kToday(2026, 12, 13);

// The day of row i of a table spread over January to May: month m, day 1 … 28 of it.
QString dayOf(const db::Dialect& d, const QString& month, const QString& day)
{
    return d.addDays(QStringLiteral("'2025-01-01'"),
                     QStringLiteral("CASE %1 WHEN 0 THEN 0 WHEN 1 THEN 31 WHEN 2 THEN 59 WHEN 3 "
                                    "THEN 90 ELSE 120 END + %2")
                         .arg(month, day));
}

QString timeOf(const db::Dialect& d, const QString& dayExpr)
{
    if (d.isSQLite()) return dayExpr + QStringLiteral(" || ' 08:00:00'");
    return QStringLiteral("(CAST(%1 AS TIMESTAMP) + INTERVAL '8 hours')").arg(dayExpr);
}

void build(db::Connection& c)
{
    const db::Dialect& d = c.dialect();
    if (d.isSQLite()) c.execute(QStringLiteral("PRAGMA cache_size=-512000"));
    db::Transaction tx(c);
    withoutIndexes(c, QStringLiteral("countmakeid"), [&] {
        // Four of five records are coupons with a barcode of their own, the fifth manual.
        run(c, QStringLiteral("INSERT INTO countmakeid(personnelid, personnelname, deptname, "
                              "makeid, workid, workname, price, amount, makeidtotal, makedate, "
                              "barcode) SELECT 'P' || %1, '员工', '车缝', 'R' || %2, 1 + i % %3, "
                              "'工序', 0.355, 1 + i % 20, 1000, %4, CASE WHEN i % 5 = 4 THEN "
                              "NULL ELSE 'B' || %5 END FROM %6")
                   .arg(d.zeroPad(QStringLiteral("i % %1").arg(kEmployees), 4),
                        d.zeroPad(QStringLiteral("i / %1 + i % %2")
                                      .arg(kRecords / kOrders)
                                      .arg(kOrdersAtOnce),
                                  4))
                   .arg(kProcesses)
                   .arg(dayOf(d, QStringLiteral("(i / %1)").arg(kPerMonth),
                              QStringLiteral("(i % %1 * 28 / %1)").arg(kPerMonth)),
                        d.zeroPad(QStringLiteral("i"), 9), numbersTable(d, kRecords)));
    });
    const auto spread = [&](qint64 rows) {
        return dayOf(d, QStringLiteral("(i % 5)"), QStringLiteral("((i / 5) % 28)")) +
               QStringLiteral(" FROM ") + numbersTable(d, rows);
    };
    const auto spreadTime = [&](qint64 rows) {
        return timeOf(d, dayOf(d, QStringLiteral("(i % 5)"), QStringLiteral("((i / 5) % 28)"))) +
               QStringLiteral(" FROM ") + numbersTable(d, rows);
    };
    run(c, QStringLiteral("INSERT INTO changmakeid(bill, personnelid, makeid, workid, amount, "
                          "kind, makedate) SELECT 1 + i, 'P0001', 'R0001', 1, 5, '修改', ") +
               spread(20000));
    run(c, QStringLiteral("INSERT INTO workertime(personnelid, personnelname, deptname, worktime, "
                          "price, total, sintime) SELECT 'P0001', '员工', '车缝', 8, 12.5, 100, ") +
               spreadTime(100000));
    run(c, QStringLiteral("INSERT INTO caichuang(personnelid, personnelname, deptname, fengshu, "
                          "worktime, totalprice, sintime) SELECT 'P0002', '员工', '裁床', 5, 2, "
                          "10, ") +
               spreadTime(20000));
    run(c, QStringLiteral("INSERT INTO gongjiachuang(danhao, mingcheng, shuliang, price, total, "
                          "deptname, sintime) SELECT 'R0001', '制单', 20, 1.5, 30, '裁床', ") +
               spreadTime(20000));
    run(c, QStringLiteral("UPDATE sysInfo SET setdate = 25"));
    tx.commit();
    if (!d.isSQLite()) c.execute(QStringLiteral("ANALYZE"));
}

QString backupFixture(const Context& c)
{
    return keptFixture(c, QStringLiteral("backup5m.db"), QStringLiteral("ventrel_bench_backup"),
                       build);
}

qint64 value(const QString& sql)
{
    return db::Query(sql).scalar().toLongLong();
}

bool marchBackedUp()
{
    return value(QStringLiteral("SELECT COUNT(*) FROM bakyue WHERE nan = %1 AND yue = %2")
                     .arg(kYear)
                     .arg(kMonth)) > 0;
}

// Opens the fixture with March in the working tables.
void openWithMarch(const Context& c)
{
    openMain(backupFixture(c));
    if (marchBackedUp()) procs::SP_BackRes(db::Connection::main(), 2, kYear, kMonth, {}, kToday);
}

void note(const char* figure, double ms)
{
    std::fprintf(stderr, "%s run %.2f s\n", figure, ms / 1000);
}

double backUp(const Context& c)
{
    openWithMarch(c);
    auto& m = db::Connection::main();
    const double ms = timeMs([&] { procs::SP_BackRes(m, 1, kYear, kMonth, {}, kToday); });
    if (value(QStringLiteral("SELECT COUNT(*) FROM countmakeid")) != kRecords - kPerMonth ||
        value(QStringLiteral("SELECT COUNT(*) FROM bak_countmakeid")) != kPerMonth ||
        !marchBackedUp())
        qFatal("the backup did not move exactly March");
    procs::SP_BackRes(m, 2, kYear, kMonth, {}, kToday);
    m.close();
    note("month_backup_1m", ms);
    return ms / 1000;
}

double restore(const Context& c)
{
    openWithMarch(c);
    auto& m = db::Connection::main();
    const QString sums = QStringLiteral("SELECT SUM(bill) + SUM(amount) FROM countmakeid");
    const qint64 before = value(sums);
    procs::SP_BackRes(m, 1, kYear, kMonth, {}, kToday);
    const double ms = timeMs([&] { procs::SP_BackRes(m, 2, kYear, kMonth, {}, kToday); });
    if (value(QStringLiteral("SELECT COUNT(*) FROM countmakeid")) != kRecords ||
        value(sums) != before || marchBackedUp())
        qFatal("the restore did not bring March back as it was");
    m.close();
    note("month_restore_1m", ms);
    return ms / 1000;
}

}  // namespace

void registerBackupFigures()
{
    addFigure({QStringLiteral("month_backup_1m"), QStringLiteral("s"), true, 3, backUp});
    addFigure({QStringLiteral("month_restore_1m"), QStringLiteral("s"), true, 3, restore});
}

}  // namespace bench
