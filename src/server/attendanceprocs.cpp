#include "server/attendanceprocs.h"

#include "common/accountingperiod.h"
#include "common/db.h"

namespace procs {

DayRange processingDays(const QDateTime& begTime, const QDateTime& endTime)
{
    QDate last = endTime.date();
    if (endTime.time() == QTime(0, 0) && endTime > begTime && last > begTime.date())
        last = last.addDays(-1);
    return {begTime.date(), last};
}

MonthPeriod attendanceMonthPeriod(int closingDay, int year, int month, const QDate& today)
{
    const Period p = accountingPeriodForDay(closingDay, year, month, today.day());
    return {p.start, p.end};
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

namespace {

// The condition selecting the employees of a scope on personnel p (or s.personnelid for one
// employee), with :k as its key.
QString scopeCondition(int flat, const QString& idColumn)
{
    switch (flat) {
        case OneEmployee:
            return idColumn + QStringLiteral(" = :k");
        case OneDepartment:
            return QStringLiteral("p.deptname = :k");
        case Everyone:
            return QStringLiteral("1=1");
    }
    throw db::DbError(QStringLiteral("统计范围无效（%1）").arg(flat), db::ErrorCode::Refused);
}

QList<AttendanceSlot> readSlots(db::Connection& c, int flat, const QString& key, const QDate& from,
                                const QDate& to, bool abnormalOnly)
{
    db::Query q(QStringLiteral("SELECT s.personnelid, p.personnelname, p.deptname, s.pdate, "
                               "s.seq, s.bcID, s.Bcname, s.bcxingz, s.shangban, s.xiaban, "
                               "s.total, s.Ytotal, s.jiaban, s.typeid, s.late, s.early, s.absent, "
                               "s.exmin, s.excode, s.abnormal FROM kqslot s LEFT JOIN personnel p "
                               "ON p.personnelid = s.personnelid WHERE s.pdate >= :f AND s.pdate "
                               "<= :t AND %1%2 ORDER BY s.personnelid, s.pdate, s.seq")
                    .arg(scopeCondition(flat, QStringLiteral("s.personnelid")),
                         abnormalOnly ? QStringLiteral(" AND s.abnormal = 1") : QString()),
                c);
    q.bind(QStringLiteral(":f"), from).bind(QStringLiteral(":t"), to);
    if (flat != Everyone) q.bind(QStringLiteral(":k"), key.trimmed());
    q.exec();
    QList<AttendanceSlot> rows;
    while (q.next()) {
        AttendanceSlot s;
        s.personnelid = q.value(0).toString();
        s.personnelname = q.value(1).toString();
        s.deptname = q.value(2).toString();
        s.pdate = db::toDate(q.value(3));
        s.seq = q.value(4).toInt();
        s.bcID = q.value(5).toInt();
        s.Bcname = q.value(6).toString();
        s.bcxingz = q.value(7).toString();
        s.shangban = db::toDateTime(q.value(8));
        s.xiaban = db::toDateTime(q.value(9));
        if (!q.value(10).isNull()) s.total = q.value(10).toInt();
        s.Ytotal = q.value(11).toInt();
        s.jiaban = q.value(12).toInt() != 0;
        s.typeid_ = q.value(13).toString();
        s.late = q.value(14).toInt();
        s.early = q.value(15).toInt();
        s.absent = q.value(16).toInt();
        s.exmin = q.value(17).toInt();
        s.excode = q.value(18).toString();
        s.abnormal = q.value(19).toInt() != 0;
        rows << s;
    }
    return rows;
}

}  // namespace

QList<AttendanceSlot> attendanceSlots(db::Connection& c, int flat, const QString& pername,
                                      const QDate& from, const QDate& to)
{
    return readSlots(c, flat, pername, from, to, false);
}

QList<AttendanceSlot> SP_kaoqintongji(db::Connection& c, int flat, const QString& pername,
                                      const QDateTime& begtime, const QDateTime& endtime)
{
    return readSlots(c, flat, pername, begtime.date(), endtime.date(), false);
}

QList<AttendanceSlot> sp_outdate(db::Connection& c, int flat, const QString& pername,
                                 const QDateTime& begtime, const QDateTime& endtime)
{
    return readSlots(c, flat, pername, begtime.date(), endtime.date(), true);
}

QList<AttendanceSlot> SP_kaoqinreport(db::Connection& c, int flat, const QString& pername,
                                      const QDateTime& begtime, const QDateTime& endtime)
{
    return readSlots(c, flat, pername, begtime.date(), endtime.date(), false);
}

AttendanceTotals attendanceTotals(const QList<AttendanceSlot>& rows)
{
    AttendanceTotals t;
    for (const AttendanceSlot& r : rows) {
        const double total = r.total.value_or(0);
        if (r.jiaban) {
            t.overtime += total;
        } else {
            t.scheduled += r.Ytotal;
            t.worked += total;
            if (!r.total) t.absent += r.Ytotal;
        }
        if (r.total) t.lateEarly += r.Ytotal - total;
    }
    return t;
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
