#pragma once
// 考勤综合报表查询: the stored attendance slots of a period (preset to the accounting period) for
// one employee (员工统计), a department (部门统计) or everybody (全部统计). 打印报表 previews the
// list, 导出exl writes it to a spreadsheet.

#include "server/attendanceprocs.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ResultTable;

class Tkaoqincxfrm : public QWidget {
    Q_OBJECT
public:
    explicit Tkaoqincxfrm(QWidget* parent = nullptr);

    QDateEdit* fromBox() const { return from_; }
    QDateEdit* toBox() const { return to_; }
    QComboBox* deptBox() const { return dept_; }
    QLineEdit* numberBox() const { return number_; }
    QLineEdit* nameBox() const { return name_; }
    QRadioButton* employeeButton() const { return employee_; }
    QRadioButton* deptButton() const { return deptChoice_; }
    QRadioButton* everybodyButton() const { return everybody_; }
    ResultTable* table() const { return table_; }
    QPushButton* button(const QString& caption) const;
    const QList<procs::AttendanceSlot>& rows() const { return rows_; }

    // Enter in 员工编号: the employee's name.
    void lookUpEmployee();
    // 查询数据. False when nothing was asked (with a hint) or the query failed.
    bool query();
    void print();
    void exportRows();

private:
    QDateEdit* from_;
    QDateEdit* to_;
    QComboBox* dept_;
    QLineEdit* number_;
    QLineEdit* name_;
    QRadioButton* employee_;
    QRadioButton* deptChoice_;
    QRadioButton* everybody_;
    ResultTable* table_;
    QList<QPushButton*> buttons_;
    QList<procs::AttendanceSlot> rows_;
};
