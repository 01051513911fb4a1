#pragma once
// The schedule: Pro_paiban writes the combination of each employee and day from a week or month
// template; SP_paibanreport reads it back, one row per employee.
//
// The template lives in two temporary work tables of the connection: banmodule (one row,
// day1 … day31, the combination names as the scheduling screen shows them) and banTABLE (the
// same as a list, NUM 1 … 31 with BCNAME), which Pro_paiban reads.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Connection;
}

namespace procs {

// The longest combination name a template cell and the schedule hold.
inline constexpr int kCombinationNameLength = 28;
// Days of the month a template has (a weekly template uses the first seven, Monday first).
inline constexpr int kTemplateDays = 31;

// Creates banmodule and banTABLE (empty) on the connection; they survive a reconnection.
void createScheduleWorkTables(db::Connection& c);
void dropScheduleWorkTables(db::Connection& c);

// The template row of banmodule, day1 … day31 (null where empty; all null without a row).
QList<QVariant> scheduleTemplate(db::Connection& c);
// Writes one cell of the template (day 1 … 31), making the row on the first write. A null
// value empties the cell.
void setScheduleTemplateDay(db::Connection& c, int day, const QVariant& name);

// Copies the template into banTABLE: rows NUM 1 … 31 with BCNAME = day1 … day31 (null when
// empty or when there is no template row), replacing what was there.
void fillScheduleList(db::Connection& c);

enum ScheduleScope { OneEmployee = 1, OneDepartment = 2, Everyone = 3 };
enum ScheduleCycle { Weekly = 1, Monthly = 2 };

// Pro_paiban: for every employee of the scope (flat: 1 the employee personnelid, 2 the
// employees of the department named dept, 3 everyone) and every day from begtime's date to
// endTime's date, both included, the combination named in banTABLE row NUM = the day of the
// month (banciid 2) or the weekday, Monday = 1 … Sunday = 7 (banciid 1). A null row is no
// shift: the day gets no schedule row. Whatever the scope had scheduled on those days before is
// replaced, so running it again never doubles a day.
//
// Employees who have left are scheduled up to and including their leaving day (lizhidate), and
// not at all when no leaving day is known; their schedule after it is removed.
//
// The period decides the days. year and month only have to be a real year and month (the
// dialogs preset them to the period's month); they do not narrow or move the period.
//
// Refuses (db::ErrorCode::Refused) an unknown employee, a missing department name, an end before
// the start, a period longer than a year, and a template naming a combination that does not
// exist or whose name is longer than kCombinationNameLength. One transaction: all or nothing.
// Returns the schedule rows written.
int Pro_paiban(db::Connection& c, int flat, const QString& dept, const QString& personnelid,
               const QDateTime& begtime, const QDateTime& endTime, int year, int month,
               int banciid);

// SP_paibanreport: one row per employee, the employee number and name first, then the name of
// the combination of each day of the period (empty: no shift). flat 1 reads the employee whose
// number is personlid, 2 the employees of the department named personlid. Employees who have
// left appear only when they have a schedule in the period.
struct ScheduleReport {
    QList<QDate> days;     // the period, one column each after the first two
    QStringList headings;  // "员工编号", "员工姓名", then each day as MM-dd
    QList<QStringList> rows;
};
ScheduleReport SP_paibanreport(db::Connection& c, int flat, const QString& personlid,
                               const QDateTime& begdate, const QDateTime& enddate);

}  // namespace procs
