#pragma once
// 客户订单分析: the orders of one customer dated in a period (统计时间 －到－, preset to the
// accounting period, both days included): quantity, price, pieces finished and still to finish,
// pieces shipped. Under them every customer is listed; Enter in 客户名称 moves that list to the
// first customer whose name begins with the text typed, and a click on a customer puts its name
// into the box. 查 询 does nothing while the box is empty.

#include "production/analysislist.h"

class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace production {

class Tcustomexffrm : public AnalysisList {
    Q_OBJECT
public:
    explicit Tcustomexffrm(QWidget* parent = nullptr);

    QLineEdit* customerBox() const { return customer_; }
    QTableView* customerGrid() const { return customers_; }
    QStandardItemModel* customerModel() const { return customerModel_; }

    // Every customer, read again.
    void loadCustomers();
    // Moves the customer list to the first name beginning with prefix; false when none does.
    bool locate(const QString& prefix);

protected:
    bool ready() override;
    QList<QVariantList> fetch() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* customer_;
    QStandardItemModel* customerModel_;
    QTableView* customers_;
};

}  // namespace production
