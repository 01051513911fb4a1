/*
 * Tests Money, which holds an amount as integer units with four decimal places, so "3" becomes
 * 30000 units. Parsing rounds a fifth decimal half away from zero. toString shows two places,
 * rounding half away from zero, while storageText keeps all four. times multiplies two amounts and
 * rounds the product to a given number of places.
 */
#include "common/money.h"

#include <QTest>

class TestMoney : public QObject {
    Q_OBJECT
private slots:
    void parseAndShow_data();
    void parseAndShow();
    void rejectsBadText_data();
    void rejectsBadText();
    void readsDatabaseValues();
    void sumsExactly();
    void multipliesExactly_data();
    void multipliesExactly();
};

void TestMoney::parseAndShow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole") << "3" << qint64(30000) << "3.00";
    QTest::newRow("four places") << "0.0125" << qint64(125) << "0.01";
    // 50 units is exactly half a cent, so the display rounds up to 0.01.
    QTest::newRow("half up at cents") << "0.0050" << qint64(50) << "0.01";
    QTest::newRow("below half") << "0.0049" << qint64(49) << "0.00";
    QTest::newRow("negative half away from zero") << "-0.005" << qint64(-50) << "-0.01";
    // The fifth decimal rounds at parse time: 1.23455 becomes 12346 units.
    QTest::newRow("fifth decimal rounds") << "1.23455" << qint64(12346) << "1.23";
    QTest::newRow("leading dot") << ".5" << qint64(5000) << "0.50";
    QTest::newRow("blanks") << " 12.30 " << qint64(123000) << "12.30";
}

void TestMoney::parseAndShow()
{
    QFETCH(QString, text);
    QFETCH(qint64, units);
    QFETCH(QString, shown);
    bool ok = false;
    const Money m = Money::fromString(text, &ok);
    QVERIFY(ok);
    QCOMPARE(m.units(), units);
    QCOMPARE(m.toString(), shown);
}

void TestMoney::rejectsBadText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("letters") << "abc";
    QTest::newRow("empty") << "";
    QTest::newRow("two dots") << "1.2.3";
    // Full-width digits must be rejected just like letters.
    QTest::newRow("full-width digits") << "１２";
}

void TestMoney::rejectsBadText()
{
    QFETCH(QString, text);
    // ok starts as true so the test can see fromString set it to false.
    bool ok = true;
    Money::fromString(text, &ok);
    QVERIFY(!ok);
}

void TestMoney::readsDatabaseValues()
{
    // SQLite hands back REAL values, PostgreSQL numeric text.
    QCOMPARE(Money::fromVariant(QVariant(0.1 + 0.2)).units(), qint64(3000));
    QCOMPARE(Money::fromVariant(QVariant(QStringLiteral("19.9900"))).units(), qint64(199900));
    QCOMPARE(Money::fromVariant(QVariant(qint64(7))).units(), qint64(70000));
    // A null QVariant, as an empty database field gives, reads as zero.
    QCOMPARE(Money::fromVariant(QVariant()).units(), qint64(0));
}

void TestMoney::sumsExactly()
{
    // 1,000 coupons at 0.0125 make 12.50 exactly, where doubles drift.
    Money total;
    // 1000 × 125 units = 125000 units, which shows as 12.50.
    for (int i = 0; i < 1000; ++i) total += Money::fromString(QStringLiteral("0.0125"));
    QCOMPARE(total.toString(), QStringLiteral("12.50"));
    // 3 × 125 = 375 units; storageText keeps all four places, giving 0.0375.
    QCOMPARE((Money::fromString(QStringLiteral("0.0125")) * 3).storageText(),
             QStringLiteral("0.0375"));
}

void TestMoney::multipliesExactly_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("product");  // at 4 places
    QTest::newRow("hours at a rate") << "8"
                                     << "5.5" << 2 << "44.0000";
    // 7.75 × 5.55 = 43.0125 exactly; at two places the .0025 is below half a cent, so the result
    // is 43.01.
    QTest::newRow("cents dropped below half") << "7.75"
                                              << "5.55" << 2 << "43.0100";
    QTest::newRow("kept at four places") << "7.75"
                                         << "5.55" << 4 << "43.0125";
    QTest::newRow("half up at cents") << "0.5"
                                      << "0.01" << 2 << "0.0100";
    // 0.0005 × 0.5 = 0.00025, half a unit at the fourth place, which rounds up to 0.0003.
    QTest::newRow("half up at four places") << "0.0005"
                                            << "0.5" << 4 << "0.0003";
    QTest::newRow("negative half away from zero") << "-0.5"
                                                  << "0.01" << 2 << "-0.0100";
    // 1.15 × 3 is exactly 3.45, which rounds to 3.5; in doubles 1.15 × 3 comes out just under 3.45
    // and would round to 3.4.
    QTest::newRow("where doubles drift") << "1.15"
                                         << "3" << 1 << "3.5000";
    // The product is 123487653697.375 and rounds to .38. At eight places it would be about
    // 1.23e19, above qint64's maximum of about 9.22e18.
    QTest::newRow("large beyond 64 bits of 8 places") << "123456789.5"
                                                      << "1000.25" << 2 << "123487653697.3800";
}

void TestMoney::multipliesExactly()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, places);
    QFETCH(QString, product);
    const Money x = Money::fromString(a);
    const Money y = Money::fromString(b);
    QCOMPARE(x.times(y, places).storageText(), product);
    QCOMPARE(y.times(x, places).storageText(), product);
    // Rounding must not depend on the order of the operands, or on whether times rounds directly
    // or via rounded().
    QCOMPARE(x.times(y).rounded(places).storageText(), product);
}

QTEST_APPLESS_MAIN(TestMoney)
#include "tst_money.moc"
