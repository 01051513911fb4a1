/*
 * Shows the user names as children of a single root in a tree, beside a column of buttons for
 * adding, deleting and renaming users and for changing passwords. Buttons are found again by
 * caption through button(), so the captions in specs and in the connect calls must agree. FormShow
 * rebuilds the tree when the window is built, on every show, after a delete attempt and whenever
 * the add or rename window emits usersChanged; the password window is not connected back.
 */
#include "shell/userfrm.h"

#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/screenregistry.h"
#include "common/session.h"
#include "server/userprocs.h"
#include "shell/adduser.h"
#include "shell/changepaswork.h"
#include "shell/renameuser.h"

#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The add-user and password windows offer no close box of their own; in the main window their
// frame is what shows one, so the frame loses it too.
void withoutCloseBox(QWidget* window)
{
    // Only a window placed in a QMdiSubWindow frame is changed; CustomizeWindowHint with just the
    // title hint leaves out the close button.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

}  // namespace

Tuserfrm::Tuserfrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("userfrm"));
    setWindowTitle(QStringLiteral("用户管理"));

    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    tree_->setMinimumSize(220, 280);

    auto* buttons = new QVBoxLayout;
    const struct {
        const char* name;
        const char* caption;
    } specs[] = {{"btnadd", "新增用户"},
                 {"btndelete", "删除用户"},
                 {"btnpassword", "修改密码"},
                 {"btnrename", "修改用户"},
                 {"btnclose", "关闭"}};
    for (const auto& s : specs) {
        auto* b = new QPushButton(QString::fromUtf8(s.caption), this);
        b->setObjectName(QString::fromLatin1(s.name));
        buttons->addWidget(b);
    }
    buttons->addStretch();
    button(QStringLiteral("删除用户"))
        ->setToolTip(QStringLiteral("请先在左边选中用户名称在执行此操作"));

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(tree_, 1);
    layout->addLayout(buttons);

    connect(button(QStringLiteral("新增用户")), &QPushButton::clicked, this,
            [this] { btnaddClick(); });
    connect(button(QStringLiteral("删除用户")), &QPushButton::clicked, this,
            &Tuserfrm::btndeleteClick);
    connect(button(QStringLiteral("修改密码")), &QPushButton::clicked, this,
            [this] { btnpasswordClick(); });
    connect(button(QStringLiteral("修改用户")), &QPushButton::clicked, this,
            [this] { btnrenameClick(); });
    connect(button(QStringLiteral("关闭")), &QPushButton::clicked, this, &QWidget::close);
    installEnterMovesFocus(this);
    FormShow();
}

QPushButton* Tuserfrm::button(const QString& caption) const
{
    // findChildren searches all descendants and the first button with exactly that text wins;
    // nullptr when none matches.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

void Tuserfrm::showEvent(QShowEvent* event)
{
    // The constructor already called FormShow, so the first show reads the list a second time;
    // later shows pick up changes made elsewhere.
    QWidget::showEvent(event);
    FormShow();
}

void Tuserfrm::FormShow()
{
    guarded(
        [this] {
            // The names are read before the tree is cleared, so a failing read leaves the old tree
            // in place.
            const QStringList names = procs::userNames(db::Connection::main());
            tree_->clear();
            // clear() deleted the previous root, so root_ must be reassigned here before
            // btndeleteClick compares items with it.
            root_ = new QTreeWidgetItem(tree_, {QStringLiteral("用户列表")});
            for (const QString& name : names) new QTreeWidgetItem(root_, {name});
            tree_->expandAll();
        },
        this);
}

QWidget* Tuserfrm::btnaddClick()
{
    auto* window = new Tadduser;
    connect(window, &Tadduser::usersChanged, this, &Tuserfrm::FormShow);
    screens::showScreen(window, OpenMode::Child);
    // Called after showScreen, once the window has been given its frame, if any.
    withoutCloseBox(window);
    return window;
}

QWidget* Tuserfrm::btnpasswordClick()
{
    auto* window = new Tchangepaswork;
    screens::showScreen(window, OpenMode::Child);
    withoutCloseBox(window);
    return window;
}

QWidget* Tuserfrm::btnrenameClick()
{
    auto* window = new Trenameuserfrm;
    connect(window, &Trenameuserfrm::usersChanged, this, &Tuserfrm::FormShow);
    screens::showScreen(window, OpenMode::Child);
    return window;
}

void Tuserfrm::btndeleteClick()
{
    if (!msg::ask(QStringLiteral("是否要删除该用户"), QStringLiteral("询问"), this)) return;
    QTreeWidgetItem* item = tree_->currentItem();
    // The root 用户列表 is refused, and so is an item that is current but not selected.
    const bool chosen = item && item != root_ && item->isSelected();
    if (!chosen) {
        msg::error(QStringLiteral("请选种你要删除的用户名称"), QStringLiteral("提示信息"), this);
        return;
    }
    const QString name = item->text(0);
    // The signed-in user's name is passed along with the name to delete. The tree is rebuilt
    // whether or not the delete succeeded.
    if (guarded([&] { procs::deleteUser(db::Connection::main(), name, session::userName()); },
                this)) {
        msg::info(QStringLiteral("此用户成功删除"), QStringLiteral("提示信息"), this);
    }
    FormShow();
}
