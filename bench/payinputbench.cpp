// Saving the monthly basic-wage sheet of 1,000 employees in 10 departments, every amount typed,
// over a month already stored: the whole save of the 工资汇总 screen without its widgets (the
// work table refilled and the procedure 基本数据 replacing the month, in one transaction). The
// fixture is built once and kept (build/bench-fixtures/payinputs1000.db, or the PostgreSQL
// database ventrel_bench_payinputs_1000).

#include "benchmark.h"

#include "common/db.h"
#include "payroll/payinputs.h"
#include "server/paytables.h"

namespace bench {

namespace {

constexpr int kEmployees = 1000;
constexpr int kYear = 2026;
constexpr int kMonth = 3;

void fill(db::Connection& c)
{
    db::Transaction tx(c);
    const QString numbers = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    db::Query(numbers.arg(10) + QStringLiteral("INSERT INTO dept(deptid, deptname) SELECT 'GZ' "
                                               "|| i, '工资部' || i FROM n"),
              c)
        .exec();
    db::Query(numbers.arg(kEmployees) +
                  QStringLiteral("INSERT INTO personnel(personnelid, personnelname, deptid, "
                                 "deptname, type, zaizhi) SELECT 'GZ' || i, '员工' || i, 'GZ' || "
                                 "(i % 10 + 1), '工资部' || (i % 10 + 1), '计件', 1 FROM n"),
              c)
        .exec();
    // The month as stored before: the save replaces it.
    db::Query(QStringLiteral("INSERT INTO fyl(personnelid, personnelname, deptname, type, jbgz, "
                             "workdate, allworktime, yuefen, nianfen) SELECT personnelid, "
                             "personnelname, deptname, type, 1000, 26, 208, :m, :y FROM personnel"),
              c)
        .bind(QStringLiteral(":m"), kMonth)
        .bind(QStringLiteral(":y"), kYear)
        .exec();
    tx.commit();
    if (!c.dialect().isSQLite())
        for (const char* table : {"personnel", "fyl"})
            c.execute(QStringLiteral("ANALYZE %1").arg(QLatin1String(table)));
}

double saveMonth(const Context& ctx)
{
    openMain(keptFixture(ctx, QStringLiteral("payinputs%1.db").arg(kEmployees),
                         QStringLiteral("ventrel_bench_payinputs_%1").arg(kEmployees), fill));
    db::Connection& c = db::Connection::main();
    procs::createTempFyl(c);
    payroll::PaySheet sheet;
    sheet.loadEmployees(c);
    for (int r = 0; r < sheet.size(); ++r)
        for (int a = 0; a < payroll::AmountCount; ++a)
            if (a != payroll::Allworktime)
                sheet.setAmount(r, payroll::Amount(a),
                                Money::fromString(QStringLiteral("%1.%2").arg(r % 50 + 1).arg(a)));
    const double ms = timeMs([&] { payroll::savePayInputs(c, sheet, kYear, kMonth, QString()); });
    const int rows = db::Query(QStringLiteral("SELECT count(*) FROM fyl WHERE nianfen = :y AND "
                                              "yuefen = :m AND khs IS NOT NULL"),
                               c)
                         .bind(QStringLiteral(":y"), kYear)
                         .bind(QStringLiteral(":m"), kMonth)
                         .scalar()
                         .toInt();
    if (rows != sheet.size()) qFatal("the save stored %d rows, not %d", rows, sheet.size());
    procs::dropTempFyl(c);
    c.close();
    return ms;
}

}  // namespace

void registerPayInputFigures()
{
    addFigure({QStringLiteral("pay_inputs_save_1000"), QStringLiteral("ms"), true, 5, saveMonth});
}

}  // namespace bench
