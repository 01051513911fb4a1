/*
 * Builds the hourly-work query and its dialog. hourlyWorkStatement turns a HourlyFilter into SQL
 * plus placeholder values, and hourlyWorkQuery binds and runs that statement. Tchaxunfrm collects
 * the same conditions in its boxes and hands them out through filter(). Its FormShow runs once, at
 * the end of construction, and presets both dates from the accounting period.
 */
#include "personnel/chaxun.h"

#include "common/accountingperiod.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/screenkit.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kOk = QStringLiteral("确定");
const QString kCancel = QStringLiteral("取消");

}  // namespace

HourlyStatement hourlyWorkStatement(const HourlyFilter& filter)
{
    HourlyStatement s;
    // The range is half-open: a sign-in exactly at filter.to falls outside.
    s.sql = QStringLiteral("SELECT * FROM workertime WHERE sintime >= :a AND sintime < :b");
    s.values.insert(QStringLiteral(":a"), filter.from);
    s.values.insert(QStringLiteral(":b"), filter.to);
    // A condition is added only when its value has text after trimming, and it is bound trimmed: "
    // " adds nothing, while " 007 " adds " AND personnelid = :id" with :id = "007".
    auto condition = [&s](const QString& value, const QString& sql, const QString& placeholder) {
        if (value.trimmed().isEmpty()) return;
        s.sql += sql;
        s.values.insert(placeholder, value.trimmed());
    };
    condition(filter.personnelid, QStringLiteral(" AND personnelid = :id"), QStringLiteral(":id"));
    condition(filter.name, QStringLiteral(" AND personnelname = :name"), QStringLiteral(":name"));
    // A department number is matched through dept to its name and then through personnel, so a
    // number with no dept row matches no work rows.
    condition(
        filter.deptid,
        QStringLiteral(" AND personnelid IN (SELECT personnelid FROM personnel WHERE deptname IN "
                       "(SELECT deptname FROM dept WHERE deptid = :deptid))"),
        QStringLiteral(":deptid"));
    condition(
        filter.deptname,
        QStringLiteral(" AND personnelid IN (SELECT personnelid FROM personnel WHERE deptname = "
                       ":deptname)"),
        QStringLiteral(":deptname"));
    // id breaks ties between equal sign-in times, so the order stays fixed from one run to the
    // next.
    s.sql += QStringLiteral(" ORDER BY sintime, id");
    return s;
}

db::Query hourlyWorkQuery(const HourlyFilter& filter)
{
    const HourlyStatement s = hourlyWorkStatement(filter);
    db::Query q(s.sql);
    // The map holds only the placeholders that were added to the SQL, so every bind matches one
    // placeholder.
    for (auto it = s.values.cbegin(); it != s.values.cend(); ++it) q.bind(it.key(), it.value());
    q.exec();
    return q;
}

Tchaxunfrm::Tchaxunfrm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("chaxunfrm"));
    setWindowTitle(QStringLiteral("查询"));

    from_ = new QDateTimeEdit(this);
    to_ = new QDateTimeEdit(this);
    for (QDateTimeEdit* d : {from_, to_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    number_ = new QLineEdit(this);
    number_->setMaxLength(20);
    name_ = new QLineEdit(this);
    name_->setMaxLength(50);
    deptid_ = new QLineEdit(this);
    deptid_->setMaxLength(50);
    deptname_ = new QLineEdit(this);
    deptname_->setMaxLength(50);

    auto* fields = new QGridLayout;
    addField(fields, 0, QStringLiteral("从"), from_);
    addField(fields, 1, QStringLiteral("到"), to_);
    addField(fields, 2, QStringLiteral("员工编号"), number_);
    addField(fields, 3, QStringLiteral("姓名"), name_);
    addField(fields, 4, QStringLiteral("部门编号"), deptid_);
    addField(fields, 5, QStringLiteral("部门名称"), deptname_);

    auto* tools = new QHBoxLayout;
    tools->addStretch();
    buttons_ << addButton(tools, kOk, this) << addButton(tools, kCancel, this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(tools);

    // Enter moves focus between the fields, and 确定 is the default button, so Enter on it accepts.
    installEnterMovesFocus(this);
    button(kOk)->setAutoDefault(true);
    button(kOk)->setDefault(true);
    connect(button(kOk), &QPushButton::clicked, this, &QDialog::accept);
    connect(button(kCancel), &QPushButton::clicked, this, &QDialog::reject);
    // FormShow is called from the constructor alone, so the dates are preset once and kept if the
    // dialog is reused.
    FormShow();
}

QPushButton* Tchaxunfrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

void Tchaxunfrm::FormShow()
{
    // The current accounting period, from the start of its first day to the start of its
    // closing day: the closing day itself belongs to the next period.
    guarded(
        [this] {
            const Period period = AccountingPeriod();
            from_->setDateTime(period.start.startOfDay());
            to_->setDateTime(period.end.startOfDay());
        },
        this);
}

// Values are trimmed here and again in hourlyWorkStatement, so both paths see the same text.
HourlyFilter Tchaxunfrm::filter() const
{
    HourlyFilter f;
    f.from = from_->dateTime();
    f.to = to_->dateTime();
    f.personnelid = number_->text().trimmed();
    f.name = name_->text().trimmed();
    f.deptid = deptid_->text().trimmed();
    f.deptname = deptname_->text().trimmed();
    return f;
}
