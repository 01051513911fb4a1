#pragma once
// A one-row grid under a list that shows its column sums: it follows the list's column widths
// and horizontal scrolling, and takes no focus or selection.

class QStandardItemModel;
class QTableView;
class QWidget;

// A footer view of model (one row, its columns those of grid), kept in step with grid.
QTableView* footerGrid(QTableView* grid, QStandardItemModel* model, QWidget* parent);
