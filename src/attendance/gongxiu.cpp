/*
 * Builds the non-modal rest and stoppage entry dialog for TtinggongFrm. Two tabs, employee and
 * department, each hold a kind, a time span, a date span, an approver and a reason. Kinds come
 * from ObjectType rows labelled gongxiu and fill both pages, with the name shown and typeid as
 * item data. 确定 checks the page through refuse, then store passes everything to the list's store
 * and closes only on success; 取消 closes either page.
 */
#include "attendance/gongxiu.h"

#include "attendance/tinggong.h"
#include "common/accountingperiod.h"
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

QTimeEdit* timeBox(QWidget* parent)
{
    auto* box = new QTimeEdit(QTime(0, 0), parent);
    box->setDisplayFormat(QStringLiteral("HH:mm"));
    return box;
}

}  // namespace

Tgongxiufrm::Tgongxiufrm(TtinggongFrm& list, QWidget* parent) : QDialog(parent), list_(list)
{
    setObjectName(QStringLiteral("gongxiufrm"));
    setWindowTitle(QStringLiteral("公休、停工管理"));
    // Non-modal so the list can still be used while the dialog is open.
    setModal(false);
    pages_ = new QTabWidget(this);
    personal_ = makePage(QStringLiteral("个人公休停工"), true);
    department_ = makePage(QStringLiteral("部门公休停工"), false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);

    onEnter(personal_.personnelid, [this] { guarded([this] { lookUpEmployee(); }, this); });
    onClicked(personal_.ok, [this] { savePersonal(); });
    onClicked(department_.ok, [this] { saveDepartment(); });
    connect(personal_.cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(department_.cancel, &QPushButton::clicked, this, &QWidget::close);
    installEnterMovesFocus(this);

    guarded(
        [this] {
            db::Query kinds(
                QStringLiteral("SELECT typeid, type FROM ObjectType WHERE label = :l "
                               "ORDER BY typeid"));
            kinds.bind(QStringLiteral(":l"), QStringLiteral("gongxiu")).exec();
            // Each kind row is added to both pages in the same typeid order, so the two choosers
            // match.
            while (kinds.next())
                for (const Page* p : {&personal_, &department_})
                    p->kind->addItem(kinds.value(1).toString().trimmed(),
                                     kinds.value(0).toString().trimmed());
            db::Query depts(
                QStringLiteral("SELECT DISTINCT deptname FROM dept "
                               "WHERE deptname IS NOT NULL ORDER BY deptname"));
            depts.exec();
            while (depts.next()) department_.dept->addItem(depts.value(0).toString().trimmed());
            department_.dept->setCurrentIndex(-1);
            // The last date of both pages starts at the end of the accounting period. The kind is
            // left unselected so the checks ask for it.
            const QDate end = AccountingPeriod().end;
            for (const Page* p : {&personal_, &department_}) {
                p->kind->setCurrentIndex(-1);
                p->last->setDate(end);
            }
        },
        this);
}

Tgongxiufrm::Page Tgongxiufrm::makePage(const QString& caption, bool forEmployee)
{
    Page p;
    p.widget = new QWidget(pages_);
    auto* fields = new QGridLayout;
    if (forEmployee) {
        p.personnelid = new QLineEdit(p.widget);
        p.personnelid->setMaxLength(20);
        p.name = new QLineEdit(p.widget);
        p.name->setReadOnly(true);
        p.name->setFocusPolicy(Qt::NoFocus);
        addField(fields, 0, QStringLiteral("员工编号"), p.personnelid);
        addField(fields, 1, QStringLiteral("员工姓名"), p.name);
    } else {
        p.dept = new QComboBox(p.widget);
        addField(fields, 0, QStringLiteral("部门名称"), p.dept);
    }
    p.kind = new QComboBox(p.widget);
    p.from = timeBox(p.widget);
    p.to = timeBox(p.widget);
    p.first = dateBox(p.widget);
    p.last = dateBox(p.widget);
    p.approver = new QLineEdit(p.widget);
    p.approver->setMaxLength(20);
    p.reason = new QLineEdit(p.widget);
    p.reason->setMaxLength(50);
    // Rows 3 and 9 stay empty. The employee page uses rows 0 and 1 above, the department page only
    // row 0.
    addField(fields, 2, QStringLiteral("类   型"), p.kind);
    addField(fields, 4, QStringLiteral("开始时间"), p.from);
    addField(fields, 5, QStringLiteral("终止时间"), p.to);
    addField(fields, 6, QStringLiteral("开始日期"), p.first);
    addField(fields, 7, QStringLiteral("终止日期"), p.last);
    addField(fields, 8, QStringLiteral("批准人"), p.approver);
    addField(fields, 10, QStringLiteral("事   由"), p.reason, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    p.ok = addButton(buttons, QStringLiteral("确定"), p.widget);
    p.cancel = addButton(buttons, QStringLiteral("取消"), p.widget);
    p.ok->setAutoDefault(false);
    p.cancel->setAutoDefault(false);
    auto* layout = new QVBoxLayout(p.widget);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);
    pages_->addTab(p.widget, caption);
    return p;
}

void Tgongxiufrm::lookUpEmployee()
{
    personal_.name->clear();
    const QString id = personal_.personnelid->text().trimmed();
    if (id.isEmpty()) return;
    const procs::Employee e = procs::employee(db::Connection::main(), id);
    if (e.found) personal_.name->setText(e.name.trimmed());
}

// Warns, moves focus to the offending field and returns false, so each check can return
// refuse(...) directly.
bool Tgongxiufrm::refuse(const QString& text, QWidget* focus)
{
    msg::warning(text, QStringLiteral("提示"), this);
    focus->setFocus();
    return false;
}

bool Tgongxiufrm::savePersonal()
{
    const Page& p = personal_;
    const QString id = p.personnelid->text().trimmed();
    if (id.isEmpty()) return refuse(QStringLiteral("请输入员工编号"), p.personnelid);
    // Checks run in this order: number, approver, kind. The employee is looked up only after those
    // pass.
    if (p.approver->text().trimmed().isEmpty())
        return refuse(QStringLiteral("请输入批准人"), p.approver);
    if (p.kind->currentIndex() < 0) return refuse(QStringLiteral("请输入类型"), p.kind);
    bool known = false;
    if (!guarded([&] { known = procs::employee(db::Connection::main(), id).found; }, this))
        return false;
    if (!known) {
        p.name->clear();
        return refuse(QStringLiteral("没有这个员工"), p.personnelid);
    }
    return store(p, procs::ForEmployee, id);
}

bool Tgongxiufrm::saveDepartment()
{
    const Page& p = department_;
    const QString dept = p.dept->currentText().trimmed();
    if (dept.isEmpty()) return refuse(QStringLiteral("请选择部门"), p.dept);
    if (p.approver->text().trimmed().isEmpty())
        return refuse(QStringLiteral("请输入批准人"), p.approver);
    // The same checks as the employee page, without an employee lookup; the kind prompt reads
    // 请选择类型 here.
    if (p.kind->currentIndex() < 0) return refuse(QStringLiteral("请选择类型"), p.kind);
    return store(p, procs::ForDepartment, dept);
}

bool Tgongxiufrm::store(const Page& page, int flat, const QString& who)
{
    // An empty reason is stored as null, never as empty text.
    const QString reason = page.reason->text().trimmed();
    // The kind is passed as its typeid item data, not the shown name. The two time boxes pass
    // their QDateTime values, separately from the first and last dates.
    if (!list_.store(flat, page.kind->currentData().toString(), page.first->date(),
                     page.last->date(), page.from->dateTime(), page.to->dateTime(), who,
                     page.approver->text().trimmed(),
                     reason.isEmpty() ? QVariant() : QVariant(reason), this))
        return false;
    close();
    return true;
}
