#pragma once
// 部门排班: the scheduling screen's template written into the schedule of one department's
// employees, or of everyone with 所有部门. The dialog stays open after scheduling.

#include "attendance/scheduledialog.h"

class QCheckBox;

class Tdeptpaibanfrm : public ScheduleDialog {
    Q_OBJECT
public:
    Tdeptpaibanfrm(Tdeptbanfrm& screen, QWidget* parent = nullptr);

    QComboBox* deptBox() const { return dept_; }
    QCheckBox* allDepartments() const { return all_; }

    // 确定. True when the schedule was written.
    bool btnokClick();

private:
    QComboBox* dept_;
    QCheckBox* all_;
};
