/*
 * Lists the pieces shipped per order between two dates, where the start day counts and the end day
 * does not. The same list can be approved or un-approved order by order. The SQL groups salecloth
 * shipments by order joined to the zhdan header. Two date conditions bound the rows, and a label
 * under the grid, refreshed whenever either box changes, spells out the days counted. listReport
 * reuses that label's wording and renames the quantity column for print.
 */
#include "production/zuohuotg.h"

#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/screenkit.h"
#include "server/documentprocs.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace production {

namespace {

// The day format shared by the status label and the printed header.
const QString kDay = QStringLiteral("yyyy-MM-dd");

}  // namespace

TzuohuotgFrm::TzuohuotgFrm(QWidget* parent)
    : ListScreen(QStringLiteral("zuohuotgFrm"), QStringLiteral("月走货量统计"), parent)
{
    setStatement(QStringLiteral(
        "SELECT salecloth.makeid, zhdan.makeidname, zhdan.makeidtotal, SUM(salecloth.sales) AS "
        "sales FROM salecloth, zhdan WHERE zhdan.makeid = salecloth.makeid AND {filter} GROUP BY "
        "salecloth.makeid, zhdan.makeidname, zhdan.makeidtotal ORDER BY salecloth.makeid"));
    // Both boxes start at today, unless AccountingPeriod supplies the current period.
    Period period{QDate::currentDate(), QDate::currentDate()};
    guarded([&] { period = AccountingPeriod(); }, this);
    start_ = dateBox(this, period.start);
    end_ = dateBox(this, period.end);
    // The end day is not counted: the two dates are conditions of their own, not a period
    // (a period includes its end day). Bound as day texts, which compare right with dates stored
    // with or without a time of day.
    addCondition(QStringLiteral("统计开始时间"), start_, QStringLiteral("salecloth.saledate >= :v"),
                 [this] { return QVariant(start_->date()); });
    // The strict "<" is what leaves the end day out. For an end of D, shipments dated D go to the
    // next period.
    addCondition(QStringLiteral("统计结束时间"), end_, QStringLiteral("salecloth.saledate < :v"),
                 [this] { return QVariant(end_->date()); });
    // Column names match the SELECT aliases, and the sales alias is the per-order SUM of shipped
    // pieces.
    setColumns({{QStringLiteral("makeid"), QStringLiteral("制单编号")},
                {QStringLiteral("makeidname"), QStringLiteral("制单名称")},
                {QStringLiteral("makeidtotal"), QStringLiteral("总件数"), ColumnKind::Count},
                {QStringLiteral("sales"), QStringLiteral("当月走货量"), ColumnKind::Count, true}});

    button(Role::Query)->setText(QStringLiteral("查 询"));
    button(Role::Print)->setText(QStringLiteral("打 印"));
    QPushButton* approveButton = addButton(QStringLiteral("审核"));
    QPushButton* revokeButton = addButton(QStringLiteral("反审核"));
    onClicked(approveButton, [this] { approve(true); });
    onClicked(revokeButton, [this] { approve(false); });

    status_ = new QLabel(this);
    // The label is only added if the screen's layout is a box layout; otherwise it is created
    // without being placed.
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->addWidget(status_);
    connect(start_, &QDateEdit::dateChanged, this, &TzuohuotgFrm::showStatus);
    connect(end_, &QDateEdit::dateChanged, this, &TzuohuotgFrm::showStatus);
    // Fills the label for the preset dates, since dateChanged does not fire for the initial
    // values.
    showStatus();
}

QString TzuohuotgFrm::statusText(const QDate& start, const QDate& end)
{
    // For an end day D the text shows D−1 as the last day counted and D as excluded. When start
    // equals end, the "last day" falls before the start.
    return QStringLiteral("计入 %1 至 %2 的走货（不含 %3）")
        .arg(start.toString(kDay), end.addDays(-1).toString(kDay), end.toString(kDay));
}

void TzuohuotgFrm::showStatus()
{
    status_->setText(statusText(start_->date(), end_->date()));
}

void TzuohuotgFrm::approve(bool approved)
{
    // Uses the grid's current index rather than a selection, so a focused cell is enough.
    const QModelIndex current = grid()->selectionModel()->currentIndex();
    if (!current.isValid()) return;
    const QString makeid = text(current.row(), QStringLiteral("makeid")).trimmed();
    // Rows with a blank order number are skipped without asking anything.
    if (makeid.isEmpty()) return;
    const QString question =
        approved ? QStringLiteral("是否审核该单据") : QStringLiteral("是否撤消审核该单据");
    if (!msg::ask(question, QStringLiteral("询问"), this)) return;
    // Runs only after a yes, and nothing is re-queried afterwards, so the list does not show the
    // new state.
    guarded([&] { procs::setApproved(db::Connection::main(), makeid, approved); }, this);
}

report::ListReport TzuohuotgFrm::listReport() const
{
    report::ListReport r = ListScreen::listReport();
    r.title = QStringLiteral("月走货量报表");
    r.headerLines << statusText(start_->date(), end_->date());
    // The rename is tied to position 3 (sales), and only when the layout still has exactly the
    // four columns set up in the constructor.
    if (r.columns.size() == 4) r.columns[3].caption = QStringLiteral("走货件数");
    // The summary text repeats the on-screen caption, so it is swapped to match the printed
    // column.
    r.summary.replace(QStringLiteral("当月走货量"), QStringLiteral("走货件数"));
    return r;
}

}  // namespace production
