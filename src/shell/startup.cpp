#include "shell/startup.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "server/dbadmin.h"
#include "server/schema.h"
#include "server/seed.h"

#include <QDir>
#include <QFileInfo>

namespace startup {

namespace {

const QString kInitialDialogText = QStringLiteral("sf");

// The question an installed program asks when it finds no connection file: a local SQLite
// database in the user's data folder, new (demo or empty) or the one already there. Returns its
// connection string, or an empty one when the user wants to configure another database (or the
// new one could not be made).
QString offerLocalDatabase(const connectionfile::Places& places)
{
    const QString path = connectionfile::localDatabasePath(places);
    db::ConnectionSettings s;
    s.engine = db::Engine::SQLite;
    s.file = path;
    const QString text = db::buildConnectionString(s);
    if (QFileInfo::exists(path)) {
        if (!msg::ask(
                QStringLiteral("没有找到数据库连接配置，本机已有数据库：\n%1\n是否使用该数据库？\n"
                               "（选“否”可配置其他数据库，例如 PostgreSQL 服务器。）")
                    .arg(path),
                QStringLiteral("询问"), nullptr, true))
            return {};
        return text;
    }
    if (!msg::ask(QStringLiteral("没有找到数据库连接配置。是否在本机建立数据库？\n数据库文件：%1\n"
                                 "（选“否”可配置其他数据库，例如 PostgreSQL 服务器。）")
                      .arg(path),
                  QStringLiteral("询问"), nullptr, true))
        return {};
    const bool demo = msg::ask(QStringLiteral("是否填入演示数据？\n"
                                              "选“是”建立含演示工厂的数据库，选“否”建立空数据库。"),
                               QStringLiteral("询问"));
    QString error;
    if (!QDir().mkpath(places.dataDir) || !dbadmin::createDatabase(text, demo, &error)) {
        if (error.isEmpty()) error = QStringLiteral("无法建立文件夹 %1").arg(places.dataDir);
        msg::error(QStringLiteral("新建数据库失败：\n%1").arg(error), QStringLiteral("错误"));
        return {};
    }
    msg::info(QStringLiteral("数据库已建立。初始用户 admin，密码 admin，请登录后及时修改。"));
    return text;
}

// The rows an upgrade changed to fit its new rules, as the last paragraph of a message (empty
// when none): whoever upgrades has to know, and may have to act on them.
QString changesParagraph(const QStringList& changes)
{
    if (changes.isEmpty()) return {};
    return QStringLiteral("\n升级时更改了以下资料，请核对：\n") + changes.join(QLatin1Char('\n'));
}

// Upgrades an older database and tells the user how it went.
bool upgradeOlder(db::Connection& c, int stored)
{
    QStringList changes;
    try {
        changes = schema::upgrade(c);
        seed::syncMenuCatalogue(c);
    } catch (const db::DbError& e) {
        int now = stored;
        try {
            now = schema::storedVersion(c);
        } catch (const db::DbError&) {
        }
        msg::error(
            QStringLiteral("数据库升级失败，数据库现在是版本 %1：\n%2").arg(now).arg(e.message()) +
                changesParagraph(changes),
            QStringLiteral("错误"));
        return false;
    }
    msg::info(QStringLiteral("数据库已升级到版本 %1。").arg(schema::currentVersion()) +
              changesParagraph(changes));
    return true;
}

// After a string connected: a new one goes to the file of the write place; the file's own string
// is written back where it was found (tidied), except into the system-wide file.
void keepString(const connectionfile::Places& places, const connectionfile::Found& found,
                connectionfile::Place target, const QString& current)
{
    using connectionfile::Place;
    const bool unchanged = found.place != Place::None && current == found.text;
    QString error;
    if (unchanged) {
        if (found.place != Place::System) connectionfile::write(found.path, current, &error);
        return;
    }
    const QString path = connectionfile::filePath(places, target);
    // A read-only install folder: the connection is open, so work goes on.
    if (!connectionfile::write(path, current, &error))
        msg::warning(QStringLiteral("无法保存连接配置文件 %1：%2\n"
                                    "本次照常使用，下次启动时需要重新配置连接。")
                         .arg(path, error));
}

}  // namespace

QString configFilePath(const QString& dir)
{
    return QDir(dir.isEmpty() ? db::programDir() : dir).filePath(QStringLiteral("configdata.txt"));
}

bool ensureUsableSchema()
{
    db::Connection& c = db::Connection::main();
    int stored = 0;
    dbadmin::VersionCheck check;
    try {
        check = dbadmin::checkVersion(c, &stored);
    } catch (const db::DbError& e) {
        showError(e, nullptr);
        return false;
    }
    switch (check) {
        case dbadmin::VersionCheck::Current:
            return true;
        case dbadmin::VersionCheck::Older:
            if (!msg::ask(dbadmin::versionMessage(check, stored))) return false;
            return upgradeOlder(c, stored);
        case dbadmin::VersionCheck::Newer:
        case dbadmin::VersionCheck::NotOurs:
            msg::error(dbadmin::versionMessage(check, stored), QStringLiteral("错误"));
            return false;
    }
    return false;
}

bool connectDatabase(const ConnectionDialogFn& dialog, const QString& dir)
{
    return connectDatabase(
        dialog, dir.isEmpty() ? connectionfile::standardPlaces() : connectionfile::besideOnly(dir));
}

bool connectDatabase(const ConnectionDialogFn& dialog, const connectionfile::Places& places)
{
    using connectionfile::Place;
    const connectionfile::Found found = connectionfile::find(places);
    const Place target = connectionfile::writePlace(places);
    QString current = found.text;
    // The place whose folder resolves a relative SQLite path of the current string.
    Place source = found.place == Place::None ? target : found.place;
    // With no string to try, the connection dialog comes first.
    bool configure = false;
    if (found.place == Place::None && !found.unreadable.isEmpty()) {
        msg::error(QStringLiteral("无法读取连接配置文件：%1（没有读取权限），请联系管理员")
                       .arg(found.unreadable.join(QStringLiteral("、"))),
                   QStringLiteral("错误"));
        configure = true;
    } else if (connectionfile::offersLocalDatabase(places, found)) {
        current = offerLocalDatabase(places);
        configure = current.isEmpty();
    }
    for (;;) {
        if (configure) {
            current = dialog(kInitialDialogText);
            source = target;
        }
        if (db::TryConnect(current, connectionfile::relativeBase(places, source))) {
            if (ensureUsableSchema()) {
                keepString(places, found, target, current);
                return true;
            }
            db::Connection::main().close();
        }
        if (!msg::ask(QStringLiteral("连接数据库失败！是否要重新配制？"), QStringLiteral("询问")))
            return false;
        configure = true;
    }
}

}  // namespace startup
