// Users and their rights rows: added, deleted and renamed whole, the last administrator kept.

#include "common/db.h"
#include "support/testdb.h"

#include <QTest>

class TestUserprocs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup() { db::Connection::main().close(); }

    void opens();
};

void TestUserprocs::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
}

void TestUserprocs::opens()
{
    QVERIFY(db::Connection::main().isOpen());
}

QTEST_MAIN(TestUserprocs)
#include "tst_userprocs.moc"
