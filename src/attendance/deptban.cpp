/*
 * Builds the scheduling screen: a toolbar, a period and rule row, a one-row template grid of
 * procs::kTemplateDays cells and an employee list. The constructor creates the connection's
 * schedule work tables, sets the period to the accounting period, loads the shift combinations and
 * reads the template. The destructor drops those tables again. A template cell click or 清空 writes
 * one day through the schedule procedure and then rereads the whole row, so the grid shows what
 * the work table holds. The scheduling dialogs are given this screen itself by reference.
 */
#include "attendance/deptban.h"

#include "attendance/deptpaiban.h"
#include "attendance/ygpaiban.h"
#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/screenkit.h"
#include "server/scheduleprocs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Width in pixels of every template column; showCycle applies it to hidden columns too, so they
// come back at the same width when the monthly rule is chosen.
constexpr int kCellWidth = 60;
// Headers of template columns 0 to 6 under the weekly rule, indexed by column with Monday at 0.
const char* const kWeekdays[] = {"星期一", "星期二", "星期三", "星期四",
                                 "星期五", "星期六", "星期日"};

}  // namespace

Tdeptbanfrm::Tdeptbanfrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("deptbanfrm"));
    setWindowTitle(QStringLiteral("排班"));

    auto* tools = new QHBoxLayout;
    auto* userQueryButton = addButton(tools, QStringLiteral("用户查询"), this);
    addButton(tools, QStringLiteral("部门查询"), this);  // no action of its own
    auto* employeeButton = addButton(tools, QStringLiteral("用户排版"), this);
    auto* deptButton = addButton(tools, QStringLiteral("部门排班"), this);
    auto* closeButton = addButton(tools, QStringLiteral("退  出"), this);
    tools->addStretch();

    auto* conditions = new QHBoxLayout;
    from_ = dateBox(this);
    to_ = dateBox(this);
    conditions->addWidget(new QLabel(QStringLiteral("从"), this));
    conditions->addWidget(from_);
    conditions->addWidget(new QLabel(QStringLiteral("到"), this));
    conditions->addWidget(to_);
    weekly_ = new QRadioButton(QStringLiteral("周排班"), this);
    monthly_ = new QRadioButton(QStringLiteral("月排班"), this);
    // The group makes the two rule buttons exclusive. Neither is checked at start, so cycle()
    // returns 0 and both dialogs refuse to open until one is chosen.
    auto* rules = new QButtonGroup(this);
    rules->addButton(weekly_);
    rules->addButton(monthly_);
    conditions->addWidget(weekly_);
    conditions->addWidget(monthly_);
    conditions->addWidget(new QLabel(QStringLiteral("选择班次"), this));
    combination_ = new QComboBox(this);
    combination_->setMinimumWidth(160);
    conditions->addWidget(combination_);
    auto* clearButton = addButton(conditions, QStringLiteral("清空"), this);
    conditions->addStretch();

    // One row of kTemplateDays cells holding combination names. Editing is switched off, so only a
    // click or 清空 changes a cell, and both of those go through the procedure.
    template_ = new QStandardItemModel(1, procs::kTemplateDays, this);
    templateGrid_ = new QTableView(this);
    templateGrid_->setModel(template_);
    templateGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    templateGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    templateGrid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    templateGrid_->setMaximumHeight(90);
    templateGrid_->verticalHeader()->hide();

    employees_ = new QStandardItemModel(0, 6, this);
    employees_->setHorizontalHeaderLabels({QStringLiteral("员工编号"), QStringLiteral("姓名"),
                                           QStringLiteral("部门名称"), QStringLiteral("性别"),
                                           QStringLiteral("IC卡号"), QStringLiteral("工种")});
    employeeGrid_ = listGrid(this, employees_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(conditions);
    layout->addWidget(templateGrid_);
    layout->addWidget(employeeGrid_, 1);

    // Switching rules emits toggled on both buttons, one turning off and one turning on. showCycle
    // then runs twice, which does no harm because it reads only weekly_.
    connect(weekly_, &QRadioButton::toggled, this, &Tdeptbanfrm::showCycle);
    connect(monthly_, &QRadioButton::toggled, this, &Tdeptbanfrm::showCycle);
    connect(templateGrid_, &QTableView::clicked, this,
            [this](const QModelIndex& index) { templateCellClicked(index.column()); });
    onClicked(clearButton, [this] { clearSelectedCell(); });
    onClicked(userQueryButton, [this] { userQuery(); });
    onClicked(employeeButton, [this] { openEmployeeDialog(); });
    onClicked(deptButton, [this] { openDepartmentDialog(); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    // No rule is checked yet, so every column is shown and headed 1号 to 31号, as under the monthly
    // rule.
    showCycle();
    guarded(
        [this] {
            procs::createScheduleWorkTables(db::Connection::main());
            // Set right after creation. If creating the tables throws, the rest of this block is
            // skipped and the destructor leaves the connection alone.
            tablesMade_ = true;
            const Period period = AccountingPeriod();
            from_->setDate(period.start);
            to_->setDate(period.end);
            fillCombinations();
            refreshTemplate();
        },
        this);
}

Tdeptbanfrm::~Tdeptbanfrm()
{
    // Tables are dropped only if this screen made them and the connection is still open. A DbError
    // is swallowed so the destructor never throws.
    if (!tablesMade_ || !db::Connection::main().isOpen()) return;
    try {
        procs::dropScheduleWorkTables(db::Connection::main());
    } catch (const db::DbError&) {
        // The connection went away; its temporary tables went with it.
    }
}

int Tdeptbanfrm::cycle() const
{
    if (weekly_->isChecked()) return procs::Weekly;
    if (monthly_->isChecked()) return procs::Monthly;
    return 0;
}

// Both ends of the period are taken at midnight of their day, so periodEnd is the start of the
// last day, as the header states.
QDateTime Tdeptbanfrm::periodStart() const
{
    return from_->date().startOfDay();
}

QDateTime Tdeptbanfrm::periodEnd() const
{
    return to_->date().startOfDay();
}

void Tdeptbanfrm::fillCombinations()
{
    // The chooser is cleared before refilling so a second call does not duplicate names. Names are
    // trimmed and kept in zhID order.
    combination_->clear();
    db::Query q(QStringLiteral("SELECT zhname FROM zhtitle ORDER BY zhID"));
    q.exec();
    while (q.next()) combination_->addItem(q.value(0).toString().trimmed());
}

// Week: seven columns Monday first; month: 31 columns. Both show the same template row.
void Tdeptbanfrm::showCycle()
{
    // Weekly rule: columns 0 to 6 get weekday names and columns 7 and up are hidden but keep their
    // cells. Otherwise each column is headed with column+1, so column 30 shows 31号.
    const bool weekly = weekly_->isChecked();
    for (int column = 0; column < procs::kTemplateDays; ++column) {
        template_->setHeaderData(column, Qt::Horizontal,
                                 weekly && column < 7 ? QString::fromUtf8(kWeekdays[column])
                                                      : QStringLiteral("%1号").arg(column + 1));
        templateGrid_->setColumnHidden(column, weekly && column >= 7);
        templateGrid_->setColumnWidth(column, kCellWidth);
    }
}

void Tdeptbanfrm::refreshTemplate()
{
    // Relies on the procedure returning at least kTemplateDays values, since days[column] is
    // indexed without a check. Each setItem replaces the previous item, which the model owns.
    const QList<QVariant> days = procs::scheduleTemplate(db::Connection::main());
    for (int column = 0; column < procs::kTemplateDays; ++column) {
        auto* item = new QStandardItem(days[column].toString());
        template_->setItem(0, column, item);
    }
}

QList<QVariant> Tdeptbanfrm::templateDays() const
{
    QList<QVariant> days;
    for (int column = 0; column < procs::kTemplateDays; ++column) {
        const QString text = template_->index(0, column).data().toString();
        // An empty cell is returned as a null QVariant rather than empty text, matching what
        // clearSelectedCell writes.
        days.append(text.isEmpty() ? QVariant() : QVariant(text));
    }
    return days;
}

void Tdeptbanfrm::templateCellClicked(int column)
{
    const QString name = combination_->currentText().trimmed();
    // Out-of-range columns and a blank combination are ignored silently; nothing is written.
    if (column < 0 || column >= procs::kTemplateDays || name.isEmpty()) return;
    // An overlong name is refused with a warning before anything reaches the database.
    if (name.size() > procs::kCombinationNameLength) {
        msg::warning(
            QStringLiteral("班次组合名称超过%1个字符，不能排班").arg(procs::kCombinationNameLength),
            QStringLiteral("提示"), this);
        return;
    }
    guarded(
        [&] {
            // The procedure numbers days from 1, so column 0 writes day 1 and column 30 writes day
            // 31.
            procs::setScheduleTemplateDay(db::Connection::main(), column + 1, name);
            refreshTemplate();
        },
        this);
}

void Tdeptbanfrm::clearSelectedCell()
{
    // Uses the grid's current index, which stays set after a cell click; with no valid index
    // nothing changes. The day is set to null, not to an empty name.
    const QModelIndex index = templateGrid_->currentIndex();
    if (!index.isValid()) return;
    procs::setScheduleTemplateDay(db::Connection::main(), index.column() + 1, QVariant());
    refreshTemplate();
}

void Tdeptbanfrm::userQuery()
{
    // The old rows are removed first so the list holds exactly the employees of this query, six
    // trimmed values each in header order.
    employees_->removeRows(0, employees_->rowCount());
    db::Query q(
        QStringLiteral("SELECT personnelid, personnelname, deptname, sex, kardNO, type "
                       "FROM personnel ORDER BY personnelid"));
    q.exec();
    while (q.next()) {
        QList<QStandardItem*> row;
        for (int column = 0; column < 6; ++column)
            row << new QStandardItem(q.value(column).toString().trimmed());
        employees_->appendRow(row);
    }
}

bool Tdeptbanfrm::ruleChosen()
{
    if (cycle() != 0) return true;
    // Shown whenever neither rule button is checked, that is, when cycle() returns 0.
    msg::info(QStringLiteral("请选择排班规则并输入"), QStringLiteral("提示信息"), this);
    return false;
}

bool Tdeptbanfrm::openEmployeeDialog()
{
    if (!ruleChosen()) return false;
    // The dialog receives this screen by reference and runs modally. The method returns true once
    // it closes, whether or not anything was scheduled.
    TygpaibanFrm dialog(*this, this);
    dialog.exec();
    return true;
}

bool Tdeptbanfrm::openDepartmentDialog()
{
    if (!ruleChosen()) return false;
    Tdeptpaibanfrm dialog(*this, this);
    dialog.exec();
    return true;
}
