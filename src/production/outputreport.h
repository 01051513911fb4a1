#pragma once
// The output reports (日产量报表 and 月产量报表): the orders with pieces collected on a day or in
// a period, with the pieces their processes require, those collected up to the last day and
// those of the day or the period, summed in the footer. Beside the grid a chart of the pieces
// collected per day, of the selected orders or of all orders listed when none is selected.
// 明  细 opens 明细报表 on the current row's order; 打 印 prints 产品报表 with the chart.

#include "production/analysislist.h"
#include "server/analysisprocs.h"

#include <QDate>

class QChart;
class QChartView;

namespace production {

class Tmakeiddetailfrm;

class OutputReport : public AnalysisList {
    Q_OBJECT
public:
    ~OutputReport() override;

    QChart* chart() const;
    // The days of the last query's chart, from first to last, and the one drawn in red (invalid
    // when none is).
    QDate chartFrom() const { return chartFrom_; }
    QDate chartTo() const { return chartTo_; }
    QDate highlightedDay() const { return highlighted_; }
    // The orders the chart counts: the selected rows', or every row's when none is selected.
    QStringList chartedOrders() const;
    void refreshChart();
    // The chart's labels for consecutive days, short enough to stand under narrow bars, and never
    // the same twice: the day of the month ("27", "28", "1") within four weeks; over a longer
    // month also the month on the first day and on every 1st ("11/25", "26", …, "12/1", "2");
    // month and day on each ("11-25") when the days span more than a month.
    static QStringList dayLabels(const QList<QDate>& days);

    // 明  细: 明细报表 of the current row's order (the first row when none is current) for the
    // report's dates, one window refilled; nothing (nullptr) while the report is empty.
    Tmakeiddetailfrm* showDetail();

    report::ListReport listReport() const override;

protected:
    OutputReport(const QString& formName, const QString& caption, const QString& table,
                 QWidget* parent = nullptr);

    // The report's days (one day: first == last) as the boxes hold them.
    virtual QDate firstDay() const = 0;
    virtual QDate lastDay() const = 0;
    // The procedure of the report for those days.
    virtual QList<procs::OrderOutput> run(const QDate& first, const QDate& last) = 0;
    // The days the chart shows for the report's days, and the one to draw in red.
    virtual QPair<QDate, QDate> chartDays(const QDate& first, const QDate& last) const = 0;
    virtual QDate highlightFor(const QDate& first, const QDate& last) const = 0;
    // sp_makeiddetail's flat for the report: 1 a day, 2 a period.
    virtual int detailFlat() const = 0;

    QList<QVariantList> fetch() override;

private:
    QChartView* chartView_;
    QDate first_, last_;  // the days of the rows shown
    QDate chartFrom_, chartTo_, highlighted_;
};

}  // namespace production
