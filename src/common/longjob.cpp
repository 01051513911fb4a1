#include "common/longjob.h"

#include "common/db.h"
#include "common/errorlog.h"
#include "common/guard.h"
#include "common/messages.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <QScopeGuard>
#include <optional>

namespace longjob {

namespace {

// Short jobs finish before the dialog would show; it appears once a job takes longer.
constexpr int kShowAfterMs = 500;

bool jobRunning = false;

}  // namespace

const char* Cancelled::what() const noexcept
{
    return "已取消";
}

void checkpoint(const Progress& progress, int done, int total, const QString& step)
{
    if (progress && !progress(done, total, step)) throw Cancelled();
}

bool running()
{
    return jobRunning;
}

Outcome run(const QString& text, const std::function<void(const Progress&)>& job, QWidget* parent)
{
    return run(text, job, parent, db::Connection::main());
}

Outcome run(const QString& text, const std::function<void(const Progress&)>& job, QWidget* parent,
            db::Connection& connection)
{
    if (jobRunning) {
        msg::warning(QStringLiteral("另一项处理还没有完成，请稍候再试。"), QStringLiteral("提示"),
                     parent);
        return Outcome::Failed;
    }
    jobRunning = true;
    const auto finished = qScopeGuard([] { jobRunning = false; });

    QProgressDialog dialog(text, QStringLiteral("取消"), 0, 0, parent);
    dialog.setWindowTitle(QStringLiteral("处理中"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    dialog.setMinimumDuration(kShowAfterMs);
    dialog.setValue(0);

    bool stopped = false;
    const Progress progress = [&](int done, int total, const QString& step) {
        if (stopped) return false;
        if (total > 0 && dialog.maximum() != total) dialog.setRange(0, total);
        dialog.setLabelText(step.isEmpty() ? text : text + QLatin1Char('\n') + step);
        dialog.setValue(total > 0 ? qBound(0, done, total) : 0);
        // Repaint and read 取消. Until the dialog shows (and blocks the other windows as a modal
        // one), no keyboard or mouse input is delivered at all.
        QCoreApplication::processEvents(dialog.isVisible() ? QEventLoop::AllEvents
                                                           : QEventLoop::ExcludeUserInputEvents);
        stopped = dialog.wasCanceled();
        return !stopped;
    };

    std::optional<db::DbError> failure;
    QString unexpected;
    try {
        db::Transaction transaction(connection);
        job(progress);
        // A job that went on after being told to stop is rolled back all the same.
        if (!stopped) transaction.commit();
    } catch (const Cancelled&) {
        stopped = true;
    } catch (const db::DbError& e) {
        failure = e;
    } catch (const std::exception& e) {
        unexpected = QString::fromLocal8Bit(e.what());
    }
    dialog.hide();
    // Once the user stopped the job, whatever went wrong afterwards is moot: nothing was kept.
    if (stopped) return Outcome::Cancelled;
    if (failure) {
        showError(*failure, parent);
        return Outcome::Failed;
    }
    if (!unexpected.isEmpty()) {
        errorlog::write(unexpected);
        msg::error(unexpected, QStringLiteral("错误"), parent);
        return Outcome::Failed;
    }
    return Outcome::Done;
}

}  // namespace longjob
