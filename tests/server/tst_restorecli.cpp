// The command-line backup and restore, checked by running the program itself.

#include "common/db.h"
#include "server/schema.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

// Result of one run of the program; exitCode stays −1, with out and err empty, when the process
// did not finish or did not exit normally.
struct Run {
    int exitCode = -1;
    QString out, err;
};

// Starts the program at the path given by VENTREL_PROGRAM and waits with no timeout. Both output
// streams are read and decoded as UTF-8, but only after a normal exit.
Run ventrel(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(VENTREL_PROGRAM), args);
    Run r;
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit) return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A database name put aside by a replacing restore ("原有数据已保留为：X"), removed after the test.
void dropKeptAside(const QString& out, const QString& targetText)
{
    const QString marker = QStringLiteral("原有数据已保留为：");
    const int at = out.indexOf(marker);
    if (at < 0) return;
    // The kept name is the rest of the marker's line, trimmed; e.g. output "…：old_db\nnext line"
    // gives "old_db".
    const QString kept = out.mid(at + marker.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
    const db::ParsedConnection parsed = db::parseConnectionString(targetText, QDir::tempPath());
    if (!parsed.settings) return;
    // For SQLite the kept name is a file to remove; for other engines it is a database, dropped
    // through a connection to the postgres maintenance database.
    if (parsed.settings->engine == db::Engine::SQLite) {
        QFile::remove(kept);
        return;
    }
    db::ConnectionSettings admin = *parsed.settings;
    admin.database = QStringLiteral("postgres");
    db::Connection c(QStringLiteral("tst-restorecli-admin"));
    QString error;
    if (!c.open(admin, &error)) return;
    QString quoted = kept;
    // Doubling embedded double quotes keeps the name a single quoted identifier inside DROP
    // DATABASE.
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    c.execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(quoted));
    c.close();
}

}  // namespace

class TestRestorecli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();

    void backupThenRestore_data();
    void backupThenRestore();
    void missingArgumentsShowTheUsage_data();
    void missingArgumentsShowTheUsage();
};

void TestRestorecli::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
}

void TestRestorecli::backupThenRestore_data()
{
    QTest::addColumn<bool>("targetHasData");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected");  // a line of stdout, or the start of stderr
    // The success line embeds schema::currentVersion(), so a restore must report the program's own
    // version.
    const QString restored =
        QStringLiteral("数据库已还原（版本 %1）。").arg(schema::currentVersion());
    QTest::newRow("into a new database") << false << false << 0 << restored;
    QTest::newRow("into a database with data")
        << true << false << 1 << QStringLiteral("还原数据库失败：目标数据库已有数据");
    QTest::newRow("replacing a database with data") << true << true << 0 << restored;
}

void TestRestorecli::backupThenRestore()
{
    QFETCH(bool, targetHasData);
    QFETCH(bool, replace);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    // The file name joins the engine and the data tag, with spaces turned into dashes, so each
    // engine and row writes its own backup.
    const QString file = QDir(testdb::scratchDir())
                             .filePath(testdb::currentEngine() + QLatin1Char('-') +
                                       QString::fromLatin1(QTest::currentDataTag()) + ".bak")
                             .replace(QLatin1Char(' '), QLatin1Char('-'));
    const Run backup =
        ventrel({QStringLiteral("--backup-database"), file, testdb::freshDatabase(true)});
    QVERIFY2(backup.exitCode == 0, qPrintable(backup.err));
    QVERIFY(QFile::exists(file));

    // The target either already holds data or is empty; this decides whether a restore without
    // --replace is refused.
    const QString target =
        targetHasData ? testdb::freshDatabase(false) : testdb::freshEmptyDatabase();
    QStringList args{QStringLiteral("--restore-database"), file, target};
    if (replace) args << QStringLiteral("--replace");
    const Run restore = ventrel(args);
    QCOMPARE(restore.exitCode, exitCode);
    if (exitCode == 0) {
        const QStringList lines = restore.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lines.contains(expected), qPrintable(restore.out + restore.err));
        // The kept-aside notice must appear exactly when --replace was passed.
        QCOMPARE(restore.out.contains(QStringLiteral("原有数据已保留为：")), replace);
        // Removes the database or file the replacing restore set aside.
        dropKeptAside(restore.out, target);
    } else {
        QVERIFY2(restore.err.startsWith(expected), qPrintable(restore.err));
    }
}

void TestRestorecli::missingArgumentsShowTheUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("restore without a file") << QStringList{QStringLiteral("--restore-database")};
    QTest::newRow("restore without a connection string")
        << QStringList{QStringLiteral("--restore-database"), QStringLiteral("x.bak")};
    QTest::newRow("backup without a connection string")
        << QStringList{QStringLiteral("--backup-database"), QStringLiteral("x.bak")};
    QTest::newRow("--pg-bin without a directory") << QStringList{
        QStringLiteral("--restore-database"), QStringLiteral("x.bak"),
        QStringLiteral("Provider=SQLite;Data Source=x.db"), QStringLiteral("--pg-bin")};
}

void TestRestorecli::missingArgumentsShowTheUsage()
{
    // These argument checks do not depend on the engine, so the test runs only under the sqlite
    // row.
    if (testdb::currentEngine() != QLatin1String("sqlite")) QSKIP("no database involved");
    QFETCH(QStringList, args);
    const Run r = ventrel(args);
    // An argument error exits with 2 and shows the usage on stderr with nothing on stdout, unlike
    // the exit code 1 of a refused restore.
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(QStringLiteral("--restore-database 文件")), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
}

QTEST_MAIN(TestRestorecli)
#include "tst_restorecli.moc"
