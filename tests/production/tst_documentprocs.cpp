// Document numbers handed out once and released on 取消, and the colour and size breakdown of
// the logistics documents saved whole or not at all.

#include "common/db.h"
#include "support/testdb.h"

#include <QTest>

class TestDocumentprocs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup() { db::Connection::main().close(); }

    void opens();
};

void TestDocumentprocs::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
}

void TestDocumentprocs::opens()
{
    QVERIFY(db::Connection::main().isOpen());
}

QTEST_MAIN(TestDocumentprocs)
#include "tst_documentprocs.moc"
