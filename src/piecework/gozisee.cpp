/*
 * Lists the piece-rate records of a period and lets them be deleted or corrected. The constructor
 * loads the departments and presets the dates, and query turns the filter boxes into a
 * WageReviewModel::Filter for setFilter, then selects the first row. deleteCurrent and editCurrent
 * act on the model record at the grid's current row. Each then calls requery, which runs query
 * again and, after a correction, selects the record by its new process number.
 */
#include "piecework/gozisee.h"

#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/screenkit.h"
#include "common/screenregistry.h"
#include "piecework/goziedit.h"
#include "piecework/wagereviewmodel.h"
#include "server/pieceprocs.h"
#include "server/wageprocs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Compared with the combo's text in query, so a department with this exact name would be treated
// as all departments.
const QString kAllDepts = QStringLiteral("全部");

}  // namespace

Tgoziseefrm::Tgoziseefrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("goziseefrm"));
    setWindowTitle(QStringLiteral("工资修改查看"));

    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("工资单修改"));

    personnelid_ = new QLineEdit(page);
    personnelid_->setMaxLength(50);
    name_ = new QLineEdit(page);
    dept_ = new QComboBox(page);
    from_ = dateBox(page);
    to_ = dateBox(page);
    auto* filters = new QGridLayout;
    addField(filters, 0, QStringLiteral("员工号："), personnelid_, 3);
    addField(filters, 1, QStringLiteral("姓名："), name_, 3);
    addField(filters, 2, QStringLiteral("部  门："), dept_, 3);
    addField(filters, 3, QStringLiteral("从："), from_, 3);
    addField(filters, 4, QStringLiteral("到："), to_, 3);

    auto* tools = new QHBoxLayout;
    for (const char* caption : {"查询", "删除", "修改", "修改记录", "关闭"})
        buttons_ << addButton(tools, QString::fromUtf8(caption), page);
    tools->addStretch();

    model_ = new WageReviewModel(this);
    grid_ = listGrid(page, model_);

    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(filters);
    pageLayout->addLayout(tools);
    pageLayout->addWidget(grid_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    resize(900, 560);

    // The departments, "全部" first and chosen.
    dept_->addItem(kAllDepts);
    // Runs outside guarded, so a database error here leaves the constructor.
    db::Query depts(QStringLiteral("SELECT DISTINCT deptname FROM dept ORDER BY deptname"));
    depts.exec();
    while (depts.next()) dept_->addItem(depts.value(0).toString());
    // Index 0 is 全部, which was added first.
    dept_->setCurrentIndex(0);

    // Both dates start at the accounting period's first and last day.
    const Period period = AccountingPeriod();
    from_->setDate(period.start);
    to_->setDate(period.end);

    // Enter moves through 员工号, 姓名, 部门, 从 and 到 in turn, and Enter in 到 runs the query.
    onEnter(personnelid_, [this] {
        lookUpEmployee();
        name_->setFocus();
    });
    onEnter(name_, [this] { dept_->setFocus(); });
    onEnter(dept_, [this] { from_->setFocus(); });
    onEnter(from_, [this] { to_->setFocus(); });
    onEnter(to_, [this] { query(); });

    onClicked(button(QStringLiteral("查询")), [this] { query(); });
    onClicked(button(QStringLiteral("删除")), [this] { deleteCurrent(); });
    onClicked(button(QStringLiteral("修改")), [this] { editCurrent(); });
    onClicked(button(QStringLiteral("修改记录")), [this] { openLog(); });
    connect(button(QStringLiteral("关闭")), &QPushButton::clicked, this, &QWidget::close);
    connect(grid_, &QTableView::doubleClicked, this,
            [this] { guarded([this] { editCurrent(); }, this); });
}

Tgoziseefrm::~Tgoziseefrm() = default;

QPushButton* Tgoziseefrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

void Tgoziseefrm::lookUpEmployee()
{
    // An unknown number leaves the name and department as they were.
    const procs::Employee e = procs::employee(db::Connection::main(), personnelid_->text());
    if (!e.found) return;
    name_->setText(e.name);
    // No department is chosen when the employee's is not listed.
    dept_->setCurrentIndex(dept_->findText(e.dept));
}

bool Tgoziseefrm::query()
{
    WageReviewModel::Filter filter;
    filter.from = from_->date();
    filter.to = to_->date();
    // With "全部" the list holds every employee of the period, whatever number is typed.
    if (dept_->currentText() != kAllDepts) {
        // The number is applied only together with a department, and the name box is never part of
        // the filter. When no department is chosen, the combo's text is empty and is passed on as
        // the department.
        filter.personnelid = personnelid_->text().trimmed();
        filter.dept = dept_->currentText();
    }
    // Only DbError is caught here; any other exception goes on to the caller.
    try {
        model_->setFilter(filter);
    } catch (const db::DbError& e) {
        showErrorAs(e, QStringLiteral("操作失败"), this);
        return false;
    }
    // Selects the first row so that 删除 and 修改 have a current record.
    if (model_->size() > 0) grid_->selectRow(0);
    return true;
}

int Tgoziseefrm::currentRow() const
{
    const QModelIndex current = grid_->currentIndex();
    // Returns -1 when there is no current index or it lies beyond the model's records.
    return current.isValid() && current.row() < model_->size() ? current.row() : -1;
}

void Tgoziseefrm::deleteCurrent()
{
    const int row = currentRow();
    // Does nothing when there is no current record.
    if (row < 0) return;
    if (!msg::ask(QStringLiteral("是否要删除?"), QStringLiteral("询问"), this)) return;
    // The record is identified by its bill number.
    procs::deleteRecord(db::Connection::main(), model_->record(row).bill);
    requery();
}

void Tgoziseefrm::editCurrent()
{
    const int row = currentRow();
    if (row < 0) return;
    // Built on the stack and run modally; the editor keeps its own copy of the record.
    Tgozieditfrm editor(model_->record(row), this);
    const bool corrected = editor.exec() == QDialog::Accepted;
    // The list is read again even after 关闭, and without a process number no row is reselected.
    requery(corrected ? QString::number(editor.correctedWorkid()) : QString());
}

void Tgoziseefrm::requery(const QString& workid)
{
    // Stops when the query failed or no process number was given. Otherwise, after a correction to
    // process 12, the first row whose number begins with "12" is selected, which may be 12 or 120.
    if (!query() || workid.isEmpty()) return;
    int row = -1;
    if (!guarded([&] { row = model_->findWorkid(workid); }, this)) return;
    if (row >= 0) grid_->selectRow(row);
}

void Tgoziseefrm::openLog()
{
    // Opens the registered log screen by class name as a child window.
    screens::open(QStringLiteral("Tchaxunxiugaifrm"), OpenMode::Child);
}
