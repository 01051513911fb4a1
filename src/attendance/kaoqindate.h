#pragma once
// 个人出勤报表查询: one employee's attendance day by day over a period (preset to the accounting
// period): the punches of the day and the minutes worked, overtime, late, early, absent, stopped,
// on leave and on holiday. 打印报表 previews the list, 导出exl writes it to a spreadsheet.

#include "server/attendanceprocs.h"

#include <QList>
#include <QWidget>

class QDateEdit;
class QLineEdit;
class QPushButton;
class ResultTable;

class Tkaoqindatefrm : public QWidget {
    Q_OBJECT
public:
    explicit Tkaoqindatefrm(QWidget* parent = nullptr);

    QDateEdit* fromBox() const { return from_; }
    QDateEdit* toBox() const { return to_; }
    QLineEdit* numberBox() const { return number_; }
    QLineEdit* nameBox() const { return name_; }
    QLineEdit* deptBox() const { return dept_; }
    ResultTable* table() const { return table_; }
    QPushButton* button(const QString& caption) const;
    const QList<procs::PersonalDay>& rows() const { return rows_; }

    // Enter in 员工编号: the employee's name and department.
    void lookUpEmployee();
    // 查询数据. False when nothing was asked (with a hint) or the query failed.
    bool query();
    void print();
    void exportRows();

private:
    QDateEdit* from_;
    QDateEdit* to_;
    QLineEdit* number_;
    QLineEdit* name_;
    QLineEdit* dept_;
    ResultTable* table_;
    QList<QPushButton*> buttons_;
    QList<procs::PersonalDay> rows_;
};
