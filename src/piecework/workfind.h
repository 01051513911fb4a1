#pragma once
// 工资单明细查询: an employee's or a department's piece wages of a period, itemised by order,
// process, piece price and day; 确定 shows them in 工资单 (Tgozhifrm).

#include "piecework/gozhi.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

class Tworkfindfrm : public QWidget {
    Q_OBJECT
public:
    explicit Tworkfindfrm(QWidget* parent = nullptr);

    QLineEdit* personnelidBox() const { return personnelid_; }
    QLineEdit* nameBox() const { return name_; }
    QComboBox* deptBox() const { return dept_; }
    QComboBox* typeBox() const { return type_; }
    QDateEdit* fromBox() const { return from_; }
    QDateEdit* toBox() const { return to_; }
    QPushButton* button(const QString& caption) const;

    // Enter in 员工号: the employee's name into 姓名 (cleared for an unknown number), then 姓名.
    // The number is text: "007" is not 7, and letters are allowed.
    void personnelidEnter();
    // The lines of the conditions: the records of the period (both days included) summed per
    // employee, order, process, price and day. Throws db::DbError.
    QList<WageLine> wageLines() const;
    // 确定: the lines in 工资单, modal; a failure shows "输入不正确".
    void btnokClick();

private:
    QLineEdit* personnelid_;
    QLineEdit* name_;
    QComboBox* dept_;
    QComboBox* type_;
    QDateEdit* from_;
    QDateEdit* to_;
    QList<QPushButton*> buttons_;
};
