/*
 * Creates, upgrades and version-checks the system's database over a connection named
 * kAdminConnection. A connection string is parsed against baseDir or the program directory.
 * Creation makes sure the PostgreSQL database exists, refuses a target that already has a stored
 * version, and builds the schema, base data and optional demo data in one transaction. Upgrading
 * requires a stored version, applies schema::upgrade and then syncs the menu catalogue.
 * checkVersion classifies the stored version against schema::currentVersion, and versionMessage
 * turns that result into user text.
 */
#include "server/dbadmin.h"

#include "common/db.h"
#include "server/demodata.h"
#include "server/schema.h"
#include "server/seed.h"

#include <QFile>
#include <QFileInfo>

namespace dbadmin {

namespace {

const QString kAdminConnection = QStringLiteral("ventrel-admin");

}  // namespace

bool ensurePostgresDatabase(const db::ConnectionSettings& settings, QString* error)
{
    db::Connection probe(kAdminConnection);
    QString ignored;
    // If the target opens it already exists; that error is dropped, and the maintenance database
    // postgres is tried with the same settings.
    if (probe.open(settings, &ignored)) return true;
    db::ConnectionSettings maintenance = settings;
    maintenance.database = QStringLiteral("postgres");
    if (!probe.open(maintenance, error)) return false;
    try {
        QString name = settings.database;
        // Doubling quotes keeps the name one quoted identifier: a"b becomes "a""b".
        name.replace(QLatin1Char('"'), QLatin1String("\"\""));
        probe.execute(
            QStringLiteral("CREATE DATABASE \"%1\" ENCODING 'UTF8' TEMPLATE template0").arg(name));
    } catch (const db::DbError& e) {
        *error = e.message();
        return false;
    }
    return true;
}

bool createDatabase(const QString& connectionString, bool demo, QString* error,
                    const QString& baseDir)
{
    const db::ParsedConnection parsed =
        db::parseConnectionString(connectionString, baseDir.isEmpty() ? db::programDir() : baseDir);
    if (!parsed.settings) {
        *error = parsed.error;
        return false;
    }
    const db::ConnectionSettings& s = *parsed.settings;
    // An existing SQLite file is refused before anything opens it.
    if (s.engine == db::Engine::SQLite && QFileInfo::exists(s.file)) {
        *error = QStringLiteral("数据库文件已经存在：%1").arg(s.file);
        return false;
    }
    if (s.engine == db::Engine::PostgreSQL && !ensurePostgresDatabase(s, error)) return false;
    db::Connection c(kAdminConnection);
    if (!c.open(s, error, true)) return false;
    try {
        // A nonzero stored version means tables already exist there.
        if (schema::storedVersion(c) != 0) {
            *error = QStringLiteral("数据库 %1 中已有数据表，不能在其中新建。").arg(s.database);
            return false;
        }
        // All or nothing: a database that exists is complete, with its first user.
        db::Transaction tx(c);
        schema::upgrade(c);
        seed::baseData(c);
        if (demo) demo::fill(c);
        tx.commit();
    } catch (const db::DbError& e) {
        // On the command line the database's own text is the only clue the administrator gets.
        *error =
            e.details().isEmpty() ? e.message() : e.message() + QLatin1Char('\n') + e.details();
        // The connection is closed first, then the SQLite file and its -wal and -shm companions
        // are removed, so a failed create leaves no file for the existence check to refuse next
        // time.
        c.close();
        if (s.engine == db::Engine::SQLite)
            for (const char* suffix : {"", "-wal", "-shm"})
                QFile::remove(s.file + QLatin1String(suffix));
        return false;
    }
    return true;
}

bool upgradeDatabase(const QString& connectionString, QString* error, const QString& baseDir,
                     QStringList* changes)
{
    const db::ParsedConnection parsed =
        db::parseConnectionString(connectionString, baseDir.isEmpty() ? db::programDir() : baseDir);
    if (!parsed.settings) {
        *error = parsed.error;
        return false;
    }
    db::Connection c(kAdminConnection);
    if (!c.open(*parsed.settings, error)) return false;
    try {
        const int stored = schema::storedVersion(c);
        // Version 0 means an empty database, which this path refuses instead of building from
        // scratch.
        if (stored == 0) {
            *error = QStringLiteral("数据库是空的，请用 --create-database 新建。");
            return false;
        }
        const QStringList made = schema::upgrade(c);
        if (changes) *changes = made;
        seed::syncMenuCatalogue(c);
    } catch (const db::DbError& e) {
        *error = e.message();
        return false;
    }
    return true;
}

VersionCheck checkVersion(db::Connection& connection, int* stored)
{
    const int v = schema::storedVersion(connection);
    if (stored) *stored = v;
    // Zero or negative counts as not ours; with a current version of 12, a stored 10 is Older and
    // 13 is Newer.
    if (v <= 0) return VersionCheck::NotOurs;
    if (v > schema::currentVersion()) return VersionCheck::Newer;
    return v < schema::currentVersion() ? VersionCheck::Older : VersionCheck::Current;
}

QString versionMessage(VersionCheck check, int stored)
{
    switch (check) {
        case VersionCheck::Current:
            return {};
        case VersionCheck::Older:
            return QStringLiteral(
                       "数据库版本 %1 较旧，本程序需要版本 %2。是否现在升级数据库？\n"
                       "（升级前请确认其他工作站已退出本系统。）")
                .arg(stored)
                .arg(schema::currentVersion());
        case VersionCheck::Newer:
            return QStringLiteral("数据库版本 %1 比本程序支持的版本 %2 新，请先升级本程序。")
                .arg(stored)
                .arg(schema::currentVersion());
        case VersionCheck::NotOurs:
            // stored 0 gets the empty-database text; any other value here means no version record.
            if (stored == 0)
                return QStringLiteral(
                    "所连接的数据库是空的，还没有本系统的数据表。\n"
                    "请在连接配置中新建数据库，或用 --create-database 建立。");
            return QStringLiteral("所连接的数据库不是本系统的数据库（没有版本记录）。");
    }
    // Reached only for a value outside the enum.
    return {};
}

}  // namespace dbadmin
