/*
 * Renames a user. Building the form fills the old-name box with the existing user names. 确定 checks
 * that a new name was entered, then runs the rename procedure on the main connection, passing the
 * session's user name. On success it reports, emits usersChanged and closes; the widget deletes
 * itself on close, so no pointer to it may be used afterwards.
 */
#include "shell/renameuser.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/session.h"
#include "server/userprocs.h"
#include "shell/userforms.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

Trenameuserfrm::Trenameuserfrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("renameuserfrm"));
    setWindowTitle(QStringLiteral("用户修改"));
    setAttribute(Qt::WA_DeleteOnClose);

    old_ = new QComboBox(this);
    old_->setObjectName(QStringLiteral("oldname"));
    new_ = new QLineEdit(this);
    new_->setObjectName(QStringLiteral("newname"));
    // The new name is limited to 50 characters as typed.
    new_->setMaxLength(50);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("旧用户名："), old_);
    form->addRow(QStringLiteral("新用户名："), new_);

    userforms::layOut(this, form, [this] { btnokClick(); });
    FormShow();
}

void Trenameuserfrm::FormShow()
{
    userforms::fillUserNames(old_);
}

void Trenameuserfrm::btnokClick()
{
    // Only a name that is blank after trimming is rejected; the untrimmed text is what renameUser
    // receives, so " bob" keeps its space.
    if (new_->text().trimmed().isEmpty()) {
        msg::error(QStringLiteral("请填写新名称"), QStringLiteral("出错提示"), this);
        new_->setFocus();
        return;
    }
    // When guarded reports failure, the form stays open with its input, and neither the success
    // message nor usersChanged happens.
    if (!guarded(
            [this] {
                procs::renameUser(db::Connection::main(), old_->currentText(), new_->text(),
                                  session::userName());
            },
            this))
        return;
    msg::info(QStringLiteral("修改成功"), QStringLiteral("提示"), this);
    emit usersChanged();
    close();
}
