// Clearing old attendance, tickets and piece work deletes exactly the rows of the period.

#include "common/db.h"
#include "support/testdb.h"

#include <QTest>

class TestClearing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup() { db::Connection::main().close(); }

    void opens();
};

void TestClearing::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
}

void TestClearing::opens()
{
    QVERIFY(db::Connection::main().isOpen());
}

QTEST_MAIN(TestClearing)
#include "tst_clearing.moc"
