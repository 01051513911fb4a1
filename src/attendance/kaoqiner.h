#pragma once
// 考勤设置二: each department's monthly rest allowance (kaoqingfp), rest days and rest shifts.
// Opening the screen gives every department without one an empty row. 修   改 edits the current
// row in the panel below the grid; leaving 每月休息天数 sets 每月休息总班次 to twice the days
// (2.5 days are 5 shifts); 保  存 stores the row and 删  除 removes it after a question.

#include "common/editscreen.h"

#include <QHash>

class QCheckBox;

class Tkaoqinerfrm : public EditScreen {
    Q_OBJECT
public:
    explicit Tkaoqinerfrm(QWidget* parent = nullptr);

    QCheckBox* allDepartmentsBox() const { return all_; }

    // Leaving 每月休息天数: the rest shifts from the days typed. A text that is not a number is
    // refused with a message and stays in the box; an empty box changes nothing.
    void restDaysEntered();

    // Gives every department without a rest allowance an empty one. Two workstations opening
    // the screen at once add each department once.
    static void addMissingDepartments();

    // Reads the department names the grid shows, then the list.
    void FormShow() override;

private:
    QCheckBox* all_;
    QHash<QString, QString> deptNames_;  // deptid → deptname
};
