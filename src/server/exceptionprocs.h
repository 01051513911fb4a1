#pragma once
// Exceptions to the schedule: overtime, field work, business trips and leave (jiaban, through
// SP_jiaban) and public rest and stoppages (tinggong, through SP_tinggong).
//
// How they are stored, which the attendance computation reads:
//   - jiaban: one row per employee and day. begtime is the day with the start time, endtime the
//     day with the end time, the next day when the end is not after the start (00:00 to 00:00 is
//     the whole day). typeid is the waiqin code: "10" overtime, "11" field work, "9" business
//     trip, "12" leave.
//   - tinggong: one row per employee. begtime is the first day with the start time, endtime the
//     last day with the end time; every day D from the first to the last is covered from D at the
//     start time to D at the end time (the next day when the end is not after the start, so
//     00:00 to 00:00 is the whole day). typeid is the gongxiu code: "13" public rest, "15"
//     stoppage.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

namespace db {
class Connection;
}

namespace procs {

// A row of either list as the screens show it. type is the kind's text from ObjectType.
struct ExceptionRow {
    int id = 0;  // jiaban.ID or tinggong.pID
    QString personnelid;
    QString personnelname;
    QString deptname;
    QDateTime begtime;
    QDateTime endtime;
    QString typeid_;  // typeid (a C++ keyword)
    QString type;
    QString beizhu;
    QString pizhun;  // tinggong only
};

enum ExceptionMode { ForEmployee = 1, ForDepartment = 2, ListOnly = 3 };

// SP_jiaban. Modes 1 and 2 store, for the employee personnelid or for every employee of the
// department named personnelid, one row per day for days consecutive days from Pday, from
// begtime to endtime of each day, with the kind typeid and the reason beizhu (null or text), and
// return the rows stored. Mode 3 stores nothing and returns the rows of the kind whose day lies
// from begtime's date to endtime's date (both included), of the named department or of all
// departments when the name is empty.
// Refuses (db::ErrorCode::Refused, Chinese message) an empty or unknown employee, an empty
// department, a department without employees, a day count below 1, an unknown kind. Storing is
// one transaction.
QList<ExceptionRow> SP_jiaban(db::Connection& c, int flat, const QString& typeid_,
                              const QDateTime& Pday, const QDateTime& begtime,
                              const QDateTime& endtime, const QString& personnelid,
                              const QVariant& beizhu, int days);

// SP_tinggong. Modes 1 and 2 store one row for the employee or for every employee of the
// department, covering begdate to enddate and, each day, the time of day from begtime to
// endtime, with the kind, the approver and the remark; they return the rows stored. Mode 3
// returns the rows of the kind overlapping begdate to enddate (days included) for the named
// department (all when empty). Refuses what SP_jiaban refuses, and an end day before the start.
QList<ExceptionRow> SP_tinggong(db::Connection& c, int flat, const QString& typeid_,
                                const QDateTime& begdate, const QDateTime& enddate,
                                const QDateTime& begtime, const QDateTime& endtime,
                                const QString& personnelid, const QString& pizhunman,
                                const QVariant& beizhu);

}  // namespace procs
