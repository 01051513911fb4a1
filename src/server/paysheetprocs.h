#pragma once
// The pay sheet (gongzibiao): computing a month's rows, reading them back, and saving a row
// corrected by hand.

#include "common/accountingperiod.h"
#include "server/paysheet.h"

#include <QList>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

namespace procs {

// flat 0: computes the sheet of the period anew for the department (deptid) or everybody,
//         replaces the stored rows of its pay month (the month the period ends in) and returns
//         them;
// flat 1: the stored rows of employees in service;
// flat 2: the stored rows of employees who have left.
// Rows are in department and number order. Throws db::DbError: Refused "没有该部门" for an
// unknown deptid, for an unreadable rule and for an amount out of range.
QList<PayRow> sp_gongzitongji(db::Connection& c, int flat, const Period& period,
                              const std::optional<QString>& deptid);

// Whether the month has stored rows.
bool payMonthStored(db::Connection& c, int year, int month);

// Whether attendance was processed for any day the period pays (kqslot has a row).
bool attendanceInPeriod(db::Connection& c, const Period& period);

// How many stored rows of the month (of the department by name, or all when empty) were
// corrected by hand.
int editedRows(db::Connection& c, int year, int month, const QString& deptname = QString());

// Stores a row corrected by hand: its totals by settleTotals, and the mark edited. Throws
// db::DbError Refused "该工资记录已不存在" when the row is gone. With asRead (the row as the
// correction started from it), a row computed or corrected again since, by this workstation or
// another, is not overwritten: Refused "该工资记录已被其他用户修改，请重新查找".
void savePayRow(db::Connection& c, PayRow row, const std::optional<PayRow>& asRead = std::nullopt);

}  // namespace procs
