#pragma once
// 工资单修改: corrects one piece-rate record of the review list. The employee is shown; the
// order, date, process, process name, price and quantity are editable; leaving 工序号 reloads the
// process's name and price. 修改 asks first, then runs the checked correction: a quantity that
// would take the process over its total is refused with nothing written and the focus on 数量;
// a correction that went through closes the dialog (Accepted). 关闭 closes it (Rejected).

#include "piecework/wagereviewmodel.h"

#include <QDialog>
#include <QList>

class QDateEdit;
class QLineEdit;
class QPushButton;

class Tgozieditfrm : public QDialog {
    Q_OBJECT
public:
    explicit Tgozieditfrm(const WageReviewModel::Record& record, QWidget* parent = nullptr);

    QLineEdit* makeidBox() const { return makeid_; }
    QDateEdit* dateBox() const { return date_; }
    QLineEdit* workidBox() const { return workid_; }
    QLineEdit* worknameBox() const { return workname_; }
    QLineEdit* priceBox() const { return price_; }
    QLineEdit* amountBox() const { return amount_; }
    QLineEdit* totalBox() const { return total_; }
    QPushButton* button(const QString& caption) const;

    // Leaving 工序号: the process's name and price, when it exists.
    void loadProcess();
    // 修改: returns true when the record was corrected (and the dialog accepted).
    bool correct();
    // The process number the record was moved to by the last correction.
    int correctedWorkid() const { return correctedWorkid_; }

private:
    void showTotal();

    WageReviewModel::Record record_;
    QLineEdit* makeid_;
    QDateEdit* date_;
    QLineEdit* workid_;
    QLineEdit* workname_;
    QLineEdit* price_;
    QLineEdit* amount_;
    QLineEdit* total_;
    QList<QPushButton*> buttons_;
    int correctedWorkid_ = 0;
};
