/*
 * 月产量报表 takes its days straight from the period boxes, runs sp_monthreport over them and charts
 * the same span. It draws no highlighted day and opens details with flat 2, a period.
 */
#include "production/monthreport.h"

#include "common/db.h"

#include <QDateEdit>

namespace production {

Tmonthreportfrm::Tmonthreportfrm(QWidget* parent)
    : OutputReport(QStringLiteral("monthreportfrm"), QStringLiteral("月产量报表"),
                   QStringLiteral("tempmonthreport"), parent)
{
    setPeriod(QString(), QStringLiteral("统计日期"), QStringLiteral("－到－"));
}

QDate Tmonthreportfrm::firstDay() const
{
    return fromBox()->date();
}

QDate Tmonthreportfrm::lastDay() const
{
    return toBox()->date();
}

QList<procs::OrderOutput> Tmonthreportfrm::run(const QDate& first, const QDate& last)
{
    return procs::sp_monthreport(db::Connection::main(), first, last);
}

QPair<QDate, QDate> Tmonthreportfrm::chartDays(const QDate& first, const QDate& last) const
{
    return {first, last};
}

}  // namespace production
