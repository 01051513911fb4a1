#pragma once
// Which records an accounting period pays. A period runs from one closing day (start) to the
// next (end), and both ends carry a closing day; the pay of a period takes the records dated
// after its start day up to and including its end day, so a closing day is paid once, in the
// period that ends on it. The review screens of piece work keep showing both ends.

#include "common/accountingperiod.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace procs {

struct PayDays {
    QDate first;  // the start day + 1
    QDate last;   // the end day
    // For date-time columns: from the first day's midnight (included) to the midnight after the
    // last day (excluded).
    QDateTime from() const { return QDateTime(first, QTime(0, 0)); }
    QDateTime until() const { return QDateTime(last.addDays(1), QTime(0, 0)); }
};

PayDays payDays(const Period& period);

// The month a period's pay is kept under: the month it ends in.
int payYear(const Period& period);
int payMonth(const Period& period);

// A date as the pay screens write it: "2005-1-26".
QString periodText(const QDate& day);

// An amount column as whole ten-thousandths of a yuan, for SUM: integers add exactly on both
// engines (SQLite keeps NUMERIC columns as doubles). Read the sum with toLongLong() into
// Money::fromUnits.
QString moneyUnitsSql(const QString& expr);

}  // namespace procs
