// What a pay period pays of each employee's piece-rate records and hourly work: the records
// dated after the start day up to and including the end day, each record in exactly one period,
// summed exactly, for the departments, the department or everybody asked for.

#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/money.h"
#include "server/payearnings.h"
#include "server/paytables.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QTest>

using db::Connection;
using db::Query;
using procs::Earning;
using procs::EarningScope;

namespace {

// Closing day 25: May 2026 runs from 04-25 to 05-25, June from 05-25 to 06-25.
const Period kMay{QDate(2026, 4, 25), QDate(2026, 5, 25)};
// June starts on May's closing day. A period takes the days after its start day up to and
// including its end day, so a record dated 05-25 belongs to May alone, as the rows of
// eachRecordIsPaidInOnePeriod expect.
const Period kJune{QDate(2026, 5, 25), QDate(2026, 6, 25)};

// Adds one piece-rate record for employee who on the given ISO day, with a fixed make and work id.
// The price goes in as text, so a value such as 0.0333 reaches the database as written. Its worth
// is price × amount, e.g. 1.25 × 4 = 5.
void piece(const char* who, const char* day, const char* price, int amount)
{
    Query(QStringLiteral("INSERT INTO countmakeid(personnelid, makeid, workid, price, amount, "
                         "makedate) VALUES(:p, 'D001', 1, :r, :a, :d)"))
        .bind(QStringLiteral(":p"), QString::fromUtf8(who))
        .bind(QStringLiteral(":r"), QString::fromLatin1(price))
        .bind(QStringLiteral(":a"), amount)
        .bind(QStringLiteral(":d"), QDate::fromString(QString::fromLatin1(day), Qt::ISODate))
        .exec();
}

// Adds one hourly record. The total hours are given as text, and the start time "yyyy-MM-dd HH:mm"
// decides the period: the rows below expect 23:30 on a start day to fall outside the period and
// the midnight after it inside.
void hours(const char* who, const char* at, const char* total)
{
    Query(QStringLiteral("INSERT INTO workertime(personnelid, total, sintime) VALUES(:p, :t, :s)"))
        .bind(QStringLiteral(":p"), QString::fromUtf8(who))
        .bind(QStringLiteral(":t"), QString::fromLatin1(total))
        .bind(QStringLiteral(":s"),
              QDateTime::fromString(QString::fromLatin1(at), QStringLiteral("yyyy-MM-dd HH:mm")))
        .exec();
}

// "number piece/hourly" for every employee listed, "-" for no record.
QStringList text(const QList<Earning>& list)
{
    QStringList out;
    // Each earning carries an optional piece sum and an optional hourly sum. Both are printed at 4
    // places, so a sum off by any fraction of a fen shows in the comparison.
    for (const Earning& e : list)
        out << QStringLiteral("%1 %2/%3")
                   .arg(e.personnelid, e.piece ? e.piece->toString(4) : QStringLiteral("-"),
                        e.hourly ? e.hourly->toString(4) : QStringLiteral("-"));
    return out;
}

}  // namespace

class TestPayEarnings : public QObject {
    Q_OBJECT

private slots:
    // Every test function runs once for each engine row added here.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();

    void eachRecordIsPaidInOnePeriod_data();
    void eachRecordIsPaidInOnePeriod();
    void sumsAreExact();
    void scopes_data();
    void scopes();
};

void TestPayEarnings::init()
{
    QString why;
    // Without a reachable test database the test is skipped rather than failed, and the reason is
    // reported.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
    // Four piece-rate employees: 001 and 002 share a department, while 101 and 201 each have one
    // of their own.
    for (const auto& [number, dept] :
         {std::pair{"001", "A车缝部"}, {"002", "A车缝部"}, {"101", "B裁床部"}, {"201", "C后整部"}})
        testseed::employee({.number = QString::fromLatin1(number),
                            .name = QStringLiteral("员工") + QString::fromLatin1(number),
                            .dept = QString::fromUtf8(dept),
                            .type = QStringLiteral("计件")});
}

void TestPayEarnings::eachRecordIsPaidInOnePeriod_data()
{
    QTest::addColumn<QString>("kind");  // piece: a record of the day; hour: work at the time
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("paidIn");  // May, June, or neither
    // Each row places one record at a boundary. An empty paidIn means neither May nor June pays
    // it, as for a record on May's own start day.
    QTest::newRow("piece on May's start day") << "piece"
                                              << "2026-04-25"
                                              << "";
    QTest::newRow("piece the day after") << "piece"
                                         << "2026-04-26"
                                         << "May";
    QTest::newRow("piece on the closing day") << "piece"
                                              << "2026-05-25"
                                              << "May";
    QTest::newRow("piece the day after closing") << "piece"
                                                 << "2026-05-26"
                                                 << "June";
    QTest::newRow("piece on June's closing day") << "piece"
                                                 << "2026-06-25"
                                                 << "June";
    QTest::newRow("hours late on May's start day") << "hour"
                                                   << "2026-04-25 23:30"
                                                   << "";
    QTest::newRow("hours at the first midnight") << "hour"
                                                 << "2026-04-26 00:00"
                                                 << "May";
    QTest::newRow("hours late on the closing day") << "hour"
                                                   << "2026-05-25 23:59"
                                                   << "May";
    QTest::newRow("hours at midnight after closing") << "hour"
                                                     << "2026-05-26 00:00"
                                                     << "June";
}

void TestPayEarnings::eachRecordIsPaidInOnePeriod()
{
    QFETCH(QString, kind);
    QFETCH(QString, when);
    QFETCH(QString, paidIn);
    // The bytes stay alive in at while piece or hours reads them through constData.
    const QByteArray at = when.toLatin1();
    // Either record is worth 5: 4 pieces at 1.25, or a total of 5 hours.
    if (kind == QLatin1String("piece"))
        piece("001", at.constData(), "1.25", 4);
    else
        hours("001", at.constData(), "5");
    Connection& c = Connection::main();
    const Money paid = Money::fromString(QStringLiteral("5"));
    const auto earned = [&](const Period& p) {
        // With scope Everyone every employee is listed in number order, with or without records,
        // so first() is 001.
        const QList<Earning> list = procs::periodEarnings(c, p, EarningScope::Everyone);
        return list.first().total();
    };
    // Money() is a zero total. The period that does not own the record must pay nothing of it, not
    // a share.
    QCOMPARE(earned(kMay), paidIn == QLatin1String("May") ? paid : Money());
    QCOMPARE(earned(kJune), paidIn == QLatin1String("June") ? paid : Money());
}

void TestPayEarnings::sumsAreExact()
{
    // 0.0333 × 3 thirty times is 2.997 exactly; hourly totals 0.1 ten times are 1.
    for (int i = 0; i < 30; ++i) piece("001", "2026-05-10", "0.0333", 3);
    // Ten hourly totals of 0.1 must add up to exactly 1.0000.
    for (int i = 0; i < 10; ++i) hours("001", "2026-05-10 08:00", "0.1");
    // 12.3456 × 7 = 86.4192, kept at all 4 places.
    piece("002", "2026-05-10", "12.3456", 7);
    piece("nobody", "2026-05-10", "100", 1);  // no such employee: paid to nobody
    // 101 and 201 have no records and are still listed, with "-" for both kinds rather than zero.
    QCOMPARE(text(procs::periodEarnings(Connection::main(), kMay, EarningScope::Everyone)),
             (QStringList{"001 2.9970/1.0000", "002 86.4192/-", "101 -/-", "201 -/-"}));
}

void TestPayEarnings::scopes_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QStringList>("listed");
    // The scope travels as an int so that it fits a test column. Everyone ignores the department.
    QTest::newRow("everyone") << int(EarningScope::Everyone) << QString()
                              << QStringList{"001", "002", "101", "201"};
    QTest::newRow("one department")
        << int(EarningScope::Department) << "A车缝部" << QStringList{"001", "002"};
    // The single quote must be taken as part of the name: the query runs and matches nobody.
    QTest::newRow("a department with a quote")
        << int(EarningScope::Department) << "A'车缝" << QStringList{};
    // temptmd holds B裁床部 and C后整部, the latter with a blank after it.
    QTest::newRow("chosen departments")
        << int(EarningScope::ChosenDepartments) << QString() << QStringList{"101", "201"};
}

void TestPayEarnings::scopes()
{
    QFETCH(int, scope);
    QFETCH(QString, dept);
    QFETCH(QStringList, listed);
    Connection& c = Connection::main();
    // ChosenDepartments takes its departments from temptmd, which is created and filled here for
    // every row.
    procs::createTempTmd(c);
    // 'C后整部 ' carries a trailing blank, yet the chosen-departments row expects 201, so the match
    // must ignore that blank.
    Query(QStringLiteral("INSERT INTO temptmd(deptname) VALUES('B裁床部'), ('C后整部 ')")).exec();
    QStringList numbers;
    for (const Earning& e : procs::periodEarnings(c, kMay, EarningScope(scope), dept))
        numbers << e.personnelid;
    QCOMPARE(numbers, listed);
    // Dropped so that the next row's createTempTmd starts from nothing.
    procs::dropTempTmd(c);
}

// A QCoreApplication is enough: no widget is created here.
QTEST_GUILESS_MAIN(TestPayEarnings)
#include "tst_payearnings.moc"
