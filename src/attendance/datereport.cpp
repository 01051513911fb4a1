/*
 * A window for one day's attendance with three listings. 查询数据 recomputes the day for everybody and
 * lists all slots. Choosing a department lists that department's slots, and 异常数据 lists the
 * abnormal slots of one department or of all. Each listing goes through showRows, which keeps the
 * rows and title that 打印报表 and 导出exl then use. Printing and exporting therefore show the last
 * listing, and refuse while there is none. The rows reach the grid, the printed list and the sheet
 * through attendancerows.
 */
#include "attendance/datereport.h"

#include "attendance/attendancerows.h"
#include "attendance/processingcommon.h"
#include "attendance/resulttable.h"
#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/output.h"
#include "common/screenkit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kQuery = QStringLiteral("查询数据");
const QString kAbnormal = QStringLiteral("异常数据");
const QString kPrint = QStringLiteral("打印报表");
const QString kExport = QStringLiteral("导出exl");
const QString kClose = QStringLiteral("关  闭");
const QString kDayTitle = QStringLiteral("考勤日统计报表");
const QString kAbnormalTitle = QStringLiteral("考勤异常数据");
// Any text: the procedures ignore the name when they work for everybody.
const QString kEverybody = QStringLiteral("dd");
}  // namespace

Tdatereportfrm::Tdatereportfrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("datereportfrm"));
    setWindowTitle(kDayTitle);

    auto* tools = new QHBoxLayout;
    // The buttons are kept in caption order and found again by caption through button(), so each
    // caption constant must stay unique.
    for (const QString& caption : {kQuery, kAbnormal, kPrint, kExport, kClose})
        buttons_ << addButton(tools, caption, this);
    tools->addStretch();

    date_ = ::dateBox(this);
    dept_ = new QComboBox(this);
    dept_->setMinimumWidth(140);
    allDepts_ = new QCheckBox(QStringLiteral("全部部门"), this);
    auto* fields = new QGridLayout;
    addField(fields, 0, QStringLiteral("统计时间"), date_, 3);
    addField(fields, 1, QStringLiteral("部门名称"), dept_, 3);
    fields->addWidget(allDepts_, 0, 4);
    fields->setColumnStretch(5, 1);

    // Captions and cells both use withNumber true, so the grid's columns line up with slotCells.
    table_ = new ResultTable(attendancerows::slotCaptions(true),
                             {attendancerows::slotMinutesColumn(true)}, this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(fields);
    layout->addWidget(table_, 1);
    resize(900, 520);

    onClicked(button(kQuery), [this] { query(); });
    onClicked(button(kAbnormal), [this] { abnormal(); });
    onClicked(button(kPrint), [this] { print(); });
    onClicked(button(kExport), [this] { exportRows(); });
    connect(button(kClose), &QPushButton::clicked, this, &QWidget::close);
    // activated fires only on a user's choice, so filling the list in fillDepartments does not
    // trigger a listing.
    connect(dept_, &QComboBox::activated, this, [this] { showDepartment(); });
    closeOnEscape(this);

    guarded([this] { fillDepartments(dept_); }, this);
}

QPushButton* Tdatereportfrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

bool Tdatereportfrm::query()
{
    return guarded(
        [this] {
            db::Connection& c = db::Connection::main();
            const QDate day = date_->date();
            const QDateTime from = day.startOfDay();
            // The day spans from its midnight to the next day's midnight.
            const QDateTime until = day.addDays(1).startOfDay();
            {
                // Matching and minutes stand or fall together.
                db::Transaction tx(c);
                procs::computeKaoqin(c, procs::Everyone, from, until, kEverybody);
                procs::computeKaoqintongji(c, procs::Everyone, from, until, kEverybody);
                tx.commit();
            }
            // The listing asks for the single day by passing its start as both bounds.
            showRows(procs::SP_kaoqintongji(c, procs::Everyone, kEverybody, from, from), kDayTitle);
        },
        this);
}

bool Tdatereportfrm::showDepartment()
{
    const QString dept = dept_->currentText().trimmed();
    // An empty department, for instance when the list is empty, shows nothing and returns false.
    if (dept.isEmpty()) return false;
    return guarded(
        [&] {
            const QDateTime day = date_->date().startOfDay();
            showRows(procs::SP_kaoqintongji(db::Connection::main(), procs::OneDepartment, dept, day,
                                            day),
                     kDayTitle);
        },
        this);
}

bool Tdatereportfrm::abnormal()
{
    const bool everybody = allDepts_->isChecked();
    const QString dept = dept_->currentText().trimmed();
    // With 全部部门 unchecked a department is required; with it checked, the department box is
    // ignored.
    if (!everybody && dept.isEmpty()) {
        msg::info(QStringLiteral("请选择部门"), QStringLiteral("提示信息"), this);
        return false;
    }
    return guarded(
        [&] {
            const QDateTime day = date_->date().startOfDay();
            showRows(procs::sp_outdate(db::Connection::main(),
                                       everybody ? procs::Everyone : procs::OneDepartment,
                                       everybody ? kEverybody : dept, day, day),
                     kAbnormalTitle);
        },
        this);
}

void Tdatereportfrm::showRows(const QList<procs::AttendanceSlot>& rows, const QString& title)
{
    // Print and export use rows_ and title_, so they always match what the grid shows.
    rows_ = rows;
    title_ = title;
    table_->setRows(attendancerows::slotCells(rows_, true), attendancerows::slotFooter(rows_));
}

void Tdatereportfrm::print()
{
    // The period line uses the date box's current day as both ends.
    if (!hasRows(rows_.size(), kNothingToPrint, this)) return;
    const QDate day = date_->date();
    report::preview(report::layout(attendancerows::slotReport(rows_, title_,
                                                              attendancerows::periodLine(day, day),
                                                              companyName(), QDate::currentDate())),
                    this);
}

void Tdatereportfrm::exportRows()
{
    if (!hasRows(rows_.size(), kNothingToExport, this)) return;
    // The sheet and the exported file are both named by title_, so daily and abnormal exports
    // carry different names.
    xlsx::exportAndOpen(attendancerows::slotSheet(rows_, title_), title_, this);
}
