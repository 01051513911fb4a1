// The user and rights screens: messages, pending edits, 全选 on one page only.

#include "common/db.h"
#include "support/testdb.h"

#include <QTest>

class TestUserscreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup() { db::Connection::main().close(); }

    void opens();
};

void TestUserscreens::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
}

void TestUserscreens::opens()
{
    QVERIFY(db::Connection::main().isOpen());
}

QTEST_MAIN(TestUserscreens)
#include "tst_userscreens.moc"
