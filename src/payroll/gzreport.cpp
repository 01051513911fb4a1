/*
 * Shows the pay sheet of one period as a grid of PayRow values loaded through sp_gongzitongji. The
 * flat argument picks the run: 0 is used by 重新统计, whose question says it recomputes and saves, and
 * for a month never stored; 1 is used for a stored month and by 查找; 2 is used by 离职员工. rows_ holds
 * the rows last loaded, and the model mirrors it through kColumns. load replaces both only when
 * the call succeeds, and edit replaces one row with what the dialog saved. Prints are built from
 * rows_, or per employee from a cover page and the piece lines of the period.
 */
#include "payroll/gzreport.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/listreport.h"
#include "common/messages.h"
#include "common/output.h"
#include "common/screenkit.h"
#include "payroll/editwage.h"
#include "payroll/sheetprints.h"
#include "server/paydetailprocs.h"
#include "server/payperiod.h"
#include "server/paysheetprocs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace payroll {

namespace {

using procs::PayRow;

// One grid column: its header and, for money columns, the PayRow member to show. fill and showRow
// walk the table in order, so cells line up with the headers.
struct GridColumn {
    const char* caption;
    Money PayRow::*member;  // null for the text columns
};

// The first three entries are the text columns that fill writes by hand, so the money columns
// begin at model column 3, which showRow relies on.
const GridColumn kColumns[] = {
    {"员工编号", nullptr},          {"员工姓名", nullptr},           {"职位编号", nullptr},
    {"底薪", &PayRow::underwage},   {"计件工资", &PayRow::wage},     {"时薪", &PayRow::timewage},
    {"加班补贴", &PayRow::outwage}, {"夜餐补贴", &PayRow::yecan},    {"全勤奖", &PayRow::fullwage},
    {"提成", &PayRow::cticheng},    {"年终奖", &PayRow::yearsave},   {"旷工", &PayRow::kuanggong},
    {"高温", &PayRow::gaowen},      {"共计工资", &PayRow::gjgongzi}, {"餐费", &PayRow::lunch},
    {"住宿费", &PayRow::zhushu},    {"管理费", &PayRow::manage},     {"奖罚", &PayRow::fire},
    {"实发工资", &PayRow::TOTAL},
};

}  // namespace

Tgzreportfrm::Tgzreportfrm(const Period& period, QWidget* parent) : QWidget(parent), period_(period)
{
    setObjectName(QStringLiteral("gzreportfrm"));
    setWindowTitle(QStringLiteral("员工工资报表"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    auto* tools = new QHBoxLayout;
    layout->addLayout(tools);
    for (const char* caption :
         {"查  找", "离职员工", "重新统计", "明细打印", "修 改", "打 印", "打印二", "关闭窗体"})
        buttons_ << addButton(tools, QString::fromUtf8(caption), this);
    tools->addStretch();

    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    top->addWidget(new QLabel(QStringLiteral("部门名称"), this));
    dept_ = new QComboBox(this);
    dept_->setMinimumWidth(140);
    // The empty first entry, with null data, stands for all departments; chosenDeptId turns it
    // into nothing.
    dept_->addItem(QString(), QVariant());
    guarded(
        [this] {
            db::Query q(QStringLiteral("SELECT deptid, deptname FROM dept ORDER BY deptid"));
            q.exec();
            while (q.next())
                dept_->addItem(q.value(1).toString().trimmed(), q.value(0).toString().trimmed());
        },
        this);
    top->addWidget(dept_);
    top->addSpacing(20);
    top->addWidget(new QLabel(QStringLiteral("统计时间"), this));
    start_ = new QLabel(procs::periodText(period_.start), this);
    top->addWidget(start_);
    top->addWidget(new QLabel(QStringLiteral("到"), this));
    end_ = new QLabel(procs::periodText(period_.end), this);
    top->addWidget(end_);
    top->addStretch();

    model_ = new QStandardItemModel(this);
    QStringList headers;
    for (const GridColumn& c : kColumns) headers << QString::fromUtf8(c.caption);
    model_->setHorizontalHeaderLabels(headers);
    grid_ = listGrid(this, model_);
    // 职位编号 (column 2) is filled but hidden.
    grid_->setColumnHidden(2, true);
    layout->addWidget(grid_, 1);
    auto* bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    warning_ = new QLabel(this);
    bottom->addWidget(warning_, 1);
    footer_ = new QLabel(this);
    footer_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bottom->addWidget(footer_);

    onClicked(button(QStringLiteral("查  找")), [this] { find(); });
    onClicked(button(QStringLiteral("离职员工")), [this] { leftEmployees(); });
    onClicked(button(QStringLiteral("重新统计")), [this] { recompute(); });
    onClicked(button(QStringLiteral("明细打印")), [this] { printDetail(); });
    onClicked(button(QStringLiteral("修 改")), [this] { edit(); });
    onClicked(button(QStringLiteral("打 印")), [this] { printSheet(false); });
    onClicked(button(QStringLiteral("打印二")), [this] { printSheet(true); });
    onClicked(button(QStringLiteral("关闭窗体")), [this] { close(); });
    connect(grid_, &QTableView::doubleClicked, this, [this] { edit(); });
    closeOnEscape(this);
    // rows_ is still empty here, so the grid starts empty and the footer shows the total of no
    // rows; the opener calls load to fill it.
    fill();
}

QPushButton* Tgzreportfrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

int Tgzreportfrm::currentRow() const
{
    const int r = grid_->currentIndex().row();
    // Gives −1 when nothing is selected or the index falls outside rows_, so callers can index
    // rows_ after checking only for −1.
    return r >= 0 && r < rows_.size() ? r : -1;
}

std::optional<QString> Tgzreportfrm::chosenDeptId() const
{
    const QString id = dept_->currentData().toString();
    if (id.isEmpty()) return std::nullopt;
    return id;
}

bool Tgzreportfrm::load(int flat)
{
    QList<PayRow> rows;
    const bool ok = guarded(
        [&] {
            rows = procs::sp_gongzitongji(db::Connection::main(), flat, period_, chosenDeptId());
        },
        this);
    if (!ok) return false;  // the grid keeps what it showed
    // attendance starts true, so if its check fails no warning is shown.
    bool attendance = true;
    guarded([&] { attendance = procs::attendanceInPeriod(db::Connection::main(), period_); }, this);
    warning_->setText(attendance ? QString()
                                 : QStringLiteral("统计期间没有考勤记录，加班补贴、全勤奖和旷工未按"
                                                  "考勤计算"));
    // rows_ and the grid change only after a successful load.
    rows_ = rows;
    fill();
    return true;
}

void Tgzreportfrm::find()
{
    // 查找 requires a department and then loads with flat 1 for it alone.
    if (!chosenDeptId()) {
        msg::info(QStringLiteral("请选怎部门名称"), QStringLiteral("提示信息"), this);
        return;
    }
    load(1);
}

void Tgzreportfrm::leftEmployees()
{
    // 离职员工 uses the department choice too, but does not require one.
    load(2);
}

void Tgzreportfrm::recompute()
{
    int edited = 0;
    if (!guarded(
            [&] {
                // Rows already corrected through the pay-slip edit are counted by the chosen
                // department's name (not its id), or across all departments when none is chosen.
                // If counting does not complete, nothing is recomputed.
                edited = procs::editedRows(db::Connection::main(), procs::payYear(period_),
                                           procs::payMonth(period_),
                                           chosenDeptId() ? dept_->currentText() : QString());
            },
            this))
        return;
    QString question = QStringLiteral("重新统计将按统计期间的数据重新计算并保存工资表。");
    // With 3 edited rows, the question adds that 3 records will be replaced; with 0, it only asks
    // whether to continue.
    if (edited > 0)
        question +=
            QStringLiteral("已用工资单修改更正的 %1 条记录将被重新计算的数据替换，").arg(edited);
    question += QStringLiteral("是否继续？");
    if (!msg::ask(question, QStringLiteral("询问"), this)) return;
    load(0);
}

void Tgzreportfrm::fill()
{
    // The grid is rebuilt from rows_ each time, and the footer sums TOTAL (实发工资) over all rows.
    model_->removeRows(0, model_->rowCount());
    Money total;
    for (const PayRow& r : rows_) {
        QList<QStandardItem*> items;
        items << new QStandardItem(r.personnelid) << new QStandardItem(r.personnelname)
              << new QStandardItem(QString::number(r.zhiweiid));
        for (const GridColumn& c : kColumns) {
            if (!c.member) continue;
            // Money values show two decimals and are right-aligned.
            auto* item = new QStandardItem((r.*c.member).toString(2));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        model_->appendRow(items);
        total += r.TOTAL;
    }
    footer_->setText(QStringLiteral("实发工资合计：%1").arg(procs::yuan(total)));
}

void Tgzreportfrm::showRow(int r)
{
    // Rewrites only the money cells of one row, starting at column 3. The footer is summed again
    // over every row because this row's TOTAL may have changed.
    int column = 3;
    for (const GridColumn& c : kColumns) {
        if (!c.member) continue;
        model_->item(r, column++)->setText((rows_[r].*c.member).toString(2));
    }
    Money total;
    for (const PayRow& row : rows_) total += row.TOTAL;
    footer_->setText(QStringLiteral("实发工资合计：%1").arg(procs::yuan(total)));
}

void Tgzreportfrm::edit()
{
    const int r = currentRow();
    if (r < 0) return;
    Teditwagefrm dialog(
        rows_[r], [this](const PayRow& row) { printDetailOf(row); }, this);
    dialog.exec();
    // Closing the dialog without a save leaves the row and the grid untouched.
    if (!dialog.saved()) return;
    // What was stored, not what was typed after the last save and then abandoned.
    rows_[r] = dialog.savedRow();
    showRow(r);
}

void Tgzreportfrm::printSheet(bool second)
{
    // An empty sheet prints nothing; 打印二 passes second = true to sheetReport.
    if (rows_.isEmpty()) return;
    report::preview(report::layout(sheetReport(rows_, second, companyName(), QDate::currentDate())),
                    this);
}

void Tgzreportfrm::printDetail()
{
    const int r = currentRow();
    if (r < 0) return;
    printDetailOf(rows_[r]);
}

void Tgzreportfrm::printDetailOf(const PayRow& row)
{
    // The cover and the piece-rate slip are asked for separately, so declining the cover still
    // allows the slip.
    if (msg::ask(QStringLiteral("是否打印封面"), QStringLiteral("询问"), this, true))
        report::preview(coverPage(row), this);
    if (!msg::ask(QStringLiteral("是否工资明细"), QStringLiteral("询问"), this, true)) return;
    QList<procs::PieceLine> lines;
    if (!guarded(
            [&] {
                // Piece lines are read for the sheet's whole period and this employee only; if the
                // read fails, no slip is shown.
                lines = procs::sp_fpdetail(db::Connection::main(), period_.start, period_.end,
                                           row.personnelid);
            },
            this))
        return;
    report::preview(pieceSlip(row, lines), this);
}

}  // namespace payroll
