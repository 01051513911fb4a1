#pragma once
// 售饭管理查询: the canteen meals of a period (开始时间 … 到), counted and priced per employee by
// SP_shoufantangji for one employee (员工统计), one department (部门统计) or everyone (全部部门).
// 打印 previews the list as 售饭管理报表; 导出 writes it to a spreadsheet.

#include "common/listscreen.h"

class QComboBox;
class QLineEdit;

namespace payroll {

class Tfanmanagefrm : public ListScreen {
    Q_OBJECT
public:
    // The kinds of 统计类型, in the order of the box.
    enum Kind { AllDepartments, OneEmployee, OneDepartment };

    explicit Tfanmanagefrm(QWidget* parent = nullptr);
    ~Tfanmanagefrm() override;

    QComboBox* kindBox() const { return kind_; }
    QComboBox* deptBox() const { return dept_; }
    QLineEdit* numberBox() const { return number_; }

    report::ListReport listReport() const override;

protected:
    bool checkConditions() override;
    void prepare() override;

private:
    QComboBox* kind_;
    QComboBox* dept_;
    QLineEdit* number_;
};

}  // namespace payroll
