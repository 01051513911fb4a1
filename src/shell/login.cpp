/*
 * Login dialog that fills its user box from the database each time it is shown, checks the chosen
 * name and password, and on success hands the name to the main window. showEvent centres the
 * dialog and calls FormShow; Enter in the name box moves to the password, and Enter there or the
 * OK button runs btnokClick. btnokClick goes through checkLogin, then the main window's menu
 * rights and showForUser, then records the session user before accepting. A stored plain-text
 * password is replaced by its hash after a successful check.
 */
#include "shell/login.h"

#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/password.h"
#include "common/session.h"
#include "shell/mainform.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

Tloginfrm::Tloginfrm(Tmainfrm* mainWindow, QWidget* parent) : QDialog(parent), main_(mainWindow)
{
    setObjectName(QStringLiteral("loginfrm"));
    setWindowTitle(QStringLiteral("用户登陆"));
    // These flags give the dialog no close button, so 取消 is the way out, and it asks before
    // rejecting.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);

    auto* title = new QLabel(QStringLiteral("Ventrel制衣厂生产管理系统"), this);
    QFont titleFont = title->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: rgb(0, 70, 140); padding: 10px;"));

    user_ = new QComboBox(this);
    user_->setEditable(true);
    // NoInsert keeps typed names out of the list, so it holds only names read from the user table.
    user_->setInsertPolicy(QComboBox::NoInsert);
    password_ = new QLineEdit(this);
    password_->setEchoMode(QLineEdit::Password);
    ok_ = new QPushButton(QStringLiteral("确定"), this);
    cancel_ = new QPushButton(QStringLiteral("取消"), this);
    // Auto-default is off so Enter never presses a button through the default-button mechanism;
    // the onEnter handlers below route it instead.
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("用户名称："), this), 0, 0);
    grid->addWidget(user_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("用户密码："), this), 1, 0);
    grid->addWidget(password_, 1, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setFixedSize(380, 210);

    onEnter(user_, [this] { password_->setFocus(); });
    onEnter(password_, [this] { btnokClick(); });
    connect(ok_, &QPushButton::clicked, this, &Tloginfrm::btnokClick);
    connect(cancel_, &QPushButton::clicked, this, &Tloginfrm::btncancelClick);
}

QString Tloginfrm::userName() const
{
    return user_->currentText();
}

void Tloginfrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centring happens after the base show, on the screen the dialog is actually on, using its
    // fixed size.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    FormShow();
}

void Tloginfrm::FormShow()
{
    guarded(
        [this] {
            // The typed text is saved because clear() also wipes the edit text; it is put back
            // after the reload.
            const QString typed = user_->currentText();
            user_->clear();
            // DISTINCT lists each name once even if the table repeats it.
            db::Query q(QStringLiteral("SELECT DISTINCT username FROM \"user\""));
            q.exec();
            while (q.next()) user_->addItem(q.value(0).toString());
            user_->setEditText(typed);
            user_->setFocus();
        },
        this);
}

bool Tloginfrm::checkLogin(const QString& name, const QString& password)
{
    db::Query exists(QStringLiteral("SELECT username FROM \"user\" WHERE username=:a"));
    // A missing name gets its own message, separate from a wrong password.
    if (!exists.bind(QStringLiteral(":a"), name).exec().next()) {
        msg::info(QStringLiteral("此用户名不存在请重新选择登陆名称！"), QStringLiteral("提示信息"),
                  this);
        return false;
    }
    db::Query stored(QStringLiteral("SELECT password FROM \"user\" WHERE username=:a"));
    stored.bind(QStringLiteral(":a"), name).exec().next();
    const QString storedPassword = stored.value(0).toString();
    // The stored value is passed whether it is a hash or plain text; a match of either kind
    // continues below.
    if (!verifyPassword(storedPassword, password)) {
        msg::error(QStringLiteral("密码不正确请重新输入！"), QStringLiteral("错误提示"), this);
        return false;
    }
    if (!isPasswordHash(storedPassword)) {
        // A plain-text password from an older database: replace it by its hash now. The old
        // value in the condition keeps a change made meanwhile elsewhere.
        guarded(
            [&] {
                // The upgrade runs inside guarded, so a failed update does not turn a correct
                // password into a failed login; checkLogin still returns true.
                db::Query(QStringLiteral(
                              "UPDATE \"user\" SET password=:h WHERE username=:a AND password=:p"))
                    .bind(QStringLiteral(":h"), hashPassword(password))
                    .bind(QStringLiteral(":a"), name)
                    .bind(QStringLiteral(":p"), storedPassword)
                    .exec();
            },
            this);
    }
    return true;
}

void Tloginfrm::btnokClick()
{
    const QString name = user_->currentText();
    if (name.isEmpty()) {
        msg::info(QStringLiteral("请选择登陆用户"), QStringLiteral("提示信息"), this);
        return;
    }
    bool ok = false;
    // Stops when the guarded call fails or the check returns false; the dialog stays open for
    // another try.
    if (!guarded([&] { ok = checkLogin(name, password_->text()); }, this) || !ok) return;
    // Rights are applied before the main window is shown, so its menu never appears with the
    // previous user's rights.
    if (!guarded([&] { main_->ApplyMenuRights(name); }, this)) return;
    main_->showForUser(name);
    // The session user is set only once the main window is shown; accept then ends the dialog.
    session::setUserName(name);
    accept();
}

void Tloginfrm::btncancelClick()
{
    // Only a confirmed answer rejects; the switch-user dialog connects rejected to quitting the
    // program.
    if (msg::ask(QStringLiteral("确实要退出Ventrel系统吗"), QStringLiteral("询问"), this)) reject();
}
