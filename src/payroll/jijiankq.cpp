/*
 * Lists the rows of the tempjjkq work table, sorted by kind, department, employee and day. prepare
 * runs procs::pieceAttendanceCheck for the dates in the period boxes and the chosen department. It
 * sets status_ when attendance is missing or ends before the pay period's last day. listReport
 * repeats that note in the printed header. The department box feeds only the check, while the kind
 * box filters the listed rows, and the destructor drops the check's work table.
 */
#include "payroll/jijiankq.h"

#include "common/db.h"
#include "common/guard.h"
#include "server/paydetailprocs.h"
#include "server/payperiod.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>

namespace payroll {

Tjijiankqfrm::Tjijiankqfrm(QWidget* parent)
    : ListScreen(QStringLiteral("jijiankqfrm"), QStringLiteral("计件考勤核对"), parent)
{
    setStatement(
        QStringLiteral("SELECT * FROM tempjjkq WHERE {filter} ORDER BY kind, deptname, "
                       "personnelid, pdate"));
    setPeriod(QString());

    // Item 0, 全部部门, stands for every department: prepare passes an empty name for it.
    dept_ = new QComboBox(this);
    dept_->setMinimumWidth(140);
    dept_->addItem(QStringLiteral("全部部门"));
    guarded(
        [this] {
            // Distinct non-null names taken from dept itself, in name order, so a department is
            // offered even when the result has no rows for it.
            db::Query q(
                QStringLiteral("SELECT deptname FROM dept WHERE deptname IS NOT NULL "
                               "GROUP BY deptname ORDER BY deptname"));
            q.exec();
            while (q.next()) dept_->addItem(q.value(0).toString().trimmed());
        },
        this);
    addControl(QStringLiteral("部门"), dept_);

    kind_ = new QComboBox(this);
    // 全部 carries no data; each kind item carries its CheckKind as an int, which the condition
    // binds as :v against the kind column.
    kind_->addItem(QStringLiteral("全部"));
    for (procs::CheckKind k :
         {procs::CheckKind::PieceWithoutAttendance, procs::CheckKind::AttendanceWithoutPiece,
          procs::CheckKind::UnknownEmployee})
        kind_->addItem(procs::checkKindText(k), int(k));
    addCondition(QStringLiteral("类型"), kind_, QStringLiteral("kind = :v"),
                 [this] { return kind_->currentData(); });

    // Money columns are shown with four places.
    setMoneyPlaces(4);
    setColumns({{QStringLiteral("kindname"), QStringLiteral("类型")},
                {QStringLiteral("deptname"), QStringLiteral("部门")},
                {QStringLiteral("personnelid"), QStringLiteral("员工编号")},
                {QStringLiteral("personnelname"), QStringLiteral("姓名")},
                {QStringLiteral("pdate"), QStringLiteral("日期"), ColumnKind::Date},
                {QStringLiteral("records"), QStringLiteral("记录数"), ColumnKind::Count, true},
                {QStringLiteral("pieces"), QStringLiteral("件数"), ColumnKind::Count, true},
                {QStringLiteral("money"), QStringLiteral("计件金额"), ColumnKind::Money, true},
                {QStringLiteral("minutes"), QStringLiteral("出勤分钟"), ColumnKind::Count, true}});

    status_ = new QLabel(this);
    // The status note is added below the list only when the screen's layout is a box layout.
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->addWidget(status_);
}

Tjijiankqfrm::~Tjijiankqfrm()
{
    // The work table goes with the screen; a connection already closed has lost it anyway.
    db::Connection& c = db::Connection::main();
    // No drop is attempted on a closed or lost connection, and a failing drop is swallowed so the
    // destructor never throws.
    if (!c.isOpen() || c.isLost()) return;
    try {
        c.dropTempTable(procs::checkTable());
    } catch (const db::DbError&) {
    }
}

void Tjijiankqfrm::prepare()
{
    const Period period{fromBox()->date(), toBox()->date()};
    // Index 0 means all departments and is passed as an empty name.
    const QString dept = dept_->currentIndex() > 0 ? dept_->currentText() : QString();
    // Cleared before the check, so a check that throws leaves no note from an earlier run.
    status_->clear();
    const procs::CheckResult r = procs::pieceAttendanceCheck(db::Connection::main(), period, dept);
    const procs::PayDays days = procs::payDays(period);
    // An invalid attendanceUntil means no attendance was processed at all; a date before days.last
    // means only part of the pay days were. Otherwise no note is shown.
    if (!r.attendanceUntil.isValid())
        status_->setText(QStringLiteral("考勤尚未处理：只核对了员工编号"));
    else if (r.attendanceUntil < days.last)
        status_->setText(QStringLiteral("考勤只处理到 %1")
                             .arg(r.attendanceUntil.toString(QStringLiteral("yyyy-MM-dd"))));
}

report::ListReport Tjijiankqfrm::listReport() const
{
    report::ListReport r = ListScreen::listReport();
    r.title = QStringLiteral("计件考勤核对表");
    // The header prints the pay days that payDays derives from the boxes, rather than the box
    // dates themselves.
    const procs::PayDays days = procs::payDays({fromBox()->date(), toBox()->date()});
    r.headerLines << (QStringLiteral("计入 %1 至 %2 的记录\t部门：%3")
                          .arg(days.first.toString(QStringLiteral("yyyy-MM-dd")),
                               days.last.toString(QStringLiteral("yyyy-MM-dd")),
                               dept_->currentText()));
    if (!status_->text().isEmpty()) r.headerLines << status_->text();
    r.landscape = true;
    return r;
}

}  // namespace payroll
