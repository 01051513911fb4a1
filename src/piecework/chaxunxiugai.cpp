/*
 * Builds the viewer of the changmakeid log and runs its query. The constructor fills the
 * department choice from dept, presets the period and lays out a grid over a RecordSet. It then
 * wires the option buttons, Enter in 员工编号 and the three buttons. showOption hides the employee
 * fields under 部门查询, and lookUpEmployee only shows a name. query builds the SQL from whichever
 * filters are filled and loads the result into the RecordSet.
 */
#include "piecework/chaxunxiugai.h"

#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/recordset.h"
#include "common/screenkit.h"
#include "server/pieceprocs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

Tchaxunxiugaifrm::Tchaxunxiugaifrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chaxunxiugaifrm"));
    setWindowTitle(QStringLiteral("查看原始记录"));

    personal_ = new QRadioButton(QStringLiteral("查询个人"), this);
    byDept_ = new QRadioButton(QStringLiteral("部门查询"), this);
    personal_->setChecked(true);
    personnelid_ = new QLineEdit(this);
    personnelid_->setMaxLength(50);
    name_ = new QLineEdit(this);
    name_->setReadOnly(true);
    dept_ = new QComboBox(this);
    // The empty first item means no department filter, since query() adds the department clause
    // only for a non-empty text.
    dept_->addItem(QString());
    db::Query depts(QStringLiteral("SELECT DISTINCT deptname FROM dept ORDER BY deptname"));
    depts.exec();
    while (depts.next()) dept_->addItem(depts.value(0).toString());
    // The period is preset to the last 28 days through today. query() compares the upper bound
    // with <=, so today's rows are included.
    const QDate today = QDate::currentDate();
    from_ = dateBox(this, today.addDays(-28));
    to_ = dateBox(this, today);

    auto* options = new QHBoxLayout;
    options->addWidget(personal_);
    options->addWidget(byDept_);
    options->addStretch();
    auto* fields = new QGridLayout;
    personnelidLabel_ = new QLabel(QStringLiteral("员工编号："), this);
    nameLabel_ = new QLabel(QStringLiteral("员工名称："), this);
    fields->addWidget(personnelidLabel_, 0, 0);
    fields->addWidget(personnelid_, 0, 1);
    fields->addWidget(nameLabel_, 0, 2);
    fields->addWidget(name_, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("部门："), this), 1, 0);
    fields->addWidget(dept_, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("日期从："), this), 2, 0);
    fields->addWidget(from_, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("到："), this), 2, 2);
    fields->addWidget(to_, 2, 3);

    auto* tools = new QHBoxLayout;
    for (const char* caption : {"查询", "清空", "关闭"})
        buttons_ << addButton(tools, QString::fromUtf8(caption), this);
    tools->addStretch();

    rows_ = new RecordSet(this);
    rows_->setColumns({
        {QStringLiteral("personnelid"), QStringLiteral("员工编号")},
        {QStringLiteral("deptname"), QStringLiteral("部门")},
        {QStringLiteral("makeid"), QStringLiteral("制单号")},
        {QStringLiteral("workid"), QStringLiteral("工序编号"), RecordSet::Column::Integer},
        {QStringLiteral("workname"), QStringLiteral("工序名称")},
        {QStringLiteral("price"), QStringLiteral("单价"), RecordSet::Column::Money, 2},
        {QStringLiteral("amount"), QStringLiteral("数量"), RecordSet::Column::Integer},
        {QStringLiteral("makedate"), QStringLiteral("日期"), RecordSet::Column::Date},
        {QStringLiteral("kind"), QStringLiteral("操作")},
        {QStringLiteral("changed"), QStringLiteral("修改时间"), RecordSet::Column::DateTime},
    });
    grid_ = listGrid(this, rows_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addLayout(fields);
    layout->addLayout(tools);
    layout->addWidget(grid_, 1);
    resize(860, 520);

    // Connecting only personal_ is enough: radio buttons with the same parent are exclusive, so
    // its toggled signal fires for either choice.
    connect(personal_, &QRadioButton::toggled, this, &Tchaxunxiugaifrm::showOption);
    installEnterMovesFocus(this);
    onEnter(personnelid_, [this] { lookUpEmployee(); });
    onClicked(button(QStringLiteral("查询")), [this] { query(); });
    connect(button(QStringLiteral("清空")), &QPushButton::clicked, this,
            &Tchaxunxiugaifrm::clearEmployee);
    connect(button(QStringLiteral("关闭")), &QPushButton::clicked, this, &QWidget::close);
}

QPushButton* Tchaxunxiugaifrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

void Tchaxunxiugaifrm::showOption()
{
    const bool personal = personal_->isChecked();
    // Only the employee boxes and their labels are hidden; the department row stays in both modes.
    for (QWidget* w : {static_cast<QWidget*>(personnelidLabel_), static_cast<QWidget*>(nameLabel_),
                       static_cast<QWidget*>(personnelid_), static_cast<QWidget*>(name_)})
        w->setVisible(personal);
}

void Tchaxunxiugaifrm::lookUpEmployee()
{
    const QString id = personnelid_->text().trimmed();
    // An empty number does nothing, so Enter in an empty box is silent.
    if (id.isEmpty()) return;
    const procs::Employee e = procs::employee(db::Connection::main(), id);
    if (!e.found) {
        name_->clear();
        msg::info(QStringLiteral("此员工号不存在请重新输入"), QStringLiteral("提示信息"), this);
        // The number is selected again with the focus, so the next typing replaces the wrong one.
        personnelid_->setFocus();
        personnelid_->selectAll();
        return;
    }
    // name_ is read-only, so only this lookup fills it and only clearEmployee or a failed lookup
    // empties it.
    name_->setText(e.name);
    dept_->setFocus();
}

void Tchaxunxiugaifrm::query()
{
    const bool personal = personal_->isChecked();
    // Under 部门查询 the employee number is ignored even if the hidden box still holds one.
    const QString id = personal ? personnelid_->text().trimmed() : QString();
    // The department applies in both modes, so 查询个人 with a department chosen narrows by both.
    const QString dept = dept_->currentText().trimmed();
    QString sql = QStringLiteral(
        "SELECT personnelid, deptname, makeid, workid, workname, price, amount, makedate, kind, "
        "changed FROM changmakeid WHERE makedate>=:a AND makedate<=:b");
    // Each clause and its bind below follow the same condition, so every placeholder in the SQL is
    // bound once.
    if (!id.isEmpty()) sql += QStringLiteral(" AND personnelid=:c");
    if (!dept.isEmpty()) sql += QStringLiteral(" AND deptname=:d");
    // Ordered by when the change was logged, with id fixing the order of rows of the same moment.
    sql += QStringLiteral(" ORDER BY changed, id");
    db::Query q(sql);
    // Both bounds are inclusive on makedate: from the 3rd to the 31st lists the rows of both end
    // days.
    q.bind(QStringLiteral(":a"), from_->date()).bind(QStringLiteral(":b"), to_->date());
    if (!id.isEmpty()) q.bind(QStringLiteral(":c"), id);
    if (!dept.isEmpty()) q.bind(QStringLiteral(":d"), dept);
    q.exec();
    rows_->load(q);
}

// Department and period are kept, so another employee can be queried over the same filters.
void Tchaxunxiugaifrm::clearEmployee()
{
    personnelid_->clear();
    name_->clear();
    personnelid_->setFocus();
}
