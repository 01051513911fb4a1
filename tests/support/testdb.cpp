#include "support/testdb.h"

#include "common/db.h"
#include "server/dbadmin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QUuid>

namespace testdb {

namespace {

QString pgBase()
{
    return qEnvironmentVariable("VENTREL_TEST_PG");
}

QTemporaryDir& tempDir()
{
    static QTemporaryDir dir;
    return dir;
}

// A LIKE pattern for names that start with prefix ('_' is a wildcard of its own).
QString startsWith(const QString& prefix)
{
    QString pattern = prefix;
    pattern.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return pattern + QLatin1Char('%');
}

QString uniqueName()
{
    return QStringLiteral("t_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(16));
}

db::ConnectionSettings parse(const QString& text)
{
    const db::ParsedConnection parsed = db::parseConnectionString(text, QString());
    if (!parsed.settings)
        qFatal("not a connection string: %s (%s)", qPrintable(text), qPrintable(parsed.error));
    return *parsed.settings;
}

void create(const QString& text, bool demo)
{
    QString error;
    if (!dbadmin::createDatabase(text, demo, &error, QString()))
        qFatal("createDatabase: %s", qPrintable(error));
}

// ---- SQLite: a template file per demo flag, copied for every test ----

QString sqliteText(const QString& file)
{
    return QStringLiteral("Provider=SQLite;Data Source=%1").arg(file);
}

QString sqliteTemplate(bool demo)
{
    static QString files[2];
    QString& file = files[demo ? 1 : 0];
    if (!file.isEmpty()) return file;
    const QString path = tempDir().filePath(demo ? QStringLiteral("template-demo.db")
                                                 : QStringLiteral("template.db"));
    create(sqliteText(path), demo);
    {
        // A copy of the file alone must be the whole database: nothing may stay in the log.
        db::Connection c(QStringLiteral("testdb-template"));
        QString error;
        if (!c.open(parse(sqliteText(path)), &error))
            qFatal("cannot open the template %s: %s", qPrintable(path), qPrintable(error));
        c.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    if (QFileInfo(path + QStringLiteral("-wal")).size() > 0)
        qFatal("the template %s still has a write-ahead log", qPrintable(path));
    file = path;
    return file;
}

QString sqliteCopy(bool demo)
{
    const QString path = tempDir().filePath(uniqueName() + QStringLiteral(".db"));
    if (!QFile::copy(sqliteTemplate(demo), path))
        qFatal("cannot copy the template database to %s", qPrintable(path));
    return sqliteText(path);
}

// ---- PostgreSQL: the databases of this program on the test server ----

// The test running now, engine row included. Databases made for an earlier test may go.
QString currentTestKey()
{
    return currentEngine() + QLatin1Char('/') + QString::fromLatin1(QTest::currentTestFunction()) +
           QLatin1Char('/') + QString::fromLatin1(QTest::currentDataTag());
}

// Every database this program creates is named "vtst_<owner>_<what>". The program's admin
// connection (to the server's maintenance database) carries "vtst_<owner>" as its
// application_name while the program runs: databases of an owner without such a connection
// were left by a program that died, and any program may drop them.
class PostgresDatabases {
public:
    static PostgresDatabases& instance();

    QString connectionString(const QString& database) const;
    // A new database: a copy of the created template, or an empty one.
    QString fresh(bool created, bool demo);
    // Drops every database of this program; the process connection is closed first.
    void dropAll();
    void sweepAbandoned();

private:
    PostgresDatabases();
    QString newName(const QString& what) const;
    QString templateFor(bool demo);
    void forgetFinishedTests();
    void drop(const QString& name);
    QSet<QString> inUse();
    QString ownerOf(const QString& name) const;

    db::ConnectionSettings base_;
    db::Connection admin_{QStringLiteral("testdb-admin")};
    QString owner_;
    int made_ = 0;
    QString templates_[2];
    QString testKey_;
    QStringList ofThisTest_;
    QStringList finished_;  // of earlier tests, still connected when their test ended
};

void dropAllAtExit()
{
    PostgresDatabases::instance().dropAll();
}

PostgresDatabases& PostgresDatabases::instance()
{
    // Never destroyed: its connection must be closed while Qt's registry of connections
    // exists, which dropAllAtExit does as the application goes.
    static PostgresDatabases* databases = [] {
        auto* d = new PostgresDatabases;
        qAddPostRoutine(dropAllAtExit);
        return d;
    }();
    return *databases;
}

PostgresDatabases::PostgresDatabases()
    : base_(parse(pgBase())),
      owner_(QStringLiteral("%1").arg(QRandomGenerator::system()->generate64() & 0xffffffffffULL,
                                      10, 16, QLatin1Char('0')))
{
    QString error;
    if (!admin_.open(base_, &error))
        qFatal("cannot reach the test PostgreSQL server: %s", qPrintable(error));
    db::Query(QStringLiteral("SELECT set_config('application_name', :a, false)"), admin_)
        .bind(QStringLiteral(":a"), QLatin1String(kPostgresPrefix) + owner_)
        .exec();
    sweepAbandoned();
}

QString PostgresDatabases::connectionString(const QString& database) const
{
    db::ConnectionSettings s = base_;
    s.database = database;
    return db::buildConnectionString(s);
}

QString PostgresDatabases::newName(const QString& what) const
{
    return QLatin1String(kPostgresPrefix) + owner_ + QLatin1Char('_') + what;
}

QString PostgresDatabases::ownerOf(const QString& name) const
{
    const QString rest = name.mid(int(qstrlen(kPostgresPrefix)));
    return rest.section(QLatin1Char('_'), 0, 0);
}

QString PostgresDatabases::templateFor(bool demo)
{
    QString& name = templates_[demo ? 1 : 0];
    if (name.isEmpty()) {
        const QString wanted = newName(demo ? QStringLiteral("demo") : QStringLiteral("base"));
        // createDatabase closes its connection before it returns: nobody uses the template
        // when it is copied.
        create(connectionString(wanted), demo);
        name = wanted;
    }
    return name;
}

QString PostgresDatabases::fresh(bool created, bool demo)
{
    forgetFinishedTests();
    const QString source = created ? templateFor(demo) : QString();
    const QString name = newName(QString::number(++made_));
    // Names are ours (prefix, hex digits, numbers): safe as identifiers.
    QString sql = QStringLiteral("CREATE DATABASE \"%1\"").arg(name);
    if (!source.isEmpty()) sql += QStringLiteral(" TEMPLATE \"%1\"").arg(source);
    try {
        admin_.execute(sql);
    } catch (const db::DbError& e) {
        qFatal("%s: %s", qPrintable(sql), qPrintable(e.message()));
    }
    ofThisTest_ << name;
    return connectionString(name);
}

QSet<QString> PostgresDatabases::inUse()
{
    db::Query q(QStringLiteral("SELECT DISTINCT datname FROM pg_stat_activity "
                               "WHERE datname LIKE :p AND pid <> pg_backend_pid()"),
                admin_);
    q.bind(QStringLiteral(":p"), startsWith(newName(QString())));
    q.exec();
    QSet<QString> names;
    while (q.next()) names.insert(q.value(0).toString());
    return names;
}

void PostgresDatabases::forgetFinishedTests()
{
    const QString key = currentTestKey();
    if (key == testKey_) return;
    testKey_ = key;
    finished_ << ofThisTest_;
    ofThisTest_.clear();
    if (finished_.isEmpty()) return;
    // One still connected (a test that left the process connection open) waits for the next
    // test or the end of the program.
    const QSet<QString> busy = inUse();
    QStringList stillBusy;
    for (const QString& name : std::as_const(finished_)) {
        if (busy.contains(name))
            stillBusy << name;
        else
            drop(name);
    }
    finished_ = stillBusy;
}

void PostgresDatabases::drop(const QString& name)
{
    try {
        admin_.execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
    } catch (const db::DbError& e) {
        qWarning("cannot drop the test database %s: %s", qPrintable(name), qPrintable(e.message()));
    }
}

void PostgresDatabases::sweepAbandoned()
{
    QStringList names;
    {
        db::Query q(QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE :p"),
                    admin_);
        q.bind(QStringLiteral(":p"), startsWith(QLatin1String(kPostgresPrefix)));
        q.exec();
        while (q.next()) names << q.value(0).toString();
    }
    if (names.isEmpty()) return;
    QSet<QString> running;
    {
        db::Query q(QStringLiteral("SELECT application_name FROM pg_stat_activity "
                                   "WHERE application_name LIKE :p"),
                    admin_);
        q.bind(QStringLiteral(":p"), startsWith(QLatin1String(kPostgresPrefix)));
        q.exec();
        while (q.next()) running.insert(q.value(0).toString());
    }
    for (const QString& name : std::as_const(names)) {
        const QString owner = ownerOf(name);
        if (owner.isEmpty() || running.contains(QLatin1String(kPostgresPrefix) + owner)) continue;
        drop(name);
    }
}

void PostgresDatabases::dropAll()
{
    db::Connection::main().close();
    if (!admin_.isOpen()) return;
    QStringList all = finished_ + ofThisTest_;
    for (const QString& name : templates_)
        if (!name.isEmpty()) all << name;
    for (const QString& name : std::as_const(all)) drop(name);
    finished_.clear();
    ofThisTest_.clear();
    admin_.close();
}

}  // namespace

bool engineRows = false;

void addEngineRows()
{
    engineRows = true;
    QTest::addColumn<QString>("engine");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

QString currentEngine()
{
    if (!engineRows) return QStringLiteral("sqlite");
    return *static_cast<QString*>(QTest::qGlobalData("engine", qMetaTypeId<QString>()));
}

bool available(QString* why)
{
    if (currentEngine() == QLatin1String("postgresql") && pgBase().isEmpty()) {
        *why = QStringLiteral("PostgreSQL: VENTREL_TEST_PG is not set (test.sh sets it)");
        return false;
    }
    return true;
}

QString scratchDir()
{
    const QString path = tempDir().filePath(uniqueName());
    QDir().mkpath(path);
    return path;
}

QString freshEmptyDatabase()
{
    if (currentEngine() == QLatin1String("sqlite"))
        return sqliteText(tempDir().filePath(uniqueName() + QStringLiteral(".db")));
    return PostgresDatabases::instance().fresh(false, false);
}

QString freshDatabase(bool demo)
{
    if (currentEngine() == QLatin1String("sqlite")) return sqliteCopy(demo);
    return PostgresDatabases::instance().fresh(true, demo);
}

void dropAbandonedDatabases()
{
    if (!pgBase().isEmpty()) PostgresDatabases::instance().sweepAbandoned();
}

void openFresh(bool demo)
{
    QString error;
    if (!db::Connection::main().open(parse(freshDatabase(demo)), &error))
        qFatal("open: %s", qPrintable(error));
}

}  // namespace testdb
