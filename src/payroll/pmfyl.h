#pragma once
// 工资汇总: the clerk keys in the month's pay inputs of every employee (basic wage, commission,
// days, overtime and late-night days with their rates, the allowance and the deductions) on a
// sheet of all employees, sees the total hours and the subtotals as the values are typed, and
// saves the month, for everyone or one department, into the stored sheets. A stored month can be
// read back onto the sheet. The sheet lives in the screen (PaySheet) until it is saved.

#include "payroll/payinputs.h"

#include <QList>
#include <QWidget>

#include <array>

class QComboBox;
class QDataWidgetMapper;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace payroll {

class PayGrid;

class Tfylgongzihuizongfrm : public QWidget {
    Q_OBJECT
public:
    explicit Tfylgongzihuizongfrm(QWidget* parent = nullptr);
    ~Tfylgongzihuizongfrm() override;

    PaySheet* sheet() const { return sheet_; }
    QTableView* grid() const;
    QComboBox* deptBox() const { return dept_; }
    QComboBox* monthBox() const { return month_; }
    QLineEdit* yearBox() const { return year_; }
    QLineEdit* locateBox() const { return locate_; }
    QLineEdit* nameField() const { return name_; }
    QLineEdit* idField() const { return id_; }
    // The entry panel's box of an amount (none for the two subtotals).
    QLineEdit* field(Amount a) const { return fields_[size_t(a)]; }
    QGroupBox* batchPanel() const { return batch_; }
    QComboBox* batchItemBox() const { return batchItem_; }
    QLineEdit* batchValueBox() const { return batchValue_; }
    QPushButton* batchApplyButton() const { return batchApply_; }
    QPushButton* batchCancelButton() const { return batchCancel_; }
    // A tool-bar button by caption: 新建, 保存, 修改, 批量修改, 关闭.
    QPushButton* button(const QString& caption) const;
    // The sheet row shown in the entry panel, or -1.
    int currentRow() const;

    // The actions, as the controls trigger them.
    void newSheet();                             // 新建
    bool save();                                 // 保存; false when nothing was stored
    void postRow();                              // 修改: the typed values go into the sheet
    void chooseDepartment(const QString& dept);  // 所属部门：
    void chooseMonth(int month);                 // 汇总月份：
    void locate(const QString& prefix);          // 查询定位:
    void showBatchPanel();                       // 批量修改
    void applyBatch();                           // the batch panel's 修改
    void checkBatchValue();                      // leaving 修改内容
    void khsEnter();                             // Enter in 扣伙食

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // An open cell editor and the entry panel give their values to the sheet.
    void submitPending();
    // Asked before the sheet is dropped (关闭, 新建): stores what was changed since the last save
    // (every unsaved department when one is chosen, else the whole sheet). True when nothing
    // is left unsaved: not asked, answered No, or saved.
    bool saveBeforeDropping();
    // Stores the sheet, or only the unsaved departments; reports success or failure.
    bool store(bool unsavedOnly);
    void applyDepartmentFilter(const QString& dept);
    void showRow(int proxyRow);
    QString chosenDepartment() const;

    PaySheet* sheet_;
    QSortFilterProxyModel* shown_;
    PayGrid* grid_;
    QDataWidgetMapper* mapper_;
    QComboBox* dept_;
    QComboBox* month_;
    QLineEdit* year_;
    QLineEdit* locate_;
    QLineEdit* name_;
    QLineEdit* id_;
    std::array<QLineEdit*, AmountCount> fields_{};
    QGroupBox* batch_;
    QComboBox* batchItem_;
    QLineEdit* batchValue_;
    QPushButton* batchApply_;
    QPushButton* batchCancel_;
    QList<QPushButton*> buttons_;
};

}  // namespace payroll
