/*
 * Shows rows of texts in a list grid with a footer label. setRows() replaces both at once, and the
 * getters read back what is shown.
 */
#include "attendance/resulttable.h"

#include "common/screenkit.h"

#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

ResultTable::ResultTable(const QStringList& captions, const QSet<int>& numberColumns,
                         QWidget* parent, int checkColumn)
    : QWidget(parent), numberColumns_(numberColumns), checkColumn_(checkColumn)
{
    model_ = new QStandardItemModel(0, int(captions.size()), this);
    model_->setHorizontalHeaderLabels(captions);
    grid_ = listGrid(this, model_);
    footer_ = new QLabel(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_, 1);
    layout->addWidget(footer_);
}

// Each cell is built per column. The check column becomes a read-only check box that is checked
// only for the text "1", so "0", "" or "yes" all show unchecked. Number columns are right-aligned.
void ResultTable::setRows(const QList<QStringList>& rows, const QString& footer)
{
    clear();
    for (const QStringList& values : rows) {
        QList<QStandardItem*> items;
        for (int column = 0; column < values.size(); ++column) {
            auto* item = new QStandardItem;
            if (column == checkColumn_) {
                item->setCheckable(true);
                item->setCheckState(values.at(column) == QLatin1String("1") ? Qt::Checked
                                                                            : Qt::Unchecked);
                // Shown, not changed: the flag is the procedure's.
                item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            } else {
                item->setText(values.at(column));
            }
            if (numberColumns_.contains(column))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        model_->appendRow(items);
    }
    footer_->setText(footer);
    // Column widths follow the contents, and the first row is selected, only when there is
    // something to show.
    if (!rows.isEmpty()) {
        grid_->resizeColumnsToContents();
        grid_->selectRow(0);
    }
}

void ResultTable::clear()
{
    // Removes rows only; the captions stay.
    model_->removeRows(0, model_->rowCount());
    footer_->clear();
}

int ResultTable::rowCount() const
{
    return model_->rowCount();
}

QString ResultTable::text(int row, int column) const
{
    return model_->index(row, column).data().toString();
}

// Reads the check state, so a column that is not the check column gives false.
bool ResultTable::isChecked(int row, int column) const
{
    return model_->index(row, column).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

QString ResultTable::footerText() const
{
    return footer_->text();
}
