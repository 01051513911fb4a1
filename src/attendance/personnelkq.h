#pragma once
// 员工出勤月报表: one employee's attendance slots of a period (preset to the accounting period)
// with the five totals of the month: scheduled, worked, overtime, late and early, absent.
// 打印报表 previews "员工考勤报表", 导出exl writes the rows to a spreadsheet.

#include "server/attendanceprocs.h"

#include <QList>
#include <QWidget>

class QDateEdit;
class QLineEdit;
class QPushButton;
class ResultTable;

class Tpersonnelkqfrm : public QWidget {
    Q_OBJECT
public:
    explicit Tpersonnelkqfrm(QWidget* parent = nullptr);

    QDateEdit* fromBox() const { return from_; }
    QDateEdit* toBox() const { return to_; }
    QLineEdit* numberBox() const { return number_; }
    QLineEdit* nameBox() const { return name_; }
    QLineEdit* deptBox() const { return dept_; }
    // The totals in caption order: 应上班时间, 实际上班, 加班时间, 迟到时间, 旷工时间.
    QList<QLineEdit*> totalBoxes() const { return totals_; }
    ResultTable* table() const { return table_; }
    QPushButton* button(const QString& caption) const;
    const QList<procs::AttendanceSlot>& rows() const { return rows_; }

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
    QList<QLineEdit*> totals_;
    ResultTable* table_;
    QList<QPushButton*> buttons_;
    QList<procs::AttendanceSlot> rows_;
    procs::AttendanceTotals sums_;
};
