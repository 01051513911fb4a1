// Full database backup of the coupon fixture, in MB of database per second.

#include "benchmark.h"

#include "common/connectionstring.h"
#include "common/db.h"
#include "server/fullbackup.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace bench {

namespace {

// The size of the database the backup reads, in MB.
double databaseMb(db::Connection& c)
{
    if (c.engine() == db::Engine::SQLite) {
        const qint64 pages =
            db::Query(QStringLiteral("PRAGMA page_count"), c).scalar().toLongLong();
        const qint64 size = db::Query(QStringLiteral("PRAGMA page_size"), c).scalar().toLongLong();
        // Page count × page size, e.g. 250,000 pages of 4,096 bytes is 976.6 MB; PostgreSQL
        // reports the database size in bytes.
        return double(pages * size) / (1024.0 * 1024.0);
    }
    return db::Query(QStringLiteral("SELECT pg_database_size(current_database())"), c)
               .scalar()
               .toDouble() /
           (1024.0 * 1024.0);
}

double fullBackup(const Context& ctx)
{
    const QString text = couponFixture(ctx);
    openMain(text);
    db::Connection& c = db::Connection::main();
    // Taken before the backup, so the figure is database MB per second; the file's size is only
    // printed.
    const double mb = databaseMb(c);
    const db::ConnectionSettings settings = c.settings();
    const QString file = QDir(ctx.scratchDir).filePath(QStringLiteral("full-backup.bak"));
    // Removed before and after, so a file left over does not stay in the scratch folder.
    QFile::remove(file);
    fullbackup::Done done;
    const double ms = timeMs([&] { done = fullbackup::backup(settings, file); });
    QTextStream(stderr) << "  full backup: " << mb << " MB of database, file "
                        << double(done.bytes) / (1024.0 * 1024.0) << " MB\n";
    QFile::remove(file);
    // e.g. 1,000 MB in 4,000 ms gives 250 MB/s.
    return mb / (ms / 1000.0);
}

}  // namespace

void registerFullBackupFigures()
{
    addFigure({QStringLiteral("full_backup"), QStringLiteral("MB/s"), true, 3, fullBackup});
}

}  // namespace bench
