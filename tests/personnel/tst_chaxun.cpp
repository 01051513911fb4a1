/*
 * Tests the Tchaxunfrm query dialog and the hourlyWorkQuery statement builder against a freshly
 * seeded database. init fills dept, personnel and six workertime rows, each tagged in beizhu with
 * one letter, so a test can join the returned tags into a string and compare it. statement drives
 * hourlyWorkQuery directly with an HourlyFilter over a fixed period. opensOnTheAccountingPeriod
 * checks the dates the dialog presets from the sysInfo closing day, and filterIsWhatWasTyped
 * checks that accepting the dialog turns its boxes into a filter the query then uses.
 */
#include "common/accountingperiod.h"
#include "common/db.h"
#include "personnel/chaxun.h"
#include "support/fakemessages.h"
#include "support/testdb.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using db::Connection;
using db::Query;

// The query dialog of the hourly-work screen: the statement it builds and its preset period.
class TestHourlyQuery : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs every test function once for each global row that testdb::addEngineRows adds.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void statement_data();
    void statement();
    void opensOnTheAccountingPeriod_data();
    void opensOnTheAccountingPeriod();
    void filterIsWhatWasTyped();

private:
    // Inserts one workertime row of 8 hours for a worker, with tag stored in beizhu so the row can
    // be recognised in query results.
    void hours(const QString& tag, const QString& id, const QString& name,
               const QDateTime& sintime);
};

void TestHourlyQuery::init()
{
    QString why;
    // Skips rather than fails when no test database can be reached, passing the reason on to the
    // log.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
    // 'D''3' is the SQL escape for D'3, a department number containing a quote that no worker
    // belongs to.
    Query(QStringLiteral("INSERT INTO dept(deptid, deptname) VALUES('D1', '车缝部'), ('D2', "
                         "'裁床部'), ('D''3', '包装部')"))
        .exec();
    // W02's name holds a quote, so statement_data can check that a quoted value matches its own
    // row.
    Query(
        QStringLiteral("INSERT INTO personnel(personnelid, personnelname, deptid, deptname) VALUES "
                       "('W01', '张三', 'D1', '车缝部'), ('W02', 'O''Neil', 'D2', '裁床部'), "
                       "('W03', '李四', 'D1', '车缝部')"))
        .exec();
    // The period used below runs from 2023-12-25 00:00 up to 2024-01-25 00:00.
    hours(QStringLiteral("e"), QStringLiteral("W01"), QStringLiteral("张三"),
          QDateTime(QDate(2023, 12, 25), QTime(0, 0)));
    // Row e above lies exactly on the period start and must be included, so the lower bound is
    // inclusive.
    hours(QStringLiteral("a"), QStringLiteral("W01"), QStringLiteral("张三"),
          QDateTime(QDate(2024, 1, 10), QTime(8, 0)));
    hours(QStringLiteral("b"), QStringLiteral("W02"), QStringLiteral("O'Neil"),
          QDateTime(QDate(2024, 1, 12), QTime(9, 0)));
    // d is one second before the period end, the last moment still inside.
    hours(QStringLiteral("d"), QStringLiteral("W03"), QStringLiteral("李四"),
          QDateTime(QDate(2024, 1, 24), QTime(23, 59, 59)));
    // c lies exactly on the period end and must be excluded, so the upper bound is exclusive.
    hours(QStringLiteral("c"), QStringLiteral("W01"), QStringLiteral("张三"),
          QDateTime(QDate(2024, 1, 25), QTime(0, 0)));
    // x is one second before the start and must be excluded.
    hours(QStringLiteral("x"), QStringLiteral("W01"), QStringLiteral("张三"),
          QDateTime(QDate(2023, 12, 24), QTime(23, 59, 59)));
}

void TestHourlyQuery::cleanup()
{
    // Closes the connection after each test function; the next init opens a fresh database.
    Connection::main().close();
}

void TestHourlyQuery::hours(const QString& tag, const QString& id, const QString& name,
                            const QDateTime& sintime)
{
    // Values are bound as parameters, so the quote in O'Neil needs no escaping here.
    Query(QStringLiteral(
              "INSERT INTO workertime(personnelid, personnelname, worktime, sintime, beizhu) "
              "VALUES(:a, :b, 8, :c, :d)"))
        .bind(QStringLiteral(":a"), id)
        .bind(QStringLiteral(":b"), name)
        .bind(QStringLiteral(":c"), sintime)
        .bind(QStringLiteral(":d"), tag)
        .exec();
}

void TestHourlyQuery::statement_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("deptid");
    QTest::addColumn<QString>("deptname");
    QTest::addColumn<QString>("expected");  // beizhu tags in order of sign-in time
    QTest::newRow("the period: start in, end out") << ""
                                                   << ""
                                                   << ""
                                                   << ""
                                                   << "eabd";
    // W01 has rows e, a and c; c falls outside the period, leaving ea.
    QTest::newRow("by number") << "W01"
                               << ""
                               << ""
                               << ""
                               << "ea";
    // The number arrives with spaces around it and still matches W03, so the query ignores
    // surrounding spaces.
    QTest::newRow("number trimmed") << " W03 "
                                    << ""
                                    << ""
                                    << ""
                                    << "d";
    QTest::newRow("by name") << ""
                             << "张三"
                             << ""
                             << ""
                             << "ea";
    QTest::newRow("name with a quote") << ""
                                       << "O'Neil"
                                       << ""
                                       << ""
                                       << "b";
    // Pasted into the SQL, the or '1'='1' part would match every row; the empty expectation shows
    // it is compared as a plain value.
    QTest::newRow("unknown name with a quote") << ""
                                               << "x' or '1'='1"
                                               << ""
                                               << ""
                                               << "";
    // D1 holds W01 and W03, and workertime rows are inserted without a department, so the match
    // goes through each worker's personnel row: e and a from W01, d from W03.
    QTest::newRow("by department number") << ""
                                          << ""
                                          << "D1"
                                          << ""
                                          << "ead";
    // No worker is in D'3, so the result is empty; the row checks that the quote neither breaks
    // the statement nor matches anything else.
    QTest::newRow("department number with a quote") << ""
                                                    << ""
                                                    << "D'3"
                                                    << ""
                                                    << "";
    QTest::newRow("by department name") << ""
                                        << ""
                                        << ""
                                        << "裁床部"
                                        << "b";
    QTest::newRow("department name with a quote") << ""
                                                  << ""
                                                  << ""
                                                  << "车'缝部"
                                                  << "";
    // Filters combine with AND: W01 belongs to 车缝部, not 裁床部, so nothing matches.
    QTest::newRow("number and department") << "W01"
                                           << ""
                                           << ""
                                           << "裁床部"
                                           << "";
    // 李四 is W03 in D1, so both conditions hold only for d.
    QTest::newRow("name and department number") << ""
                                                << "李四"
                                                << "D1"
                                                << ""
                                                << "d";
}

void TestHourlyQuery::statement()
{
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, deptid);
    QFETCH(QString, deptname);
    QFETCH(QString, expected);
    HourlyFilter f;
    // Bounds match the period that init placed its rows around.
    f.from = QDateTime(QDate(2023, 12, 25), QTime(0, 0));
    f.to = QDateTime(QDate(2024, 1, 25), QTime(0, 0));
    f.personnelid = number;
    f.name = name;
    f.deptid = deptid;
    f.deptname = deptname;
    Query q = hourlyWorkQuery(f);
    // Joining tags in the order rows come back also checks the ordering.
    QString tags;
    while (q.next()) tags += q.text(QStringLiteral("beizhu"));
    QCOMPARE(tags, expected);
}

void TestHourlyQuery::opensOnTheAccountingPeriod_data()
{
    QTest::addColumn<int>("closingDay");
    QTest::newRow("25th") << 25;
    QTest::newRow("1st") << 1;
    QTest::newRow("28th") << 28;
}

void TestHourlyQuery::opensOnTheAccountingPeriod()
{
    QFETCH(int, closingDay);
    // The closing day is stored before the dialog is built, because the dialog has its preset
    // dates as soon as it is constructed.
    Query(QStringLiteral("UPDATE sysInfo SET setdate=:a"))
        .bind(QStringLiteral(":a"), closingDay)
        .exec();
    // The expected period is derived from today's date, so the test follows the calendar rather
    // than fixed dates.
    const Period period = accountingPeriodFor(closingDay, QDate::currentDate());
    Tchaxunfrm dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("查询"));
    QCOMPARE(dlg.fromBox()->dateTime(), QDateTime(period.start, QTime(0, 0)));
    QCOMPARE(dlg.toBox()->dateTime(), QDateTime(period.end, QTime(0, 0)));
    // filter() reports the preset dates even though the dialog was never accepted.
    QCOMPARE(dlg.filter().from, QDateTime(period.start, QTime(0, 0)));
    QCOMPARE(dlg.filter().to, QDateTime(period.end, QTime(0, 0)));
}

void TestHourlyQuery::filterIsWhatWasTyped()
{
    Tchaxunfrm dlg;
    dlg.fromBox()->setDateTime(QDateTime(QDate(2023, 12, 25), QTime(0, 0)));
    dlg.toBox()->setDateTime(QDateTime(QDate(2024, 1, 25), QTime(0, 0)));
    // Spaces around the number must be gone from the filter, as checked below.
    dlg.numberBox()->setText(QStringLiteral(" W02 "));
    dlg.nameBox()->setText(QStringLiteral("O'Neil"));
    dlg.deptidBox()->setText(QStringLiteral("D2"));
    dlg.deptnameBox()->setText(QStringLiteral("裁床部"));
    dlg.show();
    // Clicking 确定 accepts the dialog.
    QTest::mouseClick(dlg.button(QStringLiteral("确定")), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    const HourlyFilter f = dlg.filter();
    QCOMPARE(f.personnelid, QStringLiteral("W02"));
    QCOMPARE(f.name, QStringLiteral("O'Neil"));
    QCOMPARE(f.deptid, QStringLiteral("D2"));
    QCOMPARE(f.deptname, QStringLiteral("裁床部"));
    // The filter built from the boxes selects only W02's row b.
    Query q = hourlyWorkQuery(f);
    QVERIFY(q.next());
    QCOMPARE(q.text(QStringLiteral("beizhu")), QStringLiteral("b"));
    QVERIFY(!q.next());

    // A second, untouched dialog shows that 取消 rejects.
    Tchaxunfrm other;
    other.show();
    QTest::mouseClick(other.button(QStringLiteral("取消")), Qt::LeftButton);
    QCOMPARE(other.result(), int(QDialog::Rejected));
}

QTEST_MAIN(TestHourlyQuery)
#include "tst_chaxun.moc"
