/*
 * Builds the department scheduling dialog on ScheduleDialog: a department chooser and a 所有部门 box
 * go into the shared form. 确定 checks the choice and the year and month, then passes the work to
 * the shared schedule call.
 */
#include "attendance/deptpaiban.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "server/scheduleprocs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>

Tdeptpaibanfrm::Tdeptpaibanfrm(Tdeptbanfrm& screen, QWidget* parent)
    : ScheduleDialog(screen, QStringLiteral("deptpaibanfrm"), QStringLiteral("部门排班"), parent)
{
    dept_ = new QComboBox(this);
    all_ = new QCheckBox(QStringLiteral("所有部门"), this);
    form()->addRow(QStringLiteral("部门名称"), dept_);
    form()->addRow(QString(), all_);
    finishLayout();
    guarded(
        [this] {
            db::Query q(
                QStringLiteral("SELECT deptname FROM dept WHERE deptname IS NOT NULL "
                               "ORDER BY deptid"));
            q.exec();
            while (q.next()) dept_->addItem(q.value(0).toString().trimmed());
        },
        this);
    // No department is selected after loading, so 确定 asks for one until it is chosen or 所有部门 is
    // checked. Checking 所有部门 disables the chooser.
    dept_->setCurrentIndex(-1);
    connect(all_, &QCheckBox::toggled, dept_, &QWidget::setDisabled);
    onClicked(okButton(), [this] { btnokClick(); });
}

bool Tdeptpaibanfrm::btnokClick()
{
    const bool everyone = all_->isChecked();
    const QString dept = dept_->currentText().trimmed();
    if (!everyone && dept.isEmpty()) {
        msg::info(QStringLiteral("请选择部门名称"), QStringLiteral("提示信息"), this);
        return false;
    }
    // year and month stay 0 unless yearAndMonth succeeds; on failure nothing is scheduled.
    int year = 0;
    int month = 0;
    if (!yearAndMonth(&year, &month)) return false;
    // With 所有部门 the department text is still passed, but the Everyone mode is used instead of
    // OneDepartment.
    return schedule(everyone ? procs::Everyone : procs::OneDepartment, dept, QString(), year,
                    month);
}
