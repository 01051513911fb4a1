#include <QtTest>

class TestProgressscreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {}
};

QTEST_MAIN(TestProgressscreens)
#include "tst_progressscreens.moc"
