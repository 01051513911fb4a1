/*
 * Holds the matrix in a QTableWidget: row 0 and column 0 carry the style name, sizes and colours
 * as fixed items, the last row and column carry totals, and the cell for colour i and size j sits
 * at (i+1, j+1). load chooses the colours and sizes and fills the stored pieces, build lays out
 * the grid once for each shape, and recomputeTotals redraws the totals and marks bad cells after
 * each edit. filling_ is raised around every write the code makes itself, so itemChanged does not
 * recompute in the middle of those writes.
 */
#include "production/wfmx.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/output.h"
#include "common/screenkit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace production {

namespace {

const QString kTotal = QStringLiteral("total");
const QString kFailed = QStringLiteral("执行出错");
const QColor kFixed(230, 230, 230);
const QColor kExtra(255, 236, 179);  // a colour or size the set no longer has
const QColor kInvalid(255, 205, 205);

// Only ItemIsEnabled is set, so headers and totals can be neither selected nor edited.
QTableWidgetItem* fixedItem(const QString& text, const QColor& background = kFixed)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(background);
    return item;
}

// Cells are typed as whole pieces; what is pasted is checked by the totals.
class PiecesDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The validator limits typed input to 0 through kMaxPieces, and only when the editor is a
    // QLineEdit; pasted text bypasses it and is checked by the totals.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setValidator(new QIntValidator(0, int(kMaxPieces), line));
        return editor;
    }
};

// Keeps first-seen order and drops repeats. Because the query sorts by color then ma, rows (红,M),
// (红,S), (蓝,L) give colours 红, 蓝 and sizes M, S, L.
void appendNew(QStringList& list, const QString& value)
{
    if (!list.contains(value)) list << value;
}

}  // namespace

Twfmxfrm::Twfmxfrm(const Document& document, bool readOnly, QWidget* parent)
    : QWidget(parent), doc_(document)
{
    setObjectName(QStringLiteral("wfmxfrm"));
    setWindowTitle(QStringLiteral("外发明细 %1").arg(doc_.sysdan));

    grid_ = new QTableWidget(this);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    // These 24- and 72-pixel sections match the per-row and per-column steps in the resize below.
    grid_->verticalHeader()->setDefaultSectionSize(24);
    grid_->horizontalHeader()->setDefaultSectionSize(72);
    grid_->setItemDelegate(new PiecesDelegate(grid_));
    if (readOnly) grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    save_ = addButton(buttons, QStringLiteral(" 保存 "), this);
    save_->setEnabled(!readOnly);
    print_ = addButton(buttons, QStringLiteral(" 打印 "), this);
    // Printing stays off until the document has been saved; the tooltip tells the user why.
    print_->setEnabled(doc_.printable);
    if (!doc_.printable) print_->setToolTip(QStringLiteral("单据保存后才能打印"));
    auto* closeButton = addButton(buttons, QStringLiteral("  关闭  "), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);

    // recomputeTotals writes items too, which fires itemChanged again; filling_ stops that loop.
    connect(grid_, &QTableWidget::itemChanged, this, [this] {
        if (!filling_) recomputeTotals();
    });
    // The window closes only after a successful save; on failure it stays open with its edits.
    connect(save_, &QPushButton::clicked, this, [this] {
        if (save()) close();
    });
    connect(print_, &QPushButton::clicked, this,
            [this] { guarded([this] { report::preview(report::layout(slip()), this); }, this); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    // load runs inside guarded, then build is called again: it returns early when load already
    // laid out the grid, and otherwise lays out whatever lists load had gathered. The size steps
    // 72 pixels per column and 24 per row. For example, five sizes give a width of 110 + 72 × 7 =
    // 614, and three colours give a height of 230, which is raised to the minimum of 240.
    guarded([this] { load(); }, this);
    build();
    resize(qBound(420, 110 + 72 * (int(sizes_.size()) + 2), 1000),
           qBound(240, 110 + 24 * (int(colours_.size()) + 2), 700));
}

// The set's colours and sizes; a set without either gives way to the order's own breakdown.
// The stored cells then fill them, adding what neither has.
void Twfmxfrm::load()
{
    db::Connection& c = db::Connection::main();
    const procs::StyleGrid set = procs::styleGrid(c, doc_.kid);
    colours_ = set.colours;
    sizes_ = set.sizes;
    // Both lists are cleared so that a set with only colours, or only sizes, is not mixed with the
    // order's breakdown.
    if ((colours_.isEmpty() || sizes_.isEmpty()) && !doc_.makeid.isEmpty()) {
        colours_.clear();
        sizes_.clear();
        db::Query q(
            QStringLiteral("SELECT color, ma FROM zhdanmx WHERE makeid=:m AND color IS "
                           "NOT NULL AND ma IS NOT NULL ORDER BY color, ma"));
        q.bind(QStringLiteral(":m"), doc_.makeid).exec();
        while (q.next()) {
            appendNew(colours_, q.value(0).toString());
            appendNew(sizes_, q.value(1).toString());
        }
    }
    // Stored colours and sizes that neither source has are appended and recorded as extras, so
    // their cells get a marked row or column and save writes them back.
    const QList<procs::BreakdownCell> stored = procs::breakdown(c, doc_.kind, doc_.sysdan);
    for (const procs::BreakdownCell& cell : stored) {
        if (!colours_.contains(cell.colour)) {
            colours_ << cell.colour;
            extraColours_.insert(cell.colour);
        }
        if (!sizes_.contains(cell.size)) {
            sizes_ << cell.size;
            extraSizes_.insert(cell.size);
        }
    }
    // The grid must exist before the cells are filled, since setCell ignores a cell that has no
    // item; every stored colour and size was appended above, so indexOf finds each.
    build();
    filling_ = true;
    for (const procs::BreakdownCell& cell : stored)
        setCell(int(colours_.indexOf(cell.colour)), int(sizes_.indexOf(cell.size)),
                QString::number(cell.pieces));
    filling_ = false;
    recomputeTotals();
}

void Twfmxfrm::build()
{
    // Returns early when the row and column counts already equal the lists plus a header and a
    // total, so calling build again keeps the filled cells.
    if (grid_->rowCount() == colours_.size() + 2 && grid_->columnCount() == sizes_.size() + 2)
        return;  // already laid out
    filling_ = true;
    const int n = int(colours_.size());
    const int m = int(sizes_.size());
    grid_->clear();
    grid_->setRowCount(n + 2);
    grid_->setColumnCount(m + 2);
    grid_->setItem(0, 0, fixedItem(doc_.styleName));
    for (int i = 0; i < n; ++i) {
        const bool extra = extraColours_.contains(colours_[i]);
        QTableWidgetItem* item = fixedItem(colours_[i], extra ? kExtra : kFixed);
        if (extra) item->setToolTip(QStringLiteral("款式中已没有这个颜色"));
        grid_->setItem(i + 1, 0, item);
    }
    for (int j = 0; j < m; ++j) {
        const bool extra = extraSizes_.contains(sizes_[j]);
        QTableWidgetItem* item = fixedItem(sizes_[j], extra ? kExtra : kFixed);
        if (extra) item->setToolTip(QStringLiteral("款式中已没有这个尺码"));
        grid_->setItem(0, j + 1, item);
    }
    grid_->setItem(n + 1, 0, fixedItem(kTotal));
    grid_->setItem(0, m + 1, fixedItem(kTotal));
    // Data cells start empty and keep the default flags, so they can be edited unless the
    // constructor turned editing off.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= m; ++j) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid_->setItem(i, j, item);
        }
    filling_ = false;
    recomputeTotals();
}

void Twfmxfrm::setCell(int colour, int size, const QString& text)
{
    if (QTableWidgetItem* item = grid_->item(colour + 1, size + 1)) item->setText(text);
}

QString Twfmxfrm::cell(int colour, int size) const
{
    const QTableWidgetItem* item = grid_->item(colour + 1, size + 1);
    return item ? item->text() : QString();
}

QList<QStringList> Twfmxfrm::cellTexts() const
{
    QList<QStringList> cells;
    for (int i = 0; i < colours_.size(); ++i) {
        QStringList row;
        for (int j = 0; j < sizes_.size(); ++j) row << cell(i, j);
        cells << row;
    }
    return cells;
}

BreakdownTotals Twfmxfrm::currentTotals() const
{
    return totals(cellTexts());
}

void Twfmxfrm::recomputeTotals()
{
    // With no colours or no sizes there are no cells to total, so the grid is left as it is.
    if (!hasGrid()) return;
    const int n = int(colours_.size());
    const int m = int(sizes_.size());
    const BreakdownTotals t = currentTotals();
    filling_ = true;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) {
            QTableWidgetItem* item = grid_->item(i + 1, j + 1);
            // A cell that totals() reports as invalid gets a red background and red text; every
            // other cell goes back to the default brushes.
            const bool bad = t.invalid.contains(BreakdownCellRef{i, j});
            item->setBackground(bad ? QBrush(kInvalid) : QBrush());
            item->setForeground(bad ? QBrush(Qt::red) : QBrush());
        }
    // Total items are rebuilt on every pass; QTableWidget::setItem deletes the item each one
    // replaces.
    for (int i = 0; i < n; ++i) grid_->setItem(i + 1, m + 1, fixedItem(QString::number(t.rows[i])));
    for (int j = 0; j < m; ++j)
        grid_->setItem(n + 1, j + 1, fixedItem(QString::number(t.columns[j])));
    grid_->setItem(n + 1, m + 1, fixedItem(QString::number(t.total)));
    filling_ = false;
}

bool Twfmxfrm::save()
{
    const BreakdownTotals t = currentTotals();
    // The first invalid cell is named in the message, and nothing is written to the database.
    if (!t.invalid.isEmpty()) {
        const BreakdownCellRef bad = t.invalid.first();
        msg::error(
            kFailed + QStringLiteral("：%1 %2 的件数“%3”不是整数，明细没有保存。")
                          .arg(colours_[bad.row], sizes_[bad.column], cell(bad.row, bad.column)),
            QStringLiteral("错误"), this);
        return false;
    }
    QList<procs::BreakdownCell> cells;
    for (int i = 0; i < colours_.size(); ++i)
        for (int j = 0; j < sizes_.size(); ++j) {
            // Empty cells count as 0, and only cells with more than zero pieces are sent to be
            // saved.
            const qint64 pieces = cellPieces(cell(i, j)).value_or(0);
            if (pieces > 0) cells.append({colours_[i], sizes_[j], pieces});
        }
    qint64 total = 0;
    try {
        // On a database error the message is shown and false is returned, so the window stays
        // open.
        total = procs::saveBreakdown(db::Connection::main(), doc_.kind, doc_.makeid, doc_.sysdan,
                                     cells);
    } catch (const db::DbError& e) {
        showError(e, this, kFailed);
        return false;
    }
    msg::info(QStringLiteral("保存成功"), QStringLiteral("提示信息"), this);
    // The grand total returned by saveBreakdown is emitted for the document screen to pick up.
    emit saved(total);
    return true;
}

// Each of the four document kinds has its own slip title; any other value gives an empty string.
QString Twfmxfrm::slipTitle(procs::DocKind kind)
{
    switch (kind) {
        case procs::DocKind::Outsource:
            return QStringLiteral("外发单");
        case procs::DocKind::Return:
            return QStringLiteral("外发回收单");
        case procs::DocKind::Shipment:
            return QStringLiteral("走货单");
        case procs::DocKind::Store:
            return QStringLiteral("入库单");
    }
    return {};
}

// The slip that goes with the pieces: the number in the title's large type, the document's
// particulars, the matrix with its totals, and the lines to sign.
report::ListReport Twfmxfrm::slip() const
{
    report::ListReport r;
    r.title = slipTitle(doc_.kind) + QStringLiteral("  单号：") + doc_.sysdan;
    r.titlePointSize = 20;
    r.headerLines = doc_.slipLines;
    // The company and the current date share the last header line, split by a tab.
    r.headerLines << report::ListReport::companyLine(companyName()) + QLatin1Char('\t') +
                         report::ListReport::dateLine(QDate::currentDate());
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Column widths are relative: 2.0 for the colour column, 1.0 for each size and 1.2 for the
    // total, with numbers right-aligned.
    r.columns.append({doc_.styleName, 2.0});
    for (const QString& size : sizes_) r.columns.append({size, 1.0, right});
    r.columns.append({kTotal, 1.2, right});
    // Rows are copied from grid row 1 onward, totals row included; row 0 is skipped because the
    // report's column captions already carry the style name and sizes.
    for (int i = 1; i < grid_->rowCount(); ++i) {
        QStringList row;
        for (int j = 0; j < grid_->columnCount(); ++j)
            row << (grid_->item(i, j) ? grid_->item(i, j)->text() : QString());
        r.rows.append(row);
    }
    r.footerLines = {QStringLiteral("制单人：\t审核：")};
    return r;
}

}  // namespace production
