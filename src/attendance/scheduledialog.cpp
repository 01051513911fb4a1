/*
 * The constructor only creates the widgets. A subclass adds its own rows to form() before
 * finishLayout() adds the shared rows and lays everything out. schedule() runs the work against
 * the period and cycle of the Tdeptbanfrm screen given at construction.
 */
#include "attendance/scheduledialog.h"

#include "attendance/deptban.h"
#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "server/scheduleprocs.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ScheduleDialog::ScheduleDialog(Tdeptbanfrm& screen, const QString& formName, const QString& caption,
                               QWidget* parent)
    : QDialog(parent), screen_(screen)
{
    setObjectName(formName);
    setWindowTitle(caption);
    setModal(true);
    form_ = new QFormLayout;
    year_ = new QComboBox(this);
    year_->setEditable(true);
    // Both boxes start on today's year and month but stay editable, so what counts is the text
    // that yearAndMonth() parses.
    const QDate today = QDate::currentDate();
    year_->addItems(yearChoices(today.year()));
    year_->setCurrentText(QString::number(today.year()));
    month_ = new QComboBox(this);
    month_->setEditable(true);
    for (int m = 1; m <= 12; ++m) month_->addItem(QString::number(m));
    month_->setCurrentText(QString::number(today.month()));
    period_ = new QLabel(this);
    ok_ = new QPushButton(QStringLiteral("确定"), this);
    ok_->setAutoDefault(false);
}

QStringList ScheduleDialog::yearChoices(int currentYear)
{
    QStringList years;
    // Seven years, from five before to one after: for year y the list is y-5 to y+1.
    for (int y = currentYear - 5; y <= currentYear + 1; ++y) years << QString::number(y);
    return years;
}

void ScheduleDialog::finishLayout()
{
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    // The period is read once here, so the label does not follow later changes on the screen.
    period_->setText(
        QStringLiteral("%1 至 %2")
            .arg(screen_.periodStart().toString(format), screen_.periodEnd().toString(format)));
    form_->addRow(QStringLiteral("当前年份"), year_);
    form_->addRow(QStringLiteral("当前月份"), month_);
    form_->addRow(QStringLiteral("排班时间"), period_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form_);
    layout->addWidget(ok_, 0, Qt::AlignRight);
}

bool ScheduleDialog::yearAndMonth(int* year, int* month)
{
    bool yearOk = false;
    bool monthOk = false;
    *year = year_->currentText().trimmed().toInt(&yearOk);
    *month = month_->currentText().trimmed().toInt(&monthOk);
    // For example, month "13", year "abc" or a blank box fails.
    if (yearOk && monthOk && *year > 0 && *month >= 1 && *month <= 12) return true;
    msg::info(QStringLiteral("请输入年月"), QStringLiteral("提示信息"), this);
    return false;
}

bool ScheduleDialog::schedule(int flat, const QString& dept, const QString& personnelid, int year,
                              int month)
{
    db::Connection& c = db::Connection::main();
    try {
        // Filling the template and running Pro_paiban share one transaction; an exception from
        // either skips commit() and reaches the catch.
        db::Transaction tx(c);
        procs::fillScheduleList(c);
        procs::Pro_paiban(c, flat, dept, personnelid, screen_.periodStart(), screen_.periodEnd(),
                          year, month, screen_.cycle());
        tx.commit();
    } catch (const db::DbError& e) {
        showError(e, this, QStringLiteral("排班失败"));
        return false;
    }
    // Success is reported only after the commit.
    msg::info(QStringLiteral("排班成功"), QStringLiteral("提示信息"), this);
    return true;
}
