#pragma once
// 定单提省: the orders due to ship in a period (统计开始 … 结束时间, preset to the accounting
// period, both days included) that are not shipped in full yet, by their shipping date. The
// list is filled when the screen opens and on every 查  询.

#include "production/analysislist.h"

namespace production {

class Tdingdantishengfrm : public AnalysisList {
    Q_OBJECT
public:
    explicit Tdingdantishengfrm(QWidget* parent = nullptr);

protected:
    QList<QVariantList> fetch() override;
    void showEvent(QShowEvent* event) override;

private:
    bool shownOnce_ = false;
};

}  // namespace production
