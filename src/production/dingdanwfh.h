#pragma once
// 订单外发回收: pieces received back from an outside workshop (wfbdan, numbers "FH…"). The newest
// 50 documents are listed. Leaving 制单编号 looks for the order's outsourcing: without one the
// new document is given up ("该订单没有外发，请查找外发订单", its number released); with one the
// order's name and style set are copied. 数量 comes from the matrix only. 打印 prints
// 外发收回订单报表.

#include "production/documentscreen.h"

class QComboBox;

namespace production {

class Tdingdanwfhfrm : public DocumentScreen {
    Q_OBJECT
public:
    explicit Tdingdanwfhfrm(QWidget* parent = nullptr);

    QComboBox* customerBox() const { return customer_; }
    QComboBox* typeBox() const { return type_; }
    static QString noOutsourcingMessage()
    {
        return QStringLiteral("该订单没有外发，请查找外发订单");
    }

protected:
    void orderLeft(const QString& makeid) override;
    QStringList slipLines() const override;

private:
    QComboBox* type_;
    QComboBox* customer_;
};

}  // namespace production
