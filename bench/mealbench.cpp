// Canteen meals: a month's meal count of the whole factory. 1,000 carded employees punch the
// canteen clock at breakfast, lunch and dinner for 30 days, one in ten lunches twice, and the gate
// clock twice a day: about 100,000 canteen and 60,000 gate punches. The fixture is built once and
// kept (build/bench-fixtures/meals1000.db, or the PostgreSQL database ventrel_bench_meals_1000).

#include "benchmark.h"

#include "common/db.h"
#include "server/mealprocs.h"

namespace bench {

namespace {

// The fixture spans kFirst to kLast, which is kDays consecutive days: day offsets k = 0 … 29 run
// from March 1 to March 30, and the timed count asks for exactly this range.
const QDate kFirst(2026, 3, 1);
const QDate kLast(2026, 3, 30);
constexpr int kDays = 30;
constexpr int kEmployees = 1000;

void fill(db::Connection& c)
{
    const bool sqlite = c.dialect().isSQLite();
    db::Transaction tx(c);
    // A recursive CTE counts i from 0 to 9 to make ten departments, SF0 … SF9. Personnel below are
    // spread over these with i % 10.
    db::Query(QStringLiteral("INSERT INTO dept(deptid, deptname) SELECT 'SF' || i, '食堂测试部' "
                             "|| i FROM (WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 "
                             "FROM n WHERE i < 9) SELECT i FROM n) d"),
              c)
        .exec();
    // This is a shared prefix for the inserts below. n gives employees 1 … kEmployees and d gives
    // day offsets 0 … kDays-1. Cross-joining n and d yields 1000 × 30 = 30,000 rows, one per
    // employee-day.
    const QString numbers = QStringLiteral(
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                "WHERE i < %1), d(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM d "
                                "WHERE k < %2) ")
                                .arg(kEmployees)
                                .arg(kDays - 1);
    // Card numbers 'C' || i are the kaNO values every punch below uses, so each punch belongs to
    // exactly one employee.
    db::Query(numbers + QStringLiteral("INSERT INTO personnel(personnelid, personnelname, deptid, "
                                       "deptname, kardNO, zaizhi) SELECT 'SF' || i, '员工' || i, "
                                       "'SF' || (i % 10), '食堂测试部' || (i % 10), 'C' || i, 1 "
                                       "FROM n"),
              c)
        .exec();
    // Clock 3 is flagged with shoufan 1 and clock 1 with 0. The gate punches on clock 1 must
    // therefore add no meals.
    db::Query(QStringLiteral("INSERT INTO kaname(kanumber, kaname, shoufan) VALUES (3, '食堂卡钟', "
                             "1), (1, '大门', 0)"),
              c)
        .exec();
    // Rows 1, 2 and 3 of shoufan each get their own price, and every other row gets 2.
    db::Query(QStringLiteral("UPDATE shoufan SET cmoney = CASE id WHEN 1 THEN 1.5 WHEN 2 THEN 4.25 "
                             "WHEN 3 THEN 3.75 ELSE 2 END"),
              c)
        .exec();
    // Builds a timestamp of day k plus %1 minutes, with SQLite date modifiers or PostgreSQL
    // interval arithmetic. For example, k = 2 and 400 minutes give 2026-03-03 06:40.
    const QString at = sqlite ? QStringLiteral(
                                    "datetime('2026-03-01', '+' || k || ' days', '+' || (%1) || ' "
                                    "minutes')")
                              : QStringLiteral(
                                    "TIMESTAMP '2026-03-01' + k * INTERVAL '1 day' + (%1) * "
                                    "INTERVAL '1 minute'");
    // Minutes after midnight, spread over each window; the gate at arrival and departure.
    const QList<std::pair<QString, QString>> punches = {
        {QStringLiteral("400 + (i + k) % 100"), QStringLiteral("03")},
        {QStringLiteral("670 + (i * 3 + k) % 100"), QStringLiteral("03")},
        {QStringLiteral("1030 + (i + k * 7) % 100"), QStringLiteral("03")},
        {QStringLiteral("450 + (i + k) % 30"), QStringLiteral("01")},
        {QStringLiteral("1000 + (i + k) % 25"), QStringLiteral("01")},
    };
    // Each entry inserts one punch per employee-day, 30,000 rows. The canteen windows fall at
    // minutes 400–499, 670–769 and 1030–1129; the gate punches come at 450–479 and 1000–1024.
    for (const auto& [minutes, clock] : punches)
        db::Query(numbers + QStringLiteral("INSERT INTO kaoqinshuju(kaNO, kadateTime, kanumber) "
                                           "SELECT 'C' || i, %1, :c FROM n, d")
                                .arg(at.arg(minutes)),
                  c)
            .bind(QStringLiteral(":c"), clock)
            .exec();
    // One lunch in ten tapped twice.
    db::Query(numbers + QStringLiteral("INSERT INTO kaoqinshuju(kaNO, kadateTime, kanumber) SELECT "
                                       "'C' || i, %1, '03' FROM n, d WHERE (i + k) % 10 = 0")
                            .arg(at.arg(QStringLiteral("672 + (i * 3 + k) % 100"))),
              c)
        .exec();
    // The duplicate lunch taps are committed with the rest. They land 2 minutes after the first
    // tap, for the 3,000 employee-days where (i + k) % 10 = 0.
    tx.commit();
    // Only PostgreSQL gets its planner statistics refreshed on these tables after the bulk load.
    if (!sqlite)
        for (const char* table : {"kaoqinshuju", "personnel", "kardhistory", "kaname"})
            c.execute(QStringLiteral("ANALYZE %1").arg(QLatin1String(table)));
}

double countMonth(const Context& c)
{
    // The file and database names carry kEmployees, so a different employee count builds its own
    // fixture.
    openMain(keptFixture(c, QStringLiteral("meals%1.db").arg(kEmployees),
                         QStringLiteral("ventrel_bench_meals_%1").arg(kEmployees), fill));
    db::Connection& conn = db::Connection::main();
    QList<procs::MealRow> rows;
    // Only the procedure call is inside the timed lambda. The checks that follow are not measured.
    const double ms = timeMs([&] {
        rows = procs::SP_shoufantangji(conn, procs::MealsOfEveryone, QStringLiteral("d"), kFirst,
                                       kLast);
    });
    // Expects one row per employee; anything else aborts the run with qFatal.
    if (rows.size() != kEmployees)
        qFatal("the meal count has %d rows, not %d", int(rows.size()), kEmployees);
    // Every employee must count exactly 30 in each of the first three slots and 0 in the fourth.
    // This holds only if duplicate lunch taps and gate punches add no meals.
    for (const procs::MealRow& r : rows)
        if (r.count[0] != kDays || r.count[1] != kDays || r.count[2] != kDays || r.count[3] != 0)
            qFatal("%s has meals %d %d %d %d", qPrintable(r.personnelid), r.count[0], r.count[1],
                   r.count[2], r.count[3]);
    // Closes the connection so that the next figure opens its own.
    conn.close();
    return ms;
}

}  // namespace

void registerMealFigures()
{
    // Registers countMonth under a name derived from kEmployees, with the time in milliseconds.
    addFigure({QStringLiteral("meals_month_%1").arg(kEmployees), QStringLiteral("ms"), true, 5,
               countMonth});
}

}  // namespace bench
