#pragma once
// The wage summary's printed lists, built from its results without any widget: the period's
// earnings (员工工资表), one employee's wage statement of a month (个人工资表) and the month's
// whole pay sheet (工  资  表). Every total printed is the sum of the values printed above it.

#include "common/listreport.h"
#include "server/paydetailprocs.h"
#include "server/payprocs.h"

#include <QDate>
#include <QList>

namespace payroll {

// The decimals an amount needs: 2, or 3 to 4 where it has more.
int placesNeeded(Money amount);

// 员工工资表 (A4 portrait): 工号, 姓名, 部门名称, 组别 (the department again), 总额 (元), and
// 合计: with the sum of 总额.
report::ListReport summaryReport(const QList<procs::SummaryRow>& rows, const QDate& start,
                                 const QDate& end);

// 个人工资表: the sheet row's figures in label-value pairs (时  工 the hourly wage, 实领工资 the
// stored net pay) and one line per piece-rate record, each amount with the places it needs;
// 计件合计： is the sum of the lines.
report::ListReport statementReport(const procs::PaySheetRow& row, int year, int month,
                                   const QList<procs::PieceLine>& lines);

// 工  资  表 (A4 landscape): every row of the month's sheet with an empty 领款人签名 column, and a
// last row 基 本 小 计 : with the sums of the thirteen summed columns.
report::ListReport payTableReport(const QList<procs::PaySheetRow>& rows, int year, int month);

}  // namespace payroll
