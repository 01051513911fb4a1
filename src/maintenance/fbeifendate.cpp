/*
 * Backs up the whole connected database to a file the user chooses. The constructor shows the
 * database name. On PostgreSQL only, it adds a pg_dump directory row, prefilled from the tools
 * found for the server's major version or else from the saved setting. choosePath suggests a
 * timestamped name in the home directory through a replaceable chooser. backupDatabase saves the
 * pg_dump directory and runs fullbackup::backup on a QThread, while a local event loop keeps the
 * modal progress dialog live. It then rethrows any worker exception on the GUI thread and, after
 * success, records the backup through procs::logBackup.
 */
#include "maintenance/fbeifendate.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/longjob.h"
#include "common/messages.h"
#include "common/screenkit.h"
#include "common/session.h"
#include "server/fullbackup.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QThread>
#include <QVBoxLayout>

#include <atomic>
#include <exception>
#include <memory>

namespace {

// A function-local static, so the chooser set by setPathChooser lasts for the whole program; an
// empty one means the save dialog is used.
Tbeifendate::PathChooser& chooser()
{
    static Tbeifendate::PathChooser c;
    return c;
}

const QString kPgBinSetting = QStringLiteral("backup/pgBinDir");

// A closed connection counts as not PostgreSQL, so no pg_dump row is added.
bool isPostgres()
{
    return db::Connection::main().isOpen() &&
           db::Connection::main().engine() == db::Engine::PostgreSQL;
}

// For SQLite only the file name of the database path is shown; for other engines the database name
// is shown.
QString databaseName()
{
    const db::ConnectionSettings& s = db::Connection::main().settings();
    return s.engine == db::Engine::SQLite ? QFileInfo(s.file).fileName() : s.database;
}

// The directory of the pg_dump found for the connected server, for the "pg_dump 位置" row.
QString foundPgBin(const QString& configured)
{
    // Integer division by 10000 drops the minor part and leaves the major version that findPgTools
    // looks for.
    const int major = db::Query(QStringLiteral("SHOW server_version_num")).scalar().toInt() / 10000;
    QString why;
    const auto tools = fullbackup::findPgTools(major, configured, &why);
    // When no tools are found, the reason in why is dropped and the configured directory is shown
    // unchanged.
    return tools ? QFileInfo(tools->pgDump).absolutePath() : configured;
}

}  // namespace

void Tbeifendate::setPathChooser(PathChooser c)
{
    // An empty function restores the save dialog, because choosePath tests the function before
    // calling it.
    chooser() = std::move(c);
}

Tbeifendate::Tbeifendate(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("beifendate"));
    setWindowTitle(QStringLiteral("备份数据库"));

    path_ = new QLineEdit(this);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    database_ = new QLineEdit(this);
    // Only the connected database can be backed up.
    database_->setReadOnly(true);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("选择备份位置:"), this), 0, 0);
    grid->addWidget(path_, 0, 1);
    grid->addWidget(browse, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("选择备份数据库："), this), 1, 0);
    grid->addWidget(database_, 1, 1);
    // pgBrowse stays null off PostgreSQL, so its connect below is skipped.
    QPushButton* pgBrowse = nullptr;
    if (isPostgres()) {
        pgBin_ = new QLineEdit(this);
        pgBrowse = new QPushButton(QStringLiteral("..."), this);
        grid->addWidget(new QLabel(QStringLiteral("pg_dump 位置"), this), 2, 0);
        grid->addWidget(pgBin_, 2, 1);
        grid->addWidget(pgBrowse, 2, 2);
    }
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    backup_ = addButton(buttons, QStringLiteral("备份数据"), this);
    auto* close = addButton(buttons, QStringLiteral("关  闭"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(560, 170);

    connect(browse, &QPushButton::clicked, this, [this] { choosePath(); });
    connect(backup_, &QPushButton::clicked, this, [this] { backupDatabase(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    if (pgBrowse)
        connect(pgBrowse, &QPushButton::clicked, this, [this] {
            const QString dir = QFileDialog::getExistingDirectory(
                this, QStringLiteral("pg_dump 位置"), pgBin_->text());
            if (!dir.isEmpty()) pgBin_->setText(dir);
        });
    closeOnEscape(this);

    guarded(
        [this] {
            database_->setText(databaseName());
            // pgBin_ exists only on PostgreSQL; the saved setting is what is shown when no pg_dump
            // is found.
            if (pgBin_) pgBin_->setText(foundPgBin(QSettings().value(kPgBinSetting).toString()));
        },
        this);
}

void Tbeifendate::choosePath()
{
    // For a database file shop.db this suggests ventrel-shop-yyyyMMdd-HHmm.db in the home
    // directory; when the pg_dump row exists the extension is .dump.
    const QString suggested =
        QDir(QDir::homePath())
            .filePath(
                QStringLiteral("ventrel-%1-%2%3")
                    .arg(QFileInfo(database_->text()).completeBaseName(),
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm")),
                         pgBin_ ? QStringLiteral(".dump") : QStringLiteral(".db")));
    const QString path =
        chooser() ? chooser()(this, suggested)
                  : QFileDialog::getSaveFileName(this, QStringLiteral("选择备份位置"), suggested);
    // A cancelled chooser leaves the box unchanged and shows no message.
    if (path.isEmpty()) return;
    path_->setText(path);
    msg::info(QStringLiteral("当前数据库备份路径为\"%1\"文件！").arg(path),
              QStringLiteral("系统信息"), this);
}

bool Tbeifendate::backupDatabase()
{
    const QString path = path_->text().trimmed();
    if (path.isEmpty()) {
        msg::warning(QStringLiteral("请选择备份位置"), QStringLiteral("提示"), this);
        return false;
    }
    db::Connection& main = db::Connection::main();
    const db::ConnectionSettings settings = main.settings();
    // Saved before the run, so the typed directory is remembered even when the backup then fails.
    const QString pgBin = pgBin_ ? pgBin_->text().trimmed() : QString();
    if (pgBin_) QSettings().setValue(kPgBinSetting, pgBin);

    // The copy runs on a worker thread with connections of its own; the dialog is fed through
    // queued calls and its 取消 sets the flag the worker reads between steps.
    QProgressDialog progress(QStringLiteral("正在备份数据库…"), QStringLiteral("取消"), 0, 1000,
                             this);
    progress.setWindowTitle(QStringLiteral("备份数据库"));
    // Window-modal blocks this screen during the run; the dialog appears only if the run lasts
    // longer than 300 ms.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    // The cancel slot and the worker's callback share the flag through a shared pointer; the
    // callback returns its negation to fullbackup::backup.
    auto stop = std::make_shared<std::atomic_bool>(false);
    connect(&progress, &QProgressDialog::canceled, this, [stop] { *stop = true; });
    // The QPointer makes a queued update that arrives after the dialog is gone do nothing.
    QPointer<QProgressDialog> dialog(&progress);
    fullbackup::Done done;
    std::exception_ptr failure;
    // done, failure, settings, path and pgBin are captured by reference; they stay alive because
    // this method waits for the thread before it returns.
    QThread* worker = QThread::create([&, stop, dialog] {
        try {
            done = fullbackup::backup(
                settings, path,
                [stop, dialog](qint64 d, qint64 total, const QString&) {
                    // Scales progress to the dialog's 0–1000 range: 3 of 4 gives 750, and a total
                    // of 0 shows 0.
                    const int value = total > 0 ? int(d * 1000 / total) : 0;
                    QMetaObject::invokeMethod(
                        dialog,
                        [dialog, value] {
                            if (dialog) dialog->setValue(value);
                        },
                        Qt::QueuedConnection);
                    return !*stop;
                },
                pgBin);
        } catch (...) {
            // An exception cannot cross the thread boundary, so the worker stores it and the GUI
            // thread rethrows it below.
            failure = std::current_exception();
        }
    });
    // The local event loop keeps the dialog painting and its cancel button working while the
    // thread runs; the thread's finished signal ends the loop.
    QEventLoop loop;
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // wait makes sure the thread has fully stopped before it is deleted.
    worker->wait();
    delete worker;
    // Closes the dialog before any message box appears.
    progress.reset();

    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const longjob::Cancelled&) {
            return false;
        } catch (const db::DbError& e) {
            msg::errorDetails(QStringLiteral("备份数据库失败：") + e.message(), e.details(),
                              QStringLiteral("错误"), this);
            return false;
        } catch (const std::exception& e) {
            // Out of memory, a file system error: said, not carried out of the button's slot.
            msg::error(QStringLiteral("备份数据库失败：") + QString::fromLocal8Bit(e.what()),
                       QStringLiteral("错误"), this);
            return false;
        }
    }
    // The file is already written at this point, so a logging failure gets its own message and
    // still returns false.
    try {
        procs::logBackup(main, done.path, database_->text(), db::engineName(settings.engine),
                         done.bytes, session::userName());
    } catch (const db::DbError& e) {
        msg::errorDetails(QStringLiteral("备份文件已写入，但未能记入备份日志：") + e.message(),
                          e.details(), QStringLiteral("错误"), this);
        return false;
    }
    msg::info(QStringLiteral("备份数据库成功"), QStringLiteral("提示信息"), this);
    return true;
}
