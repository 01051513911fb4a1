#pragma once
// The rows of the attendance reports as the screens show, print and export them: the slot rows
// (one per employee, day and work period), the daily rows of the IC-card query and the personal
// day rows. No widgets here, so what a grid, a printed list or a spreadsheet receives is tested
// directly.

#include "common/listreport.h"
#include "common/xlsxexport.h"
#include "server/attendanceprocs.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace attendancerows {

// A punch as "yyyy-MM-dd HH:mm:ss" (punches of night periods fall on the next day), empty when
// there is none.
QString punchText(const QDateTime& time);
// Minutes as a whole number, empty when there are none.
QString minutesText(std::optional<int> minutes);
// A total of the monthly personal report: Qt's default text of the number, then "(MIN)".
QString totalText(double minutes);

// The slot grid: with withNumber 员工编号 first, then 员工姓名, 日  期, 班次, 上班刷卡时间,
// 下班刷卡时间, 时间（分钟）, 备 注.
QStringList slotCaptions(bool withNumber);
QList<QStringList> slotCells(const QList<procs::AttendanceSlot>& rows, bool withNumber);
// The column of the minutes in the slot grid.
int slotMinutesColumn(bool withNumber);
// "共 N 条" and the minutes worked, summed, under the grid.
QString slotFooter(const QList<procs::AttendanceSlot>& rows);

// The result set as a spreadsheet: the procedure's column names in row 1 with 姓名 and 员工编号
// over the first two (personnelname, personnelid), then one row per slot.
xlsx::Sheet slotSheet(const QList<procs::AttendanceSlot>& rows, const QString& name);
// The slot grid as a printed list under title, with the company, today and the period.
report::ListReport slotReport(const QList<procs::AttendanceSlot>& rows, const QString& title,
                              const QString& periodLine, const QString& company,
                              const QDate& today);

// "员工考勤报表" of one employee: the name in the title band, one line per slot (shift, date,
// shift item, clock-in, clock-out, minutes), the five totals in the summary.
report::ListReport personalMonthReport(const QList<procs::AttendanceSlot>& rows,
                                       const procs::AttendanceTotals& totals,
                                       const QString& company, const QDate& today);

// The daily rows of the IC-card query: 员工编号, 姓名, 部门名称, 年份, 月份, 时间, 班次名称,
// 上班时间, 下班时间, 是否正常 ("1" or "0", shown as a check box).
QStringList dayCaptions();
QList<QStringList> dayCells(const QList<procs::AttendanceDay>& rows);
inline constexpr int kDayNormalColumn = 9;
// "员工考勤报表" of the daily rows.
report::ListReport dayReport(const QList<procs::AttendanceDay>& rows, const QString& company,
                             const QDate& today);
xlsx::Sheet daySheet(const QList<procs::AttendanceDay>& rows);

// The personal day rows: 员工编号, 员工姓名, 部门名称 (deptname, the looked-up department), 日
// 期, 班次, the six punches, then the minutes 出勤 … 休假 (零加 stays empty).
QStringList personalDayCaptions();
QList<QStringList> personalDayCells(const QList<procs::PersonalDay>& rows, const QString& deptname);
inline constexpr int kPersonalDayFirstMinutes = 6;
report::ListReport personalDayReport(const QList<procs::PersonalDay>& rows, const QString& deptname,
                                     const QString& periodLine, const QString& company,
                                     const QDate& today);
xlsx::Sheet personalDaySheet(const QList<procs::PersonalDay>& rows, const QString& deptname);

// "从 yyyy-MM-dd 到 yyyy-MM-dd", for the header lines of printed lists.
QString periodLine(const QDate& from, const QDate& to);

}  // namespace attendancerows
