/*
 * One-day output report on OutputReport. firstDay and lastDay both return the single date box, and
 * run ignores the last day. chartDays gives the chart a window of kChartDays days ending at that
 * day, and highlightFor marks the day itself.
 */
#include "production/dayreport.h"

#include "common/db.h"
#include "common/screenkit.h"

#include <QDateEdit>

namespace production {

Tdayreportfrm::Tdayreportfrm(QWidget* parent)
    : OutputReport(QStringLiteral("dayreportfrm"), QStringLiteral("日产量报表"),
                   QStringLiteral("tempdayreport"), parent)
{
    date_ = ::dateBox(this, QDate::currentDate());
    addControl(QStringLiteral("统计日期"), date_);
}

QDate Tdayreportfrm::firstDay() const
{
    return date_->date();
}

QDate Tdayreportfrm::lastDay() const
{
    return date_->date();
}

QList<procs::OrderOutput> Tdayreportfrm::run(const QDate& first, const QDate&)
{
    return procs::sp_dayreport(db::Connection::main(), first);
}

QPair<QDate, QDate> Tdayreportfrm::chartDays(const QDate& first, const QDate&) const
{
    // The window ends on the report day and is kChartDays long. For example, a first day of the
    // 15th gives the 2nd through the 15th, since 1 − 14 = −13 days.
    return {first.addDays(1 - kChartDays), first};
}

QDate Tdayreportfrm::highlightFor(const QDate& first, const QDate&) const
{
    return first;
}

}  // namespace production
