// The scanning desk across a server restart: a PostgreSQL server of the test's own is stopped
// and started again while 条码工资单录入 is open. A scan while the server is down is refused in
// the coupon panel and stored by no one; the next scan after the restart reconnects and stores
// once; a scan whose commit reached the server but whose answer was lost reads as collected,
// and the clerk is told so; nothing is doubled.

#include "common/db.h"
#include "piecework/barcodeform.h"
#include "server/cuttingprocs.h"
#include "server/dbadmin.h"
#include "support/fakemessages.h"
#include "support/testdb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <unistd.h>
#include <memory>

using db::Connection;
using db::Query;

namespace {

// A PostgreSQL server of this test alone, on a port of its own, so stopping it disturbs no
// other test. Runs the server as user postgres when the test runs as root.
class PrivateServer {
public:
    // Stops the server before deleting its directory, so the data directory is not removed under a
    // running server. This runs when server_ is reset in cleanupTestCase, or after a failed
    // initTestCase.
    ~PrivateServer()
    {
        stop();
        // dir_ stays empty when init returns before setting it. QDir on an empty path means the
        // current directory, so without this check the working directory would be removed.
        if (!dir_.isEmpty()) QDir(dir_).removeRecursively();
    }

    // Picks the highest installed major version by comparing directory names as integers. For 9,
    // 13 and 16 a plain string sort would end on 9; this one ends on 16. A name that is not a
    // number converts to 0 and sorts first. On failure, why gets the reason and false is returned.
    bool init(QString* why)
    {
        const QStringList bins = QDir(QStringLiteral("/usr/lib/postgresql"))
                                     .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (bins.isEmpty()) {
            *why = QStringLiteral("no PostgreSQL server installed");
            return false;
        }
        QStringList sorted = bins;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        bin_ = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(sorted.last());
        // One directory per process id. It is emptied first, so files left by an earlier run with
        // the same id never reach initdb.
        dir_ = QDir::temp().filePath(QStringLiteral("ventrel-desk-%1").arg(getpid()));
        QDir(dir_).removeRecursively();
        QDir().mkpath(dir_);
        // As root, the directory is handed to postgres, because every later command runs as that
        // user through runuser. chown itself has to run as root, hence asPostgres false.
        if (geteuid() == 0)
            run(QStringLiteral("chown"), {QStringLiteral("postgres:postgres"), dir_}, false);
        QFile::setPermissions(dir_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Trust authentication lets connectionString leave out a password. -N skips syncing the
        // new files to disk, which this throwaway cluster does not need.
        if (!run(bin_ + QStringLiteral("initdb"),
                 {QStringLiteral("-D"), dir_ + QStringLiteral("/data"), QStringLiteral("-U"),
                  QStringLiteral("postgres"), QStringLiteral("-A"), QStringLiteral("trust"),
                  QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"),
                  QStringLiteral("-N")})) {
            *why = QStringLiteral("initdb failed: ") + output_;
            return false;
        }
        // The port comes from the process id and falls in 56000–57999: id 12345 gives 56000 + 345
        // = 56345. start moves it up if it is taken.
        port_ = 56000 + getpid() % 2000;
        return true;
    }

    // Does nothing when already running, so init can call it before every test. -w with -t 30
    // waits up to 30 seconds for the server to accept connections. -k puts the Unix socket in the
    // test's own directory, and fsync=off gives up durability for speed.
    bool start()
    {
        if (running_) return true;
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (run(bin_ + QStringLiteral("pg_ctl"),
                    {QStringLiteral("-D"), dir_ + QStringLiteral("/data"), QStringLiteral("-l"),
                     dir_ + QStringLiteral("/server.log"), QStringLiteral("-w"),
                     QStringLiteral("-t"), QStringLiteral("30"), QStringLiteral("-o"),
                     QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off")
                         .arg(port_)
                         .arg(dir_),
                     QStringLiteral("start")})) {
                running_ = true;
                return true;
            }
            // Any failed start moves to the next port, not only a busy one, and after 20 failures
            // start gives up. Once a start succeeds port_ stays fixed, so a restart listens where
            // earlier connection strings point.
            ++port_;  // taken: try the next one
        }
        return false;
    }

    // running_ is cleared before pg_ctl runs, so a failed stop still lets the next start try
    // again. Fast mode disconnects clients and rolls back open transactions instead of waiting for
    // them.
    bool stop()
    {
        if (!running_) return true;
        running_ = false;
        return run(bin_ + QStringLiteral("pg_ctl"),
                   {QStringLiteral("-D"), dir_ + QStringLiteral("/data"), QStringLiteral("-m"),
                    QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")});
    }

    // Carries no password and relies on the trust authentication set up by initdb.
    QString connectionString(const QString& database) const
    {
        return QStringLiteral(
                   "Provider=PostgreSQL;Data Source=127.0.0.1:%1;Initial Catalog=%2;User "
                   "ID=postgres")
            .arg(port_)
            .arg(database);
    }

private:
    // Under root, a program runs as postgres through runuser unless asPostgres is false. Standard
    // output and error are kept together in output_ for init's error text. Success needs a normal
    // exit with code 0 within 60 seconds.
    bool run(const QString& program, const QStringList& args, bool asPostgres = true)
    {
        QProcess p;
        if (asPostgres && geteuid() == 0)
            p.start(QStringLiteral("runuser"),
                    QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                QStringLiteral("--"), program} +
                        args);
        else
            p.start(program, args);
        p.waitForFinished(60000);
        output_ = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString bin_;
    QString dir_;
    QString output_;
    int port_ = 0;
    bool running_ = false;
};

}  // namespace

class TestDeskReconnect : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void scanWhileTheServerIsDownIsRefusedThenStoredOnce();
    void commitWhoseAnswerWasLostReadsAsCollected();

private:
    // Returns the first column of the first row as an integer, for the count(*) queries below.
    int count(const QString& sql) { return Query(sql).scalar().toInt(); }
    QString barcode(int n);
    // Types the code, then sends the Enter that the scanner would end it with.
    void scan(const QString& code)
    {
        screen_->barcodeBox()->setText(code);
        screen_->barcodeEnter();
    }
    std::unique_ptr<PrivateServer> server_;
    std::unique_ptr<FakeMessages> messages_;
    std::unique_ptr<Tbarcodefrm> screen_;
    // The reason initTestCase records, which init then skips with.
    QString why_;
    // Numbers the databases desk1, desk2 and so on, so each test starts in a database of its own.
    int database_ = 0;
};

// On any failure server_ is reset, so init skips every test with why_. start gives no reason of
// its own, hence the default text.
void TestDeskReconnect::initTestCase()
{
    server_ = std::make_unique<PrivateServer>();
    if (!server_->init(&why_) || !server_->start()) {
        if (why_.isEmpty()) why_ = QStringLiteral("the private PostgreSQL server did not start");
        server_.reset();
    }
}

void TestDeskReconnect::cleanupTestCase()
{
    server_.reset();
}

// Starts the server again in case a test left it stopped, then creates a new database and connects
// to it. It enters the personnel row with the lowest id, so later scans are booked to that worker.
void TestDeskReconnect::init()
{
    if (!server_) QSKIP(qPrintable(why_));
    QVERIFY(server_->start());
    const QString text = server_->connectionString(QStringLiteral("desk%1").arg(++database_));
    QString error;
    QVERIFY2(dbadmin::createDatabase(text, true, &error, QString()), qPrintable(error));
    QVERIFY(db::TryConnect(text, QString()));
    messages_ = std::make_unique<FakeMessages>();
    screen_ = std::make_unique<Tbarcodefrm>();
    screen_->show();
    screen_->personnelidBox()->setText(
        Query(QStringLiteral("SELECT personnelid FROM personnel ORDER BY personnelid LIMIT 1"))
            .scalar()
            .toString());
    screen_->personnelidEnter();
}

// The hook is cleared first, so nothing left by a failed test fires during teardown. Closing the
// main connection lets the next init connect to its new database.
void TestDeskReconnect::cleanup()
{
    db::setStatementHook({});
    screen_.reset();
    messages_.reset();
    Connection::main().close();
}

// The n-th coupon nobody has collected yet.
QString TestDeskReconnect::barcode(int n)
{
    // The IS NOT NULL filter matters: a NULL among the NOT IN values would make the condition
    // unknown for every row, and no coupon would come back. ORDER BY gives OFFSET a fixed meaning,
    // so n = 1 skips the lowest uncollected code.
    return Query(QStringLiteral("SELECT barcode FROM printout WHERE barcode NOT IN "
                                "(SELECT barcode FROM countmakeid WHERE barcode IS NOT NULL) ORDER "
                                "BY barcode LIMIT 1 "
                                "OFFSET :n"))
        .bind(":n", n)
        .scalar()
        .toString();
}

void TestDeskReconnect::scanWhileTheServerIsDownIsRefusedThenStoredOnce()
{
    // Both codes are chosen before any scan, so second is still uncollected after first is stored.
    const QString first = barcode(0);
    const QString second = barcode(1);
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    // A scan while the server is up opens the connection and fills the grid. The count is taken
    // after it, so before already includes first.
    scan(first);
    QVERIFY(screen_->refusalText().isEmpty());
    const int before = count(QStringLiteral("SELECT count(*) FROM countmakeid"));

    QVERIFY(server_->stop());
    scan(second);
    // Said in the panel, with the code kept for the clerk; no box takes the scanner's keys.
    QVERIFY2(screen_->refusalText().contains(QStringLiteral("连接")),
             qPrintable(screen_->refusalText()));
    QCOMPARE(screen_->barcodeBox()->text(), second);
    QVERIFY(messages_->shown.isEmpty());

    QVERIFY(server_->start());
    // The same code again, now that the server is back.
    scan(second);
    QVERIFY2(screen_->refusalText().isEmpty(), qPrintable(screen_->refusalText()));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM countmakeid")), before + 1);
    // Scanning a stored code again adds no row.
    scan(second);  // once more: already collected
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM countmakeid")), before + 1);
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM countmakeid WHERE barcode IN (:a, :b)"))
                 .bind(":a", first)
                 .bind(":b", second)
                 .scalar()
                 .toInt(),
             2);
    // The desk's list came back with the reconnection.
    QCOMPARE(screen_->grid()->rowCount(), 2);
}

// The hook sees each statement the desk sends and acts only on the first COMMIT, guarded by done.
// It sends its own COMMIT on the raw handle so the transaction is stored, then restarts the
// server. The desk's COMMIT that follows is therefore left without an answer on that connection.
void TestDeskReconnect::commitWhoseAnswerWasLostReadsAsCollected()
{
    const QString code = barcode(0);
    const int before = count(QStringLiteral("SELECT count(*) FROM countmakeid"));
    // The commit reaches the server, then the server goes before the client hears back.
    bool done = false;
    db::setStatementHook([&](const QString& sql) {
        if (done || sql.trimmed() != QLatin1String("COMMIT")) return;
        done = true;
        QSqlQuery(Connection::main().handle()).exec(QStringLiteral("COMMIT"));
        server_->stop();
        server_->start();
    });
    scan(code);
    // Cleared before the checks below, whose own queries also go through db.
    db::setStatementHook({});
    QVERIFY(done);
    // Exactly one new row: the lost answer did not lead to a second insert.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM countmakeid")), before + 1);
    QVERIFY2(screen_->collectedText().contains(QStringLiteral("已保存")),
             qPrintable(screen_->collectedText()));
    QVERIFY(messages_->shown.isEmpty());
}

QTEST_MAIN(TestDeskReconnect)
#include "tst_deskreconnect.moc"
