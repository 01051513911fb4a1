/*
 * Pairs a read-only list grid with a one-row footer model, stacked with no margins or spacing so
 * they read as one table. setColumns resets the headers and both models, then calls setRows with
 * no rows, so a new column set starts with a footer of zeros and "合计". setRows keeps each raw
 * value in UserRole for value() and its text for display, and totals the summed columns as 64-bit
 * integers.
 */
#include "production/summedgrid.h"

#include "common/footergrid.h"
#include "common/screenkit.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace production {

namespace {

// Number columns sit to the right and all others to the left; both are centred vertically.
Qt::Alignment alignmentOf(const SummedGrid::Column& column)
{
    return column.number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

SummedGrid::SummedGrid(QWidget* parent) : QWidget(parent)
{
    model_ = new QStandardItemModel(this);
    grid_ = listGrid(this, model_);
    grid_->verticalHeader()->hide();

    // The footer model starts with one row and no columns; setColumns gives it as many columns as
    // the grid.
    footerModel_ = new QStandardItemModel(1, 0, this);
    footer_ = footerGrid(grid_, footerModel_, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(grid_);
    layout->addWidget(footer_);
}

void SummedGrid::setColumns(const QList<Column>& columns)
{
    columns_ = columns;
    QStringList captions;
    for (const Column& c : columns) captions << c.caption;
    // clear() also drops the header labels, so the column count and labels are set again after it.
    model_->clear();
    model_->setColumnCount(int(columns.size()));
    model_->setHorizontalHeaderLabels(captions);
    footerModel_->setColumnCount(int(columns.size()));
    setRows({});
}

void SummedGrid::setRows(const QList<QVariantList>& rows)
{
    model_->setRowCount(0);
    QList<qint64> sums(columns_.size(), 0);
    for (const QVariantList& values : rows) {
        QList<QStandardItem*> items;
        for (int c = 0; c < columns_.size(); ++c) {
            // QVariantList::value gives an invalid QVariant past the end of a short row, so that
            // cell shows empty text and adds 0 to the sum.
            const QVariant v = values.value(c);
            auto* item = new QStandardItem;
            item->setData(v.isNull() ? QString() : v.toString(), Qt::DisplayRole);
            item->setData(v, Qt::UserRole);
            item->setTextAlignment(alignmentOf(columns_[c]));
            items << item;
            // toLongLong yields 0 for text that is not a number, so such a cell adds nothing; for
            // example, 3, "x" and 5 sum to 8.
            if (columns_[c].summed) sums[c] += v.toLongLong();
        }
        model_->appendRow(items);
    }
    // The footer shows a summed column's total, "合计" under column 0 when that column is not
    // summed, and empty text elsewhere.
    for (int c = 0; c < columns_.size(); ++c) {
        QString text;
        if (columns_[c].summed)
            text = QString::number(sums[c]);
        else if (c == 0)
            text = QStringLiteral("合计");
        auto* item = new QStandardItem(text);
        item->setTextAlignment(columns_[c].summed ? alignmentOf(columns_[c])
                                                  : Qt::AlignLeft | Qt::AlignVCenter);
        footerModel_->setItem(0, c, item);
        // Widths are copied on every setRows, so the footer lines up with the grid's widths as
        // they are at that moment.
        footer_->setColumnWidth(c, grid_->columnWidth(c));
    }
}

int SummedGrid::rowCount() const
{
    return model_->rowCount();
}

// The raw value from UserRole; a row or column out of range has no item and gives an invalid
// QVariant.
QVariant SummedGrid::value(int row, int column) const
{
    const QStandardItem* item = model_->item(row, column);
    return item ? item->data(Qt::UserRole) : QVariant();
}

QString SummedGrid::text(int row, int column) const
{
    const QStandardItem* item = model_->item(row, column);
    return item ? item->text() : QString();
}

QString SummedGrid::footerText(int column) const
{
    const QStandardItem* item = footerModel_->item(0, column);
    return item ? item->text() : QString();
}

QStringList SummedGrid::captions() const
{
    QStringList list;
    for (const Column& c : columns_) list << c.caption;
    return list;
}

}  // namespace production
