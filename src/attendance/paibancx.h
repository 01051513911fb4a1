#pragma once
// 排班查询: the schedule of one employee (个人查询) or a department (部门查询) over a period, one
// row per employee with a column per day. 打  印 exports the result to a spreadsheet; 个人打印
// previews it as a printed list.

#include "common/listreport.h"
#include "common/xlsxexport.h"
#include "server/scheduleprocs.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QStandardItemModel;
class QTableView;

class Tpaibancxfrm : public QWidget {
    Q_OBJECT
public:
    explicit Tpaibancxfrm(QWidget* parent = nullptr);

    QComboBox* deptBox() const { return dept_; }
    QLineEdit* numberBox() const { return number_; }
    QLineEdit* nameBox() const { return name_; }
    QDateEdit* fromBox() const { return from_; }
    QDateEdit* toBox() const { return to_; }
    QStandardItemModel* employees() const { return employees_; }
    QStandardItemModel* result() const { return result_; }
    QTableView* resultGrid() const { return resultGrid_; }

    // The department's employees into the employee list.
    void showDepartment();
    // Enter in 员工编号: the employee's name.
    void lookUpEmployee();
    // 个人查询 / 部门查询. False when nothing was asked (with a hint) or the query failed.
    bool personQuery();
    bool deptQuery();
    bool hasResult() const { return hasResult_; }

    // The result as 打  印 exports it and 个人打印 prints it.
    xlsx::Sheet resultSheet() const;
    report::ListReport resultReport() const;
    // 打  印: the result into a spreadsheet, opened on the desktop. Nothing without a result.
    void exportResult();
    void previewResult();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool runQuery(int flat, const QString& who);
    void showResult(const procs::ScheduleReport& report);

    QComboBox* dept_;
    QLineEdit* number_;
    QLineEdit* name_;
    QDateEdit* from_;
    QDateEdit* to_;
    QStandardItemModel* employees_;
    QStandardItemModel* result_;
    QTableView* resultGrid_;
    bool hasResult_ = false;
};
