// The month backup screen and the clearing screens: presets, questions and messages.

#include "common/db.h"
#include "support/testdb.h"

#include <QTest>

class TestBackupscreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup() { db::Connection::main().close(); }

    void opens();
};

void TestBackupscreens::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
}

void TestBackupscreens::opens()
{
    QVERIFY(db::Connection::main().isOpen());
}

QTEST_MAIN(TestBackupscreens)
#include "tst_backupscreens.moc"
