/*
 * Builds the 员工排班 dialog on ScheduleDialog: three rows added to its form, an employee lookup on
 * Enter, and a 确定 that schedules one employee for the chosen year and month. Enter in the number
 * field fills the read-only name and department; Enter in the month list moves to 确定. btnokClick
 * checks the number, the year and the month, calls schedule() with procs::OneEmployee and closes
 * the dialog only when that succeeds.
 */
#include "attendance/ygpaiban.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "server/pieceprocs.h"
#include "server/scheduleprocs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TygpaibanFrm::TygpaibanFrm(Tdeptbanfrm& screen, QWidget* parent)
    : ScheduleDialog(screen, QStringLiteral("ygpaibanFrm"), QStringLiteral("员工排班"), parent)
{
    number_ = new QLineEdit(this);
    number_->setMaxLength(20);
    name_ = new QLineEdit(this);
    name_->setReadOnly(true);
    dept_ = new QLineEdit(this);
    dept_->setReadOnly(true);
    form()->addRow(QStringLiteral("员工编号"), number_);
    form()->addRow(QStringLiteral("员工姓名"), name_);
    form()->addRow(QStringLiteral("所属部门"), dept_);
    finishLayout();
    number_->installEventFilter(this);
    // The month list is editable: its keys reach the line edit inside it first.
    monthBox()->installEventFilter(this);
    monthBox()->lineEdit()->installEventFilter(this);
    onClicked(okButton(), [this] { btnokClick(); });
}

bool TygpaibanFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == number_) {
                guarded([this] { lookUpEmployee(); }, this);
                // Returning true consumes the key, so Enter does nothing else in the number field.
                return true;
            }
            if (watched == monthBox() || watched == monthBox()->lineEdit()) {
                okButton()->setFocus();
                // The key is consumed here too, so the month list itself never acts on Enter.
                return true;
            }
        }
    }
    return ScheduleDialog::eventFilter(watched, event);
}

void TygpaibanFrm::lookUpEmployee()
{
    const procs::Employee e = procs::employee(db::Connection::main(), number_->text());
    // With no match the name and department keep what they showed and focus stays on the number.
    if (!e.found) return;
    name_->setText(e.name.trimmed());
    dept_->setText(e.dept.trimmed());
    yearBox()->setFocus();
}

bool TygpaibanFrm::btnokClick()
{
    const QString number = number_->text().trimmed();
    if (number.isEmpty()) {
        msg::info(QStringLiteral("请输入员工编号"), QStringLiteral("提示信息"), this);
        return false;
    }
    int year = 0;
    int month = 0;
    if (!yearAndMonth(&year, &month)) return false;
    // The department is passed empty and the number picks the employee; a false result leaves the
    // dialog open.
    if (!schedule(procs::OneEmployee, QString(), number, year, month)) return false;
    accept();
    return true;
}
