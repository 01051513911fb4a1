#pragma once
// 手工录入刷卡记录: punches entered by hand (kaoqinrengong) for one employee (员    工), every
// employee in service (全部部门) or those of a department (neither button, a department
// chosen), at the chosen day and time, of a kind of the list "shougong". 查  询 lists the
// punches of the chosen day for the same choice, 删  除 removes the current one after a
// question, 打  印 previews the list shown.

#include "attendance/punchrecords.h"

#include <QList>
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;
class QTimeEdit;

class Trengongkafrm : public QWidget {
    Q_OBJECT
public:
    explicit Trengongkafrm(QWidget* parent = nullptr);

    QComboBox* deptBox() const { return dept_; }
    QLineEdit* personnelidBox() const { return personnelid_; }
    QRadioButton* employeeButton() const { return employee_; }
    QRadioButton* everyoneButton() const { return everyone_; }
    QDateEdit* dateBox() const { return date_; }
    QTimeEdit* timeBox() const { return time_; }
    QComboBox* kindBox() const { return kind_; }
    QTableView* grid() const { return grid_; }
    QPushButton* button(const QString& caption) const;

    // The punches listed, in the grid's order.
    const QList<punches::ManualPunch>& rows() const { return rows_; }

    // 查  询. Returns false when nothing was listed (a choice missing, or a failure shown).
    bool query();
    // 手工刷卡: checks, the question for a batch, the rows in one statement, then 查  询.
    void addPunches();
    // 删  除 of the current row, after the question.
    void deleteCurrent();
    // 打  印: the rows shown as a list.
    report::ListReport listReport() const;
    void print();

private:
    // The choice of the radio buttons and the department; false (with a message) when there is
    // none. key is the employee number or the department name.
    bool scope(punches::Scope* scope, QString* key);
    void showRows();
    void deptChosen();

    QComboBox* dept_;
    QLineEdit* personnelid_;
    QRadioButton* employee_;
    QRadioButton* everyone_;
    QButtonGroup* choice_;
    QDateEdit* date_;
    QTimeEdit* time_;
    QComboBox* kind_;
    QStandardItemModel* model_;
    QTableView* grid_;
    QList<QPushButton*> buttons_;
    QList<punches::ManualPunch> rows_;
};
