#pragma once
// User actions run guarded: a failing statement stops the action, the user sees what happened
// in Chinese (the driver's text behind 详细信息, and in the log), and the program goes on.

#include <QObject>
#include <QString>
#include <functional>

class QWidget;
class QAbstractButton;

namespace db {
class DbError;
}

// Shows a failure as every screen does and writes it to the log. A lost connection offers 重试,
// which reconnects; it returns true when the connection is back.
// lead, when given, comes before the failure's own text (what the action was).
bool showError(const db::DbError& error, QWidget* parent = nullptr, const QString& lead = {});
// The same with the screen's own text in place of the failure's (details and log unchanged); a
// lost connection is still reported as such.
bool showErrorAs(const db::DbError& error, const QString& text, QWidget* parent = nullptr);
// Any other exception that escaped an action: logged and shown as a program error.
void showUnexpected(const char* what, QWidget* parent = nullptr);

// Runs action; returns false when it failed (the error has been shown).
bool guarded(const std::function<void()>& action, QWidget* parent = nullptr);

// Connects the button's click to action, run guarded with the button's window as parent.
void onClicked(QAbstractButton* button, std::function<void()> action);
