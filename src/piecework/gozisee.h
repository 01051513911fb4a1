#pragma once
// 工资修改查看: the piece-rate records of a period, for the supervisor to check and correct
// before payroll. Filters: employee number (Enter looks the employee up), name, department
// ("全部" first: every employee of the period, whatever number is typed) and the period, preset
// to the accounting period, both days included. The list reads the period a page at a time.
// 删除 deletes the current record after a question (logged as deleted); 修改 or a double-click
// opens the correction dialog; 修改记录 opens the log of corrected records; 关闭 closes.

#include <QList>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class WageReviewModel;

class Tgoziseefrm : public QWidget {
    Q_OBJECT
public:
    explicit Tgoziseefrm(QWidget* parent = nullptr);
    ~Tgoziseefrm() override;

    QLineEdit* personnelidBox() const { return personnelid_; }
    QLineEdit* nameBox() const { return name_; }
    QComboBox* deptBox() const { return dept_; }
    QDateEdit* fromBox() const { return from_; }
    QDateEdit* toBox() const { return to_; }
    QTableView* grid() const { return grid_; }
    WageReviewModel* model() const { return model_; }
    QPushButton* button(const QString& caption) const;

    // Enter in 员工号: shows the employee's name and department.
    void lookUpEmployee();
    // 查询. Returns false when it failed (the error has been shown).
    bool query();
    // 删除 of the current record, after the question.
    void deleteCurrent();
    // 修改 and double-click: the correction dialog on the current record, modal.
    void editCurrent();
    // After the dialog: the query again, the cursor on the first record whose process number
    // begins with workid (when given).
    void requery(const QString& workid = QString());
    // 修改记录: the log of corrected and deleted records.
    void openLog();

private:
    int currentRow() const;

    QLineEdit* personnelid_;
    QLineEdit* name_;
    QComboBox* dept_;
    QDateEdit* from_;
    QDateEdit* to_;
    QTableView* grid_;
    WageReviewModel* model_;
    QList<QPushButton*> buttons_;
};
