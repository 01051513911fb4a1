/*
 * Drives startup::connectDatabase through finding, trying, asking for and saving a database
 * connection string. FakeMessages records each message box and supplies scripted answers, and
 * FakeDialog stands in for the connection dialog. Each test writes or leaves out a configuration
 * file, runs connectDatabase, and then checks three things: whether it connected, which boxes and
 * dialog calls came and in what order, and what the file holds afterwards. Every test runs once
 * per engine row, is skipped when that engine cannot be reached, gets a scratch folder in init,
 * and has the main connection closed in cleanup. The installed-program table covers the user,
 * system-wide and local-data places, apart from the folder beside the program.
 */
#include "common/db.h"
#include "server/dbadmin.h"
#include "server/schema.h"
#include "shell/startup.h"
#include "support/fakemessages.h"
#include "support/testdb.h"
#include "support/unreadablefile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTest>
#include <QUuid>

using db::Connection;

namespace {

// The question shown after a connection attempt fails; tests compare it whole and count how often
// it appears.
const QString kQuestion = QStringLiteral("连接数据库失败！是否要重新配制？");

// A missing or unopenable file reads as an empty QString, which the checks treat as no file at
// all.
QString readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Truncates, so the file holds exactly the given text; a failed open fails the test and returns
// from this helper only.
void writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// Keeps a file that a test has to overwrite (a developer's own configdata.txt beside the
// program) and puts it back, or removes the test's copy, when it goes out of scope.
class KeptFile {
public:
    // The old bytes are kept only when the file existed, so the destructor knows whether to
    // restore them or leave nothing.
    explicit KeptFile(const QString& path) : path_(path), existed_(QFile::exists(path))
    {
        if (existed_) text_ = readAll(path);
    }
    // The test's own file is always removed first, and the saved bytes are written back only if a
    // file was there before, so a file the test created is gone afterwards.
    ~KeptFile()
    {
        QFile::remove(path_);
        if (!existed_) return;
        QFile f(path_);
        if (f.open(QIODevice::WriteOnly)) f.write(text_);
    }
    // Copying is deleted so that no two objects remove or restore the same file.
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

private:
    static QByteArray readAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString path_;
    bool existed_;
    QByteArray text_;
};

// A connection dialog that records its initial texts and returns scripted strings.
struct FakeDialog {
    QStringList initials;
    QStringList results;
    // Each call records the initial text and returns the next scripted result in order, or the
    // initial text once the script is used up. The lambda holds this, so the FakeDialog must
    // outlive every use of the returned function.
    startup::ConnectionDialogFn fn()
    {
        return [this](const QString& initial) {
            initials << initial;
            return results.isEmpty() ? initial : results.takeFirst();
        };
    }
};

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // Every test runs once for each database engine row that testdb adds.
    void initTestCase_data() { testdb::addEngineRows(); }
    void initTestCase();
    void init();
    void cleanup() { Connection::main().close(); }

    void missingFileAsksThenCreatesIt();
    void workingStringIsRewrittenWithoutQuestion();
    void failingStringAndNoEndsTheProgram();
    void cancelledDialogFailsAgain();
    void fileBesideTheProgramFromAnotherDirectory();
    void unwritableFolderWarnsAndGoesOn();
    void newerDatabaseIsRefused();
    void olderDatabaseIsUpgradedOnConsent();
    void installedProgram_data();
    void installedProgram();

private:
    // A fresh scratch folder per test, set in init and used as the folder of the configuration
    // file.
    QString dir_;
};

void TestStartup::initTestCase()
{
    // The tests that use this process's own places see only the file beside the program, not
    // a user's or system-wide file of the machine they run on.
    const QString isolated = QDir(testdb::scratchDir()).filePath(QStringLiteral("none"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(isolated));
    qputenv("VENTREL_SYSTEM_CONFIG_DIR", QFile::encodeName(isolated));
}

// A test whose engine cannot be reached is skipped with testdb's reason before any file is
// written.
void TestStartup::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    dir_ = testdb::scratchDir();
}

// With no file in dir_, startup tries an empty string, shows its error and asks the question. The
// yes opens the dialog once, and its string connects and is saved with one trailing newline.
void TestStartup::missingFileAsksThenCreatesIt()
{
    const QString good = testdb::freshDatabase();
    FakeMessages boxes;
    boxes.answers = {true};
    FakeDialog dialog;
    dialog.results = {good};
    QVERIFY(startup::connectDatabase(dialog.fn(), dir_));
    QVERIFY(Connection::main().isOpen());
    QCOMPARE(dialog.initials, QStringList{QStringLiteral("sf")});
    // First the provider's message for the empty string, then the question.
    QCOMPARE(boxes.shown.size(), 2);
    QCOMPARE(boxes.shown[0].caption, QStringLiteral("错误"));
    QCOMPARE(boxes.shown[1].text, kQuestion);
    QCOMPARE(boxes.shown[1].caption, QStringLiteral("询问"));
    QCOMPARE(readFile(startup::configFilePath(dir_)), good + QLatin1Char('\n'));
}

// A working string followed by two blank lines connects with no box and no dialog, and is written
// back with exactly one newline.
void TestStartup::workingStringIsRewrittenWithoutQuestion()
{
    const QString good = testdb::freshDatabase();
    writeFile(startup::configFilePath(dir_), good + QStringLiteral("\n\n"));
    FakeMessages boxes;
    FakeDialog dialog;
    QVERIFY(startup::connectDatabase(dialog.fn(), dir_));
    QVERIFY(boxes.shown.isEmpty());
    QVERIFY(dialog.initials.isEmpty());
    QCOMPARE(readFile(startup::configFilePath(dir_)), good + QLatin1Char('\n'));
}

// The failing string depends on the engine: a missing SQLite file, or a PostgreSQL string that
// cannot connect. Answering no ends startup without opening the dialog, and the file keeps its
// exact text with no newline added.
void TestStartup::failingStringAndNoEndsTheProgram()
{
    const QString bad =
        testdb::currentEngine() == QLatin1String("sqlite")
            ? QStringLiteral("Provider=SQLite;Data Source=missing.db")
            : QStringLiteral("Provider=PostgreSQL;Data Source=127.0.0.1:1;Initial Catalog=x");
    writeFile(startup::configFilePath(dir_), bad);
    FakeMessages boxes;
    boxes.answers = {false};
    FakeDialog dialog;
    QVERIFY(!startup::connectDatabase(dialog.fn(), dir_));
    QVERIFY(!Connection::main().isOpen());
    QCOMPARE(boxes.shown.size(), 2);
    QCOMPARE(boxes.shown[0].caption, QStringLiteral("错误"));
    QCOMPARE(boxes.shown[1].text, kQuestion);
    QVERIFY(dialog.initials.isEmpty());
    QCOMPARE(readFile(startup::configFilePath(dir_)), bad);  // untouched
}

// With no file and a dialog that always cancels, the answers run yes, no string, question, yes, no
// string, question, no. That gives three questions and two dialog calls, and nothing is written.
void TestStartup::cancelledDialogFailsAgain()
{
    FakeMessages boxes;
    boxes.answers = {true, true, false};
    FakeDialog dialog;  // returns its initial text: a cancel
    QVERIFY(!startup::connectDatabase(dialog.fn(), dir_));
    QCOMPARE(dialog.initials, (QStringList{QStringLiteral("sf"), QStringLiteral("sf")}));
    QCOMPARE(boxes.count(kQuestion), 3);
    QVERIFY(!QFile::exists(startup::configFilePath(dir_)));
}

void TestStartup::fileBesideTheProgramFromAnotherDirectory()
{
    if (testdb::currentEngine() != QLatin1String("sqlite")) QSKIP("about files, not engines");
    // A relative SQLite path and configdata.txt both belong beside the program file.
    const QString programDir = db::programDir();
    // A new uuid in the name keeps this database from colliding with any file already beside the
    // program.
    const QString dbName =
        QStringLiteral("startup-%1.db").arg(QUuid::createUuid().toString(QUuid::Id128));
    const QString text = QStringLiteral("Provider=SQLite;Data Source=%1").arg(dbName);
    QString error;
    QVERIFY2(dbadmin::createDatabase(text, false, &error, programDir), qPrintable(error));
    // Without a folder argument the configuration file is the one beside the program; KeptFile
    // saves any file already there and restores it when the test ends.
    const QString config = startup::configFilePath();
    QCOMPARE(config, QDir(programDir).filePath(QStringLiteral("configdata.txt")));
    const KeptFile kept(config);
    writeFile(config, text);
    const QString previous = QDir::currentPath();
    // Moving the current directory to the scratch folder means a relative name resolved against it
    // would miss the database, so connecting shows that both paths were taken from the program's
    // folder.
    QDir::setCurrent(dir_);
    FakeMessages boxes;
    FakeDialog dialog;
    const bool connected = startup::connectDatabase(dialog.fn());
    // The directory is restored and the database files removed before any check, because a failed
    // QVERIFY returns at once and would skip this cleanup; -wal and -shm are the side files
    // SQLite's write-ahead log mode can leave.
    QDir::setCurrent(previous);
    const QString rewritten = readFile(config);
    Connection::main().close();
    QFile::remove(QDir(programDir).filePath(dbName));
    QFile::remove(QDir(programDir).filePath(dbName + QStringLiteral("-wal")));
    QFile::remove(QDir(programDir).filePath(dbName + QStringLiteral("-shm")));
    QVERIFY(connected);
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
    QCOMPARE(rewritten, text + QLatin1Char('\n'));
    QVERIFY(!QFile::exists(QDir(dir_).filePath(QStringLiteral("configdata.txt"))));
}

void TestStartup::unwritableFolderWarnsAndGoesOn()
{
    // A read-only install folder: a string from the dialog cannot be kept, but the work goes
    // on with it; the file's own string needs no word.
    const QString good = testdb::freshDatabase();
    writeFile(startup::configFilePath(dir_), QStringLiteral("Provider=SQLite;Data Source=gone.db"));
    // Root ignores permission bits; an immutable folder (and file) stops root too.
    const bool root =
        qEnvironmentVariable("USER") == QLatin1String("root") ||
        QProcess::execute(QStringLiteral("sh"),
                          {QStringLiteral("-c"), QStringLiteral("[ $(id -u) -eq 0 ]")}) == 0;
    const QString file = startup::configFilePath(dir_);
    // lock(true) makes the folder and file unchangeable: chattr +i for root; otherwise the file
    // becomes read-only and the folder keeps only owner read and execute. lock(false) gives write
    // access back. A false return means this could not be done, and the test skips.
    auto lock = [&](bool on) {
        if (root)
            return QProcess::execute(
                       QStringLiteral("chattr"),
                       {on ? QStringLiteral("+i") : QStringLiteral("-i"), dir_, file}) == 0;
        const auto ro = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
        return QFile::setPermissions(file, on ? QFileDevice::ReadOwner
                                              : QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
               QFile::setPermissions(dir_, on ? ro : ro | QFileDevice::WriteOwner);
    };
    if (!lock(true)) QSKIP("cannot make a read-only folder here");
    FakeMessages boxes;
    boxes.answers = {true};
    FakeDialog dialog;
    dialog.results = {good};
    // The file's failing string gives an error and the question. The yes opens the dialog, whose
    // string connects but cannot be saved, which brings the warning.
    const bool connected = startup::connectDatabase(dialog.fn(), dir_);
    Connection::main().close();
    // Now the file holds a working string: starting again says nothing.
    lock(false);
    writeFile(file, good);
    lock(true);
    // This second FakeMessages, made after the first run, is the one expected to record the second
    // run's boxes.
    FakeMessages quiet;
    const bool again = startup::connectDatabase(dialog.fn(), dir_);
    lock(false);
    // The checks come after the last unlock, so a failing check cannot leave the scratch folder
    // locked.
    QVERIFY(connected);
    QCOMPARE(boxes.shown.size(), 3);  // the old string's error, the question, the warning
    QVERIFY(boxes.shown[2].text.contains(QStringLiteral("无法保存连接配置文件")));
    QVERIFY(!boxes.shown[2].question);
    QVERIFY(again);
    QVERIFY2(quiet.shown.isEmpty(), qPrintable(quiet.texts().join(QLatin1Char('|'))));
}

// The stored version is raised one above what the program supports. Startup refuses with a message
// about the newer version, asks again, and the no leaves no connection open.
void TestStartup::newerDatabaseIsRefused()
{
    const QString good = testdb::freshDatabase();
    QVERIFY(db::TryConnect(good, QString()));
    db::Query(QStringLiteral("UPDATE dbversion SET version=version+1")).exec();
    Connection::main().close();
    writeFile(startup::configFilePath(dir_), good);
    FakeMessages boxes;
    boxes.answers = {false};
    FakeDialog dialog;
    QVERIFY(!startup::connectDatabase(dialog.fn(), dir_));
    QCOMPARE(boxes.shown.size(), 2);
    QVERIFY(boxes.shown[0].text.contains(QStringLiteral("比本程序支持的版本")));
    QCOMPARE(boxes.shown[1].text, kQuestion);
    QVERIFY(!Connection::main().isOpen());
}

// An empty database is opened under a separate connection name and upgraded only to version 1;
// that connection object goes out of scope before startup runs. Startup then asks first whether to
// upgrade, and the yes brings the database to the current version.
void TestStartup::olderDatabaseIsUpgradedOnConsent()
{
    const QString text = testdb::freshEmptyDatabase();
    {
        const auto parsed = db::parseConnectionString(text, QString());
        Connection c(QStringLiteral("old"));
        QString error;
        QVERIFY(c.open(*parsed.settings, &error, true));
        schema::upgrade(c, 1);
    }
    writeFile(startup::configFilePath(dir_), text);
    FakeMessages boxes;
    boxes.answers = {true};
    FakeDialog dialog;
    QVERIFY(startup::connectDatabase(dialog.fn(), dir_));
    QCOMPARE(schema::storedVersion(Connection::main()), schema::currentVersion());
    QVERIFY(boxes.shown[0].question);
    QVERIFY(boxes.shown[0].text.contains(QStringLiteral("是否现在升级数据库")));
}

// Each row gives the files present, which of them cannot be read, and whether a local database
// already exists. It also gives the scripted answers and dialog string, and the expected
// connection, user file afterwards, question count, demo data and box texts; installedProgram maps
// good, bad and local to real strings.
void TestStartup::installedProgram_data()
{
    // "good" is a working string, "bad" one that fails, "local" the database in the data folder.
    QTest::addColumn<QString>("user");        // the user's file before
    QTest::addColumn<QString>("system");      // the system-wide file
    QTest::addColumn<QString>("unreadable");  // of those, U and S cannot be read
    QTest::addColumn<bool>("localThere");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QString>("dialog");  // what the connection dialog returns
    QTest::addColumn<QString>("connectedTo");
    QTest::addColumn<QString>("userAfter");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("demo");
    // The boxes shown, in order: the text itself, the start of it (ending in *) or * for any
    // text; {U} and {S} stand for the paths of the user's and the system-wide file.
    QTest::addColumn<QStringList>("boxes");

    const QString create = QStringLiteral("没有找到数据库连接配置。是否在本机建立数据库？*");
    const QString demo = QStringLiteral("是否填入演示数据？*");
    const QString made = QStringLiteral("数据库已建立。*");
    const QString existing = QStringLiteral("没有找到数据库连接配置，本机已有数据库：*");
    const QString any = QStringLiteral("*");
    const auto cannotRead = [](const QString& paths) {
        return QStringLiteral("无法读取连接配置文件：%1（没有读取权限），请联系管理员").arg(paths);
    };

    QTest::newRow("no file: demo database")
        << ""
        << ""
        << "" << false << QList<bool>{true, true} << ""
        << "local"
        << "local" << 2 << true << QStringList{create, demo, made};
    QTest::newRow("no file: empty database")
        << ""
        << ""
        << "" << false << QList<bool>{true, false} << ""
        << "local"
        << "local" << 2 << false << QStringList{create, demo, made};
    QTest::newRow("no file: declined, the dialog opens and its string goes to the user's file")
        << ""
        << ""
        << "" << false << QList<bool>{false} << "good"
        << "good"
        << "good" << 1 << false << QStringList{create};
    QTest::newRow("no file: the local database already there is used")
        << ""
        << ""
        << "" << true << QList<bool>{true} << ""
        << "local"
        << "local" << 1 << false << QStringList{existing};
    // Declining creation opens the dialog, which returns an empty string. Its failure shows a box
    // that is not a question, then the question itself, and the second no ends startup: two
    // questions in all.
    QTest::newRow("no file: declined, no string from the dialog, not again: the program ends")
        << ""
        << ""
        << "" << false << QList<bool>{false, false} << ""
        << ""
        << "" << 2 << false << QStringList{create, any, kQuestion};
    // The system file connects but is never copied into the user's file, so nothing is expected
    // there afterwards.
    QTest::newRow("system file is used and left alone") << ""
                                                        << "good"
                                                        << "" << false << QList<bool>{} << ""
                                                        << "good"
                                                        << "" << 0 << false << QStringList{};
    QTest::newRow("user file over system file") << "good"
                                                << "bad"
                                                << "" << false << QList<bool>{} << ""
                                                << "good"
                                                << "good" << 0 << false << QStringList{};
    QTest::newRow("failing system file: the new string goes to the user's file")
        << ""
        << "bad"
        << "" << false << QList<bool>{true} << "good"
        << "good"
        << "good" << 1 << false << QStringList{any, kQuestion};
    QTest::newRow("unreadable system file: named, then the dialog, no local database")
        << ""
        << "good"
        << "S" << false << QList<bool>{} << "good"
        << "good"
        << "good" << 0 << false << QStringList{cannotRead(QStringLiteral("{S}"))};
    QTest::newRow("unreadable system file, dialog gives nothing, not again: the program ends")
        << ""
        << "good"
        << "S" << false << QList<bool>{false} << ""
        << ""
        << "" << 1 << false << QStringList{cannotRead(QStringLiteral("{S}")), any, kQuestion};
    QTest::newRow("unreadable system file, local database there: still not offered")
        << ""
        << "good"
        << "S" << true << QList<bool>{} << "good"
        << "good"
        << "good" << 0 << false << QStringList{cannotRead(QStringLiteral("{S}"))};
    // readFile cannot open the unreadable user file either, so its expected content afterwards is
    // empty.
    QTest::newRow("unreadable user file, system file read: no message")
        << "good"
        << "good"
        << "U" << false << QList<bool>{} << ""
        << "good"
        << "" << 0 << false << QStringList{};
}

// Builds program, user, system and data folders under the scratch folder, writes the row's files,
// runs connectDatabase with these places and compares every outcome with the row.
void TestStartup::installedProgram()
{
    QFETCH(QString, user);
    QFETCH(QString, system);
    QFETCH(QString, unreadable);
    QFETCH(bool, localThere);
    QFETCH(QList<bool>, answers);
    QFETCH(QString, dialog);
    QFETCH(QString, connectedTo);
    QFETCH(QString, userAfter);
    QFETCH(int, questions);
    QFETCH(bool, demo);
    QFETCH(QStringList, boxes);

    connectionfile::Places places;
    places.programDir = dir_ + QStringLiteral("/usr/bin");
    places.userDir = dir_ + QStringLiteral("/config/ventrel");
    places.systemDir = dir_ + QStringLiteral("/etc/ventrel");
    places.dataDir = dir_ + QStringLiteral("/data/ventrel");
    const QString localPath = connectionfile::localDatabasePath(places);
    const QHash<QString, QString> strings = {
        {QStringLiteral("good"), testdb::freshDatabase()},
        {QStringLiteral("bad"),
         QStringLiteral("Provider=SQLite;Data Source=%1/gone/x.db").arg(dir_)},
        {QStringLiteral("local"), QStringLiteral("Provider=SQLite;Data Source=%1").arg(localPath)}};
    const QString userFile = connectionfile::filePath(places, connectionfile::Place::User);
    const QString systemFile = connectionfile::filePath(places, connectionfile::Place::System);
    QDir().mkpath(places.userDir);
    QDir().mkpath(places.systemDir);
    if (!user.isEmpty()) writeFile(userFile, strings[user]);
    // The system file gets two trailing blank lines, so the later comparison shows it was left
    // exactly as written and not rewritten.
    if (!system.isEmpty()) writeFile(systemFile, strings[system] + QStringLiteral("\n\n"));
    if (unreadable.contains(QLatin1Char('U'))) QVERIFY(testfiles::makeUnreadable(userFile));
    if (unreadable.contains(QLatin1Char('S'))) QVERIFY(testfiles::makeUnreadable(systemFile));
    // For rows where the local database is already there, it is created in the data folder before
    // startup runs.
    if (localThere) {
        QDir().mkpath(places.dataDir);
        QString error;
        QVERIFY2(dbadmin::createDatabase(strings[QStringLiteral("local")], false, &error),
                 qPrintable(error));
    }

    FakeMessages shown;
    shown.answers = answers;
    FakeDialog fakeDialog;
    // The single scripted result is an empty QString when the row gives no dialog string, so the
    // fake's first call returns that instead of its initial text.
    fakeDialog.results = {dialog.isEmpty() ? QString() : strings[dialog]};
    const bool connected = startup::connectDatabase(fakeDialog.fn(), places);
    // Demo data is recognised by its clerk user, and that is read only while a connection is open.
    bool clerk = false;
    if (connected)
        clerk = db::Query(QStringLiteral("SELECT 1 FROM \"user\" WHERE username='clerk'"))
                    .exec()
                    .next();
    Connection::main().close();

    QCOMPARE(connected, !connectedTo.isEmpty());
    int asked = 0;
    // Only boxes flagged as questions count toward the row's question number.
    for (const FakeMessages::Shown& box : shown.shown) asked += box.question ? 1 : 0;
    const QString shownTexts = shown.texts().join(QLatin1Char('|'));
    QVERIFY2(asked == questions, qPrintable(shownTexts));
    QVERIFY2(shown.shown.size() == boxes.size(), qPrintable(shownTexts));
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        QString expected = boxes[i];
        expected.replace(QStringLiteral("{U}"), userFile)
            .replace(QStringLiteral("{S}"), systemFile);
        const QString text = shown.shown[i].text;
        // A pattern ending in * matches by prefix, so * alone chops to an empty prefix and matches
        // any text; any other pattern must equal the text exactly.
        if (expected.endsWith(QLatin1Char('*')))
            QVERIFY2(text.startsWith(expected.chopped(1)), qPrintable(text));
        else
            QCOMPARE(text, expected);
    }
    QCOMPARE(readFile(userFile),
             userAfter.isEmpty() ? QString() : strings[userAfter] + QLatin1Char('\n'));
    if (!system.isEmpty() && unreadable.isEmpty())
        QCOMPARE(readFile(systemFile), strings[system] + QStringLiteral("\n\n"));
    // The local database must exist afterwards exactly when it was there before or startup
    // connected to it.
    QCOMPARE(QFile::exists(localPath), localThere || connectedTo == QLatin1String("local"));
    QCOMPARE(clerk, demo);
    // Nothing is ever written beside an installed program.
    QVERIFY(!QFile::exists(connectionfile::filePath(places, connectionfile::Place::BesideProgram)));
}

// QTEST_MAIN supplies main and the application object; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
