/*
 * Checks the database layer on each engine: parsing and rebuilding connection strings, named,
 * positional and batched parameters, how dates and Money come back, transactions and savepoints,
 * and reading while another connection writes. It also checks temporary tables, unique violations
 * and how TryConnect reports a failure. init builds a fresh database, connects the main connection
 * to it and creates a sample table. Tests that need a second workstation call openBoth, which
 * opens second_ on the same database; cleanup closes it again.
 */
#include "common/db.h"
#include "support/fakemessages.h"
#include "support/testdb.h"

#include <QTest>

using db::Connection;
using db::Query;

class TestDbLayer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup() { second_.close(); }

    void parsesConnectionStrings_data();
    void parsesConnectionStrings();
    void bindsNamedParametersLiterally();
    void datesCompareAsDates();
    void moneySumsToTheCent();
    void transactionRollsBackUnlessCommitted();
    void nestedTransactionIsASavepoint();
    void readTransactionLetsOthersWrite();
    void tempTablesBelongToTheConnection();
    void uniqueViolationIsRecognised();
    void positionalAndBatchedValues();
    void tryConnectReportsFailure_data();
    void tryConnectReportsFailure();

private:
    void openBoth();
    // init keeps this so that openBoth can open second_ on the very database the main connection
    // uses.
    QString connectionString_;
    // A named connection kept apart from Connection::main(). It stands for another workstation,
    // and cleanup closes it after each test.
    Connection second_{QStringLiteral("second-workstation")};
};

void TestDbLayer::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    connectionString_ = testdb::freshDatabase();
    QVERIFY(db::TryConnect(connectionString_, QString()));
    // The braced type names are handed to the dialect's ddl() so that one statement serves both
    // engines.
    Connection::main().execute(Connection::main().dialect().ddl(QStringLiteral(
        "CREATE TABLE sample (id {ID}, name VARCHAR(50), amount {MONEY}, at {DATETIME}, "
        "flag {BIT} DEFAULT 0)")));
}

void TestDbLayer::openBoth()
{
    const auto parsed = db::parseConnectionString(connectionString_, QString());
    QString error;
    // If the open fails, the error text is printed with the failure.
    QVERIFY2(second_.open(*parsed.settings, &error), qPrintable(error));
}

void TestDbLayer::parsesConnectionStrings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");  // rebuilt string, or part of the error
    // A relative SQLite path is resolved against the base directory that the test passes,
    // /opt/ventrel.
    QTest::newRow("sqlite relative") << "Provider=SQLite;Data Source=ventrel.db" << true
                                     << "Provider=SQLite;Data Source=/opt/ventrel/ventrel.db";
    QTest::newRow("sqlite absolute, blanks, key case")
        << " provider = sqlite ; data source = /srv/f.db ;" << true
        << "Provider=SQLite;Data Source=/srv/f.db";
    QTest::newRow("postgresql full")
        << "Provider=PostgreSQL;Data Source=10.0.0.5:6543;Initial Catalog=v;User ID=u;Password=p"
        << true
        << "Provider=PostgreSQL;Data Source=10.0.0.5:6543;Initial Catalog=v;User ID=u;Password=p";
    // A PostgreSQL server given without a port gets 5432 added when the string is rebuilt.
    QTest::newRow("postgresql default port")
        << "Provider=PostgreSQL;Data Source=db1;Initial Catalog=v" << true
        << "Provider=PostgreSQL;Data Source=db1:5432;Initial Catalog=v";
    // A value holding ; or a quote is written in double quotes with each inner quote doubled, and
    // rebuilding keeps that quoting.
    QTest::newRow("quoted password with ; and quote")
        << "Provider=PostgreSQL;Data Source=h;Initial Catalog=v;User ID=u;Password=\"a;b\"\"c\""
        << true
        << "Provider=PostgreSQL;Data Source=h:5432;Initial Catalog=v;User "
           "ID=u;Password=\"a;b\"\"c\"";
    QTest::newRow("IPv6 server") << "Provider=PostgreSQL;Data Source=[::1]:5433;Initial Catalog=v"
                                 << true
                                 << "Provider=PostgreSQL;Data Source=[::1]:5433;Initial Catalog=v";
    // In failure rows, the expected column only has to be a part of the error text.
    QTest::newRow("empty") << "" << false << "连接字符串为空";
    QTest::newRow("initial dialog text") << "sf" << false << "Provider";
    QTest::newRow("unknown provider")
        << "Provider=SQLOLEDB.1;Data Source=x" << false << "不支持的数据库类型：SQLOLEDB.1";
    QTest::newRow("bad port") << "Provider=PostgreSQL;Data Source=h:99999;Initial Catalog=v"
                              << false << "端口";
    QTest::newRow("no catalog") << "Provider=PostgreSQL;Data Source=h" << false
                                << "Initial Catalog";
}

void TestDbLayer::parsesConnectionStrings()
{
    // Parsing never touches a database, so it runs on the sqlite row only and is not repeated per
    // engine.
    if (testdb::currentEngine() != QLatin1String("sqlite")) QSKIP("engine-independent");
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, expected);
    const db::ParsedConnection parsed =
        db::parseConnectionString(text, QStringLiteral("/opt/ventrel"));
    // settings is set only on success, so its truth must match the row's ok column.
    QCOMPARE(bool(parsed.settings), ok);
    if (ok) {
        QCOMPARE(db::buildConnectionString(*parsed.settings), expected);
        // What is built reads back the same.
        const db::ParsedConnection again =
            db::parseConnectionString(expected, QStringLiteral("/opt/ventrel"));
        QCOMPARE(again.settings->password, parsed.settings->password);
        QCOMPARE(again.settings->host, parsed.settings->host);
    } else
        QVERIFY2(parsed.error.contains(expected), qPrintable(parsed.error));
}

void TestDbLayer::bindsNamedParametersLiterally()
{
    // Holds a quote, the LIKE wildcards % and _, a backslash and double quotes; binding must store
    // all of them as literal text.
    const QString tricky = QStringLiteral("O'Brien 100% _x_ \\ \"q\"");
    Query(QStringLiteral("INSERT INTO sample(name) VALUES(:n)"))
        .bind(QStringLiteral(":n"), tricky)
        .exec();
    // The name may also be given without its leading colon.
    Query(QStringLiteral("INSERT INTO sample(name) VALUES(:n)"))
        .bind(QStringLiteral("n"), QStringLiteral("plain"))
        .exec();
    // The same name used twice in one statement.
    Query q(QStringLiteral("SELECT count(*) FROM sample WHERE name=:a OR (name<>:a AND 1=0)"));
    // The second clause is always false because of 1=0, so a count of 1 shows that both uses of :a
    // were bound to the same value.
    QCOMPARE(q.bind(QStringLiteral(":a"), tricky).scalar().toInt(), 1);
    Query like(QStringLiteral("SELECT name FROM sample WHERE name LIKE :p"));
    // The pattern matches the tricky row only, not 'plain', so exactly one row comes back.
    like.bind(QStringLiteral(":p"), QStringLiteral("O'Brien%")).exec();
    QVERIFY(like.next());
    QCOMPARE(like.text(QStringLiteral("name")), tricky);
    QVERIFY(!like.next());
}

void TestDbLayer::datesCompareAsDates()
{
    // The times sit on both sides of the March 25 day boundary, with one more in April.
    const QDateTime times[] = {QDateTime(QDate(2025, 3, 24), QTime(23, 59, 59)),
                               QDateTime(QDate(2025, 3, 25), QTime(0, 0, 0)),
                               QDateTime(QDate(2025, 3, 25), QTime(8, 30, 0)),
                               QDateTime(QDate(2025, 4, 1), QTime(12, 0, 0))};
    for (const QDateTime& t : times)
        Query(QStringLiteral("INSERT INTO sample(at) VALUES(:t)"))
            .bind(QStringLiteral(":t"), t)
            .exec();
    // A period of whole days, end day included: [start, end + 1 day).
    Query q(QStringLiteral("SELECT count(*) FROM sample WHERE at >= :s AND at < :e"));
    // Of the four rows, only 00:00:00 and 08:30 on March 25 fall in [March 25, March 26). The
    // 23:59:59 row on the 24th and the April row stay outside, which gives 2.
    q.bind(QStringLiteral(":s"), QDate(2025, 3, 25)).bind(QStringLiteral(":e"), QDate(2025, 3, 26));
    QCOMPARE(q.scalar().toInt(), 2);
    Query back(QStringLiteral("SELECT at FROM sample ORDER BY at"));
    back.exec();
    QVERIFY(back.next());
    // The earliest row comes back with its time to the second, and date() keeps only its day.
    QCOMPARE(back.dateTime(QStringLiteral("at")), times[0]);
    QCOMPARE(back.date(QStringLiteral("at")), QDate(2025, 3, 24));
}

void TestDbLayer::moneySumsToTheCent()
{
    // 300 × 0.0335 = 10.05 exactly, so the database sum must come back as that value with no
    // rounding drift.
    for (int i = 0; i < 300; ++i)
        Query(QStringLiteral("INSERT INTO sample(amount) VALUES(:m)"))
            .bind(QStringLiteral(":m"), Money::fromString(QStringLiteral("0.0335")))
            .exec();
    const Money total =
        Money::fromVariant(Query(QStringLiteral("SELECT sum(amount) FROM sample")).scalar());
    // Stored text keeps four decimals, while the display form shows two.
    QCOMPARE(total.storageText(), QStringLiteral("10.0500"));
    QCOMPARE(total.toString(), QStringLiteral("10.05"));
}

void TestDbLayer::transactionRollsBackUnlessCommitted()
{
    // The second insert throws before commit, so tx is destroyed uncommitted during unwinding and
    // the 'a' row must be gone.
    try {
        db::Transaction tx;
        Query(QStringLiteral("INSERT INTO sample(name) VALUES('a')")).exec();
        Query(QStringLiteral("INSERT INTO no_such_table VALUES(1)")).exec();
        tx.commit();
        QFAIL("the failing statement must throw");
    } catch (const db::DbError&) {
    }
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM sample")).scalar().toInt(), 0);
    {
        // A committed transaction keeps its row, so the count goes from 0 to 1.
        db::Transaction tx;
        Query(QStringLiteral("INSERT INTO sample(name) VALUES('b')")).exec();
        tx.commit();
    }
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM sample")).scalar().toInt(), 1);
}

void TestDbLayer::nestedTransactionIsASavepoint()
{
    {
        db::Transaction outer;
        Query(QStringLiteral("INSERT INTO sample(name) VALUES('outer')")).exec();
        {
            // The inner transaction is never committed. Leaving its scope must undo only its own
            // insert, while the outer one still commits 'outer'.
            db::Transaction inner;
            Query(QStringLiteral("INSERT INTO sample(name) VALUES('inner')")).exec();
        }  // inner rolled back
        outer.commit();
    }
    Query q(QStringLiteral("SELECT name FROM sample"));
    q.exec();
    QVERIFY(q.next());
    QCOMPARE(q.text(QStringLiteral("name")), QStringLiteral("outer"));
    QVERIFY(!q.next());
}

// A long report reads one consistent state of the database while other workstations go on
// writing (a scanning desk must not wait for a pay summary); its own temporary tables can be
// written.
void TestDbLayer::readTransactionLetsOthersWrite()
{
    openBoth();
    Connection& main = Connection::main();
    main.createTempTable(QStringLiteral("tempwork"), QStringLiteral("x INTEGER"));
    Query(QStringLiteral("INSERT INTO sample(name) VALUES('before')")).exec();
    {
        // While this read transaction is open, the count stays at 1 even after second_ inserts.
        // second_'s insert must go through without waiting for it.
        db::Transaction reading(main, db::Transaction::Reads);
        QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM sample")).scalar().toInt(), 1);
        Query(QStringLiteral("INSERT INTO sample(name) VALUES('meanwhile')"), second_).exec();
        QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM sample")).scalar().toInt(), 1);
        // The connection's own temporary table can still be written inside the read transaction.
        Query(QStringLiteral("INSERT INTO tempwork VALUES(1)")).exec();
        reading.commit();
    }
    // After commit, the row that second_ inserted becomes visible.
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM sample")).scalar().toInt(), 2);
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM tempwork")).scalar().toInt(), 1);
}

void TestDbLayer::tempTablesBelongToTheConnection()
{
    openBoth();
    Connection& main = Connection::main();
    main.createTempTable(QStringLiteral("tempwork"), QStringLiteral("x INTEGER"));
    Query(QStringLiteral("INSERT INTO tempwork VALUES(1)")).exec();
    // A temporary table is seen only by the connection that made it, so second_'s select throws.
    QVERIFY_THROWS_EXCEPTION(db::DbError,
                             Query(QStringLiteral("SELECT * FROM tempwork"), second_).exec());
    // Re-creating empties it; dropping it leaves a permanent table of the same name alone.
    main.createTempTable(QStringLiteral("tempwork"), QStringLiteral("x INTEGER"));
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM tempwork")).scalar().toInt(), 0);
    main.createTempTable(QStringLiteral("sample"), QStringLiteral("x INTEGER"));
    main.dropTempTable(QStringLiteral("sample"));
    // The second drop finds no temporary sample and must leave the permanent table alone. The
    // count below would throw if it were gone.
    main.dropTempTable(QStringLiteral("sample"));
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM sample")).scalar().toInt(), 0);
}

void TestDbLayer::uniqueViolationIsRecognised()
{
    openBoth();
    // user is quoted because it is a reserved word in SQL.
    Query(QStringLiteral("INSERT INTO \"user\"(username, password) VALUES('dup', '')")).exec();
    try {
        // The duplicate comes through another connection, and the error must still be marked as a
        // unique violation.
        Query(QStringLiteral("INSERT INTO \"user\"(username, password) VALUES('dup', '')"), second_)
            .exec();
        QFAIL("second insert must fail");
    } catch (const db::DbError& e) {
        QVERIFY(e.isUniqueViolation());
    }
    try {
        // Other failures must not count as unique violations, yet they still carry a message.
        Query(QStringLiteral("INSERT INTO no_such_table VALUES(1)")).exec();
        QFAIL("must fail");
    } catch (const db::DbError& e) {
        QVERIFY(!e.isUniqueViolation());
        QVERIFY(!e.message().isEmpty());
    }
}

void TestDbLayer::positionalAndBatchedValues()
{
    // Positional values and a batch of rows keep the conventions of named ones: dates as text,
    // nulls, booleans as 0/1.
    const QDateTime at(QDate(2026, 12, 2), QTime(7, 50, 5));
    // Positional values fill the placeholders in the order they are added, across both rows. The
    // QVariant of type QDateTime with no value is a null date.
    Query(QStringLiteral("INSERT INTO sample(name, at, flag) VALUES (?, ?, ?), (?, ?, ?)"))
        .add(QStringLiteral("甲"))
        .add(at)
        .add(true)
        .add(QStringLiteral("乙"))
        .add(QVariant(QMetaType(QMetaType::QDateTime)))
        .add(false)
        .exec();
    // execEach runs the statement once for each inner list of values.
    Query(QStringLiteral("INSERT INTO sample(name, at, flag) VALUES (?, ?, ?)"))
        .execEach({{QStringLiteral("丙"), at.addDays(1), 1},
                   {QStringLiteral("丁"), QVariant(QMetaType(QMetaType::QDateTime)), 0}});
    Query rows(QStringLiteral("SELECT name, at, flag FROM sample ORDER BY id"));
    rows.exec();
    QStringList seen;
    while (rows.next())
        seen << rows.text(QStringLiteral("name")) + QLatin1Char('|') +
                    rows.dateTime(QStringLiteral("at")).toString(QStringLiteral("MM-dd HH:mm:ss")) +
                    QLatin1Char('|') + rows.text(QStringLiteral("flag"));
    // Null dates read back empty, and the booleans read back as the text 1 and 0.
    QCOMPARE(seen, (QStringList{QStringLiteral("甲|12-02 07:50:05|1"), QStringLiteral("乙||0"),
                                QStringLiteral("丙|12-03 07:50:05|1"), QStringLiteral("丁||0")}));
    // A failing batch throws like any statement, and inside a transaction nothing of it stays.
    openBoth();
    {
        // tx is never committed. The second 'b1' fails the batch, and leaving the scope rolls back
        // the first, so the count below is 0.
        db::Transaction tx;
        try {
            Query(QStringLiteral("INSERT INTO \"user\"(username, password) VALUES (?, '')"))
                .execEach({{QStringLiteral("b1")}, {QStringLiteral("b1")}});
            QFAIL("the duplicate must fail");
        } catch (const db::DbError& e) {
            QVERIFY(e.isUniqueViolation());
        }
    }
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM \"user\" WHERE username = 'b1'"))
                 .scalar()
                 .toInt(),
             0);
    Query(QStringLiteral("SELECT 1")).exec();  // the connection is usable again
}

void TestDbLayer::tryConnectReportsFailure_data()
{
    QTest::addColumn<QString>("text");
    // Each row must fail in its own way: a file that cannot be opened, a provider that is not
    // supported, or a server that does not answer.
    QTest::newRow("missing sqlite file") << "Provider=SQLite;Data Source=/nonexistent/dir/x.db";
    QTest::newRow("unknown provider") << "Provider=Oracle;Data Source=x";
    QTest::newRow("unreachable server")
        << "Provider=PostgreSQL;Data Source=127.0.0.1:1;Initial Catalog=x;User ID=u";
}

void TestDbLayer::tryConnectReportsFailure()
{
    QFETCH(QString, text);
    // Collects the message boxes shown while it lives, so the test can count them.
    FakeMessages boxes;
    // Failure must return false, show exactly one box with the caption 错误 and text in it, and
    // leave the main connection closed.
    QVERIFY(!db::TryConnect(text, QString()));
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].caption, QStringLiteral("错误"));
    QVERIFY(!boxes.shown[0].text.isEmpty());
    QVERIFY(!Connection::main().isOpen());
}

QTEST_MAIN(TestDbLayer)
#include "tst_dblayer.moc"
