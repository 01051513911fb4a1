#pragma once
// 排班: the schedule template of a week (星期一 … 星期日) or a month (1号 … 31号), filled by
// clicking cells with the chosen shift combination, and the employee list. 用户排版 and 部门排班
// open the dialogs that write the template into the schedule for one employee or a department.
// The template lives in the connection's work tables while the screen is open.

#include <QDate>
#include <QDateTime>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

class Tdeptbanfrm : public QWidget {
    Q_OBJECT
public:
    explicit Tdeptbanfrm(QWidget* parent = nullptr);
    ~Tdeptbanfrm() override;

    QDateEdit* fromBox() const { return from_; }
    QDateEdit* toBox() const { return to_; }
    QRadioButton* weeklyOption() const { return weekly_; }
    QRadioButton* monthlyOption() const { return monthly_; }
    QComboBox* combinationChooser() const { return combination_; }
    QTableView* templateGrid() const { return templateGrid_; }
    QTableView* employeeGrid() const { return employeeGrid_; }
    QStandardItemModel* employees() const { return employees_; }

    // 1 weekly, 2 monthly, 0 when neither is chosen.
    int cycle() const;
    // The period of the schedule, from the start of the first day to the start of the last.
    QDateTime periodStart() const;
    QDateTime periodEnd() const;

    // The template as shown, day1 … day31 (null where empty).
    QList<QVariant> templateDays() const;

    // A click on template column column (0-based): the chosen combination goes into that day.
    void templateCellClicked(int column);
    // 清空: empties the selected template cell.
    void clearSelectedCell();
    // 用户查询: every employee into the list.
    void userQuery();
    // 用户排版 / 部门排班: false (with "请选择排班规则并输入") when no rule is chosen; otherwise
    // the dialog opens modally.
    bool openEmployeeDialog();
    bool openDepartmentDialog();

private:
    void showCycle();
    void refreshTemplate();
    void fillCombinations();
    bool ruleChosen();

    QDateEdit* from_;
    QDateEdit* to_;
    QRadioButton* weekly_;
    QRadioButton* monthly_;
    QComboBox* combination_;
    QStandardItemModel* template_;
    QTableView* templateGrid_;
    QStandardItemModel* employees_;
    QTableView* employeeGrid_;
    bool tablesMade_ = false;
};
