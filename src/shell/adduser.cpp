/*
 * Builds the 添加用户 form of name, password and confirmation boxes. On OK it checks them locally
 * before passing the name and password to procs::addUser; on success it reports, emits
 * usersChanged and closes the window, which deletes it.
 */
#include "shell/adduser.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "server/userprocs.h"
#include "shell/userforms.h"

#include <QFormLayout>
#include <QLineEdit>

Tadduser::Tadduser(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("adduser"));
    setWindowTitle(QStringLiteral("添加用户"));
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    // Closing deletes the window, so no pointer to it may be used after close().
    setAttribute(Qt::WA_DeleteOnClose);

    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("username"));
    // 50 matches the longest name that addUser accepts.
    name_->setMaxLength(50);
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("password"));
    password_->setEchoMode(QLineEdit::Password);
    confirm_ = new QLineEdit(this);
    confirm_->setObjectName(QStringLiteral("confirm"));
    confirm_->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("用户名称："), name_);
    form->addRow(QStringLiteral("用户密码："), password_);
    form->addRow(QStringLiteral("确认密码："), confirm_);

    userforms::layOut(this, form, [this] { btnokClick(); });
}

void Tadduser::btnokClick()
{
    // Checked here to give the message and set the focus; addUser checks the trimmed name again.
    if (name_->text().trimmed().isEmpty()) {
        msg::info(QStringLiteral("请输入用户名称"), QStringLiteral("提示信息"), this);
        name_->setFocus();
        return;
    }
    if (password_->text() != confirm_->text()) {
        msg::info(QStringLiteral("两次密码输入不对请重新输入"), QStringLiteral("提示信息"), this);
        password_->setFocus();
        return;
    }
    // A refusal (a name already taken, say) shows its text and the window stays.
    if (!guarded(
            [this] { procs::addUser(db::Connection::main(), name_->text(), password_->text()); },
            this))
        return;
    msg::info(QStringLiteral("用户添加成功"), QStringLiteral("提示信息"), this);
    // Emitted only after the user has been added and committed.
    emit usersChanged();
    close();
}
