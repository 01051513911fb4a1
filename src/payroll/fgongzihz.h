#pragma once
// 工资汇总统计: the wage summary of the basic-wage model, on four tabs.
//   计件工资  each employee's piece-rate and hourly earnings of a period for the chosen
//             departments (工资统计汇总); printed as 员工工资表, exported as a spreadsheet, and a
//             double-click lists the employee's piece-rate records.
//   工资汇总  the month's pay sheet: those earnings with the month's basic-wage inputs and the
//             net pay; prints the wage statement of one employee or the whole sheet.
//   工资结存  closing a month into the stored pay.
//   工资查询  the stored pay of a closed month.
// The work tables tempfyly and tempdate live while the screen is shown; temptmd for one run.

#include "common/accountingperiod.h"
#include "common/listreport.h"
#include "server/payprocs.h"

#include <QList>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace payroll {

class Tgongzihz : public QWidget {
    Q_OBJECT
public:
    enum Tab { EarningsTab, SheetTab, ClosingTab, QueryTab };
    enum PrintChoice { PersonalStatement, GroupDetail, PayTable };

    explicit Tgongzihz(QWidget* parent = nullptr);
    ~Tgongzihz() override;

    QTabWidget* tabs() const { return tabs_; }
    QListWidget* availableList() const { return available_; }
    QListWidget* chosenList() const { return chosen_; }
    QDateEdit* fromBox() const { return from_; }
    QDateEdit* toBox() const { return to_; }
    QLineEdit* yearBox() const { return year_; }
    QLineEdit* monthBox() const { return month_; }
    QLineEdit* locateBox() const { return locate_; }
    QComboBox* sheetMonthBox() const { return sheetMonth_; }
    QComboBox* sheetYearBox() const { return sheetYear_; }
    QComboBox* closingMonthBox() const { return closingMonth_; }
    QComboBox* closingYearBox() const { return closingYear_; }
    QComboBox* queryDeptBox() const { return queryDept_; }
    QComboBox* queryMonthBox() const { return queryMonth_; }
    QComboBox* queryYearBox() const { return queryYear_; }
    QTableView* earningsGrid() const { return earningsGrid_; }
    QTableView* sheetGrid() const { return sheetGrid_; }
    QTableView* closingGrid() const { return closingGrid_; }
    QTableView* queryGrid() const { return queryGrid_; }
    QPushButton* button(const QString& caption) const;
    void setPrintChoice(PrintChoice choice);

    // The buttons' actions.
    void moveSelected(bool toChosen);
    void moveAll(bool toChosen);
    void runSummary();                 // 查询
    void exportEarnings();             // 导出Excel表
    void printEarnings();              // 打印 of 计件工资
    void openPieceLines(int row);      // a double-click on the earnings
    void chooseSheetMonth(int month);  // 选择月份 of 工资汇总
    void printSheet();                 // 打印 of 工资汇总
    void chooseClosingMonth(int month);
    void closeMonth();  // 结存当月数据
    void runQuery();    // 查询 of 工资查询
    bool checkQueryYear();

    const QList<procs::SummaryRow>& earnings() const { return earnings_; }
    const QList<procs::PaySheetRow>& sheet() const { return sheet_; }
    // What 打印 of 计件工资 prints: the earnings under the period they were computed for.
    report::ListReport earningsReport() const;
    // What 打印 of 工资汇总 prints for the print choice, under the month the sheet was built
    // for; nothing for 成组明细 or without a sheet.
    std::optional<report::ListReport> sheetPrint() const;
    // The period the earnings and statements use: 从 … 到, or the month of 年份 and 月份.
    Period chosenPeriod() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildEarningsTab(QWidget* page);
    void buildSheetTab(QWidget* page);
    void buildClosingTab(QWidget* page);
    void buildQueryTab(QWidget* page);
    void tabShown(int index);
    void locate(const QString& text);
    QStringList chosenDepartments() const;
    // Runs action with the chosen departments in temptmd, dropped afterwards whatever happens.
    template <typename Action>
    auto withDepartments(Action action);
    void showSheet();
    void showClosingSheet();
    std::optional<int> boxValue(const QLineEdit* box) const;
    static std::optional<int> yearOf(const QComboBox* box);

    QTabWidget* tabs_;
    QList<QPushButton*> buttons_;
    // 计件工资
    QListWidget* available_;
    QListWidget* chosen_;
    QDateEdit* from_;
    QDateEdit* to_;
    QLabel* paidDays_;
    QLineEdit* year_;
    QLineEdit* month_;
    QLineEdit* locate_;
    QStandardItemModel* earningsModel_;
    QTableView* earningsGrid_;
    QList<procs::SummaryRow> earnings_;
    Period earningsPeriod_;  // the period earnings_ were computed for
    bool haveEarnings_ = false;
    // 工资汇总
    QComboBox* sheetMonth_;
    QComboBox* sheetYear_;
    QButtonGroup* printChoice_;
    QStandardItemModel* sheetModel_;
    QTableView* sheetGrid_;
    QList<procs::PaySheetRow> sheet_;
    int sheetYearOf_ = 0;  // the month sheet_ was built for
    int sheetMonthOf_ = 0;
    // 工资结存
    QComboBox* closingMonth_;
    QComboBox* closingYear_;
    QStandardItemModel* closingModel_;
    QTableView* closingGrid_;
    // 工资查询
    QComboBox* queryDept_;
    QComboBox* queryMonth_;
    QComboBox* queryYear_;
    QStandardItemModel* queryModel_;
    QTableView* queryGrid_;

    bool tablesMade_ = false;
};

}  // namespace payroll
