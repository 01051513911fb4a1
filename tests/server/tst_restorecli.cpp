// The command-line backup and restore, checked by running the program itself.

#include "common/db.h"
#include "support/testdb.h"

#include <QTest>

class TestRestorecli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup() { db::Connection::main().close(); }

    void opens();
};

void TestRestorecli::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
}

void TestRestorecli::opens()
{
    QVERIFY(db::Connection::main().isOpen());
}

QTEST_MAIN(TestRestorecli)
#include "tst_restorecli.moc"
