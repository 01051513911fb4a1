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

    void opens();
};

void TestAnalysisprocs::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
}

void TestAnalysisprocs::opens()
{
    QVERIFY(db::Connection::main().isOpen());
}

QTEST_MAIN(TestAnalysisprocs)
#include "tst_analysisprocs.moc"
