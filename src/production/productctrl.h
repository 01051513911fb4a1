#pragma once
// 生产进程表: how far one order has come, process by process: the pieces each process requires,
// the pieces collected for it (coupons scanned and records entered by hand alike) and the
// difference, negative where more was collected than required. Beside the grid a bar chart of
// required against finished pieces per process, the bottleneck (the lowest finished share) in
// red and named in the chart's title; it follows the grid's selection. 明  细 shows who collected
// for a process, 分组统计 the order per process and department, 打印 the list 生产进程明细报表 with
// the chart.

#include "common/listreport.h"
#include "server/progressprocs.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <utility>

class QChart;
class QChartView;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace production {

class Tmxjiankong;

class Tproductcrtlfrm : public QWidget {
    Q_OBJECT
public:
    explicit Tproductcrtlfrm(QWidget* parent = nullptr);

    // The order numbers of the drop-down, read again (the text typed stays).
    void loadOrders();
    // 查 询: the order's name, quantity and date, and its processes from 生产进程.
    void query();
    // Shows an order as if it had been chosen in the drop-down (screens that list orders open
    // this one on a row's order).
    Q_INVOKABLE void showOrder(const QString& makeid);
    // 明  细: who collected for the current row's process (nothing while the grid is empty).
    void showDetail();
    // 定 位: moves to the first row whose process number begins with prefix; false when none
    // does (or prefix is empty).
    bool locate(const QString& prefix);
    // 分组统计: opens a new 生产明细监控 of the order, asking for the order number when none is
    // chosen. Returns the window, or nullptr when no number was given.
    Tmxjiankong* groupStats();
    // 打印: the list 生产进程明细报表 of the grid's rows, with the chart.
    report::ListReport listReport() const;
    void print();

    // The order number chosen, without surrounding blanks.
    QString makeid() const;
    QList<procs::ProcessProgress> rows() const { return rows_; }

    QComboBox* orderBox() const { return order_; }
    QLineEdit* nameBox() const { return name_; }
    QLineEdit* totalBox() const { return total_; }
    QLineEdit* makedateBox() const { return makedate_; }
    QTableView* grid() const { return grid_; }
    QStandardItemModel* model() const { return model_; }
    QChart* chart() const;
    QPushButton* button(const QString& caption) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillGrid();
    void refreshChart();
    // The rows the chart shows: the selected ones when more than one is selected, else all.
    QList<int> chartedRows() const;
    QString askText(const QString& title, const QString& prompt);

    QComboBox* order_;
    QLineEdit* name_;
    QLineEdit* total_;
    QLineEdit* makedate_;
    QStandardItemModel* model_;
    QTableView* grid_;
    QChartView* chart_;
    QList<QPushButton*> buttons_;
    QList<procs::ProcessProgress> rows_;
    QString shownOrder_;  // the order the grid shows
    bool ordersLoaded_ = false;
};

// The bottleneck among processes (required, finished), in process order: the indexes of the
// lowest finished share, every one of them when several share it. Only the processes work has
// reached are judged (up to the last one with pieces finished: those after it are still to
// come); processes that require nothing are not judged, and when even the lowest share is
// complete there is no bottleneck.
QList<int> bottleneck(const QList<std::pair<qint64, qint64>>& requiredFinished);

}  // namespace production
