#pragma once
// 月产量报表: the output of a period (统计日期 －到－, preset to the accounting period, both days
// included). Its chart shows every day of the period.

#include "production/outputreport.h"

namespace production {

class Tmonthreportfrm : public OutputReport {
    Q_OBJECT
public:
    explicit Tmonthreportfrm(QWidget* parent = nullptr);

protected:
    QDate firstDay() const override;
    QDate lastDay() const override;
    QList<procs::OrderOutput> run(const QDate& first, const QDate& last) override;
    QPair<QDate, QDate> chartDays(const QDate& first, const QDate& last) const override;
    QDate highlightFor(const QDate&, const QDate&) const override { return {}; }
    int detailFlat() const override { return 2; }
};

}  // namespace production
