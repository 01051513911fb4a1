#pragma once
// 月走货量定单录入: pieces of an order shipped to the customer (salecloth, numbers "XS…"). The
// order's name, total pieces and style are shown from the order, when 制单编号 is left and when
// another row becomes current; an unknown order says so and the entry stays open. 走货数量 comes
// from the matrix. 查   询 narrows the list (查询定单); 打   印 prints 月走货量报表.

#include "production/documentscreen.h"

namespace production {

class Tsaleclothfrm : public DocumentScreen {
    Q_OBJECT
public:
    explicit Tsaleclothfrm(QWidget* parent = nullptr);

    QLineEdit* nameBox() const { return name_; }
    QLineEdit* totalBox() const { return total_; }
    QLineEdit* styleBox() const { return style_; }
    static QString unknownOrderMessage()
    {
        return QStringLiteral("该制单可能没有录入，请重新输入");
    }

    // Lists the shipments from `from` up to, not including, `to`, of the order numbered makeid
    // and of the orders named name when given.
    void setFilter(const QDate& from, const QDate& to, const QString& makeid, const QString& name);
    // 查   询: the query dialog, modal.
    void openQuery();

protected:
    void orderLeft(const QString& makeid) override;
    QStringList slipLines() const override;

private:
    void showOrder(const QString& makeid);

    QLineEdit* name_;
    QLineEdit* total_;
    QLineEdit* style_;
};

}  // namespace production
