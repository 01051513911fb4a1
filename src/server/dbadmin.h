#pragma once
// Creating and upgrading databases, from the command line, the connection dialog and tests.

#include "common/connectionstring.h"

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace dbadmin {

// Creates a database at the current version with the base data (and the demo factory when
// demo is set). A SQLite file must not exist yet; a PostgreSQL database is created on the
// server when missing and must hold no tables. Returns false with a message in *error.
bool createDatabase(const QString& connectionString, bool demo, QString* error,
                    const QString& baseDir = QString());

// Upgrades an existing database to the current version. *changes (when given) receives the
// changes made to the data on the way, one line each (see schema::upgrade).
bool upgradeDatabase(const QString& connectionString, QString* error,
                     const QString& baseDir = QString(), QStringList* changes = nullptr);

// Creates the PostgreSQL database named in settings when the server does not have it yet (a
// restore needs it before pg_restore can fill it). Returns false with a message in *error.
bool ensurePostgresDatabase(const db::ConnectionSettings& settings, QString* error);

enum class VersionCheck { Current, Older, Newer, NotOurs };
VersionCheck checkVersion(db::Connection& connection, int* stored = nullptr);
// The message a user sees for a version that cannot be used as it is.
QString versionMessage(VersionCheck check, int stored);

}  // namespace dbadmin
