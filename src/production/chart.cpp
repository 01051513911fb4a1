#include "production/chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFont>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace production {

namespace {

QAbstractBarSeries* barSeries(QChart* chart)
{
    const QList<QAbstractSeries*> all = chart->series();
    for (QAbstractSeries* s : all)
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(s)) return bars;
    return nullptr;
}

// Horizontal bars list the categories from the top down: the chart holds them in reverse (a
// category axis cannot be reversed under bars), and these helpers translate.
bool listedDownwards(QChart* chart)
{
    return qobject_cast<QHorizontalBarSeries*>(barSeries(chart)) != nullptr;
}

QBarSet* barSet(QChart* chart, int set)
{
    QAbstractBarSeries* bars = barSeries(chart);
    if (!bars || set < 0 || set >= bars->count()) return nullptr;
    return bars->barSets().at(set);
}

}  // namespace

void setBars(QChart* chart, const QString& title, const QStringList& categories,
             const QList<BarSet>& sets, Qt::Orientation bars)
{
    chart->removeAllSeries();
    const QList<QAbstractAxis*> axes = chart->axes();
    for (QAbstractAxis* axis : axes) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(title);
    if (categories.isEmpty()) return;
    const bool horizontal = bars == Qt::Horizontal;
    QAbstractBarSeries* series =
        horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries) : new QBarSeries;
    double top = 0;
    const auto position = [&](int i) { return horizontal ? int(categories.size()) - 1 - i : i; };
    for (const BarSet& s : sets) {
        auto* set = new QBarSet(s.name);
        for (int i = 0; i < categories.size(); ++i) {
            const double v = s.values.value(position(i));
            set->append(v);
            top = std::max(top, v);
        }
        set->setSelectedColor(QColor(0xd3, 0x2f, 0x2f));
        series->append(set);
    }
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    for (int i = 0; i < categories.size(); ++i) x->append(categories[position(i)]);
    if (categories.size() > 12) {
        // A longer list: smaller type for its labels; a list too long for any label to fit goes
        // without them (the bars keep the grid's order, and the title names what matters).
        QFont small = x->labelsFont();
        small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
        x->setLabelsFont(small);
        x->setLabelsVisible(categories.size() <= 25);
    }
    chart->addAxis(x, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    series->attachAxis(x);
    // Whole-number ticks at a round step (1, 2 or 5 times a power of ten), about five of them,
    // with room above the highest bar.
    double step = 1;
    while (top / step > 5) {
        if (top / (step * 2) <= 5) {
            step *= 2;
            break;
        }
        if (top / (step * 5) <= 5) {
            step *= 5;
            break;
        }
        step *= 10;
    }
    const int ticks = std::max(2, int(std::ceil(top * 1.05 / step)) + 1);
    auto* y = new QValueAxis;
    y->setRange(0, step * (ticks - 1));
    y->setTickCount(ticks);
    y->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(y, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(y);
    chart->legend()->setVisible(sets.size() > 1);
    chart->legend()->setAlignment(Qt::AlignBottom);
}

void highlightBars(QChart* chart, int set, const QList<int>& indexes)
{
    QBarSet* s = barSet(chart, set);
    if (!s) return;
    s->deselectAllBars();
    QList<int> bars = indexes;
    if (listedDownwards(chart))
        for (int& i : bars) i = s->count() - 1 - i;
    s->selectBars(bars);
}

QChartView* chartView(QWidget* parent)
{
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(240, 180);
    return view;
}

QImage chartImage(QChart* chart, const QSizeF& sizeMm)
{
    if (sizeMm.isEmpty()) return {};
    // Series and axes the chart replaced are deleted later; a picture taken before then would
    // still show them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // About 4 logical pixels a millimetre keeps the screen's fonts at their size on paper; the
    // picture itself is drawn three times as fine.
    constexpr double kLogicalPerMm = 4;
    constexpr double kScale = 3;
    const QSizeF logical = sizeMm * kLogicalPerMm;
    QImage image((logical * kScale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);

    const QSizeF oldSize = chart->size();
    QGraphicsScene own;
    QGraphicsScene* scene = chart->scene();
    if (!scene) {
        own.addItem(chart);
        scene = &own;
    }
    chart->resize(logical);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        scene->render(&painter, QRectF(QPointF(0, 0), image.size()), chart->sceneBoundingRect());
    }
    if (scene == &own) own.removeItem(chart);
    chart->resize(oldSize);
    return image;
}

QStringList barCategories(QChart* chart)
{
    const QList<QAbstractAxis*> axes = chart->axes();
    for (QAbstractAxis* axis : axes)
        if (auto* x = qobject_cast<QBarCategoryAxis*>(axis)) {
            QStringList categories = x->categories();
            if (listedDownwards(chart)) std::reverse(categories.begin(), categories.end());
            return categories;
        }
    return {};
}

QList<double> barValues(QChart* chart, int set)
{
    QList<double> values;
    if (QBarSet* s = barSet(chart, set))
        for (int i = 0; i < s->count(); ++i) values << s->at(i);
    if (listedDownwards(chart)) std::reverse(values.begin(), values.end());
    return values;
}

QList<int> highlightedBars(QChart* chart, int set)
{
    QBarSet* s = barSet(chart, set);
    if (!s) return {};
    QList<int> selected = s->selectedBars();
    if (listedDownwards(chart))
        for (int& i : selected) i = s->count() - 1 - i;
    std::sort(selected.begin(), selected.end());
    return selected;
}

}  // namespace production
