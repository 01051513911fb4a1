#pragma once
// 走货量分析: the orders shipped in a period (统计开始 … 结束时间, preset to the accounting period;
// the end day itself is not counted, as the line over the grid says), with the pieces shipped
// against the order and how many processes and pieces are still short. 明细分析 (or a double
// click) opens 生产进程表 on the row's order.

#include "production/analysislist.h"

class QPushButton;

namespace production {

class Tzuohuofenxifrm : public AnalysisList {
    Q_OBJECT
public:
    explicit Tzuohuofenxifrm(QWidget* parent = nullptr);

    QPushButton* detailButton() const { return detail_; }
    // 明细分析: 生产进程表 showing the current row's order; nothing without a row. Returns the
    // screen opened, or nullptr.
    QWidget* showDetail();

    // The printed list says which shipments it counts.
    report::ListReport listReport() const override;

protected:
    QList<QVariantList> fetch() override;

private:
    void refreshStatus();

    QPushButton* detail_;
    QString statusText_;
};

}  // namespace production
