#pragma once
// Attendance processing: punches become minutes worked, late, early, absent and overtime.
//
// Two steps, always in this order for a period:
//   1. SP_kaoqin matches each scheduled employee-day's work periods to the punches (clock
//      punches through the card the employee held at the time, and manual punches) and stores
//      the match in kqmatch.
//   2. SP_kaoqintongji turns the matches into minutes, applying the grace, the overtime rule
//      and the exceptions (leave, field work, trips, public rest, stoppages), and stores them in
//      kqslot.
// The reports read kqslot without recomputing. Both steps replace what they stored before for
// the same employees and days, so running them twice gives the same rows.
//
// Both steps read everything they need in a few statements, compute in memory and write in
// multi-row statements: nothing is read or written per employee or per day.
//
// The rules, as the shift settings describe them:
//   - A work period runs from the scheduled day at shangban to xiaban, the next day when it
//     crosses midnight. A clock-in from shangqlimit minutes before the start to the start is on
//     time; up to shanghlimit minutes after the start it is late; later it is no clock-in
//     (absence). A clock-out from the end to xiahlimit minutes after is on time; up to xiaqlimit
//     minutes before the end it is early; earlier it is no clock-out.
//   - Lateness and early leaving up to the period's grace ("limit") are not counted.
//   - A period needs both its punches: without one of them (and not waived by shangka / xiaka)
//     it has no total and counts as absent, whole.
//   - Overtime minutes (periods marked as overtime, items of type 全天加班, attached overtime and
//     registered overtime) are rounded down to whole half hours: under 30 count 0, 30 to 59
//     count 30, 60 to 89 count 60, and so on.
//   - Items of type 直落加班 attach to the normal period they touch: the clock-in of the normal
//     period that follows, when earlier than its clock-in window, starts the overtime; the
//     clock-out of the normal period before, when later than its clock-out window, ends it.
//   - Punches of one employee less than a minute apart are one punch (a card read by two clocks,
//     a double tap). A punch serves one window only; windows are served in time order, a
//     clock-in takes the earliest punch of its window, a clock-out the latest one that the next
//     window does not need, and a punch that only fits the clock-out of one period and the
//     clock-in of the next serves the clock-out.
//   - Exceptions covering a whole period: leave, public rest and stoppage make it a period not
//     to be worked (Ytotal and total 0); field work and business trips count it as worked in
//     full. Registered overtime adds an overtime period of its own.

#include "server/scheduleprocs.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace db {
class Connection;
}

namespace procs {

// Reports done of total steps and what runs next; returns false to stop (longjob::Progress).
using AttendanceProgress = std::function<bool(int done, int total, const QString& step)>;

// The days a processing run covers: from begTime's day to endTime's day, except that an endTime
// of exactly midnight after begTime ends the run the day before (the day screen passes a day and
// the next midnight; the month screen passes the last day).
struct DayRange {
    QDate first;
    QDate last;
};
DayRange processingDays(const QDateTime& begTime, const QDateTime& endTime);

// The period the month processing screen takes for a picked year and month: the month is put
// where today's month would be in the accounting period, today's day of the month against the
// closing day deciding whether the period starting or the one ending in it is taken.
struct MonthPeriod {
    QDate start;
    QDate end;
};
MonthPeriod attendanceMonthPeriod(int closingDay, int year, int month, const QDate& today);

// A daily attendance row: one per employee, day and shift item.
struct AttendanceDay {
    QString personnelid;
    QString personnelname;
    QString deptname;
    int PYear = 0;
    int Pmonth = 0;
    QDate pday;
    QString bcname;
    QDateTime shangban;  // the first clock-in of the item that day (invalid: none)
    QDateTime xiaban;    // the last clock-out (invalid: none)
    bool biao = false;   // every punch present and no lateness or early leaving counted
};

// Step 1 for the employees of the scope (flat 1: the employee perdept, 2: the employees of the
// department named perdept, 3: everybody) over processingDays(begTime, endTime). Returns the
// employee-days matched. Throws longjob::Cancelled when progress says stop (the caller's
// transaction then rolls back), db::DbError on failure, Refused for an unknown employee or
// department name or a period longer than 400 days.
int computeKaoqin(db::Connection& c, int flat, const QDateTime& begTime, const QDateTime& endTime,
                  const QString& perdept, const AttendanceProgress& progress = {});
// SP_kaoqin: computeKaoqin, then the daily rows of the scope and days, by employee and day.
QList<AttendanceDay> SP_kaoqin(db::Connection& c, int flat, const QDateTime& begTime,
                               const QDateTime& endTime, const QString& perdept);

// An attendance slot row: one per employee, day and work period.
struct AttendanceSlot {
    QString personnelid;
    QString personnelname;
    QString deptname;
    QDate pdate;
    int seq = 0;  // order of the period in the day
    int bcID = 0;
    QString Bcname;
    QString bcxingz;           // 白天 or 夜班
    QDateTime shangban;        // the clock-in taken (invalid: none or waived)
    QDateTime xiaban;          // the clock-out taken
    std::optional<int> total;  // minutes worked; empty: no valid punches
    int Ytotal = 0;            // minutes to be worked
    bool jiaban = false;       // an overtime period
    QString typeid_;        // the exception, or what is wrong ("迟到", "旷工", …), or empty
    int late = 0;           // minutes counted late
    int early = 0;          // minutes counted early
    int absent = 0;         // minutes absent
    int exmin = 0;          // minutes covered by an exception
    QString excode;         // its waiqin / gongxiu code
    bool abnormal = false;  // missing or invalid punch, lateness, early leaving or absence
};

// Step 2 for the scope (flat 1, 2 or 3 as above; the key is pername) over
// processingDays(begtime, endtime). Returns the slot rows stored.
int computeKaoqintongji(db::Connection& c, int flat, const QDateTime& begtime,
                        const QDateTime& endtime, const QString& pername,
                        const AttendanceProgress& progress = {});

// The stored slot rows of the scope whose day lies from begtime's day to endtime's day, by
// employee, day and period. flat 1 employee, 2 department, 3 everybody.
QList<AttendanceSlot> attendanceSlots(db::Connection& c, int flat, const QString& pername,
                                      const QDate& from, const QDate& to);
// SP_kaoqintongji opened: the stored rows (no recomputation).
QList<AttendanceSlot> SP_kaoqintongji(db::Connection& c, int flat, const QString& pername,
                                      const QDateTime& begtime, const QDateTime& endtime);
// sp_outdate: the abnormal stored rows.
QList<AttendanceSlot> sp_outdate(db::Connection& c, int flat, const QString& pername,
                                 const QDateTime& begtime, const QDateTime& endtime);
// SP_kaoqinreport: the stored rows (flat 1 employee, 2 department, 3 everybody).
QList<AttendanceSlot> SP_kaoqinreport(db::Connection& c, int flat, const QString& pername,
                                      const QDateTime& begtime, const QDateTime& endtime);

// The five totals of the monthly personal report, in minutes.
struct AttendanceTotals {
    double scheduled = 0;  // 应上班时间: Ytotal of the normal periods
    double worked = 0;     // 实际上班: total of the normal periods
    double overtime = 0;   // 加班时间: total of the overtime periods
    double lateEarly = 0;  // 迟到时间: Ytotal − total where both are present, overtime included
    double absent = 0;     // 旷工时间: Ytotal of the normal periods without a total
};
AttendanceTotals attendanceTotals(const QList<AttendanceSlot>& rows);

// A personal attendance day row: one per day, minutes in the figure columns.
struct PersonalDay {
    QString personnelid;
    QString personnelname;
    QDate pdate;
    QString Bcname;
    QString ptban;  // 上班一,下班一,上班二,下班二,加上,加下 as HH:mm, empty where none
    int total = 0;  // 出勤: sbtotal + jbtotal
    int sbtotal = 0;
    int jbtotal = 0;
    int laytotal = 0;
    int uptotal = 0;
    int kuangong = 0;
    int tinggong = 0;
    int qingjia = 0;
    int xiujia = 0;
    int baiban = 0;  // day shifts worked (0 or 1)
    int yeban = 0;   // night shifts worked
};
QList<PersonalDay> sp_personeldate(db::Connection& c, const QDateTime& begtime,
                                   const QDateTime& endtime, const QString& peronnelid);

// clearAttendance: deletes the raw punches of the days from begtime's date up to the day before
// endtime's date (a period ends on the closing day, which starts the next period; the same date
// twice is that one day), and the matches and minutes computed for those days, in one
// transaction. Manual punches and exceptions stay. Returns the punches deleted.
int clearAttendance(db::Connection& c, const QDateTime& begtime, const QDateTime& endtime);

// Month processing: both steps for everybody in one transaction (a savepoint inside an open
// one). On failure nothing changes and the error names the step that failed.
void processAttendance(db::Connection& c, const QDateTime& begTime, const QDateTime& endTime,
                       const AttendanceProgress& progress = {});

}  // namespace procs
