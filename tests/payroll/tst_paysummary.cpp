// The wage summary: each employee's earnings of a period for the chosen departments, the month's
// pay sheet with its net pay, closing a month (once, whole or not at all) and reading the stored
// month back, with every value bound (a department named with a quote).

#include "../common/xlsxreadback.h"
#include "common/db.h"
#include "common/money.h"
#include "common/screenregistry.h"
#include "payroll/fgongzihz.h"
#include "payroll/payrollscreens.h"
#include "payroll/summaryprints.h"
#include "server/payprocs.h"
#include "server/paytables.h"
#include "support/fakemessages.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>

using db::Connection;
using db::Query;
using procs::PaySheetRow;

namespace {

// Tests the wage summary of earnings per employee for a date range and the chosen departments, the
// monthly pay sheet with its net pay, closing a month into the stored table, and reading stored
// months back. Each test gets a fresh database from init, seeded with five employees in three
// departments plus piece and hour records around the May period. Free helpers insert raw rows,
// fill the department work table and turn results into comparable text lines. Statement hooks make
// chosen inserts fail or run a second connection part-way through, and cleanup removes any hook so
// it cannot carry into the next test.
const QString kSewing = QStringLiteral("A车缝部");
const QString kCutting = QStringLiteral("B裁床部");
const QString kQuoted = QStringLiteral("A'车缝");
constexpr int kYear = 2026;
constexpr int kMay = 5;

// Records a piece-work line for employee `who` on `day`, with the price kept as text so values
// such as 0.355 or 0.0050 reach the database with all their places.
void piece(const QString& who, const char* day, const char* price, int amount)
{
    Query(QStringLiteral("INSERT INTO countmakeid(personnelid, makeid, workid, price, amount, "
                         "makedate) VALUES(:p, 'D001', 1, :r, :a, :d)"))
        .bind(QStringLiteral(":p"), who)
        .bind(QStringLiteral(":r"), QString::fromLatin1(price))
        .bind(QStringLiteral(":a"), amount)
        .bind(QStringLiteral(":d"), QDate::fromString(QString::fromLatin1(day), Qt::ISODate))
        .exec();
}

// Records a clock-in row whose `total` is that employee's hourly wage; `at` must match "yyyy-MM-dd
// HH:mm", because any other form gives an invalid QDateTime.
void hours(const QString& who, const char* at, const char* total)
{
    Query(QStringLiteral("INSERT INTO workertime(personnelid, total, sintime) VALUES(:p, :t, :s)"))
        .bind(QStringLiteral(":p"), who)
        .bind(QStringLiteral(":t"), QString::fromLatin1(total))
        .bind(QStringLiteral(":s"),
              QDateTime::fromString(QString::fromLatin1(at), QStringLiteral("yyyy-MM-dd HH:mm")))
        .exec();
}

// Stores a basic-wage row of the month: "column=value;column=value".
void inputs(const QString& who, int month, const QString& values)
{
    // Every row is keyed by employee, the fixed year kYear and the given month; the pairs from
    // `values` add their own columns after these three.
    QStringList names{QStringLiteral("personnelid"), QStringLiteral("nianfen"),
                      QStringLiteral("yuefen")};
    QStringList marks{QStringLiteral(":who"), QStringLiteral(":y"), QStringLiteral(":m")};
    const QStringList pairs = values.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int i = 0; i < pairs.size(); ++i) {
        // The column names come straight from the test text and are spliced into the SQL. Only the
        // values are bound, as :v0, :v1 and so on, in the order of the pairs.
        names << pairs[i].section(QLatin1Char('='), 0, 0);
        marks << QStringLiteral(":v%1").arg(i);
    }
    Query q(QStringLiteral("INSERT INTO fyl(%1) VALUES(%2)")
                .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    q.bind(QStringLiteral(":who"), who)
        .bind(QStringLiteral(":y"), kYear)
        .bind(QStringLiteral(":m"), month);
    for (int i = 0; i < pairs.size(); ++i)
        q.bind(QStringLiteral(":v%1").arg(i), pairs[i].section(QLatin1Char('='), 1));
    q.exec();
}

// Creates the department work table on the main connection, so it must run before any summary or
// sheet call that reads the chosen departments.
void chooseDepartments(const QStringList& departments)
{
    Connection& c = Connection::main();
    procs::createTempTmd(c);
    // The screen hands the departments over from the last chosen to the first.
    for (auto it = departments.crbegin(); it != departments.crend(); ++it)
        Query(QStringLiteral("INSERT INTO temptmd(deptname) VALUES(:d)"))
            .bind(QStringLiteral(":d"), *it)
            .exec();
}

// "number dept jbgz sfgz" of each row.
QStringList sheetText(const QList<PaySheetRow>& rows)
{
    // Joins each sheet row into one string, so a whole sheet can be compared with QCOMPARE as a
    // list.
    QStringList out;
    for (const PaySheetRow& r : rows)
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(r.personnelid, r.deptname, r.jbgz.toString(), r.sfgz.toString());
    return out;
}

// "number sfgz" of the month's stored pay.
QStringList storedText(int month)
{
    // Ordering by personnelid makes the list stable across engines. Money::fromVariant gives the
    // same two-place text however the engine returns the column.
    Query q(
        QStringLiteral("SELECT personnelid, sfgz FROM bakgzb WHERE nan = :y AND yue = :m "
                       "ORDER BY personnelid"));
    q.bind(QStringLiteral(":y"), kYear).bind(QStringLiteral(":m"), month).exec();
    QStringList out;
    while (q.next())
        out << q.value(0).toString() + QLatin1Char(' ') + Money::fromVariant(q.value(1)).toString();
    return out;
}

}  // namespace

// Qt Test class whose slots run as test functions. Every slot named with `_data` feeds the rows of
// the slot with the same name, and init and cleanup wrap each row.
class TestPaySummary : public QObject {
    Q_OBJECT

private slots:
    // Global data rows: each test runs once for every database engine that testdb offers.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void summaryOfChosenDepartments_data();
    void summaryOfChosenDepartments();
    void monthSheetNetPay_data();
    void monthSheetNetPay();
    void closingAMonth_data();
    void closingAMonth();
    void twoWorkstationsCloseTheSameMonth();
    void closingSheetAndStoredPay_data();
    void closingSheetAndStoredPay();

    void printedTotalsAreThePrintedValues();
    void statementLinesAddUp();
    void screenRefusals_data();
    void screenRefusals();
    void screenSummaryCloseAndQuery();
    void screenPrintsWhatWasComputed();
    void screenClosingFailures_data();
    void screenClosingFailures();

private:
    // Connection string of this test's fresh database, kept so a second connection can open the
    // same database.
    QString connection_;
};

void TestPaySummary::init()
{
    QString why;
    // Skips the test, rather than failing it, when no database engine can be reached.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    connection_ = testdb::freshDatabase();
    QVERIFY(db::TryConnect(connection_, QString()));
    // A closing day of 25 makes each month pay from the 26th of the month before to the 25th. May
    // therefore runs from 04-26 to 05-25, and April ends on 04-25.
    Query(QStringLiteral("UPDATE sysInfo SET setdate = 25")).exec();
    // Each employee is created as piece-rate, which the sheet copies into its worktype column.
    const auto add = [](const char* number, const QString& dept) {
        testseed::employee({.number = QString::fromLatin1(number),
                            .name = QStringLiteral("员工") + QString::fromLatin1(number),
                            .dept = dept,
                            .type = QStringLiteral("计件")});
    };
    add("001", kSewing);
    add("002", kSewing);
    add("009", kSewing);
    add("101", kCutting);
    add("301", kQuoted);
    // May 2026 pays 04-26 … 05-25.
    piece(QStringLiteral("001"), "2026-05-10", "10.00", 100);  // 1000.00
    // This piece falls on 04-25, so it counts for April (10 × 1.00 = 10.00) and stays out of every
    // May figure.
    piece(QStringLiteral("002"), "2026-04-25", "1.00", 10);    // April's closing day
    // 23:00 on the closing day still falls in May, so the end date covers the whole day.
    hours(QStringLiteral("002"), "2026-05-25 23:00", "1000.10");
    piece(QStringLiteral("101"), "2026-04-26", "0.355", 10);
    // Together with the 04-26 line this gives 3.55 + 1.775 = 5.325, shown as 5.33. With the hourly
    // 5.50, 101's total is 10.83.
    piece(QStringLiteral("101"), "2026-05-25", "0.355", 5);  // 5.325, rounded once
    hours(QStringLiteral("101"), "2026-05-25 18:00", "5.5");
    // Three lines of 0.0050 add to 0.015, which rounds once to 0.02.
    for (int i = 0; i < 3; ++i) piece(QStringLiteral("301"), "2026-05-01", "0.0050", 1);
    // Creates the sheet and date work tables that the sheet and closing code read and write on the
    // main connection.
    procs::createTempFyly(Connection::main());
    procs::createTempDate(Connection::main());
}

void TestPaySummary::cleanup()
{
    // Removes any statement hook, so a throwing hook left by a failed row cannot break the next
    // test.
    db::setStatementHook({});
}

// Each row gives the chosen departments, the date range and the optional year and month. It also
// gives either the expected "number hourly piece total" lines or the refusal message the call must
// raise.
void TestPaySummary::summaryOfChosenDepartments_data()
{
    QTest::addColumn<QStringList>("departments");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<int>("year");  // 0: the box left empty
    QTest::addColumn<int>("month");
    QTest::addColumn<QStringList>("rows");  // "number hourly piece total"
    QTest::addColumn<QString>("refusal");

    // A start of 04-25 gives the same result as 04-26: 002's piece on 04-25 stays out, so the
    // start day itself is not counted.
    const QDate s(2026, 4, 25);
    const QDate e(2026, 5, 25);
    const QStringList sewing{"001 0.00 1000.00 1000.00", "002 1000.10 0.00 1000.10"};
    const QStringList both = QStringList{sewing} << "101 5.50 5.33 10.83";
    QTest::newRow("one department") << QStringList{kSewing} << s << e << 0 << 0 << sewing << "";
    // "A, B" and "B, A" expect the same rows in number order, so the order of choosing does not
    // change the result.
    QTest::newRow("A, B") << QStringList{kSewing, kCutting} << s << e << 0 << 0 << both << "";
    QTest::newRow("B, A") << QStringList{kCutting, kSewing} << s << e << 0 << 0 << both << "";
    // The blanks around the name must be trimmed, or no department would match and no row would
    // come back.
    QTest::newRow("blanks around a name") << QStringList{QStringLiteral(" B裁床部 ")} << s << e << 0
                                          << 0 << QStringList{"101 5.50 5.33 10.83"} << "";
    // The quote in the department name must reach the query as a bound value, and 301's 0.015 must
    // round once to 0.02.
    QTest::newRow("a quote in the name, fen rounded once")
        << QStringList{kQuoted} << s << e << 0 << 0 << QStringList{"301 0.00 0.02 0.02"} << "";
    // The January dates are ignored: a year and month together replace the range with May's own
    // period.
    QTest::newRow("year and month set the period")
        << QStringList{kSewing} << QDate(2026, 1, 1) << QDate(2026, 1, 31) << kYear << kMay
        << sewing << "";
    QTest::newRow("the dates of April")
        << QStringList{kSewing} << QDate(2026, 3, 25) << QDate(2026, 4, 25) << 0 << 0
        << QStringList{"002 0.00 10.00 10.00"} << "";
    // A year without a month, or a month without a year, is refused before any query runs.
    QTest::newRow("only a year") << QStringList{kSewing} << s << e << kYear << 0 << QStringList()
                                 << "请同时输入年份和月份";
    QTest::newRow("only a month") << QStringList{kSewing} << s << e << 0 << kMay << QStringList()
                                  << "请同时输入年份和月份";
    QTest::newRow("no department")
        << QStringList() << s << e << 0 << 0 << QStringList() << "请选择统计部门";
}

// Runs the summary for one row and checks either the lines it returns or the refusal it throws.
void TestPaySummary::summaryOfChosenDepartments()
{
    QFETCH(QStringList, departments);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QStringList, rows);
    QFETCH(QString, refusal);
    chooseDepartments(departments);
    // Maps 0 to an empty optional, standing for a year or month box left blank.
    const auto box = [](int v) { return v ? std::optional<int>(v) : std::nullopt; };
    try {
        QStringList got;
        for (const procs::SummaryRow& r :
             procs::gongzitongjihuizong(Connection::main(), start, end, box(year), box(month)))
            got << QStringLiteral("%1 %2 %3 %4")
                       .arg(r.personnelid, r.hourly.toString(), r.piece.toString(),
                            r.total.toString());
        // Reached only when the call returned, so a row that expects a refusal fails here.
        QVERIFY2(refusal.isEmpty(), "refusal expected");
        QCOMPARE(got, rows);
    } catch (const db::DbError& error) {
        QCOMPARE(error.message(), refusal);
        QCOMPARE(error.code(), db::ErrorCode::Refused);
    }
}

// Each row gives an employee, a month and that month's basic-wage inputs. It expects the single
// sheet line for that employee, or no line at all.
void TestPaySummary::monthSheetNetPay_data()
{
    QTest::addColumn<QString>("who");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("values");  // the month's basic-wage row, "" for none
    QTest::addColumn<QString>("row");     // "number dept jbgz sfgz", "" for not listed

    QTest::newRow("the worked example")
        << "001" << kMay
        << "ticheng=50;hsbt=100;jbss=10;zilv1=5;xiaoji1=50;xyts=20;zilv2=1.5;xiaoji2=30;kgj=20;"
           "kzf=80;khs=120"
        << "001 A车缝部 1000.00 1010.00";
    QTest::newRow("no inputs: the earnings") << "001" << kMay << ""
                                             << "001 A车缝部 1000.00 1000.00";
    // 1000.10 plus a commission of 0.1235 is 1000.2235, which rounds once to 1000.22.
    QTest::newRow("a commission of four places rounded once") << "002" << kMay << "ticheng=0.1235"
                                                              << "002 A车缝部 1000.10 1000.22";
    // 009 has no earnings but is still listed because of its inputs. The net 70.00 is the 100 of
    // hsbt less the 30 of kzf.
    QTest::newRow("inputs without earnings") << "009" << kMay << "hsbt=100;kzf=30"
                                             << "009 A车缝部 0.00 70.00";
    // An employee with neither earnings nor inputs in the month is left off the sheet.
    QTest::newRow("neither") << "009" << kMay << ""
                             << "";
    // For June, 001's May piece falls outside the period, so jbgz is 0.00 and only the input
    // remains.
    QTest::newRow("the month's own period") << "001" << 6 << "hsbt=10"
                                            << "001 A车缝部 0.00 10.00";
    // 002's 04-25 piece counts for April, giving 10.00 there.
    QTest::newRow("April's closing day") << "002" << 4 << ""
                                         << "002 A车缝部 10.00 10.00";
}

// Builds one month's sheet for the sewing department and checks the chosen employee's line against
// the rows written to the work table.
void TestPaySummary::monthSheetNetPay()
{
    QFETCH(QString, who);
    QFETCH(int, month);
    QFETCH(QString, values);
    QFETCH(QString, row);
    // A blank values string stores no fyl row at all, rather than a row of empty columns.
    if (!values.isEmpty()) inputs(who, month, values);
    chooseDepartments({kSewing});
    Connection& c = Connection::main();
    const QList<PaySheetRow> sheet = procs::buildMonthSheet(c, kYear, month);
    QStringList mine;
    // Only the line of the employee under test is compared, because the sheet also lists the other
    // sewing employees.
    for (const QString& line : sheetText(sheet))
        if (line.startsWith(who + QLatin1Char(' '))) mine << line;
    QCOMPARE(mine, row.isEmpty() ? QStringList() : QStringList{row});

    // The work table holds the same rows, numbered in order, with the stored net pay.
    Query q(QStringLiteral("SELECT id, personnelid, sfgz, worktype FROM tempfyly ORDER BY id"));
    // The ids must run 1, 2, 3 … in the same order as the returned sheet; indexing sheet[n]
    // depends on this.
    q.exec();
    int n = 0;
    while (q.next()) {
        QCOMPARE(q.value(0).toInt(), n + 1);
        QCOMPARE(q.value(1).toString(), sheet[n].personnelid);
        QCOMPARE(Money::fromVariant(q.value(2)), sheet[n].sfgz);
        QCOMPARE(q.value(3).toString(), QStringLiteral("计件"));
        ++n;
    }
    QCOMPARE(n, int(sheet.size()));
    // Drops the department work table so the next row starts without one.
    procs::dropTempTmd(c);
}

// Each row closes May once, then changes the data and does one thing at a second closing. It
// expects the refusal message, or none, and the stored May pay afterwards.
void TestPaySummary::closingAMonth_data()
{
    QTest::addColumn<QString>("second");  // what happens at the second closing
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QStringList>("stored");

    // 009 appears only because closingAMonth stores hsbt=100 for it, with no earnings.
    const QStringList first{"001 1000.00", "002 1000.10", "009 100.00", "101 10.83", "301 0.02"};
    QStringList changed = first;
    changed[2] = QStringLiteral("009 150.00");
    // A second closing replaces the month's stored rows, so only 009's raised hsbt of 150 shows.
    QTest::newRow("closed twice") << "again"
                                  << "" << changed;
    // An insert that fails at the second closing must leave the first closing's rows in place, so
    // the month is replaced whole or not at all.
    QTest::newRow("the insert fails") << "fail"
                                      << "磁盘已满" << first;
    // With every source table emptied, closing is refused and the stored rows stay.
    QTest::newRow("nothing to close") << "empty"
                                      << "没有可结存的数据" << first;
    // Month 13 is refused with a message naming the month, and May's stored rows are untouched.
    QTest::newRow("an invalid month") << "month13"
                                      << "月份无效（13）" << first;
}

void TestPaySummary::closingAMonth()
{
    QFETCH(QString, second);
    QFETCH(QString, refusal);
    QFETCH(QStringList, stored);
    Connection& c = Connection::main();
    inputs(QStringLiteral("009"), kMay, QStringLiteral("hsbt=100"));
    // The first closing stores five rows: 001, 002, 101 and 301 from earnings, and 009 from its
    // inputs.
    QCOMPARE(procs::SP_insertjicun(c, kYear, kMay), 5);
    QVERIFY(procs::monthClosed(c, kYear, kMay));
    QVERIFY(!procs::monthClosed(c, kYear, 6));

    // Raises every hsbt, so a successful second closing shows up as a changed 009 line.
    Query(QStringLiteral("UPDATE fyl SET hsbt = 150")).exec();
    // The hook throws just before the stored table is written, so the failure arrives after any
    // earlier steps of the closing have run.
    if (second == QLatin1String("fail"))
        db::setStatementHook([](const QString& sql) {
            if (sql.startsWith(QLatin1String("INSERT INTO bakgzb")))
                throw db::DbError(QStringLiteral("磁盘已满"));
        });
    if (second == QLatin1String("empty"))
        for (const char* table : {"countmakeid", "workertime", "fyl"})
            c.execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
    try {
        // Months other than 13 close May again, so only "month13" tests the month check.
        procs::SP_insertjicun(c, kYear, second == QLatin1String("month13") ? 13 : kMay);
        QVERIFY2(refusal.isEmpty(), "a failure expected");
    } catch (const db::DbError& error) {
        QCOMPARE(error.message(), refusal);
    }
    // Cleared before the read-back, which runs a SELECT and so would not trip the hook anyway.
    db::setStatementHook({});
    QCOMPARE(storedText(kMay), stored);
}

// While one workstation closes the month, another cannot begin to replace it (here it gives up
// after a tenth of a second); afterwards it closes the month again and one set remains.
void TestPaySummary::twoWorkstationsCloseTheSameMonth()
{
    // Opens a second connection to the same database, standing for another workstation.
    Connection other(QStringLiteral("other"));
    QString error;
    QVERIFY(other.open(*db::parseConnectionString(connection_, QString()).settings, &error));
    // A short lock wait on either engine makes the blocked closing fail quickly instead of waiting
    // for the main closing to finish.
    other.execute(other.dialect().isSQLite() ? QStringLiteral("PRAGMA busy_timeout = 100")
                                             : QStringLiteral("SET lock_timeout = '100ms'"));
    bool tried = false;
    bool heldOff = false;
    // Fires once, when the main connection is about to write the stored rows. At that moment the
    // other connection tries the same closing and is expected to throw.
    db::setStatementHook([&](const QString& sql) {
        if (tried || !sql.startsWith(QLatin1String("INSERT INTO bakgzb"))) return;
        tried = true;
        try {
            procs::SP_insertjicun(other, kYear, kMay);
        } catch (const db::DbError&) {
            heldOff = true;
        }
    });
    // Four rows, because this test stores no inputs for 009.
    QCOMPARE(procs::SP_insertjicun(Connection::main(), kYear, kMay), 4);
    db::setStatementHook({});
    QVERIFY(tried);
    QVERIFY(heldOff);
    // Once the main closing has finished, the other connection can close the month again and
    // replaces the rows rather than adding a second set.
    QCOMPARE(procs::SP_insertjicun(other, kYear, kMay), 4);
    QCOMPARE(storedText(kMay),
             (QStringList{"001 1000.00", "002 1000.10", "101 10.83", "301 0.02"}));
    other.close();
}

// Each row gives a department filter for reading May's stored pay back, and the lines expected.
void TestPaySummary::closingSheetAndStoredPay_data()
{
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QStringList>("rows");  // "number dept jbgz sfgz"

    // An empty filter means every department. 009 is missing because it has neither earnings nor
    // inputs here.
    QTest::newRow("every department")
        << ""
        << QStringList{"001 A车缝部 1000.00 1000.00", "002 A车缝部 1000.10 1000.10",
                       "301 A'车缝 0.02 0.02", "101 B裁床部 10.83 10.83"};
    QTest::newRow("a quote in the name") << kQuoted << QStringList{"301 A'车缝 0.02 0.02"};
    QTest::newRow("blanks around the name")
        << QStringLiteral(" B裁床部 ") << QStringList{"101 B裁床部 10.83 10.83"};
    // This text must match no department name and must not widen the query, so the result is
    // empty.
    QTest::newRow("no such department") << "A' OR '1'='1" << QStringList();
}

void TestPaySummary::closingSheetAndStoredPay()
{
    QFETCH(QString, dept);
    QFETCH(QStringList, rows);
    Connection& c = Connection::main();
    // Closes May first, since storedPay reads only closed months.
    procs::SP_insertjicun(c, kYear, kMay);
    // The order of the departments' names differs between the engines' collations; compare
    // as sets where the order is the database's.
    QStringList got = sheetText(procs::storedPay(c, kYear, kMay, dept));
    got.sort();
    rows.sort();
    QCOMPARE(got, rows);
    // June was never closed, so reading it gives no rows.
    QVERIFY(procs::storedPay(c, kYear, 6, dept).isEmpty());
    // Inputs never entered stay empty, not 0.
    const PaySheetRow cutter = procs::storedPay(c, kYear, kMay, kCutting).first();
    QVERIFY(!cutter[procs::Ticheng].has_value());
    QVERIFY(!cutter[procs::Hsbt].has_value());

    // Fills the closing sheet, then marks each row by whether it was closed for May. 009, with no
    // stored row, keeps 0.00 and the unclosed mark.
    procs::fillClosingSheet(c);
    procs::SP_jiecun(c, kYear, kMay);
    QStringList notes;
    for (const PaySheetRow& r : procs::closingSheet(c))
        notes << QStringLiteral("%1 %2 %3").arg(r.personnelid, r.sfgz.toString(), r.jiecunstr);
    notes.sort();
    QCOMPARE(notes, (QStringList{"001 1000.00 已结存", "002 1000.10 已结存", "009 0.00 未结存",
                                 "101 10.83 已结存", "301 0.02 已结存"}));
    // Another month empties what the first left.
    procs::SP_jiecun(c, kYear, 6);
    // Marking against an unclosed month resets every row: no inputs, zero net pay and the unclosed
    // mark.
    for (const PaySheetRow& r : procs::closingSheet(c)) {
        QCOMPARE(r.jiecunstr, QStringLiteral("未结存"));
        QVERIFY(!r[procs::Ticheng].has_value());
        QCOMPARE(r.sfgz, Money());
    }
}

// Sums a printed column as Money.
Money columnSum(const report::ListReport& r, int column, int rows)
{
    // Parses each printed cell back into Money before adding, so the check uses the values as
    // printed, not the values as computed.
    Money sum;
    for (int k = 0; k < rows; ++k) sum += Money::fromString(r.rows[k][column]);
    return sum;
}

// Checks that printed totals equal the sum of the printed cells, even when inputs carry more than
// two places.
void TestPaySummary::printedTotalsAreThePrintedValues()
{
    Connection& c = Connection::main();
    // Several inputs have three or four places, such as 50.1235 and 1.255, so each cell's rounding
    // has to feed the totals.
    inputs(QStringLiteral("001"), kMay,
           QStringLiteral("ticheng=50.1235;hsbt=100;jbss=10;zilv1=5;xiaoji1=50;xyts=3;zilv2=1.255;"
                          "xiaoji2=3.77;kgj=20;kzf=80;khs=120;workdate=26;allworktime=218"));
    inputs(QStringLiteral("009"), kMay, QStringLiteral("hsbt=33.33;kzf=0.01"));
    // Cutting is chosen as well, so 101 becomes the third row of the summary.
    chooseDepartments({kSewing, kCutting});
    const QList<procs::SummaryRow> earned = procs::gongzitongjihuizong(
        c, QDate(2026, 4, 25), QDate(2026, 5, 25), std::nullopt, std::nullopt);
    const report::ListReport list =
        payroll::summaryReport(earned, QDate(2026, 4, 25), QDate(2026, 5, 25));
    QCOMPARE(list.title, QStringLiteral("员工工资表"));
    QCOMPARE(list.headerLines, QStringList{QStringLiteral("汇总日期：2026-04-25 到 2026-05-25")});
    QCOMPARE(list.columns.size(), 5);
    QCOMPARE(list.columns[3].caption, QStringLiteral("组别"));
    QCOMPARE(list.rows[2][3], kCutting);
    QCOMPARE(list.summary,
             QStringLiteral("合计:") + columnSum(list, 4, int(list.rows.size())).toString());
    // 1000.00 + 1000.10 + 10.83 = 2010.93; the new inputs do not enter the earnings summary.
    QCOMPARE(list.summary, QStringLiteral("合计:2010.93"));

    const QList<PaySheetRow> sheet = procs::buildMonthSheet(c, kYear, kMay);
    const report::ListReport table = payroll::payTableReport(sheet, kYear, kMay);
    QCOMPARE(table.title, QStringLiteral("工  资  表"));
    QVERIFY(table.landscape);
    QCOMPARE(table.headerLines, QStringList{QStringLiteral("2026年5月份工资统计表")});
    QCOMPARE(table.columns.size(), 20);
    QCOMPARE(table.columns.last().caption, QStringLiteral("领款人签名"));
    const int n = int(sheet.size());
    // One line per sheet row, plus a final totals line.
    QCOMPARE(table.rows.size(), n + 1);
    const QStringList& total = table.rows.last();
    QCOMPARE(total.first(), QStringLiteral("基 本 小 计 :"));
    // Checks each amount column from 4 to 18 against the sum of its printed cells.
    for (int column = 4; column < 19; ++column) {
        const QString caption = table.columns[column].caption;
        // Columns with this caption are left blank in the totals line, not summed.
        if (caption == QStringLiteral("资率")) {
            QCOMPARE(total[column], QString());
            continue;
        }
        QVERIFY2(Money::fromString(total[column]) == columnSum(table, column, n),
                 qPrintable(caption + QLatin1Char(' ') + total[column]));
    }
    QCOMPARE(total[18], QStringLiteral("2028.14"));  // 983.89 + 1000.10 + 33.32 + 10.83
    QCOMPARE(table.footerLines,
             QStringList{QStringLiteral("制表:  复核:  核准:  会计:  审核:  出纳:  日期:")});
    procs::dropTempTmd(c);
}

// Builds a personal statement from a hand-made row and two piece lines, checking the header
// figures and the piece total.
void TestPaySummary::statementLinesAddUp()
{
    PaySheetRow row;
    row.personnelname = QStringLiteral("员工001");
    row.hourly = Money::fromString(QStringLiteral("5.50"));
    row.jbgz = Money::fromString(QStringLiteral("8.07"));
    row[procs::Ticheng] = Money::fromString(QStringLiteral("0.1235"));
    // The net 8.19 is set directly, so the statement prints the given sfgz and does not work it
    // out again.
    row.sfgz = Money::fromString(QStringLiteral("8.19"));
    procs::PieceLine a;
    a.makedate = QDate(2026, 5, 1);
    a.makeid = QStringLiteral("D001");
    a.workid = 3;
    a.amount = 7;
    a.price = Money::fromString(QStringLiteral("0.355"));
    a.total = Money::fromString(QStringLiteral("2.485"));
    procs::PieceLine b = a;
    b.amount = 1;
    b.price = Money::fromString(QStringLiteral("0.0850"));
    b.total = b.price;
    const report::ListReport r = payroll::statementReport(row, kYear, kMay, {a, b});
    QCOMPARE(r.title, QStringLiteral("个人工资表"));
    QCOMPARE(r.headerLines.first(), QStringLiteral("月份 2026-5"));
    QVERIFY(r.headerLines.contains(QStringLiteral("宵 夜：\t时  工：5.50")));
    QVERIFY(r.headerLines.contains(QStringLiteral("提  成：0.1235\t伙食补助：")));
    QCOMPARE(r.headerLines.last(), QStringLiteral("实领工资：8.19"));
    // The price and line total print as stored, with three places, not rounded to cents.
    QCOMPARE(r.rows[0][4], QStringLiteral("0.355"));
    QCOMPARE(r.rows[0][5], QStringLiteral("2.485"));
    // 0.0850 prints as 0.085, without the trailing zero.
    QCOMPARE(r.rows[1][4], QStringLiteral("0.085"));
    QCOMPARE(r.rows[1][5], QStringLiteral("0.085"));
    // 2.485 + 0.085 = 2.57.
    QCOMPARE(r.summary, QStringLiteral("计件合计：2.57"));
    // The lines and the hourly wage make up the basic wage.
    QCOMPARE((Money::fromString(QStringLiteral("2.57")) + row.hourly).toString(),
             QStringLiteral("8.07"));

    // Lines with parts of a cent: the statement says what the pay took, rounded once.
    procs::PieceLine c = a;
    // 15 × 0.355 = 5.325. The summary shows the exact sum and also the 5.33 that the pay counted.
    c.amount = 15;
    c.total = Money::fromString(QStringLiteral("5.325"));
    QCOMPARE(payroll::statementReport(row, kYear, kMay, {c}).summary,
             QStringLiteral("计件合计：5.325（计入工资 5.33）"));
}

// Each row names a screen action started with missing or bad input, and the one message it must
// show.
void TestPaySummary::screenRefusals_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    QTest::newRow("print without a month") << "print"
                                           << "请选择你要打印的月份";
    QTest::newRow("close without a month") << "close"
                                           << "请输入完整资料";
    QTest::newRow("a year that is no number") << "year"
                                              << "请输入数值类型";
    QTest::newRow("query without a year") << "query"
                                          << "请输入年份";
}

void TestPaySummary::screenRefusals()
{
    QFETCH(QString, action);
    QFETCH(QString, message);
    // A fresh screen has no month, year or department chosen, which is the state each refusal
    // depends on.
    payroll::Tgongzihz screen;
    screen.show();
    // Records the texts of message boxes the screen shows while it is alive, instead of displaying
    // them.
    FakeMessages messages;
    if (action == QLatin1String("print")) {
        screen.printSheet();
    } else if (action == QLatin1String("close")) {
        screen.closeMonth();
    } else if (action == QLatin1String("year")) {
        screen.queryYearBox()->setCurrentText(QStringLiteral("20x5"));
        QVERIFY(!screen.checkQueryYear());
    } else {
        screen.queryYearBox()->setCurrentText(QString());
        screen.queryMonthBox()->setCurrentIndex(4);
        screen.runQuery();
    }
    // Exactly one message, so the refusal stops the action before any further prompt.
    QCOMPARE(messages.texts(), QStringList{message});
    screen.close();
}

// Walks the screen through a summary with export, the month sheet, closing twice and a stored-pay
// query on one database.
void TestPaySummary::screenSummaryCloseAndQuery()
{
    // Registers the summary screens so the screen can be looked up by name.
    payroll::registerSummaryScreens();
    QVERIFY(screens::isRegistered(QStringLiteral("Tgongzihz")));
    inputs(QStringLiteral("009"), kMay, QStringLiteral("hsbt=100"));
    payroll::Tgongzihz screen;
    screen.show();
    QCOMPARE(screen.windowTitle(), QStringLiteral("工资汇总统计"));
    // The years offered: five before this one to the next.
    const int now = QDate::currentDate().year();
    for (QComboBox* years :
         {screen.sheetYearBox(), screen.closingYearBox(), screen.queryYearBox()}) {
        QCOMPARE(years->count(), 7);
        QCOMPARE(years->itemText(0), QString::number(now - 5));
        QCOMPARE(years->itemText(6), QString::number(now + 1));
        QCOMPARE(years->currentText(), QString::number(now));
    }
    QCOMPARE(screen.availableList()->count(), 0);  // the test database has no dept rows
    // Cutting is added before sewing, yet the grid rows are in number order, as the export cells
    // below show.
    screen.chosenList()->addItems({kCutting, kSewing});
    screen.fromBox()->setDate(QDate(2026, 4, 25));
    screen.toBox()->setDate(QDate(2026, 5, 25));
    screen.runSummary();
    QCOMPARE(screen.earningsGrid()->model()->rowCount(), 3);
    // Typing a number moves the current row to the first number that matches; "10" lands on 101,
    // the third row.
    screen.locateBox()->setText(QStringLiteral("10"));
    QCOMPARE(screen.earningsGrid()->currentIndex().row(), 2);

    // Captures the file the export opens, so the workbook can be read back.
    RecordingDesktop desktop;
    screen.exportEarnings();
    QCOMPARE(desktop.opened.size(), 1);
    XlsxReadback book(desktop.opened.first());
    QVERIFY2(book.ok(), qPrintable(book.error()));
    QCOMPARE(book.row(1),
             (QStringList{"工号", "姓名", "部门名称", "计时工资", "计件工资", "总额"}));
    // Numbers are written as text cells, so "001" keeps its leading zeros.
    QCOMPARE(book.cell("A2").type, QStringLiteral("s"));
    QCOMPARE(book.cell("A2").text, QStringLiteral("001"));
    for (const char* cell : {"D4", "E4", "F4"}) QCOMPARE(book.cell(cell).type, QStringLiteral("n"));
    // F4 is 101's total of 10.83.
    QCOMPARE(book.cell("F4").number, 10.83);

    screen.tabs()->setCurrentIndex(payroll::Tgongzihz::SheetTab);
    screen.sheetYearBox()->setCurrentText(QString::number(kYear));
    // Choosing the month builds the sheet from the year box and the chosen departments. 301 is
    // left out because its department is not chosen.
    screen.chooseSheetMonth(kMay);
    QCOMPARE(screen.sheet().size(), 4);  // 009 has inputs only
    QCOMPARE(screen.sheetGrid()->model()->rowCount(), 4);
    // The statement prints the stored net pay, with the hourly wage as 时  工.
    const PaySheetRow& second = screen.sheet()[1];
    QCOMPARE(second.personnelid, QStringLiteral("002"));
    const report::ListReport statement = payroll::statementReport(second, kYear, kMay, {});
    QCOMPARE(statement.headerLines.last(), QStringLiteral("实领工资：1000.10"));
    QVERIFY(statement.headerLines.contains(QStringLiteral("宵 夜：\t时  工：1000.10")));

    screen.tabs()->setCurrentIndex(payroll::Tgongzihz::ClosingTab);
    // The closing grid lists all five employees, whatever the departments chosen.
    QCOMPARE(screen.closingGrid()->model()->rowCount(), 5);
    screen.closingYearBox()->setCurrentText(QString::number(kYear));
    screen.closingMonthBox()->setCurrentIndex(kMay - 1);
    {
        FakeMessages messages;
        // One yes is enough: May is not yet closed, so only the first prompt is shown.
        messages.answers = {true};
        screen.closeMonth();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("是否真的要结存当月的数据")});
    }
    QCOMPARE(storedText(kMay).size(), 5);
    {
        FakeMessages messages;
        // May is already closed now, so a second prompt appears; answering no leaves the stored
        // rows alone.
        messages.answers = {true, false};
        screen.closeMonth();
        QCOMPARE(messages.texts(), (QStringList{QStringLiteral("是否真的要结存当月的数据"),
                                                QStringLiteral("该月已经结存，是否重新结存？")}));
    }
    // The last column shows May as closed after the first closing.
    const QAbstractItemModel* closing = screen.closingGrid()->model();
    QCOMPARE(closing->data(closing->index(0, closing->columnCount() - 1)).toString(),
             QStringLiteral("已结存"));

    screen.tabs()->setCurrentIndex(payroll::Tgongzihz::QueryTab);
    // The quoted department name must find 301's stored row.
    screen.queryDeptBox()->addItem(kQuoted);
    screen.queryDeptBox()->setCurrentText(kQuoted);
    screen.queryYearBox()->setCurrentText(QString::number(kYear));
    screen.queryMonthBox()->setCurrentIndex(kMay - 1);
    screen.runQuery();
    const QAbstractItemModel* found = screen.queryGrid()->model();
    QCOMPARE(found->rowCount(), 1);
    QCOMPARE(found->data(found->index(0, 0)).toString(), QStringLiteral("301"));

    screen.close();
    // Closing the screen drops its work table, so reading it afterwards throws.
    QVERIFY_THROWS_EXCEPTION(db::DbError, Query(QStringLiteral("SELECT 1 FROM tempfyly")).exec());
}

// Checks that prints use the values computed by the last run, not the current contents of the
// boxes.
void TestPaySummary::screenPrintsWhatWasComputed()
{
    inputs(QStringLiteral("009"), kMay, QStringLiteral("hsbt=100"));
    payroll::Tgongzihz screen;
    screen.show();
    screen.chosenList()->addItems({kCutting, kSewing});
    // A year and month stand for their accounting period: the date boxes follow, and the print
    // is headed with that period even when the boxes are changed afterwards.
    screen.yearBox()->setText(QString::number(kYear));
    screen.monthBox()->setText(QStringLiteral("4"));
    screen.runSummary();
    // April 2026 covers 03-26 to 04-25, and the date boxes show 03-25 and 04-25.
    QCOMPARE(screen.fromBox()->date(), QDate(kYear, 3, 25));
    QCOMPARE(screen.toBox()->date(), QDate(kYear, 4, 25));
    // Changing a box after the run must not change the heading of the print.
    screen.fromBox()->setDate(QDate(2020, 1, 1));
    QCOMPARE(screen.earningsReport().headerLines.first(),
             QStringLiteral("汇总日期：2026-03-25 到 2026-04-25"));

    // The month's sheet prints under the year it was built for.
    screen.sheetYearBox()->setCurrentText(QString::number(kYear));
    screen.chooseSheetMonth(kMay);
    QVERIFY(!screen.sheet().isEmpty());
    // Changing the year box after building the sheet must not change the year printed on the table
    // or statement.
    screen.sheetYearBox()->setCurrentText(QString::number(kYear - 1));
    screen.setPrintChoice(payroll::Tgongzihz::PayTable);
    const std::optional<report::ListReport> table = screen.sheetPrint();
    QVERIFY(table);
    QCOMPARE(table->headerLines.first(), QStringLiteral("2026年5月份工资统计表"));
    screen.setPrintChoice(payroll::Tgongzihz::PersonalStatement);
    const std::optional<report::ListReport> statement = screen.sheetPrint();
    QVERIFY(statement);
    QCOMPARE(statement->headerLines.first(), QStringLiteral("月份 2026-5"));
    screen.close();
}

// Each row makes a screen closing fail or stop, and lists the messages shown in order.
void TestPaySummary::screenClosingFailures_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("failInsert");
    QTest::addColumn<QStringList>("messages");
    const QString ask = QStringLiteral("是否真的要结存当月的数据");
    const QString again = QStringLiteral("该月已经结存，是否重新结存？");
    QTest::newRow("the insert fails")
        << kMay << true << QStringList{ask, again, QStringLiteral("保存失败")};
    QTest::newRow("nothing to close")
        << 7 << false << QStringList{ask, QStringLiteral("没有可结存的数据")};
    QTest::newRow("not confirmed") << kMay << false << QStringList{ask, again};
}

void TestPaySummary::screenClosingFailures()
{
    QFETCH(int, month);
    QFETCH(bool, failInsert);
    QFETCH(QStringList, messages);
    // Closes May first, then changes hsbt and deletes 301's pieces, so any closing that did go
    // through would change the stored rows.
    procs::SP_insertjicun(Connection::main(), kYear, kMay);
    const QStringList before = storedText(kMay);
    Query(QStringLiteral("UPDATE fyl SET hsbt = 1")).exec();
    Query(QStringLiteral("DELETE FROM countmakeid WHERE personnelid = '301'")).exec();
    payroll::Tgongzihz screen;
    screen.show();
    screen.tabs()->setCurrentIndex(payroll::Tgongzihz::ClosingTab);
    screen.closingYearBox()->setCurrentText(QString::number(kYear));
    screen.closingMonthBox()->setCurrentIndex(month - 1);
    if (failInsert)
        db::setStatementHook([](const QString& sql) {
            if (sql.startsWith(QLatin1String("INSERT INTO bakgzb")))
                throw db::DbError(QStringLiteral("磁盘已满"));
        });
    FakeMessages shown;
    // Yes to closing; Yes to closing again, except where the row says not confirmed.
    shown.answers = {true, failInsert};
    screen.closeMonth();
    db::setStatementHook({});
    QCOMPARE(shown.texts(), messages);
    // In every row May's stored pay is exactly what the first closing left.
    QCOMPARE(storedText(kMay), before);
    screen.close();
}

QTEST_MAIN(TestPaySummary)
#include "tst_paysummary.moc"
