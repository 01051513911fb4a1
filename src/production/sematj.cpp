/*
 * Counts pieces per colour and size for one order, either for one lot or for all of them. Leaving
 * the order box refills the lot list from printmakeid. query() runs sp_sematj and reads the
 * finished pieces, keeping both in result_ and finished_ together with the order and lot they
 * belong to. The grid is rebuilt from result_. refreshChart() compares cut pieces from result_
 * with finished pieces from finished_, per size, for the single selected colour or for all
 * colours. print() splits a wide table into column bands and joins them into one numbered
 * document.
 */
#include "production/sematj.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/output.h"
#include "common/screenkit.h"
#include "production/chart.h"
#include "production/reportparts.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace production {

namespace {

// Label of both the total row and the trailing total column in the procedure's result.
const QString kTotal = QStringLiteral("合计");
constexpr double kChartHeightMm = 60;
// A4 width less 15 mm on each side: 180 mm.
constexpr double kPrintWidthMm = 210 - 2 * 15;

// A null cell shows as empty text; anything else is trimmed.
QString cellText(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString().trimmed();
}

// Enter in the order box moves on to the lot list (leaving the box fills it).
class EnterToLots : public QObject {
public:
    // Parented to the box, so the filter is deleted with it.
    EnterToLots(QLineEdit* box, QComboBox* next) : QObject(box), next_(next)
    {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Returning true consumes Enter, so the box never handles it; moving focus is what
            // makes the box be left.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                next_->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* next_;
};

}  // namespace

// The first lot entry; query() compares the chosen text with it to decide between all lots and a
// single lot.
QString Tsematj::allLots()
{
    return QStringLiteral("统计全部");
}

Tsematj::Tsematj(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sematj"));
    setWindowTitle(QStringLiteral("色码统计"));

    makeid_ = new QLineEdit(this);
    bed_ = new QComboBox(this);
    bed_->setEditable(true);
    bed_->setInsertPolicy(QComboBox::NoInsert);
    bed_->setMinimumWidth(120);
    bed_->addItem(allLots());
    auto* fields = new QGridLayout;
    addField(fields, 0, QStringLiteral("制单号："), makeid_);
    addField(fields, 1, QStringLiteral("选择床次："), bed_);

    auto* tools = new QHBoxLayout;
    for (const QString& caption :
         {QStringLiteral("查  询"), QStringLiteral("打  印"), QStringLiteral("关  闭")})
        buttons_ << addButton(tools, caption, this);
    // Inserted at index 2, the stretch sits between the second and the third button, pushing 关  闭
    // to the right.
    tools->insertStretch(2);

    model_ = new QStandardItemModel(this);
    grid_ = listGrid(this, model_);
    grid_->verticalHeader()->hide();
    // Sizes are short names; their columns stay wide enough to read at a glance.
    grid_->horizontalHeader()->setMinimumSectionSize(48);
    chartView_ = chartView(this);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(grid_);
    splitter->addWidget(chartView_);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setChildrenCollapsible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(tools);
    layout->addWidget(splitter, 1);
    setMinimumSize(720, 420);

    new EnterToLots(makeid_, bed_);
    onLeave(makeid_, [this] { refillLots(); });
    connect(button(QStringLiteral("查  询")), &QPushButton::clicked, this, &Tsematj::query);
    connect(button(QStringLiteral("打  印")), &QPushButton::clicked, this, &Tsematj::print);
    connect(button(QStringLiteral("关  闭")), &QPushButton::clicked, this, &QWidget::close);
    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Tsematj::refreshChart);
    // With result_ still empty, this draws the empty chart.
    refreshChart();
}

QChart* Tsematj::chart() const
{
    return chartView_->chart();
}

QPushButton* Tsematj::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

// Always restarts from the single all-lots entry, so a blank order or a failed read leaves only
// that entry.
void Tsematj::refillLots()
{
    const QString makeid = makeid_->text().trimmed();
    bed_->clear();
    bed_->addItem(allLots());
    if (makeid.isEmpty()) return;
    guarded(
        [&] {
            db::Query q(QStringLiteral(
                "SELECT bed FROM printmakeid WHERE makeid = :a GROUP BY bed ORDER BY bed"));
            q.bind(QStringLiteral(":a"), makeid).exec();
            while (q.next()) bed_->addItem(q.value(0).toString().trimmed());
        },
        this);
    // The all-lots entry is chosen after each refill.
    bed_->setCurrentIndex(0);
}

void Tsematj::query()
{
    const QString makeid = makeid_->text().trimmed();
    const QString lot = bed_->currentText().trimmed();
    // A blank order or a blank lot does nothing, and the previous result stays.
    if (makeid.isEmpty() || lot.isEmpty()) return;
    const bool all = lot == allLots();
    procs::ResultTable result;
    QList<procs::ColourSizePieces> finished;
    const bool ok = guarded(
        [&] {
            db::Connection& c = db::Connection::main();
            // Mode 2 asks the procedure for all lots, mode 1 for the lot named.
            result = procs::sp_sematj(c, makeid, lot, all ? 2 : 1);
            bool number = true;
            // A lot that is not a number gets no finished pieces, so its done bars stay at zero.
            const int bed = lot.toInt(&number);
            if (all)
                finished = procs::finishedByColourSize(c, makeid, std::nullopt);
            else if (number)
                finished = procs::finishedByColourSize(c, makeid, bed);
        },
        this);
    // On failure both results are emptied, so the grid and chart do not show stale data, though
    // the order and lot are still recorded as shown.
    result_ = ok ? result : procs::ResultTable{};
    finished_ = ok ? finished : QList<procs::ColourSizePieces>{};
    shownOrder_ = makeid;
    shownLot_ = lot;

    // clear() also drops the headers; the column count and labels come from the result.
    model_->clear();
    model_->setColumnCount(int(result_.columns.size()));
    model_->setHorizontalHeaderLabels(result_.columns);
    for (const QVariantList& row : std::as_const(result_.rows)) {
        QList<QStandardItem*> items;
        for (int c = 0; c < result_.columns.size(); ++c) {
            auto* item = new QStandardItem(cellText(row.value(c)));
            // The raw value is kept in UserRole; the shown text is trimmed.
            item->setData(row.value(c), Qt::UserRole);
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                          : Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        model_->appendRow(items);
    }
    grid_->resizeColumnsToContents();
    refreshChart();
}

void Tsematj::refreshChart()
{
    // The first column names the colour, then come the sizes, then an optional total column. For
    // columns colour, S, M, L and 合计, sizes is S, M, L.
    const int columns = int(result_.columns.size());
    const bool totalColumn = columns > 1 && result_.columns.last() == kTotal;
    const int sizeEnd = totalColumn ? columns - 1 : columns;
    // No rows, or no size column, gives an empty chart.
    if (result_.rows.isEmpty() || sizeEnd <= 1) {
        setBars(chart(), QStringLiteral("裁剪与完成"), {}, {});
        return;
    }
    const QStringList sizes = result_.columns.mid(1, sizeEnd - 1);

    // The colour of the one selected row; none (all colours) for no row or the total row.
    QString colour;
    const QModelIndexList selected = grid_->selectionModel()->selectedRows();
    // A colour is charted only when exactly one row is selected.
    if (selected.size() == 1) {
        const QString name = cellText(result_.rows.value(selected.first().row()).value(0));
        if (name != kTotal) colour = name;
    }
    QList<double> cut(sizes.size(), 0), done(sizes.size(), 0);
    bool found = false;
    for (const QVariantList& row : std::as_const(result_.rows)) {
        const QString name = cellText(row.value(0));
        // All colours: the total row where there is one, else every colour row.
        if (colour.isEmpty() ? name != kTotal : name != colour) continue;
        found = true;
        for (int s = 0; s < sizes.size(); ++s) cut[s] += row.value(s + 1).toDouble();
    }
    // Reached only when all colours were asked for and no total row exists, so every row is
    // summed.
    if (!found && colour.isEmpty())
        for (const QVariantList& row : std::as_const(result_.rows))
            for (int s = 0; s < sizes.size(); ++s) cut[s] += row.value(s + 1).toDouble();
    // Sizes and colours match without surrounding blanks on either side.
    QStringList sizeKeys;
    for (const QString& size : sizes) sizeKeys << size.trimmed();
    // Finished pieces are matched to a bar by trimmed size, so " M " adds to M. Sizes missing from
    // the columns are dropped, and with a colour chosen, other colours are skipped.
    for (const procs::ColourSizePieces& p : std::as_const(finished_)) {
        if (!colour.isEmpty() && p.colour.trimmed() != colour) continue;
        const int s = int(sizeKeys.indexOf(p.size.trimmed()));
        if (s >= 0) done[s] += double(p.pieces);
    }
    const QString title = colour.isEmpty() ? QStringLiteral("全部颜色：裁剪与完成")
                                           : QStringLiteral("%1：裁剪与完成").arg(colour);
    setBars(chart(), title, sizes, {{QStringLiteral("裁剪"), cut}, {QStringLiteral("完成"), done}});
}

QList<report::ListReport> Tsematj::reports() const
{
    report::ListReport r;
    r.title = QStringLiteral("色码统计报表");
    r.headerLines << report::ListReport::companyLine(companyName()) + QLatin1Char('\t') +
                         report::ListReport::dateLine(QDate::currentDate());
    r.headerLines << QStringLiteral("制单号：%1    床次：%2").arg(shownOrder_, shownLot_);
    // The colour column is twice as wide and aligned left; count columns are aligned right.
    for (int c = 0; c < result_.columns.size(); ++c)
        r.columns.append(
            {result_.columns[c], c == 0 ? 2.0 : 1.0,
             c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter});
    for (const QVariantList& row : result_.rows) {
        QStringList line;
        for (int c = 0; c < result_.columns.size(); ++c) line << cellText(row.value(c));
        r.rows << line;
    }
    r.chartHeightMm = kChartHeightMm;
    // The chart as shown on screen, drawn at the printable width.
    r.chart = chartImage(chart(), QSizeF(kPrintWidthMm, kChartHeightMm));
    r.footerLines << QStringLiteral("制单人：\t审核：");
    // With the default keys of 1, every band after the first repeats the colour column.
    return columnBands(r, kPrintColumns);
}

void Tsematj::print()
{
    // Nothing is printed before a query has produced columns; layout and preview run under
    // guarded().
    if (result_.columns.isEmpty()) return;
    guarded([this] { report::preview(joinedReports(reports()), this); }, this);
}

}  // namespace production
