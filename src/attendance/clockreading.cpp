/*
 * Pulls punch records from one time clock in batches of clocks::kBatchCapacity and stores each
 * batch with procs::insertPunches, adding up the counts. Reading ends on an empty batch, a short
 * batch, or no answer, which sets stoppedAnswering. readingSummary turns the result into the
 * message line.
 */
#include "attendance/clockreading.h"

#include "clock/clock.h"

namespace attendance {

ClockReading readClock(db::Connection& c, clocks::ClockDriver& driver, int port,
                       const QString& clockNumber)
{
    ClockReading reading;
    const auto clock = driver.open(port, clockNumber);
    for (;;) {
        const auto batch = clock->readBatch(clocks::kBatchCapacity);
        if (!batch) {
            reading.stoppedAnswering = true;
            break;
        }
        if (batch->isEmpty()) break;
        QList<procs::Punch> punches;
        punches.reserve(batch->size());
        for (const clocks::PunchRecord& r : *batch)
            punches << procs::Punch{r.card, r.when, clockNumber};
        // The counts accumulate, so stored, already-present and bad totals cover every batch.
        reading.counts += procs::insertPunches(c, punches);
        ++reading.batches;
        // A batch short of capacity was the clock's last.
        if (batch->size() < clocks::kBatchCapacity) break;
    }
    return reading;
}

QString readingSummary(const QString& clockNumber, const ClockReading& reading)
{
    QString text = QStringLiteral("%1号考勤机：新存入 %2 条，已存在 %3 条")
                       .arg(clockNumber)
                       .arg(reading.counts.stored)
                       .arg(reading.counts.alreadyPresent);
    if (!reading.counts.bad.isEmpty())
        text += QStringLiteral("，无法识别 %1 条").arg(reading.counts.bad.size());
    if (reading.stoppedAnswering)
        text += QStringLiteral("；读取第 %1 批时考勤机停止应答，已存入的记录保留")
                    .arg(reading.batches + 1);
    return text;
}

}  // namespace attendance
