/*
 * Production monitor: prepare asks sp_type for each order's stage figures over the chosen days and
 * writes them into the temp table tempwatch in one transaction, which the list statement then
 * reads, filtered by order number or customer. A banded header groups the columns under the
 * order's attributes and the four stages, and Lout stays hidden in the grid, footer, print and
 * export. A bar chart in a splitter beside the grid compares pieces done with pieces ordered per
 * stage. Print and export replace the inherited slots with a banded landscape report and a
 * workbook saved where the user chooses.
 */
#include "production/frmwatch.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/output.h"
#include "production/bandheader.h"
#include "production/chart.h"
#include "production/reportparts.h"
#include "server/progressprocs.h"
#include "server/rowwriter.h"

#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QHash>
#include <QItemSelectionModel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

namespace production {

namespace {

// Filled by prepare, read by the list statement and dropped by the destructor.
const QString kTable = QStringLiteral("tempwatch");
// The column nobody sees: inspection passes on what it finished, as LCrew shows already.
const QString kHidden = QStringLiteral("Lout");
// The stages in the chart, with each one's pieces-done column.
const QStringList kStages{QStringLiteral("裁床"), QStringLiteral("车间"), QStringLiteral("查衫"),
                          QStringLiteral("包装")};
const QStringList kDoneColumns{QStringLiteral("CCrew"), QStringLiteral("SCrew"),
                               QStringLiteral("LCrew"), QStringLiteral("PCrew")};
constexpr double kChartHeightMm = 70;
constexpr double kPrintMarginMm = 10;
// The most the order and customer names take of the printed width, in character cells.
constexpr int kNameWidth = 12;
// The printed table in two bands of columns on landscape A4: the order and the stages 裁床 and
// 车间, then the order's number and name again with 查衫 and 包装.
constexpr int kBandColumns = 14;
// With Lout left out, printed columns 0 to 13 are the five order columns plus the 裁床 and 车间
// figures, 14 in all; the second band repeats the first 2 (makeid, makeidname) before the
// remaining 8 查衫 and 包装 columns.
constexpr int kBandKeys = 2;

// The fourth value is the summed flag: the footer totals a count column unless false is passed, as
// for the two 外发数量 columns.
ListScreen::Column count(const char* field, const char* caption, bool summed = true)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), ColumnKind::Count, summed};
}

// Every stage's percentage shares the caption ％ and is never summed; the band above the column
// tells them apart.
ListScreen::Column percent(const char* field)
{
    return {QString::fromLatin1(field), QStringLiteral("％"), ColumnKind::Number, false, 1};
}

QList<ListScreen::Column> watchColumns()
{
    return {{QStringLiteral("makeid"), QStringLiteral("订单号")},
            {QStringLiteral("makeidname"), QStringLiteral("订单名称")},
            {QStringLiteral("customer"), QStringLiteral("客户名称")},
            {QStringLiteral("orderdate"), QStringLiteral("下单日期"), ColumnKind::Date},
            count("amount", "数量"),
            count("CCrew", "完成数量"),
            count("CBalance", "差异件数"),
            percent("CB"),
            count("Cout", "输出数量"),
            count("Soutput", "外发数量", false),
            count("SCrew", "完成件数"),
            count("SBalance", "差异件数"),
            percent("SB"),
            count("Sout", "输出数量"),
            count("Loutput", "外发数量", false),
            count("LCrew", "完成件数"),
            count("LBalance", "差异件数"),
            percent("LB"),
            count("Lout", "输出数量"),
            count("PCrew", "完成件数"),
            count("PBalance", "差异件数"),
            percent("PB"),
            count("pout", "输出总数")};
}

// Caption, first column and column count: 3 + 2 = 5, 5 + 4 = 9, 9 + 5 = 14, 14 + 5 = 19, 19 + 4 =
// 23, so the bands tile columns 3 to 22 and columns 0 to 2 stay unbanded. This depends on the
// positions in watchColumns.
QList<Band> watchBands()
{
    return {{QStringLiteral("属性"), 3, 2},
            {QStringLiteral("裁床"), 5, 4},
            {QStringLiteral("车间"), 9, 5},
            {QStringLiteral("查衫"), 14, 5},
            {QStringLiteral("包装"), 19, 4}};
}

// Found by field name, so it follows any reordering of watchColumns; with the current list it is
// 18.
int hiddenColumn()
{
    const QList<ListScreen::Column> columns = watchColumns();
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].field == kHidden) return c;
    return -1;
}

// Values come in the writer's column order: the outsourced count first (sewing and inspection
// only), then done, balance, percentage and output. A missing percentage becomes a null QVariant,
// so the cell is stored empty rather than as 0.
QVariantList stageValues(const procs::StageFigures& s, bool outsourcedFirst)
{
    const QVariant share = s.percent ? QVariant(*s.percent) : QVariant();
    QVariantList values;
    if (outsourcedFirst) values << s.outsourced;
    values << s.crew << s.balance << share << s.out;
    return values;
}

}  // namespace

Tfrmwatch::Tfrmwatch(QWidget* parent)
    : ListScreen(QStringLiteral("frmwatch"), QStringLiteral("生产监控"), parent)
{
    // Rows come sorted by the 查衫 outsourced count, then by order number.
    setStatement(QStringLiteral("SELECT * FROM tempwatch WHERE {filter} ORDER BY Loutput, makeid"));
    setPeriod(QString(), QStringLiteral("统计时间"), QStringLiteral("－到－"));
    // "xk" finds XK2601 on both engines.
    const QString like = db::Connection::main().dialect().likeIgnoringCase();
    // %1 is the dialect's case-insensitive LIKE, applied to both fields so one text matches an
    // order number or a customer.
    filter_ =
        addCondition(QStringLiteral("订单号/客户"),
                     QStringLiteral("makeid %1 :v OR customer %1 :v").arg(like), Match::Contains);
    filter_->setPlaceholderText(QStringLiteral("包含的文字"));
    setColumns(watchColumns());

    button(Role::Query)->setText(QStringLiteral("查  找"));
    button(Role::Print)->setText(QStringLiteral("打  印"));
    button(Role::Close)->setText(QStringLiteral("关  闭"));
    // The export button writes a file the user names, instead of a workbook opened on screen.
    QPushButton* exportButton = button(Role::Export);
    exportButton->setText(QStringLiteral("导入EXL"));
    // Disconnecting the inherited slot first keeps one click from running both ListScreen's export
    // and exportFile.
    disconnect(exportButton, &QPushButton::clicked, this, &ListScreen::exportRows);
    connect(exportButton, &QPushButton::clicked, this, &Tfrmwatch::exportFile);
    // The print is too wide for one table: it goes out in bands of columns.
    disconnect(button(Role::Print), &QPushButton::clicked, this, &ListScreen::preview);
    // Without the disconnect above, the inherited preview would open alongside the banded one.
    connect(button(Role::Print), &QPushButton::clicked, this, &Tfrmwatch::print);

    // The chart view has to exist before placeChartBesideGrid puts it into the splitter.
    chartView_ = chartView(this);
    setUpHeading();
    placeChartBesideGrid();

    // Several rows can be selected, but refreshChart narrows the chart only for exactly one; any
    // other selection charts every row.
    grid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Each new query resets the model, which also clears the selection, so the columns are
    // refitted and the chart is redrawn over all rows.
    connect(grid()->model(), &QAbstractItemModel::modelReset, this, [this] {
        grid()->resizeColumnsToContents();
        refreshChart();
    });
    connect(grid()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Tfrmwatch::refreshChart);
    refreshChart();
}

Tfrmwatch::~Tfrmwatch()
{
    // Drops tempwatch only when the main connection is open and not lost; a failed drop is
    // swallowed, because an exception escaping a destructor would terminate the program.
    db::Connection& c = db::Connection::main();
    if (!c.isOpen() || c.isLost()) return;
    try {
        c.dropTempTable(kTable);
    } catch (const db::DbError&) {
    }
}

QChart* Tfrmwatch::chart() const
{
    return chartView_->chart();
}

void Tfrmwatch::setUpHeading()
{
    header_ = new BandHeader(grid());
    grid()->setHorizontalHeader(header_);
    header_->setStretchLastSection(true);
    header_->setBands(watchBands());
    // The footer follows the new heading's column widths as it followed the old one's.
    connect(header_, &QHeaderView::sectionResized, footer(),
            [this](int column, int, int width) { footer()->setColumnWidth(column, width); });
    // Hidden in both grid and footer so the footer's columns stay aligned with the grid's.
    const int hidden = hiddenColumn();
    grid()->setColumnHidden(hidden, true);
    footer()->setColumnHidden(hidden, true);
    // As wide as the captions until rows come: the screen opens showing every column.
    grid()->resizeColumnsToContents();
}

void Tfrmwatch::placeChartBesideGrid()
{
    // The grid and its footer keep most of the width; the chart takes the rest.
    QLayout* outer = layout();
    // Looks for the inner layout holding the grid and moves grid and footer into one widget, so
    // they stay stacked and aligned as the splitter is dragged.
    for (int i = 0; i < outer->count(); ++i) {
        QLayout* inner = outer->itemAt(i)->layout();
        if (!inner || inner->indexOf(grid()) < 0) continue;
        inner->removeWidget(grid());
        inner->removeWidget(footer());
        auto* list = new QWidget(this);
        auto* listLayout = new QVBoxLayout(list);
        listLayout->setContentsMargins(0, 0, 0, 0);
        listLayout->setSpacing(0);
        listLayout->addWidget(grid());
        listLayout->addWidget(footer());
        splitter_ = new QSplitter(Qt::Horizontal, this);
        splitter_->addWidget(list);
        splitter_->addWidget(chartView_);
        // Stretch 3 to 1: extra width goes three parts to the list, one to the chart.
        splitter_->setStretchFactor(0, 3);
        splitter_->setStretchFactor(1, 1);
        splitter_->setChildrenCollapsible(false);
        inner->addWidget(splitter_);
        return;
    }
}

void Tfrmwatch::prepare()
{
    db::Connection& c = db::Connection::main();
    // Whole days: from midnight of the from date to 23:59:59 of the to date.
    const QList<procs::OrderStages> orders =
        procs::sp_type(c, QDateTime(fromBox()->date(), QTime(0, 0)),
                       QDateTime(toBox()->date(), QTime(23, 59, 59)));
    c.createTempTable(
        kTable,
        QStringLiteral("makeid VARCHAR(50), makeidname VARCHAR(50), customer VARCHAR(100), "
                       "orderdate {DATE}, amount BIGINT, "
                       "CCrew BIGINT, CBalance BIGINT, CB {DECIMAL}, Cout BIGINT, "
                       "Soutput BIGINT, SCrew BIGINT, SBalance BIGINT, SB {DECIMAL}, Sout BIGINT, "
                       "Loutput BIGINT, LCrew BIGINT, LBalance BIGINT, LB {DECIMAL}, Lout BIGINT, "
                       "PCrew BIGINT, PBalance BIGINT, PB {DECIMAL}, pout BIGINT"));
    // Name:type pairs in the exact order each row's values are appended below, with the outsourced
    // column for S and L only and the packing output named pout to match the table.
    QStringList columns{QStringLiteral("makeid:text"), QStringLiteral("makeidname:text"),
                        QStringLiteral("customer:text"), QStringLiteral("orderdate:date"),
                        QStringLiteral("amount:bigint")};
    for (const QString& stage :
         {QStringLiteral("C"), QStringLiteral("S"), QStringLiteral("L"), QStringLiteral("P")}) {
        if (stage == QLatin1String("S") || stage == QLatin1String("L"))
            columns << stage + QStringLiteral("output:bigint");
        columns << stage + QStringLiteral("Crew:bigint") << stage + QStringLiteral("Balance:bigint")
                << stage + QStringLiteral("B:numeric")
                << (stage == QLatin1String("P") ? QStringLiteral("pout:bigint")
                                                : stage + QStringLiteral("out:bigint"));
    }
    db::Transaction t(c);
    // Writer and flush sit inside the transaction, so whatever the writer still holds is written
    // before commit.
    procs::RowWriter writer(c, kTable, columns);
    for (const procs::OrderStages& o : orders) {
        QVariantList row{o.makeid, o.makeidname, o.customer,
                         o.orderdate.isValid() ? QVariant(o.orderdate) : QVariant(), o.amount};
        row << stageValues(o.cutting, false) << stageValues(o.sewing, true)
            << stageValues(o.inspection, true) << stageValues(o.packing, false);
        writer.add(row);
    }
    writer.flush();
    t.commit();
}

void Tfrmwatch::refreshChart()
{
    std::set<int> rows;
    // A set keeps the rows ordered, so with one row *rows.begin() is that row.
    for (const QModelIndex& index : grid()->selectionModel()->selectedRows())
        rows.insert(index.row());
    const bool one = rows.size() == 1;
    if (!one) {
        rows.clear();
        for (int row = 0; row < rowCount(); ++row) rows.insert(row);
    }
    // Empty only when the list has no rows; the chart is cleared with its generic title.
    if (rows.empty()) {
        setBars(chart(), QStringLiteral("各工段完成件数"), {}, {});
        return;
    }
    QList<double> done(kStages.size(), 0), ordered(kStages.size(), 0);
    for (int row : rows) {
        for (int s = 0; s < kStages.size(); ++s) {
            done[s] += value(row, kDoneColumns[s]).toDouble();
            // ordered adds amount once per stage, so every stage's 数量 bar shows the same total:
            // orders of 100 and 50 pieces with CCrew 80 and 50 give 裁床 130 done against 150
            // ordered.
            ordered[s] += value(row, QStringLiteral("amount")).toDouble();
        }
    }
    const QString title = one ? QStringLiteral("订单 %1 各工段完成件数")
                                    .arg(text(*rows.begin(), QStringLiteral("makeid")))
                              : QStringLiteral("%1 张订单各工段完成件数").arg(rows.size());
    setBars(chart(), title, kStages,
            {{QStringLiteral("完成件数"), done}, {QStringLiteral("数量"), ordered}});
}

// Used for export captions: the band prefix keeps 裁床完成数量 and 车间完成件数 distinct in one header row;
// unbanded columns get an empty prefix and so keep their own caption.
QString Tfrmwatch::fullCaption(int column) const
{
    const QString own = grid()->model()->headerData(column, Qt::Horizontal).toString();
    // The stages name their columns; the order's own figures need no band name.
    const QString band = header_->bandOf(column);
    return band == QStringLiteral("属性") ? own : band + own;
}

QString Tfrmwatch::printCaption(int column) const
{
    // Short column names under the stage's name keep 22 columns legible across the paper.
    static const QHash<QString, QString> shortNames{
        {QStringLiteral("完成数量"), QStringLiteral("完成")},
        {QStringLiteral("完成件数"), QStringLiteral("完成")},
        {QStringLiteral("差异件数"), QStringLiteral("差异")},
        {QStringLiteral("输出数量"), QStringLiteral("输出")},
        {QStringLiteral("输出总数"), QStringLiteral("输出")},
        {QStringLiteral("外发数量"), QStringLiteral("外发")}};
    const QString own = grid()->model()->headerData(column, Qt::Horizontal).toString();
    const QString band = header_->bandOf(column);
    if (band.isEmpty() || band == QStringLiteral("属性")) return own;
    // For example 差异件数 under 查衫 prints as 查衫差异; captions not in the table keep their full text.
    return band + shortNames.value(own, own);
}

report::ListReport Tfrmwatch::listReport() const
{
    const report::ListReport base = ListScreen::listReport();
    report::ListReport r;
    r.title = QStringLiteral("生产监控报表");
    r.headerLines = base.headerLines;
    r.footerLines = base.footerLines;
    r.landscape = true;
    r.marginMm = kPrintMarginMm;
    const QList<ListScreen::Column> columns = watchColumns();
    const int hidden = hiddenColumn();
    QStringList sums;
    for (int c = 0; c < columns.size(); ++c) {
        if (c == hidden) continue;
        const QString caption = printCaption(c);
        // Widths are in display cells: the widest of the caption, every row's text and the footer
        // sum.
        int width = displayWidth(caption);
        for (int row = 0; row < rowCount(); ++row)
            width = qMax(width, displayWidth(text(row, columns[c].field)));
        // sums gets one entry per printed column, in the same order, so it can serve as the
        // table's last row.
        sums << footerText(columns[c].field);
        width = qMax(width, displayWidth(sums.last()));
        // Long order and customer names are cut rather than the figures.
        if (columns[c].field == QLatin1String("makeidname") ||
            columns[c].field == QLatin1String("customer"))
            width = qMin(width, kNameWidth);
        // Digits print wider than half a Chinese character.
        width += width / 5;
        // A widest text of 10 cells gives 10 + 10 / 5 = 12, then + 1, so 13; a capped name column
        // reaches at most 12 + 2 + 1 = 15.
        r.columns.append({caption, double(width + 1), columnAlignment(columns[c].kind)});
    }
    for (int row = 0; row < rowCount(); ++row) {
        QStringList line;
        for (int c = 0; c < columns.size(); ++c)
            if (c != hidden) line << text(row, columns[c].field);
        r.rows << line;
    }
    // The footer's sums as the table's last row, under their columns.
    r.rows << sums;
    r.summary = QStringLiteral("共 %1 张订单").arg(rowCount());
    r.chartHeightMm = kChartHeightMm;
    // Landscape A4 is 297 mm wide, so with 10 mm margins on each side the chart image is 277 by 70
    // mm.
    r.chart = chartImage(chart(), QSizeF(297 - 2 * kPrintMarginMm, kChartHeightMm));
    return r;
}

QList<report::ListReport> Tfrmwatch::printReports() const
{
    return columnBands(listReport(), kBandColumns, kBandKeys);
}

void Tfrmwatch::print()
{
    // Returns without printing whenever the print button is disabled, whoever calls it.
    if (!button(Role::Print)->isEnabled()) return;
    guarded([this] { report::preview(joinedReports(printReports()), this); }, this);
}

xlsx::Sheet Tfrmwatch::sheet() const
{
    xlsx::Sheet s = ListScreen::sheet();
    const int hidden = hiddenColumn();
    // Captions are set while s still has every grid column, so fullCaption(c) reads the matching
    // header; Lout leaves the captions and each row only after that.
    for (int c = 0; c < s.columns.size(); ++c) s.columns[c].caption = fullCaption(c);
    s.columns.removeAt(hidden);
    for (QVariantList& row : s.rows) row.removeAt(hidden);
    return s;
}

void Tfrmwatch::exportFile()
{
    if (!button(Role::Export)->isEnabled()) return;
    // Saved where the user says, in the folder of the last export; the box says where.
    QString path;
    // Any outcome but Saved returns without showing the path.
    if (xlsx::saveAs(sheet(), QStringLiteral("生产监控"), this, &path) != xlsx::Outcome::Saved)
        return;
    msg::info(QStringLiteral("当前报表路径为\"%1\"文件！").arg(QDir::toNativeSeparators(path)),
              QStringLiteral("系统信息"), this);
}

}  // namespace production
