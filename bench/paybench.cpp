// The month's pay on a factory of 1,000 employees in 10 departments with 10 million piece-rate
// records over 100 days (100,000 a day from 2025-03-01), so that the pay period of May 2025
// (04-25 … 05-25, paying 04-26 … 05-25) holds exactly 3 million of them. Around them a month of
// attendance, hourly work, rewards and penalties, position rules, utilities and canteen swipes.
// The fixture is built once per engine, set-based, and kept (build/bench-fixtures/pay10m.db or
// the PostgreSQL database ventrel_bench_pay).
//
// Figures: each employee's exact earnings of the 3 M-record period and of a 1 M-record part of
// it (how the sums grow with the records in the period); the check of piece work against
// attendance and the daily wage over the 3 M-record period; the pay sheet of the month and the
// wage summary of the ten departments, over the same two periods.

#include "benchmark.h"

#include "common/accountingperiod.h"
#include "common/db.h"
#include "server/paydetailprocs.h"
#include "server/payearnings.h"
#include "server/payperiod.h"
#include "server/payprocs.h"
#include "server/paysheetprocs.h"
#include "server/paytables.h"

#include <QSet>
#include <QStringList>

#include <cstdio>

namespace bench {

namespace {

constexpr qint64 kRecords = 10000000;
constexpr int kPerDay = 100000;
constexpr int kEmployees = 1000;
constexpr int kDepartments = 10;
const QDate kFirstDay(2025, 3, 1);
const QDate kAttendanceFrom(2025, 4, 26);  // the first day May's pay takes
constexpr int kAttendanceDays = 30;

QString employeeNumber(const db::Dialect& d, const QString& expr)
{
    return QStringLiteral("'P' || %1").arg(d.zeroPad(expr, 4));
}

// A date-time of the attendance month: day k (from kAttendanceFrom) at minute m of the day.
QString momentOf(const db::Dialect& d, const QString& k, const QString& m)
{
    const QString first = kAttendanceFrom.toString(Qt::ISODate);
    if (d.isSQLite())
        return QStringLiteral("datetime('%1', '+' || (%2) || ' days', '+' || (%3) || ' minutes')")
            .arg(first, k, m);
    return QStringLiteral("(TIMESTAMP '%1' + (%2) * INTERVAL '1 day' + (%3) * INTERVAL '1 minute')")
        .arg(first, k, m);
}

void build(db::Connection& c)
{
    const db::Dialect& d = c.dialect();
    if (d.isSQLite()) c.execute(QStringLiteral("PRAGMA cache_size=-512000"));
    db::Transaction tx(c);
    run(c, QStringLiteral("UPDATE sysInfo SET setdate = 25"));
    run(c, QStringLiteral("INSERT INTO dept(deptid, deptname) SELECT 'D' || i, '车缝' || i || '部' "
                          "FROM %1")
               .arg(numbersTable(d, kDepartments)));
    run(c, QStringLiteral("INSERT INTO zhiwei(zhiwei, jiawage, rebanwage) VALUES ('车工', 1, 0), "
                          "('组长', 0, 0), ('杂工', 0, 1)"));
    // Every tenth a group leader, the next a handyman, every third with a room.
    run(c,
        QStringLiteral(
            "INSERT INTO personnel(personnelid, personnelname, deptid, deptname, type, zhiweiid, "
            "kardNO, roomid, zaizhi) SELECT %1, '员工' || i, 'D' || (i / 100), '车缝' || (i / 100) "
            "|| '部', '计件', (SELECT zhiweiid FROM zhiwei WHERE zhiwei = CASE i % 10 WHEN 0 THEN "
            "'组长' WHEN 1 THEN '杂工' ELSE '车工' END), 'K' || i, CASE WHEN i % 3 = 0 THEN 'R' || "
            "(i / 3 % 60) END, 0 FROM %2")
            .arg(employeeNumber(d, QStringLiteral("i")), numbersTable(d, kEmployees)));

    // Ten million records go in faster without their indexes; they are made again afterwards.
    withoutIndexes(c, QStringLiteral("countmakeid"), [&] {
        run(c, QStringLiteral(
                   "INSERT INTO countmakeid(personnelid, personnelname, deptname, makeid, "
                   "workid, workname, price, amount, makedate) SELECT %1, '员工', '车缝', "
                   "'M' || ((i / 1000) % 500), 1 + i % 20, '工序', 0.3 + (i % 37) * 0.0125, "
                   "5 + i % 11, %2 FROM %3")
                   .arg(employeeNumber(d, QStringLiteral("i % %1").arg(kEmployees)),
                        d.addDays(QStringLiteral("'%1'").arg(kFirstDay.toString(Qt::ISODate)),
                                  QStringLiteral("i / %1").arg(kPerDay)),
                        numbersTable(d, kRecords)));
    });

    // Attendance of the month: two normal periods a day, every 20th employee-day absent, 90
    // minutes of overtime every fifth day.
    const QString employeeDays =
        QStringLiteral("FROM %1 CROSS JOIN %2")
            .arg(numbersTable(d, kEmployees),
                 d.isSQLite()
                     ? QStringLiteral("(WITH RECURSIVE n(j) AS (SELECT 0 UNION ALL SELECT "
                                      "j + 1 FROM n WHERE j < %1) SELECT j FROM n) k")
                           .arg(kAttendanceDays - 1)
                     : QStringLiteral("generate_series(0, %1) AS k(j)").arg(kAttendanceDays - 1));
    const QString day = d.addDays(QStringLiteral("'%1'").arg(kAttendanceFrom.toString(Qt::ISODate)),
                                  QStringLiteral("j"));
    for (int seq : {1, 2})
        run(c,
            QStringLiteral("INSERT INTO kqslot(personnelid, pdate, seq, bcxingz, kind, total, "
                           "Ytotal, jiaban, absent) SELECT %1, %2, %3, '白班', 1, CASE WHEN (i + "
                           "j) % 20 = 0 THEN 0 ELSE 240 END, 240, 0, CASE WHEN (i + j) % 20 = 0 "
                           "THEN 240 ELSE 0 END %4")
                .arg(employeeNumber(d, QStringLiteral("i")), day)
                .arg(seq)
                .arg(employeeDays));
    run(c, QStringLiteral("INSERT INTO kqslot(personnelid, pdate, seq, bcxingz, kind, total, "
                          "Ytotal, jiaban, absent) SELECT %1, %2, 3, '加班', 1, 90, 90, 1, 0 %3 "
                          "WHERE j % 5 = 0")
               .arg(employeeNumber(d, QStringLiteral("i")), day, employeeDays));
    // Hourly work of the first hundred.
    run(c, QStringLiteral("INSERT INTO workertime(personnelid, personnelname, deptname, worktime, "
                          "price, total, sintime) SELECT %1, '员工', '车缝', 8, 12.5, 100, %2 %3 "
                          "WHERE i < 100")
               .arg(employeeNumber(d, QStringLiteral("i")),
                    momentOf(d, QStringLiteral("j"), QStringLiteral("480")), employeeDays));
    // Rewards and penalties: two for each employee in the month, and a hundred that count
    // every month.
    run(c, QStringLiteral("INSERT INTO jiangfa(personnelid, typeid, Fmoney, fdate, leiji) SELECT "
                          "%1, 1 + i % 3, 5 + i % 7, %2, 0 FROM %3")
               .arg(employeeNumber(d, QStringLiteral("i % 1000")),
                    momentOf(d, QStringLiteral("i % 30"), QStringLiteral("600")),
                    numbersTable(d, 2 * kEmployees)));
    run(c, QStringLiteral("INSERT INTO jiangfa(personnelid, typeid, Fmoney, fdate, leiji) SELECT "
                          "%1, 3, 30, %2, 1 FROM %3")
               .arg(employeeNumber(d, QStringLiteral("i * 10")),
                    d.addDays(QStringLiteral("'2025-01-10'"), QStringLiteral("0")),
                    numbersTable(d, 100)));
    // Six rules of the positions.
    run(c,
        QStringLiteral(
            "INSERT INTO zhiweitc(zhiweiid, sysid, ticheng, condone, condtwo) SELECT z.zhiweiid, "
            "l.sysid, r.t, r.a, r.b FROM (SELECT '车工' AS w, '全勤奖' AS n, 100 AS t, '26' AS a, "
            "'31' AS b UNION ALL SELECT '车工', '加班补贴', 15, '', '' UNION ALL SELECT '车工', "
            "'旷工', 10, '', '' UNION ALL SELECT '组长', '底薪', 1500, '', '' UNION ALL SELECT "
            "'组长', '提成', 0.03, '1000', '' UNION ALL SELECT '杂工', '夜餐补贴', 4, '', '') r "
            "JOIN zhiwei z ON z.zhiwei = r.w JOIN gzlabel l ON l.labelname = r.n"));
    run(c, QStringLiteral("INSERT INTO shuidian(Pyear, Pmonth, shuifei, dianfei, zafei) VALUES "
                          "(2025, 5, 3000, 5000.5, 200)"));
    // The canteen: one lunch swipe a day for everyone.
    run(c, QStringLiteral("INSERT INTO kaname(kanumber, kaname, shoufan) VALUES (3, '食堂卡钟', "
                          "1)"));
    run(c, QStringLiteral("UPDATE shoufan SET cmoney = 4.5 WHERE id = 2"));
    run(c,
        QStringLiteral("INSERT INTO kaoqinshuju(kaNO, kadateTime, kanumber) SELECT 'K' || i, "
                       "%1, '03' %2")
            .arg(momentOf(d, QStringLiteral("j"), QStringLiteral("690 + i % 60")), employeeDays));
    tx.commit();
    // Without fresh statistics and a visibility map there is no index-only scan.
    if (!d.isSQLite()) c.execute(QStringLiteral("VACUUM ANALYZE"));
}

QString payFixture(const Context& c)
{
    return keptFixture(c, QStringLiteral("pay10m.db"), QStringLiteral("ventrel_bench_pay"), build);
}

const Period kMay{QDate(2025, 4, 25), QDate(2025, 5, 25)};      // 3,000,000 records
const Period kLastTen{QDate(2025, 5, 15), QDate(2025, 5, 25)};  // 1,000,000 records

void note(const char* figure, double ms)
{
    std::fprintf(stderr, "%s run %.2f ms\n", figure, ms);
}

// The exact piece wage of the period summed by one grouped statement, and its record count.
std::pair<Money, qint64> recordSum(db::Connection& c, const Period& p)
{
    db::Query q(QStringLiteral("SELECT SUM(%1 * amount), COUNT(*) FROM countmakeid WHERE makedate "
                               "> :s AND makedate <= :e")
                    .arg(procs::moneyUnitsSql(QStringLiteral("price"))),
                c);
    q.bind(QStringLiteral(":s"), p.start).bind(QStringLiteral(":e"), p.end).exec();
    q.next();
    return {Money::fromUnits(q.value(0).toLongLong()), q.value(1).toLongLong()};
}

double earnings(const Context& ctx, const Period& period, qint64 records, const char* figure)
{
    openMain(payFixture(ctx));
    db::Connection& c = db::Connection::main();
    QList<procs::Earning> rows;
    const double ms =
        timeMs([&] { rows = procs::periodEarnings(c, period, procs::EarningScope::Everyone); });
    static QSet<QString> checked;
    if (!checked.contains(ctx.engine + QLatin1String(figure))) {
        checked.insert(ctx.engine + QLatin1String(figure));
        Money sum;
        for (const procs::Earning& e : rows) sum += e.piece.value_or(Money());
        const auto [expected, count] = recordSum(c, period);
        if (rows.size() != kEmployees || count != records || sum != expected)
            qFatal("%s: %lld employees, %lld records, %s against %s", figure,
                   qlonglong(rows.size()), qlonglong(count), qPrintable(sum.toString(4)),
                   qPrintable(expected.toString(4)));
    }
    c.close();
    note(figure, ms);
    return ms;
}

// The check of piece work against attendance over the 3 M-record period, all departments: every
// 20th employee-day of the fixture is absent, so about 1,500 days are listed.
double check(const Context& ctx)
{
    openMain(payFixture(ctx));
    db::Connection& c = db::Connection::main();
    procs::CheckResult result;
    const double ms = timeMs([&] { result = procs::pieceAttendanceCheck(c, kMay, QString()); });
    if (result.rows.isEmpty() || result.attendanceDays != kAttendanceDays)
        qFatal("pay_check_3m: %lld rows, %d attendance days", qlonglong(result.rows.size()),
               result.attendanceDays);
    c.close();
    note("pay_check_3m", ms);
    return ms;
}

// The daily wage of everybody over the 3 M-record period.
double dailyWage(const Context& ctx)
{
    openMain(payFixture(ctx));
    db::Connection& c = db::Connection::main();
    QList<procs::DayWage> rows;
    const double ms = timeMs(
        [&] { rows = procs::datewage(c, kMay.start, kMay.end, 1, std::nullopt, std::nullopt); });
    if (rows.size() != kEmployees || rows.first().days != kAttendanceDays)
        qFatal("pay_datewage_3m: %lld rows", qlonglong(rows.size()));
    c.close();
    note("pay_datewage_3m", ms);
    return ms;
}

double paySheet(const Context& ctx, const Period& period, const char* figure)
{
    openMain(payFixture(ctx));
    db::Connection& c = db::Connection::main();
    QList<procs::PayRow> rows;
    const double ms = timeMs([&] { rows = procs::sp_gongzitongji(c, 0, period, std::nullopt); });
    // Each employee's piece wage is his exact sum rounded once.
    Money expected;
    for (const procs::Earning& e : procs::periodEarnings(c, period, procs::EarningScope::Everyone))
        expected += e.piece.value_or(Money()).roundedToCents();
    Money sum;
    for (const procs::PayRow& r : rows) sum += r.wage;
    if (rows.size() != kEmployees || sum != expected)
        qFatal("%s: %lld rows, wage %s against %s", figure, qlonglong(rows.size()),
               qPrintable(sum.toString(2)), qPrintable(expected.toString(2)));
    c.close();
    note(figure, ms);
    return ms;
}

double summary(const Context& ctx, const Period& period, const char* figure)
{
    openMain(payFixture(ctx));
    db::Connection& c = db::Connection::main();
    procs::createTempTmd(c);
    run(c, QStringLiteral("INSERT INTO temptmd(deptname) SELECT deptname FROM dept"));
    QList<procs::SummaryRow> rows;
    const double ms = timeMs([&] {
        rows = procs::gongzitongjihuizong(c, period.start, period.end, std::nullopt, std::nullopt);
    });
    procs::dropTempTmd(c);
    if (rows.size() != kEmployees) qFatal("%s: %lld rows", figure, qlonglong(rows.size()));
    c.close();
    note(figure, ms);
    return ms;
}

}  // namespace

void registerPayFigures()
{
    addFigure({QStringLiteral("pay_earnings_3m"), QStringLiteral("ms"), true, 5,
               [](const Context& c) { return earnings(c, kMay, 3000000, "pay_earnings_3m"); }});
    addFigure({QStringLiteral("pay_earnings_1m"), QStringLiteral("ms"), true, 5,
               [](const Context& c) { return earnings(c, kLastTen, 1000000, "pay_earnings_1m"); }});
    addFigure({QStringLiteral("pay_check_3m"), QStringLiteral("ms"), true, 5, check});
    addFigure({QStringLiteral("pay_datewage_3m"), QStringLiteral("ms"), true, 5, dailyWage});
    addFigure({QStringLiteral("pay_month_3m"), QStringLiteral("ms"), true, 5,
               [](const Context& c) { return paySheet(c, kMay, "pay_month_3m"); }});
    addFigure({QStringLiteral("pay_month_1m"), QStringLiteral("ms"), true, 5,
               [](const Context& c) { return paySheet(c, kLastTen, "pay_month_1m"); }});
    addFigure({QStringLiteral("pay_summary_3m"), QStringLiteral("ms"), true, 5,
               [](const Context& c) { return summary(c, kMay, "pay_summary_3m"); }});
    addFigure({QStringLiteral("pay_summary_1m"), QStringLiteral("ms"), true, 5,
               [](const Context& c) { return summary(c, kLastTen, "pay_summary_1m"); }});
}

}  // namespace bench
