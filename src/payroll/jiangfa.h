#pragma once
// 员工奖罚、补贴记录: rewards, penalties and allowances per employee (jiangfa), each of a kind
// of the 'jiangfa' code list. Each save and each deletion is written at once; a deletion asks
// nothing. The employee's name is shown, not stored: it is looked up when the number box is
// left and when another row becomes current, and an unknown number keeps the name shown (the
// number is still accepted). Amounts keep 4 decimals; dates are stored as their midnight.
// 打印 prints the list as 奖罚、补贴报表.

#include "common/editscreen.h"
#include "common/listreport.h"

#include <QHash>

class QComboBox;
class QLineEdit;

class Tjiangfafrm : public EditScreen {
    Q_OBJECT
public:
    explicit Tjiangfafrm(QWidget* parent = nullptr);

    QLineEdit* nameBox() const { return name_; }
    report::ListReport listReport() const;
    // Reads the names of the employees the list holds, then the list.
    void FormShow() override;

    static QString incompleteMessage() { return QStringLiteral("请输入完整资料"); }

private:
    // Shows the name of the employee with this number (and keeps it for the grid); nothing
    // changes when there is none.
    void showName(const QString& personnelid);
    QString problem(int row);
    QString nameOf(const QVariant& personnelid) const;

    QLineEdit* name_;
    QComboBox* type_;
    QHash<QString, QString> names_;  // personnelid → personnelname, for the grid
};
