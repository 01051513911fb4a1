#pragma once
// 工序明细: who collected for one process of an order, record by record, with the total of the
// pieces under the grid. Opened modally from 生产进程表 (every department) and from 生产明细监控
// (one department).

#include "server/progressprocs.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace production {

class Tfrmid : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmid(QWidget* parent = nullptr);

    void setRecords(const QList<procs::ProcessRecord>& records);
    // The line over the grid: which order, process and department the records are of.
    void setHeading(const QString& text);

    QTableView* grid() const { return grid_; }
    QStandardItemModel* model() const { return model_; }
    QLabel* headingLabel() const { return heading_; }
    QLabel* totalLabel() const { return total_; }
    QPushButton* closeButton() const { return close_; }

private:
    QStandardItemModel* model_;
    QTableView* grid_;
    QLabel* heading_;
    QLabel* total_;
    QPushButton* close_;
};

// Reads the records of the process (flat 0: every department; flat 1: the department dept) and
// shows them in 工序明细, modally. When they cannot be read, "请检查工序" is shown and the window
// opens empty.
void showProcessRecords(QWidget* parent, const QString& makeid, int workid, int flat,
                        const QString& dept);

}  // namespace production
