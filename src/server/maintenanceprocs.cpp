#include "server/maintenanceprocs.h"

#include "common/db.h"
#include "server/attendanceprocs.h"

namespace procs {

namespace {

[[noreturn]] void notYet()
{
    throw db::DbError(QStringLiteral("未实现"), db::ErrorCode::Refused);
}

}  // namespace

QList<YearMonth> SP_backupdate(db::Connection& /*c*/, const QDate& /*today*/)
{
    notYet();
}

QList<YearMonth> backedUpMonths(db::Connection& /*c*/)
{
    notYet();
}

QList<TableCount> SP_BackRes(db::Connection& /*c*/, int /*flat*/, int /*nan*/, int /*yue*/,
                             const longjob::Progress& /*progress*/, const QDate& /*today*/)
{
    notYet();
}

int sp_cleardate(db::Connection& c, const QDateTime& begtime, const QDateTime& endtime, int flat)
{
    if (flat == 1) return clearAttendance(c, begtime, endtime);
    if (flat == 2 || flat == 3) notYet();
    throw db::DbError(QStringLiteral("清理方式无效（%1）").arg(flat), db::ErrorCode::Refused);
}

}  // namespace procs
