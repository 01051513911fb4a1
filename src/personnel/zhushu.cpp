/*
 * Keeps the dormitory stay register in table zhusu, with an edit panel above a grid.
 * EditController runs add, edit, delete, save and cancel through five of the toolbar buttons and
 * copies the panel's editors to and from the current row. The employee number typed in the panel
 * is looked up for a name and department. The results are cached in people_, which also feeds the
 * grid's name column. After every save or delete, FormShow rebuilds the cache, reloads the rows
 * and returns the controller to browsing.
 */
#include "personnel/zhushu.h"

#include "common/db.h"
#include "common/editcontroller.h"
#include "common/guard.h"
#include "common/recordset.h"
#include "common/screenkit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

Tzhushufrm::Tzhushufrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("zhushufrm"));
    setWindowTitle(QStringLiteral("住宿登记"));

    auto* tools = new QHBoxLayout;
    for (const char* caption :
         {"增加登记", "修改登记", "删除记录", "保  存", "查  询", "取  消", "打   印", "关   闭"})
        buttons_ << addButton(tools, QString::fromUtf8(caption), this);
    tools->addStretch();

    number_ = new QLineEdit(this);
    number_->setMaxLength(50);
    name_ = new QLineEdit(this);
    dept_ = new QLineEdit(this);
    // Name and department are filled only from the number, so they take no typing or focus.
    for (QLineEdit* shown : {name_, dept_}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
    }
    in_ = new QDateEdit(this);
    out_ = new QDateEdit(this);
    for (QDateEdit* date : {in_, out_}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        allowBlankDate(date);  // a stay may be registered before its dates are known
    }
    living_ = new QCheckBox(this);
    living_->setToolTip(QStringLiteral("勾选：该员工现在住在宿舍"));
    auto* panel = new QGridLayout;
    addField(panel, 0, QStringLiteral("员工编号"), number_, 3);
    addField(panel, 1, QStringLiteral("员工姓名"), name_, 3);
    addField(panel, 2, QStringLiteral("所属部门"), dept_, 3);
    addField(panel, 3, QStringLiteral("入住登记"), in_, 3);
    addField(panel, 4, QStringLiteral("搬出登记"), out_, 3);
    addField(panel, 5, QStringLiteral("入住情况"), living_, 3);

    records_ = new RecordSet(this);
    records_->setTable(QStringLiteral("zhusu"), {QStringLiteral("id")}, QStringLiteral("id"));
    records_->setColumns(
        {{QStringLiteral("personnelid"), QStringLiteral("员工编号")},
         {QStringLiteral("personnelid"), QStringLiteral("员工姓名"), RecordSet::Column::Text, 2,
          [this](const QVariant& v) { return people_.value(v.toString()).name; }},
         {QStringLiteral("begtime"), QStringLiteral("入住时间"), RecordSet::Column::Date},
         {QStringLiteral("endtime"), QStringLiteral("搬出时间"), RecordSet::Column::Date},
         {QStringLiteral("biao"), QStringLiteral("入住情况"), RecordSet::Column::Check}});
    grid_ = new QTableView(this);
    grid_->horizontalHeader()->setStretchLastSection(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(panel);
    layout->addWidget(grid_, 1);
    resize(640, 460);

    edit_ = new EditController(this, records_, grid_);
    edit_->bind(QStringLiteral("personnelid"), number_);
    edit_->bind(QStringLiteral("begtime"), in_);
    edit_->bind(QStringLiteral("endtime"), out_);
    edit_->bind(QStringLiteral("biao"), living_);
    // The buttons passed are add, edit, delete, save and cancel. 查  询 and 打   印 get no handler.
    edit_->setButtons(buttons_[0], buttons_[1], buttons_[2], buttons_[3], buttons_[5]);
    // A row is refused only when both the number and the entry date are empty, so either one alone
    // is enough to save. For example, number A1 with no date passes the check.
    edit_->setCheck([this](int row, bool) {
        const bool noNumber = records_->text(row, QStringLiteral("personnelid")).isEmpty();
        const bool noDate = records_->value(row, QStringLiteral("begtime")).isNull();
        return noNumber && noDate ? QStringLiteral("请输入资料") : QString();
    });
    edit_->setDelete(QStringLiteral("是否要删除该记录"));
    // Both saving and removing reload, so the grid and the name cache follow the stored rows.
    connect(edit_, &EditController::saved, this, &Tzhushufrm::FormShow);
    connect(edit_, &EditController::removed, this, &Tzhushufrm::FormShow);
    connect(buttons_[7], &QPushButton::clicked, this, &QWidget::close);
    // 查  询 and 打   印 have nothing to do: the whole register is listed already.
    connect(number_, &QLineEdit::textChanged, this, &Tzhushufrm::showPerson);

    // Enter moves on only once the employee number is filled.
    for (QWidget* w : {static_cast<QWidget*>(number_), static_cast<QWidget*>(in_),
                       static_cast<QWidget*>(out_), static_cast<QWidget*>(living_)})
        w->installEventFilter(this);
    FormShow();
}

bool Tzhushufrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // In the four watched editors Enter is always consumed. With a blank number it does
            // nothing. Otherwise focus moves to the next child.
            if (!number_->text().trimmed().isEmpty()) focusNextChild();
            return true;
        }
    }
    // Every other event goes on to the normal handling.
    return QWidget::eventFilter(watched, event);
}

QPushButton* Tzhushufrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

void Tzhushufrm::FormShow()
{
    guarded(
        [this] {
            // The cache is cleared first, so employees whose stays were all deleted drop out of
            // it.
            people_.clear();
            // Only employees with at least one stay are read here. Others are fetched one by one
            // in showPerson.
            db::Query q(
                QStringLiteral("SELECT personnelid, personnelname, deptname FROM personnel "
                               "WHERE personnelid IN (SELECT personnelid FROM zhusu)"));
            q.exec();
            while (q.next())
                people_.insert(q.value(0).toString(),
                               {q.value(1).toString(), q.value(2).toString()});
            // Sorting by personnelid and then id keeps one employee's stays together.
            records_->load(QStringLiteral("SELECT * FROM zhusu ORDER BY personnelid, id"));
        },
        this);
    // The controller returns to browsing even when the reload failed inside guarded.
    edit_->setMode(EditController::Mode::Browse);
}

void Tzhushufrm::showPerson()
{
    const QString number = number_->text().trimmed();
    // Numbers already cached are not read again, and a blank number runs no query.
    if (!people_.contains(number) && !number.isEmpty()) {
        // An employee typed in now, not yet in the register's stays.
        guarded(
            [&] {
                db::Query q(QStringLiteral(
                    "SELECT personnelname, deptname FROM personnel WHERE personnelid=:a"));
                // A number not found in personnel adds nothing to the cache. Since textChanged
                // fires on every keystroke, typing A12 looks up A, A1 and A12 in turn until one is
                // found.
                if (q.bind(QStringLiteral(":a"), number).exec().next())
                    people_.insert(number, {q.value(0).toString(), q.value(1).toString()});
            },
            this);
    }
    // A number found nowhere gives a default Person, which empties both boxes.
    const Person p = people_.value(number);
    name_->setText(p.name);
    dept_->setText(p.dept);
}
