/*
 * Lists, adds, deletes and prints hand-entered punches for a chosen day. The constructor fills the
 * department and kind lists, and every action first turns the radio buttons and department into a
 * scope and key through scope(). query() replaces rows_, and showRows() rebuilds the grid from it
 * in the same order, so a grid row number is also an index into rows_; deleteCurrent() and
 * listReport() rely on this. addPunches() ends by querying again so that the new punches show.
 */
#include "attendance/rengongka.h"

#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/output.h"
#include "common/screenkit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
// The captions also serve as keys: button() finds each button by the caption it was created with.
const QString kQuery = QStringLiteral("查  询");
const QString kDelete = QStringLiteral("删  除");
const QString kAdd = QStringLiteral("手工刷卡");
const QString kPrint = QStringLiteral("打  印");
const QString kClose = QStringLiteral("退  出");
}  // namespace

Trengongkafrm::Trengongkafrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rengongkafrm"));
    setWindowTitle(QStringLiteral("手工录入刷卡记录"));

    dept_ = new QComboBox(this);
    personnelid_ = new QLineEdit(this);
    personnelid_->setMaxLength(20);
    employee_ = new QRadioButton(QStringLiteral("员    工"), this);
    everyone_ = new QRadioButton(QStringLiteral("全部部门"), this);
    choice_ = new QButtonGroup(this);
    choice_->addButton(employee_);
    choice_->addButton(everyone_);
    date_ = ::dateBox(this);
    // Starts at 0:00, which addPunches() treats as no time entered.
    time_ = new QTimeEdit(QTime(0, 0), this);
    time_->setDisplayFormat(QStringLiteral("H:mm:ss"));
    kind_ = new QComboBox(this);

    auto* fields = new QGridLayout;
    addField(fields, 0, QStringLiteral("部门"), dept_, 3);
    addField(fields, 1, QStringLiteral("员工编号"), personnelid_, 3);
    auto* radios = new QHBoxLayout;
    radios->addWidget(employee_);
    radios->addWidget(everyone_);
    fields->addLayout(radios, 0, 4, 1, 2);
    addField(fields, 3, QStringLiteral("刷卡日期"), date_, 3);
    addField(fields, 4, QStringLiteral("刷卡时间"), time_, 3);
    addField(fields, 5, QStringLiteral("类    型"), kind_, 3);

    model_ = new QStandardItemModel(0, 4, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("员工编号"), QStringLiteral("员工姓名"),
                                       QStringLiteral("刷卡时间"), QStringLiteral("备注")});
    grid_ = listGrid(this, model_);

    auto* tools = new QHBoxLayout;
    for (const QString& caption : {kQuery, kDelete, kAdd, kPrint, kClose})
        buttons_ << addButton(tools, caption, this);
    tools->addStretch();
    for (QPushButton* b : buttons_) b->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(fields);
    layout->addWidget(grid_, 1);
    resize(640, 460);

    onClicked(button(kQuery), [this] { query(); });
    onClicked(button(kDelete), [this] { deleteCurrent(); });
    onClicked(button(kAdd), [this] { addPunches(); });
    onClicked(button(kPrint), [this] { print(); });
    connect(button(kClose), &QPushButton::clicked, this, &QWidget::close);
    // activated fires only when a user chooses, not on the setCurrentIndex calls below, so loading
    // the list leaves the radio buttons alone.
    connect(dept_, &QComboBox::activated, this, [this] { deptChosen(); });
    installEnterMovesFocus(this);
    closeOnEscape(this);

    guarded(
        [this] {
            db::Query q(
                QStringLiteral("SELECT DISTINCT deptname FROM dept "
                               "WHERE deptname IS NOT NULL ORDER BY deptname"));
            q.exec();
            while (q.next()) dept_->addItem(q.value(0).toString().trimmed());
            // No department is preselected, so with neither radio button checked scope() warns
            // instead of acting for a department nobody chose.
            dept_->setCurrentIndex(-1);
            // Each kind's text is shown and its typeId is kept as item data, which addPunches()
            // stores.
            for (const punches::Kind& k : punches::manualKinds()) kind_->addItem(k.text, k.typeId);
            kind_->setCurrentIndex(-1);
        },
        this);
}

QPushButton* Trengongkafrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

// Choosing a department clears both radio buttons. An exclusive group will not let its checked
// button be unchecked, so exclusivity is lifted while both are cleared and then restored.
void Trengongkafrm::deptChosen()
{
    // A department stands for itself: neither one employee nor everyone.
    choice_->setExclusive(false);
    employee_->setChecked(false);
    everyone_->setChecked(false);
    choice_->setExclusive(true);
}

// The checks run in the order employee, everyone, department, so a checked radio button wins over
// a chosen department. For example, 员    工 checked with a blank number gives a warning, moves
// focus to the number field and returns false, whatever department is shown.
bool Trengongkafrm::scope(punches::Scope* scope, QString* key)
{
    if (employee_->isChecked()) {
        *scope = punches::Scope::Employee;
        *key = personnelid_->text().trimmed();
        if (key->isEmpty()) {
            msg::warning(QStringLiteral("请输入员工编号"), QStringLiteral("提示"), this);
            personnelid_->setFocus();
            return false;
        }
        return true;
    }
    if (everyone_->isChecked()) {
        *scope = punches::Scope::Everyone;
        key->clear();
        return true;
    }
    *scope = punches::Scope::Department;
    *key = dept_->currentText().trimmed();
    if (key->isEmpty()) {
        msg::warning(QStringLiteral("请选择员工、部门或全部部门"), QStringLiteral("提示"), this);
        return false;
    }
    return true;
}

// rows_ and the grid change only when scope() succeeds and the lookup does not throw; otherwise
// the previous list stays.
bool Trengongkafrm::query()
{
    punches::Scope s;
    QString key;
    if (!scope(&s, &key)) return false;
    return guarded(
        [&] {
            rows_ = punches::manualPunches(s, key, punches::day(date_->date()));
            showRows();
        },
        this);
}

void Trengongkafrm::showRows()
{
    model_->removeRows(0, model_->rowCount());
    for (const punches::ManualPunch& p : rows_) {
        QList<QStandardItem*> items;
        for (const QString& text : {p.personnelid, p.personnelname,
                                    p.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), p.kind})
            items << new QStandardItem(text);
        model_->appendRow(items);
    }
    if (!rows_.isEmpty()) grid_->selectRow(0);
}

void Trengongkafrm::addPunches()
{
    // Checks run in order: kind, time, scope, the database lookup for one employee, then the batch
    // question. Any failing step returns with nothing written.
    if (kind_->currentIndex() < 0) {
        msg::warning(QStringLiteral("请输入上班类型"), QStringLiteral("提示"), this);
        return;
    }
    // Midnight is the time box's starting value, so a punch at exactly 0:00:00 cannot be entered.
    if (time_->time() == QTime(0, 0)) {
        msg::warning(QStringLiteral("请输入具体刷卡时间"), QStringLiteral("提示"), this);
        return;
    }
    punches::Scope s;
    QString key;
    if (!scope(&s, &key)) return;
    if (s == punches::Scope::Employee && !punches::employeeExists(key)) {
        // A punch must belong to someone: an unknown number would be stored for nobody.
        msg::warning(QStringLiteral("没有该编号的员工"), QStringLiteral("提示"), this);
        personnelid_->setFocus();
        return;
    }
    // The everyone and department scopes can insert many rows, so they need a yes first.
    if (s != punches::Scope::Employee &&
        !msg::ask(QStringLiteral("是否要批量插入数据"), QStringLiteral("询问"), this))
        return;
    const QDateTime time(date_->date(), time_->time());
    const int added = punches::addManualPunches(s, key, time, kind_->currentData().toString());
    // Only a batch reports zero rows, and the message takes zero to mean nobody in service
    // matched.
    if (added == 0 && s != punches::Scope::Employee)
        msg::info(QStringLiteral("没有在职的员工，未插入记录"), QStringLiteral("提示信息"), this);
    query();
}

void Trengongkafrm::deleteCurrent()
{
    // The grid's current row is also an index into rows_, because showRows() builds both in the
    // same order.
    const int row = grid_->currentIndex().row();
    if (rows_.isEmpty() || row < 0 || row >= rows_.size()) return;
    if (!msg::ask(QStringLiteral("是否要删除该记录"), QStringLiteral("询问"), this)) return;
    try {
        // The database row is deleted first. Only after that are rows_ and the model trimmed, so a
        // failure leaves both unchanged and still aligned.
        punches::deleteManualPunch(rows_.at(row).id);
    } catch (const db::DbError& e) {
        showErrorAs(e, QStringLiteral("删除失败"), this);
        return;
    }
    rows_.removeAt(row);
    model_->removeRow(row);
}

report::ListReport Trengongkafrm::listReport() const
{
    report::ListReport r;
    r.title = QStringLiteral("手工录入刷卡记录");
    // The company and the printing date share one header line, separated by a tab.
    r.headerLines << report::ListReport::companyLine(companyName()) + QLatin1Char('\t') +
                         report::ListReport::dateLine(QDate::currentDate());
    r.headerLines << QStringLiteral("刷卡日期：") +
                         date_->date().toString(QStringLiteral("yyyy-MM-dd"));
    r.columns = {{QStringLiteral("员工编号"), 16},
                 {QStringLiteral("员工姓名"), 16},
                 {QStringLiteral("刷卡时间"), 24},
                 {QStringLiteral("备注"), 16}};
    for (const punches::ManualPunch& p : rows_)
        r.rows.append({p.personnelid, p.personnelname,
                       p.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), p.kind});
    r.footerLines << QStringLiteral("制单人：\t审核：");
    return r;
}

void Trengongkafrm::print()
{
    // An empty list is not previewed; the user is told instead.
    if (rows_.isEmpty()) {
        msg::info(QStringLiteral("没有可打印的记录"), QStringLiteral("提示信息"), this);
        return;
    }
    report::preview(report::layout(listReport()), this);
}
