#pragma once
// Full database backup to a file on the workstation, and the restore from such a file: SQLite
// through its online backup API, PostgreSQL through pg_dump and pg_restore.

#include "common/connectionstring.h"

#include <QString>

#include <functional>
#include <optional>

namespace db {
class Connection;
}

namespace fullbackup {

// done of total units (pages or tables) and what runs; false stops the work.
using Progress = std::function<bool(qint64 done, qint64 total, const QString& step)>;

struct PgTools {
    QString pgDump, pgRestore;
    int major = 0;
};

// "pg_dump (PostgreSQL) 15.18 (Debian 15.18-0+deb12u1)" → 15
int majorOfVersionText(const QString& text);
std::optional<PgTools> findPgTools(int serverMajor, const QString& configuredDir, QString* why);

struct Done {
    qint64 bytes = 0;
    QString path;
};

// Never uses the program's connection: safe on a worker thread.
Done backup(const db::ConnectionSettings& s, const QString& path, const Progress& p = {},
            const QString& pgBinDir = {});

enum class Replace { No, Yes };
// *keptAs: where the replaced data was put aside.
void restore(const QString& path, const db::ConnectionSettings& s, Replace replace,
             QString* keptAs = nullptr, const Progress& p = {}, const QString& pgBinDir = {});

}  // namespace fullbackup

namespace procs {

// One row of the backup log (backuptable).
void logBackup(db::Connection& c, const QString& addr, const QString& dataname,
               const QString& engine, qint64 bytes, const QString& user);

}  // namespace procs
