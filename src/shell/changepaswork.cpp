/*
 * Runs the 修改密码 window: a user chosen from a list filled at construction, the old password, and
 * the new one entered twice. On OK it reads the stored hash itself so it can give its messages in
 * order: unknown user, then wrong old password, then mismatched new passwords. Only after all
 * three pass does it call procs::changePassword, which checks the old password again as it writes.
 */
#include "shell/changepaswork.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/password.h"
#include "server/userprocs.h"
#include "shell/userforms.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace {

// Makes a masked line edit with the given object name; the three password boxes are built with it.
QLineEdit* passwordBox(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

}  // namespace

Tchangepaswork::Tchangepaswork(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("changepaswork"));
    setWindowTitle(QStringLiteral("修改密码"));
    // Only the title hint is set alongside CustomizeWindowHint, so the title bar shows no close
    // button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_DeleteOnClose);

    user_ = new QComboBox(this);
    user_->setObjectName(QStringLiteral("username"));
    old_ = passwordBox(this, "oldpassword");
    new_ = passwordBox(this, "newpassword");
    confirm_ = passwordBox(this, "confirm");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("用户名称："), user_);
    form->addRow(QStringLiteral("旧密码："), old_);
    form->addRow(QStringLiteral("新密码："), new_);
    form->addRow(QStringLiteral("确认密码："), confirm_);

    userforms::layOut(this, form, [this] { btnokClick(); });
    // Fills the user list once at construction; FormShow can be called again to refresh it.
    FormShow();
}

void Tchangepaswork::FormShow()
{
    userforms::fillUserNames(user_);
}

void Tchangepaswork::btnokClick()
{
    const QString name = user_->currentText();
    if (name.isEmpty()) {
        msg::info(QStringLiteral("请选择用户"), QStringLiteral("提示信息"), this);
        return;
    }
    db::Connection& c = db::Connection::main();
    // The old password is checked before the new ones are compared, and nothing is written
    // until both checks pass; the procedure checks the old one again as it writes.
    guarded(
        [&] {
            const QVariant stored =
                db::Query(QStringLiteral("SELECT password FROM \"user\" WHERE username = :u"), c)
                    .bind(QStringLiteral(":u"), name)
                    .exec()
                    .scalar();
            if (!stored.isValid()) {
                msg::info(QStringLiteral("此用户名不存在"), QStringLiteral("提示信息"), this);
                return;
            }
            if (!verifyPassword(stored.toString(), old_->text())) {
                msg::info(QStringLiteral("旧密码不正确请重新输入"), QStringLiteral("提示信息"),
                          this);
                return;
            }
            if (new_->text() != confirm_->text()) {
                msg::info(QStringLiteral("两次密码输入不相符请重新输入"),
                          QStringLiteral("提示信息"), this);
                return;
            }
            // The procedure's own outcomes cover a user deleted, or a password changed, between
            // the read above and the write, and show the same messages.
            switch (procs::changePassword(c, name, old_->text(), new_->text())) {
                case procs::PasswordChange::UnknownUser:
                    msg::info(QStringLiteral("此用户名不存在"), QStringLiteral("提示信息"), this);
                    return;
                case procs::PasswordChange::WrongPassword:
                    msg::info(QStringLiteral("旧密码不正确请重新输入"), QStringLiteral("提示信息"),
                              this);
                    return;
                case procs::PasswordChange::Done:
                    break;
            }
            // The boxes are cleared only after Done, so a refusal leaves what was typed in place.
            old_->clear();
            new_->clear();
            confirm_->clear();
            msg::info(QStringLiteral("密码修改成功"), QStringLiteral("提示信息"), this);
        },
        this);
}
