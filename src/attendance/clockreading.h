#pragma once
// Reading the punches of a clock into the database: batch after batch until the clock has none
// left, each batch stored in its own transaction before the next is asked for, so the batches
// already stored stay stored when a clock falls silent half-way.

#include "server/punchprocs.h"

#include <QString>

namespace clocks {
class ClockDriver;
}
namespace db {
class Connection;
}

namespace attendance {

struct ClockReading {
    procs::PunchCounts counts;  // bad: positions within the batch they came in
    int batches = 0;            // batches received and stored
    bool stoppedAnswering = false;
};

// Opens the clock, reads and stores its batches, and closes it (also when storing fails, in which
// case the DbError is thrown after the batches before it were stored).
ClockReading readClock(db::Connection& c, clocks::ClockDriver& driver, int port,
                       const QString& clockNumber);

// The words of the end-of-reading message for one clock, e.g.
// "07号考勤机：新存入 40 条，已存在 0 条".
QString readingSummary(const QString& clockNumber, const ClockReading& reading);

}  // namespace attendance
