#pragma once
// The lines behind a pay: each piece-rate record of an employee in a period with its amount,
// and what the detail screens and the check of piece work against attendance read.

#include "common/accountingperiod.h"
#include "common/money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

namespace procs {

struct PieceLine {
    int bill = 0;  // countmakeid.bill, printed as the slip's 编号
    QString personnelid;
    QString personnelname;
    QString deptname;
    QString makeid;
    QString makeidname;
    int workid = 0;
    QString workname;
    Money price;
    qint64 amount = 0;
    Money total;  // price × amount, exact
    QDate makedate;
};

// 个人工资明细: the employee's piece-rate records paid in the period from beg to end (or in the
// accounting period of year and month, when both are given), by day and bill.
QList<PieceLine> gerengongzimingxi(db::Connection& c, const QDate& beg, const QDate& end,
                                   const QString& personid, std::optional<int> year = {},
                                   std::optional<int> month = {});
// The same lines, for the daily-wage screen's detail.
QList<PieceLine> personwage(db::Connection& c, const QDate& beg, const QDate& end,
                            const QString& personid, std::optional<int> year = {},
                            std::optional<int> month = {});
// The lines of the pay sheet's slip: the records paid in the period begtime … endtime.
QList<PieceLine> sp_fpdetail(db::Connection& c, const QDate& begtime, const QDate& endtime,
                             const QString& personnelid);

// The hourly work of an employee paid in the period, by time.
struct HourLine {
    QString personnelid;
    QString personnelname;
    QString deptname;
    QDateTime sintime;
    QString worktime;  // hours, as entered
    Money price;
    Money total;
    QString beizhu;
};
QList<HourLine> hourLines(db::Connection& c, const Period& period, const QString& personnelid);

// A sewing-floor worker's daily wage over a period: what the records of the period pay (piece
// rate and hourly), divided by the days that have a record, to the cent (half up).
struct DayWage {
    QString personnelid;
    QString personnelname;
    QString deptname;
    Money earned;  // exact
    int days = 0;
    Money wage;  // earned ÷ days, rounded to cents
};
// datewage: flat 1 everybody, flat 2 the department with this deptid (unknown: refused
// "没有该部门"; none: refused "请输入部门"). With DAY (the 底薪警报 amount) only those whose daily
// wage is below it are listed. Employees without a record in the period are not listed.
QList<DayWage> datewage(db::Connection& c, const QDate& beg, const QDate& end, int flat,
                        const std::optional<QString>& deptid, std::optional<Money> DAY);

// Piece work against attendance over a pay period.
enum class CheckKind {
    PieceWithoutAttendance = 1,  // 有计件无出勤: piece records on a day without attendance
    AttendanceWithoutPiece = 2,  // 有出勤无计件: present without piece or hourly work that day
    UnknownEmployee = 3,         // 员工编号无效: records of an empty or unregistered number
};
QString checkKindText(CheckKind kind);

struct CheckRow {
    CheckKind kind = CheckKind::PieceWithoutAttendance;
    QString deptname;
    QString personnelid;
    QString personnelname;
    QDate day;
    int records = 0;    // piece records of the day
    qint64 pieces = 0;  // their amounts
    Money money;        // their pay, exact
    int minutes = 0;    // minutes present that day
};

struct CheckResult {
    QList<CheckRow> rows;  // by kind, department, number and day
    int periodDays = 0;    // the days the period pays
    // Days of the period that attendance has been processed for, and the last of them. Days
    // after it are not checked against attendance (kinds 1 and 2).
    int attendanceDays = 0;
    QDate attendanceUntil;
};

// Fills the connection's temporary table tempjjkq (created when missing, emptied first) with the
// check of the period for one department (empty: all) and returns it.
CheckResult pieceAttendanceCheck(db::Connection& c, const Period& period, const QString& deptname);
// The table the check fills: kind, kindname, deptname, personnelid, personnelname, pdate,
// records, pieces, money, minutes.
QString checkTable();

}  // namespace procs
