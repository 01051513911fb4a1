#pragma once
// 订单外发: pieces of an order sent to an outside workshop (wfdan, numbers "WF…"). The newest 50
// documents are listed. Leaving 制单编号 copies the order's name and style set; leaving 数量 or
// 单价 with both filled works out 总额 to the cent. The button beside 外发客户 opens the customer
// screen and reloads the workshops. 打印 prints 外发订单报表.

#include "production/documentscreen.h"

class QComboBox;

namespace production {

class Tdingdanwffrm : public DocumentScreen {
    Q_OBJECT
public:
    explicit Tdingdanwffrm(QWidget* parent = nullptr);

    QComboBox* customerBox() const { return customer_; }
    QComboBox* typeBox() const { return type_; }
    // 总额 of a quantity and a price as typed: rounded half up to the cent; empty unless both
    // are numbers.
    static QString amountOf(const QString& quantity, const QString& price);

protected:
    void orderLeft(const QString& makeid) override;
    QString checkDocument(int row) override;
    QStringList slipLines() const override;

private:
    void showAmount();

    QComboBox* type_;
    QComboBox* customer_;
};

}  // namespace production
