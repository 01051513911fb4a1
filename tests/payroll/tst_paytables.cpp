// The payroll tables: what a new database holds, the keys that keep one row per employee and
// month, the built-in wage items the database itself protects, exact amounts at each column's
// scale, and the connection's temporary work tables.

#include "common/db.h"
#include "common/money.h"
#include "server/payperiod.h"
#include "server/paytables.h"
#include "support/testdb.h"

#include <QTest>

using db::Connection;
using db::Query;

// Qt Test runs each test function once per engine row that initTestCase_data adds. Before every
// test function, init either skips that row or gives it a new database. No test therefore sees
// rows written by an earlier one.
class TestPayTables : public QObject {
    Q_OBJECT

private slots:
    // These are global data rows. They combine with each function's own _data rows, so a
    // table-driven test runs every local row once per engine.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init()
    {
        QString why;
        // When testdb::available reports the engine cannot be reached, QSKIP skips only the
        // current test for this engine row. The reported reason is printed with the skip.
        if (!testdb::available(&why)) QSKIP(qPrintable(why));
        // The checks rely on a new database: empty sheets (count of fyl is 0), a first insert of
        // 'A01' for 2026/3 that succeeds, and exactly the seeded gzlabel rows.
        testdb::openFresh();
    }

    void mealsExistFromTheStart();
    void builtInItemsAreSeeded();
    void oneRowPerKey_data();
    void oneRowPerKey();
    void builtInItemsRefuseChange_data();
    void builtInItemsRefuseChange();
    void ownItemsChangeFreely();
    void amountsKeepTheirScale_data();
    void amountsKeepTheirScale();
    void tenthsSumExactly();
    void tempTablesBelongToTheConnection();
    void payDaysFollowTheClosingDays_data();
    void payDaysFollowTheClosingDays();
    void amountsSumExactlyAsUnits();
};

namespace {

// Returns the first column of the first row as an int. It is used here only for count(*), and
// QVariant::toInt gives 0 when the value cannot be converted.
int count(const QString& sql)
{
    return Query(sql).scalar().toInt();
}

}  // namespace

void TestPayTables::mealsExistFromTheStart()
{
    // Each row is formatted as "id begtime-endtime cmoney". cmoney goes through Money, so a zero
    // amount prints as "0.00" whatever type the engine returns.
    Query q(QStringLiteral("SELECT id, begtime, endtime, cmoney FROM shoufan ORDER BY id"));
    q.exec();
    QStringList windows;
    while (q.next())
        windows << QStringLiteral("%1 %2-%3 %4")
                       .arg(q.value(0).toInt())
                       .arg(q.text(QStringLiteral("begtime")), q.text(QStringLiteral("endtime")),
                            Money::fromVariant(q.value(3)).toString());
    QCOMPARE(windows, (QStringList{"1 06:30-08:30 0.00", "2 11:00-13:00 0.00", "3 17:00-19:00 0.00",
                                   "4 22:00-23:59 0.00"}));
    // A fifth meal has no place.
    try {
        // Any db::DbError counts as a refusal here. QFAIL is reached only if exec returns
        // normally, meaning the fifth row was stored.
        Query(QStringLiteral("INSERT INTO shoufan(id, begtime, endtime) VALUES(5, '01:00', "
                             "'02:00')"))
            .exec();
        QFAIL("a fifth meal must be refused");
    } catch (const db::DbError&) {
    }
}

void TestPayTables::builtInItemsAreSeeded()
{
    // biao = 1 marks a built-in item, as builtInItemsRefuseChange relies on. The second query
    // checks every gzlabel row of the new database, whatever its biao. It counts rows whose typeid
    // has no ObjectType entry labelled 'gongzi', which must be none.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM gzlabel WHERE biao = 1")), 14);
    // Every built-in item has a category of the wage-item list.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM gzlabel g WHERE NOT EXISTS (SELECT 1 "
                                  "FROM ObjectType o WHERE o.label = 'gongzi' AND o.typeid = "
                                  "g.typeid)")),
             0);
}

// Each row is one INSERT that must succeed once and then collide on its key. The column lists
// differ per table, for example fyl names the month before the year, so each literal follows its
// own table's order.
void TestPayTables::oneRowPerKey_data()
{
    QTest::addColumn<QString>("insert");
    QTest::newRow("basic-wage sheet: employee, year, month")
        << "INSERT INTO fyl(personnelid, yuefen, nianfen) VALUES('A01', 3, 2026)";
    QTest::newRow("closed pay: employee, year, month")
        << "INSERT INTO bakgzb(nan, yue, personnelid) VALUES(2026, 3, 'A01')";
    QTest::newRow("backed-up month") << "INSERT INTO bakyue(nan, yue) VALUES(2026, 3)";
    QTest::newRow("pay sheet: employee, year, month")
        << "INSERT INTO gongzibiao(personnelid, pyear, pmonth) VALUES('A01', 2026, 3)";
    // The statement is repeated whole, including shuifei. The test therefore proves only that an
    // identical row is refused; the row name says which columns form the key.
    QTest::newRow("utilities: year and month")
        << "INSERT INTO shuidian(Pyear, Pmonth, shuifei) VALUES(2026, 3, 1)";
}

void TestPayTables::oneRowPerKey()
{
    QFETCH(QString, insert);
    // The first insert sits outside the try. If it fails, that failure cannot pass for the
    // expected refusal of the second insert.
    Query(insert).exec();
    try {
        Query(insert).exec();
        QFAIL("a second row for the same key must be refused");
    } catch (const db::DbError& e) {
        // The error must be DuplicateKey in particular. A second insert refused for another
        // reason, such as a NOT NULL column left out, still fails the test.
        QCOMPARE(e.code(), db::ErrorCode::DuplicateKey);
    }
}

// Four ways to alter the seeded 底薪 row: rename it, clear its biao, delete it, or delete the whole
// table without a filter.
void TestPayTables::builtInItemsRefuseChange_data()
{
    QTest::addColumn<QString>("statement");
    QTest::newRow("rename") << "UPDATE gzlabel SET labelname = 'x' WHERE labelname = '底薪'";
    QTest::newRow("unmark") << "UPDATE gzlabel SET biao = 0 WHERE labelname = '底薪'";
    QTest::newRow("delete") << "DELETE FROM gzlabel WHERE labelname = '底薪'";
    // The unfiltered delete also reaches unprotected rows. Because a statement that returns
    // without an exception hits QFAIL, the database must reject the statement outright rather than
    // quietly skip the protected rows.
    QTest::newRow("delete all") << "DELETE FROM gzlabel";
}

void TestPayTables::builtInItemsRefuseChange()
{
    QFETCH(QString, statement);
    try {
        Query(statement).exec();
        QFAIL("a built-in wage item must stay as it is");
    } catch (const db::DbError& e) {
        // Besides the Constraint code, the driver's details must carry the database's own refusal
        // text. QVERIFY2 prints the actual details when they differ.
        QCOMPARE(e.code(), db::ErrorCode::Constraint);
        QVERIFY2(e.details().contains(QStringLiteral("该记录不能修改或删除")),
                 qPrintable(e.details()));
    }
    // Afterwards 底薪 must still exist once with biao = 1. This catches a change that was applied
    // before the error was raised.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM gzlabel WHERE labelname = '底薪' AND "
                                  "biao = 1")),
             1);
}

void TestPayTables::ownItemsChangeFreely()
{
    // The insert leaves biao at its column default. The row can then be updated and deleted
    // without any DbError, unlike the seeded built-in rows.
    Query(QStringLiteral("INSERT INTO gzlabel(labelname, typeid) VALUES('工龄奖', '1')")).exec();
    Query(QStringLiteral("UPDATE gzlabel SET beizhu = '每年10元' WHERE labelname = '工龄奖'"))
        .exec();
    QCOMPARE(Query(QStringLiteral("SELECT beizhu FROM gzlabel WHERE labelname = '工龄奖'"))
                 .scalar()
                 .toString(),
             QStringLiteral("每年10元"));
    Query(QStringLiteral("DELETE FROM gzlabel WHERE labelname = '工龄奖'")).exec();
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM gzlabel WHERE labelname = '工龄奖'")), 0);
}

void TestPayTables::amountsKeepTheirScale_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("scale");
    // Each row names a money column, its declared scale, and the expected text. The text is
    // 1234.56789 rounded half up at that scale: scale 2 gives 1234.57, 3 gives 1234.568, 4 gives
    // 1234.5679.
    QTest::addColumn<QString>("stored");  // 1234.56789 written at the column's scale
    QTest::newRow("fyl.jbgz") << "fyl"
                              << "jbgz" << 2 << "1234.57";
    QTest::newRow("fyl.ticheng") << "fyl"
                                 << "ticheng" << 4 << "1234.5679";
    QTest::newRow("fyl.zilv2") << "fyl"
                               << "zilv2" << 3 << "1234.568";
    QTest::newRow("fyl.xiaoji2") << "fyl"
                                 << "xiaoji2" << 2 << "1234.57";
    QTest::newRow("jiangfa.Fmoney") << "jiangfa"
                                    << "Fmoney" << 4 << "1234.5679";
    QTest::newRow("zhiweitc.ticheng") << "zhiweitc"
                                      << "ticheng" << 4 << "1234.5679";
    QTest::newRow("shuidian.dianfei") << "shuidian"
                                      << "dianfei" << 2 << "1234.57";
    QTest::newRow("gongzibiao.TOTAL") << "gongzibiao"
                                      << "TOTAL" << 2 << "1234.57";
}

void TestPayTables::amountsKeepTheirScale()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(int, scale);
    QFETCH(QString, stored);
    // The fewest columns each table needs for an insert, picked by table name; the final branch
    // serves gongzibiao. keys and values pair up by position, so the two chains must list tables
    // in the same order.
    const QString keys = table == QLatin1String("fyl")        ? "personnelid, yuefen, nianfen"
                         : table == QLatin1String("jiangfa")  ? "personnelid"
                         : table == QLatin1String("zhiweitc") ? "zhiweiid, sysid"
                         : table == QLatin1String("shuidian") ? "Pyear, Pmonth"
                                                              : "personnelid, pyear, pmonth";
    const QString values = table == QLatin1String("fyl")        ? "'A01', 3, 2026"
                           : table == QLatin1String("jiangfa")  ? "'A01'"
                           : table == QLatin1String("zhiweitc") ? "1, 1"
                           : table == QLatin1String("shuidian") ? "2026, 3"
                                                                : "'A01', 2026, 3";
    // The declared scale of the column.
    const bool sqlite = Connection::main().dialect().isSQLite();
    const QString declared =
        sqlite ? Query(QStringLiteral("SELECT type FROM pragma_table_info(:t) WHERE name = :c"))
                     .bind(QStringLiteral(":t"), table)
                     .bind(QStringLiteral(":c"), column)
                     .scalar()
                     .toString()
               : Query(QStringLiteral("SELECT numeric_scale FROM information_schema.columns WHERE "
                                      "table_name = lower(:t) AND column_name = lower(:c)"))
                     .bind(QStringLiteral(":t"), table)
                     .bind(QStringLiteral(":c"), column)
                     .scalar()
                     .toString();
    // The scale is the type's last argument. For scale 4, for example, the declared text must end
    // in ",4)".
    if (sqlite)
        QVERIFY2(declared.endsWith(QStringLiteral(",%1)").arg(scale)), qPrintable(declared));
    else
        QCOMPARE(declared, QString::number(scale));
    // PostgreSQL rounds to the scale; SQLite keeps what it is given, so every writer rounds
    // before it binds, as here.
    const Money amount = Money::fromString(QStringLiteral("1234.56789"));
    // On SQLite the amount is rounded by Money::rounded(scale) and bound as storage text.
    // Elsewhere the raw 1234.56789 is bound, so the engine's own rounding is what gets checked.
    // The table holds only this row, so the unfiltered SELECT reads it back.
    Query(QStringLiteral("INSERT INTO %1(%2, %3) VALUES(%4, :v)").arg(table, keys, column, values))
        .bind(QStringLiteral(":v"),
              sqlite ? amount.rounded(scale).storageText() : QStringLiteral("1234.56789"))
        .exec();
    const QVariant back = Query(QStringLiteral("SELECT %1 FROM %2").arg(column, table)).scalar();
    // The value is printed at the column's scale, so the check does not depend on how the driver
    // returns the number, whether as text, double or decimal.
    QCOMPARE(Money::fromVariant(back).toString(scale), stored);
}

void TestPayTables::tenthsSumExactly()
{
    // The amounts are bound as text. Their database sum is compared as Money, not as a double; as
    // doubles, 0.1 + 0.2 is 0.30000000000000004.
    for (const char* amount : {"0.1", "0.2"}) {
        Query(QStringLiteral("INSERT INTO jiangfa(personnelid, typeid, Fmoney, beizhu) "
                             "VALUES('A01', 1, :m, '奖')"))
            .bind(QStringLiteral(":m"), QString::fromLatin1(amount))
            .exec();
    }
    QCOMPARE(Money::fromVariant(Query(QStringLiteral("SELECT sum(Fmoney) FROM jiangfa")).scalar()),
             Money::fromString(QStringLiteral("0.3")));
}

void TestPayTables::tempTablesBelongToTheConnection()
{
    Connection& c = Connection::main();
    // The four work tables are created through the procs helpers on the main connection. The
    // inserts below run through Query and must see them.
    procs::createTempFyl(c);
    procs::createTempFyly(c);
    procs::createTempDate(c);
    procs::createTempTmd(c);
    Query(QStringLiteral("INSERT INTO tempfyl(personnelid, jbgz) VALUES('A01', 1.5)")).exec();
    Query(QStringLiteral("INSERT INTO tempfyly(personnelid) VALUES('A01')")).exec();
    Query(QStringLiteral("INSERT INTO tempdate(personnelid, jiecunstr) VALUES('A01', '结存')"))
        .exec();
    Query(QStringLiteral("INSERT INTO temptmd(deptname) VALUES('车缝部')")).exec();
    // The stored sheets are not hidden by the work sheet.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM fyl")), 0);
    // The work table numbers its own rows from 1, so the single row inserted into the new tempfyly
    // has id 1.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM tempfyly WHERE id = 1")), 1);
    procs::dropTempFyl(c);
    procs::dropTempFyly(c);
    procs::dropTempDate(c);
    procs::dropTempTmd(c);
    // After the drop helpers run, selecting from each table must throw. QFAIL names the first
    // table that is still readable.
    for (const char* table : {"tempfyl", "tempfyly", "tempdate", "temptmd"}) {
        try {
            Query(QStringLiteral("SELECT 1 FROM %1").arg(QString::fromLatin1(table))).exec();
            QFAIL(table);
        } catch (const db::DbError&) {
        }
    }
}

void TestPayTables::payDaysFollowTheClosingDays_data()
{
    QTest::addColumn<int>("closing");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("days");  // first … last paid, the month kept, the period's text
    // For 25 and May, the period starts on 2026-04-25, April's closing day. periodText prints it
    // without zero padding as 2026-4-25. Pay runs from the next day, 04-26, through 05-25.
    QTest::newRow("25th, May") << 25 << 5 << "2026-04-26 2026-05-25 5 2026-4-25";
    // February 2026 has 28 days, so a 30th closing clamps to 02-28. The March row then starts from
    // that clamped day and pays 03-01 to 03-30. For January the start falls on 2025-12-31.
    QTest::newRow("30th, February clamps") << 30 << 2 << "2026-01-31 2026-02-28 2 2026-1-30";
    QTest::newRow("30th, March after February") << 30 << 3 << "2026-03-01 2026-03-30 3 2026-2-28";
    QTest::newRow("31st, January across the year")
        << 31 << 1 << "2026-01-01 2026-01-31 1 2025-12-31";
}

// The closing day is paid once: in the period it ends, not in the one it starts.
void TestPayTables::payDaysFollowTheClosingDays()
{
    QFETCH(int, closing);
    QFETCH(int, month);
    QFETCH(QString, days);
    // The period comes from the closing day and the month; payDays, payMonth and periodText each
    // derive one part of the expected text from it.
    const Period period = accountingPeriodOfMonthFor(closing, 2026, month);
    const procs::PayDays pay = procs::payDays(period);
    QCOMPARE(QStringLiteral("%1 %2 %3 %4")
                 .arg(pay.first.toString(Qt::ISODate), pay.last.toString(Qt::ISODate))
                 .arg(procs::payMonth(period))
                 .arg(procs::periodText(period.start)),
             days);
    // month % 12 + 1 gives the following month, for example 5 to 6 and 1 to 2. The next period's
    // first paid day must be this last day plus one, so consecutive periods neither overlap nor
    // leave a gap.
    QCOMPARE(procs::payDays(accountingPeriodOfMonthFor(closing, 2026, month % 12 + 1)).first,
             pay.last.addDays(1));
}

// Amounts summed as whole ten-thousandths add up exactly, where a sum of the decimal column
// may not on SQLite (it keeps the column as a double).
void TestPayTables::amountsSumExactlyAsUnits()
{
    // Ten rows of 0.1001 should sum to 1.001. As ten-thousandths, each is 1001, and the sum is
    // 10010.
    for (int i = 0; i < 10; ++i)
        Query(
            QStringLiteral("INSERT INTO jiangfa(personnelid, typeid, Fmoney, beizhu) VALUES('A01', "
                           "1, :m, 'x')"))
            .bind(QStringLiteral(":m"), QStringLiteral("0.1001"))
            .exec();
    // moneyUnitsSql wraps the column so the database sums whole units. toLongLong then takes the
    // integer total, and Money::fromUnits turns 10010 back into 1.001.
    const QVariant units = Query(QStringLiteral("SELECT SUM(%1) FROM jiangfa")
                                     .arg(procs::moneyUnitsSql(QStringLiteral("Fmoney"))))
                               .scalar();
    QCOMPARE(Money::fromUnits(units.toLongLong()), Money::fromString(QStringLiteral("1.001")));
}

// There are no widgets here, so the test runs under QCoreApplication.
QTEST_GUILESS_MAIN(TestPayTables)
#include "tst_paytables.moc"
