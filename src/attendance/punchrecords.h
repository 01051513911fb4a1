#pragma once
// Punches without widgets: manual punches (kaoqinrengong) entered for one employee, a
// department or everyone, and the raw punch records of a period, clock punches (kaoqinshuju,
// matched to the employee by card number) and manual punches together.
//
// Days and periods are ranges of date-times, from the first day's midnight up to (not
// including) the midnight after the last day, so a punch at 17:30 on the last day belongs to
// the period on both engines.

#include "common/listreport.h"
#include "common/xlsxexport.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace punches {

struct Range {
    QDateTime from;   // included
    QDateTime until;  // excluded
};
// The days first … last, both included.
Range period(const QDate& first, const QDate& last);
inline Range day(const QDate& date)
{
    return period(date, date);
}

// A kind of manual punch: a code of the ObjectType list "shougong".
struct Kind {
    QString typeId;
    QString text;
};
QList<Kind> manualKinds();

// Is there an employee with this number (in service or not)?
bool employeeExists(const QString& personnelid);

// Whose manual punches are entered or listed.
enum class Scope { Employee, Department, Everyone };

// Adds the punch at time of kind for the employee (key: the number), for every employee in
// service of the department (key: its name), or for every employee in service (key unused),
// in one statement. Employees who have left get no batch punch: they no longer work. A number
// with no employee adds nothing. Returns the rows added. Throws db::DbError.
int addManualPunches(Scope scope, const QString& key, const QDateTime& time, const QString& kindId);

struct ManualPunch {
    int id = 0;
    QString personnelid;
    QString personnelname;
    QDateTime time;
    QString kind;  // the kind's text (its code when the list lacks it)
};
// The manual punches of the days of range, of the employee, of the department's employees, or
// of everyone. Throws db::DbError.
QList<ManualPunch> manualPunches(Scope scope, const QString& key, const Range& range);
// Removes one manual punch. Throws db::DbError.
void deleteManualPunch(int id);

// One raw record: a clock punch under the employee whose card it carries, or a manual punch.
struct RawPunch {
    enum Source { Clock, Manual } source = Clock;
    int id = 0;  // the row of kaoqinshuju or of kaoqinrengong, by source
    QString personnelid;
    QString personnelname;
    QString deptname;
    QString clock;  // the clock's number; empty for a manual punch
    QString card;   // the card number; empty for a manual punch
    QDateTime time;
};
QString sourceText(RawPunch::Source source);  // "卡钟" or "手工"

// The raw records of the period for the employee (Scope::Employee) or the department's
// employees (Scope::Department), by employee and time. A clock punch whose card belongs to
// nobody is in no list. Throws db::DbError.
QList<RawPunch> rawPunches(Scope scope, const QString& key, const Range& range);
// Removes the record from the table it came from. Throws db::DbError.
void deleteRawPunch(const RawPunch& punch);

// The printed list "员工考勤原始记录 ": title, company and date lines, the six columns, and
// "制单人：" and "审核：" at the end. A manual punch shows "手工" as its clock.
report::ListReport rawPunchReport(const QList<RawPunch>& rows, const QString& company,
                                  const QDate& today);
// The spreadsheet of the records: numbers stay text, the clock number is a number, the time a
// date-time.
xlsx::Sheet rawPunchSheet(const QList<RawPunch>& rows);

}  // namespace punches
