// The canteen and the dormitory: the meal count (which punches are meals, whose, which meal and
// which day, priced exactly), the meal query screen with its print, the meal settings screen
// that writes its four rows together, and the monthly utilities with one row per month.

#include "../common/xlsxreadback.h"
#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/editcontroller.h"
#include "common/listreport.h"
#include "common/recordset.h"
#include "common/screenkit.h"
#include "common/screenregistry.h"
#include "payroll/fanmanage.h"
#include "payroll/payrollscreens.h"
#include "payroll/shoufan.h"
#include "payroll/ygshuidian.h"
#include "server/mealprocs.h"
#include "server/punchprocs.h"
#include "support/fakemessages.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

#include <memory>

using db::Connection;
using db::Query;
using payroll::Tfanmanagefrm;
using payroll::Tshoufanfrm;
using payroll::Tygshuidianfrm;
using procs::MealRow;

namespace {

// The first character orders the departments alike on both engines.
const QString kSewing = QStringLiteral("A车缝部");
const QString kCutting = QStringLiteral("B裁床部");
const QDate kFirst(2026, 3, 1);
const QDate kLast(2026, 3, 31);
const QString kDuplicate = QStringLiteral("该月份的数据以及重复录入，请重新输入");

// A punch "CARD yyyy-MM-dd HH:mm:ss CLOCK" stored as a clock reading stores it.
void punch(const QString& line)
{
    // The line must split into exactly four space-separated parts: card, date, time and clock. The
    // clock stays text, so "03", "100" and "01" reach the stored procedure as written.
    const QStringList parts = line.split(QLatin1Char(' '));
    QCOMPARE(parts.size(), 4);
    // The date and time are joined back into one text value. Any outcome other than Stored fails
    // the calling test at once, so every punch a test relies on is known to be in the database.
    const procs::PunchOutcome stored = procs::SP_insertkaoqin(
        Connection::main(), parts[0], parts[1] + QLatin1Char(' ') + parts[2], parts[3]);
    QCOMPARE(int(stored), int(procs::PunchOutcome::Stored));
}

// "4=22:00-01:00" sets meal 4's window.
void setWindow(const QString& setting)
{
    // Splitting on either '=' or '-' turns "4=22:00-01:00" into "4", "22:00" and "01:00". The
    // times contain only ':', so a well-formed setting always yields three parts.
    const QStringList parts = setting.split(QRegularExpression(QStringLiteral("[=-]")));
    QCOMPARE(parts.size(), 3);
    // The times are written as text into the shoufan row with that id; the price column is left as
    // seeded.
    Query(QStringLiteral("UPDATE shoufan SET begtime = :b, endtime = :e WHERE id = :i"))
        .bind(QStringLiteral(":b"), parts[1])
        .bind(QStringLiteral(":e"), parts[2])
        .bind(QStringLiteral(":i"), parts[0].toInt())
        .exec();
}

// "E1 b l s n": the employee and the four counts.
QStringList counts(const QList<MealRow>& rows)
{
    // Rows keep the order the procedure returned them in, so each expected list also checks the
    // employee order.
    QStringList texts;
    for (const MealRow& r : rows)
        texts << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(r.personnelid)
                     .arg(r.count[0])
                     .arg(r.count[1])
                     .arg(r.count[2])
                     .arg(r.count[3]);
    return texts;
}

// Runs a single-value query, normally a count(*), and returns it as an int.
int rowsOf(const QString& sql)
{
    return Query(sql).scalar().toInt();
}

// Lists the water charge of each stored month as "year-month amount" with two decimals, in year
// and month order. For example, 2026, 3, 10 becomes "2026-3 10.00"; the month is not zero-padded.
QStringList utilityRows()
{
    QStringList rows;
    Query q(QStringLiteral("SELECT Pyear, Pmonth, shuifei FROM shuidian ORDER BY Pyear, Pmonth"));
    q.exec();
    while (q.next())
        rows << QStringLiteral("%1-%2 %3")
                    .arg(q.value(0).toInt())
                    .arg(q.value(1).toInt())
                    .arg(Money::fromVariant(q.value(2)).toString(2));
    return rows;
}

// Lists every meal window as "id begin-end price", for example "2 11:00-13:00 3.36", ordered by id
// so meal 1 comes first.
QStringList mealSettings()
{
    QStringList rows;
    Query q(QStringLiteral("SELECT id, begtime, endtime, cmoney FROM shoufan ORDER BY id"));
    q.exec();
    while (q.next())
        rows << QStringLiteral("%1 %2-%3 %4")
                    .arg(q.value(0).toInt())
                    .arg(q.value(1).toString(), q.value(2).toString(),
                         Money::fromVariant(q.value(3)).toString(2));
    return rows;
}

// The water charge is bound as text such as "0.1", so the database converts it to its stored
// amount.
void addUtility(int year, int month, const QString& water)
{
    Query(QStringLiteral("INSERT INTO shuidian(Pyear, Pmonth, shuifei) VALUES(:y, :m, :w)"))
        .bind(QStringLiteral(":y"), year)
        .bind(QStringLiteral(":m"), month)
        .bind(QStringLiteral(":w"), water)
        .exec();
}

// Types a month into the utility screen's entry panel.
void typeUtility(Tygshuidianfrm& screen, const QString& year, int month, const QString& water)
{
    // The month is chosen by index month - 1, so month 3 selects index 2 and month 5 selects index
    // 4. Only the water box is filled; the other amount boxes keep whatever they hold.
    screen.yearBox()->setEditText(year);
    screen.monthBox()->setCurrentIndex(month - 1);
    screen.box(QStringLiteral("shuifei"))->setText(water);
}

}  // namespace

// Each slot below runs once for every engine row that initTestCase_data adds, against a database
// that init creates fresh.
class TestCanteen : public QObject {
    Q_OBJECT
private slots:
    // Global data rows make QtTest run the whole test case once for each database engine.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    // The meal count.
    void mealsAreCounted_data();
    void mealsAreCounted();
    void aPassedCardCountsForEachHolder();
    void manualPunchesAreNoMeals();
    void withoutACanteenClockNoMeals();
    void scopesChooseTheEmployees_data();
    void scopesChooseTheEmployees();
    void anUnknownScopeIsRefused();
    void pricesAreExact();

    // The meal query screen.
    void mealQueryNeedsItsKey_data();
    void mealQueryNeedsItsKey();
    void mealQueryListsAndPrints();

    // The meal settings screen.
    void mealSettingsAreShown();
    void mealSettingsAreSavedTogether_data();
    void mealSettingsAreSavedTogether();

    // The utilities screen.
    void utilitiesAreListedByYearThenLatestMonth();
    void aMonthIsEnteredOnce_data();
    void aMonthIsEnteredOnce();
    void utilitiesWithoutAmountsAreNotSaved();
    void utilityAmountsAreChecked_data();
    void utilityAmountsAreChecked();
    void deletingAUtilityRowAsks_data();
    void deletingAUtilityRowAsks();

    void screensAreRegistered();

private:
    // Holds the connection string of this test's fresh database; the race case opens a second
    // connection from it.
    QString connection_;
};

// Every test starts on a new database. Nothing written by one test reaches the next, and the
// seeded meal windows and zero prices are always the starting point.
void TestCanteen::init()
{
    QString why;
    // Without a reachable test database every test is skipped, with the reason, rather than
    // failed.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    connection_ = testdb::freshDatabase();
    QVERIFY(db::TryConnect(connection_, QString()));
    Query(QStringLiteral("INSERT INTO dept(deptid, deptname) VALUES('D1', :a), ('D2', :b)"))
        .bind(QStringLiteral(":a"), kSewing)
        .bind(QStringLiteral(":b"), kCutting)
        .exec();
    // Each employee gets a card, and the department id follows from the name: sewing is D1,
    // anything else is D2.
    const auto add = [](const char* number, const char* name, const QString& dept,
                        const char* card) {
        testseed::employee({.number = QString::fromUtf8(number),
                            .name = QString::fromUtf8(name),
                            .dept = dept,
                            .deptId = dept == kSewing ? QStringLiteral("D1") : QStringLiteral("D2"),
                            .card = QString::fromUtf8(card)});
    };
    add("E1", "张三", kSewing, "K1");
    add("E2", "李四", kSewing, "K2");
    add("E3", "王五", kCutting, "K3");
    // Two canteen clocks (one numbered past two digits) and the gate.
    Query(QStringLiteral("INSERT INTO kaname(kanumber, kaname, shoufan) VALUES (3, '食堂卡钟', 1), "
                         "(100, '二号食堂', 1), (1, '大门', 0)"))
        .exec();
}

// A failing check returns from the test early and can skip a test's own reset of the statement
// hook. Clearing it here keeps a throwing hook from reaching the next test.
void TestCanteen::cleanup()
{
    db::setStatementHook({});
}

// ---------------------------------------------------------------------------------------------
// The meal count.

void TestCanteen::mealsAreCounted_data()
{
    // Each entry is a setWindow setting applied before the punches, such as "3=12:30-19:00".
    QTest::addColumn<QStringList>("windows");  // changes of the seeded windows
    QTest::addColumn<QStringList>("punches");
    QTest::addColumn<QStringList>("expected");  // "E1 breakfasts lunches dinners snacks"

    // An empty expected list means no employee gets a row at all, not a row of zeros.
    const QStringList none;
    // The window's first and last minute are whole.
    QTest::newRow("a second before the window")
        << none << QStringList{"K1 2026-03-02 10:59:59 03"} << none;
    QTest::newRow("the window's first second")
        << none << QStringList{"K1 2026-03-02 11:00:00 03"} << QStringList{"E1 0 1 0 0"};
    QTest::newRow("inside the window's last minute")
        << none << QStringList{"K1 2026-03-02 13:00:59 03"} << QStringList{"E1 0 1 0 0"};
    QTest::newRow("the minute after the window")
        << none << QStringList{"K1 2026-03-02 13:01:00 03"} << none;
    // One meal of a kind a day.
    QTest::newRow("two punches in one lunch")
        << none << QStringList{"K1 2026-03-02 11:05:00 03", "K1 2026-03-02 12:30:00 03"}
        << QStringList{"E1 0 1 0 0"};
    QTest::newRow("lunch on two days")
        << none << QStringList{"K1 2026-03-02 11:05:00 03", "K1 2026-03-03 11:05:00 03"}
        << QStringList{"E1 0 2 0 0"};
    // The four punches fall in the seeded breakfast (06:30-08:30), lunch, dinner (17:00-19:00) and
    // snack (22:00-23:59) windows.
    QTest::newRow("every meal of a day")
        << none
        << QStringList{"K1 2026-03-02 07:00:00 03", "K1 2026-03-02 12:00:00 03",
                       "K1 2026-03-02 18:00:00 03", "K1 2026-03-02 22:30:00 03"}
        << QStringList{"E1 1 1 1 1"};
    // Which clocks are the canteen's.
    QTest::newRow("the gate clock") << none << QStringList{"K1 2026-03-02 11:05:00 01"} << none;
    // Clock 100 is a canteen clock, so a three-digit clock number must still match its row.
    QTest::newRow("a canteen clock numbered 100")
        << none << QStringList{"K1 2026-03-02 11:05:00 100"} << QStringList{"E1 0 1 0 0"};
    // The period, by the day of the meal.
    QTest::newRow("the period's last day")
        << none << QStringList{"K1 2026-03-31 12:59:00 03"} << QStringList{"E1 0 1 0 0"};
    QTest::newRow("the day before the period")
        << none << QStringList{"K1 2026-02-28 12:00:00 03"} << none;
    QTest::newRow("the day after the period")
        << none << QStringList{"K1 2026-04-01 07:00:00 03"} << none;
    // A window over midnight: after midnight is the day before's meal.
    const QStringList night = {"4=22:00-01:00"};
    // With the snack window set to 22:00-01:00, a punch at 00:30 on the 11th is the snack of the
    // 10th. A punch at 23:00 on the 10th joins it as that same single snack.
    QTest::newRow("a snack after midnight")
        << night << QStringList{"K1 2026-03-11 00:30:00 03"} << QStringList{"E1 0 0 0 1"};
    QTest::newRow("a snack before and after midnight is one")
        << night << QStringList{"K1 2026-03-10 23:00:00 03", "K1 2026-03-11 00:30:00 03"}
        << QStringList{"E1 0 0 0 1"};
    QTest::newRow("the snack in the last minute after midnight")
        << night << QStringList{"K1 2026-03-11 01:00:59 03"} << QStringList{"E1 0 0 0 1"};
    QTest::newRow("after the snack's last minute")
        << night << QStringList{"K1 2026-03-11 01:01:00 03"} << none;
    // The meal day decides membership. 00:30 on 1 April is the snack of 31 March and counts, while
    // 00:30 on 1 March is the snack of 28 February and is outside the period.
    QTest::newRow("the snack after the period's last midnight")
        << night << QStringList{"K1 2026-04-01 00:30:00 03"} << QStringList{"E1 0 0 0 1"};
    QTest::newRow("the snack after the midnight the period starts with")
        << night << QStringList{"K1 2026-03-01 00:30:00 03"} << none;
    // Overlapping windows: the lower meal only.
    const QStringList overlap = {"3=12:30-19:00"};
    QTest::newRow("a punch in lunch and dinner")
        << overlap << QStringList{"K1 2026-03-02 12:45:00 03"} << QStringList{"E1 0 1 0 0"};
    QTest::newRow("lunch, then dinner in the overlap")
        << overlap << QStringList{"K1 2026-03-02 11:30:00 03", "K1 2026-03-02 12:45:00 03"}
        << QStringList{"E1 0 1 0 0"};
    QTest::newRow("dinner after the overlap")
        << overlap << QStringList{"K1 2026-03-02 11:30:00 03", "K1 2026-03-02 13:30:00 03"}
        << QStringList{"E1 0 1 1 0"};
    // Breakfast 00:30-08:30 and the snack 22:00-01:00 both cover 00:45 on the 11th. The lower
    // meal, breakfast, takes it, so no snack is counted for the 10th.
    QTest::newRow("breakfast over midnight before the snack's end")
        << QStringList{"4=22:00-01:00", "1=00:30-08:30"} << QStringList{"K1 2026-03-11 00:45:00 03"}
        << QStringList{"E1 1 0 0 0"};
}

// Windows are changed before the punches are stored, and the count then covers everyone in March.
// The work table tempshoufan must hold exactly one row per listed employee.
void TestCanteen::mealsAreCounted()
{
    QFETCH(QStringList, windows);
    QFETCH(QStringList, punches);
    QFETCH(QStringList, expected);

    for (const QString& w : windows) setWindow(w);
    for (const QString& p : punches) punch(p);
    const QList<MealRow> rows =
        procs::SP_shoufantangji(Connection::main(), procs::MealsOfEveryone, "d", kFirst, kLast);
    QCOMPARE(counts(rows), expected);
    QCOMPARE(rowsOf(QStringLiteral("SELECT count(*) FROM tempshoufan")), int(expected.size()));
}

// The card history decides whose meal a punch is. Punches before noon on the 10th belong to E1,
// and the punch at exactly 12:00:00 already belongs to E2. That gives E1 lunches on the 9th and
// 10th, and E2 a lunch on the 10th.
void TestCanteen::aPassedCardCountsForEachHolder()
{
    // K1 goes from E1 to E2 on the 10th at noon; E2 keeps K2 as well.
    const QDateTime handover(QDate(2026, 3, 10), QTime(12, 0));
    // Closing E1's holding of K1 at the handover time; init is expected to have seeded an open
    // history row per card.
    Query(QStringLiteral("UPDATE kardhistory SET totime = :t WHERE kardNO = 'K1'"))
        .bind(QStringLiteral(":t"), handover)
        .exec();
    Query(QStringLiteral("INSERT INTO kardhistory(personnelid, kardNO, fromtime) VALUES ('E2', "
                         "'K1', :t)"))
        .bind(QStringLiteral(":t"), handover)
        .exec();
    for (const char* p :
         {"K1 2026-03-09 11:30:00 03", "K1 2026-03-10 11:59:59 03", "K1 2026-03-10 12:00:00 03",
          "K1 2026-03-11 18:00:00 03", "K2 2026-03-11 18:30:00 03"})
        punch(QString::fromUtf8(p));
    const QList<MealRow> rows =
        procs::SP_shoufantangji(Connection::main(), procs::MealsOfEveryone, "d", kFirst, kLast);
    // E2's two dinner punches on the 11th, one on each card, are one dinner.
    QCOMPARE(counts(rows), (QStringList{"E1 0 2 0 0", "E2 0 1 1 0"}));
}

// A hand-entered attendance time in kaoqinrengong falls in the lunch window but is not a canteen
// punch, so no meal results.
void TestCanteen::manualPunchesAreNoMeals()
{
    Query(QStringLiteral("INSERT INTO kaoqinrengong(personnelid, kadateTime) VALUES ('E1', :t)"))
        .bind(QStringLiteral(":t"), QDateTime(QDate(2026, 3, 2), QTime(11, 30)))
        .exec();
    QVERIFY(procs::SP_shoufantangji(Connection::main(), procs::MealsOfEveryone, "d", kFirst, kLast)
                .isEmpty());
}

void TestCanteen::withoutACanteenClockNoMeals()
{
    // The punch is stored while clock 3 is still a canteen clock; clearing every clock's flag
    // afterwards must drop it from both the result and the work table.
    punch(QStringLiteral("K1 2026-03-02 11:30:00 03"));
    Query(QStringLiteral("UPDATE kaname SET shoufan = 0")).exec();
    QVERIFY(procs::SP_shoufantangji(Connection::main(), procs::MealsOfEveryone, "d", kFirst, kLast)
                .isEmpty());
    QCOMPARE(rowsOf(QStringLiteral("SELECT count(*) FROM tempshoufan")), 0);
}

// flat picks the scope: 1 is one employee by number, 2 one department by name, and 3 everyone,
// where the name is ignored.
void TestCanteen::scopesChooseTheEmployees_data()
{
    QTest::addColumn<int>("flat");
    QTest::addColumn<QString>("pername");
    QTest::addColumn<QStringList>("expected");

    // E9 has no employee row and no punches, so the scope is valid but empty.
    QTest::newRow("one employee") << 1 << "E2" << QStringList{"E2"};
    QTest::newRow("an employee without meals") << 1 << "E9" << QStringList{};
    QTest::newRow("one department") << 2 << kSewing << QStringList{"E1", "E2"};
    QTest::newRow("another department") << 2 << kCutting << QStringList{"E3"};
    QTest::newRow("everyone, by department") << 3 << "d" << QStringList{"E1", "E2", "E3"};
    QTest::newRow("everyone, the name ignored") << 3 << kCutting << QStringList{"E1", "E2", "E3"};
}

void TestCanteen::scopesChooseTheEmployees()
{
    QFETCH(int, flat);
    QFETCH(QString, pername);
    QFETCH(QStringList, expected);

    // Punches are stored in reverse employee order, so the E1, E2, E3 order expected below cannot
    // come from insertion order.
    for (const char* p :
         {"K3 2026-03-02 11:30:00 03", "K2 2026-03-02 11:30:00 03", "K1 2026-03-02 11:30:00 03"})
        punch(QString::fromUtf8(p));
    QStringList who;
    for (const MealRow& r :
         procs::SP_shoufantangji(Connection::main(), flat, pername, kFirst, kLast)) {
        who << r.personnelid;
        // Every row must carry its employee's department name, taken from the seeded departments.
        QCOMPARE(r.deptname, r.personnelid == QLatin1String("E3") ? kCutting : kSewing);
    }
    QCOMPARE(who, expected);
    // The work table must hold the same employees as the returned rows; it is read back ordered by
    // number.
    QStringList stored;
    Query q(
        QStringLiteral("SELECT personnelid, personnelname FROM tempshoufan ORDER BY "
                       "personnelid"));
    q.exec();
    while (q.next()) stored << q.value(0).toString();
    QCOMPARE(stored, expected);
}

void TestCanteen::anUnknownScopeIsRefused()
{
    // Scope codes just below and above the valid range 1 to 3 must raise a DbError with the
    // Refused code; returning normally fails the test.
    for (const int flat : {0, 4}) {
        try {
            procs::SP_shoufantangji(Connection::main(), flat, "d", kFirst, kLast);
            QFAIL("an unknown scope must be refused");
        } catch (const db::DbError& e) {
            QCOMPARE(e.code(), db::ErrorCode::Refused);
        }
    }
}

// Unit prices become breakfast 0.1, lunch 3.35 and dinner 0.2, with the snack free. price[] holds
// count times unit price, so three breakfasts give 0.3000. The total is 0.3 + 3.35 + 0.2 + 0 =
// 3.8500, compared to four decimals so any binary rounding would show.
void TestCanteen::pricesAreExact()
{
    Query(QStringLiteral("UPDATE shoufan SET cmoney = CASE id WHEN 1 THEN 0.1 WHEN 2 THEN 3.35 "
                         "WHEN 3 THEN 0.2 ELSE 0 END"))
        .exec();
    for (const char* p :
         {"K1 2026-03-02 07:00:00 03", "K1 2026-03-03 07:00:00 03", "K1 2026-03-04 07:00:00 03",
          "K1 2026-03-02 12:00:00 03", "K1 2026-03-02 18:00:00 03", "K1 2026-03-02 23:00:00 03"})
        punch(QString::fromUtf8(p));
    const QList<MealRow> rows =
        procs::SP_shoufantangji(Connection::main(), procs::MealsOfEmployee, "E1", kFirst, kLast);
    QCOMPARE(rows.size(), 1);
    const MealRow& r = rows.first();
    QCOMPARE(r.personnelname, QStringLiteral("张三"));
    QCOMPARE(r.price[0].storageText(), QStringLiteral("0.3000"));
    QCOMPARE(r.price[1].storageText(), QStringLiteral("3.3500"));
    QCOMPARE(r.price[2].storageText(), QStringLiteral("0.2000"));
    QCOMPARE(r.price[3].storageText(), QStringLiteral("0.0000"));
    QCOMPARE(r.total.storageText(), QStringLiteral("3.8500"));
    // The work table holds the same amounts.
    Query q(QStringLiteral("SELECT breaf, breafprice, total FROM tempshoufan"));
    // breaf is the breakfast count, 3, and breafprice and total must equal the returned amounts
    // exactly.
    QVERIFY(q.exec().next());
    QCOMPARE(q.value(0).toInt(), 3);
    QCOMPARE(Money::fromVariant(q.value(1)), r.price[0]);
    QCOMPARE(Money::fromVariant(q.value(2)), r.total);
}

// ---------------------------------------------------------------------------------------------
// The meal query screen.

void TestCanteen::mealQueryNeedsItsKey_data()
{
    // kind is the index of a query kind in the screen's kind box; message is the warning it must
    // raise.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");

    QTest::newRow("an employee without a number")
        << int(Tfanmanagefrm::OneEmployee) << QStringLiteral("请输入员工编号");
    QTest::newRow("a department not chosen")
        << int(Tfanmanagefrm::OneDepartment) << QStringLiteral("请输入部门名称");
}

void TestCanteen::mealQueryNeedsItsKey()
{
    QFETCH(int, kind);
    QFETCH(QString, message);

    // FakeMessages records each message box instead of showing it, so its texts can be compared.
    FakeMessages fake;
    Tfanmanagefrm screen;
    // Opened on the department statistics of the accounting period, nothing chosen.
    QCOMPARE(screen.kindBox()->currentText(), QStringLiteral("部门统计"));
    QCOMPARE(screen.deptBox()->currentIndex(), -1);
    const Period period = AccountingPeriod();
    QCOMPARE(screen.fromBox()->date(), period.start);
    QCOMPARE(screen.toBox()->date(), period.end);

    screen.kindBox()->setCurrentIndex(kind);
    // A query missing its key returns false and shows one warning. Printing stays disabled because
    // no rows were listed.
    QVERIFY(!screen.query());
    QCOMPARE(fake.texts(), QStringList{message});
    QVERIFY(!screen.button(ListScreen::Role::Print)->isEnabled());
}

// With breakfast 0.1 and lunch 3.35, E1 has two breakfasts (0.20) and a lunch, 3.55 in all, and E2
// has one lunch, 3.35. The sewing department's footer is therefore two lunches and 3.55 + 3.35 =
// 6.90. The screen shows amounts to two decimals.
void TestCanteen::mealQueryListsAndPrints()
{
    Query(QStringLiteral("UPDATE shoufan SET cmoney = CASE id WHEN 1 THEN 0.1 WHEN 2 THEN 3.35 "
                         "ELSE 0 END"))
        .exec();
    for (const char* p :
         {"K1 2026-03-02 07:00:00 03", "K1 2026-03-03 07:00:00 03", "K1 2026-03-02 12:00:00 03",
          "K2 2026-03-02 12:00:00 03", "K3 2026-03-02 12:00:00 03"})
        punch(QString::fromUtf8(p));
    Tfanmanagefrm screen;
    screen.fromBox()->setDate(kFirst);
    screen.toBox()->setDate(kLast);
    screen.deptBox()->setCurrentIndex(screen.deptBox()->findText(kSewing));
    QVERIFY(screen.query());
    QCOMPARE(screen.rowCount(), 2);
    QCOMPARE(screen.text(0, QStringLiteral("personnelid")), QStringLiteral("E1"));
    QCOMPARE(screen.text(0, QStringLiteral("breaf")), QStringLiteral("2"));
    QCOMPARE(screen.text(0, QStringLiteral("breafprice")), QStringLiteral("0.20"));
    QCOMPARE(screen.text(0, QStringLiteral("total")), QStringLiteral("3.55"));
    QCOMPARE(screen.footerText(QStringLiteral("lunch")), QStringLiteral("2"));
    QCOMPARE(screen.footerText(QStringLiteral("total")), QStringLiteral("6.90"));

    // Everyone: the cutting room too.
    screen.kindBox()->setCurrentIndex(Tfanmanagefrm::AllDepartments);
    QVERIFY(screen.query());
    QCOMPARE(screen.rowCount(), 3);
    // One employee, by number.
    screen.kindBox()->setCurrentIndex(Tfanmanagefrm::OneEmployee);
    screen.numberBox()->setText(QStringLiteral("E3"));
    QVERIFY(screen.query());
    QCOMPARE(screen.rowCount(), 1);
    QCOMPARE(screen.text(0, QStringLiteral("personnelname")), QStringLiteral("王五"));

    // The printed report is built from the last query, E3 alone, with its own spaced captions and
    // the total of 3.35 in the last column.
    const report::ListReport r = screen.listReport();
    QCOMPARE(r.title, QStringLiteral("售饭管理报表"));
    QStringList captions;
    for (const report::ListColumn& c : r.columns) captions << c.caption;
    QCOMPARE(captions, (QStringList{"员工编号", "员工姓名", "早  餐", "价  格", "午  餐", "价   格",
                                    "晚 餐", "价  格", "夜   宵", "价   格", "伙食费"}));
    QCOMPARE(r.rows.size(), 1);
    QCOMPARE(r.rows.first().first(), QStringLiteral("E3"));
    QCOMPARE(r.rows.first().last(), QStringLiteral("3.35"));
    // The first footer line joins the company line and today's date line with a tab; the second
    // leaves room for the preparer and the checker.
    QCOMPARE(r.footerLines,
             (QStringList{report::ListReport::companyLine(companyName()) + QLatin1Char('\t') +
                              report::ListReport::dateLine(QDate::currentDate()),
                          QStringLiteral("制单人：\t审核：")}));
    QVERIFY(r.footerLines.first().startsWith(QStringLiteral("制表单位：")));
    QVERIFY(r.footerLines.first().contains(QStringLiteral("\t时间：")));
    // The header gives the queried dates, and the summary the meal charge of the listed rows.
    QCOMPARE(r.headerLines, QStringList{QStringLiteral("统计时间：2026-03-01 至 2026-03-31")});
    QVERIFY(r.summary.contains(QStringLiteral("伙食费：3.35")));

    // RecordingDesktop catches the file that Export opens. The workbook is read back, and its
    // captions differ from the printed ones. K2, the last column of the first data row, holds E3's
    // total as a number rather than text.
    RecordingDesktop desktop;
    screen.button(ListScreen::Role::Export)->click();
    QCOMPARE(desktop.opened.size(), 1);
    XlsxReadback book(desktop.opened.first());
    QVERIFY2(book.ok(), qPrintable(book.error()));
    QCOMPARE(book.row(1), (QStringList{"员工编号", "员工姓名", "早餐", "价格", "中餐", "价格",
                                       "晚餐", "价格", "夜宵", "价格", "总费用"}));
    QCOMPARE(book.cell("A2").text, QStringLiteral("E3"));
    QCOMPARE(book.cell("K2").number, 3.35);
}

// ---------------------------------------------------------------------------------------------
// The meal settings screen.

void TestCanteen::mealSettingsAreShown()
{
    // Lunch is changed before the screen is built, so the screen must read the table when it
    // opens. The price is shown with two decimals.
    Query(QStringLiteral("UPDATE shoufan SET begtime = '11:15', cmoney = 4.5 WHERE id = 2")).exec();
    Tshoufanfrm screen;
    QCOMPARE(screen.fromBox(0)->time(), QTime(6, 30));
    QCOMPARE(screen.toBox(0)->time(), QTime(8, 30));
    QCOMPARE(screen.fromBox(1)->time(), QTime(11, 15));
    QCOMPARE(screen.priceBox(1)->text(), QStringLiteral("4.50"));
    // Unchanged rows show the seeded values, such as the snack window ending at 23:59.
    QCOMPARE(screen.toBox(3)->time(), QTime(23, 59));
    QCOMPARE(screen.priceBox(3)->text(), QStringLiteral("0.00"));
}

void TestCanteen::mealSettingsAreSavedTogether_data()
{
    QTest::addColumn<QString>("lunchPrice");
    // failingUpsert is the number of the shoufan insert, counting from 1, at which the hook
    // throws.
    QTest::addColumn<int>("failingUpsert");  // 0: none
    QTest::addColumn<bool>("snackMissing");  // row 4 deleted before the save
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("stored");

    // before is the seeded table and saved the result of the edits made in the test: breakfast
    // from 06:00 at 0.50, and the snack ending at 01:00.
    const QStringList before = {"1 06:30-08:30 0.00", "2 11:00-13:00 0.00", "3 17:00-19:00 0.00",
                                "4 22:00-23:59 0.00"};
    const QStringList saved = {"1 06:00-08:30 0.50", "2 11:00-13:00 3.36", "3 17:00-19:00 0.00",
                               "4 22:00-01:00 0.00"};
    // A lunch price of 3.355 is stored as 3.36, and an empty price box is stored as 0.00.
    QTest::newRow("saved") << "3.355" << 0 << false << "保存成功" << saved;
    QTest::newRow("an empty price is free")
        << "" << 0 << false << "保存成功"
        << QStringList{saved[0], "2 11:00-13:00 0.00", saved[2], saved[3]};
    // Deleting the snack row after the screen has loaded does not lose it: the save writes all
    // four rows again.
    QTest::newRow("a missing row is written") << "3.355" << 0 << true << "保存成功" << saved;
    // The four rows are saved together. If the third insert fails, the first two already-sent rows
    // are undone too, and the table stays as before.
    QTest::newRow("the third row fails") << "3.355" << 3 << false << "保存失败" << before;
    QTest::newRow("the first row fails") << "3.355" << 1 << false << "保存失败" << before;
    // A price that is not an amount also leaves the table untouched and reports failure.
    QTest::newRow("a price that is no amount") << "abc" << 0 << false << "保存失败" << before;
}

void TestCanteen::mealSettingsAreSavedTogether()
{
    QFETCH(QString, lunchPrice);
    QFETCH(int, failingUpsert);
    QFETCH(bool, snackMissing);
    QFETCH(QString, message);
    QFETCH(QStringList, stored);

    FakeMessages fake;
    Tshoufanfrm screen;
    // The row is deleted only after the screen has read it, so the screen still holds the snack
    // settings it must write back.
    if (snackMissing) Query(QStringLiteral("DELETE FROM shoufan WHERE id = 4")).exec();
    screen.fromBox(0)->setTime(QTime(6, 0));
    screen.priceBox(0)->setText(QStringLiteral("0.5"));
    screen.priceBox(1)->setText(lunchPrice);
    screen.toBox(3)->setTime(QTime(1, 0));
    int upserts = 0;
    // The hook sees each statement's text before it runs. Only shoufan inserts are counted, and
    // the chosen one throws as a database error would.
    db::setStatementHook([&](const QString& sql) {
        if (!sql.startsWith(QLatin1String("INSERT INTO shoufan"))) return;
        if (++upserts == failingUpsert)
            throw db::DbError(QStringLiteral("磁盘已满"), db::ErrorCode::Other, sql);
    });
    // Checked first so that a missing button fails the test rather than crashing on click.
    QVERIFY(screen.button(QStringLiteral("保 存")));
    screen.button(QStringLiteral("保 存"))->click();
    // Cleared at once, so the reads below run without the hook.
    db::setStatementHook({});
    QCOMPARE(fake.texts(), QStringList{message});
    QCOMPARE(mealSettings(), stored);
    // After a successful save, the screen shows the stored values again, such as "3.36" for the
    // lunch price.
    if (message == QStringLiteral("保存成功")) {
        // The screen shows what was stored.
        QCOMPARE(screen.priceBox(1)->text(), stored[1].section(QLatin1Char(' '), 2));
        QCOMPARE(screen.toBox(3)->time(), QTime(1, 0));
    }
}

// ---------------------------------------------------------------------------------------------
// The utilities screen.

void TestCanteen::utilitiesAreListedByYearThenLatestMonth()
{
    // Stored out of order, the four months must be listed with years ascending and, within a year,
    // the later month first.
    addUtility(2026, 3, QStringLiteral("1"));
    addUtility(2025, 1, QStringLiteral("2"));
    addUtility(2026, 12, QStringLiteral("3"));
    addUtility(2025, 11, QStringLiteral("4"));
    Tygshuidianfrm screen;
    QStringList shown;
    for (int row = 0; row < screen.records()->size(); ++row)
        shown << QStringLiteral("%1-%2").arg(screen.records()->text(row, QStringLiteral("Pyear")),
                                             screen.records()->text(row, QStringLiteral("Pmonth")));
    QCOMPARE(shown, (QStringList{"2025-11", "2025-1", "2026-12", "2026-3"}));
    // Opened browsing: the panel and 保存 wait for 新增 or 修改.
    QVERIFY(!screen.yearBox()->isEnabled());
    QVERIFY(!screen.button(QStringLiteral("保存"))->isEnabled());
    QVERIFY(screen.button(QStringLiteral("新增"))->isEnabled());
    QCOMPARE(screen.yearBox()->findText(QStringLiteral("2002")), 0);
    QVERIFY(screen.yearBox()->findText(QString::number(QDate::currentDate().year() + 1)) > 0);
}

void TestCanteen::aMonthIsEnteredOnce_data()
{
    // new adds March beside an existing March, modify turns April into March, and race has another
    // connection store March first.
    QTest::addColumn<QString>("how");

    QTest::newRow("a new row") << "new";
    QTest::newRow("another month changed into it") << "modify";
    QTest::newRow("another workstation first") << "race";
}

void TestCanteen::aMonthIsEnteredOnce()
{
    QFETCH(QString, how);

    // In the race case March is not stored yet, so the screen's own check for March finds nothing.
    if (how != QLatin1String("race")) addUtility(2026, 3, QStringLiteral("10"));
    addUtility(2026, 4, QStringLiteral("20"));
    FakeMessages fake;
    Tygshuidianfrm screen;
    std::unique_ptr<Connection> other;
    bool raced = false;
    if (how == QLatin1String("modify")) {
        // The April row is made current before 修改, so the edit changes April into March.
        screen.editor()->setCurrentRow(screen.records()->findRow(QStringLiteral("Pmonth"), 4));
        screen.button(QStringLiteral("修改"))->click();
    } else {
        screen.button(QStringLiteral("新增"))->click();
    }
    typeUtility(screen, QStringLiteral("2026"), 3, QStringLiteral("30"));
    // The hook fires once, on the first BEGIN. The other connection inserts March after this
    // screen has checked for it but before its write.
    if (how == QLatin1String("race")) {
        // The other workstation stores March between this one's check and its write.
        other = std::make_unique<Connection>(QStringLiteral("other"));
        QString error;
        // The second connection opens on the same database, using the settings parsed from this
        // test's connection string.
        QVERIFY(other->open(*db::parseConnectionString(connection_, QString()).settings, &error));
        db::setStatementHook([&](const QString& sql) {
            if (raced || !sql.startsWith(QLatin1String("BEGIN"))) return;
            raced = true;
            Query(QStringLiteral("INSERT INTO shuidian(Pyear, Pmonth, shuifei) VALUES(2026, 3, "
                                 "10)"),
                  *other)
                .exec();
        });
    }
    screen.button(QStringLiteral("保存"))->click();
    db::setStatementHook({});
    // Every case must end with the single duplicate message, the screen still in entry, and both
    // stored months unchanged.
    QCOMPARE(raced, how == QLatin1String("race"));
    QCOMPARE(fake.texts(), QStringList{kDuplicate});
    QCOMPARE(screen.editor()->mode(), EditController::Mode::Entry);
    QCOMPARE(utilityRows(), (QStringList{"2026-3 10.00", "2026-4 20.00"}));
    // Another month is accepted from the same entry.
    screen.monthBox()->setCurrentIndex(4);
    screen.button(QStringLiteral("保存"))->click();
    QCOMPARE(fake.texts(), QStringList{kDuplicate});
    QCOMPARE(screen.editor()->mode(), EditController::Mode::Browse);
    QCOMPARE(rowsOf(QStringLiteral("SELECT count(*) FROM shuidian WHERE Pyear = 2026 AND Pmonth "
                                   "= 5 AND shuifei = 30")),
             1);
    // The second connection is closed only in the race case, the one case that opened it.
    if (other) other->close();
}

void TestCanteen::utilitiesWithoutAmountsAreNotSaved()
{
    Tygshuidianfrm screen;
    screen.button(QStringLiteral("新增"))->click();
    // The year and month are set but every amount box is empty.
    typeUtility(screen, QStringLiteral("2026"), 3, QString());
    // Nothing at all: no message (any box fails the test), no row, still entering.
    screen.button(QStringLiteral("保存"))->click();
    QCOMPARE(screen.editor()->mode(), EditController::Mode::Entry);
    QCOMPARE(rowsOf(QStringLiteral("SELECT count(*) FROM shuidian")), 0);
    // One amount is enough.
    screen.box(QStringLiteral("zafei"))->setText(QStringLiteral("5"));
    screen.button(QStringLiteral("保存"))->click();
    QCOMPARE(screen.editor()->mode(), EditController::Mode::Browse);
    QCOMPARE(rowsOf(QStringLiteral("SELECT count(*) FROM shuidian WHERE shuifei IS NULL AND "
                                   "dianfei IS NULL AND zafei = 5")),
             1);
}

// An empty message means saving is silent, and an empty stored value means no row is written.
void TestCanteen::utilityAmountsAreChecked_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("water");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");  // the water charge, when saved

    QTest::newRow("cents") << "2026"
                           << "12.34"
                           << ""
                           << "12.34";
    // Amounts are rounded half up to cents, so 1.005 is stored as 1.01.
    QTest::newRow("rounded half up to cents") << "2026"
                                              << "1.005"
                                              << ""
                                              << "1.01";
    QTest::newRow("not a number") << "2026"
                                  << "abc"
                                  << "输入的不是数字类型"
                                  << "";
    // 100000000 is rejected as out of range before anything is stored.
    QTest::newRow("too large") << "2026"
                               << "100000000"
                               << "金额超出范围"
                               << "";
    // An empty year and one with a letter in it both fail the year check, even though the amount
    // is valid.
    QTest::newRow("no year") << ""
                             << "1"
                             << "请输入正确的年份"
                             << "";
    QTest::newRow("a year that is no year") << "20x6"
                                            << "1"
                                            << "请输入正确的年份"
                                            << "";
}

void TestCanteen::utilityAmountsAreChecked()
{
    QFETCH(QString, year);
    QFETCH(QString, water);
    QFETCH(QString, message);
    QFETCH(QString, stored);

    FakeMessages fake;
    Tygshuidianfrm screen;
    screen.button(QStringLiteral("新增"))->click();
    typeUtility(screen, year, 3, water);
    screen.button(QStringLiteral("保存"))->click();
    // A save that succeeds must show no message box at all.
    QCOMPARE(fake.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(utilityRows(),
             stored.isEmpty() ? QStringList{} : QStringList{QStringLiteral("2026-3 ") + stored});
}

void TestCanteen::deletingAUtilityRowAsks_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("left");

    // Answering no keeps both months; answering yes removes only the selected March row.
    QTest::newRow("no") << false << QStringList{"2026-3 0.10", "2026-4 0.20"};
    QTest::newRow("yes") << true << QStringList{"2026-4 0.20"};
}

void TestCanteen::deletingAUtilityRowAsks()
{
    QFETCH(bool, answer);
    QFETCH(QStringList, left);

    addUtility(2026, 3, QStringLiteral("0.1"));
    addUtility(2026, 4, QStringLiteral("0.2"));
    // Tenths add up exactly.
    QCOMPARE(Money::fromVariant(Query(QStringLiteral("SELECT SUM(shuifei) FROM shuidian")).scalar())
                 .storageText(),
             QStringLiteral("0.3000"));
    FakeMessages fake;
    // The queued answer is used for the confirmation question that 删除 raises.
    fake.answers = {answer};
    Tygshuidianfrm screen;
    // March is made current, so a confirmed delete affects that row alone.
    screen.editor()->setCurrentRow(screen.records()->findRow(QStringLiteral("Pmonth"), 3));
    screen.button(QStringLiteral("删除"))->click();
    QCOMPARE(fake.texts(), QStringList{QStringLiteral("是否要删除该记录?")});
    // The one message shown must be a question, not a plain notice.
    QVERIFY(fake.shown.first().question);
    QCOMPARE(utilityRows(), left);
}

void TestCanteen::screensAreRegistered()
{
    // After registration each form is known under its class name, and has a menu entry under that
    // name without its leading 'T', such as ygshuidianfrm.
    payroll::registerCanteenScreens();
    for (const char* form : {"Tygshuidianfrm", "Tshoufanfrm", "Tfanmanagefrm"}) {
        QVERIFY2(screens::isRegistered(QString::fromUtf8(form)), form);
        const MenuEntry* entry = screens::entryForForm(QString::fromUtf8(form).mid(1));
        QVERIFY2(entry, form);
    }
    Tygshuidianfrm utilities;
    Tshoufanfrm settings;
    Tfanmanagefrm query;
    // Each screen's object name is its form name without the 'T', matching the menu entry looked
    // up above.
    QCOMPARE(utilities.objectName(), QStringLiteral("ygshuidianfrm"));
    QCOMPARE(utilities.windowTitle(), QStringLiteral("员工住宿水电费"));
    QCOMPARE(settings.objectName(), QStringLiteral("shoufanfrm"));
    QCOMPARE(settings.windowTitle(), QStringLiteral("售饭设置"));
    QCOMPARE(query.objectName(), QStringLiteral("fanmanagefrm"));
    QCOMPARE(query.windowTitle(), QStringLiteral("售饭管理查询"));
}

QTEST_MAIN(TestCanteen)
#include "tst_canteen.moc"
