/*
 * Shows how far one order has come, process by process, as a grid and a bar chart. Choosing or
 * typing an order number runs query(), which reads the order's name, quantity and date from zhdan
 * and its process rows from procs::productionProgress into rows_; fillGrid() then rebuilds the
 * model from rows_. The grid's selection drives refreshChart(), which charts either the selected
 * rows or all of them and colours the bottleneck() result red. shownOrder_ records which number
 * the grid holds. The combo box signals re-query only when the text differs from it, and
 * showDetail() and listReport() use it instead of the live text. The drop-down's order numbers are
 * loaded on the first show.
 */
#include "production/productctrl.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/output.h"
#include "common/screenkit.h"
#include "common/screenregistry.h"
#include "production/chart.h"
#include "production/frmid.h"
#include "production/mxjiankong.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace production {

namespace {

// Model column indexes; ColumnCount comes last, so it equals the number of columns.
enum Column { Workid, Workname, Maketotal, Finish, Chayi, ColumnCount };

const QColor kBehind(0xd3, 0x2f, 0x2f);

// Stores the value as an integer in EditRole, so the view shows it and sorts it as a number rather
// than as text. It is right-aligned, and a negative value such as -5 is drawn in kBehind red.
QStandardItem* countCell(qint64 value)
{
    auto* item = new QStandardItem;
    item->setData(qlonglong(value), Qt::EditRole);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (value < 0) item->setForeground(kBehind);
    return item;
}

// A read-only box with a minimum width, for the values filled in from the order.
QLineEdit* displayBox(QWidget* parent, int width)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setMinimumWidth(width);
    return box;
}

}  // namespace

// Shares are compared by cross-multiplying, with no division. For
// [(100,80),(100,50),(50,25),(100,0)] the last process has nothing finished, so reached is 3.
// Index 0 becomes the candidate. At index 1, 50*100 < 80*100, so it replaces index 0. At index 2,
// 25*100 == 50*50, so it joins. The result is {1,2}.
QList<int> bottleneck(const QList<std::pair<qint64, qint64>>& requiredFinished)
{
    // Work has reached the processes up to the last one with pieces finished; those after it are
    // still to come, not behind.
    qsizetype reached = requiredFinished.size();
    while (reached > 0 && requiredFinished[reached - 1].second <= 0) --reached;
    QList<int> lowest;
    qint64 lowRequired = 0;
    qint64 lowFinished = 0;
    for (int i = 0; i < reached; ++i) {
        const auto [required, finished] = requiredFinished[i];
        // A process requiring nothing would make both products zero and tie with everything, so it
        // is left out.
        if (required <= 0) continue;
        // finished / required against the lowest share so far, exactly.
        const qint64 mine = finished * lowRequired;
        const qint64 theirs = lowFinished * required;
        // The first judged process always becomes the candidate through isEmpty(), because both
        // products are still zero at that point.
        if (lowest.isEmpty() || mine < theirs) {
            lowest = {i};
            lowRequired = required;
            lowFinished = finished;
        } else if (mine == theirs) {
            lowest << i;
        }
    }
    // Nothing is returned when no process was judged, or when even the lowest share is complete.
    // With (100,100) and (50,60), 60*100 is not below 100*50, so (100,100) stays the lowest, and
    // 100 >= 100 gives an empty list.
    if (!lowest.isEmpty() && lowFinished >= lowRequired) return {};
    return lowest;
}

Tproductcrtlfrm::Tproductcrtlfrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("productcrtlfrm"));
    setWindowTitle(QStringLiteral("生产进程表"));
    auto* layout = new QVBoxLayout(this);

    auto* tools = new QHBoxLayout;
    // The order of these captions fixes the buttons_ indexes used by the connections below.
    for (const char* caption : {"明  细", "查 询", "定 位", "分组统计", "打印", "关 闭"})
        buttons_ << addButton(tools, QString::fromUtf8(caption), this);
    tools->addStretch();
    layout->addLayout(tools);

    auto* fields = new QGridLayout;
    // Editable, but typed numbers are never added to the list, which only loadOrders() fills.
    order_ = new QComboBox(this);
    order_->setEditable(true);
    order_->setInsertPolicy(QComboBox::NoInsert);
    order_->setMinimumWidth(140);
    name_ = displayBox(this, 160);
    total_ = displayBox(this, 80);
    makedate_ = displayBox(this, 100);
    addField(fields, 0, QStringLiteral("制单号:"), order_, 4);
    addField(fields, 1, QStringLiteral("制单名称:"), name_, 4);
    addField(fields, 2, QStringLiteral("数量:"), total_, 4);
    addField(fields, 3, QStringLiteral("日期:"), makedate_, 4);
    layout->addLayout(fields);

    model_ = new QStandardItemModel(0, ColumnCount, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("工序"), QStringLiteral("工序名称"),
                                       QStringLiteral("要求件数"), QStringLiteral("完成件数"),
                                       QStringLiteral("差异件数")});
    auto* split = new QSplitter(Qt::Horizontal, this);
    grid_ = listGrid(split, model_);
    // Several rows may be selected: the chart then compares just those.
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid_->horizontalHeader()->setStretchLastSection(false);
    grid_->setColumnWidth(Workid, 60);
    grid_->setColumnWidth(Workname, 140);
    for (int c : {Maketotal, Finish, Chayi}) grid_->setColumnWidth(c, 80);
    chart_ = chartView(split);
    split->addWidget(grid_);
    split->addWidget(chart_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setChildrenCollapsible(false);
    layout->addWidget(split, 1);

    onClicked(buttons_[0], [this] { showDetail(); });
    onClicked(buttons_[1], [this] { query(); });
    // A cancelled or blank prompt does nothing; otherwise the first matching row is selected.
    connect(buttons_[2], &QPushButton::clicked, this, [this] {
        const QString prefix = askText(QStringLiteral("定位"), QStringLiteral("工序号   "));
        if (!prefix.isEmpty()) locate(prefix);
    });
    onClicked(buttons_[3], [this] { groupStats(); });
    onClicked(buttons_[4], [this] { print(); });
    connect(buttons_[5], &QPushButton::clicked, this, &QWidget::close);
    // Double-clicking a row does the same as 明  细.
    connect(grid_, &QTableView::doubleClicked, this,
            [this] { guarded([this] { showDetail(); }, this); });
    // A number picked from the list, or typed and confirmed, is shown at once.
    connect(order_, &QComboBox::currentIndexChanged, this,
            [this] { guarded([this] { query(); }, this); });
    // Picking the entry that is already current, after a number was typed, shows it again.
    connect(order_, &QComboBox::activated, this, [this] {
        // Comparing with shownOrder_ stops a second query when currentIndexChanged has already
        // shown this number.
        if (makeid() != shownOrder_) guarded([this] { query(); }, this);
    });
    // editingFinished fires on Enter and on losing focus, so leaving the box after the order is
    // shown does not read it again.
    connect(order_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (makeid() != shownOrder_) guarded([this] { query(); }, this);
    });
    // Every selection change rebuilds the chart, including selections made by fillGrid() and
    // locate().
    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { refreshChart(); });
    closeOnEscape(this);
    resize(980, 560);
}

// The orders are read on the first show, not in the constructor. loadOrders() sets ordersLoaded_
// before its query, so a later show does not read them again even if that read failed.
void Tproductcrtlfrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!ordersLoaded_) guarded([this] { loadOrders(); }, this);
}

QChart* Tproductcrtlfrm::chart() const
{
    return chart_->chart();
}

QPushButton* Tproductcrtlfrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

// For an editable combo box, currentText is the edit text, so a number typed but not in the list
// still counts.
QString Tproductcrtlfrm::makeid() const
{
    return order_->currentText().trimmed();
}

void Tproductcrtlfrm::loadOrders()
{
    // Set first, so a later showEvent never calls this again.
    ordersLoaded_ = true;
    const QString typed = order_->currentText();
    db::Query q(QStringLiteral("SELECT DISTINCT makeid FROM zhdan ORDER BY makeid"));
    q.exec();
    QStringList orders;
    while (q.next()) orders << q.value(0).toString();
    // Blocks currentIndexChanged while the list is replaced, so clear(), addItems() and
    // setCurrentIndex() do not run query().
    const QSignalBlocker quiet(order_);
    order_->clear();
    order_->addItems(orders);
    // No entry is selected; the text that was in the box before the reload is put back.
    order_->setCurrentIndex(-1);
    order_->setEditText(typed);
}

// The fields and the grid are emptied first, so a blank number or a failing read leaves an empty
// screen instead of the previous order's.
void Tproductcrtlfrm::query()
{
    const QString number = makeid();
    // Set before any database work, so activated and editingFinished treat this number as shown
    // even if the read throws.
    shownOrder_ = number;
    name_->clear();
    total_->clear();
    makedate_->clear();
    rows_.clear();
    fillGrid();
    if (number.isEmpty()) return;
    db::Query order(
        QStringLiteral("SELECT makeid, makeidname, makeidtotal, makedate FROM zhdan "
                       "WHERE makeid = :a"));
    order.bind(QStringLiteral(":a"), number).exec();
    // An order missing from zhdan leaves the three boxes empty, but its processes are still read.
    if (order.next()) {
        name_->setText(order.text(QStringLiteral("makeidname")).trimmed());
        const QVariant total = order.value(QStringLiteral("makeidtotal"));
        // A null total is left blank rather than shown as 0.
        if (!total.isNull()) total_->setText(QString::number(total.toLongLong()));
        const QDate day = order.date(QStringLiteral("makedate"));
        if (day.isValid()) makedate_->setText(day.toString(QStringLiteral("yyyy-MM-dd")));
    }
    rows_ = procs::productionProgress(db::Connection::main(), number);
    fillGrid();
}

// setEditText changes only the text and not the current index, so no combo signal fires and
// query() is called directly.
void Tproductcrtlfrm::showOrder(const QString& makeid)
{
    order_->setEditText(makeid.trimmed());
    guarded([this] { query(); }, this);
}

void Tproductcrtlfrm::fillGrid()
{
    model_->removeRows(0, model_->rowCount());
    for (const procs::ProcessProgress& p : rows_) {
        auto* workid = countCell(p.workid);
        // The process number is stored as a number for sorting, but aligned left like a label.
        workid->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        model_->appendRow({workid, new QStandardItem(p.workname), countCell(p.maketotal),
                           countCell(p.finish), countCell(p.chayi)});
    }
    // Selecting row 0 triggers refreshChart() through selectionChanged; the explicit call below
    // also covers an empty grid, where no selection changes.
    if (!rows_.isEmpty()) grid_->selectRow(0);
    refreshChart();
}

// selectedRows() returns fully selected rows only, sorted so the bars follow grid order. Selecting
// rows 4 and 1 charts [1,4]; selecting only row 2, or nothing, charts every row.
QList<int> Tproductcrtlfrm::chartedRows() const
{
    QList<int> selected;
    const QModelIndexList indexes = grid_->selectionModel()->selectedRows();
    for (const QModelIndex& index : indexes) selected << index.row();
    std::sort(selected.begin(), selected.end());
    if (selected.size() > 1) return selected;
    QList<int> all;
    for (int r = 0; r < rows_.size(); ++r) all << r;
    return all;
}

void Tproductcrtlfrm::refreshChart()
{
    QStringList categories;
    BarSet required{QStringLiteral("要求件数"), {}};
    BarSet finished{QStringLiteral("完成件数"), {}};
    QList<std::pair<qint64, qint64>> shares;
    // categories and shares are built in the same order, so each index returned by bottleneck()
    // names the matching bar.
    for (int r : chartedRows()) {
        const procs::ProcessProgress& p = rows_.at(r);
        categories << QString::number(p.workid);
        required.values << double(p.maketotal);
        finished.values << double(p.finish);
        shares.append({p.maketotal, p.finish});
    }
    // Both bars of the bottleneck go red: a process with nothing finished has no finished bar.
    const QList<int> behind = bottleneck(shares);
    QStringList behindNames;
    for (int i : behind) behindNames << categories.at(i);
    QString title = QStringLiteral("要求件数与完成件数");
    // A title names three bottlenecks at most; the red bars show them all.
    if (behindNames.size() > 3)
        title += QStringLiteral("（瓶颈工序：%1 等 %2 道）")
                     .arg(behindNames.mid(0, 3).join(QStringLiteral("、")))
                     .arg(behindNames.size());
    else if (!behindNames.isEmpty())
        title += QStringLiteral("（瓶颈工序：%1）").arg(behindNames.join(QStringLiteral("、")));
    // Processes from the top down, as in the grid: a long list stays readable.
    setBars(chart(), title, categories, {required, finished}, Qt::Horizontal);
    // Series 0 is the required bar set and series 1 the finished one, in the order given to
    // setBars().
    highlightBars(chart(), 0, behind);
    highlightBars(chart(), 1, behind);
}

void Tproductcrtlfrm::showDetail()
{
    // The process comes from the current row and the order from shownOrder_, so a number typed but
    // not yet confirmed does not pair with the grid's rows.
    const QModelIndex current = grid_->currentIndex();
    if (rows_.isEmpty() || !current.isValid()) return;
    // With flat 0 no department applies: the placeholder only fills the parameter.
    showProcessRecords(this, shownOrder_, rows_.at(current.row()).workid, 0,
                       QStringLiteral("kfdk"));
}

// Matches against the decimal text of the process number in grid order. Prefix "1" finds the first
// of processes 1, 10 or 12 that is listed; the found row is selected and scrolled into view.
bool Tproductcrtlfrm::locate(const QString& prefix)
{
    const QString wanted = prefix.trimmed();
    if (wanted.isEmpty()) return false;
    for (int r = 0; r < rows_.size(); ++r) {
        if (!QString::number(rows_[r].workid).startsWith(wanted)) continue;
        grid_->selectRow(r);
        grid_->scrollTo(model_->index(r, Workid));
        return true;
    }
    return false;
}

// Cancelling gives an empty string, the same as confirming blank input.
QString Tproductcrtlfrm::askText(const QString& title, const QString& prompt)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(this, title, prompt, QLineEdit::Normal, QString(), &ok);
    return ok ? text.trimmed() : QString();
}

// Uses the text in the box, not shownOrder_, and asks only when that is blank. When load() fails
// under guarded(), the new window is deleted and nullptr returned; otherwise it is opened as a
// separate window.
Tmxjiankong* Tproductcrtlfrm::groupStats()
{
    QString number = makeid();
    if (number.isEmpty()) number = askText(QStringLiteral("暴数统计"), QStringLiteral("制单号   "));
    if (number.isEmpty()) return nullptr;
    auto* monitor = new Tmxjiankong(number);
    if (!guarded([monitor] { monitor->load(); }, this)) {
        delete monitor;
        return nullptr;
    }
    screens::showScreen(monitor, OpenMode::Window);
    return monitor;
}

report::ListReport Tproductcrtlfrm::listReport() const
{
    report::ListReport r;
    r.title = QStringLiteral("生产进程明细报表");
    r.headerLines << QStringLiteral("制单号：%1  制单名称：%2  数量：%3")
                             .arg(shownOrder_, name_->text(), total_->text()) +
                         QStringLiteral("\t打印日期：") +
                         QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    r.columns = {{QStringLiteral("制单号"), 2.2},
                 {QStringLiteral("制单名称"), 2.6},
                 {QStringLiteral("工序号"), 1.2},
                 {QStringLiteral("工序名称"), 2.8},
                 {QStringLiteral("制单总件数"), 1.8, right},
                 {QStringLiteral("完成总件数"), 1.8, right},
                 {QStringLiteral("异差数"), 1.5, right}};
    // The totals are summed from rows_, and the summary's last figure is required minus finished.
    qint64 required = 0;
    qint64 finished = 0;
    for (const procs::ProcessProgress& p : rows_) {
        r.rows << QStringList{p.makeid,
                              p.makeidname,
                              QString::number(p.workid),
                              p.workname,
                              QString::number(p.maketotal),
                              QString::number(p.finish),
                              QString::number(p.chayi)};
        required += p.maketotal;
        finished += p.finish;
    }
    r.summary = QStringLiteral("合计：制单总件数 %1  完成总件数 %2  异差数 %3")
                    .arg(required)
                    .arg(finished)
                    .arg(required - finished);
    // The chart image is added only when there are rows to chart.
    if (!rows_.isEmpty()) {
        // Across the printable width of an A4 portrait page.
        r.chartHeightMm = 80;
        // 210 mm is the A4 width; the margin on both sides is subtracted to give the printable
        // width.
        r.chart = chartImage(chart(), QSizeF(210 - 2 * r.marginMm, r.chartHeightMm));
    }
    return r;
}

// Lays out listReport() as pages and opens the preview over this window.
void Tproductcrtlfrm::print()
{
    report::preview(report::layout(listReport()), this);
}

}  // namespace production
