/*
 * Queries stored attendance slots for a date range, filtered by one employee, one department or
 * everybody according to the radio buttons, and shows them with a footer in a ResultTable. query
 * fills rows_, and print and exportRows both read rows_, so they output the last successful query
 * rather than what the fields show now. The dates start at the accounting period, and the
 * department list is filled when the screen opens.
 */
#include "attendance/kaoqincx.h"

#include "attendance/attendancerows.h"
#include "attendance/processingcommon.h"
#include "attendance/resulttable.h"
#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/output.h"
#include "common/screenkit.h"
#include "server/pieceprocs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString kQuery = QStringLiteral("查询数据");
const QString kPrint = QStringLiteral("打印报表");
const QString kExport = QStringLiteral("导出exl");
const QString kClose = QStringLiteral("关闭");
const QString kTitle = QStringLiteral("考勤综合报表");
// Any text: the report ignores the name when it lists everybody.
const QString kEverybody = QStringLiteral("jjj");
}  // namespace

Tkaoqincxfrm::Tkaoqincxfrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("kaoqincxfrm"));
    setWindowTitle(QStringLiteral("考勤综合报表查询"));

    auto* tools = new QHBoxLayout;
    // The button captions double as keys: button() finds each button again by the same constant.
    for (const QString& caption : {kQuery, kPrint, kExport, kClose})
        buttons_ << addButton(tools, caption, this);
    tools->addStretch();

    from_ = dateBox(this);
    to_ = dateBox(this);
    dept_ = new QComboBox(this);
    dept_->setMinimumWidth(140);
    number_ = new QLineEdit(this);
    number_->setMaxLength(20);
    name_ = new QLineEdit(this);
    name_->setReadOnly(true);
    auto* fields = new QGridLayout;
    addField(fields, 0, QStringLiteral("开始时间"), from_, 3);
    addField(fields, 1, QStringLiteral("结束时间"), to_, 3);
    addField(fields, 3, QStringLiteral("部门名称"), dept_, 3);
    addField(fields, 4, QStringLiteral("员工编号"), number_, 3);
    addField(fields, 5, QStringLiteral("员工名称"), name_, 3);

    auto* kind = new QGroupBox(QStringLiteral("查询类型"), this);
    employee_ = new QRadioButton(QStringLiteral("员工统计"), kind);
    deptChoice_ = new QRadioButton(QStringLiteral("部门统计"), kind);
    everybody_ = new QRadioButton(QStringLiteral("全部统计"), kind);
    // 部门统计 is checked at the start, so a query made without changing the choice asks for the
    // department picked.
    deptChoice_->setChecked(true);
    auto* kindLayout = new QHBoxLayout(kind);
    kindLayout->addWidget(employee_);
    kindLayout->addWidget(deptChoice_);
    kindLayout->addWidget(everybody_);
    kindLayout->addStretch();

    // The captions and the minutes column come from attendancerows with the same true flag that
    // query passes for the cells, so the columns line up.
    table_ = new ResultTable(attendancerows::slotCaptions(true),
                             {attendancerows::slotMinutesColumn(true)}, this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(fields);
    layout->addWidget(kind);
    layout->addWidget(table_, 1);
    resize(900, 560);

    onClicked(button(kQuery), [this] { query(); });
    onClicked(button(kPrint), [this] { print(); });
    onClicked(button(kExport), [this] { exportRows(); });
    connect(button(kClose), &QPushButton::clicked, this, &QWidget::close);
    // Enter in 员工编号 looks the name up, wrapped in guarded like the other database calls.
    onEnter(number_, [this] { guarded([this] { lookUpEmployee(); }, this); });
    installEnterMovesFocus(this);
    closeOnEscape(this);

    guarded(
        [this] {
            fillDepartments(dept_);
            const Period p = AccountingPeriod();
            from_->setDate(p.start);
            to_->setDate(p.end);
        },
        this);
}

QPushButton* Tkaoqincxfrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

void Tkaoqincxfrm::lookUpEmployee()
{
    const procs::Employee e = procs::employee(db::Connection::main(), number_->text().trimmed());
    // An unknown number clears the name instead of leaving the previous one.
    name_->setText(e.found ? e.name.trimmed() : QString());
}

bool Tkaoqincxfrm::query()
{
    // These defaults serve 全部统计: when neither branch below runs, flat stays Everyone and the key
    // stays the placeholder.
    int flat = procs::Everyone;
    QString key = kEverybody;
    if (employee_->isChecked()) {
        flat = procs::OneEmployee;
        // The number is passed to the procedure untrimmed; only the emptiness check trims it.
        key = number_->text();
        if (key.trimmed().isEmpty()) {
            msg::info(QStringLiteral("请输入员工编号"), QStringLiteral("提示信息"), this);
            number_->setFocus();
            return false;
        }
    } else if (deptChoice_->isChecked()) {
        flat = procs::OneDepartment;
        key = dept_->currentText().trimmed();
        if (key.isEmpty()) {
            msg::info(QStringLiteral("请选择部门"), QStringLiteral("提示信息"), this);
            dept_->setFocus();
            return false;
        }
    }
    // rows_ is assigned only when the procedure returns, so a failed query keeps the previous rows
    // for print and export.
    return guarded(
        [&] {
            rows_ = procs::SP_kaoqinreport(db::Connection::main(), flat, key,
                                           from_->date().startOfDay(), endOfDay(to_->date()));
            table_->setRows(attendancerows::slotCells(rows_, true),
                            attendancerows::slotFooter(rows_));
        },
        this);
}

void Tkaoqincxfrm::print()
{
    // hasRows gets the row count and kNothingToPrint; with no rows, nothing is previewed.
    if (!hasRows(rows_.size(), kNothingToPrint, this)) return;
    // The period line is taken from the date boxes as they are now, which may differ from the
    // range that rows_ was queried with.
    report::preview(report::layout(attendancerows::slotReport(
                        rows_, kTitle, attendancerows::periodLine(from_->date(), to_->date()),
                        companyName(), QDate::currentDate())),
                    this);
}

void Tkaoqincxfrm::exportRows()
{
    if (!hasRows(rows_.size(), kNothingToExport, this)) return;
    xlsx::exportAndOpen(attendancerows::slotSheet(rows_, kTitle), kTitle, this);
}
