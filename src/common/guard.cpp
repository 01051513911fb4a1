/*
 * Turns thrown errors into messages: guarded runs an action and sends a DbError to showError and
 * any other std::exception to showUnexpected, returning whether the action finished. Every failure
 * shown is written to the error log with its details first. For a lost connection the user is
 * instead offered retries, each reconnecting the main connection, until one works or the user
 * gives up; onClicked runs a button's action through guarded.
 */
#include "common/guard.h"

#include "common/db.h"
#include "common/errorlog.h"
#include "common/messages.h"

#include <QAbstractButton>

bool showError(const db::DbError& e, QWidget* parent, const QString& lead)
{
    // The lead goes above the message after a blank line, unless it is empty or the same text, so
    // nothing is shown twice.
    const QString text = lead.isEmpty() || lead == e.message()
                             ? e.message()
                             : lead + QStringLiteral("\n\n") + e.message();
    return showErrorAs(e, text, parent);
}

bool showErrorAs(const db::DbError& e, const QString& shownText, QWidget* parent)
{
    // For a lost connection the caller's text is replaced by the error's own message.
    const QString text = e.isConnectionLost() ? e.message() : shownText;
    errorlog::write(text, e.details());
    if (!e.isConnectionLost()) {
        if (e.details().isEmpty())
            msg::error(text, QStringLiteral("错误"), parent);
        else
            msg::errorDetails(text, e.details(), QStringLiteral("错误"), parent);
        return false;
    }
    QString details = e.details();
    // Each failed reconnect shows its reason as the new details; true means only that the
    // connection is back, not that the failed operation was redone.
    while (msg::askRetry(text, details, QStringLiteral("连接断开"), parent)) {
        QString why;
        if (db::Connection::main().reconnect(&why)) {
            errorlog::write(QStringLiteral("已重新连接到数据库服务器"));
            msg::info(QStringLiteral("已重新连接到数据库服务器。\n"
                                     "刚才的操作可能没有完成，请检查后重做。"),
                      QStringLiteral("提示信息"), parent);
            return true;
        }
        errorlog::write(QStringLiteral("重新连接失败"), why);
        details = why;
    }
    return false;
}

void showUnexpected(const char* what, QWidget* parent)
{
    // what() is a narrow string, read in the local 8-bit encoding.
    const QString text = QString::fromLocal8Bit(what);
    errorlog::write(QStringLiteral("程序内部错误"), text);
    msg::errorDetails(QStringLiteral("程序内部错误，刚才的操作没有完成。\n"
                                     "如果再次出现，请把“详细信息”中的内容告诉系统管理员。"),
                      text, QStringLiteral("错误"), parent);
}

bool guarded(const std::function<void()>& action, QWidget* parent)
{
    try {
        action();
        return true;
    } catch (const db::DbError& e) {
        showError(e, parent);
    } catch (const std::exception& e) {
        showUnexpected(e.what(), parent);
    }
    return false;
}

void onClicked(QAbstractButton* button, std::function<void()> action)
{
    // The button is the connection's context, so the connection ends with the button; its window
    // is looked up at each click.
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button, action = std::move(action)] { guarded(action, button->window()); });
}
