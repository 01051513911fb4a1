#include <QtTest>

class TestProgressprocs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {}
};

QTEST_MAIN(TestProgressprocs)
#include "tst_progressprocs.moc"
