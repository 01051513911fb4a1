#pragma once
// 员工住宿水电费: the dormitory's water, electricity and sundry charges, one row per month
// (shuidian), listed by year ascending and month descending. Each save and each delete is written
// at once; a delete asks first. A save with all three amounts empty does nothing and stays in
// entry; a second row for a month is refused, whether entered new or by changing a row's month,
// and so is the same month stored meanwhile by another workstation.

#include "common/editscreen.h"

class QComboBox;

namespace payroll {

class Tygshuidianfrm : public EditScreen {
    Q_OBJECT
public:
    explicit Tygshuidianfrm(QWidget* parent = nullptr);

    QComboBox* yearBox() const { return year_; }
    QComboBox* monthBox() const { return month_; }

    // 保存: nothing at all while the three amounts are empty, else the checks and the write.
    void save();

private:
    // The row's checks before it is written; the amounts are rounded to cents on the way.
    QString problem(int row, bool isNew);

    QComboBox* year_;
    QComboBox* month_;
};

}  // namespace payroll
