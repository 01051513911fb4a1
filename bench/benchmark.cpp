/*
 * Keeps the list of figures and the helpers the subsystem benchmarks share: where kept fixtures
 * live, opening the main connection, set-based bulk rows, index dropping and timing. keptFixture
 * ties these together: it turns a file or database name into a connection string for the run's
 * engine, creates and fills the database the first time, upgrades one that already exists, and
 * remembers the result for the rest of the process, so repeated runs of a figure reuse one
 * fixture.
 */
#include "benchmark.h"

#include "common/connectionstring.h"
#include "common/db.h"
#include "server/dbadmin.h"
#include "shell/connectionfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

namespace bench {

namespace {
std::vector<Figure>& list()
{
    // A function-local static, so every registration function adds to one list that exists before
    // its first use.
    static std::vector<Figure> all;
    return all;
}
}  // namespace

void addFigure(Figure figure)
{
    list().push_back(std::move(figure));
}

const std::vector<Figure>& figures()
{
    return list();
}

QString fixtureDir()
{
    const QString base = connectionfile::standardPlaces().buildTree
                             ? QCoreApplication::applicationDirPath()
                             : QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString dir = QDir(base).filePath(QStringLiteral("bench-fixtures"));
    // mkpath also succeeds when the folder already exists; only a failure to create it ends the
    // program.
    if (!QDir().mkpath(dir)) qFatal("cannot create %s", qPrintable(dir));
    return dir;
}

QString clientProgram()
{
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ventrel"));
    if (QFileInfo(beside).isExecutable()) return beside;
    return QStandardPaths::findExecutable(QStringLiteral("ventrel"));
}

void openMain(const QString& connectionString)
{
    if (!db::TryConnect(connectionString, QString()))
        qFatal("cannot open %s", qPrintable(connectionString));
}

void run(db::Connection& c, const QString& sql)
{
    db::Query(sql, c).exec();
}

QString numbersTable(const db::Dialect& d, qint64 count)
{
    // Both forms yield 0 … count − 1 under the alias g(i), e.g. count 5 gives 0, 1, 2, 3, 4;
    // SQLite builds them with a recursive CTE, PostgreSQL with generate_series.
    if (d.isSQLite())
        return QStringLiteral(
                   "(WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
                   "WHERE i < %1) SELECT i FROM n) g")
            .arg(count - 1);
    return QStringLiteral("generate_series(0, %1) AS g(i)").arg(count - 1);
}

void withoutIndexes(db::Connection& c, const QString& table, const std::function<void()>& fill)
{
    // On SQLite only indexes with SQL text are taken, which leaves out the ones SQLite makes
    // itself for keys; on PostgreSQL only names matching ix_% or ux_%.
    db::Query q(c.dialect().isSQLite()
                    ? QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='index' AND "
                                     "tbl_name=:t AND sql IS NOT NULL")
                    : QStringLiteral("SELECT indexname, indexdef FROM pg_indexes WHERE "
                                     "tablename=:t AND (indexname LIKE 'ix_%' OR "
                                     "indexname LIKE 'ux_%')"),
                c);
    q.bind(QStringLiteral(":t"), table).exec();
    QList<QPair<QString, QString>> indexes;
    while (q.next()) indexes.append({q.value(0).toString(), q.value(1).toString()});
    // Every definition is read before any DROP, and each index is made again from its saved
    // statement once fill returns.
    for (const auto& index : indexes) c.execute(QStringLiteral("DROP INDEX %1").arg(index.first));
    fill();
    for (const auto& index : indexes) c.execute(index.second);
}

QString keptFixture(const Context& c, const QString& sqliteFile, const QString& pgDatabase,
                    const std::function<void(db::Connection&)>& fill)
{
    // Keyed by engine and file name, so the create-or-upgrade step runs once per fixture in a
    // process however many runs use it.
    static QHash<QString, QString> ready;
    const QString key = c.engine + QLatin1Char('/') + sqliteFile;
    if (ready.contains(key)) return ready.value(key);
    QString text;
    if (c.engine == QLatin1String("sqlite")) {
        text = QStringLiteral("Provider=SQLite;Data Source=%1/%2").arg(fixtureDir(), sqliteFile);
    } else {
        // The run's own server settings, with only the database name replaced by the fixture's.
        db::ConnectionSettings s =
            *db::parseConnectionString(c.connectionString, QString()).settings;
        s.database = pgDatabase;
        text = db::buildConnectionString(s);
    }
    QString error;
    // Success means the database is new, so it is filled; an error saying it already exists or
    // already has tables means a kept fixture, which is only upgraded; any other error ends the
    // program.
    if (dbadmin::createDatabase(text, false, &error, QString())) {
        openMain(text);
        fill(db::Connection::main());
        // Closed after filling, so each caller opens the fixture itself with openMain.
        db::Connection::main().close();
    } else if (!error.contains(QStringLiteral("已经存在")) &&
               !error.contains(QStringLiteral("已有数据表"))) {
        qFatal("fixture: %s", qPrintable(error));
    } else if (!dbadmin::upgradeDatabase(text, &error)) {
        qFatal("fixture upgrade: %s", qPrintable(error));
    }
    ready.insert(key, text);
    return text;
}

double timeMs(const std::function<void()>& fn)
{
    QElapsedTimer timer;
    timer.start();
    fn();
    // Nanoseconds divided by 1e6 keep fractions of a millisecond.
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace bench
