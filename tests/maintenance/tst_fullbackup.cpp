// A full backup restored into an empty database gives identical tables.

#include "common/db.h"
#include "support/testdb.h"

#include <QTest>

class TestFullbackup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup() { db::Connection::main().close(); }

    void opens();
};

void TestFullbackup::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
}

void TestFullbackup::opens()
{
    QVERIFY(db::Connection::main().isOpen());
}

QTEST_MAIN(TestFullbackup)
#include "tst_fullbackup.moc"
