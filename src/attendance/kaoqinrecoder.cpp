/*
 * A window that lists raw punch records for one employee number or one department over a from/to
 * date range, preset to the accounting period. A query replaces rows_, and showRows rebuilds the
 * seven-column model from it. rows_ and the model are kept index for index, so deleting the
 * current grid row removes the same entry from both. Print and export work from rows_ and do
 * nothing but show a hint when it is empty.
 */
#include "attendance/kaoqinrecoder.h"

#include "attendance/processingcommon.h"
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
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// These captions both create the buttons and are passed to button() to find them again, so each
// caption must stay distinct.
const QString kPersonal = QStringLiteral("个人查询");
const QString kDept = QStringLiteral("部门查询");
const QString kDelete = QStringLiteral("删除");
const QString kPrint = QStringLiteral("打  印");
const QString kExport = QStringLiteral("导出exl");
const QString kClose = QStringLiteral("退  出");
// Title given to the spreadsheet export.
const QString kTitle = QStringLiteral("员工考勤原始记录");
}  // namespace

Tkaoqinrecoderfrm::Tkaoqinrecoderfrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("kaoqinrecoderfrm"));
    setWindowTitle(QStringLiteral("考勤原始记录查询"));

    dept_ = new QComboBox(this);
    dept_->setEditable(true);
    personnelid_ = new QLineEdit(this);
    personnelid_->setMaxLength(20);
    name_ = new QLineEdit(this);
    // Filled only by lookUpEmployee, never typed.
    name_->setReadOnly(true);
    from_ = dateBox(this);
    to_ = dateBox(this);

    auto* fields = new QGridLayout;
    addField(fields, 0, QStringLiteral("部门"), dept_, 3);
    addField(fields, 1, QStringLiteral("员工编号"), personnelid_, 3);
    addField(fields, 2, QStringLiteral("员工名称"), name_, 3);
    addField(fields, 3, QStringLiteral("时间 从"), from_, 3);
    addField(fields, 4, QStringLiteral("到"), to_, 3);

    // The seven columns match the seven texts that showRows appends for each punch, and column 5
    // holds the punch time.
    model_ = new QStandardItemModel(0, 7, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("员工编号"), QStringLiteral("姓名"),
                                       QStringLiteral("部门"), QStringLiteral("刷卡机号"),
                                       QStringLiteral("卡号"), QStringLiteral("刷卡时间"),
                                       QStringLiteral("来源")});
    grid_ = listGrid(this, model_);

    auto* tools = new QHBoxLayout;
    for (const QString& caption : {kPersonal, kDept, kDelete, kPrint, kExport, kClose})
        buttons_ << addButton(tools, caption, this);
    tools->addStretch();
    // autoDefault is off on every button, so Enter is left to the field handlers installed below.
    for (QPushButton* b : buttons_) b->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(fields);
    layout->addWidget(grid_, 1);
    resize(760, 500);

    onClicked(button(kPersonal), [this] { personalQuery(); });
    onClicked(button(kDept), [this] { deptQuery(); });
    onClicked(button(kDelete), [this] { deleteCurrent(); });
    onClicked(button(kPrint), [this] { print(); });
    onClicked(button(kExport), [this] { exportRows(); });
    connect(button(kClose), &QPushButton::clicked, this, &QWidget::close);
    onEnter(personnelid_, [this] { guarded([this] { lookUpEmployee(); }, this); });
    installEnterMovesFocus(this);
    closeOnEscape(this);

    // Departments are loaded and the dates preset inside guarded: the accounting period's start
    // becomes 时间 从 and its end becomes 到.
    guarded(
        [this] {
            fillDepartments(dept_);
            const Period p = AccountingPeriod();
            from_->setDate(p.start);
            to_->setDate(p.end);
        },
        this);
}

QPushButton* Tkaoqinrecoderfrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

void Tkaoqinrecoderfrm::lookUpEmployee()
{
    // The name is cleared first, so an empty or unknown number leaves 员工名称 blank.
    name_->clear();
    const QString id = personnelid_->text().trimmed();
    if (id.isEmpty()) return;
    const procs::Employee e = procs::employee(db::Connection::main(), id);
    if (e.found) name_->setText(e.name.trimmed());
}

bool Tkaoqinrecoderfrm::personalQuery()
{
    // A number of only spaces trims to empty and gets the warning, with focus sent back to the
    // field.
    const QString id = personnelid_->text().trimmed();
    if (id.isEmpty()) {
        msg::warning(QStringLiteral("请输入员工编号"), QStringLiteral("提示"), this);
        personnelid_->setFocus();
        return false;
    }
    return run(punches::Scope::Employee, id);
}

bool Tkaoqinrecoderfrm::deptQuery()
{
    // The department box is editable, so free text reaches here and is trimmed before the check.
    const QString dept = dept_->currentText().trimmed();
    if (dept.isEmpty()) {
        msg::warning(QStringLiteral("请输入部门名称"), QStringLiteral("提示"), this);
        dept_->setFocus();
        return false;
    }
    return run(punches::Scope::Department, dept);
}

bool Tkaoqinrecoderfrm::run(punches::Scope scope, const QString& key)
{
    return guarded(
        [&] {
            // rows_ is replaced only when rawPunches returns, and showRows then rebuilds the grid
            // from it.
            rows_ = punches::rawPunches(scope, key, punches::period(from_->date(), to_->date()));
            showRows();
        },
        this);
}

void Tkaoqinrecoderfrm::showRows()
{
    // The model is cleared and refilled from rows_ in order, so model row i is always rows_[i];
    // deleteCurrent relies on this.
    model_->removeRows(0, model_->rowCount());
    for (const punches::RawPunch& p : rows_) {
        QList<QStandardItem*> items;
        for (const QString& text :
             {p.personnelid, p.personnelname, p.deptname, p.clock, p.card,
              p.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), sourceText(p.source)})
            items << new QStandardItem(text);
        model_->appendRow(items);
    }
    // The punch time is the column read most: wide enough for its seconds.
    if (!rows_.isEmpty()) {
        // Only after at least one row does the time column get sized and the first row selected.
        grid_->resizeColumnToContents(5);
        grid_->selectRow(0);
    }
}

void Tkaoqinrecoderfrm::deleteCurrent()
{
    // currentIndex gives row -1 when nothing is current, and the bounds check rejects that case.
    const int row = grid_->currentIndex().row();
    if (rows_.isEmpty() || row < 0 || row >= rows_.size()) return;
    if (!msg::ask(QStringLiteral("是否要删除该考勤记录"), QStringLiteral("询问"), this)) return;
    // The record is deleted from the database first, then removed at the same index from rows_ and
    // the model so the two stay aligned.
    punches::deleteRawPunch(rows_.at(row));
    rows_.removeAt(row);
    model_->removeRow(row);
}

report::ListReport Tkaoqinrecoderfrm::listReport() const
{
    // The report is dated today, not with the queried period.
    return punches::rawPunchReport(rows_, companyName(), QDate::currentDate());
}

void Tkaoqinrecoderfrm::print()
{
    if (rows_.isEmpty()) {
        msg::info(QStringLiteral("没有可打印的记录"), QStringLiteral("提示信息"), this);
        return;
    }
    report::preview(report::layout(listReport()), this);
}

void Tkaoqinrecoderfrm::exportRows()
{
    if (rows_.isEmpty()) {
        msg::info(QStringLiteral("没有可导出的记录"), QStringLiteral("提示信息"), this);
        return;
    }
    // The file is written and opened with kTitle as its title.
    xlsx::exportAndOpen(punches::rawPunchSheet(rows_), kTitle, this);
}
