/*
 * Checks how the accounting period holding a date is worked out from a monthly closing day: the
 * period that holds a date, the period of a given month, and the one before it. Each row names a
 * closing day and a date, and expects the period's start and end. The last two tests use the
 * closing day stored in sysInfo, and they run once for each database engine row. init skips a test
 * when that engine cannot be reached.
 */
#include "common/accountingperiod.h"
#include "common/db.h"
#include "support/testdb.h"

#include <QTest>

class TestAccountingPeriod : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init()
    {
        QString why;
        if (!testdb::available(&why)) QSKIP(qPrintable(why));
    }
    void period_data();
    void period();
    void ofMonth_data();
    void ofMonth();
    void previous_data();
    void previous();
    void storedClosingDay();
    void badStoredClosingDay_data();
    void badStoredClosingDay();
};

namespace {
QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}
}  // namespace

void TestAccountingPeriod::period_data()
{
    QTest::addColumn<int>("closing");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    // Closing day 25: the 26th of March is past the closing day, so the period runs from March 25
    // to April 25. On the 25th itself, as in the next row, the date still belongs to the period
    // that ends that day.
    QTest::newRow("after closing day") << 25 << d(2005, 3, 26) << d(2005, 3, 25) << d(2005, 4, 25);
    QTest::newRow("on closing day") << 25 << d(2005, 3, 25) << d(2005, 2, 25) << d(2005, 3, 25);
    QTest::newRow("december wraps") << 25 << d(2005, 12, 30) << d(2005, 12, 25) << d(2006, 1, 25);
    QTest::newRow("january wraps") << 25 << d(2006, 1, 10) << d(2005, 12, 25) << d(2006, 1, 25);
    QTest::newRow("first of month") << 1 << d(2006, 1, 1) << d(2005, 12, 1) << d(2006, 1, 1);
    // Closing day 30: February 2024 has only 29 days, so the start clamps to February 29 while the
    // end stays March 30.
    QTest::newRow("30 clamps in february, leap")
        << 30 << d(2024, 3, 5) << d(2024, 2, 29) << d(2024, 3, 30);
    QTest::newRow("30 clamps in february")
        << 30 << d(2025, 2, 10) << d(2025, 1, 30) << d(2025, 2, 28);
    // Closing day 29 in February 2025 clamps to the 28th, so the 28th is a closing day and ends
    // its period.
    QTest::newRow("29 after february's end")
        << 29 << d(2025, 2, 28) << d(2025, 1, 29) << d(2025, 2, 28);
    QTest::newRow("31 falls on month ends")
        << 31 << d(2025, 4, 15) << d(2025, 3, 31) << d(2025, 4, 30);
}

void TestAccountingPeriod::period()
{
    QFETCH(int, closing);
    QFETCH(QDate, today);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    const Period p = accountingPeriodFor(closing, today);
    QCOMPARE(p.start, start);
    QCOMPARE(p.end, end);
}

void TestAccountingPeriod::ofMonth_data()
{
    QTest::addColumn<int>("closing");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::newRow("march") << 25 << 2005 << 3 << d(2005, 2, 25) << d(2005, 3, 25);
    QTest::newRow("january") << 25 << 2006 << 1 << d(2005, 12, 25) << d(2006, 1, 25);
    QTest::newRow("february clamp") << 30 << 2023 << 2 << d(2023, 1, 30) << d(2023, 2, 28);
    // The March 2023 period starts on the clamped February closing day, the 28th, not on the 30th.
    QTest::newRow("march after february clamp")
        << 30 << 2023 << 3 << d(2023, 2, 28) << d(2023, 3, 30);
}

void TestAccountingPeriod::ofMonth()
{
    QFETCH(int, closing);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QCOMPARE(accountingPeriodOfMonthFor(closing, year, month), (Period{start, end}));
}

void TestAccountingPeriod::previous_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    // With closing day 25, January 10 2006 lies in December 25 to January 25, so the period before
    // it is November 25 to December 25.
    QTest::newRow("january") << d(2006, 1, 10) << d(2005, 11, 25) << d(2005, 12, 25);
    QTest::newRow("after closing") << d(2006, 3, 26) << d(2006, 2, 25) << d(2006, 3, 25);
    QTest::newRow("day 31 kept") << d(2006, 3, 31) << d(2006, 2, 25) << d(2006, 3, 25);
}

void TestAccountingPeriod::previous()
{
    QFETCH(QDate, today);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QCOMPARE(previousAccountingPeriodFor(25, today), (Period{start, end}));
}

// The stored rule reads sysInfo on both engines.
void TestAccountingPeriod::storedClosingDay()
{
    testdb::openFresh();
    // A fresh database stores 25 as the closing day.
    QCOMPARE(closingDay(), 25);
    QCOMPARE(AccountingPeriod(d(2005, 3, 26)), (Period{d(2005, 3, 25), d(2005, 4, 25)}));
    // Every later call must use the new day 10 from sysInfo, not the 25 read above.
    db::Query(QStringLiteral("UPDATE sysInfo SET setdate=10")).exec();
    QCOMPARE(AccountingPeriodOfMonth(2006, 1), (Period{d(2005, 12, 10), d(2006, 1, 10)}));
    QCOMPARE(PreviousAccountingPeriod(d(2006, 1, 10)), (Period{d(2005, 11, 10), d(2005, 12, 10)}));
}

void TestAccountingPeriod::badStoredClosingDay_data()
{
    QTest::addColumn<QString>("statement");
    // In each of these rows, a missing row, a NULL day and a zero day must make the stored-rule
    // call throw db::DbError.
    QTest::newRow("no row") << QStringLiteral("DELETE FROM sysInfo");
    QTest::newRow("empty day") << QStringLiteral("UPDATE sysInfo SET setdate=NULL");
    QTest::newRow("zero") << QStringLiteral("UPDATE sysInfo SET setdate=0");
}

void TestAccountingPeriod::badStoredClosingDay()
{
    QFETCH(QString, statement);
    testdb::openFresh();
    db::Query(statement).exec();
    QVERIFY_THROWS_EXCEPTION(db::DbError, AccountingPeriod());
}

QTEST_MAIN(TestAccountingPeriod)
#include "tst_accountingperiod.moc"
