#include "server/attendanceprocs.h"

#include "common/db.h"

namespace procs {

DayRange processingDays(const QDateTime& begTime, const QDateTime& endTime)
{
    QDate last = endTime.date();
    if (endTime.time() == QTime(0, 0) && endTime > begTime && last > begTime.date())
        last = last.addDays(-1);
    return {begTime.date(), last};
}

MonthPeriod attendanceMonthPeriod(int, int, int, const QDate&)
{
    return {};
}

int computeKaoqin(db::Connection&, int, const QDateTime&, const QDateTime&, const QString&,
                  const AttendanceProgress&)
{
    return 0;
}

QList<AttendanceDay> SP_kaoqin(db::Connection&, int, const QDateTime&, const QDateTime&,
                               const QString&)
{
    return {};
}

int computeKaoqintongji(db::Connection&, int, const QDateTime&, const QDateTime&, const QString&,
                        const AttendanceProgress&)
{
    return 0;
}

QList<AttendanceSlot> attendanceSlots(db::Connection&, int, const QString&, const QDate&,
                                      const QDate&)
{
    return {};
}

QList<AttendanceSlot> SP_kaoqintongji(db::Connection&, int, const QString&, const QDateTime&,
                                      const QDateTime&)
{
    return {};
}

QList<AttendanceSlot> sp_outdate(db::Connection&, int, const QString&, const QDateTime&,
                                 const QDateTime&)
{
    return {};
}

QList<AttendanceSlot> SP_kaoqinreport(db::Connection&, int, const QString&, const QDateTime&,
                                      const QDateTime&)
{
    return {};
}

AttendanceTotals attendanceTotals(const QList<AttendanceSlot>&)
{
    return {};
}

QList<PersonalDay> sp_personeldate(db::Connection&, const QDateTime&, const QDateTime&,
                                   const QString&)
{
    return {};
}

int sp_cleardate(db::Connection&, const QDateTime&, const QDateTime&, int)
{
    return 0;
}

void processAttendance(db::Connection&, const QDateTime&, const QDateTime&,
                       const AttendanceProgress&)
{
}

}  // namespace procs
