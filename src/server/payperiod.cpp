/*
 * Small helpers that turn an accounting period into the days and month its pay covers, format
 * dates, and wrap an amount expression in SQL yielding integer ten-thousandths.
 */
#include "server/payperiod.h"

namespace procs {

PayDays payDays(const Period& period)
{
    return {period.start.addDays(1), period.end};
}

int payYear(const Period& period)
{
    return period.end.year();
}

int payMonth(const Period& period)
{
    return period.end.month();
}

QString periodText(const QDate& day)
{
    return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

QString moneyUnitsSql(const QString& expr)
{
    return QStringLiteral("CAST(round((%1) * 10000) AS BIGINT)").arg(expr);
}

}  // namespace procs
