/*
 * Makes and restores whole-database backups for both engines. A backup is written to the target
 * path plus ".part", either as a page-by-page SQLite copy or as a pg_dump custom-format dump, and
 * is renamed over the target only after it succeeds. A restore reads the file's first bytes to
 * pick the engine. It refuses foreign files and data newer than this program. When the target
 * already holds data, it first keeps that data aside, as a copy file for SQLite or a renamed
 * database for PostgreSQL, and only with Replace::Yes. Long steps report through a Progress
 * callback, and a false return from it stops them with longjob::Cancelled.
 */
#include "server/fullbackup.h"

#include "common/db.h"
#include "common/longjob.h"
#include "server/dbadmin.h"
#include "server/schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

namespace {

using db::DbError;
using db::ErrorCode;

// The explicit length keeps the terminating zero byte of the SQLite header in the compared bytes;
// the one-argument constructor would stop before it.
const QByteArray kSqliteMagic("SQLite format 3\0", 16);
// The leading bytes of a pg_dump custom-format file; restore compares the file head with
// startsWith.
const QByteArray kPgMagic("PGDMP");

// Refused marks a refusal the user can act on, unlike ErrorCode::Other failures. Being noreturn
// lets callers such as toolsFor follow it directly with a return of the value.
[[noreturn]] void refuse(const QString& message)
{
    throw DbError(message, ErrorCode::Refused);
}

// A connection of its own, named uniquely, so a worker thread never touches the program's.
QString ownConnectionName()
{
    return QStringLiteral("fullbackup-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Turns a failed open into an Other error carrying the connection's own message.
void openOrThrow(db::Connection& c, const db::ConnectionSettings& s)
{
    QString error;
    if (!c.open(s, &error)) throw DbError(error, ErrorCode::Other);
}

// ---------------------------------------------------------------- SQLite

class SqliteHandle {
public:
    // sqlite3_open_v2 can hand back a handle even when it fails, so the message is read before
    // closing it. The pointer is then nulled, so the destructor's close receives nullptr and does
    // nothing.
    SqliteHandle(const QString& path, int flags)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h_, flags, nullptr);
        if (rc != SQLITE_OK) {
            const QString why = h_ ? QString::fromUtf8(sqlite3_errmsg(h_)) : QString();
            sqlite3_close(h_);
            h_ = nullptr;
            throw DbError(QStringLiteral("无法打开数据库文件：%1").arg(path), ErrorCode::Other,
                          why);
        }
        // Waits up to ten seconds for locks held by other connections instead of failing at once
        // with SQLITE_BUSY.
        sqlite3_busy_timeout(h_, 10000);
    }
    ~SqliteHandle() { sqlite3_close(h_); }
    // Copying is deleted so each handle is closed exactly once.
    SqliteHandle(const SqliteHandle&) = delete;
    SqliteHandle& operator=(const SqliteHandle&) = delete;
    sqlite3* get() const { return h_; }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(h_)); }
    void exec(const char* sql)
    {
        if (sqlite3_exec(h_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DbError(QStringLiteral("数据库操作失败"), ErrorCode::Other, error());
    }
    // Returns the first column of the first row, and 0 when the statement yields no row.
    qint64 scalar(const char* sql)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h_, sql, -1, &st, nullptr) != SQLITE_OK)
            throw DbError(QStringLiteral("数据库操作失败"), ErrorCode::Other, error());
        qint64 value = 0;
        if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return value;
    }

private:
    sqlite3* h_ = nullptr;
};

// Copies every page of from into to. A step of -1 copies all at once (one write transaction on
// the target: all or nothing).
void copyPages(SqliteHandle& from, SqliteHandle& to, int pagesPerStep,
               const fullbackup::Progress& progress)
{
    // Copies the "main" schema of one file into the "main" schema of the other. A failure to start
    // is reported with the target's error text.
    sqlite3_backup* b = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!b) throw DbError(QStringLiteral("无法开始备份"), ErrorCode::Other, to.error());
    for (;;) {
        const int rc = sqlite3_backup_step(b, pagesPerStep);
        if (rc == SQLITE_DONE) break;
        // BUSY and LOCKED only loop to another step; every other code ends the copy as a failure.
        if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_LOCKED) {
            sqlite3_backup_finish(b);
            throw DbError(QStringLiteral("备份失败"), ErrorCode::Other, to.error());
        }
        // Pages done is total minus remaining. For example, 5000 pages with 3976 left after a
        // first step of 1024 reports 1024 of 5000.
        const qint64 total = sqlite3_backup_pagecount(b);
        if (progress && !progress(total - sqlite3_backup_remaining(b), total,
                                  QStringLiteral("正在复制数据页"))) {
            // The backup object is finished before throwing so it is released. For a backup, the
            // caller removes the partial .part file.
            sqlite3_backup_finish(b);
            throw longjob::Cancelled();
        }
    }
    // Read before sqlite3_backup_finish, which frees b.
    const int total = sqlite3_backup_pagecount(b);
    const int rc = sqlite3_backup_finish(b);
    if (rc != SQLITE_OK) throw DbError(QStringLiteral("备份失败"), ErrorCode::Other, to.error());
    if (progress) progress(total, total, QStringLiteral("完成"));
}

void backupSqlite(const db::ConnectionSettings& s, const QString& part,
                  const fullbackup::Progress& progress)
{
    if (!QFileInfo::exists(s.file))
        throw DbError(QStringLiteral("数据库文件不存在：%1").arg(s.file), ErrorCode::Other);
    SqliteHandle from(s.file, SQLITE_OPEN_READONLY);
    // One read transaction for the whole copy: other workstations' commits do not restart it.
    from.exec("BEGIN");
    // A plain BEGIN takes no read lock until the first read. This query starts the read
    // transaction, so every page copied comes from one snapshot.
    from.scalar("SELECT count(*) FROM sqlite_master");
    {
        // The target is closed at the end of this block, before COMMIT and before backup renames
        // the file.
        SqliteHandle to(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // 1024 pages per step, so progress is reported and cancellation is checked between steps.
        copyPages(from, to, 1024, progress);
    }
    from.exec("COMMIT");
}

// A backup made by a newer program is refused before anything of the target changes.
void refuseNewerVersion(qint64 version)
{
    // A version of 0, meaning no version rows, always passes.
    if (version > schema::currentVersion())
        refuse(QStringLiteral("备份的数据库版本 %1 比本程序支持的版本 %2 新，请先升级程序")
                   .arg(version)
                   .arg(schema::currentVersion()));
}

// The data of the file is a database of this system: it holds its version table.
void checkSqliteFile(const QString& path)
{
    SqliteHandle f(path, SQLITE_OPEN_READONLY);
    if (f.scalar(
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'dbversion'") == 0)
        refuse(QStringLiteral("不是本系统的备份文件"));
    // COALESCE turns an empty version table into 0.
    refuseNewerVersion(f.scalar("SELECT COALESCE(max(version), 0) FROM dbversion"));
}

// Writing the backup over the database file itself would replace the open database under the
// running program; what is written afterwards would go to a file that no longer exists.
void refuseLiveFile(const db::ConnectionSettings& s, const QString& path)
{
    // Only a SQLite database is a file that could be overwritten; PostgreSQL targets are never
    // compared.
    if (s.engine != db::Engine::SQLite) return;
    const QFileInfo database(s.file);
    // Canonical paths make a relative path or a symlink compare equal to the real file.
    // canonicalFilePath is empty for a missing file, hence the absolute-path fallback.
    const QString live =
        database.exists() ? database.canonicalFilePath() : database.absoluteFilePath();
    const QFileInfo target(path);
    // A target that does not exist yet is resolved through its canonical directory plus its file
    // name.
    const QString chosen = target.exists() ? target.canonicalFilePath()
                                           : QFileInfo(target.absolutePath()).canonicalFilePath() +
                                                 QLatin1Char('/') + target.fileName();
    // The database's -wal, -shm and -journal companion files are refused as well.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        if (chosen == live + QLatin1String(suffix))
            refuse(QStringLiteral("备份文件不能是正在使用的数据库文件本身，请换一个位置或文件名"));
}

void restoreSqlite(const QString& path, const db::ConnectionSettings& s,
                   fullbackup::Replace replace, QString* keptAs,
                   const fullbackup::Progress& progress)
{
    // The backup file is checked before anything of the target is read or changed.
    checkSqliteFile(path);
    if (QFileInfo::exists(s.file)) {
        int stored = 0;
        {
            db::Connection c(ownConnectionName());
            openOrThrow(c, s);
            stored = schema::storedVersion(c);
            c.close();
        }
        // A stored version of 0 is treated as a target without data, so it is overwritten without
        // keeping a copy or asking for replace.
        if (stored != 0) {
            if (replace == fullbackup::Replace::No)
                refuse(QStringLiteral(
                    "目标数据库已有数据，不能还原。要替换其中的数据，请加 --replace"));
            // The aside name is the database file name plus ".before-restore-" and the current
            // time as yyyyMMddHHmmss.
            const QString aside =
                s.file + QStringLiteral(".before-restore-") +
                QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
            SqliteHandle target(s.file, SQLITE_OPEN_READONLY);
            SqliteHandle copy(aside, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            // A step of -1 copies everything in one go, with no progress reported.
            copyPages(target, copy, -1, {});
            if (keptAs) *keptAs = aside;
        }
    }
    SqliteHandle from(path, SQLITE_OPEN_READONLY);
    SqliteHandle to(s.file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // Needs no staging file: the single-step copy writes the target in one write transaction, so a
    // failure leaves it as it was.
    copyPages(from, to, -1, progress);
}

// ---------------------------------------------------------------- PostgreSQL

QString runForOutput(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    // Merged channels capture messages the tool writes to stderr too. After 30 seconds the tool is
    // killed, the exit code becomes -1 and the text is empty; a crash also gives -1.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        if (exitCode) *exitCode = -1;
        return {};
    }
    if (exitCode) *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAll());
}

// Returns 0 when the tool fails to run or exits non-zero.
int toolMajor(const QString& program)
{
    int code = 0;
    const QString text = runForOutput(program, {QStringLiteral("--version")}, &code);
    return code == 0 ? fullbackup::majorOfVersionText(text) : 0;
}

// server_version_num holds the major version times 10000 plus the minor, e.g. 150018 / 10000 = 15.
int serverMajor(db::Connection& c)
{
    return db::Query(QStringLiteral("SHOW server_version_num"), c).scalar().toString().toInt() /
           10000;
}

QProcessEnvironment toolEnvironment(const db::ConnectionSettings& s)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password goes to the child only, never onto its command line.
    if (!s.password.isEmpty()) env.insert(QStringLiteral("PGPASSWORD"), s.password);
    // The C locale keeps the tools' messages unlocalized, so the English markers that runTool
    // counts appear as written.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    return env;
}

QStringList serverArgs(const db::ConnectionSettings& s)
{
    // --no-password makes a tool fail instead of waiting on a password prompt nobody can answer.
    QStringList args{QStringLiteral("--no-password"), QStringLiteral("--host"), s.host,
                     QStringLiteral("--port"), QString::number(s.port)};
    if (!s.user.isEmpty()) args << QStringLiteral("--username") << s.user;
    return args;
}

// Runs a tool, reading its stderr line by line; each line matching marker counts as one unit of
// progress. A false from progress kills the tool and throws Cancelled.
void runTool(const QString& program, const QStringList& args, const db::ConnectionSettings& s,
             const QString& marker, qint64 total, const QString& step,
             const fullbackup::Progress& progress)
{
    QProcess p;
    p.setProcessEnvironment(toolEnvironment(s));
    p.start(program, args);
    if (!p.waitForStarted())
        throw DbError(QStringLiteral("无法启动 %1").arg(program), ErrorCode::Other,
                      p.errorString());
    QStringList tail;
    qint64 done = 0;
    QByteArray pending;
    // Bytes stay in pending until a newline arrives, so a line split across two reads is counted
    // once. tail keeps the last ten lines as the error detail.
    auto readLines = [&] {
        pending += p.readAllStandardError();
        int nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromLocal8Bit(pending.left(nl)).trimmed();
            pending.remove(0, nl + 1);
            tail << line;
            if (tail.size() > 10) tail.removeFirst();
            if (line.contains(marker)) ++done;
        }
    };
    // A first report before any output lets the caller cancel before the tool does work.
    if (progress && !progress(0, total, step)) {
        p.kill();
        p.waitForFinished();
        throw longjob::Cancelled();
    }
    while (p.state() != QProcess::NotRunning) {
        // Waits at most 200 ms, so progress and cancellation are checked at least that often even
        // while the tool is silent.
        p.waitForReadyRead(200);
        readLines();
        // done is capped at total in case more lines match than the units counted beforehand.
        if (progress && !progress(std::min(done, total), total, step)) {
            p.kill();
            p.waitForFinished();
            throw longjob::Cancelled();
        }
    }
    // Output left after the tool exits is read, and a last line without a newline still goes into
    // tail.
    p.waitForFinished();
    readLines();
    if (!pending.isEmpty()) tail << QString::fromLocal8Bit(pending).trimmed();
    // A crash or a non-zero exit throws with the last stderr lines as detail.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw DbError(QStringLiteral("%1 执行失败").arg(QFileInfo(program).fileName()),
                      ErrorCode::Other, tail.join(QLatin1Char('\n')));
    if (progress) progress(total, total, QStringLiteral("完成"));
}

fullbackup::PgTools toolsFor(db::Connection& c, const QString& pgBinDir)
{
    QString why;
    const auto tools = fullbackup::findPgTools(serverMajor(c), pgBinDir, &why);
    // Refuses with the reason findPgTools gives.
    if (!tools) refuse(why);
    return *tools;
}

void backupPostgres(const db::ConnectionSettings& s, const QString& part,
                    const fullbackup::Progress& progress, const QString& pgBinDir)
{
    fullbackup::PgTools tools;
    qint64 tables = 0;
    {
        db::Connection c(ownConnectionName());
        openOrThrow(c, s);
        tools = toolsFor(c, pgBinDir);
        // The number of base tables in the current schema serves as the progress total; each
        // "dumping contents of table" line counts as one unit.
        tables = db::Query(QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                          "WHERE table_schema = current_schema() "
                                          "AND table_type = 'BASE TABLE'"),
                           c)
                     .scalar()
                     .toLongLong();
        // The connection is closed before pg_dump starts.
        c.close();
    }
    // The custom format starts with the bytes restore checks for. --verbose makes pg_dump write
    // the per-table lines runTool counts.
    QStringList args{QStringLiteral("--format=custom"), QStringLiteral("--verbose"),
                     QStringLiteral("--file=") + part};
    args << serverArgs(s) << s.database;
    runTool(tools.pgDump, args, s, QStringLiteral("dumping contents of table"), tables,
            QStringLiteral("正在导出数据表"), progress);
}

// Doubles any embedded quote, e.g. my"db becomes "my""db", so a database name is always one quoted
// identifier.
QString quotedName(QString name)
{
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The version stored in a dump, read from the dump's data of the version table; 0 when the
// dump holds none.
qint64 dumpedVersion(const QString& pgRestore, const QString& path)
{
    // --file=- makes pg_restore write the version table's data as SQL to standard output. Rows lie
    // between the COPY line and the line "\." and the largest number among them is returned. A
    // failed run gives 0, which passes the version check.
    int code = 0;
    const QString text =
        runForOutput(pgRestore,
                     {QStringLiteral("--data-only"), QStringLiteral("--table=dbversion"),
                      QStringLiteral("--file=-"), path},
                     &code);
    if (code != 0) return 0;
    qint64 version = 0;
    bool inData = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("COPY "))) {
            inData = true;
        } else if (line == QLatin1String("\\.")) {
            inData = false;
        } else if (inData) {
            bool ok = false;
            const qint64 v = line.trimmed().toLongLong(&ok);
            if (ok) version = std::max(version, v);
        }
    }
    return version;
}

void restorePostgres(const QString& path, const db::ConnectionSettings& s,
                     fullbackup::Replace replace, QString* keptAs,
                     const fullbackup::Progress& progress, const QString& pgBinDir)
{
    // Administrative statements go through the "postgres" database, because PostgreSQL cannot
    // rename or drop a database this connection is using.
    db::ConnectionSettings admin = s;
    admin.database = QStringLiteral("postgres");
    db::Connection a(ownConnectionName());
    openOrThrow(a, admin);
    const fullbackup::PgTools tools = toolsFor(a, pgBinDir);

    // The file must be a dump the tool can read.
    int code = 0;
    // --list only reads the dump's table of contents; a non-zero exit means the file is not a dump
    // pg_restore can read.
    const QString list = runForOutput(tools.pgRestore, {QStringLiteral("--list"), path}, &code);
    if (code != 0) refuse(QStringLiteral("不是本系统的备份文件"));
    refuseNewerVersion(dumpedVersion(tools.pgRestore, path));
    const QRegularExpressionMatch dumpedBy =
        QRegularExpression(QStringLiteral("Dumped by pg_dump version: (\\d+)")).match(list);
    // A dump from a newer pg_dump major than the pg_restore found is refused before the target
    // changes.
    if (dumpedBy.hasMatch() && dumpedBy.captured(1).toInt() > tools.major)
        refuse(QStringLiteral("备份文件由 pg_dump %1 生成，当前的 pg_restore 版本 %2 太旧，请安装 "
                              "postgresql-client-%1")
                   .arg(dumpedBy.captured(1))
                   .arg(tools.major));

    QString error;
    if (!dbadmin::ensurePostgresDatabase(s, &error)) throw DbError(error, ErrorCode::Other);
    int stored = 0;
    {
        db::Connection t(ownConnectionName());
        openOrThrow(t, s);
        stored = schema::storedVersion(t);
        t.close();
    }
    if (stored != 0 && replace == fullbackup::Replace::No)
        refuse(QStringLiteral("目标数据库已有数据，不能还原。要替换其中的数据，请加 --replace"));

    db::ConnectionSettings into = s;
    // With existing data, the dump goes into a fresh "<name>_restoring" database built from
    // template0, and any leftover of that name is dropped first. The live database stays untouched
    // until the swap.
    if (stored != 0) {
        into.database = s.database + QStringLiteral("_restoring");
        a.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quotedName(into.database)));
        a.execute(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0")
                      .arg(quotedName(into.database)));
    }
    // Each TABLE DATA entry in the listing is one unit of progress, matched by the "processing
    // data for table" lines.
    const qint64 total = list.count(QStringLiteral(" TABLE DATA "));
    // --single-transaction with --exit-on-error makes a failing restore leave no partial data.
    // --no-owner and --no-privileges leave objects owned by the connecting user.
    QStringList args{
        QStringLiteral("--exit-on-error"), QStringLiteral("--single-transaction"),
        QStringLiteral("--no-owner"),      QStringLiteral("--no-privileges"),
        QStringLiteral("--verbose"),       QStringLiteral("--dbname=") + into.database};
    args << serverArgs(into) << path;
    try {
        runTool(tools.pgRestore, args, into, QStringLiteral("processing data for table"), total,
                QStringLiteral("正在还原数据表"), progress);
    } catch (...) {
        // On failure or cancellation, only the staging database is dropped; a restore into an
        // empty target has rolled back by itself.
        if (stored != 0)
            a.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quotedName(into.database)));
        throw;
    }
    // An empty target was restored in place, so there is nothing to swap.
    if (stored == 0) return;

    // PostgreSQL cannot rename a database other sessions are connected to. The count is checked
    // first, and the restored copy is dropped if any remain.
    db::Query others(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = :d "
                                    "AND pid <> pg_backend_pid()"),
                     a);
    const int sessions = others.bind(QStringLiteral(":d"), s.database).scalar().toInt();
    if (sessions > 0) {
        a.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quotedName(into.database)));
        refuse(QStringLiteral("还有 %1 个连接在使用数据库 %2，请先退出其他工作站的 Ventrel")
                   .arg(sessions)
                   .arg(s.database));
    }
    // The replaced data is kept under "<name>_old_" plus the current time, and that name is
    // reported through keptAs.
    const QString old = s.database + QStringLiteral("_old_") +
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    // The live name is freed first, then the restored database takes it; the reverse order would
    // fail on the name already in use.
    a.execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2")
                  .arg(quotedName(s.database), quotedName(old)));
    a.execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2")
                  .arg(quotedName(into.database), quotedName(s.database)));
    if (keptAs) *keptAs = old;
}

}  // namespace

namespace fullbackup {

// For "pg_dump (PostgreSQL) 15.18" the first pattern matches ") 15" and gives 15. Otherwise the
// first number followed by a dotted part is used, e.g. "version 16.2" gives 16. When neither
// matches, 0 is returned.
int majorOfVersionText(const QString& text)
{
    // "pg_dump (PostgreSQL) 15.18 (Debian …)": the first number after the product name.
    static const QRegularExpression afterName(QStringLiteral("\\)\\s*(\\d+)"));
    static const QRegularExpression anyNumber(QStringLiteral("(\\d+)(?:\\.\\d+)"));
    QRegularExpressionMatch m = afterName.match(text);
    if (!m.hasMatch()) m = anyNumber.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Looks in the configured directory (or VENTREL_PG_BIN), then /usr/lib/postgresql/<server
// major>/bin, then PATH. A pair is accepted only when both tools are executable and pg_dump's
// major is at least the server's: for server 15, a 14 is skipped and a 16 is taken.
std::optional<PgTools> findPgTools(int serverMajor, const QString& configuredDir, QString* why)
{
    QStringList dirs;
    QString configured = configuredDir;
    if (configured.isEmpty()) configured = qEnvironmentVariable("VENTREL_PG_BIN");
    if (!configured.isEmpty()) dirs << configured;
    dirs << QStringLiteral("/usr/lib/postgresql/%1/bin").arg(serverMajor);
    QStringList tried;
    auto attempt = [&](const QString& dump, const QString& restore) -> std::optional<PgTools> {
        if (dump.isEmpty() || !QFileInfo(dump).isExecutable()) return std::nullopt;
        // Every executable pg_dump examined is recorded, so the refusal names what was tried and
        // rejected.
        tried << dump;
        if (restore.isEmpty() || !QFileInfo(restore).isExecutable()) return std::nullopt;
        const int major = toolMajor(dump);
        if (major < serverMajor) return std::nullopt;
        return PgTools{dump, restore, major};
    };
    for (const QString& dir : dirs) {
        const QDir d(dir);
        if (auto t = attempt(d.filePath(QStringLiteral("pg_dump")),
                             d.filePath(QStringLiteral("pg_restore"))))
            return t;
    }
    if (auto t = attempt(QStandardPaths::findExecutable(QStringLiteral("pg_dump")),
                         QStandardPaths::findExecutable(QStringLiteral("pg_restore"))))
        return t;
    if (why) {
        *why = QStringLiteral(
                   "找不到与服务器版本 %1 相符的 pg_dump，请安装 postgresql-client-%1，"
                   "或在“pg_dump 位置”中指定")
                   .arg(serverMajor);
        if (!tried.isEmpty())
            *why += QStringLiteral("（已尝试：%1）").arg(tried.join(QStringLiteral("，")));
    }
    return std::nullopt;
}

Done backup(const db::ConnectionSettings& s, const QString& path, const Progress& p,
            const QString& pgBinDir)
{
    // Refused before anything is written, so the live database file is never opened as a target.
    refuseLiveFile(s, path);
    const QString part = path + QStringLiteral(".part");
    // A .part left by an earlier run is removed so the new backup never starts from it.
    QFile::remove(part);
    try {
        if (s.engine == db::Engine::SQLite)
            backupSqlite(s, part, p);
        else
            backupPostgres(s, part, p, pgBinDir);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    // Renamed over the target only now: a failed or stopped backup leaves an older file as it was.
    std::error_code ec;
    // std::filesystem::rename replaces an existing file at path in one step.
    std::filesystem::rename(QFile::encodeName(part).toStdString(),
                            QFile::encodeName(path).toStdString(), ec);
    if (ec) {
        QFile::remove(part);
        throw DbError(QStringLiteral("无法写入备份文件：%1").arg(path), ErrorCode::Other,
                      QString::fromStdString(ec.message()));
    }
    // Reports the finished file's size and absolute path.
    return Done{QFileInfo(path).size(), QFileInfo(path).absoluteFilePath()};
}

void restore(const QString& path, const db::ConnectionSettings& s, Replace replace, QString* keptAs,
             const Progress& p, const QString& pgBinDir)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("无法打开备份文件：%1").arg(path), ErrorCode::Other,
                      f.errorString());
    // A file shorter than a header yields fewer bytes, fails both comparisons and is refused.
    const QByteArray head = f.read(16);
    f.close();
    const bool sqlite = head.startsWith(kSqliteMagic);
    const bool pg = head.startsWith(kPgMagic);
    if (!sqlite && !pg) refuse(QStringLiteral("不是本系统的备份文件"));
    if (sqlite && s.engine != db::Engine::SQLite)
        refuse(QStringLiteral("这是 SQLite 的备份，不能还原到 PostgreSQL 数据库"));
    if (pg && s.engine != db::Engine::PostgreSQL)
        refuse(QStringLiteral("这是 PostgreSQL 的备份，不能还原到 SQLite 数据库"));
    if (sqlite)
        restoreSqlite(path, s, replace, keptAs, p);
    else
        restorePostgres(path, s, replace, keptAs, p, pgBinDir);

    // The version is read again after the restore; it is reported as Other, not Refused, because
    // the data has already been replaced.
    db::Connection c(ownConnectionName());
    openOrThrow(c, s);
    const int stored = schema::storedVersion(c);
    c.close();
    if (stored > schema::currentVersion())
        throw DbError(QStringLiteral("还原的数据库版本 %1 比本程序支持的版本 %2 新，请先升级程序")
                          .arg(stored)
                          .arg(schema::currentVersion()),
                      ErrorCode::Other);
}

}  // namespace fullbackup

namespace procs {

void logBackup(db::Connection& c, const QString& addr, const QString& dataname,
               const QString& engine, qint64 bytes, const QString& user)
{
    // One row per backup made; bytes is bound as a 64-bit value so large files are recorded in
    // full.
    db::Query(QStringLiteral("INSERT INTO backuptable(addr, dataname, engine, bytes, username) "
                             "VALUES(:a, :d, :e, :b, :u)"),
              c)
        .bind(QStringLiteral(":a"), addr)
        .bind(QStringLiteral(":d"), dataname)
        .bind(QStringLiteral(":e"), engine)
        .bind(QStringLiteral(":b"), QVariant(bytes))
        .bind(QStringLiteral(":u"), user)
        .exec();
}

}  // namespace procs
