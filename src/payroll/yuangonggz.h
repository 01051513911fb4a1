#pragma once
// 员工工资明细: an employee's piece-rate lines of a period, opened from the summaries.

#include "common/accountingperiod.h"
#include "common/listreport.h"
#include "server/paydetailprocs.h"

#include <QList>
#include <QString>
#include <QWidget>

class QStandardItemModel;
class QTableView;

namespace payroll {

// Opens the screen (or brings its one instance to the front) showing these lines.
void showPieceLines(const QString& personnelid, const QString& personnelname, const Period& period,
                    const QList<procs::PieceLine>& lines);

// An amount with the places it needs: 2, or 4 when it has parts of a cent, so that printed
// line amounts add up to the printed total.
QString neededPlaces(Money amount);

class Tyuangonggz : public QWidget {
    Q_OBJECT
public:
    explicit Tyuangonggz(QWidget* parent = nullptr);

    void setLines(const QString& personnelid, const QString& personnelname, const Period& period,
                  const QList<procs::PieceLine>& lines);

    QTableView* grid() const { return grid_; }
    QStandardItemModel* model() const { return model_; }
    // The list 打印 previews.
    report::ListReport listReport() const;

private:
    void print();

    QString personnelid_;
    QString personnelname_;
    Period period_;
    QList<procs::PieceLine> lines_;
    QStandardItemModel* model_;
    QTableView* grid_;
};

}  // namespace payroll
