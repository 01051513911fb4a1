/*
 * Shows one employee's attendance day by day between two dates, read with sp_personeldate, with
 * the minute columns marked for the table. Enter in 员工编号 fills the read-only name and department.
 * query requires a number. print and exportRows reuse rows_ together with the department text
 * shown at that moment.
 */
#include "attendance/kaoqindate.h"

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
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kQuery = QStringLiteral("查询数据");
const QString kPrint = QStringLiteral("打印报表");
const QString kExport = QStringLiteral("导出exl");
const QString kClose = QStringLiteral("关闭");
const QString kTitle = QStringLiteral("个人出勤报表");

// Marks every column from kPersonalDayFirstMinutes up to the last caption as a minutes column; if
// the first were 5 and there were 12 captions, this would give columns 5 to 11.
QSet<int> minuteColumns()
{
    QSet<int> columns;
    const int count = int(attendancerows::personalDayCaptions().size());
    for (int c = attendancerows::kPersonalDayFirstMinutes; c < count; ++c) columns << c;
    return columns;
}
}  // namespace

Tkaoqindatefrm::Tkaoqindatefrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("kaoqindatefrm"));
    setWindowTitle(QStringLiteral("个人出勤报表查询"));

    auto* tools = new QHBoxLayout;
    for (const QString& caption : {kQuery, kPrint, kExport, kClose})
        buttons_ << addButton(tools, caption, this);
    tools->addStretch();

    from_ = dateBox(this);
    to_ = dateBox(this);
    number_ = new QLineEdit(this);
    number_->setMaxLength(20);
    name_ = new QLineEdit(this);
    name_->setReadOnly(true);
    dept_ = new QLineEdit(this);
    dept_->setReadOnly(true);
    auto* fields = new QGridLayout;
    addField(fields, 0, QStringLiteral("开始时间"), from_, 3);
    addField(fields, 1, QStringLiteral("结束时间"), to_, 3);
    addField(fields, 3, QStringLiteral("员工编号"), number_, 3);
    addField(fields, 4, QStringLiteral("员工名称"), name_, 3);
    addField(fields, 5, QStringLiteral("部门名称"), dept_, 3);

    // minuteColumns is computed from the same caption list the table shows, so the set never
    // reaches past the last column.
    table_ = new ResultTable(attendancerows::personalDayCaptions(), minuteColumns(), this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(fields);
    layout->addWidget(table_, 1);
    resize(1000, 540);

    onClicked(button(kQuery), [this] { query(); });
    onClicked(button(kPrint), [this] { print(); });
    onClicked(button(kExport), [this] { exportRows(); });
    connect(button(kClose), &QPushButton::clicked, this, &QWidget::close);
    onEnter(number_, [this] { guarded([this] { lookUpEmployee(); }, this); });
    installEnterMovesFocus(this);
    closeOnEscape(this);

    guarded(
        [this] {
            const Period p = AccountingPeriod();
            from_->setDate(p.start);
            to_->setDate(p.end);
        },
        this);
}

QPushButton* Tkaoqindatefrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

void Tkaoqindatefrm::lookUpEmployee()
{
    const procs::Employee e = procs::employee(db::Connection::main(), number_->text().trimmed());
    name_->setText(e.found ? e.name.trimmed() : QString());
    // For an unknown number both name and department are cleared; the department text is later
    // passed into the cells, the report and the sheet.
    dept_->setText(e.found ? e.dept.trimmed() : QString());
}

bool Tkaoqindatefrm::query()
{
    // The untrimmed text reaches the procedure, and a number typed without pressing Enter is still
    // queried, even though name and department may come from an earlier lookup.
    const QString number = number_->text();
    if (number.trimmed().isEmpty()) {
        msg::info(QStringLiteral("请输入员工编号"), QStringLiteral("提示信息"), this);
        number_->setFocus();
        return false;
    }
    return guarded(
        [&] {
            rows_ = procs::sp_personeldate(db::Connection::main(), from_->date().startOfDay(),
                                           endOfDay(to_->date()), number);
            // The department passed with the rows is the box's text, so it reflects the last
            // lookup rather than anything read in this query.
            table_->setRows(attendancerows::personalDayCells(rows_, dept_->text()),
                            QStringLiteral("共 %1 天").arg(rows_.size()));
        },
        this);
}

void Tkaoqindatefrm::print()
{
    // With no rows, hasRows stops the preview here.
    if (!hasRows(rows_.size(), kNothingToPrint, this)) return;
    report::preview(
        report::layout(attendancerows::personalDayReport(
            rows_, dept_->text(), attendancerows::periodLine(from_->date(), to_->date()),
            companyName(), QDate::currentDate())),
        this);
}

void Tkaoqindatefrm::exportRows()
{
    if (!hasRows(rows_.size(), kNothingToExport, this)) return;
    // Export passes the same dept_ text that the cells were built with.
    xlsx::exportAndOpen(attendancerows::personalDaySheet(rows_, dept_->text()), kTitle, this);
}
