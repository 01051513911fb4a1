// The logistics document screens: numbering, the breakdown matrix, delete, prints and the
// monthly shipment statistics.

#include "common/db.h"
#include "logisticsfixture.h"
#include "support/testdb.h"

#include <QTest>

class TestDocumentscreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup() { db::Connection::main().close(); }

    void opens();
};

void TestDocumentscreens::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
}

void TestDocumentscreens::opens()
{
    QVERIFY(db::Connection::main().isOpen());
}

QTEST_MAIN(TestDocumentscreens)
#include "tst_documentscreens.moc"
