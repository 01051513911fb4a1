/*
 * Builds a footer table view showing a one-row model under a grid, with headers and scroll bars
 * hidden, no editing, selection or focus, and its column widths and horizontal scroll position
 * driven by the grid's signals.
 */
#include "common/footergrid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

QTableView* footerGrid(QTableView* grid, QStandardItemModel* model, QWidget* parent)
{
    auto* footer = new QTableView(parent);
    footer->setModel(model);
    footer->horizontalHeader()->hide();
    footer->verticalHeader()->hide();
    footer->horizontalHeader()->setStretchLastSection(true);
    footer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    footer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    footer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    footer->setSelectionMode(QAbstractItemView::NoSelection);
    footer->setFocusPolicy(Qt::NoFocus);
    // One row plus the frame above and below: a section size of 30 and a frame width of 1 give 32.
    footer->setFixedHeight(footer->verticalHeader()->defaultSectionSize() +
                           2 * footer->frameWidth());
    // The footer follows the grid's column widths and its horizontal scrolling.
    QObject::connect(
        grid->horizontalHeader(), &QHeaderView::sectionResized, footer,
        [footer](int column, int, int width) { footer->setColumnWidth(column, width); });
    // Scrolling is copied one way only, from grid to footer.
    QObject::connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged,
                     footer->horizontalScrollBar(), &QScrollBar::setValue);
    return footer;
}
