/*
 * Builds the monthly attendance screen for one employee: four tool buttons, a date range preset to
 * the accounting period, an employee number with read-only name and department, five read-only
 * totals and a result table. query() fetches the employee's slot rows through SP_kaoqinreport,
 * refills the table and footer, and recomputes the totals. print() and exportRows() work only from
 * the rows_ and sums_ that the last query left. Every database call here runs inside guarded.
 */
#include "attendance/personnelkq.h"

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

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kQuery = QStringLiteral("查询数据");
const QString kPrint = QStringLiteral("打印报表");
const QString kExport = QStringLiteral("导出exl");
const QString kClose = QStringLiteral("关  闭");
const QString kTitle = QStringLiteral("员工考勤报表");

// The screen fills these boxes itself; the user can select their text but cannot edit it.
QLineEdit* readOnlyBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    return box;
}
}  // namespace

Tpersonnelkqfrm::Tpersonnelkqfrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("personnelkqfrm"));
    setWindowTitle(QStringLiteral("员工出勤月报表"));

    auto* tools = new QHBoxLayout;
    // Buttons are kept in caption order, and button() finds them again by caption, so a caption
    // changed here must also change where button() is called below.
    for (const QString& caption : {kQuery, kPrint, kExport, kClose})
        buttons_ << addButton(tools, caption, this);
    tools->addStretch();

    from_ = dateBox(this);
    to_ = dateBox(this);
    number_ = new QLineEdit(this);
    number_->setMaxLength(20);
    name_ = readOnlyBox(this);
    dept_ = readOnlyBox(this);
    auto* fields = new QGridLayout;
    addField(fields, 0, QStringLiteral("开始时间"), from_, 3);
    addField(fields, 1, QStringLiteral("结束时间"), to_, 3);
    addField(fields, 3, QStringLiteral("员工编号"), number_, 3);
    addField(fields, 4, QStringLiteral("员工名称"), name_, 3);
    addField(fields, 5, QStringLiteral("部门名称"), dept_, 3);

    auto* totalsPanel = new QGroupBox(this);
    auto* totalsGrid = new QGridLayout(totalsPanel);
    int position = 0;
    // The boxes are appended to totals_ in this order, and query() writes its values into totals_
    // by index, so this list and the values list in query() must keep the same order.
    for (const QString& caption :
         {QStringLiteral("应上班时间"), QStringLiteral("实际上班"), QStringLiteral("加班时间"),
          QStringLiteral("迟到时间"), QStringLiteral("旷工时间")}) {
        auto* box = readOnlyBox(totalsPanel);
        box->setAlignment(Qt::AlignRight);
        totals_ << box;
        addField(totalsGrid, position++, caption, box, 5);
    }

    // The same false flag goes to slotCells in query(), so the captions and the cells describe the
    // same columns.
    table_ = new ResultTable(attendancerows::slotCaptions(false),
                             {attendancerows::slotMinutesColumn(false)}, this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(fields);
    layout->addWidget(totalsPanel);
    layout->addWidget(table_, 1);
    resize(900, 560);

    onClicked(button(kQuery), [this] { query(); });
    onClicked(button(kPrint), [this] { print(); });
    onClicked(button(kExport), [this] { exportRows(); });
    connect(button(kClose), &QPushButton::clicked, this, &QWidget::close);
    // Enter in the number box runs the lookup through guarded, like the other database work on
    // this screen.
    onEnter(number_, [this] { guarded([this] { lookUpEmployee(); }, this); });
    installEnterMovesFocus(this);
    closeOnEscape(this);

    // The date boxes start at the accounting period's first and last day.
    guarded(
        [this] {
            const Period p = AccountingPeriod();
            from_->setDate(p.start);
            to_->setDate(p.end);
        },
        this);
}

QPushButton* Tpersonnelkqfrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

void Tpersonnelkqfrm::lookUpEmployee()
{
    // An unknown number clears both boxes, so a previous employee's name and department never stay
    // beside a new number.
    const procs::Employee e = procs::employee(db::Connection::main(), number_->text().trimmed());
    name_->setText(e.found ? e.name.trimmed() : QString());
    dept_->setText(e.found ? e.dept.trimmed() : QString());
}

bool Tpersonnelkqfrm::query()
{
    // A number of only spaces counts as empty; the hint is shown and rows_ is left as it was.
    const QString number = number_->text();
    if (number.trimmed().isEmpty()) {
        msg::info(QStringLiteral("请输入员工编号"), QStringLiteral("提示信息"), this);
        number_->setFocus();
        return false;
    }
    // The period runs from the start of the first day to 23:59:59 of the last day, so the end day
    // is included.
    return guarded(
        [&] {
            rows_ = procs::SP_kaoqinreport(db::Connection::main(), procs::OneEmployee, number,
                                           from_->date().startOfDay(), endOfDay(to_->date()));
            // The table is refilled before the empty check, so an empty result clears the table;
            // sums_ also keeps its old value, but print() refuses empty rows_, so stale sums are
            // never printed.
            table_->setRows(attendancerows::slotCells(rows_, false),
                            attendancerows::slotFooter(rows_));
            // An empty result leaves the totals of the last employee shown.
            if (rows_.isEmpty()) return;
            sums_ = procs::attendanceTotals(rows_);
            const QList<double> values{sums_.scheduled, sums_.worked, sums_.overtime,
                                       sums_.lateEarly, sums_.absent};
            // values and totals_ both hold five entries in caption order; for example
            // values.at(2), the overtime, goes to the 加班时间 box.
            for (int i = 0; i < totals_.size(); ++i)
                totals_.at(i)->setText(attendancerows::totalText(values.at(i)));
        },
        this);
}

void Tpersonnelkqfrm::print()
{
    // Stops with kNothingToPrint when no query has run yet or the last one found nothing;
    // otherwise the report is built from the last query's rows and totals, dated today.
    if (!hasRows(rows_.size(), kNothingToPrint, this)) return;
    report::preview(report::layout(attendancerows::personalMonthReport(rows_, sums_, companyName(),
                                                                       QDate::currentDate())),
                    this);
}

void Tpersonnelkqfrm::exportRows()
{
    if (!hasRows(rows_.size(), kNothingToExport, this)) return;
    // The same kTitle names both the sheet and the exported file.
    xlsx::exportAndOpen(attendancerows::slotSheet(rows_, kTitle), kTitle, this);
}
