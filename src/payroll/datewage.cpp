/*
 * Lists each worker's daily wage over a period. prepare calls procs::datewage with the dates, a
 * scope (1 for all departments, 2 for one), the chosen department id and an optional 底薪警报 amount,
 * then writes the result into the temporary table tempdatewage, which the statement lists ordered
 * by id. checkConditions refuses a search with neither a department nor 全部统计. The label beside the
 * dates shows the range payDays actually counts. showDetail computes the current employee's piece
 * lines for the dates now in the boxes, and the destructor drops the temporary table.
 */
#include "payroll/datewage.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/screenkit.h"
#include "payroll/yuangonggz.h"
#include "server/paydetailprocs.h"
#include "server/payperiod.h"
#include "server/rowwriter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace payroll {

namespace {

// The same name is used when creating the table, writing to it and dropping it, and it must match
// the literal in setStatement.
const QString kTable = QStringLiteral("tempdatewage");

}  // namespace

Tdatewagefrm::Tdatewagefrm(QWidget* parent)
    : ListScreen(QStringLiteral("datewagefrm"), QStringLiteral("车位日薪统计"), parent)
{
    setStatement(QStringLiteral("SELECT * FROM tempdatewage WHERE {filter} ORDER BY id"));
    setPeriod(QString(), QStringLiteral("统计从"), QStringLiteral("－到－"));

    dept_ = new QComboBox(this);
    dept_->setMinimumWidth(140);
    guarded(
        [this] {
            db::Query q(QStringLiteral("SELECT deptid, deptname FROM dept ORDER BY deptid"));
            q.exec();
            while (q.next()) dept_->addItem(q.value(1).toString().trimmed(), q.value(0).toString());
        },
        this);
    // No department starts selected, so the user must pick one unless 全部统计 is ticked.
    dept_->setCurrentIndex(-1);
    addControl(QStringLiteral("部门"), dept_);
    all_ = new QCheckBox(QStringLiteral("全部统计"), this);
    addControl(QString(), all_);
    alarm_ = new QLineEdit(this);
    numericBox(alarm_, 2);
    addControl(QStringLiteral("底薪警报"), alarm_);
    // The daily wage follows the pay rule: the first day chosen is not counted.
    paidDays_ = new QLabel(this);
    addControl(QString(), paidDays_);
    const auto showPaidDays = [this] {
        const procs::PayDays days = procs::payDays({fromBox()->date(), toBox()->date()});
        paidDays_->setText(QStringLiteral("计入 %1 至 %2 的记录")
                               .arg(procs::periodText(days.first), procs::periodText(days.last)));
    };
    connect(fromBox(), &QDateEdit::dateChanged, this, showPaidDays);
    connect(toBox(), &QDateEdit::dateChanged, this, showPaidDays);
    // Called once here so the label is right before any date changes.
    showPaidDays();

    setColumns({{QStringLiteral("personnelid"), QStringLiteral("员工编号")},
                {QStringLiteral("personnelname"), QStringLiteral("员工姓名")},
                {QStringLiteral("deptname"), QStringLiteral("部门名称")},
                {QStringLiteral("wage"), QStringLiteral("薪金"), ColumnKind::Money}});
    connect(addButton(QStringLiteral("明细查询")), &QPushButton::clicked, this,
            [this] { showDetail(); });
}

Tdatewagefrm::~Tdatewagefrm()
{
    db::Connection& c = db::Connection::main();
    // The drop is skipped on a closed or lost connection, and a drop error is swallowed because
    // the destructor must not throw.
    if (!c.isOpen() || c.isLost()) return;
    try {
        c.dropTempTable(kTable);
    } catch (const db::DbError&) {
    }
}

bool Tdatewagefrm::checkConditions()
{
    if (!all_->isChecked() && dept_->currentIndex() < 0) {
        msg::info(QStringLiteral("请输入部门"), QStringLiteral("提示信息"), this);
        return false;
    }
    return true;
}

void Tdatewagefrm::prepare()
{
    db::Connection& c = db::Connection::main();
    std::optional<Money> day;
    // A blank alarm becomes nullopt, so no wage limit is passed on.
    if (!alarm_->text().trimmed().isEmpty()) day = Money::fromString(alarm_->text().trimmed());
    // With 全部统计 the scope is 1 and no department is sent; otherwise the scope is 2 with the
    // selected deptid.
    const QList<procs::DayWage> rows = procs::datewage(
        c, fromBox()->date(), toBox()->date(), all_->isChecked() ? 1 : 2,
        all_->isChecked() ? std::nullopt : std::optional<QString>(dept_->currentData().toString()),
        day);
    c.createTempTable(kTable, QStringLiteral("id INTEGER, personnelid VARCHAR(50), personnelname "
                                             "VARCHAR(50), deptname VARCHAR(50), wage {MONEY}"));
    // All rows are written in one transaction. ids count from 1 in the order datewage returned
    // them, and the statement's ORDER BY id keeps that order.
    db::Transaction t(c);
    procs::RowWriter writer(c, kTable,
                            {QStringLiteral("id:int"), QStringLiteral("personnelid:text"),
                             QStringLiteral("personnelname:text"), QStringLiteral("deptname:text"),
                             QStringLiteral("wage:numeric")});
    int id = 0;
    for (const procs::DayWage& w : rows)
        writer.add({++id, w.personnelid, w.personnelname, w.deptname, w.wage.storageText()});
    // Flushed before the commit so that rows still held by the writer are written inside the
    // transaction.
    writer.flush();
    t.commit();
}

void Tdatewagefrm::showDetail()
{
    if (rowCount() == 0) return;
    // With no current row, the detail falls back to the first row.
    const int row = qMax(0, grid()->currentIndex().row());
    const QString id = text(row, QStringLiteral("personnelid"));
    const QString name = text(row, QStringLiteral("personnelname"));
    const QDate from = fromBox()->date(), to = toBox()->date();
    guarded(
        [&] {
            // The detail uses the dates in the boxes now, which may differ from those used to
            // build the list.
            showPieceLines(id, name, {from, to},
                           procs::personwage(db::Connection::main(), from, to, id));
        },
        this);
}

}  // namespace payroll
