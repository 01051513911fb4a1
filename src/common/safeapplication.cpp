/*
 * Funnels every event the application delivers through notifyGuarded, so a throw from any handler
 * is shown, and logged if it is a database error, instead of ending the program.
 */
#include "common/safeapplication.h"

#include "common/db.h"
#include "common/errorlog.h"
#include "common/guard.h"

#include <functional>

bool notifyGuarded(const std::function<bool()>& dispatch)
{
    try {
        return dispatch();
    } catch (const db::DbError& e) {
        errorlog::write(QStringLiteral("未处理的数据库错误（已拦截）"), e.details());
        showError(e);
    } catch (const std::exception& e) {
        showUnexpected(e.what());
    } catch (...) {
        showUnexpected("unknown exception");
    }
    // Reached only after a catch, so the event counts as not handled.
    return false;
}

bool SafeApplication::notify(QObject* receiver, QEvent* event)
{
    return notifyGuarded([&] { return QApplication::notify(receiver, event); });
}
