// The analysis screens on the hand-worked fixture: grids, charts, prints and exports.

#include "common/db.h"
#include "logisticsfixture.h"
#include "support/testdb.h"

#include <QTest>

class TestAnalysisscreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup() { db::Connection::main().close(); }

    void opens();
};

void TestAnalysisscreens::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
}

void TestAnalysisscreens::opens()
{
    QVERIFY(db::Connection::main().isOpen());
}

QTEST_MAIN(TestAnalysisscreens)
#include "tst_analysisscreens.moc"
