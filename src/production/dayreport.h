#pragma once
// 日产量报表: the output of one day (统计日期, today at first). Its chart shows the fourteen days
// ending at that day, the day itself in red.

#include "production/outputreport.h"

class QDateEdit;

namespace production {

class Tdayreportfrm : public OutputReport {
    Q_OBJECT
public:
    // The days the chart shows, the report's day the last of them.
    static constexpr int kChartDays = 14;

    explicit Tdayreportfrm(QWidget* parent = nullptr);

    QDateEdit* dateBox() const { return date_; }

protected:
    QDate firstDay() const override;
    QDate lastDay() const override;
    QList<procs::OrderOutput> run(const QDate& first, const QDate& last) override;
    QPair<QDate, QDate> chartDays(const QDate& first, const QDate& last) const override;
    QDate highlightFor(const QDate& first, const QDate& last) const override;
    int detailFlat() const override { return 1; }

private:
    QDateEdit* date_;
};

}  // namespace production
