#pragma once
// 员工排班: the scheduling screen's template written into one employee's schedule. Enter in
// 员工编号 shows the employee; the dialog closes after scheduling.

#include "attendance/scheduledialog.h"

class QLineEdit;

class TygpaibanFrm : public ScheduleDialog {
    Q_OBJECT
public:
    TygpaibanFrm(Tdeptbanfrm& screen, QWidget* parent = nullptr);

    QLineEdit* numberBox() const { return number_; }
    QLineEdit* nameBox() const { return name_; }
    QLineEdit* deptBox() const { return dept_; }

    // Enter in 员工编号: the employee's name and department, then on to the year.
    void lookUpEmployee();
    // 确定. True when the schedule was written.
    bool btnokClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* number_;
    QLineEdit* name_;
    QLineEdit* dept_;
};
