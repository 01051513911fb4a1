#pragma once
// 查看原始记录: the log of corrected and deleted piece-rate records, each row the record as it was
// before, with what was done (操作: 修改 or 删除) and when. 查询个人 lists one employee's (Enter
// in 员工编号 shows the name) or a department's rows of the period; 部门查询 a department's.
// The period is the record's work day, preset to the last four weeks.

#include <QList>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class RecordSet;

class Tchaxunxiugaifrm : public QWidget {
    Q_OBJECT
public:
    explicit Tchaxunxiugaifrm(QWidget* parent = nullptr);

    QRadioButton* personalOption() const { return personal_; }
    QRadioButton* deptOption() const { return byDept_; }
    QLineEdit* personnelidBox() const { return personnelid_; }
    QLineEdit* nameBox() const { return name_; }
    QComboBox* deptBox() const { return dept_; }
    QDateEdit* fromBox() const { return from_; }
    QDateEdit* toBox() const { return to_; }
    QTableView* grid() const { return grid_; }
    RecordSet* rows() const { return rows_; }
    QPushButton* button(const QString& caption) const;

    // Enter in 员工编号: the employee's name, or the message that there is no such employee.
    void lookUpEmployee();
    void query();
    // 清空: empties the employee fields.
    void clearEmployee();

private:
    void showOption();

    QRadioButton* personal_;
    QRadioButton* byDept_;
    QLabel* personnelidLabel_;
    QLabel* nameLabel_;
    QLineEdit* personnelid_;
    QLineEdit* name_;
    QComboBox* dept_;
    QDateEdit* from_;
    QDateEdit* to_;
    RecordSet* rows_;
    QTableView* grid_;
    QList<QPushButton*> buttons_;
};
