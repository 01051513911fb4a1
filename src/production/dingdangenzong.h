#pragma once
// 订单跟踪控制: every order, newest first, with its value, the pieces put into the warehouse and
// shipped, what is still to ship, and its state (已交货, 逾期, 已入库 or 生产中). The counts and
// the money are summed in the footer; 导出 writes the list to a spreadsheet.

#include "production/analysislist.h"

namespace production {

class Tdingdangenzongfrm : public AnalysisList {
    Q_OBJECT
public:
    explicit Tdingdangenzongfrm(QWidget* parent = nullptr);

protected:
    QList<QVariantList> fetch() override;
};

}  // namespace production
