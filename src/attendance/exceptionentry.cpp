/*
 * Builds the shared entry dialog for the exception kinds: an employee tab and a department tab,
 * both made by makePage from the captions given. Enter in the number field fills in the name. Each
 * 保存 checks its own page, then store checks the day count, runs the beforeSave hook and hands the
 * fields to the list's store. Only a successful store closes the dialog. The department chooser is
 * loaded once, at construction.
 */
#include "attendance/exceptionentry.h"

#include "attendance/waiqin.h"
#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/screenkit.h"
#include "server/exceptionprocs.h"
#include "server/pieceprocs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Maximum length of the reason field on both pages.
constexpr int kReasonLength = 50;

QTimeEdit* timeBox(QWidget* parent)
{
    // Each time box starts at 00:00 and shows hours and minutes only.
    auto* box = new QTimeEdit(QTime(0, 0), parent);
    box->setDisplayFormat(QStringLiteral("HH:mm"));
    return box;
}

}  // namespace

ExceptionEntryDialog::ExceptionEntryDialog(Twaiqinfrm& list, const QString& formName,
                                           const QString& caption, const Captions& personal,
                                           const Captions& department, bool emptyReasonAsText,
                                           QWidget* parent)
    : QDialog(parent), list_(list), emptyReasonAsText_(emptyReasonAsText)
{
    setObjectName(formName);
    setWindowTitle(caption);
    pages_ = new QTabWidget(this);
    personal_ = makePage(personal, true);
    department_ = makePage(department, false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);

    // The lookup runs inside guarded, like every other database call in this dialog.
    onEnter(personal_.personnelid, [this] { guarded([this] { lookUpEmployee(); }, this); });
    onClicked(personal_.save, [this] { savePersonal(); });
    onClicked(department_.save, [this] { saveDepartment(); });
    installEnterMovesFocus(this);

    guarded(
        [this] {
            db::Query q(
                QStringLiteral("SELECT DISTINCT deptname FROM dept "
                               "WHERE deptname IS NOT NULL ORDER BY deptname"));
            q.exec();
            while (q.next()) department_.dept->addItem(q.value(0).toString().trimmed());
            // No department is preselected, so saveDepartment refuses until one is chosen.
            department_.dept->setCurrentIndex(-1);
        },
        this);
}

ExceptionEntryDialog::Page ExceptionEntryDialog::makePage(const Captions& captions,
                                                          bool forEmployee)
{
    Page p;
    p.widget = new QWidget(pages_);
    auto* fields = new QGridLayout;
    // at numbers the grid rows in order. The shared fields therefore start on row 2 of the
    // employee page and row 1 of the department page.
    int at = 0;
    if (forEmployee) {
        p.personnelid = new QLineEdit(p.widget);
        p.personnelid->setMaxLength(20);
        p.name = new QLineEdit(p.widget);
        p.name->setReadOnly(true);
        p.name->setFocusPolicy(Qt::NoFocus);
        addField(fields, at++, QStringLiteral("员工编号"), p.personnelid, 1);
        addField(fields, at++, QStringLiteral("员工姓名"), p.name, 1);
    } else {
        p.dept = new QComboBox(p.widget);
        addField(fields, at++, QStringLiteral("部门名称"), p.dept, 1);
    }
    p.day = dateBox(p.widget);
    p.from = timeBox(p.widget);
    p.to = timeBox(p.widget);
    p.reason = new QLineEdit(p.widget);
    p.reason->setMaxLength(kReasonLength);
    // The day count starts at 1 and takes at most three characters, so the largest count that can
    // be typed is 999.
    p.days = new QLineEdit(QStringLiteral("1"), p.widget);
    p.days->setMaxLength(3);
    addField(fields, at++, captions.day, p.day, 1);
    addField(fields, at++, captions.from, p.from, 1);
    addField(fields, at++, captions.to, p.to, 1);
    addField(fields, at++, captions.reason, p.reason, 1);
    addField(fields, at++, captions.days, p.days, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    p.save = addButton(buttons, QStringLiteral("保存"), p.widget);
    p.cancel = addButton(buttons, QStringLiteral("取消"), p.widget);
    // With autoDefault off, Enter does not press 保存 or 取消; together with installEnterMovesFocus it
    // only moves focus.
    p.save->setAutoDefault(false);
    p.cancel->setAutoDefault(false);
    auto* layout = new QVBoxLayout(p.widget);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);
    pages_->addTab(p.widget, captions.page);
    return p;
}

void ExceptionEntryDialog::lookUpEmployee()
{
    // The name is cleared first, so an empty or unknown number leaves it blank.
    personal_.name->clear();
    const QString id = personal_.personnelid->text().trimmed();
    if (id.isEmpty()) return;
    const procs::Employee e = procs::employee(db::Connection::main(), id);
    if (e.found) personal_.name->setText(e.name.trimmed());
}

int ExceptionEntryDialog::dayCount(const Page& page)
{
    bool ok = false;
    // Only a whole number of at least 1 passes. "3" gives 3; "0", "-2" and "abc" give the warning,
    // focus moves to the field, and the result is 0.
    const int days = page.days->text().trimmed().toInt(&ok);
    if (ok && days >= 1) return days;
    msg::warning(QStringLiteral("持续天数请输入不小于1的整数"), QStringLiteral("提示"), this);
    page.days->setFocus();
    return 0;
}

bool ExceptionEntryDialog::savePersonal()
{
    const QString id = personal_.personnelid->text().trimmed();
    if (id.isEmpty()) {
        msg::warning(QStringLiteral("请输入员工编号"), QStringLiteral("提示"), this);
        personal_.personnelid->setFocus();
        return false;
    }
    // The number is checked again on save because it may have changed since the last Enter. A
    // failed query ends the save without another message.
    bool known = false;
    if (!guarded([&] { known = procs::employee(db::Connection::main(), id).found; }, this))
        return false;
    if (!known) {
        msg::warning(QStringLiteral("没有这个员工"), QStringLiteral("提示"), this);
        personal_.name->clear();
        personal_.personnelid->setFocus();
        return false;
    }
    const QString reason = personal_.reason->text().trimmed();
    // A typed reason is stored as text. An empty one becomes empty text when emptyReasonAsText_ is
    // set, otherwise null. The department page always stores null for an empty reason.
    QVariant value;
    if (!reason.isEmpty())
        value = reason;
    else if (emptyReasonAsText_)
        value = QStringLiteral("");
    return store(personal_, procs::ForEmployee, id, value);
}

bool ExceptionEntryDialog::saveDepartment()
{
    const QString dept = department_.dept->currentText().trimmed();
    if (dept.isEmpty()) {
        msg::warning(QStringLiteral("请选择部门"), QStringLiteral("提示"), this);
        department_.dept->setFocus();
        return false;
    }
    const QString reason = department_.reason->text().trimmed();
    return store(department_, procs::ForDepartment, dept,
                 reason.isEmpty() ? QVariant() : QVariant(reason));
}

bool ExceptionEntryDialog::store(const Page& page, int flat, const QString& who,
                                 const QVariant& reason)
{
    // The day count is checked before beforeSave, so the subclass hook runs only when a store will
    // actually be attempted.
    const int days = dayCount(page);
    if (days < 1) return false;
    beforeSave();
    // On failure the dialog stays open with everything typed. On success close() hides it, and the
    // list shows the stored rows.
    if (!list_.store(flat, page.day->date(), page.from->time(), page.to->time(), who, reason, days,
                     this))
        return false;
    close();
    return true;
}
