#pragma once
// 员工工资报表: the pay sheet of one pay month. 查  找 shows the stored rows of a department,
// 离职员工 those of employees who have left, 重新统计 computes the month anew (after saying how
// many corrections it replaces); rows are corrected one at a time in 工资单修改 and printed as a
// list, or for one employee as the envelope's cover and the slip of piece-rate lines.

#include "common/accountingperiod.h"
#include "server/paysheet.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace payroll {

class Tgzreportfrm : public QWidget {
    Q_OBJECT
public:
    explicit Tgzreportfrm(const Period& period, QWidget* parent = nullptr);

    const Period& period() const { return period_; }
    const QList<procs::PayRow>& rows() const { return rows_; }
    QComboBox* deptBox() const { return dept_; }
    QTableView* grid() const { return grid_; }
    QLabel* footer() const { return footer_; }
    // Says when the period has no attendance, so that overtime, full attendance and absence
    // could not be paid; empty otherwise.
    QLabel* warning() const { return warning_; }
    QLabel* startLabel() const { return start_; }
    QLabel* endLabel() const { return end_; }
    QPushButton* button(const QString& caption) const;
    // The row under the cursor, or -1.
    int currentRow() const;

    // The buttons' actions.
    bool load(int flat);           // runs the computation or reads the sheet; false on failure
    void find();                   // 查  找
    void leftEmployees();          // 离职员工
    void recompute();              // 重新统计
    void edit();                   // 修 改
    void printSheet(bool second);  // 打 印, 打印二
    void printDetail();            // 明细打印, for the current row
    void printDetailOf(const procs::PayRow& row);

private:
    std::optional<QString> chosenDeptId() const;
    void fill();
    void showRow(int r);

    Period period_;
    QList<procs::PayRow> rows_;
    QComboBox* dept_ = nullptr;
    QLabel* start_ = nullptr;
    QLabel* end_ = nullptr;
    QTableView* grid_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QLabel* footer_ = nullptr;
    QLabel* warning_ = nullptr;
    QList<QPushButton*> buttons_;
};

}  // namespace payroll
