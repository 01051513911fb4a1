#pragma once
// 员工考勤数据: processes the punches of a department (部门统计) or an employee (个人统计) for an
// accounting month (按年月) or a period (按时间) and lists each day's shift items with the first
// clock-in, the last clock-out and whether the day was attended normally. 报表打印 previews
// "员工考勤报表", 报表导出 writes the rows to a spreadsheet.

#include "server/attendanceprocs.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ResultTable;

class TkaoqinjiluFrm : public QWidget {
    Q_OBJECT
public:
    explicit TkaoqinjiluFrm(QWidget* parent = nullptr);

    QComboBox* yearBox() const { return year_; }
    QComboBox* monthBox() const { return month_; }
    QRadioButton* byMonthButton() const { return byMonth_; }
    QRadioButton* byDatesButton() const { return byDates_; }
    QDateEdit* fromBox() const { return from_; }
    QDateEdit* toBox() const { return to_; }
    QComboBox* deptBox() const { return dept_; }
    QCheckBox* allDeptsBox() const { return allDepts_; }
    QLineEdit* numberBox() const { return number_; }
    QLineEdit* nameBox() const { return name_; }
    ResultTable* table() const { return table_; }
    QPushButton* button(const QString& caption) const;
    const QList<procs::AttendanceDay>& rows() const { return rows_; }

    // Enter in (or leaving) 员工编号: the employee's name.
    void lookUpEmployee();
    // 部门统计 and 个人统计. False when nothing was asked (with a hint) or it failed.
    bool deptQuery();
    bool personQuery();
    void print();
    void exportRows();

private:
    void updateMode();
    // In 按年月 mode, the dates become the accounting period of the year and month; false (with a
    // hint) when either is missing.
    bool takePeriod();
    bool run(int flat, const QString& key);

    QComboBox* year_;
    QComboBox* month_;
    QRadioButton* byMonth_;
    QRadioButton* byDates_;
    QDateEdit* from_;
    QDateEdit* to_;
    QComboBox* dept_;
    QCheckBox* allDepts_;
    QLineEdit* number_;
    QLineEdit* name_;
    ResultTable* table_;
    QList<QPushButton*> buttons_;
    QList<procs::AttendanceDay> rows_;
};
