#pragma once
// The pay sheet's prints: the list of rows (打 印 and 打印二), one employee's cover sheet for the
// pre-printed pay envelope, and the slip of the employee's piece-rate lines.

#include "common/listreport.h"
#include "common/page.h"
#include "server/paydetailprocs.h"
#include "server/paysheet.h"

#include <QDate>
#include <QList>
#include <QString>

namespace payroll {

// The envelope form the cover and the slip are printed on, in mm.
inline constexpr double kSlipWidthMm = 216;
inline constexpr double kSlipHeightMm = 146;

// An amount with the places it needs: 2, or up to 4 when it has fractions of a cent.
QString amountText(Money amount);

// 打 印 (second false) or 打印二 (second true) of the rows, with a last 合计 row. A column a list
// leaves out (底薪 on the first, 计件工资 and 高温补贴 on the second) is added when some row has
// an amount in it, so nothing paid goes unprinted.
report::ListReport sheetReport(const QList<procs::PayRow>& rows, bool second,
                               const QString& company, const QDate& today);

// The cover: the amounts one below the other at 148 mm from the left, for the pre-printed form.
report::Document coverPage(const procs::PayRow& row);

// The slip of the piece-rate lines on the envelope paper, in two columns of lines a page, under
// the heading 工资明细 with the name and TOTAL. Every page ends with 实发工资 (the row's TOTAL) on
// a labelled line; the last one also with 计件合计, the sum of the lines.
report::Document pieceSlip(const procs::PayRow& row, const QList<procs::PieceLine>& lines);

// How many lines one page of the slip holds.
int slipLinesPerPage();

}  // namespace payroll
