/*
 * Builds the 工资单明细查询 form and turns its conditions into wage lines for 工资单. The constructor lays
 * out the fields and chains Enter from field to field. Inside guarded() it also fills the
 * department list from the database and moves the start date back. personnelidEnter looks up a
 * typed employee number to show the name. btnokClick asks wageLines for the rows, which builds its
 * SQL from only the conditions that are filled, and opens Tgozhifrm modally on them.
 */
#include "piecework/workfind.h"

#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/screenkit.h"
#include "common/screenregistry.h"
#include "server/pieceprocs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tworkfindfrm::Tworkfindfrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("workfindfrm"));
    setWindowTitle(QStringLiteral("工资单明细查询"));

    personnelid_ = new QLineEdit(this);
    personnelid_->setMaxLength(20);
    name_ = new QLineEdit(this);
    // A department of the list, or typed (a LIKE pattern); empty means every department.
    dept_ = new QComboBox(this);
    dept_->setEditable(true);
    type_ = new QComboBox(this);
    type_->addItems({QStringLiteral("时工"), QStringLiteral("计件")});
    type_->setCurrentIndex(1);
    // Both dates start at today; the guarded block below then moves from_ back, so if that block
    // throws first the range is just today.
    from_ = dateBox(this, QDate::currentDate());
    to_ = dateBox(this, QDate::currentDate());

    auto* fields = new QGridLayout;
    addField(fields, 0, QStringLiteral("员工号："), personnelid_);
    addField(fields, 1, QStringLiteral("姓名："), name_);
    addField(fields, 2, QStringLiteral("部门："), dept_);
    addField(fields, 3, QStringLiteral("类型："), type_);
    addField(fields, 4, QStringLiteral("日期范围 从："), from_);
    addField(fields, 5, QStringLiteral("到："), to_);

    auto* tools = new QHBoxLayout;
    tools->addStretch();
    buttons_ << addButton(tools, QStringLiteral("确定"), this)
             << addButton(tools, QStringLiteral("退出"), this);
    // Buttons do not become the default when focused, so Enter stays with the field handlers
    // below.
    for (QPushButton* b : buttons_) b->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(tools);
    layout->addStretch();
    resize(520, 220);

    onClicked(button(QStringLiteral("确定")), [this] { btnokClick(); });
    connect(button(QStringLiteral("退出")), &QPushButton::clicked, this, &QWidget::close);
    // Enter chain: 员工号 looks up the name and moves to 姓名, 姓名 moves to 部门, 部门 to 类型, and Enter on
    // 类型 runs the query just as 确定 does.
    onEnter(personnelid_, [this] { personnelidEnter(); });
    onEnter(name_, [this] { dept_->setFocus(); });
    onEnter(dept_, [this] { type_->setFocus(); });
    onEnter(type_, [this] { btnokClick(); });
    installEnterMovesFocus(this);

    // If the department query throws, the remaining lines of this block are skipped, leaving the
    // list empty and from_ at today.
    guarded(
        [this] {
            db::Query q(QStringLiteral(
                "SELECT DISTINCT deptname FROM dept WHERE deptname IS NOT NULL ORDER BY deptname"));
            q.exec();
            while (q.next()) dept_->addItem(q.value(0).toString().trimmed());
            // No department is selected and the text is empty, so a first query is not narrowed by
            // department: an empty 部门 adds no condition in wageLines.
            dept_->setCurrentIndex(-1);
            dept_->setEditText(QString());
            // The period starts where today's accounting period does.
            from_->setDate(AccountingPeriod().start);
        },
        this);
}

QPushButton* Tworkfindfrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

void Tworkfindfrm::personnelidEnter()
{
    const QString id = personnelid_->text().trimmed();
    name_->clear();
    // An empty number skips the lookup, and an unknown one leaves 姓名 as cleared above.
    if (!id.isEmpty()) {
        const procs::Employee e = procs::employee(db::Connection::main(), id);
        if (e.found) name_->setText(e.name.trimmed());
    }
    name_->setFocus();
}

QList<WageLine> Tworkfindfrm::wageLines() const
{
    // Rows are grouped on every non-summed column, so one line is one employee, order, process,
    // price and day with its pieces summed.
    QString sql = QStringLiteral(
        "SELECT personnelid, personnelname, makeid, workid, workname, price, "
        "sum(amount) AS amount, makedate, deptname FROM countmakeid "
        "WHERE (makedate>=:a) AND (makedate<=:b)");
    const QString id = personnelid_->text().trimmed();
    const QString dept = dept_->currentText().trimmed();
    // Each clause is added under the same test that guards its bind below, so every placeholder in
    // the statement gets a value and no unused one is bound.
    if (!id.isEmpty()) sql += QStringLiteral(" AND personnelid=:c");
    // The department text is used as a LIKE pattern as it stands: typed "生产%" matches every
    // department beginning with 生产, while a listed name without wildcards matches only itself.
    if (!dept.isEmpty()) sql += QStringLiteral(" AND (deptname LIKE :d)");
    sql += QStringLiteral(
        " GROUP BY personnelid, personnelname, makeid, workid, workname, price, makedate, "
        "deptname ORDER BY personnelid, makeid, workid, makedate, price");
    db::Query q(sql);
    // Both bounds use >= and <=, so the first and last day of the range are included.
    q.bind(QStringLiteral(":a"), from_->date()).bind(QStringLiteral(":b"), to_->date());
    if (!id.isEmpty()) q.bind(QStringLiteral(":c"), id);
    if (!dept.isEmpty()) q.bind(QStringLiteral(":d"), dept);
    q.exec();
    QList<WageLine> lines;
    while (q.next()) {
        WageLine l;
        l.personnelid = q.value(0).toString().trimmed();
        l.personnelname = q.value(1).toString().trimmed();
        l.makeid = q.value(2).toString().trimmed();
        l.workid = q.value(3).toInt();
        l.workname = q.value(4).toString().trimmed();
        l.price = Money::fromVariant(q.value(5));
        // The summed pieces are read as a 64-bit count so large sums are not cut to int.
        l.amount = q.value(6).toLongLong();
        l.makedate = db::toDate(q.value(7));
        l.deptname = q.value(8).toString().trimmed();
        // The price is one of the line's keys, so the line's money is its price times its
        // pieces: computed exactly here rather than summed in SQL, where SQLite would add the
        // products as binary fractions.
        l.total = l.price * l.amount;
        lines << l;
    }
    return lines;
}

void Tworkfindfrm::btnokClick()
{
    QList<WageLine> lines;
    try {
        lines = wageLines();
    } catch (const db::DbError& e) {
        showErrorAs(e, QStringLiteral("输入不正确"), this);
        return;
    }
    // An empty result still opens 工资单, just with no lines.
    screens::showScreen(new Tgozhifrm(lines), OpenMode::Modal);
}
