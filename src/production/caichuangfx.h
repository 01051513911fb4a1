#pragma once
// 裁床分析报表: the cutting lots of an order and the bundles of each lot. Enter in 制单号： or
// leaving it shows the order's name, quantity and date; 查  询 lists its lots (制单号, 床次,
// 件数, the pieces summed); each move in that list shows the lot's bundles under 床次扎号分析:
// (扎号, 颜色, 数量, summed). 新  增 empties the order box; 打  印 prints the lots and the bundles
// of the lot shown.

#include "common/listreport.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace production {

class SummedGrid;

class Tcaichuangfxfrm : public QWidget {
    Q_OBJECT
public:
    explicit Tcaichuangfxfrm(QWidget* parent = nullptr);

    QLineEdit* makeidBox() const { return makeid_; }
    QLineEdit* nameBox() const { return name_; }
    QLineEdit* totalBox() const { return total_; }
    QLineEdit* dateBox() const { return date_; }
    SummedGrid* lotGrid() const { return lots_; }
    SummedGrid* bundleGrid() const { return bundles_; }
    QPushButton* button(const QString& caption) const;

    // Fills the order box with makeid, shows the order and lists its lots (as when a clerk types
    // the number and presses 查  询). Other screens call it to show an order.
    Q_INVOKABLE void showOrder(const QString& makeid);

    void showOrderHeader();  // Enter in the order box, or leaving it
    void newOrder();         // 新  增
    void query();            // 查  询
    // The bundles of the lot in the given row of the lot list; none for no row.
    void showBundles(int lotRow);
    void print();  // 打  印
    // The print: the lots, then the bundles of the lot shown.
    QList<report::ListReport> reports() const;

private:
    QLineEdit* makeid_;
    QLineEdit* name_;
    QLineEdit* total_;
    QLineEdit* date_;
    QLabel* bundleCaption_;
    SummedGrid* lots_;
    SummedGrid* bundles_;
    QList<QPushButton*> buttons_;
    QString shownOrder_;  // the order the lot list belongs to
};

}  // namespace production
