/*
 * Maintains the worktype table of employee type names. The grid lists every stored type. The box
 * above it takes a new name to add, or, once a row is clicked, the name to delete. Saving checks
 * for the name, inserts it only when it is absent, then reloads the grid. Deleting asks first,
 * then removes the rows matching the box's trimmed text and reloads. Each database step runs
 * inside guarded, and saveClick uses its result to stop before showing any message when the step
 * failed.
 */
#include "personnel/worktype.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/recordset.h"
#include "common/screenkit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kDuplicate = QStringLiteral("此类型已经存在请重新输入");

}  // namespace

Tworktypefrm::Tworktypefrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("worktypefrm"));
    setWindowTitle(QStringLiteral("类型设定"));

    name_ = new QLineEdit(this);
    name_->setMaxLength(50);
    auto* entry = new QGridLayout;
    addField(entry, 0, QStringLiteral("类型名："), name_, 1);

    records_ = new RecordSet(this);
    records_->setColumns({{QStringLiteral("typename"), QStringLiteral("类型名称")}});
    grid_ = listGrid(this, records_);

    auto* tools = new QHBoxLayout;
    for (const char* caption : {"新   增", "删   除", "保   存", "关   闭"})
        buttons_ << addButton(tools, QString::fromUtf8(caption), this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(entry);
    layout->addWidget(grid_, 1);
    layout->addLayout(tools);
    resize(300, 380);

    connect(buttons_[0], &QPushButton::clicked, this, &Tworktypefrm::addClick);
    connect(buttons_[1], &QPushButton::clicked, this, &Tworktypefrm::deleteClick);
    connect(buttons_[2], &QPushButton::clicked, this, &Tworktypefrm::saveClick);
    connect(buttons_[3], &QPushButton::clicked, this, &QWidget::close);
    // Enter in the box saves, so a type can be added without the mouse.
    connect(name_, &QLineEdit::returnPressed, this, &Tworktypefrm::saveClick);
    // Clicking a type shows its name in the box, ready for 删除.
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        name_->setText(records_->text(index.row(), QStringLiteral("typename")));
    });
    FormShow();
}

QPushButton* Tworktypefrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

void Tworktypefrm::FormShow()
{
    // Called after each save and delete as well as on opening, so the grid always shows the table
    // as stored, in id order.
    guarded([this] { records_->load(QStringLiteral("SELECT * FROM worktype ORDER BY id")); }, this);
}

void Tworktypefrm::addClick()
{
    name_->clear();
    name_->setFocus();
}

// The name is stored without leading and trailing blanks, as employees' types are compared by
// name elsewhere.
void Tworktypefrm::saveClick()
{
    const QString name = name_->text().trimmed();
    // A blank or all-space name is ignored without a message.
    if (name.isEmpty()) return;
    bool taken = false;
    const bool stored = guarded(
        [&] {
            try {
                db::Query find(QStringLiteral("SELECT typename FROM worktype WHERE typename=:a"));
                // The name counts as taken when the lookup returns at least one row, and the
                // insert then does not run.
                taken = find.bind(QStringLiteral(":a"), name).exec().next();
                if (!taken)
                    db::Query(QStringLiteral("INSERT INTO worktype(typename) VALUES(:a)"))
                        .bind(QStringLiteral(":a"), name)
                        .exec();
            } catch (const db::DbError& e) {
                // Another workstation stored the same type between the check and the insert.
                if (!e.isUniqueViolation()) throw;
                // A unique violation is treated as a duplicate rather than a failure. The user
                // gets the same message as from the check above, and guarded sees no error. Any
                // other database error is rethrown to guarded.
                taken = true;
            }
        },
        this);
    // When guarded reports a failure nothing more is shown, and the box keeps its text so it can
    // be saved again.
    if (!stored) return;
    if (taken) {
        msg::info(kDuplicate, QStringLiteral("信息提示"), this);
        // Selecting the text lets the next typing replace the repeated name.
        name_->selectAll();
        name_->setFocus();
        return;
    }
    msg::info(QStringLiteral("类型添加成功！"), QStringLiteral("提示信息"), this);
    FormShow();
    name_->clear();
}

void Tworktypefrm::deleteClick()
{
    if (!msg::ask(QStringLiteral("是否要删除该记录，将会影响员工的数据"), QStringLiteral("询问"),
                  this))
        return;
    guarded(
        [this] {
            // The delete uses the box's trimmed text, not the selected row, so a name typed by
            // hand is deleted too. A name with no row deletes nothing.
            db::Query(QStringLiteral("DELETE FROM worktype WHERE typename=:a"))
                .bind(QStringLiteral(":a"), name_->text().trimmed())
                .exec();
        },
        this);
    name_->clear();
    name_->setFocus();
    // The box clears and the grid reloads whether or not the delete succeeded.
    FormShow();
}
