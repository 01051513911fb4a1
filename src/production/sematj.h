#pragma once
// 色码统计: the cut pieces of an order by colour and size, for one cutting lot or all of them
// (统计全部). Leaving 制单号： fills 选择床次： with the order's lots; 查  询 shows one row per
// colour and one column per size with the totals; beside it a chart sets what was cut against
// what was finished per size, for the selected colour or all colours. 打  印 prints
// 色码统计报表: a table wider than fifteen columns continues in further bands of at most fifteen
// columns (the colour repeated first), each on the pages after the one before.

#include "common/listreport.h"
#include "server/progressprocs.h"

#include <QWidget>

class QChart;
class QChartView;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace production {

class Tsematj : public QWidget {
    Q_OBJECT
public:
    explicit Tsematj(QWidget* parent = nullptr);

    // The columns a printed band holds at most.
    static constexpr int kPrintColumns = 15;
    // The entry of the lot list that counts every lot.
    static QString allLots();

    QLineEdit* makeidBox() const { return makeid_; }
    QComboBox* bedBox() const { return bed_; }
    QTableView* grid() const { return grid_; }
    QStandardItemModel* model() const { return model_; }
    QChart* chart() const;
    QPushButton* button(const QString& caption) const;
    const procs::ResultTable& result() const { return result_; }

    void refillLots();  // leaving the order box
    void query();       // 查  询: nothing unless both boxes hold text
    void refreshChart();
    void print();  // 打  印
    // The print, band by band.
    QList<report::ListReport> reports() const;

private:
    QLineEdit* makeid_;
    QComboBox* bed_;
    QTableView* grid_;
    QStandardItemModel* model_;
    QChartView* chartView_;
    QList<QPushButton*> buttons_;
    procs::ResultTable result_;
    QList<procs::ColourSizePieces> finished_;
    QString shownOrder_, shownLot_;
};

}  // namespace production
