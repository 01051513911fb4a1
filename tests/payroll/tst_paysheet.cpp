// The pay sheet: each amount of a month's row from its source, the totals, and how the stored
// sheet is computed again, read back and corrected.

#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/money.h"
#include "common/screenregistry.h"
#include "payroll/editwage.h"
#include "payroll/gongzireprot.h"
#include "payroll/gzreport.h"
#include "payroll/payrollscreens.h"
#include "payroll/sheetprints.h"
#include "server/paysheet.h"
#include "server/paysheetprocs.h"
#include "server/punchprocs.h"
#include "support/fakemessages.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <memory>

using db::Connection;
using db::Query;
using procs::PayRow;

namespace {

// Qt Test cases for the monthly pay sheet. init gives each test a fresh database with departments
// D1 and D2 and employees E1, E2 in D1 and E3 in D2. The helpers below seed piece records, hours,
// attendance slots, positions with their rules, rewards and personnel changes with bound values;
// the tests then run procs::sp_gongzitongji and read the resulting PayRow amounts back by employee
// number and column name. Some tests install db::setStatementHook to throw on chosen statements or
// to start a second computation mid-run, and cleanup removes the hook after each test. The last
// group drives the month choice screen, the sheet, the correction dialog and the printed reports,
// with FakeMessages recording the messages and supplying the answers.
const QString kSewing = QStringLiteral("A车缝部");
const QString kCutting = QStringLiteral("B裁床部");

// Closing day 25: the pay month m of 2025 runs from (m−1)-25 to m-25.
Period month(int m, int year = 2025)
{
    // The period ends on the 25th of month m and starts on the 25th of the month before; for m = 1
    // that is 2024-12-25 to 2025-01-25. The tests show that a record on the start day is paid in
    // the previous month and one on the end day in this month.
    const QDate end(year, m, 25);
    return Period{end.addMonths(-1), end};
}

Money money(const QString& text)
{
    // An unparseable amount only logs a warning and the test goes on with whatever fromString
    // returned, so a typo in a data row shows up as a failed comparison.
    bool ok = false;
    const Money m = Money::fromString(text, &ok);
    if (!ok) qWarning("not an amount: %s", qPrintable(text));
    return m;
}

QDate day(const QString& text)
{
    // Text that does not parse gives an invalid QDate, which is then bound as the record's date.
    return QDate::fromString(text, Qt::ISODate);
}

void piece(const QString& who, const QString& when, const QString& price, int amount)
{
    // Every piece record uses the same makeid and workid. The price is bound as the text given, so
    // four-place prices such as 0.0125 arrive as typed. A record pays price × amount, for example
    // 0.355 × 10 = 3.55.
    Query(QStringLiteral("INSERT INTO countmakeid(personnelid, makeid, workid, price, amount, "
                         "makedate) VALUES(:p, 'D001', 1, :r, :a, :d)"))
        .bind(QStringLiteral(":p"), who)
        .bind(QStringLiteral(":r"), price)
        .bind(QStringLiteral(":a"), amount)
        .bind(QStringLiteral(":d"), day(when))
        .exec();
}

void hours(const QString& who, const QString& at, const QString& total)
{
    // Hourly work is stored as a finished amount in total, dated by the clock-in time sintime
    // parsed as 'yyyy-MM-dd HH:mm'. hourlyWorkIsPaidOnce shows that it lands in timewage and not
    // in wage.
    Query(QStringLiteral("INSERT INTO workertime(personnelid, total, sintime) VALUES(:p, :t, :s)"))
        .bind(QStringLiteral(":p"), who)
        .bind(QStringLiteral(":t"), total)
        .bind(QStringLiteral(":s"), QDateTime::fromString(at, QStringLiteral("yyyy-MM-dd HH:mm")))
        .exec();
}

// A period of attendance: normal (jiaban 0) or overtime, on a day or night shift.
void slot(const QString& who, const QDate& on, int seq, int total, bool overtime, bool night,
          int absent = 0)
{
    // Ytotal is fixed at 480 and kind at 1. total is the minutes worked in the slot and absent the
    // minutes missed. The shift text chosen by night is what the rules use to tell night overtime
    // and night shifts apart.
    Query(QStringLiteral("INSERT INTO kqslot(personnelid, pdate, seq, bcxingz, kind, total, "
                         "Ytotal, jiaban, absent) VALUES(:p, :d, :s, :x, 1, :t, 480, :j, :a)"))
        .bind(QStringLiteral(":p"), who)
        .bind(QStringLiteral(":d"), on)
        .bind(QStringLiteral(":s"), seq)
        .bind(QStringLiteral(":x"), night ? QStringLiteral("夜班") : QStringLiteral("白天"))
        .bind(QStringLiteral(":t"), total)
        .bind(QStringLiteral(":j"), overtime ? 1 : 0)
        .bind(QStringLiteral(":a"), absent)
        .exec();
}

int position(const QString& name, bool dayOvertime, bool nightOvertime)
{
    // The two flags are stored as 0 or 1. rulesApplyWithinTheirBounds shows that jiawage lets day
    // overtime slots be paid and rebanwage night ones.
    Query(QStringLiteral("INSERT INTO zhiwei(zhiwei, jiawage, rebanwage) VALUES(:n, :j, :r)"))
        .bind(QStringLiteral(":n"), name)
        .bind(QStringLiteral(":j"), dayOvertime ? 1 : 0)
        .bind(QStringLiteral(":r"), nightOvertime ? 1 : 0)
        .exec();
    // The new id is found again by name; if no row matches, 0 is returned.
    Query q(QStringLiteral("SELECT zhiweiid FROM zhiwei WHERE zhiwei = :n"));
    q.bind(QStringLiteral(":n"), name).exec();
    return q.next() ? q.value(0).toInt() : 0;
}

void rule(int zhiweiid, const QString& item, const QString& rate, const QString& from,
          const QString& to)
{
    // The item is looked up by labelname in gzlabel, so a name without a label inserts nothing and
    // the rule silently does not exist. Bounds are bound as text: an empty string leaves that side
    // open, and text that is not a number makes the next computation fail.
    Query(QStringLiteral("INSERT INTO zhiweitc(zhiweiid, sysid, ticheng, condone, condtwo) SELECT "
                         ":z, sysid, :t, :a, :b FROM gzlabel WHERE labelname = :n"))
        .bind(QStringLiteral(":z"), zhiweiid)
        .bind(QStringLiteral(":t"), rate)
        .bind(QStringLiteral(":a"), from)
        .bind(QStringLiteral(":b"), to)
        .bind(QStringLiteral(":n"), item)
        .exec();
}

void reward(const QString& who, int type, const QString& amount, const QString& at, bool leiji)
{
    // typeid picks the kind of entry: in rewardsAndPenalties 1 is added, 2 is subtracted and other
    // kinds are added. With leiji set, the entry counts again in every month after its date.
    Query(QStringLiteral("INSERT INTO jiangfa(personnelid, typeid, Fmoney, fdate, leiji) "
                         "VALUES(:p, :t, :m, :d, :l)"))
        .bind(QStringLiteral(":p"), who)
        .bind(QStringLiteral(":t"), type)
        .bind(QStringLiteral(":m"), amount)
        .bind(QStringLiteral(":d"), QDateTime::fromString(at, QStringLiteral("yyyy-MM-dd HH:mm")))
        .bind(QStringLiteral(":l"), leiji ? 1 : 0)
        .exec();
}

void setPerson(const QString& who, const char* column, const QVariant& value)
{
    // A column name cannot be a bound parameter, so it goes into the statement text; the value and
    // the employee number are bound.
    Query(QStringLiteral("UPDATE personnel SET %1 = :v WHERE personnelid = :p")
              .arg(QLatin1String(column)))
        .bind(QStringLiteral(":v"), value)
        .bind(QStringLiteral(":p"), who)
        .exec();
}

QList<PayRow> compute(const Period& p, const std::optional<QString>& deptid = std::nullopt)
{
    // Mode 0 computes the period and stores it as the month's sheet, replacing the stored rows of
    // the employees it covers. With a department id, only that department's staff are computed.
    // Reading back uses mode 1 for staff in service and mode 2 for staff who left.
    return procs::sp_gongzitongji(Connection::main(), 0, p, deptid);
}

const PayRow* find(const QList<PayRow>& rows, const QString& who)
{
    // Returns the first row with that number, or nullptr when the employee is not on the sheet.
    for (const PayRow& r : rows)
        if (r.personnelid == who) return &r;
    return nullptr;
}

// A row's amount by its column name.
Money amountOf(const PayRow& r, const QString& column)
{
    // A name outside this table, or a misspelt one, gives a default Money, the same value the
    // tests compare against for zero.
    const QHash<QString, Money> all{
        {QStringLiteral("underwage"), r.underwage}, {QStringLiteral("wage"), r.wage},
        {QStringLiteral("timewage"), r.timewage},   {QStringLiteral("outwage"), r.outwage},
        {QStringLiteral("fullwage"), r.fullwage},   {QStringLiteral("cticheng"), r.cticheng},
        {QStringLiteral("yearsave"), r.yearsave},   {QStringLiteral("kuanggong"), r.kuanggong},
        {QStringLiteral("gaowen"), r.gaowen},       {QStringLiteral("yecan"), r.yecan},
        {QStringLiteral("gjgongzi"), r.gjgongzi},   {QStringLiteral("lunch"), r.lunch},
        {QStringLiteral("zhushu"), r.zhushu},       {QStringLiteral("manage"), r.manage},
        {QStringLiteral("fire"), r.fire},           {QStringLiteral("TOTAL"), r.TOTAL}};
    return all.value(column);
}

Money employeeAmount(const QList<PayRow>& rows, const QString& who, const QString& column)
{
    const PayRow* r = find(rows, who);
    // An employee missing from rows also gives Money(), so a zero here does not show that the
    // employee was on the sheet.
    return r ? amountOf(*r, column) : Money();
}

// "number dept" of the stored rows of a month, in order.
QStringList storedRows(int year, int m)
{
    // Reads gongzibiao directly instead of through sp_gongzitongji, so it lists every stored row
    // of the month whatever the employee's department or service. Each entry is 'number
    // department', ordered by number.
    Query q(
        QStringLiteral("SELECT personnelid, deptname FROM gongzibiao WHERE pyear = :y AND "
                       "pmonth = :m ORDER BY personnelid"));
    q.bind(QStringLiteral(":y"), year).bind(QStringLiteral(":m"), m).exec();
    QStringList out;
    while (q.next()) out << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    return out;
}

// Keeps the order in which the rows came back, so comparing these lists also checks the order.
QStringList numbers(const QList<PayRow>& rows)
{
    QStringList out;
    for (const PayRow& r : rows) out << r.personnelid;
    return out;
}

// The row of the signs example: deductions positive, absence and penalty negative.
PayRow signsRow()
{
    // Traced through settleTotals: gjgongzi = 800 + 1200.5 + 50 − 30 = 2020.5, and TOTAL = 2020.5
    // − 90 − 40 − 10 + (−20) = 1860.5. Several tests expect exactly these two figures.
    PayRow r;
    r.underwage = money(QStringLiteral("800"));
    r.wage = money(QStringLiteral("1200.5"));
    r.fullwage = money(QStringLiteral("50"));
    r.kuanggong = money(QStringLiteral("-30"));
    r.lunch = money(QStringLiteral("90"));
    r.zhushu = money(QStringLiteral("40"));
    r.manage = money(QStringLiteral("10"));
    r.fire = money(QStringLiteral("-20"));
    return r;
}

}  // namespace

// Qt Test runs these slots in declaration order. init and cleanup wrap every one, so each test
// starts from the same three employees and with no statement hook installed.
class TestPaySheet : public QObject {
    Q_OBJECT

private slots:
    // Global data rows: Qt Test runs every test once for each row that testdb::addEngineRows adds.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    // A test that fails before clearing its hook would otherwise leave it throwing on the
    // statements of later tests.
    void cleanup() { db::setStatementHook({}); }

    // Arithmetic.
    void totalsKeepTheSigns_data();
    void totalsKeepTheSigns();
    void hourlyAmounts_data();
    void hourlyAmounts();
    void billsSplitToTheCent_data();
    void billsSplitToTheCent();
    void currencyText_data();
    void currencyText();

    // Sources of the amounts.
    void eachPieceRecordIsPaidOnce_data();
    void eachPieceRecordIsPaidOnce();
    void closingDaysAtTheMonthsEnd();
    void hourlyWorkIsPaidOnce();
    void rulesApplyWithinTheirBounds_data();
    void rulesApplyWithinTheirBounds();
    void anUnreadableRuleRefusesTheRun();
    void rewardsAndPenalties_data();
    void rewardsAndPenalties();
    void mealsAndUtilities();

    // The stored sheet.
    void computingAgainReplacesTheScope();
    void storedRowsSplitServiceFromLeft();
    void aFailedWriteKeepsTheEarlierSheet();
    void onlyPieceRecordsGiveOnlyTheWage();
    void anUnknownDepartmentIsRefused();
    void correctionsAreSavedWithTheirTotals();
    void aFailedCorrectionChangesNothing();
    void twoWorkstationsComputeTheSameMonth();

    // Screens and prints.
    void theMonthChoiceShowsItsPeriod_data();
    void theMonthChoiceShowsItsPeriod();
    void aMonthNeverComputedIsComputedAtOnce();
    void findingNeedsADepartment();
    void recomputingNamesTheCorrections_data();
    void recomputingNamesTheCorrections();
    void theCorrectionDialogKeepsTheTotals();
    void aFailedSaveInTheDialogChangesNothing();
    void sheetPrintsAddUp_data();
    void sheetPrintsAddUp();
    void coverAndSlip();
    void screensAreRegistered();

private:
    // The connection string of this test's fresh database, kept so
    // twoWorkstationsComputeTheSameMonth can open a second connection to the same data.
    QString connection_;
};

void TestPaySheet::init()
{
    QString why;
    // Without a reachable test database every test is skipped, with the reason testdb gives.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    connection_ = testdb::freshDatabase();
    QVERIFY(db::TryConnect(connection_, QString()));
    // Both the id and the name matter: sp_gongzitongji takes a department id, while personnel,
    // stored rows and editedRows carry the department name.
    Query(QStringLiteral("INSERT INTO dept(deptid, deptname) VALUES('D1', :a), ('D2', :b)"))
        .bind(QStringLiteral(":a"), kSewing)
        .bind(QStringLiteral(":b"), kCutting)
        .exec();
    // E1 and E2 go to D1 and E3 to D2. The department name is derived from the id so that each
    // employee's name matches the dept table.
    for (const auto& [number, dept] : {std::pair{"E1", "D1"}, {"E2", "D1"}, {"E3", "D2"}})
        testseed::employee(
            {.number = QString::fromLatin1(number),
             .name = QStringLiteral("员工") + QString::fromLatin1(number),
             .dept = QString::fromLatin1(dept) == QLatin1String("D1") ? kSewing : kCutting,
             .deptId = QString::fromLatin1(dept),
             .type = QStringLiteral("计件")});
}

// ---------------------------------------------------------------------------------------------
// Arithmetic.

void TestPaySheet::totalsKeepTheSigns_data()
{
    QTest::addColumn<QString>("gaowen");
    QTest::addColumn<QString>("yecan");
    QTest::addColumn<QString>("gjgongzi");
    QTest::addColumn<QString>("total");
    // Expected totals for signsRow. The heat allowance of 50 leaves both totals unchanged. The
    // late-night allowance of 12 raises both: 2020.5 + 12 = 2032.5 and 1860.5 + 12 = 1872.5.
    QTest::newRow("the signs example") << "0"
                                       << "0"
                                       << "2020.5"
                                       << "1860.5";
    QTest::newRow("the heat allowance is in neither") << "50"
                                                      << "0"
                                                      << "2020.5"
                                                      << "1860.5";
    QTest::newRow("the late-night allowance is in both") << "0"
                                                         << "12"
                                                         << "2032.5"
                                                         << "1872.5";
}

void TestPaySheet::totalsKeepTheSigns()
{
    QFETCH(QString, gaowen);
    QFETCH(QString, yecan);
    QFETCH(QString, gjgongzi);
    QFETCH(QString, total);
    PayRow r = signsRow();
    r.gaowen = money(gaowen);
    r.yecan = money(yecan);
    procs::settleTotals(r);
    // plainText prints without padding to two places, hence '2020.5' and not '2020.50'.
    QCOMPARE(r.gjgongzi.plainText(), gjgongzi);
    QCOMPARE(r.TOTAL.plainText(), total);
}

void TestPaySheet::hourlyAmounts_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<QString>("amount");
    // perHour multiplies the rate by minutes / 60 and rounds once to the cent, a half cent going
    // up: 15 × 270 / 60 = 67.5; 10 × 7 / 60 = 1.1666… gives 1.17; 0.3 / 60 = 0.005 gives 0.01, but
    // 0.2999 / 60 = 0.0049983 gives 0.00. A negative rate gives the negative of the positive
    // result, −1.17.
    QTest::newRow("whole hours") << "15" << qint64(270) << "67.50";
    QTest::newRow("a third of a cent rounds down") << "10" << qint64(7) << "1.17";
    QTest::newRow("half a cent rounds up") << "0.3" << qint64(1) << "0.01";
    QTest::newRow("just below half a cent") << "0.2999" << qint64(1) << "0.00";
    QTest::newRow("no minutes") << "15" << qint64(0) << "0.00";
    QTest::newRow("a negative rate") << "-10" << qint64(7) << "-1.17";
}

void TestPaySheet::hourlyAmounts()
{
    QFETCH(QString, rate);
    QFETCH(qint64, minutes);
    QFETCH(QString, amount);
    QCOMPARE(procs::perHour(money(rate), minutes).toString(2), amount);
}

void TestPaySheet::billsSplitToTheCent_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<int>("parts");
    QTest::addColumn<QStringList>("shares");
    // The expected shares are the total divided down to the cent, with the leftover cents given
    // one each to the first parts. 301 / 3 = 100.33 leaves 0.01, so the first part gets 100.34;
    // 0.05 / 3 leaves 0.02, so the first two parts get 0.02. With no parts the list is empty.
    QTest::newRow("a cent left over") << "301" << 3 << QStringList{"100.34", "100.33", "100.33"};
    QTest::newRow("two cents left over") << "0.05" << 3 << QStringList{"0.02", "0.02", "0.01"};
    QTest::newRow("even") << "90" << 2 << QStringList{"45.00", "45.00"};
    QTest::newRow("less than a cent each") << "0.01" << 2 << QStringList{"0.01", "0.00"};
    QTest::newRow("nobody to pay it") << "10" << 0 << QStringList{};
}

void TestPaySheet::billsSplitToTheCent()
{
    QFETCH(QString, total);
    QFETCH(int, parts);
    QFETCH(QStringList, shares);
    const QList<Money> split = procs::splitEvenly(money(total), parts);
    QStringList texts;
    Money sum;
    for (const Money& m : split) {
        texts << m.toString(2);
        sum += m;
    }
    QCOMPARE(texts, shares);
    // The shares must always add back to the total, so no cent is lost. With zero parts there is
    // nothing to add up.
    if (parts > 0) QCOMPARE(sum, money(total));
}

void TestPaySheet::currencyText_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("text");
    // yuan rounds to two places, groups thousands with commas and puts the minus sign before the
    // currency sign: 1234567.891 becomes ￥1,234,567.89 and −0.5 becomes -￥0.50.
    QTest::newRow("thousands") << "1860.5"
                               << "￥1,860.50";
    QTest::newRow("negative") << "-20"
                              << "-￥20.00";
    QTest::newRow("millions") << "1234567.891"
                              << "￥1,234,567.89";
    QTest::newRow("zero") << "0"
                          << "￥0.00";
    QTest::newRow("below a yuan, negative") << "-0.5"
                                            << "-￥0.50";
}

void TestPaySheet::currencyText()
{
    QFETCH(QString, amount);
    QFETCH(QString, text);
    QCOMPARE(procs::yuan(money(amount)), text);
}

// ---------------------------------------------------------------------------------------------
// Sources of the amounts.

void TestPaySheet::eachPieceRecordIsPaidOnce_data()
{
    QTest::addColumn<QStringList>("records");  // "day price amount" of E1
    QTest::addColumn<QStringList>("wages");    // April, May, June
    // A record dated on a period's start day is paid in the month before: 04-25 falls in April's
    // period, 03-25 to 04-25, and not in May's.
    QTest::newRow("on May's start day")
        << QStringList{"2025-04-25 0.355 10"} << QStringList{"3.55", "0.00", "0.00"};
    // 0.355 × 10 = 3.55 and 0.355 × 5 = 1.775 add up to 5.325, rounded once to 5.33. Both the
    // first day after the start day and the end day itself count for May.
    QTest::newRow("the first paid day and the end day, rounded once")
        << QStringList{"2025-04-26 0.355 10", "2025-05-25 0.355 5"}
        << QStringList{"0.00", "5.33", "0.00"};
    // 1.2345 × 3 = 3.7035 belongs to June and rounds to 3.70.
    QTest::newRow("the day after the end day")
        << QStringList{"2025-05-26 1.2345 3"} << QStringList{"0.00", "0.00", "3.70"};
    // Three records of 0.005 add up to 0.015, which rounds to 0.02; rounding each record first
    // would have given 0.03.
    QTest::newRow("fractions of a cent add before rounding")
        << QStringList{"2025-05-01 0.0050 1", "2025-05-02 0.0050 1", "2025-05-03 0.0050 1"}
        << QStringList{"0.00", "0.02", "0.00"};
    // One 1.00 record for every day from 04-20 to 05-30. April gets 04-20 to 04-25 (6 records).
    // May gets 04-26 to 05-25 (30 records, since April has 30 days). June gets 05-26 to 05-30 (5
    // records). No day is paid twice or missed.
    QStringList daily;
    for (QDate d(2025, 4, 20); d <= QDate(2025, 5, 30); d = d.addDays(1))
        daily << d.toString(Qt::ISODate) + QStringLiteral(" 1.00 1");
    QTest::newRow("daily over two months") << daily << QStringList{"6.00", "30.00", "5.00"};
}

void TestPaySheet::eachPieceRecordIsPaidOnce()
{
    QFETCH(QStringList, records);
    QFETCH(QStringList, wages);
    for (const QString& r : records) {
        // Each record is 'day price amount'; only the amount is converted to int.
        const QStringList f = r.split(QLatin1Char(' '));
        piece(QStringLiteral("E1"), f[0], f[1], f[2].toInt());
    }
    QStringList got;
    // Each month is computed and stored separately, and only E1's wage is read from it.
    for (int m : {4, 5, 6})
        got << employeeAmount(compute(month(m)), QStringLiteral("E1"), QStringLiteral("wage"))
                   .toString(2);
    QCOMPARE(got, wages);
}

void TestPaySheet::closingDaysAtTheMonthsEnd()
{
    // Closing day 30, cut to the end of February.
    const Period january{QDate(2024, 12, 30), QDate(2025, 1, 30)};
    // With a closing day of 30, February's period is cut to end on the 28th. The record on 02-28
    // is February's, and the one on 03-01 falls in March, whose period starts on 02-28.
    const Period february{QDate(2025, 1, 30), QDate(2025, 2, 28)};
    const Period march{QDate(2025, 2, 28), QDate(2025, 3, 30)};
    piece(QStringLiteral("E1"), QStringLiteral("2025-01-30"), QStringLiteral("1"), 1);
    piece(QStringLiteral("E1"), QStringLiteral("2025-02-28"), QStringLiteral("1"), 2);
    piece(QStringLiteral("E1"), QStringLiteral("2025-03-01"), QStringLiteral("1"), 4);
    QStringList got;
    for (const Period& p : {january, february, march}) {
        const QList<PayRow> rows = compute(p);
        // pyear and pmonth come from the period's end date, so the January period that starts in
        // 2024 is labelled 2025-1.
        got << QStringLiteral("%1-%2 %3")
                   .arg(rows.first().pyear)
                   .arg(rows.first().pmonth)
                   .arg(employeeAmount(rows, QStringLiteral("E1"), QStringLiteral("wage"))
                            .toString(2));
    }
    QCOMPARE(got, (QStringList{"2025-1 1.00", "2025-2 2.00", "2025-3 4.00"}));
}

void TestPaySheet::hourlyWorkIsPaidOnce()
{
    // The clock-in time decides the month. 05-25 18:00 is still May, since the end day counts
    // whole, while 04-25 23:30 belongs to April. May's timewage is 100.00 + 33.33 = 133.33.
    hours(QStringLiteral("E3"), QStringLiteral("2025-05-10 08:00"), QStringLiteral("100.00"));
    hours(QStringLiteral("E3"), QStringLiteral("2025-05-25 18:00"), QStringLiteral("33.33"));
    hours(QStringLiteral("E3"), QStringLiteral("2025-04-25 23:30"), QStringLiteral("7.00"));
    const QList<PayRow> may = compute(month(5));
    QCOMPARE(employeeAmount(may, QStringLiteral("E3"), QStringLiteral("timewage")).toString(2),
             QStringLiteral("133.33"));
    // Hours never reach the piece-wage column.
    QCOMPARE(employeeAmount(may, QStringLiteral("E3"), QStringLiteral("wage")), Money());
    QCOMPARE(employeeAmount(compute(month(4)), QStringLiteral("E3"), QStringLiteral("timewage"))
                 .toString(2),
             QStringLiteral("7.00"));
}

void TestPaySheet::rulesApplyWithinTheirBounds_data()
{
    QTest::addColumn<QStringList>("rules");  // "item|rate|from|to"
    QTest::addColumn<QString>("basis");      // how E1 worked: "kind=n"
    QTest::addColumn<bool>("dayOvertime");   // zhiwei.jiawage
    QTest::addColumn<bool>("nightOvertime");
    QTest::addColumn<int>("payMonth");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("amount");

    // A 3% commission applies when the piece wage lies between 1000 and 2000, both bounds
    // included: 1000 × 0.03 = 30 and 2000 × 0.03 = 60, while 999.99 and 2000.01 get nothing.
    const QStringList commission{QStringLiteral("提成|0.03|1000|2000")};
    QTest::newRow("commission below")
        << commission << "piece=999.99" << false << false << 5 << "cticheng"
        << "0.00";
    QTest::newRow("commission at the lower bound")
        << commission << "piece=1000.00" << false << false << 5 << "cticheng"
        << "30.00";
    QTest::newRow("commission at the upper bound")
        << commission << "piece=2000.00" << false << false << 5 << "cticheng"
        << "60.00";
    QTest::newRow("commission above")
        << commission << "piece=2000.01" << false << false << 5 << "cticheng"
        << "0.00";
    // A second tier starts at 2000.01 with no upper bound: 2000.01 × 0.04 = 80.0004, shown as
    // 80.00.
    QTest::newRow("the next tier, open above")
        << QStringList{QStringLiteral("提成|0.03|1000|2000"), QStringLiteral("提成|0.04|2000.01|")}
        << "piece=2000.01" << false << false << 5 << "cticheng"
        << "80.00";
    // E1 earns 600 and E2 earns 400 in the same department. E1's commission is 30 = 1000 × 0.03,
    // so both the bounds and the rate are taken on the department's total piece wage.
    QTest::newRow("commission on the department's piece wage")
        << commission << "piece=600.00,other=400.00" << false << false << 5 << "cticheng"
        << "30.00";

    // Full attendance counts the days worked, and 26 to 31 of them pay 100. Month 8 is used
    // because its period, 07-25 to 08-25, has 31 days to fill.
    const QStringList full{QStringLiteral("全勤奖|100|26|31")};
    QTest::newRow("full attendance short a day")
        << full << "days=25" << false << false << 8 << "fullwage"
        << "0.00";
    QTest::newRow("full attendance at the lower bound")
        << full << "days=26" << false << false << 8 << "fullwage"
        << "100.00";
    QTest::newRow("full attendance at the upper bound")
        << full << "days=31" << false << false << 8 << "fullwage"
        << "100.00";
    // The only slot is an overtime one, so E1 has worked no day and the base-pay rule, which
    // starts at 1 day, gives nothing.
    QTest::newRow("a day of overtime only is no day worked")
        << QStringList{QStringLiteral("底薪|800|1|")} << "dayot=60" << true << false << 5
        << "underwage"
        << "0.00";

    // 15 per hour of overtime with no bounds. 270 day minutes are 4.5 hours, paying 67.50, but
    // only when the position's day flag is set. 90 night minutes pay 22.50 only under the night
    // flag; the day flag does not pay them.
    const QStringList overtime{QStringLiteral("加班补贴|15||")};
    QTest::newRow("day overtime paid") << overtime << "dayot=270" << true << false << 5 << "outwage"
                                       << "67.50";
    QTest::newRow("day overtime not paid to the position")
        << overtime << "dayot=270" << false << false << 5 << "outwage"
        << "0.00";
    QTest::newRow("night overtime paid")
        << overtime << "nightot=90" << false << true << 5 << "outwage"
        << "22.50";
    QTest::newRow("night overtime not paid as day overtime")
        << overtime << "nightot=90" << true << false << 5 << "outwage"
        << "0.00";

    // 10 per hour of absence, entered as a negative amount. 240 minutes give −40.00, 7 minutes
    // give −1.17 as in hourlyAmounts, and 180 minutes bring TOTAL to −30.00, because absence
    // counts in the totals.
    const QStringList absence{QStringLiteral("旷工|10||")};
    QTest::newRow("absence in hours")
        << absence << "absent=240" << false << false << 5 << "kuanggong"
        << "-40.00";
    QTest::newRow("absence in minutes")
        << absence << "absent=7" << false << false << 5 << "kuanggong"
        << "-1.17";
    QTest::newRow("absence lowers the total")
        << absence << "absent=180" << false << false << 5 << "TOTAL"
        << "-30.00";

    // 4 per night-shift day: three 600-minute night slots give 12.00, and the same 12.00 appears
    // in gjgongzi.
    QTest::newRow("late-night allowance per night shift")
        << QStringList{QStringLiteral("夜餐补贴|4||")} << "nights=3" << false << false << 5
        << "yecan"
        << "12.00";
    QTest::newRow("late-night allowance counts in the total")
        << QStringList{QStringLiteral("夜餐补贴|4||")} << "nights=3" << false << false << 5
        << "gjgongzi"
        << "12.00";

    // The heat allowance's bounds are months. 6 to 9 pays 50 in July but nothing in May, and the
    // allowance stays out of TOTAL.
    const QStringList heat{QStringLiteral("高温补贴|50|6|9")};
    QTest::newRow("no heat allowance in May") << heat << "" << false << false << 5 << "gaowen"
                                              << "0.00";
    QTest::newRow("heat allowance in July") << heat << "" << false << false << 7 << "gaowen"
                                            << "50.00";
    QTest::newRow("heat allowance outside the totals")
        << heat << "" << false << false << 7 << "TOTAL"
        << "0.00";
    // Bounds of 12 to 12 limit the year-end bonus to December.
    const QStringList yearEnd{QStringLiteral("年终奖|500|12|12")};
    QTest::newRow("no year-end bonus in November")
        << yearEnd << "" << false << false << 11 << "yearsave"
        << "0.00";
    QTest::newRow("year-end bonus in December")
        << yearEnd << "" << false << false << 12 << "yearsave"
        << "500.00";

    // These use the two labels the test inserts. The one with typeid 2 ends up in manage as a
    // charge of 5; the one with typeid 3 is added into cticheng. Both rules start at 1 day, hence
    // days=1.
    QTest::newRow("an own deduction item is a charge")
        << QStringList{QStringLiteral("工具费|5|1|")} << "days=1" << false << false << 5 << "manage"
        << "5.00";
    QTest::newRow("an own item of another kind is added")
        << QStringList{QStringLiteral("技能津贴|20|1|")} << "days=1" << false << false << 5
        << "cticheng"
        << "20.00";
    // Rules on items that are filled from their own tables add nothing here; with no other data,
    // TOTAL stays 0.
    QTest::newRow("items with sources of their own are ignored")
        << QStringList{QStringLiteral("计件工资|99||"), QStringLiteral("奖罚|99||")} << "" << false
        << false << 5 << "TOTAL"
        << "0.00";
}

void TestPaySheet::rulesApplyWithinTheirBounds()
{
    QFETCH(QStringList, rules);
    QFETCH(QString, basis);
    QFETCH(bool, dayOvertime);
    QFETCH(bool, nightOvertime);
    QFETCH(int, payMonth);
    QFETCH(QString, column);
    QFETCH(QString, amount);

    // Two extra labels, of type 2 and type 3, for the own-item rows. rule() finds every label by
    // name in gzlabel.
    Query(QStringLiteral("INSERT INTO gzlabel(labelname, typeid, biao) VALUES('工具费', '2', 0), "
                         "('技能津贴', '3', 0)"))
        .exec();
    // E1 gets a position carrying the data row's overtime flags; every rule below hangs on that
    // position.
    const int z = position(QStringLiteral("车工"), dayOvertime, nightOvertime);
    setPerson(QStringLiteral("E1"), "zhiweiid", z);
    for (const QString& r : rules) {
        const QStringList f = r.split(QLatin1Char('|'));
        rule(z, f[0], f[1], f[2], f[3]);
    }
    const Period p = month(payMonth);
    // Every basis record goes on the day after the start day, the first day the period pays.
    const QDate first = p.start.addDays(1);
    // basis is a comma list of kind=n. piece and other add a piece record at price n for E1 or E2.
    // days and nights add n consecutive day or night slots. dayot and nightot add one overtime
    // slot of n minutes, and absent adds a slot with n minutes missed.
    for (const QString& part : basis.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString kind = part.section(QLatin1Char('='), 0, 0);
        const QString n = part.section(QLatin1Char('='), 1);
        if (kind == QLatin1String("piece"))
            piece(QStringLiteral("E1"), first.toString(Qt::ISODate), n, 1);
        else if (kind == QLatin1String("other"))
            piece(QStringLiteral("E2"), first.toString(Qt::ISODate), n, 1);
        else if (kind == QLatin1String("days"))
            for (int d = 0; d < n.toInt(); ++d)
                slot(QStringLiteral("E1"), first.addDays(d), 1, 480, false, false);
        else if (kind == QLatin1String("dayot"))
            slot(QStringLiteral("E1"), first, 2, n.toInt(), true, false);
        else if (kind == QLatin1String("nightot"))
            slot(QStringLiteral("E1"), first, 2, n.toInt(), true, true);
        else if (kind == QLatin1String("absent"))
            slot(QStringLiteral("E1"), first, 1, 0, false, false, n.toInt());
        else if (kind == QLatin1String("nights"))
            for (int d = 0; d < n.toInt(); ++d)
                slot(QStringLiteral("E1"), first.addDays(d), 1, 600, false, true);
        else
            QFAIL(qPrintable(part));
    }
    const QList<PayRow> rows = compute(p);
    const PayRow* e1 = find(rows, QStringLiteral("E1"));
    QVERIFY(e1);
    QCOMPARE(amountOf(*e1, column).toString(2), amount);
    // Whatever the rules gave, the totals follow the formula.
    PayRow settled = *e1;
    // settleTotals recomputes gjgongzi and TOTAL from the other amounts. Matching the computed row
    // shows that the stored totals follow the same formula.
    procs::settleTotals(settled);
    QCOMPARE(settled.gjgongzi, e1->gjgongzi);
    QCOMPARE(settled.TOTAL, e1->TOTAL);
}

void TestPaySheet::anUnreadableRuleRefusesTheRun()
{
    const int z = position(QStringLiteral("车工"), false, false);
    setPerson(QStringLiteral("E1"), "zhiweiid", z);
    // A rule with both bounds open still lets all three employees be computed.
    rule(z, QStringLiteral("底薪"), QStringLiteral("800"), QString(), QString());
    QCOMPARE(compute(month(5)).size(), 3);
    // condone 'abc' is not a number, so the next run must stop with a Refused error that names the
    // text.
    rule(z, QStringLiteral("全勤奖"), QStringLiteral("100"), QStringLiteral("abc"), QString());
    try {
        compute(month(5));
        QFAIL("computed with an unreadable rule");
    } catch (const db::DbError& e) {
        QCOMPARE(e.code(), db::ErrorCode::Refused);
        QCOMPARE(e.message(), QStringLiteral("职务提成设置的条件不是数字：abc"));
    }
    // Mode 1 reads back the stored sheet from the first run, with E1's base pay of 800, so the
    // refused run removed nothing.
    const QList<PayRow> kept =
        procs::sp_gongzitongji(Connection::main(), 1, month(5), std::nullopt);
    QCOMPARE(numbers(kept), (QStringList{"E1", "E2", "E3"}));
    QCOMPARE(find(kept, QStringLiteral("E1"))->underwage.toString(2), QStringLiteral("800.00"));
}

void TestPaySheet::rewardsAndPenalties_data()
{
    QTest::addColumn<QStringList>("entries");  // "type amount yyyy-MM-dd HH:mm leiji"
    QTest::addColumn<QStringList>("fire");     // April, May, June
    // April has −15 (type 2 on its end day) plus the lasting type 3 entry of 30 from March, giving
    // 15. May has +200, −30 on its end day at 23:00, the lasting +30 and the lasting −20 from
    // 05-20, giving 180. June keeps only the two lasting entries: 30 − 20 = 10.
    QTest::newRow("rewards, penalties and lasting entries")
        << QStringList{"1 200 2025-05-05 10:00 0", "2 30 2025-05-25 23:00 0",
                       "2 15 2025-04-25 00:00 0", "3 30 2025-03-10 00:00 1",
                       "2 20 2025-05-20 00:00 1"}
        << QStringList{"15.00", "180.00", "10.00"};
    // 0.3333 three times is 0.9999, rounded once to 1.00; rounding each entry first would give
    // 0.99.
    QTest::newRow("fractions add before rounding")
        << QStringList{"1 0.3333 2025-05-01 08:00 0", "1 0.3333 2025-05-02 08:00 0",
                       "1 0.3333 2025-05-03 08:00 0"}
        << QStringList{"0.00", "1.00", "0.00"};
    QTest::newRow("a penalty alone is negative")
        << QStringList{"2 20 2025-05-10 08:00 0"} << QStringList{"0.00", "-20.00", "0.00"};
    // Type 7 is neither of the two known kinds and is still added, as a positive 5.
    QTest::newRow("an unknown kind is added")
        << QStringList{"7 5 2025-05-10 08:00 0"} << QStringList{"0.00", "5.00", "0.00"};
}

void TestPaySheet::rewardsAndPenalties()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, fire);
    for (const QString& e : entries) {
        const QStringList f = e.split(QLatin1Char(' '));
        // The split separates date and time, so they are joined again for the timestamp.
        reward(QStringLiteral("E2"), f[0].toInt(), f[1], f[2] + QLatin1Char(' ') + f[3],
               f[4] == QLatin1String("1"));
    }
    QStringList got;
    for (int m : {4, 5, 6})
        got << employeeAmount(compute(month(m)), QStringLiteral("E2"), QStringLiteral("fire"))
                   .toString(2);
    QCOMPARE(got, fire);
}

void TestPaySheet::mealsAndUtilities()
{
    // Meals: a canteen clock, breakfast 06:00-08:00 at 3.00 and lunch 11:00-13:00 at 5.00.
    Query(QStringLiteral("INSERT INTO kaname(kanumber, kaname, shoufan) VALUES (3, '食堂卡钟', 1)"))
        .exec();
    Query(QStringLiteral("UPDATE shoufan SET begtime = '06:00', endtime = '08:00', cmoney = 3 "
                         "WHERE id = 1"))
        .exec();
    Query(QStringLiteral("UPDATE shoufan SET begtime = '11:00', endtime = '13:00', cmoney = 5 "
                         "WHERE id = 2"))
        .exec();
    setPerson(QStringLiteral("E2"), "kardNO", QStringLiteral("K2"));
    // The card history from 2025-01-01 ties card K2 to E2 for every punch below.
    Query(QStringLiteral("INSERT INTO kardhistory(personnelid, kardNO, fromtime) VALUES ('E2', "
                         "'K2', :t)"))
        .bind(QStringLiteral(":t"), QDateTime(QDate(2025, 1, 1), QTime(0, 0)))
        .exec();
    // May's meals are 5 (lunch on 04-26) + 5 (lunch on 05-25) + 3 (breakfast on 05-10) = 13.00.
    // The lunch on 04-25 falls in April.
    for (const char* at : {"2025-04-25 12:00:00", "2025-04-26 12:00:00", "2025-05-25 12:00:00",
                           "2025-05-10 07:00:00"})
        QCOMPARE(int(procs::SP_insertkaoqin(Connection::main(), QStringLiteral("K2"),
                                            QString::fromLatin1(at), QStringLiteral("03"))),
                 int(procs::PunchOutcome::Stored));

    // Utilities of May over three residents; a fourth left in March.
    testseed::employee({.number = QStringLiteral("E4"),
                        .name = QStringLiteral("员工E4"),
                        .dept = kCutting,
                        .deptId = QStringLiteral("D2"),
                        .left = true,
                        .leftOn = QDate(2025, 3, 20)});
    // All four share room R1, but E4 left in March and gets no share of May's bill.
    for (const char* who : {"E1", "E2", "E3", "E4"})
        setPerson(QString::fromLatin1(who), "roomid", QStringLiteral("R1"));
    // The bill is 100.50 + 200.25 + 0.25 = 301.00, split over the three remaining residents as in
    // billsSplitToTheCent.
    Query(QStringLiteral("INSERT INTO shuidian(Pyear, Pmonth, shuifei, dianfei, zafei) VALUES "
                         "(2025, 5, 100.50, 200.25, 0.25)"))
        .exec();

    const QList<PayRow> may = compute(month(5));
    QCOMPARE(numbers(may), (QStringList{"E1", "E2", "E3"}));
    QCOMPARE(employeeAmount(may, QStringLiteral("E2"), QStringLiteral("lunch")).toString(2),
             QStringLiteral("13.00"));
    QStringList shares;
    for (const PayRow& r : may) shares << r.zhushu.toString(2);
    // The extra cent goes to the first row, E1.
    QCOMPARE(shares, (QStringList{"100.34", "100.33", "100.33"}));
    // Computing one department still splits the bill over every resident.
    const QList<PayRow> cutting = compute(month(5), QStringLiteral("D2"));
    QCOMPARE(numbers(cutting), QStringList{"E3"});
    QCOMPARE(cutting.first().zhushu.toString(2), QStringLiteral("100.33"));
    // E3 earns nothing, so its total is just its negative share, −100.33.
    QCOMPARE(cutting.first().TOTAL.toString(2), QStringLiteral("-100.33"));
    // A month without a bill charges nothing.
    QCOMPARE(employeeAmount(compute(month(6)), QStringLiteral("E1"), QStringLiteral("zhushu")),
             Money());
}

// ---------------------------------------------------------------------------------------------
// The stored sheet.

void TestPaySheet::computingAgainReplacesTheScope()
{
    // Computing the same month twice still stores each employee once.
    compute(month(5));
    compute(month(5));
    QCOMPARE(storedRows(2025, 5),
             (QStringList{"E1 " + kSewing, "E2 " + kSewing, "E3 " + kCutting}));
    // E2 moves to cutting. Computing sewing replaces its own staff's rows and keeps E2's (the
    // sheet never loses an employee); computing cutting then replaces it, once.
    setPerson(QStringLiteral("E2"), "deptname", kCutting);
    QCOMPARE(numbers(compute(month(5), QStringLiteral("D1"))), QStringList{"E1"});
    QCOMPARE(storedRows(2025, 5),
             (QStringList{"E1 " + kSewing, "E2 " + kSewing, "E3 " + kCutting}));
    QCOMPARE(numbers(compute(month(5), QStringLiteral("D2"))), (QStringList{"E2", "E3"}));
    QCOMPARE(storedRows(2025, 5),
             (QStringList{"E1 " + kSewing, "E2 " + kCutting, "E3 " + kCutting}));
    // Another month is left alone.
    compute(month(6), QStringLiteral("D1"));
    QCOMPARE(storedRows(2025, 5).size(), 3);
    QCOMPARE(storedRows(2025, 6), QStringList{"E1 " + kSewing});
}

void TestPaySheet::storedRowsSplitServiceFromLeft()
{
    // E4 left inside May's period, and E5 and E6 before it. Only E6 earned anything in the period:
    // 2 × 1 = 2.00.
    testseed::employee({.number = QStringLiteral("E4"),
                        .name = QStringLiteral("员工E4"),
                        .dept = kSewing,
                        .deptId = QStringLiteral("D1"),
                        .left = true,
                        .leftOn = QDate(2025, 5, 10)});
    testseed::employee({.number = QStringLiteral("E5"),
                        .name = QStringLiteral("员工E5"),
                        .dept = kSewing,
                        .deptId = QStringLiteral("D1"),
                        .left = true,
                        .leftOn = QDate(2025, 3, 10)});
    testseed::employee({.number = QStringLiteral("E6"),
                        .name = QStringLiteral("员工E6"),
                        .dept = kSewing,
                        .deptId = QStringLiteral("D1"),
                        .left = true,
                        .leftOn = QDate(2025, 3, 10)});
    piece(QStringLiteral("E6"), QStringLiteral("2025-05-01"), QStringLiteral("2"), 1);
    // E5 left before the period and earned nothing in it: not on the sheet.
    QCOMPARE(numbers(compute(month(5))), (QStringList{"E1", "E2", "E4", "E6", "E3"}));
    // Mode 1 returns staff in service and mode 2 those who left, each optionally limited to one
    // department. The computed sheet mixes both groups, with the sewing staff before E3 of
    // cutting.
    const auto read = [](int flat, const std::optional<QString>& dept) {
        return numbers(procs::sp_gongzitongji(Connection::main(), flat, month(5), dept));
    };
    QCOMPARE(read(1, std::nullopt), (QStringList{"E1", "E2", "E3"}));
    QCOMPARE(read(2, std::nullopt), (QStringList{"E4", "E6"}));
    QCOMPARE(read(1, QStringLiteral("D2")), QStringList{"E3"});
    QCOMPARE(read(2, QStringLiteral("D2")), QStringList{});
    const QList<PayRow> left =
        procs::sp_gongzitongji(Connection::main(), 2, month(5), std::nullopt);
    QCOMPARE(left.last().personnelname, QStringLiteral("员工E6"));
    QCOMPARE(left.last().wage.toString(2), QStringLiteral("2.00"));
    QCOMPARE(left.last().pyear, 2025);
    QCOMPARE(left.last().pmonth, 5);
    // payMonthStored tells whether the month has a stored sheet; June was never computed.
    QVERIFY(procs::payMonthStored(Connection::main(), 2025, 5));
    QVERIFY(!procs::payMonthStored(Connection::main(), 2025, 6));
}

void TestPaySheet::aFailedWriteKeepsTheEarlierSheet()
{
    piece(QStringLiteral("E1"), QStringLiteral("2025-05-01"), QStringLiteral("1"), 10);
    compute(month(5));
    piece(QStringLiteral("E1"), QStringLiteral("2025-05-02"), QStringLiteral("1"), 10);
    // The hook throws on any insert of a stored row, so the second run fails after it has begun
    // replacing May.
    db::setStatementHook([](const QString& sql) {
        if (sql.startsWith(QLatin1String("INSERT INTO gongzibiao")))
            throw db::DbError(QStringLiteral("磁盘已满"), db::ErrorCode::Other);
    });
    QVERIFY_THROWS_EXCEPTION(db::DbError, compute(month(5)));
    db::setStatementHook({});
    const QList<PayRow> kept =
        procs::sp_gongzitongji(Connection::main(), 1, month(5), std::nullopt);
    // The earlier sheet survives as a whole: E1 still has 10.00 from the first record, not the
    // 20.00 of both records.
    QCOMPARE(numbers(kept), (QStringList{"E1", "E2", "E3"}));
    QCOMPARE(find(kept, QStringLiteral("E1"))->wage.toString(2), QStringLiteral("10.00"));
}

void TestPaySheet::onlyPieceRecordsGiveOnlyTheWage()
{
    // No attendance, rules, rewards, bills or meals at all.
    for (const char* table : {"zhiwei", "zhiweitc", "jiangfa", "shuidian", "kqslot", "workertime"})
        Query(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))).exec();
    // 1.5 × 3 = 4.50 is the wage and, with no other source, also both totals.
    piece(QStringLiteral("E1"), QStringLiteral("2025-05-01"), QStringLiteral("1.5"), 3);
    const PayRow* e1 = nullptr;
    const QList<PayRow> rows = compute(month(5));
    e1 = find(rows, QStringLiteral("E1"));
    QVERIFY(e1);
    QCOMPARE(e1->wage.toString(2), QStringLiteral("4.50"));
    QCOMPARE(e1->gjgongzi.toString(2), QStringLiteral("4.50"));
    QCOMPARE(e1->TOTAL.toString(2), QStringLiteral("4.50"));
    QCOMPARE(e1->timewage + e1->lunch + e1->zhushu + e1->fire + e1->underwage, Money());
    // E2 has no records and still gets a row, with a zero total.
    QCOMPARE(find(rows, QStringLiteral("E2"))->TOTAL, Money());
}

void TestPaySheet::anUnknownDepartmentIsRefused()
{
    try {
        // D9 is in no dept row, so the run is refused before anything is computed.
        compute(month(5), QStringLiteral("D9"));
        QFAIL("computed for an unknown department");
    } catch (const db::DbError& e) {
        QCOMPARE(e.code(), db::ErrorCode::Refused);
        QCOMPARE(e.message(), QStringLiteral("没有该部门"));
    }
    // A department name with a quote is only a value.
    Query(QStringLiteral("INSERT INTO dept(deptid, deptname) VALUES('D3', :n)"))
        .bind(QStringLiteral(":n"), QStringLiteral("A'车缝"))
        .exec();
    // The quote in the name is part of the value. The department is found, and the edited-row
    // count runs and returns 0.
    setPerson(QStringLiteral("E1"), "deptname", QStringLiteral("A'车缝"));
    QCOMPARE(numbers(compute(month(5), QStringLiteral("D3"))), QStringList{"E1"});
    QCOMPARE(procs::editedRows(Connection::main(), 2025, 5, QStringLiteral("A'车缝")), 0);
}

void TestPaySheet::correctionsAreSavedWithTheirTotals()
{
    compute(month(5));
    Connection& c = Connection::main();
    QCOMPARE(procs::editedRows(c, 2025, 5), 0);
    PayRow row = signsRow();
    row.personnelid = QStringLiteral("E1");
    row.pyear = 2025;
    row.pmonth = 5;
    row.gaowen = money(QStringLiteral("50"));
    row.gjgongzi = money(QStringLiteral("1"));  // typed totals do not count
    row.TOTAL = money(QStringLiteral("1"));
    // Without a base row, savePayRow writes the given amounts and recalculates the totals from
    // them. The stored totals are therefore signsRow's 2020.5 and 1860.5, with gaowen 50 kept but
    // left out of both.
    procs::savePayRow(c, row);
    const QList<PayRow> stored = procs::sp_gongzitongji(c, 1, month(5), std::nullopt);
    const PayRow* e1 = find(stored, QStringLiteral("E1"));
    QVERIFY(e1);
    QVERIFY(e1->edited);
    QCOMPARE(e1->gjgongzi.plainText(), QStringLiteral("2020.5"));
    QCOMPARE(e1->TOTAL.plainText(), QStringLiteral("1860.5"));
    QCOMPARE(e1->gaowen.plainText(), QStringLiteral("50"));
    // editedRows counts the rows marked edited, optionally for one department name; E1 works in
    // sewing.
    QCOMPARE(procs::editedRows(c, 2025, 5), 1);
    QCOMPARE(procs::editedRows(c, 2025, 5, kSewing), 1);
    QCOMPARE(procs::editedRows(c, 2025, 5, kCutting), 0);
    // Computing again replaces the correction.
    compute(month(5));
    // A new run clears the correction. E1 has no sources, so TOTAL drops back to zero.
    QCOMPARE(procs::editedRows(c, 2025, 5), 0);
    QCOMPARE(employeeAmount(procs::sp_gongzitongji(c, 1, month(5), std::nullopt),
                            QStringLiteral("E1"), QStringLiteral("TOTAL")),
             Money());
    // A correction started from the row before it was computed again (here, or on another
    // workstation) does not overwrite the new figures; one started from the current row does.
    const PayRow before =
        *find(procs::sp_gongzitongji(c, 1, month(5), std::nullopt), QStringLiteral("E1"));
    // The new piece record makes the recomputed row differ from before. Passing before as the row
    // the correction started from makes savePayRow refuse, because the stored row has changed
    // since.
    piece(QStringLiteral("E1"), QStringLiteral("2025-05-02"), QStringLiteral("1"), 7);
    compute(month(5));
    try {
        procs::savePayRow(c, row, before);
        QFAIL("overwrote a row computed again");
    } catch (const db::DbError& e) {
        QCOMPARE(e.code(), db::ErrorCode::Refused);
        QCOMPARE(e.message(), QStringLiteral("该工资记录已被其他用户修改，请重新查找"));
    }
    const PayRow again =
        *find(procs::sp_gongzitongji(c, 1, month(5), std::nullopt), QStringLiteral("E1"));
    QVERIFY(!again.edited);
    QCOMPARE(again.wage.plainText(), QStringLiteral("7"));
    // Starting from again, the current stored row, the same correction is accepted.
    procs::savePayRow(c, row, again);
    QVERIFY(
        find(procs::sp_gongzitongji(c, 1, month(5), std::nullopt), QStringLiteral("E1"))->edited);
    // A row that is gone is not written.
    row.pmonth = 6;
    // June was never computed, so there is no row to update and the save is refused.
    try {
        procs::savePayRow(c, row);
        QFAIL("saved a row that does not exist");
    } catch (const db::DbError& e) {
        QCOMPARE(e.code(), db::ErrorCode::Refused);
        QCOMPARE(e.message(), QStringLiteral("该工资记录已不存在"));
    }
}

void TestPaySheet::aFailedCorrectionChangesNothing()
{
    piece(QStringLiteral("E1"), QStringLiteral("2025-05-01"), QStringLiteral("1"), 10);
    compute(month(5));
    Connection& c = Connection::main();
    PayRow row = signsRow();
    row.personnelid = QStringLiteral("E1");
    row.pyear = 2025;
    row.pmonth = 5;
    // Failing the update must leave the stored row unmarked and with its computed total of 10.00.
    db::setStatementHook([](const QString& sql) {
        if (sql.startsWith(QLatin1String("UPDATE gongzibiao")))
            throw db::DbError(QStringLiteral("磁盘已满"), db::ErrorCode::Other);
    });
    QVERIFY_THROWS_EXCEPTION(db::DbError, procs::savePayRow(c, row));
    db::setStatementHook({});
    const PayRow* e1 = nullptr;
    const QList<PayRow> stored = procs::sp_gongzitongji(c, 1, month(5), std::nullopt);
    e1 = find(stored, QStringLiteral("E1"));
    QVERIFY(e1);
    QVERIFY(!e1->edited);
    QCOMPARE(e1->TOTAL.toString(2), QStringLiteral("10.00"));
}

void TestPaySheet::twoWorkstationsComputeTheSameMonth()
{
    // Another workstation computes the month just as this one begins to: each replaces the
    // month in turn, nobody is stored twice and neither gets an error.
    Connection other(QStringLiteral("other"));
    QString error;
    // The second connection reuses this test's connection string, so both sessions work on the
    // same database.
    QVERIFY(other.open(*db::parseConnectionString(connection_, QString()).settings, &error));
    piece(QStringLiteral("E1"), QStringLiteral("2025-05-01"), QStringLiteral("1"), 10);
    bool raced = false;
    // Both connections share this hook. raced is set before the nested run, whose own BEGIN would
    // otherwise enter this branch again and recurse.
    db::setStatementHook([&](const QString& sql) {
        if (raced || !sql.startsWith(QLatin1String("BEGIN"))) return;
        raced = true;
        procs::sp_gongzitongji(other, 0, month(5), std::nullopt);
    });
    compute(month(5));
    db::setStatementHook({});
    QVERIFY(raced);
    // After both runs the month still holds each employee exactly once.
    QCOMPARE(storedRows(2025, 5),
             (QStringList{"E1 " + kSewing, "E2 " + kSewing, "E3 " + kCutting}));
    // A later department run from the other connection replaces D1's rows only, leaving three.
    procs::sp_gongzitongji(other, 0, month(5), QStringLiteral("D1"));
    QCOMPARE(storedRows(2025, 5),
             (QStringList{"E1 " + kSewing, "E2 " + kSewing, "E3 " + kCutting}));
    other.close();
}

// ---------------------------------------------------------------------------------------------
// Screens and prints.

void TestPaySheet::theMonthChoiceShowsItsPeriod_data()
{
    QTest::addColumn<int>("setdate");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("status");
    // setdate is the closing day. January 2005 with day 26 runs from 2004-12-26 to 2005-1-26. With
    // day 30, March's period starts on February's last day, 2005-2-28, as in
    // closingDaysAtTheMonthsEnd.
    QTest::newRow("January") << 26 << "2005" << 1 << "统计时间从 2004-12-26 到 2005-1-26";
    QTest::newRow("a closing day past February's end")
        << 30 << "2005" << 3 << "统计时间从 2005-2-28 到 2005-3-30";
}

void TestPaySheet::theMonthChoiceShowsItsPeriod()
{
    QFETCH(int, setdate);
    QFETCH(QString, year);
    QFETCH(int, month);
    QFETCH(QString, status);
    Query(QStringLiteral("UPDATE sysInfo SET setdate = :d"))
        .bind(QStringLiteral(":d"), setdate)
        .exec();
    payroll::Tgongzireprotfrm screen;
    // Index month − 1 selects the month in the box.
    screen.monthBox()->setCurrentIndex(month - 1);
    screen.yearBox()->setCurrentText(year);
    QCOMPARE(screen.statusLine()->text(), status);
    // A year that is not one changes nothing.
    screen.yearBox()->setCurrentText(QStringLiteral("20x5"));
    QCOMPARE(screen.statusLine()->text(), status);
    // period() is empty while the year cannot be read.
    QVERIFY(!screen.period());
}

void TestPaySheet::aMonthNeverComputedIsComputedAtOnce()
{
    Query(QStringLiteral("UPDATE sysInfo SET setdate = 25")).exec();
    piece(QStringLiteral("E1"), QStringLiteral("2025-05-01"), QStringLiteral("2"), 5);
    FakeMessages fake;
    // confirm on a month with nothing stored computes it at once, shows no message and returns the
    // new sheet, which the test takes over with unique_ptr.
    auto* choice = new payroll::Tgongzireprotfrm;
    choice->yearBox()->setCurrentText(QStringLiteral("2025"));
    choice->monthBox()->setCurrentIndex(4);
    payroll::Tgzreportfrm* sheet = choice->confirm();
    QVERIFY(sheet);
    std::unique_ptr<QWidget> owned(sheet);
    QCOMPARE(fake.texts(), QStringList{});
    QCOMPARE(numbers(sheet->rows()), (QStringList{"E1", "E2", "E3"}));
    QCOMPARE(sheet->startLabel()->text(), QStringLiteral("2025-4-25"));
    QCOMPARE(sheet->endLabel()->text(), QStringLiteral("2025-5-25"));
    QCOMPARE(sheet->grid()->model()->rowCount(), 3);
    // The footer sums TOTAL over the rows: E1's 2 × 5 = 10.00.
    QCOMPARE(sheet->footer()->text(), QStringLiteral("实发工资合计：￥10.00"));
    // A period without any attendance slot shows this warning.
    QCOMPARE(sheet->warning()->text(),
             QStringLiteral("统计期间没有考勤记录，加班补贴、全勤奖和旷工未按考勤计算"));
    // Once stored, the month is read back as corrected, not computed again.
    PayRow corrected = sheet->rows().first();
    corrected.wage = money(QStringLiteral("1234.5"));
    procs::savePayRow(Connection::main(), corrected);
    auto* again = new payroll::Tgongzireprotfrm;
    again->yearBox()->setCurrentText(QStringLiteral("2025"));
    again->monthBox()->setCurrentIndex(4);
    std::unique_ptr<QWidget> second(again->confirm());
    auto* sheet2 = qobject_cast<payroll::Tgzreportfrm*>(second.get());
    QVERIFY(sheet2);
    QCOMPARE(sheet2->rows().first().TOTAL.toString(2), QStringLiteral("1234.50"));
    QCOMPARE(sheet2->footer()->text(), QStringLiteral("实发工资合计：￥1,234.50"));
    QVERIFY(!sheet2->warning()->text().isEmpty());
    // With attendance processed for a day of the period there is nothing to warn of.
    slot(QStringLiteral("E1"), QDate(2025, 5, 25), 1, 480, false, false);
    sheet2->leftEmployees();
    QCOMPARE(sheet2->rows().size(), 0);
    QCOMPARE(sheet2->warning()->text(), QString());
}

void TestPaySheet::findingNeedsADepartment()
{
    compute(month(5));
    FakeMessages fake;
    payroll::Tgzreportfrm sheet(month(5));
    // find with no department chosen shows a message and loads nothing.
    sheet.find();
    QCOMPARE(fake.texts(), QStringList{"请选怎部门名称"});
    QCOMPARE(sheet.rows().size(), 0);
    sheet.deptBox()->setCurrentIndex(sheet.deptBox()->findText(kCutting));
    sheet.find();
    QCOMPARE(numbers(sheet.rows()), QStringList{"E3"});
    // A failure keeps the rows shown.
    db::setStatementHook([](const QString& sql) {
        if (sql.contains(QLatin1String("FROM gongzibiao")))
            throw db::DbError(QStringLiteral("连接中断"), db::ErrorCode::Other);
    });
    fake.clear();
    sheet.find();
    db::setStatementHook({});
    QCOMPARE(fake.shown.size(), 1);
    QCOMPARE(numbers(sheet.rows()), QStringList{"E3"});
    QCOMPARE(sheet.grid()->model()->rowCount(), 1);
}

void TestPaySheet::recomputingNamesTheCorrections_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("total");  // E1's after the answer
    // answer is the reply to the confirmation. 1860.50 is signsRow's TOTAL, kept by answering No;
    // 0.00 is what a new run gives E1.
    QTest::newRow("No keeps the correction") << false << "1860.50";
    QTest::newRow("Yes replaces it") << true << "0.00";
}

void TestPaySheet::recomputingNamesTheCorrections()
{
    QFETCH(bool, answer);
    QFETCH(QString, total);
    compute(month(5));
    PayRow row = signsRow();
    row.personnelid = QStringLiteral("E1");
    row.pyear = 2025;
    row.pmonth = 5;
    // One corrected row, so the question names 1 correction.
    procs::savePayRow(Connection::main(), row);
    FakeMessages fake;
    fake.answers = {answer};
    payroll::Tgzreportfrm sheet(month(5));
    sheet.recompute();
    QCOMPARE(fake.texts(),
             QStringList{"重新统计将按统计期间的数据重新计算并保存工资表。已用工资单修改更正的 1 "
                         "条记录将被重新计算的数据替换，是否继续？"});
    const QList<PayRow> stored =
        procs::sp_gongzitongji(Connection::main(), 1, month(5), std::nullopt);
    QCOMPARE(find(stored, QStringLiteral("E1"))->TOTAL.toString(2), total);
    QCOMPARE(procs::editedRows(Connection::main(), 2025, 5), answer ? 0 : 1);
    // After No the sheet loads nothing; after Yes it shows the three recomputed rows.
    QCOMPARE(sheet.rows().size(), answer ? 3 : 0);
    // Without corrections the question does not mention them.
    if (answer) {
        fake.clear();
        fake.answers = {false};
        sheet.recompute();
        QCOMPARE(fake.texts(),
                 QStringList{"重新统计将按统计期间的数据重新计算并保存工资表。是否继续？"});
    }
}

void TestPaySheet::theCorrectionDialogKeepsTheTotals()
{
    compute(month(5));
    PayRow row = procs::sp_gongzitongji(Connection::main(), 1, month(5), std::nullopt).first();
    FakeMessages fake;
    payroll::Teditwagefrm dialog(row);
    // Both totals are read-only, and the department box is empty for this row.
    QVERIFY(dialog.field(QStringLiteral("共计工资"))->isReadOnly());
    QVERIFY(dialog.field(QStringLiteral("实发工资"))->isReadOnly());
    QVERIFY(dialog.field(QStringLiteral("部门名称"))->text().isEmpty());
    // signsRow's amounts are typed one box at a time. leaveAmount, as when focus leaves a box,
    // recalculates both totals, which end at 2020.5 and 1860.5.
    const QList<std::pair<const char*, const char*>> typed{
        {"底    薪", "800"}, {"计件工资", "1200.5"}, {"全 勤 奖", "50"}, {"旷   工", "-30"},
        {"餐   费", "90"},   {"住宿费", "40"},       {"管理费", "10"},   {"奖   罚", "-20"}};
    for (const auto& [caption, text] : typed) {
        QLineEdit* box = dialog.field(QString::fromUtf8(caption));
        QVERIFY2(box, caption);
        box->setText(QString::fromUtf8(text));
        dialog.leaveAmount(box);
    }
    QCOMPARE(dialog.field(QStringLiteral("共计工资"))->text(), QStringLiteral("2020.5"));
    QCOMPARE(dialog.field(QStringLiteral("实发工资"))->text(), QStringLiteral("1860.5"));
    // The late-night allowance counts; a non-number is refused and emptied.
    QLineEdit* yecan = dialog.field(QStringLiteral("夜餐补贴"));
    // 12 in the late-night box raises gjgongzi to 2032.5.
    yecan->setText(QStringLiteral("12"));
    dialog.leaveAmount(yecan);
    QCOMPARE(dialog.field(QStringLiteral("共计工资"))->text(), QStringLiteral("2032.5"));
    // 'abc' shows one message and empties the box, and the totals fall back to 1860.5 as if the
    // allowance were zero.
    yecan->setText(QStringLiteral("abc"));
    dialog.leaveAmount(yecan);
    QCOMPARE(fake.texts(), QStringList{"输入的不是数字类型"});
    QCOMPARE(yecan->text(), QString());
    QCOMPARE(dialog.field(QStringLiteral("实发工资"))->text(), QStringLiteral("1860.5"));
    // save reports success and saved() turns true; the stored row is then marked edited with TOTAL
    // 1860.5.
    QVERIFY(dialog.save());
    QVERIFY(dialog.saved());
    const PayRow* e1 = find(procs::sp_gongzitongji(Connection::main(), 1, month(5), std::nullopt),
                            row.personnelid);
    QVERIFY(e1);
    QVERIFY(e1->edited);
    QCOMPARE(e1->TOTAL.plainText(), QStringLiteral("1860.5"));

    // More places are rounded to the cent in the box as in the row; typing after the save and
    // then closing does not reach the pay sheet: it gets the row as stored.
    QLineEdit* basic = dialog.field(QStringLiteral("底    薪"));
    // 900.005 rounds up to 900.01, both in the box and in row().
    basic->setText(QStringLiteral("900.005"));
    dialog.leaveAmount(basic);
    QCOMPARE(basic->text(), QStringLiteral("900.01"));
    QCOMPARE(dialog.row().underwage.plainText(), QStringLiteral("900.01"));
    // savedRow() still holds what was saved: base pay 800 and TOTAL 1860.5.
    QCOMPARE(dialog.savedRow().underwage.plainText(), QStringLiteral("800"));
    QCOMPARE(dialog.savedRow().TOTAL.plainText(), QStringLiteral("1860.5"));
    QVERIFY(dialog.savedRow().edited);
}

void TestPaySheet::aFailedSaveInTheDialogChangesNothing()
{
    compute(month(5));
    PayRow row = procs::sp_gongzitongji(Connection::main(), 1, month(5), std::nullopt).first();
    FakeMessages fake;
    payroll::Teditwagefrm dialog(row);
    QLineEdit* box = dialog.field(QStringLiteral("计件工资"));
    box->setText(QStringLiteral("99"));
    dialog.leaveAmount(box);
    // The dialog's update fails. save returns false, shows one message and leaves saved() false,
    // and the stored row keeps wage 0 and no edited mark.
    db::setStatementHook([](const QString& sql) {
        if (sql.startsWith(QLatin1String("UPDATE gongzibiao")))
            throw db::DbError(QStringLiteral("磁盘已满"), db::ErrorCode::Other);
    });
    QVERIFY(!dialog.save());
    db::setStatementHook({});
    QCOMPARE(fake.shown.size(), 1);
    QVERIFY(!dialog.saved());
    const PayRow* stored = find(
        procs::sp_gongzitongji(Connection::main(), 1, month(5), std::nullopt), row.personnelid);
    QVERIFY(stored);
    QVERIFY(!stored->edited);
    QCOMPARE(stored->wage, Money());
}

void TestPaySheet::sheetPrintsAddUp_data()
{
    // second selects the second print layout; the expected captions show which optional columns
    // appear.
    QTest::addColumn<bool>("second");
    QTest::addColumn<QString>("gaowen");  // of the first row
    QTest::addColumn<QString>("underwage");
    QTest::addColumn<QStringList>("captions");
    const QString head = QStringLiteral("员工编号,员工名");
    const QString tail =
        QStringLiteral("年终奖,共计工资,餐   费,住宿费,管理费,罚 款,实发工资,签     名");
    // In the first layout the base-pay column appears only when a row has base pay, while the heat
    // column appears even when every row has zero heat allowance.
    QTest::newRow("打 印") << false << "50"
                           << "0"
                           << (head +
                               QStringLiteral(",计件工资,时 薪,全勤奖,夜餐补贴,加班补贴,旷 "
                                              "工,提  成,高温补贴,") +
                               tail)
                                  .split(QLatin1Char(','));
    QTest::newRow("打 印 with a base pay") << false << "0"
                                           << "800"
                                           << (head +
                                               QStringLiteral(",底   薪,计件工资,时 薪,全勤奖,"
                                                              "夜餐补贴,加班补贴,旷 工,提  成,"
                                                              "高温补贴,") +
                                               tail)
                                                  .split(QLatin1Char(','));
    // In the second layout the heat column appears only when a row has a heat allowance.
    QTest::newRow("打印二") << true << "0"
                            << "800"
                            << (head +
                                QStringLiteral(",底   薪,计件工资,时 薪,全勤奖,夜餐补贴,加班补"
                                               "贴,旷 工,提  成,") +
                                tail)
                                   .split(QLatin1Char(','));
    QTest::newRow("打印二 with a heat allowance")
        << true << "50"
        << "800"
        << (head +
            QStringLiteral(",底   薪,计件工资,时 薪,全勤奖,夜餐补贴,加班补贴,旷 工,提  成,"
                           "高温补贴,") +
            tail)
               .split(QLatin1Char(','));
}

void TestPaySheet::sheetPrintsAddUp()
{
    QFETCH(bool, second);
    QFETCH(QString, gaowen);
    QFETCH(QString, underwage);
    QFETCH(QStringList, captions);
    PayRow a = signsRow();
    a.personnelid = QStringLiteral("E1");
    a.personnelname = QStringLiteral("甲");
    a.underwage = money(underwage);
    a.gaowen = money(gaowen);
    a.yecan = money(QStringLiteral("0.35"));
    a.outwage = money(QStringLiteral("22.5"));
    procs::settleTotals(a);
    PayRow b;
    b.personnelid = QStringLiteral("E2");
    b.personnelname = QStringLiteral("乙");
    b.wage = money(QStringLiteral("0.01"));
    b.fire = money(QStringLiteral("-20"));
    procs::settleTotals(b);
    // The company name and the print date go into the report. Its columns are checked by caption,
    // and each amount column is checked to add up.
    const report::ListReport r =
        payroll::sheetReport({a, b}, second, QStringLiteral("某服装厂"), QDate(2025, 5, 26));
    QStringList got;
    for (const report::ListColumn& c : r.columns) got << c.caption;
    QCOMPARE(got, captions);
    QCOMPARE(r.title, QStringLiteral("员工工资报表"));
    QVERIFY(r.landscape);
    QCOMPARE(r.rows.size(), 3);
    QCOMPARE(r.rows.last().first(), QStringLiteral("合计"));
    // Each printed sum is the sum of its printed rows.
    for (int k = 2; k < captions.size() - 1; ++k) {
        // Columns 0 and 1 are number and name and the last one is the signature, so only the
        // columns between them are summed. Each printed sum must equal the sum of the two printed
        // row values.
        Money sum;
        for (int row = 0; row < 2; ++row) sum += money(r.rows[row][k]);
        QCOMPARE(money(r.rows.last()[k]), sum);
    }
    QCOMPARE(r.footerLines, QStringList{"制单人：\t审核："});
}

void TestPaySheet::coverAndSlip()
{
    PayRow row = signsRow();
    row.personnelid = QStringLiteral("E1");
    row.personnelname = QStringLiteral("张三");
    procs::settleTotals(row);
    const report::Document cover = payroll::coverPage(row);
    // Cover and slip are both 216 × 146 mm. Every text on the cover sits in one column, 148 mm
    // from the left and 60 mm wide.
    QCOMPARE(cover.paperMm, QSizeF(216, 146));
    QCOMPARE(cover.pages.size(), 1);
    // The cover's texts in order, starting with the name, with the amounts to two places and
    // ending with TOTAL 1860.50.
    QCOMPARE(cover.pages.first().texts(), (QStringList{"张三", "2000.50", "0.00", "50.00", "90.00",
                                                       "40.00", "10.00", "-20.00", "1860.50"}));
    for (const report::Item& item : cover.pages.first().items) {
        QCOMPARE(item.rect.left(), 148.0);
        QCOMPARE(item.rect.width(), 60.0);
    }

    QList<procs::PieceLine> lines;
    // Bill numbers count up from 1, and each line's total is price × amount kept unrounded: 0.0125
    // × 3 = 0.0375. The slip's sum is 3.55 + 0.0375 + 6 = 9.5875.
    for (const auto& [price, amount] : {std::pair{"0.355", 10}, {"0.0125", 3}, {"1.2", 5}}) {
        procs::PieceLine l;
        l.bill = int(lines.size()) + 1;
        l.price = money(QString::fromLatin1(price));
        l.amount = amount;
        l.total = l.price * amount;
        lines << l;
    }
    const report::Document slip = payroll::pieceSlip(row, lines);
    QCOMPARE(slip.paperMm, QSizeF(216, 146));
    QCOMPARE(slip.pages.size(), 1);
    const QStringList texts = slip.pages.first().texts();
    for (const char* total : {"3.55", "0.0375", "6.00"})
        QVERIFY2(texts.contains(QString::fromLatin1(total)), total);
    QVERIFY(texts.contains(QStringLiteral("计件合计：9.5875")));
    QCOMPARE(texts.count(QStringLiteral("实发工资：1860.50")),
             2);  // under the heading and at the foot
    // A long slip fills the left column, then the right one, then a page more; only the last
    // page carries the sum of all lines.
    QList<procs::PieceLine> many;
    // Three more lines than one page holds force a second page.
    const int count = payroll::slipLinesPerPage() + 3;
    for (int i = 0; i < count; ++i) {
        procs::PieceLine l;
        l.bill = 1000 + i;
        l.price = money(QStringLiteral("0.0125"));
        l.amount = 1;
        l.total = l.price;
        many << l;
    }
    const report::Document longSlip = payroll::pieceSlip(row, many);
    QCOMPARE(longSlip.pages.size(), 2);
    const auto xOf = [&](int page, const QString& text) {
        for (const report::Item& item : longSlip.pages[page].items)
            if (item.text == text) return item.rect.left();
        return -1.0;
    };
    QVERIFY(xOf(0, QStringLiteral("1000")) < xOf(0, QString::number(1000 + count / 2)));
    // The last line is on the second page; xOf gives −1 when a text is not on the page.
    QVERIFY(xOf(1, QString::number(1000 + count - 1)) >= 0);
    // The sum of all lines, 0.0125 × count, is missing from the first page and present on the
    // last.
    QVERIFY(!longSlip.pages[0].texts().contains(
        QStringLiteral("计件合计：%1")
            .arg(payroll::amountText(money(QStringLiteral("0.0125")) * count))));
    QVERIFY(longSlip.pages[1].texts().contains(
        QStringLiteral("计件合计：%1")
            .arg(payroll::amountText(money(QStringLiteral("0.0125")) * count))));
    QCOMPARE(procs::yuan(row.TOTAL), QStringLiteral("￥1,860.50"));
}

void TestPaySheet::screensAreRegistered()
{
    // After registerScreens, the month choice screen can be looked up by its class name.
    payroll::registerScreens();
    QVERIFY(screens::isRegistered(QStringLiteral("Tgongzireprotfrm")));
}

QTEST_MAIN(TestPaySheet)
#include "tst_paysheet.moc"
