#pragma once
// 时工工资录入: hours of hourly-paid workers; the total is hours × rate, all three kept to 2
// places. An entry is made for one employee (个人) or for every employee of a department at
// once (部门). 查询 narrows the list with the hourly-work query dialog.

#include "personnel/chaxun.h"
#include "piecework/roomscreen.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

class Tworkertime : public RoomScreen {
    Q_OBJECT
public:
    explicit Tworkertime(QWidget* parent = nullptr);
    Tchaxunfrm* queryDialog() override;

    QRadioButton* personOption() const { return person_; }
    QRadioButton* deptOption() const { return dept_; }
    QComboBox* deptChooser() const { return deptChooser_; }
    QLineEdit* typeBox() const { return type_; }

    // 保存: one employee's row, or with 部门 one row per employee of the chosen department.
    bool btnsaveClick();

private:
    bool saveDepartment();
    void manageSave();
    void showOption();

    QRadioButton* person_;
    QRadioButton* dept_;
    QComboBox* deptChooser_;
    QLineEdit* type_;
};
