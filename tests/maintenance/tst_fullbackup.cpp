// A full backup restored into an empty database gives identical tables; refusals leave the
// target as it was, and a stopped backup leaves no file behind.

#include "common/db.h"
#include "common/longjob.h"
#include "server/fullbackup.h"
#include "server/maintenanceprocs.h"
#include "server/schema.h"
#include "support/tablecontents.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks a full database backup and restore on each test engine. The backup runs from a freshly
// filled source into a file, and the file is restored into a new target, either an empty database
// or one whose data gets replaced. The checks cover table contents, schema version and how new
// records are numbered after the restore. Refused restores and refused backups must leave the
// database unchanged. A stopped backup must leave the earlier file at that path as it was. The
// helpers in the anonymous namespace open their own named connections, so reading a database never
// touches the main connection.
db::ConnectionSettings settingsOf(const QString& connectionString)
{
    const db::ParsedConnection parsed =
        db::parseConnectionString(connectionString, testdb::scratchDir());
    // A connection string that cannot be parsed makes every later step meaningless, so the whole
    // run is stopped rather than failing one check.
    if (!parsed.settings) qFatal("bad connection string: %s", qPrintable(parsed.error));
    return *parsed.settings;
}

// Every table's columns and rows of the database, read on a connection of its own.
tablecontents::Contents contentsAt(const db::ConnectionSettings& s, int* version = nullptr)
{
    // The name keeps this reader apart from the main connection and from the other helper
    // connections, and the connection is closed before returning.
    db::Connection c(QStringLiteral("tst-fullbackup-read"));
    QString error;
    if (!c.open(s, &error)) qFatal("cannot open: %s", qPrintable(error));
    tablecontents::Contents contents = tablecontents::contentsOf(c);
    // The stored schema version is read only when the caller passes a place to put it.
    if (version) *version = schema::storedVersion(c);
    c.close();
    return contents;
}

QString newFile(const QString& name)
{
    // The engine prefix keeps the files of the two engine rows apart, for example
    // "sqlite-empty.bak" against a server engine's own file.
    return QDir(testdb::scratchDir()).filePath(testdb::currentEngine() + QLatin1Char('-') + name);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

bool databaseExists(const db::ConnectionSettings& s, const QString& name)
{
    // For SQLite the database name is a file path, so its existence is a file check.
    if (s.engine == db::Engine::SQLite) return QFile::exists(name);
    db::ConnectionSettings admin = s;
    // A server database is looked up in the catalog through the "postgres" database, because the
    // database being looked for may not exist to connect to.
    admin.database = QStringLiteral("postgres");
    db::Connection c(QStringLiteral("tst-fullbackup-admin"));
    QString error;
    // If the server cannot be reached, the database is reported as missing.
    if (!c.open(admin, &error)) return false;
    const bool found =
        db::Query(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = :d"), c)
            .bind(QStringLiteral(":d"), name)
            .scalar()
            .toInt() == 1;
    c.close();
    return found;
}

// The data put aside by a replacing restore, removed once checked.
void dropKept(const db::ConnectionSettings& s, const QString& name)
{
    if (s.engine == db::Engine::SQLite) {
        QFile::remove(name);
        return;
    }
    db::ConnectionSettings admin = s;
    admin.database = QStringLiteral("postgres");
    db::Connection c(QStringLiteral("tst-fullbackup-admin"));
    QString error;
    if (!c.open(admin, &error)) return;
    QString quoted = name;
    // Inner double quotes are doubled so the name stays a single quoted identifier: a"b becomes
    // "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    c.execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(quoted));
    c.close();
}

}  // namespace

class TestFullbackup : public QObject {
    Q_OBJECT
private slots:
    // Each test runs once per engine row added here.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    // Closes the main connection after every test, including those that opened it through
    // openFresh.
    void cleanup() { db::Connection::main().close(); }

    void backupThenRestoreGivesTheSameTables_data();
    void backupThenRestoreGivesTheSameTables();
    void refusalsLeaveTheTargetAsItWas_data();
    void refusalsLeaveTheTargetAsItWas();
    void backupOverTheDatabaseFileIsRefused_data();
    void backupOverTheDatabaseFileIsRefused();
    void stoppedBackupLeavesNoFile();
    void majorOfVersionText_data();
    void majorOfVersionText();
    void missingToolsNameThePackage();
    void logBackupWritesOneRow();
};

void TestFullbackup::init()
{
    QString why;
    // Engines that cannot be reached on this machine skip the test instead of failing it.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
}

void TestFullbackup::backupThenRestoreGivesTheSameTables_data()
{
    QTest::addColumn<bool>("targetHasData");
    QTest::newRow("into an empty database") << false;
    QTest::newRow("replacing a database with data") << true;
}

void TestFullbackup::backupThenRestoreGivesTheSameTables()
{
    QFETCH(bool, targetHasData);
    const db::ConnectionSettings source = settingsOf(testdb::freshDatabase(true));
    {
        // A month in the backup tables travels too, and numbers stay past the backed-up ones.
        db::Connection c(QStringLiteral("tst-fullbackup-month"));
        QString error;
        QVERIFY2(c.open(source, &error), qPrintable(error));
        // Two months on, the demo's last months may go.
        const QDate later = QDate::currentDate().addMonths(2);
        // Two months ahead, more months fall outside the open periods, so the list cannot be
        // empty. The last month listed is then moved into the backup tables with flat 1.
        const QList<procs::YearMonth> months = procs::SP_backupdate(c, later);
        QVERIFY(!months.isEmpty());
        procs::SP_BackRes(c, 1, months.last().nan, months.last().yue, {}, later);
        QVERIFY(
            db::Query(QStringLiteral("SELECT COUNT(*) FROM bak_countmakeid"), c).scalar().toInt() >
            0);
        c.close();
    }
    const tablecontents::Contents before = contentsAt(source);

    const QString file =
        newFile(targetHasData ? QStringLiteral("replace.bak") : QStringLiteral("empty.bak"));
    // The start values differ, so the comparison below fails if the progress callback never ran.
    qint64 lastDone = -1, lastTotal = -2;
    const fullbackup::Done done =
        fullbackup::backup(source, file, [&](qint64 d, qint64 t, const QString&) {
            lastDone = d;
            lastTotal = t;
            return true;
        });
    // The byte count the backup reports must match the file it left on disk.
    QCOMPARE(done.bytes, QFileInfo(file).size());
    QVERIFY(!QFile::exists(file + QStringLiteral(".part")));
    // The last progress report must reach the total, for example 1000 of 1000.
    QCOMPARE(lastDone, lastTotal);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(16);
    // The first bytes of the file show which engine wrote it.
    QVERIFY(head.startsWith(source.engine == db::Engine::SQLite ? QByteArray("SQLite format 3")
                                                                : QByteArray("PGDMP")));

    const db::ConnectionSettings target =
        settingsOf(targetHasData ? testdb::freshDatabase(false) : testdb::freshEmptyDatabase());
    QString keptAs;
    // Replacing is asked for only when the target holds data. keptAs gets the name under which the
    // old data was put aside.
    fullbackup::restore(
        file, target, targetHasData ? fullbackup::Replace::Yes : fullbackup::Replace::No, &keptAs);
    int version = 0;
    const tablecontents::Contents after = contentsAt(target, &version);
    QCOMPARE(version, schema::currentVersion());
    QCOMPARE(after.columns, before.columns);
    QCOMPARE(after.rows, before.rows);
    // A name is given back only when something was put aside, that is, only in the replacing row.
    QCOMPARE(keptAs.isEmpty(), !targetHasData);
    if (targetHasData) {
        QVERIFY(databaseExists(target, keptAs));
        dropKept(target, keptAs);
    }

    // New piece-work records continue after the restored ones.
    db::Connection c(QStringLiteral("tst-fullbackup-write"));
    QString error;
    QVERIFY2(c.open(target, &error), qPrintable(error));
    // The highest bill across both the live table and the backup table, so the check below also
    // covers numbers that moved with the backed-up month.
    const qint64 maxBill =
        db::Query(QStringLiteral("SELECT MAX(bill) FROM (SELECT bill FROM countmakeid UNION ALL "
                                 "SELECT bill FROM bak_countmakeid) b"),
                  c)
            .scalar()
            .toLongLong();
    db::Query(QStringLiteral("INSERT INTO countmakeid(personnelid, makeid, amount) "
                             "VALUES(:p, :m, :a)"),
              c)
        .bind(QStringLiteral(":p"), "0001")
        .bind(QStringLiteral(":m"), "restored")
        .bind(QStringLiteral(":a"), 1)
        .exec();
    const qint64 newBill =
        db::Query(QStringLiteral("SELECT bill FROM countmakeid WHERE makeid = :m"), c)
            .bind(QStringLiteral(":m"), "restored")
            .scalar()
            .toLongLong();
    c.close();
    // The new record must be numbered past every restored bill.
    QVERIFY(newBill > maxBill);
}

void TestFullbackup::refusalsLeaveTheTargetAsItWas_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("message");
    QTest::newRow("target holds data") << "data" << false << "目标数据库已有数据";
    QTest::newRow("random bytes") << "random" << false << "不是本系统的备份文件";
    // A file that begins with the other engine's header.
    QTest::newRow("the other engine's file") << "other" << false << "的备份，不能还原到";
    // Refused before the target is touched, even when replacing it was asked for.
    QTest::newRow("made by a newer program") << "newer" << true << "比本程序支持的版本";
}

void TestFullbackup::refusalsLeaveTheTargetAsItWas()
{
    QFETCH(QString, kind);
    QFETCH(bool, replace);
    QFETCH(QString, message);
    const db::ConnectionSettings source = settingsOf(testdb::freshDatabase(true));
    const bool sqlite = source.engine == db::Engine::SQLite;
    const QString file = newFile(QStringLiteral("refused-") + kind);
    if (kind == QLatin1String("data")) {
        // A real backup restored without Replace into a target that holds data.
        fullbackup::backup(source, file);
    } else if (kind == QLatin1String("newer")) {
        db::Connection c(QStringLiteral("tst-fullbackup-newer"));
        QString error;
        QVERIFY2(c.open(source, &error), qPrintable(error));
        // The source claims a schema one step past this program's before it is backed up, so the
        // backup file carries that version.
        db::Query(QStringLiteral("UPDATE dbversion SET version = :v"), c)
            .bind(QStringLiteral(":v"), schema::currentVersion() + 1)
            .exec();
        c.close();
        fullbackup::backup(source, file);
    } else if (kind == QLatin1String("random")) {
        QByteArray bytes;
        // A fixed byte pattern: i = 0 gives 13, and i = 1 gives (7919 + 13) % 251 = 151.
        for (int i = 0; i < 4096; ++i) bytes.append(char((i * 7919 + 13) % 251));
        writeFile(file, bytes);
    } else {
        // Explicit lengths keep the embedded zero bytes in the headers.
        writeFile(file, sqlite ? QByteArray("PGDMP\x01\x0e\x00", 8)
                               : QByteArray("SQLite format 3\0\x10\x00", 18));
    }
    const db::ConnectionSettings target = settingsOf(testdb::freshDatabase(false));
    const tablecontents::Contents before = contentsAt(target);
    try {
        QString keptAs;
        fullbackup::restore(file, target,
                            replace ? fullbackup::Replace::Yes : fullbackup::Replace::No, &keptAs);
        // Reached only when restore returns without throwing.
        QFAIL("the restore was not refused");
    } catch (const db::DbError& e) {
        QCOMPARE(e.code(), db::ErrorCode::Refused);
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    const tablecontents::Contents after = contentsAt(target);
    // Only the rows are compared, because a refusal must not have written anything.
    QCOMPARE(after.rows, before.rows);
}

void TestFullbackup::backupOverTheDatabaseFileIsRefused_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("the database file") << "";
    QTest::newRow("its write-ahead log") << "-wal";
    // Reaches the same file through its parent directory.
    QTest::newRow("through another path") << "/../";
}

void TestFullbackup::backupOverTheDatabaseFileIsRefused()
{
    QFETCH(QString, suffix);
    const db::ConnectionSettings source = settingsOf(testdb::freshDatabase(true));
    if (source.engine != db::Engine::SQLite) QSKIP("a server database has no file of its own");
    const tablecontents::Contents before = contentsAt(source);
    const QFileInfo info(source.file);
    // For /s/db.sqlite the third row builds /s/../s/db.sqlite, which names the same file.
    const QString path = suffix == QLatin1String("/../")
                             ? info.absolutePath() + QStringLiteral("/../") +
                                   info.absoluteDir().dirName() + QLatin1Char('/') + info.fileName()
                             : source.file + suffix;
    try {
        fullbackup::backup(source, path);
        QFAIL("the backup was not refused");
    } catch (const db::DbError& e) {
        QCOMPARE(e.code(), db::ErrorCode::Refused);
        QVERIFY2(e.message().contains(QStringLiteral("正在使用的数据库文件")),
                 qPrintable(e.message()));
    }
    // A refused backup must not leave a partial file behind either.
    QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
    QCOMPARE(contentsAt(source).rows, before.rows);
}

void TestFullbackup::stoppedBackupLeavesNoFile()
{
    const db::ConnectionSettings source = settingsOf(testdb::freshDatabase(true));
    const QString file = newFile(QStringLiteral("stopped.bak"));
    // This content stands for an earlier backup that a stopped run must not replace.
    writeFile(file, "an older backup");
    QVERIFY_THROWS_EXCEPTION(
        longjob::Cancelled,
        fullbackup::backup(source, file, [](qint64, qint64, const QString&) { return false; }));
    QVERIFY(!QFile::exists(file + QStringLiteral(".part")));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("an older backup"));
}

void TestFullbackup::majorOfVersionText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("major");
    QTest::newRow("debian") << "pg_dump (PostgreSQL) 15.18 (Debian 15.18-0+deb12u1)" << 15;
    QTest::newRow("plain") << "pg_restore (PostgreSQL) 16.4" << 16;
    QTest::newRow("old numbering") << "pg_dump (PostgreSQL) 9.6.24" << 9;
    // Text that contains no version gives 0.
    QTest::newRow("nothing") << "command not found" << 0;
}

void TestFullbackup::majorOfVersionText()
{
    // Parsing needs no database, so it runs only on the sqlite row and not again for every engine.
    if (testdb::currentEngine() != QLatin1String("sqlite")) QSKIP("no database involved");
    QFETCH(QString, text);
    QFETCH(int, major);
    QCOMPARE(fullbackup::majorOfVersionText(text), major);
}

void TestFullbackup::missingToolsNameThePackage()
{
    if (testdb::currentEngine() != QLatin1String("sqlite")) QSKIP("no database involved");
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    // PATH points at an empty directory, so no client tools can be found on it.
    qputenv("PATH", empty.path().toLocal8Bit());
    QString why;
    const auto tools = fullbackup::findPgTools(99, empty.path(), &why);
    // PATH is put back before any check, because a failing QVERIFY returns from the test at once.
    qputenv("PATH", path);
    QVERIFY(!tools);
    // The requested major version 99 must show up in the package name the message suggests.
    QVERIFY2(why.contains(QStringLiteral("postgresql-client-99")), qPrintable(why));
}

void TestFullbackup::logBackupWritesOneRow()
{
    testdb::openFresh();
    db::Connection& c = db::Connection::main();
    procs::logBackup(c, QStringLiteral("/tmp/x.bak"), QStringLiteral("ventrel"),
                     QStringLiteral("SQLite"), 4096, QStringLiteral("admin"));
    db::Query q(QStringLiteral("SELECT addr, dataname, engine, bytes, username FROM backuptable"),
                c);
    q.exec();
    QVERIFY(q.next());
    QCOMPARE(q.text(QStringLiteral("addr")), QStringLiteral("/tmp/x.bak"));
    QCOMPARE(q.text(QStringLiteral("dataname")), QStringLiteral("ventrel"));
    QCOMPARE(q.text(QStringLiteral("engine")), QStringLiteral("SQLite"));
    QCOMPARE(q.value(QStringLiteral("bytes")).toLongLong(), 4096);
    QCOMPARE(q.text(QStringLiteral("username")), QStringLiteral("admin"));
    // The log call must write exactly one row.
    QVERIFY(!q.next());
}

QTEST_MAIN(TestFullbackup)
#include "tst_fullbackup.moc"
