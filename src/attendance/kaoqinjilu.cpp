/*
 * Lists employees' daily attendance rows for a period chosen either by year and month or by two
 * dates, for one department, all departments or one employee. Both query buttons go through run.
 * run first turns the year and month into the accounting period by writing it into the date boxes.
 * It then calls SP_kaoqin inside a transaction and commits before showing rows_. print and
 * exportRows read rows_ from the last successful query.
 */
#include "attendance/kaoqinjilu.h"

#include "attendance/attendancerows.h"
#include "attendance/processingcommon.h"
#include "attendance/resulttable.h"
#include "attendance/scheduledialog.h"
#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/output.h"
#include "common/screenkit.h"
#include "server/pieceprocs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString kDept = QStringLiteral("部门统计");
const QString kPerson = QStringLiteral("个人统计");
const QString kPrint = QStringLiteral("报表打印");
const QString kExport = QStringLiteral("报表导出");
const QString kClose = QStringLiteral("关  闭");
const QString kTitle = QStringLiteral("员工考勤数据");
}  // namespace

TkaoqinjiluFrm::TkaoqinjiluFrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("kaoqinjiluFrm"));
    setWindowTitle(kTitle);

    auto* tools = new QHBoxLayout;
    for (const QString& caption : {kDept, kPerson, kPrint, kExport, kClose})
        buttons_ << addButton(tools, caption, this);
    tools->addStretch();

    year_ = new QComboBox(this);
    year_->setEditable(true);
    // Year and month are editable, so their text can be anything typed; takePeriod checks it only
    // when 按年月 is checked.
    year_->addItems(ScheduleDialog::yearChoices(QDate::currentDate().year()));
    month_ = new QComboBox(this);
    month_->setEditable(true);
    for (int m = 1; m <= 12; ++m) month_->addItem(QString::number(m));
    byMonth_ = new QRadioButton(QStringLiteral("按年月"), this);
    byDates_ = new QRadioButton(QStringLiteral("按时间"), this);
    byMonth_->setChecked(true);
    from_ = dateBox(this);
    to_ = dateBox(this);
    dept_ = new QComboBox(this);
    dept_->setMinimumWidth(140);
    allDepts_ = new QCheckBox(QStringLiteral("全部部门"), this);
    number_ = new QLineEdit(this);
    number_->setMaxLength(20);
    name_ = new QLineEdit(this);
    name_->setReadOnly(true);

    auto* fields = new QGridLayout;
    // place puts a right-aligned label at the given column and its editor in the next one, with
    // the label linked to the editor as its buddy.
    const auto place = [this, fields](int row, int column, const QString& caption,
                                      QWidget* editor) {
        auto* label = new QLabel(caption, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(editor);
        fields->addWidget(label, row, column);
        fields->addWidget(editor, row, column + 1);
    };
    fields->addWidget(byMonth_, 0, 0);
    place(0, 1, QStringLiteral("年份"), year_);
    place(0, 3, QStringLiteral("月份"), month_);
    fields->addWidget(byDates_, 1, 0);
    place(1, 1, QStringLiteral("开始时间"), from_);
    place(1, 3, QStringLiteral("结束时间"), to_);
    place(2, 1, QStringLiteral("部门名称"), dept_);
    fields->addWidget(allDepts_, 2, 3, 1, 2);
    place(3, 1, QStringLiteral("员工编号"), number_);
    place(3, 3, QStringLiteral("姓名"), name_);
    fields->setColumnStretch(5, 1);

    table_ = new ResultTable(attendancerows::dayCaptions(), {3, 4}, this,
                             attendancerows::kDayNormalColumn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(fields);
    layout->addWidget(table_, 1);
    resize(960, 560);

    onClicked(button(kDept), [this] { deptQuery(); });
    onClicked(button(kPerson), [this] { personQuery(); });
    onClicked(button(kPrint), [this] { print(); });
    onClicked(button(kExport), [this] { exportRows(); });
    connect(button(kClose), &QPushButton::clicked, this, &QWidget::close);
    // Only byMonth_'s toggled signal is connected; the two radio buttons share a parent and are
    // therefore auto-exclusive, so choosing either one fires it.
    connect(byMonth_, &QRadioButton::toggled, this, [this] { updateMode(); });
    onEnter(number_, [this] { guarded([this] { lookUpEmployee(); }, this); });
    // The name is looked up on Enter and again on leaving the box, so a number typed and then
    // tabbed away from still shows its name.
    onLeave(number_, [this] { guarded([this] { lookUpEmployee(); }, this); });
    installEnterMovesFocus(this);
    closeOnEscape(this);

    guarded(
        [this] {
            fillDepartments(dept_);
            const Period p = AccountingPeriod();
            from_->setDate(p.start);
            to_->setDate(p.end);
            // Year and month are preselected from the end date of the accounting period, not from
            // today.
            year_->setCurrentText(QString::number(p.end.year()));
            month_->setCurrentText(QString::number(p.end.month()));
        },
        this);
    // Runs after the guarded block, so the enabled state matches 按年月 even when loading failed.
    updateMode();
}

QPushButton* TkaoqinjiluFrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

void TkaoqinjiluFrm::updateMode()
{
    const bool byMonth = byMonth_->isChecked();
    year_->setEnabled(byMonth);
    month_->setEnabled(byMonth);
    from_->setEnabled(!byMonth);
    to_->setEnabled(!byMonth);
}

void TkaoqinjiluFrm::lookUpEmployee()
{
    const procs::Employee e = procs::employee(db::Connection::main(), number_->text().trimmed());
    name_->setText(e.found ? e.name.trimmed() : QString());
}

bool TkaoqinjiluFrm::takePeriod()
{
    // In 按时间 mode the date boxes are used exactly as typed.
    if (!byMonth_->isChecked()) return true;
    bool yearOk = false;
    bool monthOk = false;
    const int year = year_->currentText().trimmed().toInt(&yearOk);
    const int month = month_->currentText().trimmed().toInt(&monthOk);
    // Any integer year is accepted, but the month must be 1 to 12, so "13" or an empty box shows
    // the hint and no query runs.
    if (!yearOk || !monthOk || month < 1 || month > 12) {
        msg::info(QStringLiteral("请输入完整年月"), QStringLiteral("提示信息"), this);
        return false;
    }
    const Period p = AccountingPeriodOfMonth(year, month);
    // Writing the period into the date boxes lets run read the dates the same way in both modes,
    // and the boxes keep showing the period that was used.
    from_->setDate(p.start);
    to_->setDate(p.end);
    return true;
}

bool TkaoqinjiluFrm::deptQuery()
{
    const bool everybody = allDepts_->isChecked();
    const QString dept = dept_->currentText().trimmed();
    if (!everybody && dept.isEmpty()) {
        msg::info(QStringLiteral("请选择部门"), QStringLiteral("提示信息"), this);
        return false;
    }
    // With 全部部门 checked, the department text is still passed along as it is, even when it is
    // empty.
    return run(everybody ? procs::Everyone : procs::OneDepartment, dept);
}

bool TkaoqinjiluFrm::personQuery()
{
    const QString number = number_->text();
    if (number.trimmed().isEmpty()) {
        msg::info(QStringLiteral("请输入员工编号"), QStringLiteral("提示信息"), this);
        number_->setFocus();
        return false;
    }
    return run(procs::OneEmployee, number);
}

bool TkaoqinjiluFrm::run(int flat, const QString& key)
{
    bool taken = false;
    // Stops either when takePeriod throws or when it refuses the input; in both cases the
    // procedure is not called.
    if (!guarded([&] { taken = takePeriod(); }, this) || !taken) return false;
    return guarded(
        [&] {
            db::Connection& c = db::Connection::main();
            // Matching writes what it found; the list is read back from it.
            db::Transaction tx(c);
            rows_ =
                procs::SP_kaoqin(c, flat, from_->date().startOfDay(), endOfDay(to_->date()), key);
            // The transaction is committed as soon as the procedure returns, before the table is
            // touched.
            tx.commit();
            table_->setRows(attendancerows::dayCells(rows_),
                            QStringLiteral("共 %1 条").arg(rows_.size()));
        },
        this);
}

void TkaoqinjiluFrm::print()
{
    if (!hasRows(rows_.size(), kNothingToPrint, this)) return;
    // The report is built from rows_ alone, without a period line.
    report::preview(
        report::layout(attendancerows::dayReport(rows_, companyName(), QDate::currentDate())),
        this);
}

void TkaoqinjiluFrm::exportRows()
{
    if (!hasRows(rows_.size(), kNothingToExport, this)) return;
    // The sheet also comes from rows_ only, so it matches the last query rather than the current
    // fields.
    xlsx::exportAndOpen(attendancerows::daySheet(rows_), kTitle, this);
}
