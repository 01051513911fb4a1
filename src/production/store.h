#pragma once
// 订单入库管理: finished pieces of an order put into the warehouse (store, numbers "ST…"). The
// order's name and style are shown from the order, not stored; an unknown order says so and the
// entry stays open. 入库数量 comes from the matrix. 修改 first cancels a pending change. 打印
// prints the receipts as 入库单报表.

#include "production/documentscreen.h"

namespace production {

class Tstorefrm : public DocumentScreen {
    Q_OBJECT
public:
    explicit Tstorefrm(QWidget* parent = nullptr);

    QLineEdit* nameBox() const { return name_; }
    QLineEdit* styleBox() const { return style_; }
    static QString unknownOrderMessage()
    {
        return QStringLiteral("该制单可能没有录入，请重新输入");
    }

protected:
    void orderLeft(const QString& makeid) override;
    QStringList slipLines() const override;

private:
    void showOrder(const QString& makeid);

    QLineEdit* name_;
    QLineEdit* style_;
};

}  // namespace production
