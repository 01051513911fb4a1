#pragma once
// 工资单修改: one row of the pay sheet corrected by hand. 共计工资 and 实发工资 are not typed:
// they always follow the other amounts, so a saved row adds up.

#include "server/paysheet.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

namespace payroll {

class Teditwagefrm : public QDialog {
    Q_OBJECT
public:
    // print runs the pay sheet's 明细打印 for the row as it stands.
    explicit Teditwagefrm(const procs::PayRow& row,
                          std::function<void(const procs::PayRow&)> print = {},
                          QWidget* parent = nullptr);

    // The field with this caption (as shown, spaces included), or nullptr.
    QLineEdit* field(const QString& caption) const;
    QPushButton* button(const QString& caption) const;
    // The row with the typed amounts and the totals they give.
    const procs::PayRow& row() const { return row_; }
    bool saved() const { return saved_; }
    // The row as last stored (typing after a save is not in it); meaningful once saved().
    const procs::PayRow& savedRow() const { return savedRow_; }

    // Leaving an amount: checks it and recomputes the totals.
    void leaveAmount(QLineEdit* box);
    bool save();  // 保  存; false when nothing was stored

private:
    void showTotals();

    procs::PayRow row_;
    procs::PayRow original_;
    procs::PayRow savedRow_;
    std::function<void(const procs::PayRow&)> print_;
    QList<std::pair<QString, QLineEdit*>> fields_;
    QList<QPushButton*> buttons_;
    bool saved_ = false;
};

}  // namespace payroll
