// Order logistics: handing out document numbers, and the order cost over a factory's records.
//
// The numbers fixture holds 1,000,000 numbers: 4 prefixes × 250 a day × 1,000 days from
// 2024-01-01 (build/bench-fixtures/numbers1m.db or ventrel_bench_numbers). A run reserves 200
// more on a day that holds 250 already and gives them back afterwards, untimed.
//
// The cost fixture holds 10 million piece-rate records: 1,000 orders of 50 processes (1 裁片,
// 2–46 车缝, 47–48 查衫, 49–50 包装), each cut into 60 bundles of 10, with 10,000 records per
// order spread over the whole table (200 per process), dated over 300 days (a month holds about
// one million). Prices are 0.30 + (workid % 9) × 0.05; every tenth round of records through the
// orders is paid 0.01 more (a corrected price), so each process has two prices. Every order has
// 2 outsourcing documents, 1 return, 1 warehouse receipt and 2 shipments. Built once per
// engine, set-based, and kept (build/bench-fixtures/logistics10m.db or the PostgreSQL database
// ventrel_bench_logistics).

#include "benchmark.h"

#include "common/connectionstring.h"
#include "common/db.h"
#include "server/analysisprocs.h"
#include "server/documentprocs.h"
#include "server/payperiod.h"

#include <QDate>
#include <QStringList>

#include <cstdio>
#include <mutex>
#include <thread>

namespace bench {

namespace {

constexpr qint64 kRecords = 10000000;
constexpr int kOrders = 1000;
constexpr int kProcesses = 50;
constexpr int kBundles = 60;
constexpr int kBundlePieces = 10;
constexpr int kCustomers = 20;

constexpr qint64 kNumbers = 1000000;
constexpr int kNumbersPerDay = 250;  // of each prefix
constexpr int kReservations = 200;
const QDate kNumbersStart(2024, 1, 1);
const QDate kReserveDay(2024, 6, 1);
constexpr qint64 kRecordsPerDay = 33334;  // 300 days; 30 days hold one million records

QString orderNumber(const db::Dialect& d, const QString& expr)
{
    return QStringLiteral("'D' || %1").arg(d.zeroPad(expr, 4));
}

QString day(const db::Dialect& d, const QString& daysAfterStart)
{
    return d.addDays(QStringLiteral("'2025-01-01'"), daysAfterStart);
}

// A document table's rows: `perOrder` documents per order, numbered PREFIX + 6 digits.
void documents(db::Connection& c, const QString& table, const QString& prefix, int perOrder,
               const QString& columns, const QString& values)
{
    const db::Dialect& d = c.dialect();
    run(c, QStringLiteral("INSERT INTO %1(sysdan, makeid, %2) SELECT '%3' || %4, %5, %6 FROM %7")
               .arg(table, columns, prefix, d.zeroPad(QStringLiteral("i"), 6),
                    orderNumber(d, QStringLiteral("i / %1").arg(perOrder)), values,
                    numbersTable(d, qint64(kOrders) * perOrder)));
}

void buildCost(db::Connection& c)
{
    const db::Dialect& d = c.dialect();
    if (d.isSQLite()) c.execute(QStringLiteral("PRAGMA cache_size=-512000"));
    db::Transaction tx(c);
    run(c, QStringLiteral("INSERT INTO customer(customer) SELECT '客户' || i FROM %1")
               .arg(numbersTable(d, kCustomers)));
    run(c, QStringLiteral("INSERT INTO zhdan(makeid, makeidname, makeidtotal, makedate, saledate, "
                          "custid, price) SELECT %1, '款式' || i, %2, %3, %4, "
                          "(SELECT MIN(custid) FROM customer) + i % %5, 20 + i % 5 FROM %6")
               .arg(orderNumber(d, QStringLiteral("i")))
               .arg(kBundles * kBundlePieces)
               .arg(day(d, QStringLiteral("i % 300")), day(d, QStringLiteral("i % 300 + 40")))
               .arg(kCustomers)
               .arg(numbersTable(d, kOrders)));
    run(c, QStringLiteral("INSERT INTO worktotal(makeid, starwork, endwork) SELECT %1, 1, %2 "
                          "FROM %3")
               .arg(orderNumber(d, QStringLiteral("i")))
               .arg(kProcesses)
               .arg(numbersTable(d, kOrders)));
    run(c, QStringLiteral("INSERT INTO workname(makeid, workid, workname, maketotal, price) "
                          "SELECT %1, 1 + i % %2, CASE WHEN i % %2 = 0 THEN '裁片' "
                          "WHEN i % %2 < 46 THEN '车缝' || (1 + i % %2) "
                          "WHEN i % %2 < 48 THEN '查衫' || (1 + i % %2) "
                          "ELSE '包装' || (1 + i % %2) END, %3, "
                          "round(0.30 + ((1 + i % %2) % 9) * 0.05, 4) FROM %4")
               .arg(orderNumber(d, QStringLiteral("i / %1").arg(kProcesses)))
               .arg(kProcesses)
               .arg(kBundles * kBundlePieces)
               .arg(numbersTable(d, qint64(kOrders) * kProcesses)));
    run(c, QStringLiteral("INSERT INTO printmakeid(makeid, bed, zhahao, color, sizename, amount) "
                          "SELECT %1, 1 + (i % %2) / 20, 1 + i % %2, CASE i % 2 WHEN 0 THEN '红' "
                          "ELSE '白' END, CASE (i / 2) % 3 WHEN 0 THEN 'S' WHEN 1 THEN 'M' "
                          "ELSE 'L' END, %3 FROM %4")
               .arg(orderNumber(d, QStringLiteral("i / %1").arg(kBundles)))
               .arg(kBundles)
               .arg(kBundlePieces)
               .arg(numbersTable(d, qint64(kOrders) * kBundles)));
    documents(c, QStringLiteral("wfdan"), QStringLiteral("WF"), 2,
              QStringLiteral("makeidtotal, makedate, price, zonge, typeid"),
              QStringLiteral("100 + i % 50, %1, 1.50, (100 + i % 50) * 1.50, '2'")
                  .arg(day(d, QStringLiteral("i / 2 % 300 + 5"))));
    documents(c, QStringLiteral("wfbdan"), QStringLiteral("FH"), 1,
              QStringLiteral("makeidtotal, makedate, saledate, price, typeid"),
              QStringLiteral("90 + i % 50, %1, %1, 1.50, '2'")
                  .arg(day(d, QStringLiteral("i % 300 + 10"))));
    documents(c, QStringLiteral("store"), QStringLiteral("ST"), 1,
              QStringLiteral("acount, makedate, handle"),
              QStringLiteral("%1, %2, '仓管'")
                  .arg(kBundles * kBundlePieces)
                  .arg(day(d, QStringLiteral("i % 300 + 30"))));
    documents(c, QStringLiteral("salecloth"), QStringLiteral("XS"), 2,
              QStringLiteral("sales, saledate, man"),
              QStringLiteral("%1, %2, '跟单'")
                  .arg(kBundles * kBundlePieces / 2)
                  .arg(day(d, QStringLiteral("i / 2 % 300 + 35 + i % 2"))));

    // Ten million records go in faster without their indexes; they are made again afterwards.
    // Record i is of order (i / 50) % 1000 and process 1 + i % 50.
    withoutIndexes(c, QStringLiteral("countmakeid"), [&] {
        run(c,
            QStringLiteral(
                "INSERT INTO countmakeid(personnelid, personnelname, deptname, makeid, "
                "workid, workname, price, amount, makeidtotal, makedate) SELECT 'P' || %1, "
                "'员工', '车缝', %2, 1 + i % %3, '工序', round(0.30 + ((1 + i % %3) % 9) * "
                "0.05 + CASE WHEN (i / %4) % 10 = 0 THEN 0.01 ELSE 0 END, 4), 10 + i % 7, "
                "%5, %6 FROM %7")
                .arg(d.zeroPad(QStringLiteral("i % 1000"), 4),
                     orderNumber(d, QStringLiteral("(i / %1) % %2").arg(kProcesses).arg(kOrders)))
                .arg(kProcesses)
                .arg(qint64(kProcesses) * kOrders)
                .arg(kBundles * kBundlePieces)
                .arg(day(d, QStringLiteral("i / %1").arg(kRecordsPerDay)),
                     numbersTable(d, kRecords)));
    });
    tx.commit();
    // Without fresh statistics and a visibility map there is no index-only scan.
    if (!d.isSQLite()) c.execute(QStringLiteral("VACUUM ANALYZE"));
}

QString costFixture(const Context& c)
{
    return keptFixture(c, QStringLiteral("logistics10m.db"),
                       QStringLiteral("ventrel_bench_logistics"), buildCost);
}

// The numbers PREFIX + yyyyMMdd + 4 digits, the four prefixes in turn, 250 of each a day.
void buildNumbers(db::Connection& c)
{
    const db::Dialect& d = c.dialect();
    const QString digits = d.isSQLite() ? QStringLiteral("strftime('%Y%m%d', dd)")
                                        : QStringLiteral("to_char(dd, 'YYYYMMDD')");
    db::Transaction tx(c);
    withoutIndexes(c, QStringLiteral("Numbercode"), [&] {
        run(c, QStringLiteral("INSERT INTO Numbercode(Numbercode, sttable, stdate, seq) "
                              "SELECT p || %1 || %2, p, dd, seq FROM (SELECT CASE i % 4 "
                              "WHEN 0 THEN 'WF' WHEN 1 THEN 'FH' WHEN 2 THEN 'XS' ELSE 'ST' END "
                              "AS p, %3 AS dd, 1 + (i / 4) % %4 AS seq FROM %5) x")
                   .arg(digits, d.zeroPad(QStringLiteral("seq"), 4),
                        d.addDays(QStringLiteral("'%1'").arg(db::dateText(kNumbersStart)),
                                  QStringLiteral("i / %1").arg(4 * kNumbersPerDay)))
                   .arg(kNumbersPerDay)
                   .arg(numbersTable(d, kNumbers)));
    });
    tx.commit();
    if (!d.isSQLite()) c.execute(QStringLiteral("VACUUM ANALYZE"));
}

QString numbersFixture(const Context& c)
{
    return keptFixture(c, QStringLiteral("numbers1m.db"), QStringLiteral("ventrel_bench_numbers"),
                       buildNumbers);
}

// The numbers a run expects: the day's 251st to 450th.
QStringList expectedNumbers()
{
    QStringList numbers;
    const QString head = QStringLiteral("WF") + kReserveDay.toString(QStringLiteral("yyyyMMdd"));
    for (int k = 1; k <= kReservations; ++k)
        numbers << head + QStringLiteral("%1").arg(kNumbersPerDay + k, 4, 10, QLatin1Char('0'));
    return numbers;
}

// Gives back the numbers a run took, and checks the fixture holds what it did before.
void releaseReserved(db::Connection& c, const char* figure)
{
    db::Query(QStringLiteral("DELETE FROM Numbercode WHERE sttable = 'WF' AND stdate = :d AND "
                             "seq > :s"),
              c)
        .bind(QStringLiteral(":d"), kReserveDay)
        .bind(QStringLiteral(":s"), kNumbersPerDay)
        .exec();
    const qint64 rows =
        db::Query(QStringLiteral("SELECT COUNT(*) FROM Numbercode"), c).scalar().toLongLong();
    if (rows != kNumbers) qFatal("%s: %lld numbers left", figure, rows);
}

void checkNumbers(QStringList numbers, const char* figure)
{
    numbers.sort();
    if (numbers != expectedNumbers())
        qFatal("%s: %lld numbers, from %s to %s", figure, qlonglong(numbers.size()),
               qPrintable(numbers.value(0)), qPrintable(numbers.value(numbers.size() - 1)));
}

void note(const char* figure, double ms)
{
    std::fprintf(stderr, "%s run %.2f ms\n", figure, ms);
}

double orderCost(const Context& ctx)
{
    openMain(costFixture(ctx));
    db::Connection& c = db::Connection::main();
    QList<procs::OrderCost> rows;
    const double ms = timeMs([&] { rows = procs::SP_dingdancb(c); });
    // Every record's pay lands in the cutting or the in-house money of its order, exactly.
    Money paid;
    for (const procs::OrderCost& o : rows) paid += o.cdmoney + o.bcmoney;
    const qint64 expected = db::Query(QStringLiteral("SELECT SUM(%1 * amount) FROM countmakeid")
                                          .arg(procs::moneyUnitsSql(QStringLiteral("price"))),
                                      c)
                                .scalar()
                                .toLongLong();
    if (rows.size() != kOrders || paid.units() != expected || expected == 0)
        qFatal("dingdancb_10m: %lld orders, %lld units paid against %lld", qlonglong(rows.size()),
               paid.units(), expected);
    c.close();
    note("dingdancb_10m", ms);
    return ms;
}

// sp_monthreport over the last 30 days of the fixture, as for the current period: about one
// million records of every order. Collected-to-date also sums each order's 10,000 records from
// the covering index; records dated after the period would be read too.
double monthReport(const Context& ctx)
{
    openMain(costFixture(ctx));
    db::Connection& c = db::Connection::main();
    const QDate from = QDate(2025, 1, 1).addDays(kRecords / kRecordsPerDay - 30);
    const QDate to = from.addDays(29);
    QList<procs::OrderOutput> rows;
    const double ms = timeMs([&] { rows = procs::sp_monthreport(c, from, to); });
    qint64 pieces = 0;
    qint64 toDate = 0;
    for (const procs::OrderOutput& o : rows) {
        pieces += o.worktotal;
        toDate += o.wancheng;
    }
    // Every order is active in the period, so the collected-to-date pieces are every record's
    // up to the last day.
    db::Query sums(QStringLiteral("SELECT SUM(CASE WHEN makedate >= :b THEN amount ELSE 0 END), "
                                  "SUM(amount) FROM countmakeid WHERE makedate < :e"),
                   c);
    sums.bind(QStringLiteral(":b"), from).bind(QStringLiteral(":e"), to.addDays(1)).exec();
    sums.next();
    const qint64 expected = sums.value(0).toLongLong();
    const qint64 expectedToDate = sums.value(1).toLongLong();
    if (rows.size() != kOrders || pieces != expected || expected == 0 || toDate != expectedToDate)
        qFatal("monthreport_1m: %lld orders, %lld pieces against %lld, %lld to date against %lld",
               qlonglong(rows.size()), pieces, expected, toDate, expectedToDate);
    c.close();
    note("monthreport_1m", ms);
    return ms;
}

// One workstation: 200 numbers one after another; ms per number.
double reserveNumbers(const Context& ctx)
{
    openMain(numbersFixture(ctx));
    db::Connection& c = db::Connection::main();
    QStringList numbers;
    const double ms = timeMs([&] {
        for (int k = 0; k < kReservations; ++k)
            numbers << procs::getNumbercode(c, QStringLiteral("WF"), kReserveDay);
    });
    checkNumbers(numbers, "number_reserve_ms");
    releaseReserved(c, "number_reserve_ms");
    c.close();
    note("number_reserve_ms", ms);
    return ms / kReservations;
}

// Two workstations at once, 100 numbers each on the same prefix and day; ms of the whole
// divided by the 200 numbers.
double reserveNumbersRacing(const Context& ctx)
{
    const QString text = numbersFixture(ctx);
    const db::ConnectionSettings settings = *db::parseConnectionString(text, QString()).settings;
    QStringList numbers;
    QStringList errors;
    std::mutex guard;
    const auto station = [&](const QString& name) {
        db::Connection c(name);
        QString error;
        if (!c.open(settings, &error)) {
            const std::lock_guard lock(guard);
            errors << error;
            return;
        }
        for (int k = 0; k < kReservations / 2; ++k) {
            try {
                const QString number = procs::getNumbercode(c, QStringLiteral("WF"), kReserveDay);
                const std::lock_guard lock(guard);
                numbers << number;
            } catch (const db::DbError& e) {
                const std::lock_guard lock(guard);
                errors << e.message();
            }
        }
        c.close();
    };
    const double ms = timeMs([&] {
        std::thread a(station, QStringLiteral("bench-station-a"));
        std::thread b(station, QStringLiteral("bench-station-b"));
        a.join();
        b.join();
    });
    if (!errors.isEmpty())
        qFatal("number_reserve_race_ms: %s", qPrintable(errors.join(QLatin1Char('|'))));
    checkNumbers(numbers, "number_reserve_race_ms");
    openMain(text);
    releaseReserved(db::Connection::main(), "number_reserve_race_ms");
    db::Connection::main().close();
    note("number_reserve_race_ms", ms);
    return ms / kReservations;
}

}  // namespace

void registerLogisticsFigures()
{
    addFigure({QStringLiteral("number_reserve_ms"), QStringLiteral("ms"), true, 5, reserveNumbers});
    addFigure({QStringLiteral("number_reserve_race_ms"), QStringLiteral("ms"), true, 5,
               reserveNumbersRacing});
    addFigure({QStringLiteral("dingdancb_10m"), QStringLiteral("ms"), true, 5, orderCost});
    addFigure({QStringLiteral("monthreport_1m"), QStringLiteral("ms"), true, 5, monthReport});
}

}  // namespace bench
