#pragma once
// Bar charts beside the grids of the production screens, and their pictures for the prints.

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QStringList>

class QChart;
class QChartView;
class QWidget;

namespace production {

struct BarSet {
    QString name;
    QList<double> values;  // one per category
};

// A bar chart of the sets over the categories, with a legend and a value axis from 0. Vertical
// bars stand on the categories from left to right; horizontal bars list them from the top down
// (a long list, such as an order's processes, stays readable). Replaces whatever the chart
// showed before; an empty category list leaves it empty.
void setBars(QChart* chart, const QString& title, const QStringList& categories,
             const QList<BarSet>& sets, Qt::Orientation bars = Qt::Vertical);
// Draws the bars at the given category indexes of one set in red (the bottleneck, say).
void highlightBars(QChart* chart, int set, const QList<int>& indexes);

// A chart view with antialiasing and no animation, holding a new, empty chart.
QChartView* chartView(QWidget* parent);

// The chart as a picture for a print, laid out at the aspect ratio of sizeMm and drawn at about
// 300 dots per inch, fonts in proportion to the screen.
QImage chartImage(QChart* chart, const QSizeF& sizeMm);

// What the chart shows (for tests): its categories, and the values of one bar set.
QStringList barCategories(QChart* chart);
QList<double> barValues(QChart* chart, int set);
QList<int> highlightedBars(QChart* chart, int set);

}  // namespace production
