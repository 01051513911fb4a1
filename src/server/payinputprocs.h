#pragma once
// The monthly basic-wage sheet's store: the procedure 基本数据 moves the sheet a workstation
// handed over in its work table tempfyl into fyl, replacing the month.

#include <QString>

namespace db {
class Connection;
}

namespace procs {

// 基本数据: tempfyl holds the sheet (one row per employee, amounts already at their columns'
// scale). Every row is stamped with NIAN and YUE; then the month's stored rows are replaced:
//   FLAT = 0  every stored row of the month, by every row of the sheet;
//   FLAT = 1  the stored rows of the employees the sheet lists in department DEPTNAME, by
//             their sheet rows; whatever department a row was stored under, so an employee who
//             has since moved in is not stored twice, and one who has since moved out keeps
//             the row until their new department is saved.
// Refused (ErrorCode::Refused) for a month outside 1..12, a year outside 1900..2100, a FLAT
// other than 0 or 1, FLAT = 1 without a department, and a sheet with no row in scope (a work
// table emptied by a reconnection must never wipe a stored month). re is kept for the callers'
// sake and ignored. Runs in one transaction (a savepoint inside the caller's); two workstations
// saving the same month at once are served one after the other.
void jibenshuju(db::Connection& c, const QString& DEPTNAME, int YUE, int NIAN, int re, int FLAT);

}  // namespace procs
