#pragma once
// 生产明细监控: the pieces each department collected for each process of one order, one column
// per department titled with its name, as 生产进程监控 gives them. A window of its own for each
// 分组统计, freed when closed. Double-clicking a department's cell shows who of it collected for
// that process; 打印 writes the grid into a workbook laid out as the monitoring report (title,
// order number, column names, then the processes), 打印预览 prints it as a list.

#include "common/listreport.h"
#include "common/xlsxexport.h"
#include "server/progressprocs.h"

#include <QString>
#include <QWidget>

class QModelIndex;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace production {

class Tmxjiankong : public QWidget {
    Q_OBJECT
public:
    explicit Tmxjiankong(const QString& makeid, QWidget* parent = nullptr);

    // Reads the order's figures from 生产进程监控 into the grid.
    void load();
    // Double-click on a cell: the records of the row's process, of the cell's department (all
    // departments for the process's own columns).
    void showDetail(const QModelIndex& index);
    // 打印: the workbook of the report's layout, saved where the user chooses and opened;
    // "没有数据可以打印" when the grid is empty.
    void exportTemplate();
    xlsx::Sheet templateSheet() const;
    // 打印预览: the grid as a printed list.
    report::ListReport listReport() const;

    QString makeid() const { return makeid_; }
    QTableView* grid() const { return grid_; }
    QStandardItemModel* model() const { return model_; }
    QPushButton* button(const QString& caption) const;

private:
    // The column of the result named caption, or -1.
    int columnNamed(const QString& caption) const;
    bool isDepartmentColumn(int column) const;

    QString makeid_;
    procs::ResultTable result_;
    QStandardItemModel* model_;
    QTableView* grid_;
    QList<QPushButton*> buttons_;
};

}  // namespace production
