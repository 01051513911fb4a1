// The piece-wage review on a factory of 10 million piece-rate records spread evenly over ten
// months, so that one accounting period holds about 1 million: the time until the review list
// has its first rows (the list's own model, as the screen uses it), and one checked correction.
// The fixture is built once per engine and kept for later runs (build/bench-fixtures, or the
// PostgreSQL database ventrel_bench_review).

#include "benchmark.h"

#include "common/accountingperiod.h"
#include "common/db.h"
#include "piecework/wagereviewmodel.h"
#include "server/wageprocs.h"

#include <QStringList>

#include <cstdio>

namespace bench {

namespace {

constexpr qint64 kRecords = 10000000;
constexpr int kEmployees = 5000;
constexpr int kDays = 300;  // ten months from the first day
constexpr int kOrders = 1000;
constexpr int kProcesses = 20;
const QDate kFirstDay(2025, 1, 1);

void build(db::Connection& c)
{
    const db::Dialect& d = c.dialect();
    if (d.isSQLite()) c.execute(QStringLiteral("PRAGMA cache_size=-512000"));
    db::Transaction tx(c);
    // Ten million rows go in faster without their indexes; they are made again afterwards.
    withoutIndexes(c, QStringLiteral("countmakeid"), [&] {
        db::Query(
            QStringLiteral("INSERT INTO zhdan(makeid, makeidtotal) SELECT 'R' || %1, 1000000 "
                           "FROM (WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM "
                           "n WHERE i < %2) SELECT i FROM n) o")
                .arg(d.zeroPad(QStringLiteral("i"), 4))
                .arg(kOrders - 1),
            c)
            .exec();
        db::Query(
            QStringLiteral(
                "INSERT INTO workname(makeid, workid, workname, price, maketotal) "
                "SELECT 'R' || %1, w, '工序', 0.355, 1000000 FROM "
                "(WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                "SELECT i / %3 AS i, 1 + i % %3 AS w FROM n) p")
                .arg(d.zeroPad(QStringLiteral("i"), 4))
                .arg(kOrders * kProcesses - 1)
                .arg(kProcesses),
            c)
            .exec();
        // Each employee has a record on most days; each day holds records of many employees; each
        // process of each order holds 500 records (its bundles).
        db::Query(
            QStringLiteral(
                "INSERT INTO countmakeid(personnelid, personnelname, deptname, makeid, workid, "
                "workname, price, amount, makedate) "
                "SELECT 'P' || %1, '员工', '车缝', 'R' || %2, 1 + i % %3, '工序', 0.355, 10, %4 "
                "FROM (WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < "
                "%5) "
                "SELECT i FROM n) r")
                .arg(d.zeroPad(QStringLiteral("i % %1").arg(kEmployees), 4),
                     d.zeroPad(QStringLiteral("(i / %1) % %2").arg(kProcesses).arg(kOrders), 4))
                .arg(kProcesses)
                .arg(d.addDays(QStringLiteral("'%1'").arg(kFirstDay.toString(Qt::ISODate)),
                               QStringLiteral("(i / %1) % %2").arg(kEmployees).arg(kDays)))
                .arg(kRecords - 1),
            c)
            .exec();
    });
    tx.commit();
    if (!d.isSQLite()) c.execute(QStringLiteral("ANALYZE"));
}

// Builds the fixture when it is missing. A fixture of an older schema is upgraded first.
QString reviewFixture(const Context& c)
{
    return keptFixture(c, QStringLiteral("review10m.db"), QStringLiteral("ventrel_bench_review"),
                       build);
}

// The accounting period that closes in June of the fixture's year.
Period reviewPeriod()
{
    return AccountingPeriodOfMonth(kFirstDay.year(), 6);
}

void note(const char* figure, double ms)
{
    std::fprintf(stderr, "%s run %.2f ms\n", figure, ms);
}

double firstRows(const Context& c)
{
    openMain(reviewFixture(c));
    const Period period = reviewPeriod();
    WageReviewModel model;
    const double ms = timeMs([&] { model.setFilter({period.start, period.end, {}, {}}); });
    if (model.size() == 0) qFatal("the review period of the fixture is empty");
    db::Connection::main().close();
    note("review_period_1m", ms);
    return ms;
}

double correction(const Context& c)
{
    static int run = 0;
    openMain(reviewFixture(c));
    const Period period = reviewPeriod();
    WageReviewModel model;
    model.setFilter({period.start, period.end, {}, {}});
    const WageReviewModel::Record r = model.record(run % model.size());
    // The quantity goes up and down by one; the process has room for it.
    const procs::Correction change{r.bill, r.makeid, r.workid, r.amount + (run % 2 ? -1 : 1),
                                   r.makedate};
    ++run;
    procs::CorrectionResult result;
    const double ms =
        timeMs([&] { result = procs::correctRecord(db::Connection::main(), change); });
    if (result.outcome != procs::CorrectionResult::Corrected) qFatal("the correction was refused");
    db::Connection::main().close();
    note("correction_ms", ms);
    return ms;
}

}  // namespace

void registerReviewFigures()
{
    addFigure({QStringLiteral("review_period_1m"), QStringLiteral("ms"), true, 7, firstRows});
    addFigure({QStringLiteral("correction_ms"), QStringLiteral("ms"), true, 21, correction});
}

}  // namespace bench
