#pragma once
// 月走货量统计: the pieces shipped per order in a period, from 统计开始时间 up to, not including,
// 统计结束时间 (preset to the accounting period; a line under the grid names the days counted).
// 打 印 prints 月走货量报表. 审核 and 反审核 set and clear the approval flag of the selected row's
// order, after a question; the list is not read again.

#include "common/listscreen.h"

class QLabel;

namespace production {

class TzuohuotgFrm : public ListScreen {
    Q_OBJECT
public:
    explicit TzuohuotgFrm(QWidget* parent = nullptr);

    QDateEdit* startBox() const { return start_; }
    QDateEdit* endBox() const { return end_; }
    QLabel* statusLine() const { return status_; }
    // "计入 S 至 E 的走货（不含 E+1）" for the start and the excluded end day.
    static QString statusText(const QDate& start, const QDate& end);

    // 审核 (true) and 反审核 (false) of the selected row's order.
    void approve(bool approved);

    report::ListReport listReport() const override;

private:
    void showStatus();

    QDateEdit* start_;
    QDateEdit* end_;
    QLabel* status_;
};

}  // namespace production
