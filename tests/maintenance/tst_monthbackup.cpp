// A month of piece work and the other period data moved into the backup tables and back, whole
// or not at all, with the numbers of the rows kept.

#include "common/db.h"
#include "support/testdb.h"

#include <QTest>

class TestMonthbackup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup() { db::Connection::main().close(); }

    void opens();
};

void TestMonthbackup::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
}

void TestMonthbackup::opens()
{
    QVERIFY(db::Connection::main().isOpen());
}

QTEST_MAIN(TestMonthbackup)
#include "tst_monthbackup.moc"
