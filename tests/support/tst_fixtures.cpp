// The fixtures every test stands on: databases copied from a created template, PostgreSQL test
// databases dropped after use, the catch-all for message boxes, and the seed helpers.

#include "common/db.h"
#include "common/messages.h"
#include "server/schema.h"
#include "support/fakemessages.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QRandomGenerator>
#include <QTest>

using db::Connection;
using db::Query;

// Every slot runs once per engine row; server_ and held_ are the test's own PostgreSQL
// connections, kept apart from the process connection that the testdb helpers open.
class TestFixtures : public QObject {
    Q_OBJECT
private slots:
    // Adds the "sqlite" and "postgresql" global rows, so each slot below runs twice, and
    // testdb::currentEngine() reads the row that is running.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void copiesAreCompleteAndIndependent();
    void demoCopiesHoldTheDemoFactory();
    void emptyDatabaseStaysEmpty();
    void databasesOfEarlierTestsAreDropped_data();
    void databasesOfEarlierTestsAreDropped();
    void abandonedDatabasesAreSwept();

    void unexpectedBoxFailsTheTest_data();
    void unexpectedBoxFailsTheTest();
    void boxesATestAsksForAreItsOwn();

    void orderWithProcessesAndPrices();
    void generatedLotHasBundlesCouponsAndBarcodes();
    void employeeWithWhatIsGiven();

private:
    static void open(Connection& c, const QString& text);
    bool postgres() const { return testdb::currentEngine() == QLatin1String("postgresql"); }
    // PostgreSQL: the maintenance database of the test server.
    void openServer();
    bool exists(const QString& database);
    static QString databaseOf(const QString& text);
    static int count(const QString& sql, Connection& c = Connection::main())
    {
        return Query(sql, c).scalar().toInt();
    }

    Connection server_{QStringLiteral("fixtures-server")};
    Connection held_{QStringLiteral("fixtures-held")};  // kept open from one test to the next
};

// Skips the whole row for PostgreSQL when VENTREL_TEST_PG is empty; SQLite rows always run.
void TestFixtures::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
}

// Closing server_ and the process connection leaves this test's databases with no connection from
// us, so the next test's first freshDatabase can drop them. held_ is left open on purpose.
void TestFixtures::cleanup()
{
    server_.close();
    Connection::main().close();
}

// The text must parse: the settings are dereferenced without a check.
void TestFixtures::open(Connection& c, const QString& text)
{
    QString error;
    QVERIFY2(c.open(*db::parseConnectionString(text, QString()).settings, &error, true),
             qPrintable(error));
}

void TestFixtures::openServer()
{
    // Connects to the database named in VENTREL_TEST_PG itself, which is not one of the program's
    // vtst_ databases.
    open(server_, qEnvironmentVariable("VENTREL_TEST_PG"));
}

// Needs openServer() first, since the lookup goes through server_.
bool TestFixtures::exists(const QString& database)
{
    Query q(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname=:d"), server_);
    return q.bind(QStringLiteral(":d"), database).scalar().toInt() > 0;
}

// A SQLite copy is known by its file path, a PostgreSQL one by its database name, so two copies
// differ exactly when these differ.
QString TestFixtures::databaseOf(const QString& text)
{
    const db::ConnectionSettings s = *db::parseConnectionString(text, QString()).settings;
    return s.engine == db::Engine::SQLite ? s.file : s.database;
}

// Two copies of the same template must be separate databases, each at the current schema version
// with the admin user and menu rows.
void TestFixtures::copiesAreCompleteAndIndependent()
{
    const QString first = testdb::freshDatabase();
    const QString second = testdb::freshDatabase();
    QVERIFY(databaseOf(first) != databaseOf(second));
    Connection other(QStringLiteral("fixtures-other"));
    open(Connection::main(), first);
    open(other, second);
    for (Connection* c : {&Connection::main(), &other}) {
        QCOMPARE(schema::storedVersion(*c), schema::currentVersion());
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM \"user\" WHERE username='admin'"), *c),
                 1);
        QVERIFY(count(QStringLiteral("SELECT count(*) FROM caidanname"), *c) > 0);
    }
    // What one test writes, the next one's copy does not have.
    Query(QStringLiteral("INSERT INTO customer(customer) VALUES('甲')")).exec();
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM customer")), 1);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM customer"), other), 0);
    other.close();
    Connection::main().close();
    // A third copy made after the insert still has no customer, so copies come from the template
    // and not from an earlier copy.
    open(Connection::main(), testdb::freshDatabase());
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM customer")), 0);
}

void TestFixtures::demoCopiesHoldTheDemoFactory()
{
    open(Connection::main(), testdb::freshDatabase(true));
    const int demoEmployees = count(QStringLiteral("SELECT count(*) FROM personnel"));
    QVERIFY(demoEmployees > 0);
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM zhdan")) > 0);
    // The delete reaches only this copy: the next demo copy has the same number of employees
    // again.
    Query(QStringLiteral("DELETE FROM personnel")).exec();
    testdb::openFresh(true);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM personnel")), demoEmployees);
    // A copy without the demo flag has no employees and no orders.
    testdb::openFresh(false);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM personnel")), 0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM zhdan")), 0);
}

void TestFixtures::emptyDatabaseStaysEmpty()
{
    // Building the template first shows that freshEmptyDatabase does not copy it even when it
    // exists: version 0 and no personnel table.
    testdb::freshDatabase();  // the template exists: an empty database is still no copy of it
    open(Connection::main(), testdb::freshEmptyDatabase());
    QCOMPARE(schema::storedVersion(Connection::main()), 0);
    QVERIFY(!Connection::main().tableExists(QStringLiteral("personnel")));
}

// The three rows run one after another, and each has its own data tag, so each counts as a new
// test for the database bookkeeping.
void TestFixtures::databasesOfEarlierTestsAreDropped_data()
{
    QTest::addColumn<int>("step");
    QTest::newRow("two databases, one kept open") << 1;
    QTest::newRow("the closed one went, the open one stays") << 2;
    QTest::newRow("the open one went once closed") << 3;
}

void TestFixtures::databasesOfEarlierTestsAreDropped()
{
    if (!postgres()) QSKIP("SQLite copies are files in the program's temporary directory");
    // Static, because each row is a separate call and step 2 and 3 need the names step 1 made.
    static QString closed;
    static QString kept;
    QFETCH(int, step);
    openServer();
    // held_ is not closed by cleanup, so kept still has a connection when the next row begins.
    if (step == 1) {
        closed = databaseOf(testdb::freshDatabase());
        const QString text = testdb::freshDatabase();
        kept = databaseOf(text);
        open(held_, text);
        QVERIFY(exists(closed));
        QVERIFY(exists(kept));
        return;
    }
    QVERIFY(!closed.isEmpty());
    // This first fresh database of the row ends the earlier test: closed has no connection and is
    // dropped, while kept stays as long as held_ is open.
    const QString own = databaseOf(testdb::freshDatabase());
    QVERIFY(exists(own));
    QVERIFY(!exists(closed));
    QCOMPARE(exists(kept), step == 2);
    // Closing here lets the step 3 row drop kept when it makes its own database.
    held_.close();
}

// A database counts as abandoned when no connection carries its owner's application_name; "dead"
// has none, "live" gets one through alive.
void TestFixtures::abandonedDatabasesAreSwept()
{
    if (!postgres()) QSKIP("PostgreSQL only");
    openServer();
    // Forty random bits as ten zero-padded hex digits, the same form as the program's own owner;
    // 0x3a gives "000000003a".
    auto owner = [] {
        return QStringLiteral("%1").arg(QRandomGenerator::global()->generate64() & 0xffffffffffULL,
                                        10, 16, QLatin1Char('0'));
    };
    const QString prefix = QLatin1String(testdb::kPostgresPrefix);
    const QString dead = prefix + owner() + QStringLiteral("_1");
    const QString liveOwner = prefix + owner();
    const QString live = liveOwner + QStringLiteral("_1");
    for (const QString& name : {dead, live})
        server_.execute(QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
    Connection alive(QStringLiteral("fixtures-alive"));
    open(alive, qEnvironmentVariable("VENTREL_TEST_PG"));
    Query(QStringLiteral("SELECT set_config('application_name', :a, false)"), alive)
        .bind(QStringLiteral(":a"), liveOwner)
        .exec();
    // The program's own database must survive the sweep, since its admin connection carries its
    // owner's name.
    const QString own = databaseOf(testdb::freshDatabase());

    testdb::dropAbandonedDatabases();
    QVERIFY(!exists(dead));
    QVERIFY(exists(live));
    QVERIFY(exists(own));
    alive.close();
    // live does not carry this program's owner, so the program never drops it at exit; the test
    // drops it itself.
    server_.execute(QStringLiteral("DROP DATABASE \"%1\" WITH (FORCE)").arg(live));
}

void TestFixtures::unexpectedBoxFailsTheTest_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("information") << 0;
    QTest::newRow("warning") << 1;
    QTest::newRow("error") << 2;
    QTest::newRow("question") << 3;
}

// QEXPECT_FAIL with Continue marks the next failed check of this row as expected, so a box that
// fails the test counts as the expected failure and the test goes on.
void TestFixtures::unexpectedBoxFailsTheTest()
{
    QFETCH(int, kind);
    const QString text = QStringLiteral("没有测试等这个提示");
    QEXPECT_FAIL("", "a box nobody asked for fails the test", Continue);
    switch (kind) {
        case 0:
            msg::info(text);
            break;
        case 1:
            msg::warning(text);
            break;
        case 2:
            msg::error(text);
            break;
        default:
            QVERIFY(!msg::ask(text, QStringLiteral("询问"), nullptr, true));  // answered No
    }
    // Passes only when the box used the expected failure up; else it is an unexpected pass.
    QVERIFY(true);
}

// While a FakeMessages lives, boxes go to it; a nested one takes them until it goes, after which
// the outer one gets them again.
void TestFixtures::boxesATestAsksForAreItsOwn()
{
    {
        FakeMessages boxes;
        // The one answer is used by the ask below, so it returns true.
        boxes.answers = {true};
        msg::info(QStringLiteral("保存完毕"));
        QVERIFY(msg::ask(QStringLiteral("是否删除？")));
        QCOMPARE(boxes.texts(), (QStringList{"保存完毕", "是否删除？"}));
        QCOMPARE(boxes.shown.first().caption, QStringLiteral("提示信息"));
        {
            FakeMessages inner;
            msg::warning(QStringLiteral("内层"));
            QCOMPARE(inner.texts(), QStringList{QStringLiteral("内层")});
        }
        msg::warning(QStringLiteral("外层"));
        QCOMPARE(boxes.last(), QStringLiteral("外层"));
    }
    // Gone with the fake: the catch-all is back.
    QEXPECT_FAIL("", "the catch-all answers again", Continue);
    // Both fakes are gone, so this box reaches the catch-all and is the expected failure.
    msg::info(QStringLiteral("没人等"));
    QVERIFY(true);
}

// Processes 1 to 3 make one range row; the empty name of process 2 gives it no workname row, and
// with only two prices, process 3 gets none.
void TestFixtures::orderWithProcessesAndPrices()
{
    testdb::openFresh();
    testseed::order({.makeid = "SH01",
                     .name = "衬衫",
                     .total = 300,
                     .processes = {"裁片", "", "上袖"},
                     .prices = {"0.1", "0.5"}});
    // An order given only its number has a null total and no process range.
    testseed::order({.makeid = "K1"});
    Query o(QStringLiteral("SELECT makeidname, makeidtotal FROM zhdan WHERE makeid='SH01'"));
    o.exec();
    QVERIFY(o.next());
    QCOMPARE(o.text(QStringLiteral("makeidname")), QStringLiteral("衬衫"));
    QCOMPARE(o.toInt(QStringLiteral("makeidtotal")), 300);
    QVERIFY(
        Query(QStringLiteral("SELECT makeidtotal FROM zhdan WHERE makeid='K1'")).scalar().isNull());
    Query range(QStringLiteral("SELECT starwork, endwork FROM worktotal WHERE makeid='SH01'"));
    range.exec();
    QVERIFY(range.next());
    QCOMPARE(range.toInt(QStringLiteral("starwork")), 1);
    QCOMPARE(range.toInt(QStringLiteral("endwork")), 3);
    // Process 2 has no name, so no row; process 3 has no price.
    Query p(QStringLiteral("SELECT workid, workname, price FROM workname ORDER BY workid"));
    p.exec();
    QStringList processes;
    // Each process becomes "workid name price", with the price to four decimals or "-" when it is
    // null.
    while (p.next())
        processes << QStringLiteral("%1 %2 %3")
                         .arg(p.toInt(QStringLiteral("workid")))
                         .arg(p.text(QStringLiteral("workname")))
                         .arg(p.value(QStringLiteral("price")).isNull()
                                  ? QStringLiteral("-")
                                  : p.money(QStringLiteral("price")).toString(4));
    QCOMPARE(processes, (QStringList{"1 裁片 0.1000", "3 上袖 -"}));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM worktotal WHERE makeid='K1'")), 0);
}

void TestFixtures::generatedLotHasBundlesCouponsAndBarcodes()
{
    testdb::openFresh();
    testseed::order({.makeid = "T1", .processes = {"a", "b", "c"}});
    // Lot 1 spreads 红 over S, M and L as 10, 0 and 5: the 0 makes no bundle. 白 has one count, so
    // only size S.
    testseed::lot(QStringLiteral("T1"), 1, {{"红", {10, 0, 5}}, {"白", {4}}},
                  {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")});
    // Bundle numbers go on across lots: this lot's only bundle is number 4.
    testseed::lot(QStringLiteral("T1"), 2, {{"黑", {7}}}, {QStringLiteral("S")});
    Query b(
        QStringLiteral("SELECT bed, zhahao, color, sizename, amount FROM printmakeid "
                       "ORDER BY zhahao"));
    b.exec();
    QStringList bundles;
    while (b.next())
        bundles << QStringList{b.text(QStringLiteral("bed")), b.text(QStringLiteral("zhahao")),
                               b.text(QStringLiteral("color")), b.text(QStringLiteral("sizename")),
                               b.text(QStringLiteral("amount"))}
                       .join(QLatin1Char(' '));
    QCOMPARE(bundles, (QStringList{"1 1 红 S 10", "1 2 红 L 5", "1 3 白 S 4", "2 4 黑 S 7"}));
    // Every bundle gets one printout row per process: 4 bundles times 3 processes, each with its
    // own seven-character barcode.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM printout")), 4 * 3);
    QCOMPARE(count(QStringLiteral("SELECT count(DISTINCT barcode) FROM printout "
                                  "WHERE length(barcode)=7")),
             4 * 3);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM cutlot")), 2);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM work")), 0);  // the lay records went
}

void TestFixtures::employeeWithWhatIsGiven()
{
    testdb::openFresh();
    // Given a dept id, the employee keeps it apart from the department name.
    const int first = testseed::employee({.number = "E01",
                                          .name = "张三",
                                          .dept = "车缝部",
                                          .deptId = "D1",
                                          .type = "计件",
                                          .card = "K01",
                                          .joined = QDate(2024, 1, 10)});
    // Without a dept id, the department name is stored as the id too; a left employee gets zaizhi
    // 1 and the leaving date.
    const int second = testseed::employee({.number = "E02",
                                           .name = "李四",
                                           .dept = "裁床部",
                                           .left = true,
                                           .leftOn = QDate(2024, 3, 1)});
    QVERIFY(first != second);
    Query e(QStringLiteral("SELECT * FROM personnel WHERE id=:i"));
    e.bind(QStringLiteral(":i"), first).exec();
    QVERIFY(e.next());
    QCOMPARE(e.text(QStringLiteral("personnelid")), QStringLiteral("E01"));
    QCOMPARE(e.text(QStringLiteral("personnelname")), QStringLiteral("张三"));
    QCOMPARE(e.text(QStringLiteral("deptid")), QStringLiteral("D1"));
    QCOMPARE(e.text(QStringLiteral("deptname")), QStringLiteral("车缝部"));
    QCOMPARE(e.text(QStringLiteral("type")), QStringLiteral("计件"));
    QCOMPARE(e.text(QStringLiteral("kardNO")), QStringLiteral("K01"));
    QCOMPARE(e.date(QStringLiteral("worktime")), QDate(2024, 1, 10));
    QCOMPARE(e.toInt(QStringLiteral("zaizhi")), 0);
    QVERIFY(e.value(QStringLiteral("lizhidate")).isNull());
    Query l(QStringLiteral("SELECT * FROM personnel WHERE id=:i"));
    l.bind(QStringLiteral(":i"), second).exec();
    QVERIFY(l.next());
    QCOMPARE(l.text(QStringLiteral("deptid")), QStringLiteral("裁床部"));  // deptid follows
    QVERIFY(l.value(QStringLiteral("type")).isNull());
    QVERIFY(l.value(QStringLiteral("kardNO")).isNull());
    QVERIFY(l.value(QStringLiteral("worktime")).isNull());
    QCOMPARE(l.toInt(QStringLiteral("zaizhi")), 1);
    QCOMPARE(l.date(QStringLiteral("lizhidate")), QDate(2024, 3, 1));
}

// The application object made here runs the post routine on exit, which drops this program's
// PostgreSQL databases.
QTEST_MAIN(TestFixtures)
#include "tst_fixtures.moc"
