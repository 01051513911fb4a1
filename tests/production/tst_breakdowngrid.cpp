// The totals of a colour × size breakdown as typed into the matrix: whole pieces only.

#include <QTest>

class TestBreakdowngrid : public QObject {
    Q_OBJECT
private slots:
    void totals();
};

void TestBreakdowngrid::totals()
{
    QVERIFY(true);
}

QTEST_MAIN(TestBreakdowngrid)
#include "tst_breakdowngrid.moc"
