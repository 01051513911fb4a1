#pragma once
// 考勤原始记录查询: the raw punch records of a period (preset to the accounting period, both
// days included) for an employee (个人查询) or a department (部门查询): the clock punches of
// the employees' cards and the manual punches, told apart by 来源. 删除 removes the current
// record from its table after a question; 打  印 previews "员工考勤原始记录 "; 导出exl writes
// the list to a spreadsheet and opens it.

#include "attendance/punchrecords.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class Tkaoqinrecoderfrm : public QWidget {
    Q_OBJECT
public:
    explicit Tkaoqinrecoderfrm(QWidget* parent = nullptr);

    QComboBox* deptBox() const { return dept_; }
    QLineEdit* personnelidBox() const { return personnelid_; }
    QLineEdit* nameBox() const { return name_; }
    QDateEdit* fromBox() const { return from_; }
    QDateEdit* toBox() const { return to_; }
    QTableView* grid() const { return grid_; }
    QPushButton* button(const QString& caption) const;

    const QList<punches::RawPunch>& rows() const { return rows_; }

    // Enter in 员工编号: the employee's name into 员工名称 (cleared for an unknown number).
    void lookUpEmployee();
    // 个人查询 and 部门查询. Return false when nothing was listed.
    bool personalQuery();
    bool deptQuery();
    // 删除 of the current record, after the question.
    void deleteCurrent();
    // 打  印 and 导出exl of the rows shown.
    report::ListReport listReport() const;
    void print();
    void exportRows();

private:
    bool run(punches::Scope scope, const QString& key);
    void showRows();

    QComboBox* dept_;
    QLineEdit* personnelid_;
    QLineEdit* name_;
    QDateEdit* from_;
    QDateEdit* to_;
    QStandardItemModel* model_;
    QTableView* grid_;
    QList<QPushButton*> buttons_;
    QList<punches::RawPunch> rows_;
};
