#pragma once
// The wage summary of the basic-wage model: each employee's piece-rate and hourly earnings of a
// pay period (工资统计汇总), the month's pay sheet that joins them to the month's basic-wage
// inputs (fyl) with the net pay, closing a month into the stored pay (bakgzb) and reading it
// back.
//
// Amounts are computed in C++ with Money and rounded to cents once, where they are stored; every
// value is bound; each procedure runs in one transaction (a savepoint inside the caller's).

#include "common/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace db {
class Connection;
}

namespace procs {

// One employee's earnings of the period, as 工资统计汇总 returns them (工号, 姓名, 部门名称,
// 计时工资, 计件工资, 总额): each kind rounded to cents, the total their sum.
struct SummaryRow {
    QString personnelid;
    QString personnelname;
    QString deptname;
    Money hourly;
    Money piece;
    Money total;
};

// 工资统计汇总: the employees of the departments listed in the connection's temptmd who have a
// piece-rate or hourly record in the period, by department and number. The period is start …
// end, or the accounting period of year and month when both are given. Refused: only one of
// year and month ("请同时输入年份和月份"), temptmd empty ("请选择统计部门").
QList<SummaryRow> gongzitongjihuizong(db::Connection& c, const QDate& start, const QDate& end,
                                      std::optional<int> year, std::optional<int> month);

// The basic-wage inputs a month's sheet copies from fyl, in the sheet's order.
enum SheetInput {
    Ticheng,      // 提成, 4 places
    Workdate,     // 工作天数
    Allworktime,  // 工作总时数
    Hsbt,         // 伙食补贴
    Kgj,          // 扣工具
    Jbss,         // 加班时数
    Zilv1,        // 资率 (overtime)
    Xiaoji1,      // 小计 (overtime pay)
    Xyts,         // 宵夜天数
    Zilv2,        // 资率 (late nights), 3 places
    Xiaoji2,      // 小计 (late-night pay)
    Kzf,          // 扣住房
    Khs,          // 扣伙食
    SheetInputCount
};
QString sheetInputColumn(SheetInput input);  // "ticheng"
int sheetInputScale(SheetInput input);       // decimals: 2, 3 or 4

// A row of a month's pay sheet, or of a closed month.
struct PaySheetRow {
    int id = 0;  // the row's number on the sheet, by department and employee
    QString personnelid;
    QString personnelname;
    QString deptname;
    QString worktype;  // personnel.type
    Money jbgz;        // the period's earnings (总额)
    Money hourly;      // of which hourly work (计时工资), on a computed sheet only
    std::array<std::optional<Money>, SheetInputCount> inputs;  // empty: not entered
    Money sfgz;                                                // the net pay
    QString jiecunstr;  // the closing sheet's note: 已结存 / 未结存

    std::optional<Money>& operator[](SheetInput i) { return inputs[size_t(i)]; }
    const std::optional<Money>& operator[](SheetInput i) const { return inputs[size_t(i)]; }
};

// sfgz = jbgz + ticheng + hsbt + xiaoji1 + xiaoji2 − kgj − kzf − khs, missing inputs as 0, rounded
// half up to cents once.
Money netPay(const PaySheetRow& row);

// The pay sheet of a month for the departments in temptmd, recomputed from the month's own
// accounting period: the employees with earnings in it or a basic-wage row of the month, by
// department and number, each with the month's inputs and the net pay. Replaces the rows of the
// connection's tempfyly (procs::createTempFyly) and returns them. Refused for a month outside
// 1..12, a year outside 1900..2100 and a net pay too large to store.
QList<PaySheetRow> buildMonthSheet(db::Connection& c, int year, int month);

// Whether bakgzb holds rows of the month.
bool monthClosed(db::Connection& c, int nian, int yue);

// Closes the month: its pay sheet for every department replaces whatever bakgzb held for the
// month, in one transaction, so closing twice keeps one set and a failure keeps the earlier one.
// Refused for an invalid month or year, and for a month with nothing to close ("没有可结存的数
// 据"), which never wipes an earlier closing. Returns the rows stored.
int SP_insertjicun(db::Connection& c, int nian, int yue);

// The closing sheet: empties the connection's tempdate (procs::createTempDate) and lists every
// employee on file in it, by department and number.
void fillClosingSheet(db::Connection& c);
// Fills the closing sheet with the month's stored pay; jiecunstr says 已结存 for the employees
// stored, 未结存 for the others.
void SP_jiecun(db::Connection& c, int nian, int yue);
// The closing sheet as it stands.
QList<PaySheetRow> closingSheet(db::Connection& c);

// The stored pay of a closed month, of one department when dept is not empty, by department and
// number.
QList<PaySheetRow> storedPay(db::Connection& c, int nan, int yue, const QString& dept = QString());

}  // namespace procs
