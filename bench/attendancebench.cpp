// Attendance processing: a month (31 days) and one day for the whole factory, with N employees
// on a two-period day shift, four punches a day each (a few late, early or missing), one in ten
// on leave for a day. Fixtures of 100, 1,000 and 5,000 employees are built once and kept
// (build/bench-fixtures/attendanceN.db, or the PostgreSQL databases ventrel_bench_attendance_N).
// Every measured run replaces a month or a day already processed, as the clerk does.

#include "benchmark.h"

#include "common/db.h"
#include "server/attendanceprocs.h"

namespace bench {

namespace {

// The month figures process this span; fill writes its rota and punches from the same first day,
// spelled out as '2026-01-01' in its SQL rather than taken from here.
const QDate kFirst(2026, 1, 1);
const QDate kLast(2026, 1, 31);
// Must match the days from kFirst to kLast: fill builds d(k) for k = 0 … 30, and process expects
// rows for every one of those days.
constexpr int kDays = 31;

// Builds the whole fixture in one transaction: one department, employees KQ1 … KQN with cards K1 …
// KN, a day type with two periods, one rota group using it, a rota row and up to four punches per
// employee per day, and one jiaban row for every tenth employee.
void fill(db::Connection& c, int employees)
{
    const bool sqlite = c.dialect().isSQLite();
    db::Transaction tx(c);
    db::Query(QStringLiteral("INSERT INTO dept(deptid, deptname) VALUES('KQ', '考勤测试部')"), c)
        .exec();
    // A recursive CTE numbering employees 1 … %1; later statements append the days CTE (which
    // starts with a comma) before their INSERT.
    const QString numbers = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + "
        "1 FROM n WHERE i < %1) ");
    db::Query(numbers.arg(employees) +
                  QStringLiteral("INSERT INTO personnel(personnelid, personnelname, deptid, "
                                 "deptname, kardNO, zaizhi) SELECT 'KQ' || i, '员工' || i, 'KQ', "
                                 "'考勤测试部', 'K' || i, 1 FROM n"),
              c)
        .exec();
    db::Query(QStringLiteral("INSERT INTO daytype(bcname, type, bcxingz, days, xiaoshi) VALUES "
                             "('白班', '正常上班', '白天', 1, 8)"),
              c)
        .exec();
    // bcID is assigned by the database, so the new day type's key is read back as the largest one.
    const int bc = db::Query(QStringLiteral("SELECT max(bcID) FROM daytype"), c).scalar().toInt();
    // Two periods, 8:00–12:00 and 13:30–17:30; each punch expression below is aimed near one of
    // these four times.
    for (const auto& [from, to] : {std::pair{"8:00:00", "12:00:00"}, {"13:30:00", "17:30:00"}})
        db::Query(QStringLiteral("INSERT INTO datime(bcID, shangban, xiaban, shangqlimit, "
                                 "shanghlimit, xiaqlimit, xiahlimit, \"limit\") VALUES (:b, :f, "
                                 ":t, 30, 20, 10, 30, 5)"),
                  c)
            .bind(QStringLiteral(":b"), bc)
            .bind(QStringLiteral(":f"), from)
            .bind(QStringLiteral(":t"), to)
            .exec();
    db::Query(QStringLiteral("INSERT INTO zhtitle(zhname) VALUES ('白班')"), c).exec();
    // Links every zhtitle row to the day type; only the one row inserted just above exists here.
    db::Query(QStringLiteral("INSERT INTO zhbanci(zhID, bcID) SELECT zhID, :b FROM zhtitle"), c)
        .bind(QStringLiteral(":b"), bc)
        .exec();
    // Days 0 … 30 as a second CTE, so the cross join "FROM n, d" gives employees × 31 rows.
    const QString days = QStringLiteral(
                             ", d(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM d WHERE "
                             "k < %1) ")
                             .arg(kDays - 1);
    // Each engine gets its own expression for day k: SQLite through date() modifiers, PostgreSQL
    // by adding an integer to a DATE.
    const QString day = sqlite ? QStringLiteral("date('2026-01-01', '+' || k || ' days')")
                               : QStringLiteral("DATE '2026-01-01' + k");
    db::Query(numbers.arg(employees) + days +
                  QStringLiteral("INSERT INTO paiban(personnelid, pdate, zhID, zhname) SELECT "
                                 "'KQ' || i, %1, (SELECT zhID FROM zhtitle), '白班' FROM n, d")
                      .arg(day),
              c)
        .exec();
    // Four punches a day; every 17th clock-in is late, every 23rd lunch clock-out missing.
    const QString at = sqlite ? QStringLiteral(
                                    "datetime('2026-01-01', '+' || k || ' days', '+' || (%1) || ' "
                                    "minutes')")
                              : QStringLiteral(
                                    "TIMESTAMP '2026-01-01' + k * INTERVAL '1 day' + (%1) * "
                                    "INTERVAL '1 minute'");
    // Minutes after midnight. 460 is 7:40, so clock-in falls 7:40–7:54; when (i + k) % 17 = 0 it
    // moves 30 later, e.g. employee 17 on day 0 gives 460 + 2 + 30 = 492, 8:12. Lunch out is
    // 12:02–12:11, back in 13:15–13:24, evening out 17:32–17:51.
    const QStringList minutes = {QStringLiteral("460 + (i + k) % 15 + CASE WHEN (i + k) % 17 = 0 "
                                                "THEN 30 ELSE 0 END"),
                                 QStringLiteral("722 + (i * 3 + k) % 10"),
                                 QStringLiteral("795 + (i + k * 7) % 10"),
                                 QStringLiteral("1052 + (i + k) % 20")};
    // One INSERT per punch; only the lunch clock-out (p == 1) gets the WHERE that drops it when (i
    // + k) % 23 = 0, e.g. employee 23 on day 0.
    for (int p = 0; p < minutes.size(); ++p)
        db::Query(numbers.arg(employees) + days +
                      QStringLiteral("INSERT INTO kaoqinshuju(kaNO, kadateTime, kanumber) SELECT "
                                     "'K' || i, %1, '01' FROM n, d%2")
                          .arg(at.arg(minutes[p]),
                               p == 1 ? QStringLiteral(" WHERE (i + k) % 23 <> 0") : QString()),
                  c)
            .exec();
    // Every tenth employee (KQ10, KQ20, …) gets one row of type '12' covering 15 January; with
    // 1,000 employees that is 100 rows.
    db::Query(numbers.arg(employees / 10) +
                  QStringLiteral("INSERT INTO jiaban(personnelid, begtime, endtime, typeid) "
                                 "SELECT 'KQ' || (i * 10), :b, :e, '12' FROM n"),
              c)
        .bind(QStringLiteral(":b"), QDateTime(QDate(2026, 1, 15), QTime(0, 0)))
        .bind(QStringLiteral(":e"), QDateTime(QDate(2026, 1, 16), QTime(0, 0)))
        .exec();
    tx.commit();
    // Only PostgreSQL gets fresh planner statistics, after the rows are committed.
    if (!sqlite)
        for (const char* table : {"kaoqinshuju", "paiban", "personnel", "kardhistory", "jiaban"})
            c.execute(QStringLiteral("ANALYZE %1").arg(QLatin1String(table)));
}

// Both the file and the database name carry the employee count, so each size is built once and
// kept apart.
QString fixture(const Context& c, int employees)
{
    return keptFixture(c, QStringLiteral("attendance%1.db").arg(employees),
                       QStringLiteral("ventrel_bench_attendance_%1").arg(employees),
                       [employees](db::Connection& conn) { fill(conn, employees); });
}

// Only the processing call is timed; afterwards kqslot must hold two rows per employee per day in
// the range, one per period, or the program ends.
double process(const Context& c, int employees, const QDate& first, const QDate& last)
{
    openMain(fixture(c, employees));
    db::Connection& conn = db::Connection::main();
    const double ms = timeMs([&] {
        procs::processAttendance(conn, QDateTime(first, QTime(0, 0)),
                                 QDateTime(last, QTime(23, 59, 59)));
    });
    const int rows =
        db::Query(QStringLiteral("SELECT count(*) FROM kqslot WHERE pdate >= :f AND pdate <= :l"))
            .bind(QStringLiteral(":f"), first)
            .bind(QStringLiteral(":l"), last)
            .scalar()
            .toInt();
    // For the month with 1,000 employees: 1000 × 2 × 31 = 62,000 rows; for the single day, 1000 ×
    // 2 × 1 = 2,000.
    const int expected = employees * 2 * int(first.daysTo(last) + 1);
    if (rows != expected) qFatal("processing stored %d rows, not %d", rows, expected);
    conn.close();
    return ms;
}

}  // namespace

void registerAttendanceFigures()
{
    // The 5,000-employee month takes 3 runs, the smaller sizes 5.
    for (const int n : {100, 1000, 5000})
        addFigure({QStringLiteral("attendance_month_%1").arg(n), QStringLiteral("ms"), true,
                   n == 5000 ? 3 : 5,
                   [n](const Context& c) { return process(c, n, kFirst, kLast); }});
    addFigure({QStringLiteral("attendance_day_1000"), QStringLiteral("ms"), true, 9,
               [](const Context& c) {
                   // The 15th is the day every tenth employee has the type '12' row, so the
                   // single-day figure includes those employees.
                   return process(c, 1000, QDate(2026, 1, 15), QDate(2026, 1, 15));
               }});
}

}  // namespace bench
