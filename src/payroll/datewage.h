#pragma once
// 车位日薪统计: the daily wage of sewing-floor workers over a period (统计从 … －到－): what
// each earned by the piece and by the hour, divided by the days with a record, for one
// department or all (全部统计); with 底薪警报 only those earning less a day. 明细查询 opens the
// current employee's piece-rate lines.

#include "common/listscreen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace payroll {

class Tdatewagefrm : public ListScreen {
    Q_OBJECT
public:
    explicit Tdatewagefrm(QWidget* parent = nullptr);
    ~Tdatewagefrm() override;

    QComboBox* deptBox() const { return dept_; }
    QCheckBox* allBox() const { return all_; }
    QLineEdit* alarmBox() const { return alarm_; }

    // 明细查询: the current row's piece-rate lines in 员工工资明细.
    void showDetail();

protected:
    bool checkConditions() override;
    void prepare() override;

private:
    QComboBox* dept_;
    QCheckBox* all_;
    QLineEdit* alarm_;
    QLabel* paidDays_;
};

}  // namespace payroll
