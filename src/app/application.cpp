/*
 * Turns the command line into Options and picks one of three paths: creating or upgrading a
 * database, a full backup or restore, or the desktop client. The first two build a plain
 * QCoreApplication, report on stdout and stderr and return an exit code without any window. The
 * client path registers the screens, connects through startup::connectDatabase with the connection
 * dialog as fallback, shows the login dialog and, once it is accepted, runs the event loop with
 * the main window. An environment variable makes the client print when its login dialog was
 * painted and quit, for the start-up benchmark.
 */
#include "app/application.h"

#include "app/programicon.h"

#include "attendance/attendancescreens.h"
#include "common/appfont.h"
#include "common/db.h"
#include "common/output.h"
#include "common/safeapplication.h"
#include "cutting/cuttingscreens.h"
#include "maintenance/maintenancescreens.h"
#include "orders/orderscreens.h"
#include "payroll/payrollscreens.h"
#include "personnel/personnelscreens.h"
#include "piecework/pieceworkscreens.h"
#include "production/productionscreens.h"
#include "server/dbadmin.h"
#include "server/fullbackup.h"
#include "server/schema.h"
#include "shell/connectiondialog.h"
#include "shell/connectionfile.h"
#include "shell/login.h"
#include "shell/mainform.h"
#include "shell/shellscreens.h"
#include "shell/startup.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace app {

namespace {

// Every path calls this, each after building its own application object.
void setIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("ventrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VENTREL_VERSION));
}

// An empty string means the option wasn't given; a non-empty error stops run before anything else
// happens.
struct Options {
    QString createDatabase;
    QString upgradeDatabase;
    QString backupFile, backupDatabase;    // --backup-database FILE STRING
    QString restoreFile, restoreDatabase;  // --restore-database FILE STRING
    bool replace = false;
    QString pgBin;
    bool demo = false;
    QString openForm;
    QString printToPdf;
    bool help = false;
    bool version = false;
    QString error;
};

// Qt's own options that take a value; parse steps over that value so that, say, "-platform
// offscreen" doesn't count "offscreen" as an argument of ours. argv is read before QApplication,
// so Qt's options are still in it.
const QStringList kQtOptionsWithValue = {
    QStringLiteral("-platform"),        QStringLiteral("-platformpluginpath"),
    QStringLiteral("-platformtheme"),   QStringLiteral("-plugin"),
    QStringLiteral("-qwindowgeometry"), QStringLiteral("-qwindowicon"),
    QStringLiteral("-qwindowtitle"),    QStringLiteral("-style"),
    QStringLiteral("-stylesheet"),      QStringLiteral("-display"),
    QStringLiteral("-geometry"),        QStringLiteral("-session"),
    QStringLiteral("-title"),           QStringLiteral("-name"),
    QStringLiteral("-qmljsdebugger"),
};

// Starts after the program name. A later repeat of an option overwrites the earlier value. A
// missing value or an unknown "--" option sets error but parsing goes on, so the last error found
// is the one reported. For the two-value options the second is read only when the first was there:
// "--backup-database out.bak" alone reports that --backup-database lacks its argument.
Options parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        auto next = [&](QString* target) {
            if (i + 1 >= argc)
                o.error = QStringLiteral("%1 后面缺少参数").arg(arg);
            else
                *target = QString::fromLocal8Bit(argv[++i]);
        };
        if (arg == QLatin1String("--create-database"))
            next(&o.createDatabase);
        else if (arg == QLatin1String("--upgrade-database"))
            next(&o.upgradeDatabase);
        else if (arg == QLatin1String("--backup-database")) {
            next(&o.backupFile);
            if (o.error.isEmpty()) next(&o.backupDatabase);
        } else if (arg == QLatin1String("--restore-database")) {
            next(&o.restoreFile);
            if (o.error.isEmpty()) next(&o.restoreDatabase);
        } else if (arg == QLatin1String("--replace"))
            o.replace = true;
        else if (arg == QLatin1String("--pg-bin"))
            next(&o.pgBin);
        else if (arg == QLatin1String("--demo"))
            o.demo = true;
        else if (arg == QLatin1String("--open"))
            next(&o.openForm);
        else if (arg == QLatin1String("--print-to-pdf"))
            next(&o.printToPdf);
        else if (arg == QLatin1String("--help") || arg == QLatin1String("-h"))
            o.help = true;
        else if (arg == QLatin1String("--version"))
            o.version = true;
        else if (arg.startsWith(QLatin1String("--")))
            o.error = QStringLiteral("未知参数：%1").arg(arg);
        else if (kQtOptionsWithValue.contains(arg))
            ++i;  // Qt's own option and its value, taken by QApplication
        // other single-dash options are Qt's too
    }
    return o;
}

// Printed on stdout for --help and on stderr after a parse error.
const char* kUsage =
    "用法：ventrel [--open 窗体名] [--print-to-pdf 目录]\n"
    "      ventrel --create-database \"连接字符串\" [--demo]\n"
    "      ventrel --upgrade-database \"连接字符串\"\n"
    "      ventrel --backup-database 文件 \"连接字符串\" [--pg-bin 目录]\n"
    "      ventrel --restore-database 文件 \"连接字符串\" [--replace] [--pg-bin 目录]\n"
    "      ventrel --version | --help\n"
    "连接字符串例：Provider=SQLite;Data Source=ventrel.db\n"
    "              Provider=PostgreSQL;Data Source=127.0.0.1:5432;Initial Catalog=ventrel;"
    "User ID=ventrel;Password=secret\n"
    "SQLite 文件的相对路径以当前目录为准（在构建目录中运行时以程序所在目录为准）。\n";

// The folder a relative SQLite path on the command line is taken from.
QString commandLineBase()
{
    return connectionfile::commandLineBase(connectionfile::standardPlaces(), QDir::currentPath());
}

// Creation is checked first, so with both --create-database and --upgrade-database only creation
// runs. Exit code 0 on success, 1 on failure.
int runAdmin(int argc, char** argv, const Options& o)
{
    QCoreApplication core(argc, argv);
    setIdentity();
    QTextStream err(stderr);
    QString error;
    if (!o.createDatabase.isEmpty()) {
        if (!dbadmin::createDatabase(o.createDatabase, o.demo, &error, commandLineBase())) {
            err << "新建数据库失败：" << error << '\n';
            return 1;
        }
        QTextStream(stdout) << "数据库已建立" << (o.demo ? "（含演示数据）" : "") << "。\n";
        return 0;
    }
    QStringList changes;
    const bool upgraded =
        dbadmin::upgradeDatabase(o.upgradeDatabase, &error, commandLineBase(), &changes);
    // Rows changed to fit the new rules, one line each: they stay changed even when a later
    // part of the upgrade fails.
    QTextStream out(stdout);
    for (const QString& change : changes) out << change << '\n';
    out.flush();
    if (!upgraded) {
        err << "升级数据库失败：" << error << '\n';
        return 1;
    }
    out << "数据库已是最新版本。\n";
    return 0;
}

// Progress of a backup or restore on stderr, one line per tenth of the work.
fullbackup::Progress progressLines()
{
    // Held by shared_ptr so every copy of the returned function shares one counter. With total
    // 1,000: done 0 prints (tenth 0), done 50 stays silent, done 100 prints (tenth 1). A total of
    // 0 counts as tenth 0, printed once. It returns true on every call.
    auto lastTenth = std::make_shared<qint64>(-1);
    return [lastTenth](qint64 done, qint64 total, const QString& step) {
        const qint64 tenth = total > 0 ? done * 10 / total : 0;
        if (tenth != *lastTenth) {
            *lastTenth = tenth;
            QTextStream(stderr) << step << ' ' << done << '/' << total << '\n';
        }
        return true;
    };
}

// A restore file wins over a backup file when both are given. A connection string that doesn't
// parse gives exit code 2, a DbError from backup or restore gives 1.
int runBackupOrRestore(int argc, char** argv, const Options& o)
{
    QCoreApplication core(argc, argv);
    setIdentity();
    QTextStream err(stderr);
    const bool restoring = !o.restoreFile.isEmpty();
    const QString text = restoring ? o.restoreDatabase : o.backupDatabase;
    const db::ParsedConnection parsed = db::parseConnectionString(text, commandLineBase());
    if (!parsed.settings) {
        err << parsed.error << '\n';
        return 2;
    }
    const db::ConnectionSettings& s = *parsed.settings;
    try {
        if (!restoring) {
            const fullbackup::Done done =
                fullbackup::backup(s, o.backupFile, progressLines(), o.pgBin);
            QTextStream(stdout) << "数据库已备份到 " << done.path << "（" << done.bytes
                                << " 字节）。\n";
            return 0;
        }
        QString keptAs;
        fullbackup::restore(o.restoreFile, s,
                            o.replace ? fullbackup::Replace::Yes : fullbackup::Replace::No, &keptAs,
                            progressLines(), o.pgBin);
        // The restored database is opened on its own connection only to read its stored schema
        // version; when opening fails, the version is reported as 0.
        db::Connection c(QStringLiteral("ventrel-restored"));
        QString error;
        int stored = 0;
        if (c.open(s, &error)) stored = schema::storedVersion(c);
        c.close();
        QTextStream out(stdout);
        out << "数据库已还原（版本 " << stored << "）。\n";
        if (!keptAs.isEmpty()) out << "原有数据已保留为：" << keptAs << '\n';
        if (stored < schema::currentVersion())
            out << "该数据库将在下次启动时升级（也可运行 --upgrade-database）。\n";
        return 0;
    } catch (const db::DbError& e) {
        err << (restoring ? "还原数据库失败：" : "备份数据库失败：") << e.message() << '\n';
        if (!e.details().isEmpty()) err << e.details() << '\n';
        return 1;
    }
}

// For the start-up benchmark: once the login dialog has been painted, print the wall-clock time
// in milliseconds since the epoch and end.
void exitWhenPainted(QDialog* login)
{
    // Parented to the dialog, so it goes when the dialog does; returning false lets every paint go
    // through. done_ keeps the report to one, and the zero timer stamps the time after the first
    // paint event has been handled. done(Rejected) ends login.exec(), and run then closes the
    // connection and returns 0, the exit code the start-up benchmark expects.
    class PaintWatch : public QObject {
    public:
        explicit PaintWatch(QDialog* dialog) : QObject(dialog), dialog_(dialog) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && !done_) {
                done_ = true;
                QTimer::singleShot(0, dialog_, [this] {
                    std::printf("login-shown %lld\n",
                                static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
                    std::fflush(stdout);
                    dialog_->done(QDialog::Rejected);
                });
            }
            return false;
        }

    private:
        QDialog* dialog_;
        bool done_ = false;
    };
    login->installEventFilter(new PaintWatch(login));
}

}  // namespace

// The static flag makes a second call do nothing, so each module's screens are registered once.
void registerAllScreens()
{
    static bool done = false;
    if (done) return;
    done = true;
    shell::registerScreens();
    orders::registerScreens();
    cutting::registerScreens();
    piecework::registerScreens();
    personnel::registerScreens();
    attendance::registerScreens();
    payroll::registerScreens();
    production::registerScreens();
    maintenance::registerScreens();
}

// The order of checks decides which path runs: help or error, version, create or upgrade, backup
// or restore, then the client. The non-window paths are chosen before SafeApplication is built, so
// they never need a display.
int run(int argc, char** argv)
{
    const Options o = parse(argc, argv);
    if (o.help || !o.error.isEmpty()) {
        if (!o.error.isEmpty()) std::fprintf(stderr, "%s\n", o.error.toLocal8Bit().constData());
        std::fputs(kUsage, o.help ? stdout : stderr);
        return o.help ? 0 : 2;
    }
    if (o.version) {
        std::printf("ventrel %s\n", VENTREL_VERSION);
        return 0;
    }
    if (!o.createDatabase.isEmpty() || !o.upgradeDatabase.isEmpty()) return runAdmin(argc, argv, o);
    if (!o.backupFile.isEmpty() || !o.restoreFile.isEmpty())
        return runBackupOrRestore(argc, argv, o);

    SafeApplication application(argc, argv);
    setIdentity();
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(programIconImage(64))));
    installAppFont();
    registerAllScreens();
    // Made absolute now, so a later change of the current folder doesn't move where PDFs go.
    if (!o.printToPdf.isEmpty()) report::setPrintToPdfDir(QDir(o.printToPdf).absolutePath());

    int code = 0;
    {
        // Returns 0 when no database connection is made, for instance when the user cancels the
        // dialog.
        if (!startup::connectDatabase(
                [](const QString& initial) { return ConnectionDialog::edit(initial); }))
            return 0;
        // Both windows live in this block: login is destroyed before mainWindow, and both before
        // the main connection is closed below.
        Tmainfrm mainWindow;
        Tloginfrm login(&mainWindow);
        // Installed before exec() so the first paint of the dialog is seen.
        if (qEnvironmentVariableIsSet("VENTREL_EXIT_WHEN_LOGIN_SHOWN")) exitWhenPainted(&login);
        if (login.exec() != QDialog::Accepted) {
            db::Connection::main().close();
            return 0;
        }
        // The form named by --open is opened only after a successful login.
        if (!o.openForm.isEmpty()) mainWindow.openForm(o.openForm);
        code = application.exec();
    }
    db::Connection::main().close();
    return code;
}

}  // namespace app
