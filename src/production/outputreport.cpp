/*
 * Base of the output reports. Subclasses supply the days, the procedure and the chart span, and
 * fetch runs them, keeping the days of the rows for detail, print and chart. The chart is redrawn
 * from procs::outputByDay on every model reset or selection change, for the charted orders over
 * chartFrom_..chartTo_. listReport renames the base report's captions, fixes its period line to
 * the kept days and adds the chart image.
 */
#include "production/outputreport.h"

#include "common/db.h"
#include "common/guard.h"
#include "production/chart.h"
#include "production/makeiddetail.h"

#include <QChart>
#include <QChartView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

#include <set>

namespace production {

namespace {

constexpr double kChartHeightMm = 70;

}  // namespace

OutputReport::OutputReport(const QString& formName, const QString& caption, const QString& table,
                           QWidget* parent)
    : AnalysisList(formName, caption, table, parent)
{
    setListColumns(
        {{QStringLiteral("makeid"), QStringLiteral("订单编号")},
         {QStringLiteral("makeidname"), QStringLiteral("订单名称")},
         {QStringLiteral("totalwork"), QStringLiteral("总工序数量"), ColumnKind::Count, true},
         {QStringLiteral("wancheng"), QStringLiteral("已完成工序数量"), ColumnKind::Count, true},
         {QStringLiteral("worktotal"), QStringLiteral("当日完成工序总数"), ColumnKind::Count,
          true}});
    button(Role::Query)->setText(QStringLiteral("查  询"));
    button(Role::Print)->setText(QStringLiteral("打 印"));
    button(Role::Close)->setText(QStringLiteral("关  闭"));
    QPushButton* detail = addButton(QStringLiteral("明  细"));
    connect(detail, &QPushButton::clicked, this, [this] { showDetail(); });

    chartView_ = chartView(this);
    chartView_->setMinimumWidth(320);
    placeBesideGrid(chartView_);
    grid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(grid()->model(), &QAbstractItemModel::modelReset, this, &OutputReport::refreshChart);
    connect(grid()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &OutputReport::refreshChart);
}

OutputReport::~OutputReport() = default;

QChart* OutputReport::chart() const
{
    return chartView_->chart();
}

QList<QVariantList> OutputReport::fetch()
{
    const QDate first = firstDay();
    const QDate last = lastDay();
    QList<QVariantList> rows;
    for (const procs::OrderOutput& o : run(first, last))
        rows << QVariantList{o.makeid, o.makeidname, o.totalwork, o.wancheng, o.worktotal};
    // These are set only after run has returned, so the kept days belong to the rows just fetched.
    first_ = first;
    last_ = last;
    const QPair<QDate, QDate> days = chartDays(first, last);
    chartFrom_ = days.first;
    chartTo_ = days.second;
    highlighted_ = highlightFor(first, last);
    return rows;
}

QStringList OutputReport::chartedOrders() const
{
    // The std::set orders the rows by position and drops repeats, so orders come in grid order
    // whatever order they were selected in.
    std::set<int> rows;
    for (const QModelIndex& index : grid()->selectionModel()->selectedRows())
        rows.insert(index.row());
    if (rows.empty())
        for (int row = 0; row < rowCount(); ++row) rows.insert(row);
    QStringList orders;
    for (int row : rows) orders << text(row, QStringLiteral("makeid"));
    return orders;
}

QStringList OutputReport::dayLabels(const QList<QDate>& days)
{
    QStringList labels;
    // Within four weeks no day of the month comes twice; within 31 days not without its month.
    const qint64 span = days.isEmpty() ? 0 : days.first().daysTo(days.last());
    for (int i = 0; i < days.size(); ++i) {
        const QDate& d = days[i];
        if (span >= 31)
            labels << d.toString(QStringLiteral("MM-dd"));
        else if (span >= 28 && (i == 0 || d.day() == 1))
            labels << d.toString(QStringLiteral("M/d"));
        else
            labels << QString::number(d.day());
    }
    return labels;
}

void OutputReport::refreshChart()
{
    const QStringList orders = chartedOrders();
    // This also blanks the chart before any query has run, while chartFrom_ is still invalid.
    if (orders.isEmpty() || !chartFrom_.isValid()) {
        setBars(chart(), QStringLiteral("每日完成工序件数"), {}, {});
        return;
    }
    guarded(
        [this, &orders] {
            const QList<procs::DayOutput> days =
                procs::outputByDay(db::Connection::main(), chartFrom_, chartTo_, orders);
            QList<QDate> chartDays;
            QList<double> pieces;
            int highlight = -1;
            for (const procs::DayOutput& d : days) {
                // The index is taken before appending, so it is the highlighted day's bar
                // position. A day absent from the result leaves -1, and no bar is red.
                if (d.day == highlighted_) highlight = int(chartDays.size());
                chartDays << d.day;
                pieces << double(d.pieces);
            }
            const QStringList categories = dayLabels(chartDays);
            const QString title =
                orders.size() == 1 ? QStringLiteral("订单 %1 每日完成工序件数").arg(orders.first())
                                   : QStringLiteral("%1 张订单每日完成工序件数").arg(orders.size());
            setBars(chart(), title, categories, {{QStringLiteral("完成件数"), pieces}});
            if (highlight >= 0) highlightBars(chart(), 0, {highlight});
        },
        this);
}

Tmakeiddetailfrm* OutputReport::showDetail()
{
    if (rowCount() == 0) return nullptr;
    // currentIndex has row -1 when no cell is current, so qMax falls back to the first row.
    const int row = qMax(0, grid()->currentIndex().row());
    return Tmakeiddetailfrm::showOrder(detailFlat(), text(row, QStringLiteral("makeid")), first_,
                                       last_);
}

report::ListReport OutputReport::listReport() const
{
    report::ListReport r = AnalysisList::listReport();
    r.title = QStringLiteral("产品报表");
    const QStringList captions{QStringLiteral("制单编号"), QStringLiteral("制单名称"),
                               QStringLiteral("总工序件数"), QStringLiteral("已完成件数"),
                               QStringLiteral("当日完成件数")};
    for (int c = 0; c < r.columns.size() && c < captions.size(); ++c)
        r.columns[c].caption = captions[c];
    // The period of the rows, not of the boxes changed since.
    for (QString& line : r.headerLines)
        if (line.startsWith(QStringLiteral("统计时间")))
            line = QStringLiteral("统计时间：%1 至 %2")
                       .arg(first_.toString(QStringLiteral("yyyy-MM-dd")),
                            last_.toString(QStringLiteral("yyyy-MM-dd")));
    // A report without a from box covers a single day and gets a 统计日期 line instead.
    if (!fromBox())
        r.headerLines
            << QStringLiteral("统计日期：%1").arg(first_.toString(QStringLiteral("yyyy-MM-dd")));
    // Only a summary the base begins with 合计 is replaced, spelling out the three sums under their
    // print captions.
    if (r.summary.startsWith(QStringLiteral("合计")))
        r.summary = QStringLiteral("合计    总工序件数：%1    已完成件数：%2    当日完成件数：%3")
                        .arg(footerText(QStringLiteral("totalwork")),
                             footerText(QStringLiteral("wancheng")),
                             footerText(QStringLiteral("worktotal")));
    // The width is A4 minus both margins; portrait with 10 mm margins gives 190 mm, and the chart
    // is rendered at that width, 70 mm high.
    const double width = (r.landscape ? 297 : 210) - 2 * r.marginMm;
    r.chartHeightMm = kChartHeightMm;
    r.chart = chartImage(chart(), QSizeF(width, kChartHeightMm));
    return r;
}

}  // namespace production
