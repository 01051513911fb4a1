// A database failure never ends the program: every screen of the registry survives a failing
// statement at each point of its opening and a missing table; errors carry codes; a lost
// PostgreSQL connection is reported clearly, leaves nothing half-written and is repaired.

#include "app/application.h"
#include "common/db.h"
#include "common/errorlog.h"
#include "common/guard.h"
#include "common/recordset.h"
#include "common/safeapplication.h"
#include "common/screenregistry.h"
#include "server/cuttingprocs.h"
#include "support/fakemessages.h"
#include "support/testdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <memory>
#include <thread>

using db::Connection;
using db::ErrorCode;
using db::Query;

namespace {

// Top-level widgets that already exist before any test runs, filled once in initTestCase;
// closeScreens skips them so that it only closes windows a screen opened.
QSet<QWidget*> windowsBefore;

// Deferred deletes are delivered both before and after processing events, so objects whose
// deleteLater was posted while events ran are also gone before the caller checks anything.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Closes every window a screen left open, without letting its close handlers veto.
void closeScreens()
{
    // The hook is cleared first so that close handlers run their statements normally, and so that
    // no hook still refers to a FailingStatement that is about to go out of scope.
    db::setStatementHook({});
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (windowsBefore.contains(w)) continue;
        // A QPointer is used because close() may already delete the widget; deleteLater is only
        // called if the window is still alive, and it is called even when close was refused.
        QPointer<QWidget> window(w);
        // guarded catches an error thrown by a close handler, so one failing window does not stop
        // the rest from closing.
        guarded([&] { window->close(); });
        if (window) window->deleteLater();
    }
    settle();
}

// Counts statements and makes the failAt-th one fail, as a broken database would.
struct FailingStatement {
    // Counts only statements that are not transaction control, starting at 1 for the first such
    // statement.
    int seen = 0;
    // A 1-based index of the statement that should fail; 0 means none fails.
    int failAt = 0;
    // True only when the failAt-th statement was actually reached. For example, with failAt 3 and
    // an opening that runs two statements, seen ends at 2 and fired() is false.
    bool fired() const { return failAt > 0 && seen >= failAt; }
    void install()
    {
        db::setStatementHook([this](const QString& sql) {
            // The first word of the statement, uppercased, decides whether it is counted; for
            // example "  begin immediate" gives "BEGIN".
            const QString verb = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
            // Transaction control is not the screen's own statement.
            if (verb == QLatin1String("BEGIN") || verb == QLatin1String("COMMIT") ||
                verb == QLatin1String("ROLLBACK") || verb == QLatin1String("SAVEPOINT") ||
                verb == QLatin1String("RELEASE"))
                return;
            // The test uses == rather than >=, so exactly one statement throws and any later
            // statements run normally.
            if (++seen == failAt)
                throw db::DbError(db::userMessage(ErrorCode::Other), ErrorCode::Other,
                                  QStringLiteral("injected failure: ") + sql);
        });
    }
};

// Answers 重试 to the connection box a number of times.
class RetryingMessages : public FakeMessages {
public:
    // How many times askRetry answers yes; asked counts the calls. With retries 1, the first call
    // returns true (1 <= 1) and the second returns false.
    int retries = 0;
    int asked = 0;
    bool askRetry(QWidget* parent, const QString& caption, const QString& text,
                  const QString& details) override
    {
        ++asked;
        // The box is recorded as shown, so its text appears among those the tests read back.
        FakeMessages::showDetailed(parent, caption, text, details, msg::Icon::Critical);
        return asked <= retries;
    }
};

}  // namespace

class TestRobustness : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Engine rows are global data, so every test below runs once for each engine that testdb adds.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void everyScreenSurvivesAFailingStatementWhileOpening();
    void everyScreenSurvivesAMissingTable_data();
    void everyScreenSurvivesAMissingTable();
    void errorsCarryCodes_data();
    void errorsCarryCodes();
    void failureShowsDetailsAndIsLogged();
    void errorEscapingAnEventHandlerIsCaught();
    void sqliteWaitsForABusyDatabase();

    void lostConnectionIsSaidClearlyThenRepaired();
    void lostInsideATransactionWritesNothing();
    void retryReconnects();
    void failedStatementsDoNotPileUp();
    void lotGenerationLostMidwayLeavesNoPartialLot();
    void editingSaveLostMidwayLeavesNothingHalfSaved();

private:
    // True when the current global data row is the PostgreSQL engine; tests that need a server
    // session skip on other engines.
    bool postgres() const { return testdb::currentEngine() == QLatin1String("postgresql"); }
    // Runs a scalar query on the default connection, since no connection is passed.
    int count(const QString& sql) { return Query(sql).scalar().toInt(); }
    void dropConnection();
    std::unique_ptr<FakeMessages> messages_;
    QString connection_;
    // A temporary directory that holds the error log and is removed with the test object.
    QTemporaryDir logDir_;
};

void TestRobustness::initTestCase()
{
    // Screens must be registered before registeredScreens() can list them.
    app::registerAllScreens();
    errorlog::setPath(logDir_.filePath(QStringLiteral("ventrel.log")));
    // Takes a snapshot of the windows that exist at start-up; see closeScreens.
    for (QWidget* w : QApplication::topLevelWidgets()) windowsBefore.insert(w);
}

void TestRobustness::init()
{
    QString why;
    // Skips each test when no database is available for this engine, with the reason given.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    messages_ = std::make_unique<FakeMessages>();
    // Each test gets a fresh database, so the drops and inserts made by one test never reach the
    // next.
    connection_ = testdb::freshDatabase(true);
    QVERIFY(db::TryConnect(connection_, QString()));
}

void TestRobustness::cleanup()
{
    // Screens are closed before the fake messages are released, so any box shown while closing
    // still reaches them.
    closeScreens();
    messages_.reset();
    // The main connection is closed so that the next init connects to its own new database.
    Connection::main().close();
}

// Ends the main connection's server session from another one, as a server restart or a
// network failure would, and waits until the server has let it go.
void TestRobustness::dropConnection()
{
    // The server process id of the main connection, read before that session is ended.
    const int pid = Query(QStringLiteral("SELECT pg_backend_pid()")).scalar().toInt();
    const db::ParsedConnection parsed = db::parseConnectionString(connection_, QString());
    // A separate connection is needed, because the session being ended is the main one.
    Connection admin(QStringLiteral("robustness-admin"));
    QString error;
    QVERIFY2(admin.open(*parsed.settings, &error), qPrintable(error));
    Query(QStringLiteral("SELECT pg_terminate_backend(:p)"), admin).bind(":p", pid).exec();
    QElapsedTimer waited;
    waited.start();
    // Polls pg_stat_activity every 10 ms for up to 5 s until the process is gone; otherwise the
    // main connection's next statement could still reach the old session.
    while (waited.elapsed() < 5000 &&
           Query(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid=:p"), admin)
                   .bind(":p", pid)
                   .scalar()
                   .toInt() > 0)
        QThread::msleep(10);
}

void TestRobustness::everyScreenSurvivesAFailingStatementWhileOpening()
{
    // Statement k of each screen's opening fails, for every k the opening reaches.
    const QStringList forms = screens::registeredScreens();
    // Guards against a registry that is empty or nearly empty, which would let the loop pass
    // without testing anything.
    QVERIFY(forms.size() > 20);
    for (const QString& form : forms) {
        for (int k = 1; k <= 25; ++k) {
            FailingStatement failing;
            failing.failAt = k;
            failing.install();
            messages_->clear();
            try {
                // Any exception that escapes opening is turned into a failure naming the screen
                // and the value of k.
                screens::open(form, OpenMode::Window);
                settle();
            } catch (...) {
                QFAIL(qPrintable(QStringLiteral("%1: statement %2 escaped").arg(form).arg(k)));
            }
            // Read before closeScreens, so only statements from the opening decide whether k was
            // reached.
            const bool fired = failing.fired();
            closeScreens();
            // For example, if a screen's opening runs four statements, then k = 5 leaves fired
            // false and the loop moves on to the next screen.
            if (!fired) break;  // the opening ran fewer statements than k
            // A statement that did fail must have produced a message for the user.
            QVERIFY2(
                !messages_->shown.isEmpty(),
                qPrintable(QStringLiteral("%1: statement %2 failed silently").arg(form).arg(k)));
        }
    }
}

void TestRobustness::everyScreenSurvivesAMissingTable_data()
{
    QTest::addColumn<QString>("table");
    // Each row drops one table from a fresh database.
    for (const char* t :
         {"zhdan", "workname", "printout", "personnel", "countmakeid", "work", "dept", "sysoption"})
        QTest::newRow(t) << QString::fromLatin1(t);
}

void TestRobustness::everyScreenSurvivesAMissingTable()
{
    QFETCH(QString, table);
    // CASCADE is added only on PostgreSQL, so objects that depend on the table are dropped too;
    // the SQLite branch issues a plain DROP TABLE.
    Connection::main().execute(
        QStringLiteral("DROP TABLE %1%2")
            .arg(table, postgres() ? QStringLiteral(" CASCADE") : QString()));
    // Here the only requirement is that nothing escapes; a screen may or may not show a message.
    for (const QString& form : screens::registeredScreens()) {
        try {
            screens::open(form, OpenMode::Window);
            settle();
        } catch (...) {
            QFAIL(qPrintable(form + QStringLiteral(" let an error escape")));
        }
        closeScreens();
    }
}

void TestRobustness::errorsCarryCodes_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("code");
    // Copies an existing row's key back into zhdan, which needs zhdan to be non-empty and makeid
    // to be unique.
    QTest::newRow("duplicate key")
        << QStringLiteral(
               "INSERT INTO zhdan(makeid, makeidname) SELECT makeid, makeidname FROM zhdan LIMIT 1")
        << int(ErrorCode::DuplicateKey);
    // A NULL personnelid is expected to map to the constraint code.
    QTest::newRow("not null") << QStringLiteral("INSERT INTO personnel(personnelid) VALUES(NULL)")
                              << int(ErrorCode::Constraint);
    QTest::newRow("missing table")
        << QStringLiteral("SELECT * FROM no_such_table") << int(ErrorCode::Other);
}

void TestRobustness::errorsCarryCodes()
{
    QFETCH(QString, sql);
    QFETCH(int, code);
    try {
        Query(sql).exec();
        QFAIL("the statement should have failed");
    } catch (const db::DbError& e) {
        // The codes are compared as ints because the data column holds ints.
        QCOMPARE(int(e.code()), code);
        // The user reads Chinese; the driver's text and the statement go to the details.
        QVERIFY2(e.message().contains(QStringLiteral("没有")) ||
                     e.message().contains(QStringLiteral("失败")),
                 qPrintable(e.message()));
        // simplified() collapses whitespace, so the details must contain the statement in its
        // normalised form.
        QVERIFY2(e.details().contains(sql.simplified()), qPrintable(e.details()));
    }
    // The connection goes on working.
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM zhdan")) > 0);
}

void TestRobustness::failureShowsDetailsAndIsLogged()
{
    // The log is removed first, so whatever is read back was written by this one failure.
    QFile::remove(errorlog::path());
    // guarded returns false when the code inside it throws, and the test expects exactly one
    // message from that failure.
    QVERIFY(!guarded([] { Query(QStringLiteral("SELECT * FROM no_such_table")).exec(); }));
    QCOMPARE(messages_->shown.size(), 1);
    QVERIFY(messages_->last().contains(QStringLiteral("数据库操作失败")));
    QFile log(errorlog::path());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    QVERIFY2(logged.contains(QStringLiteral("no_such_table")), qPrintable(logged));
}

void TestRobustness::errorEscapingAnEventHandlerIsCaught()
{
    // The program's application object catches what an event handler lets escape.
    QVERIFY(dynamic_cast<SafeApplication*>(QCoreApplication::instance()));
    QObject target;
    bool ran = false;
    // A zero-delay single shot makes the failing query run from inside event dispatch, not from
    // the test's own stack; QTRY_VERIFY spins the event loop until the lambda has run.
    QTimer::singleShot(0, &target, [&ran] {
        ran = true;
        Query(QStringLiteral("SELECT * FROM no_such_table")).exec();
    });
    QTRY_VERIFY(ran);
    settle();
    // Exactly one message is expected, and the connection must still answer afterwards.
    QCOMPARE(messages_->shown.size(), 1);
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM zhdan")) > 0);
}

void TestRobustness::sqliteWaitsForABusyDatabase()
{
    if (postgres()) QSKIP("SQLite's busy wait");
    // Another workstation holds the write lock for a moment; this one's write waits for it
    // instead of failing at once.
    const db::ConnectionSettings settings =
        *db::parseConnectionString(connection_, QString()).settings;
    // Set by the other thread once it holds the write lock; the main thread waits on it before
    // starting its own write.
    std::atomic<bool> locked{false};
    std::thread other([&] {
        Connection c(QStringLiteral("robustness-other"));
        QString error;
        if (!c.open(settings, &error)) return;
        // In SQLite, BEGIN IMMEDIATE takes the write lock at once rather than at the first write.
        c.execute(QStringLiteral("BEGIN IMMEDIATE"));
        c.execute(QStringLiteral("UPDATE zhdan SET makeidname=makeidname"));
        locked = true;
        // The lock is held for 300 ms and then committed; the main thread's write has to wait out
        // this window instead of failing as busy.
        QThread::msleep(300);
        c.execute(QStringLiteral("COMMIT"));
    });
    while (!locked) QThread::msleep(5);
    bool written = false;
    try {
        db::Transaction tx;
        Query(QStringLiteral("UPDATE zhdan SET makeidname=makeidname")).exec();
        tx.commit();
        written = true;
    } catch (const db::DbError& e) {
        // The details are printed for diagnosis; written stays false and the check after the join
        // fails.
        qWarning() << e.details();
    }
    // The thread is joined before the check, because destroying a joinable std::thread terminates
    // the program.
    other.join();
    QVERIFY(written);
}

void TestRobustness::lostConnectionIsSaidClearlyThenRepaired()
{
    if (!postgres()) QSKIP("a PostgreSQL connection");
    // A temporary table lives only in its server session, so ending the session loses it; the test
    // expects it to come back empty after the reconnect.
    Connection::main().createTempTable(QStringLiteral("worklist"), QStringLiteral("n INTEGER"));
    Query(QStringLiteral("INSERT INTO worklist VALUES(1)")).exec();
    dropConnection();
    try {
        Query(QStringLiteral("SELECT count(*) FROM zhdan")).exec();
        QFAIL("the statement should have found the connection gone");
    } catch (const db::DbError& e) {
        QCOMPARE(e.code(), ErrorCode::ConnectionLost);
        QVERIFY(e.message().startsWith(QStringLiteral("与数据库服务器的连接已断开")));
    }
    // The next action reconnects by itself; the work table is there again, empty.
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM zhdan")) > 0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM worklist")), 0);
    // After the automatic reconnect, the main connection no longer reports itself as lost.
    QVERIFY(!Connection::main().isLost());
}

void TestRobustness::lostInsideATransactionWritesNothing()
{
    if (!postgres()) QSKIP("a PostgreSQL connection");
    try {
        // The first insert lands inside the transaction before the session ends; the check after
        // the block requires that neither row survives.
        db::Transaction tx;
        Query(QStringLiteral("INSERT INTO zhdan(makeid, makeidname) VALUES('LOST1', 'x')")).exec();
        dropConnection();
        Query(QStringLiteral("INSERT INTO zhdan(makeid, makeidname) VALUES('LOST2', 'x')")).exec();
        tx.commit();
        QFAIL("the transaction should have failed");
    } catch (const db::DbError& e) {
        QCOMPARE(e.code(), ErrorCode::ConnectionLost);
    }
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM zhdan WHERE makeid LIKE 'LOST%'")), 0);
}

void TestRobustness::retryReconnects()
{
    if (!postgres()) QSKIP("a PostgreSQL connection");
    // With retries set to 1, the first question is answered with retry; guarded still returns
    // false because the original statement failed.
    RetryingMessages retrying;
    retrying.retries = 1;
    dropConnection();
    QVERIFY(!guarded([] { Query(QStringLiteral("SELECT 1")).exec(); }));
    QCOMPARE(retrying.asked, 1);
    // The first text shown is the notice of the lost connection, and the last is the confirmation
    // that the connection was made again.
    QVERIFY(retrying.texts().first().startsWith(QStringLiteral("与数据库服务器的连接已断开")));
    QVERIFY(retrying.texts().last().startsWith(QStringLiteral("已重新连接")));
    QVERIFY(!Connection::main().isLost());
}

void TestRobustness::failedStatementsDoNotPileUp()
{
    if (!postgres()) QSKIP("PostgreSQL's prepared statements");
    // Counts the server-side prepared statements of the current session.
    auto prepared = [this] {
        return count(QStringLiteral("SELECT count(*) FROM pg_prepared_statements"));
    };
    const int before = prepared();
    for (int i = 0; i < 20; ++i) {
        try {
            db::Transaction tx;
            // Every pass duplicates an existing key and is rolled back; if each failed statement
            // left a prepared statement behind, the count would grow by 20, but at most one more
            // is allowed.
            Query(QStringLiteral("INSERT INTO zhdan(makeid, makeidname) "
                                 "SELECT makeid, :n FROM zhdan LIMIT 1"))
                .bind(":n", QStringLiteral("dup"))
                .exec();
            tx.commit();
        } catch (const db::DbError& e) {
            // Only unique violations are accepted; any other database error fails the test.
            QVERIFY(e.isUniqueViolation());
        }
    }
    QVERIFY2(prepared() <= before + 1, qPrintable(QString::number(prepared())));
}

void TestRobustness::lotGenerationLostMidwayLeavesNoPartialLot()
{
    if (!postgres()) QSKIP("a PostgreSQL connection");
    // Picks the first order in worktotal that has no printmakeid row yet, ordered so the choice is
    // repeatable.
    const QString makeid =
        Query(QStringLiteral("SELECT makeid FROM worktotal WHERE makeid NOT IN "
                             "(SELECT makeid FROM printmakeid) ORDER BY makeid LIMIT 1"))
            .scalar()
            .toString();
    QVERIFY(!makeid.isEmpty());
    // Gives that order a lay record so that lot generation has something to write.
    procs::addLayRecord(Connection::main(), makeid, 1, {QStringLiteral("红"), {10, 12}},
                        procs::newLayRecordOwner());
    const int before = count(QStringLiteral("SELECT count(*) FROM printout"));
    // The server goes away at the third statement of the generation.
    int seen = 0;
    // The session is ended when the first INSERT passes the hook, so that statement or a later one
    // finds the connection gone.
    db::setStatementHook([&](const QString& sql) {
        if (sql.startsWith(QLatin1String("INSERT")) && ++seen == 1) dropConnection();
    });
    try {
        procs::generateLot(Connection::main(), makeid, {QStringLiteral("S"), QStringLiteral("M")},
                           1);
        QFAIL("generation should have failed");
    } catch (const db::DbError& e) {
        QCOMPARE(e.code(), ErrorCode::ConnectionLost);
    }
    // The hook is removed, since it captures the local seen, so that the counts and the retry run
    // normally.
    db::setStatementHook({});
    // Neither printout nor printmakeid may have gained rows from the failed generation.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM printout")), before);
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM printmakeid WHERE makeid=:m"))
                 .bind(":m", makeid)
                 .scalar()
                 .toInt(),
             0);
    // The retry on the repaired connection generates the lot once.
    procs::generateLot(Connection::main(), makeid, {QStringLiteral("S"), QStringLiteral("M")}, 1);
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM printout")) > before);
}

void TestRobustness::editingSaveLostMidwayLeavesNothingHalfSaved()
{
    if (!postgres()) QSKIP("a PostgreSQL connection");
    RecordSet records;
    records.setTable(QStringLiteral("color"), {QStringLiteral("sysid")}, QStringLiteral("sysid"));
    // WHERE 1=0 loads the columns with no rows, so the three rows appended next are all pending
    // inserts.
    records.load(QStringLiteral("SELECT sysid, colorname FROM color WHERE 1=0"));
    for (const char* name : {"试色甲", "试色乙", "试色丙"}) {
        const int row = records.appendRow();
        records.setValue(row, QStringLiteral("colorname"), QString::fromUtf8(name));
    }
    int inserts = 0;
    db::setStatementHook([&](const QString& sql) {
        // The session is ended at the second insert, after the first has already been sent; the
        // count of 0 afterwards shows that the save wrote nothing.
        if (sql.startsWith(QLatin1String("INSERT")) && ++inserts == 2) dropConnection();
    });
    try {
        records.applyUpdates();
        QFAIL("the save should have failed");
    } catch (const db::DbError& e) {
        QCOMPARE(e.code(), ErrorCode::ConnectionLost);
    }
    db::setStatementHook({});
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM color WHERE colorname IN "
                                  "('试色甲', '试色乙', '试色丙')")),
             0);
    // The changes are still pending: saving again writes all three once.
    QVERIFY(records.hasPendingChanges());
    records.applyUpdates();
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM color WHERE colorname IN "
                                  "('试色甲', '试色乙', '试色丙')")),
             3);
}

int main(int argc, char** argv)
{
    // The application object is a SafeApplication, which errorEscapingAnEventHandlerIsCaught
    // checks for.
    SafeApplication application(argc, argv);
    TestRobustness test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_robustness.moc"
