#pragma once
// 考勤日统计报表: processes one day for everybody (matching, then minutes) and lists the slot
// rows of the day; choosing a department lists that department's stored rows, 异常数据 the
// abnormal rows of the day. 打印报表 previews the list, 导出exl writes it to a spreadsheet.

#include "server/attendanceprocs.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class ResultTable;

class Tdatereportfrm : public QWidget {
    Q_OBJECT
public:
    explicit Tdatereportfrm(QWidget* parent = nullptr);

    QDateEdit* dateBox() const { return date_; }
    QComboBox* deptBox() const { return dept_; }
    QCheckBox* allDeptsBox() const { return allDepts_; }
    ResultTable* table() const { return table_; }
    QPushButton* button(const QString& caption) const;
    const QList<procs::AttendanceSlot>& rows() const { return rows_; }

    // 查询数据: processes the day, then lists all its rows. False when it failed.
    bool query();
    // A department chosen: its stored rows of the day.
    bool showDepartment();
    // 异常数据: the abnormal rows of the day, of the department or (全部部门) of everybody.
    bool abnormal();
    void print();
    void exportRows();

private:
    void showRows(const QList<procs::AttendanceSlot>& rows, const QString& title);

    QDateEdit* date_;
    QComboBox* dept_;
    QCheckBox* allDepts_;
    ResultTable* table_;
    QList<QPushButton*> buttons_;
    QList<procs::AttendanceSlot> rows_;
    QString title_;
};
