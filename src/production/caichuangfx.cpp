/*
 * Shows the cutting lots and bundles of one order. The header boxes are filled from zhdan by
 * showOrderHeader. query reads the order's lots from printmakeid, grouped by bed with their
 * amounts summed, and lists them. It then makes the first lot current. Each change of the current
 * lot row reaches showBundles through the lot grid's selection model, and showBundles reads that
 * bed's bundles into the second grid. shownOrder_ records which order the lot list belongs to, and
 * the print takes it from there rather than from the box, which may since have been edited.
 */
#include "production/caichuangfx.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/output.h"
#include "common/screenkit.h"
#include "production/reportparts.h"
#include "production/summedgrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace production {

namespace {

// A box only for showing values: read-only, and with no focus policy, so tabbing passes over it.
QLineEdit* displayBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// Turns a grid into a printable list, each cell taken as the grid's text. Number columns are
// aligned right and the others left. Every summed column adds "caption：footer" to one summary line
// that starts with 合计; a grid with no summed column gets no summary.
report::ListReport gridReport(const SummedGrid& grid, const QString& title)
{
    report::ListReport r;
    r.title = title;
    const QList<SummedGrid::Column>& columns = grid.columns();
    QStringList sums;
    for (int c = 0; c < columns.size(); ++c) {
        r.columns.append({columns[c].caption, 1.0,
                          columns[c].number ? Qt::AlignRight | Qt::AlignVCenter
                                            : Qt::AlignLeft | Qt::AlignVCenter});
        if (columns[c].summed)
            sums << columns[c].caption + QStringLiteral("：") + grid.footerText(c);
    }
    for (int row = 0; row < grid.rowCount(); ++row) {
        QStringList line;
        for (int c = 0; c < columns.size(); ++c) line << grid.text(row, c);
        r.rows << line;
    }
    if (!sums.isEmpty()) r.summary = QStringLiteral("合计    ") + sums.join(QStringLiteral("    "));
    return r;
}

}  // namespace

// Builds the boxes, the buttons, and the two grids side by side in a splitter that cannot collapse
// either pane. It then wires the signals; lot selection drives the bundle list.
Tcaichuangfxfrm::Tcaichuangfxfrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("caichuangfxfrm"));
    setWindowTitle(QStringLiteral("裁床分析报表"));

    makeid_ = new QLineEdit(this);
    name_ = displayBox(this);
    total_ = displayBox(this);
    date_ = displayBox(this);
    auto* fields = new QGridLayout;
    addField(fields, 0, QStringLiteral("制单号："), makeid_, 4);
    addField(fields, 1, QStringLiteral("制单名称:"), name_, 4);
    addField(fields, 2, QStringLiteral("落单数量："), total_, 4);
    addField(fields, 3, QStringLiteral("落单时间："), date_, 4);

    auto* tools = new QHBoxLayout;
    for (const QString& caption : {QStringLiteral("新  增"), QStringLiteral("查  询"),
                                   QStringLiteral("打  印"), QStringLiteral("关   闭")})
        buttons_ << addButton(tools, caption, this);
    // The stretch goes in after the first three buttons added, so the last button sits apart from
    // them.
    tools->insertStretch(3);

    lots_ = new SummedGrid(this);
    lots_->setColumns({{QStringLiteral("制单号")},
                       {QStringLiteral("床次"), true},
                       {QStringLiteral("件数"), true, true}});
    bundles_ = new SummedGrid(this);
    bundles_->setColumns({{QStringLiteral("扎号"), true},
                          {QStringLiteral("颜色")},
                          {QStringLiteral("数量"), true, true}});
    bundleCaption_ = new QLabel(QStringLiteral("床次扎号分析:"), this);
    auto* bundlePane = new QWidget(this);
    auto* bundleLayout = new QVBoxLayout(bundlePane);
    bundleLayout->setContentsMargins(0, 0, 0, 0);
    bundleLayout->addWidget(bundleCaption_);
    bundleLayout->addWidget(bundles_, 1);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(lots_);
    splitter->addWidget(bundlePane);
    splitter->setChildrenCollapsible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(tools);
    layout->addWidget(splitter, 1);
    setMinimumSize(640, 420);

    connect(makeid_, &QLineEdit::returnPressed, this, &Tcaichuangfxfrm::showOrderHeader);
    // Leaving an empty box leaves the header as it was instead of reading it.
    onLeave(makeid_, [this] {
        if (!makeid_->text().trimmed().isEmpty()) showOrderHeader();
    });
    connect(button(QStringLiteral("新  增")), &QPushButton::clicked, this,
            &Tcaichuangfxfrm::newOrder);
    connect(button(QStringLiteral("查  询")), &QPushButton::clicked, this, &Tcaichuangfxfrm::query);
    connect(button(QStringLiteral("打  印")), &QPushButton::clicked, this, &Tcaichuangfxfrm::print);
    connect(button(QStringLiteral("关   闭")), &QPushButton::clicked, this, &QWidget::close);
    // query relies on this connection: its setCurrentIndex on row 0 is what loads the first lot's
    // bundles.
    connect(lots_->grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { showBundles(current.row()); });
    closeOnEscape(this);
}

QPushButton* Tcaichuangfxfrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

// Header first, then lots, so the print header and the lot list describe the same order.
void Tcaichuangfxfrm::showOrder(const QString& makeid)
{
    makeid_->setText(makeid.trimmed());
    showOrderHeader();
    query();
}

void Tcaichuangfxfrm::showOrderHeader()
{
    const QString makeid = makeid_->text().trimmed();
    // An empty box keeps whatever header is shown.
    if (makeid.isEmpty()) return;
    guarded(
        [&] {
            db::Query q(QStringLiteral(
                "SELECT makeidname, makeidtotal, makedate FROM zhdan WHERE makeid = :a"));
            q.bind(QStringLiteral(":a"), makeid).exec();
            // An order number that zhdan does not have blanks all three header boxes.
            if (!q.next()) {
                name_->clear();
                total_->clear();
                date_->clear();
                return;
            }
            name_->setText(q.value(0).toString().trimmed());
            // A null quantity shows as an empty box rather than as the text of a null value.
            total_->setText(q.value(1).isNull() ? QString() : q.value(1).toString());
            const QDate made = db::toDate(q.value(2));
            date_->setText(made.isValid() ? made.toString(QStringLiteral("yyyy-MM-dd"))
                                          : QString());
        },
        this);
}

void Tcaichuangfxfrm::newOrder()
{
    makeid_->clear();
    makeid_->setFocus();
}

void Tcaichuangfxfrm::query()
{
    const QString makeid = makeid_->text().trimmed();
    if (makeid.isEmpty()) {
        makeid_->setFocus();
        return;
    }
    QList<QVariantList> rows;
    const bool ok = guarded(
        [&] {
            db::Query q(QStringLiteral(
                "SELECT makeid, bed, SUM(amount) AS amount FROM printmakeid WHERE makeid = :a "
                "GROUP BY makeid, bed ORDER BY bed"));
            q.bind(QStringLiteral(":a"), makeid).exec();
            while (q.next()) rows << QVariantList{q.value(0), q.value(1), q.value(2)};
        },
        this);
    // When the read fails, shownOrder_ is emptied, so the print names no order.
    shownOrder_ = ok ? makeid : QString();
    // Clearing the bundles here covers both the empty result and any case where selecting row 0
    // does not count as a change of the current row.
    bundles_->clear();
    lots_->setRows(rows);
    // The first lot's bundles show at once; moving in the list shows the others'.
    if (rows.isEmpty())
        showBundles(-1);
    else
        lots_->grid()->setCurrentIndex(lots_->grid()->model()->index(0, 0));
}

void Tcaichuangfxfrm::showBundles(int lotRow)
{
    // Covers -1, which query passes for an empty list, as well as any stale row, and resets the
    // caption.
    if (lotRow < 0 || lotRow >= lots_->rowCount()) {
        bundles_->clear();
        bundleCaption_->setText(QStringLiteral("床次扎号分析:"));
        return;
    }
    // The bed is taken from column 1 and the order from column 0 of that lot row, not from the
    // box, so editing the box after a query does not change which bundles are read.
    const QVariant bed = lots_->value(lotRow, 1);
    bundleCaption_->setText(QStringLiteral("床次扎号分析: 第 %1 床").arg(bed.toString()));
    QList<QVariantList> rows;
    guarded(
        [&] {
            db::Query q(QStringLiteral(
                "SELECT zhahao, color, amount FROM printmakeid WHERE makeid = :a AND bed = :b "
                "GROUP BY zhahao, color, amount ORDER BY zhahao"));
            q.bind(QStringLiteral(":a"), lots_->value(lotRow, 0))
                .bind(QStringLiteral(":b"), bed)
                .exec();
            while (q.next()) rows << QVariantList{q.value(0), q.value(1), q.value(2)};
        },
        this);
    bundles_->setRows(rows);
}

QList<report::ListReport> Tcaichuangfxfrm::reports() const
{
    // The lot report takes the window title. Its header lines are the company and today's date,
    // then the order fields with shownOrder_ as the number.
    report::ListReport lots = gridReport(*lots_, windowTitle());
    lots.headerLines << report::ListReport::companyLine(companyName()) + QLatin1Char('\t') +
                            report::ListReport::dateLine(QDate::currentDate());
    lots.headerLines << QStringLiteral("制单号：%1    制单名称：%2    落单数量：%3    落单时间：%4")
                            .arg(shownOrder_, name_->text(), total_->text(), date_->text());
    // The bundle report's title is the caption, which names the bed shown, for example "床次扎号分析: 第
    // 3 床".
    report::ListReport bundles = gridReport(*bundles_, bundleCaption_->text());
    bundles.footerLines << QStringLiteral("制单人：\t审核：");
    return {lots, bundles};
}

void Tcaichuangfxfrm::print()
{
    // Nothing is printed while no lots are listed.
    if (lots_->rowCount() == 0) return;
    guarded([this] { report::preview(joinedReports(reports()), this); }, this);
}

}  // namespace production
