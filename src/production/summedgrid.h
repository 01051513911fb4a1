#pragma once
// A read-only grid with a footer row under it: the sums of the summed columns, "合计" under the
// first. The footer keeps the grid's column widths and scrolls with it.

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class QStandardItemModel;
class QTableView;

namespace production {

class SummedGrid : public QWidget {
    Q_OBJECT
public:
    struct Column {
        QString caption;
        bool number = false;  // whole numbers, right-aligned
        bool summed = false;
    };

    explicit SummedGrid(QWidget* parent = nullptr);

    void setColumns(const QList<Column>& columns);
    // Replaces the rows (one value per column) and the sums.
    void setRows(const QList<QVariantList>& rows);
    void clear() { setRows({}); }

    QTableView* grid() const { return grid_; }
    QTableView* footer() const { return footer_; }
    int rowCount() const;
    QVariant value(int row, int column) const;
    QString text(int row, int column) const;
    QString footerText(int column) const;
    QStringList captions() const;
    const QList<Column>& columns() const { return columns_; }

private:
    QList<Column> columns_;
    QStandardItemModel* model_;
    QStandardItemModel* footerModel_;
    QTableView* grid_;
    QTableView* footer_;
};

}  // namespace production
