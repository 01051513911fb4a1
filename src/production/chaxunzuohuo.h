#pragma once
// 查询定单: narrows the shipment list of 月走货量定单录入 to a period (时 间 从 up to, not
// including, 到 时 间; preset to the accounting period), an order number and an order name.
// 查询 reloads that list and closes; 退出 closes.

#include <QPointer>
#include <QWidget>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace production {

class Tsaleclothfrm;

class Tchaxunzuohuofrm : public QWidget {
    Q_OBJECT
public:
    explicit Tchaxunzuohuofrm(Tsaleclothfrm* shipments, QWidget* parent = nullptr);

    QDateEdit* fromBox() const { return from_; }
    QDateEdit* toBox() const { return to_; }
    QLineEdit* nameBox() const { return name_; }
    QLineEdit* orderBox() const { return order_; }
    QPushButton* queryButton() const { return query_; }

    // 查询.
    void query();

private:
    QPointer<Tsaleclothfrm> shipments_;
    QDateEdit* from_;
    QDateEdit* to_;
    QLineEdit* name_;
    QLineEdit* order_;
    QPushButton* query_;
};

}  // namespace production
