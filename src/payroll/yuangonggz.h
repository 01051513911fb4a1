#pragma once
// 员工工资明细: an employee's piece-rate lines of a period, opened from the summaries.

#include "common/accountingperiod.h"
#include "server/paydetailprocs.h"

#include <QList>
#include <QString>

namespace payroll {

// Opens the screen (or brings its one instance to the front) showing these lines.
void showPieceLines(const QString& personnelid, const QString& personnelname, const Period& period,
                    const QList<procs::PieceLine>& lines);

}  // namespace payroll
