// The export for an outsourcing factory and the full backup screen.

#include "common/db.h"
#include "support/testdb.h"

#include <QTest>

class TestExportscreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup() { db::Connection::main().close(); }

    void opens();
};

void TestExportscreens::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
}

void TestExportscreens::opens()
{
    QVERIFY(db::Connection::main().isOpen());
}

QTEST_MAIN(TestExportscreens)
#include "tst_exportscreens.moc"
