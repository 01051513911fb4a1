// The order analyses on a small factory whose figures are worked out by hand.

#include "common/db.h"
#include "logisticsfixture.h"
#include "support/testdb.h"

#include <QTest>

class TestAnalysisprocs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup() { db::Connection::main().close(); }

    void fixtureRows_data();
    void fixtureRows();
};

void TestAnalysisprocs::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
    testfixture::analysisFixture();
}

void TestAnalysisprocs::fixtureRows_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<qint64>("rows");
    QTest::newRow("orders") << "zhdan" << qint64(2);
    QTest::newRow("processes") << "workname" << qint64(5);
    QTest::newRow("records") << "countmakeid" << qint64(6);
    QTest::newRow("bundles") << "printmakeid" << qint64(2);
    QTest::newRow("numbers") << "Numbercode" << qint64(5);
    QTest::newRow("breakdown cells") << "wfdanmx" << qint64(10);
    QTest::newRow("shipments") << "salecloth" << qint64(2);
}

// The fixture lands whole on both engines.
void TestAnalysisprocs::fixtureRows()
{
    QFETCH(QString, table);
    QFETCH(qint64, rows);
    db::Query q(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    q.exec();
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toLongLong(), rows);
}

QTEST_MAIN(TestAnalysisprocs)
#include "tst_analysisprocs.moc"
