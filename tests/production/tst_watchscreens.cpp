#include <QtTest>

class TestWatchscreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {}
};

QTEST_MAIN(TestWatchscreens)
#include "tst_watchscreens.moc"
