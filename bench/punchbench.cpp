// Storing punches as clocks hand them over: 100,000 punches in batches of 16, each batch in its
// own transaction, into a table that already holds 5 million punches (built once and kept:
// build/bench-fixtures/punches5m.db, or the PostgreSQL database ventrel_bench_punches), and the
// same into the empty table of the run's demo database. The batch times of the last run are
// reported too (median of the first and of the last 1,000 batches), to show whether a batch gets
// slower as the table grows.

#include "benchmark.h"

#include "common/db.h"
#include "server/punchprocs.h"

#include <QElapsedTimer>

#include <algorithm>

namespace bench {

namespace {

constexpr qint64 kFixturePunches = 5000000;
constexpr int kPunches = 100000;
constexpr int kSampleBatches = 1000;

std::vector<double> lastBatchTimes;

// 5 million punches of 3,000 cards on 9 clocks, one every 30 seconds from 2020 on.
QString punchFixture(const Context& c)
{
    return keptFixture(
        c, QStringLiteral("punches5m.db"), QStringLiteral("ventrel_bench_punches"),
        [](db::Connection& conn) {
            const QString time =
                conn.dialect().isSQLite()
                    ? QStringLiteral("datetime(1577836800 + i * 30, 'unixepoch')")
                    : QStringLiteral("to_timestamp(1577836800 + i * 30) AT TIME ZONE 'UTC'");
            db::Transaction tx;
            db::Query(
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < %1) "
                               "INSERT INTO kaoqinshuju(kaNO, kadateTime, kanumber) "
                               "SELECT CAST(100000 + i % 3000 AS VARCHAR(20)), %2, "
                               "'0' || CAST(1 + i % 9 AS VARCHAR(2)) FROM n")
                    .arg(kFixturePunches - 1)
                    .arg(time))
                .exec();
            tx.commit();
            if (!conn.dialect().isSQLite()) conn.execute(QStringLiteral("ANALYZE kaoqinshuju"));
        });
}

double median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Stores 100,000 new punches 16 at a time; returns the milliseconds of the whole.
double storePunches(const QString& connection)
{
    openMain(connection);
    db::Connection& c = db::Connection::main();
    // New punches every run: their times start after the highest key so far, in seconds from 2030.
    const qint64 start = db::Query(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM kaoqinshuju"))
                             .scalar()
                             .toLongLong();
    const QDateTime base(QDate(2030, 1, 1), QTime(0, 0));
    QList<QList<procs::Punch>> batches;
    for (int i = 0; i < kPunches; i += procs::kPunchBatch) {
        QList<procs::Punch> batch;
        for (int k = i; k < i + procs::kPunchBatch && k < kPunches; ++k)
            batch << procs::Punch{
                QString::number(100000 + k % 3000),
                base.addSecs(start + k).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                QStringLiteral("07")};
        batches << batch;
    }
    std::vector<double> times;
    times.reserve(batches.size());
    int stored = 0;
    QElapsedTimer batchTimer;
    const double ms = timeMs([&] {
        for (const auto& batch : std::as_const(batches)) {
            batchTimer.start();
            stored += procs::insertPunches(c, batch).stored;
            times.push_back(double(batchTimer.nsecsElapsed()) / 1e6);
        }
    });
    if (stored != kPunches) qFatal("stored %d punches of %d", stored, kPunches);
    c.close();
    lastBatchTimes = times;
    return ms;
}

double firstBatches()
{
    return median(
        {lastBatchTimes.begin(),
         lastBatchTimes.begin() + std::min<size_t>(kSampleBatches, lastBatchTimes.size())});
}

double lastBatches()
{
    return median({lastBatchTimes.end() - std::min<size_t>(kSampleBatches, lastBatchTimes.size()),
                   lastBatchTimes.end()});
}

}  // namespace

void registerPunchFigures()
{
    addFigure({QStringLiteral("punch_store_100k"), QStringLiteral("ms"), true, 3,
               [](const Context& c) { return storePunches(punchFixture(c)); }});
    addFigure({QStringLiteral("punch_batch_first1000_p50"), QStringLiteral("ms"), true, 1,
               [](const Context&) { return firstBatches(); }});
    addFigure({QStringLiteral("punch_batch_last1000_p50"), QStringLiteral("ms"), true, 1,
               [](const Context&) { return lastBatches(); }});
    addFigure({QStringLiteral("punch_store_100k_empty_table"), QStringLiteral("ms"), true, 3,
               [](const Context& c) { return storePunches(c.connectionString); }});
    addFigure({QStringLiteral("punch_batch_empty_table_p50"), QStringLiteral("ms"), true, 1,
               [](const Context&) { return median(lastBatchTimes); }});
}

}  // namespace bench
