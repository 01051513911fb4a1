#pragma once
// 菲票查询: who collected a coupon, and on which day. The clerk scans or types the coupon's
// barcode; the screen names its order and process and lists the collection with the coupon's
// colour, size and lot.

#include <QList>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableView;
class RecordSet;

class Tfeipiaocxfrm : public QWidget {
    Q_OBJECT
public:
    explicit Tfeipiaocxfrm(QWidget* parent = nullptr);

    QLineEdit* barcodeBox() const { return barcode_; }
    QLineEdit* makeidBox() const { return makeid_; }          // 所属制单
    QLineEdit* makeidnameBox() const { return makeidname_; }  // 制单名称
    QLineEdit* workidBox() const { return workid_; }          // 工序
    RecordSet* records() const { return records_; }
    QTableView* grid() const { return grid_; }
    QPushButton* button(const QString& caption) const;

    // 查 询 (and Enter in 条型码, which a scanner sends after the code).
    void btnqueryClick();

private:
    void find(const QString& barcode);

    QLineEdit* barcode_;
    QLineEdit* makeid_;
    QLineEdit* makeidname_;
    QLineEdit* workid_;
    RecordSet* records_;
    QTableView* grid_;
    QList<QPushButton*> buttons_;
};
