// The schedule: the procedure that writes it from a week or month template for one employee, a
// department or everyone; the scheduling screen with its two dialogs; the schedule query with
// its export and printed list.

#include "../common/xlsxreadback.h"
#include "attendance/attendancescreens.h"
#include "attendance/deptban.h"
#include "attendance/deptpaiban.h"
#include "attendance/paibancx.h"
#include "attendance/ygpaiban.h"
#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/output.h"
#include "common/screenregistry.h"
#include "server/scheduleprocs.h"
#include "support/fakemessages.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using db::Connection;
using db::Query;

namespace {

// Each test starts from a fresh database that init() seeds with three departments (one name
// holding a quote), six employees (two who have left, one with a leaving day and one without),
// three shift combinations and the four schedule rows of earlierRows(), then creates the schedule
// work tables, which cleanup() drops again. Procedure cases compare the whole paiban table as
// sorted "id date name" strings, so each expectation is earlierRows() minus the rows the period
// replaces, plus the new rows. runSchedule() writes the template into the list and then calls
// Pro_paiban, in the same order as the dialogs. Screen cases call cleanup() first so that the
// screen under test has to create its own work tables.
const QString kEarly = QStringLiteral("早班");
const QString kMiddle = QStringLiteral("中班");
const QString kNight = QStringLiteral("夜班跨天");
const QString kSewing = QStringLiteral("车缝");
const QString kFinishing = QStringLiteral("后整");

// A template as "day=name" pairs (day 1 … 31; weekly: 1 Monday … 7 Sunday).
using Cells = QStringList;

// Every schedule row as "personnelid date name", sorted.
QStringList scheduleRows()
{
    QStringList rows;
    // Every row of the table is read, not only those of the period, so rows the procedure must
    // leave alone are checked too.
    Query q(QStringLiteral("SELECT personnelid, pdate, zhname FROM paiban"));
    q.exec();
    while (q.next())
        rows << QStringLiteral("%1 %2 %3")
                    .arg(q.value(0).toString(), db::toDate(q.value(1)).toString(Qt::ISODate),
                         q.value(2).toString());
    // The sort makes the comparison independent of the order the database returns; the date goes
    // through db::toDate and ISO format so the strings match those built by row() and days().
    rows.sort();
    return rows;
}

// "who date name" for every day from first to last.
QStringList days(const QString& who, const QDate& first, const QDate& last, const QString& name)
{
    QStringList rows;
    // Both ends are included: 4 to 6 February gives three rows. If first is after last, the list
    // is empty.
    for (QDate d = first; d <= last; d = d.addDays(1))
        rows << QStringLiteral("%1 %2 %3").arg(who, d.toString(Qt::ISODate), name);
    return rows;
}

QString row(const QString& who, const QDate& day, const QString& name)
{
    // Same layout as scheduleRows(), so expected and read rows compare as plain strings.
    return QStringLiteral("%1 %2 %3").arg(who, day.toString(Qt::ISODate), name);
}

void setTemplate(const Cells& cells)
{
    // Each cell is split at its first '=': "15=中班" sets template day 15 to kMiddle. An empty Cells
    // list leaves the template as it is.
    for (const QString& cell : cells) {
        const int at = int(cell.indexOf(QLatin1Char('=')));
        procs::setScheduleTemplateDay(Connection::main(), cell.left(at).toInt(), cell.mid(at + 1));
    }
}

// The schedule as the dialogs write it: the template into the list, then the procedure.
int runSchedule(int flat, const QString& who, const QDate& first, const QDate& last, int cycle)
{
    // The list is filled and the procedure runs in one transaction, which is committed only if
    // Pro_paiban returns; a thrown DbError skips the commit.
    Connection& c = Connection::main();
    db::Transaction tx(c);
    procs::fillScheduleList(c);
    // Only the department argument carries who for OneDepartment and only the employee argument
    // for OneEmployee; the other argument gets a fixed string. Year and month are taken from the
    // first day.
    const int written = procs::Pro_paiban(
        c, flat, flat == procs::OneDepartment ? who : QStringLiteral("uh"),
        flat == procs::OneEmployee ? who : QStringLiteral("E101"), first.startOfDay(),
        last.startOfDay(), first.year(), first.month(), cycle);
    tx.commit();
    return written;
}

void addCombination(const QString& name)
{
    // Only the name is given; zhID comes from the table itself and addSchedule() reads it back.
    Query(QStringLiteral("INSERT INTO zhtitle(zhname) VALUES(:n)"))
        .bind(QStringLiteral(":n"), name)
        .exec();
}

void addSchedule(const QString& who, const QDate& day, const QString& name)
{
    // INSERT … SELECT copies zhID and zhname from zhtitle, so each seeded row carries its
    // combination's key, and an unknown name inserts nothing.
    Query(QStringLiteral("INSERT INTO paiban(personnelid, pdate, zhID, zhname) SELECT :p, :d, "
                         "zhID, zhname FROM zhtitle WHERE zhname = :n"))
        .bind(QStringLiteral(":p"), who)
        .bind(QStringLiteral(":d"), day)
        .bind(QStringLiteral(":n"), name)
        .exec();
}

// The schedule rows that every case starts from: E01 and 0012 on 5 February, E01 on 1 March
// (outside every period used) and L01 the day after leaving.
QStringList earlierRows()
{
    // The cases refer to these rows by position: before[0] is E01 on 5 February, before[1] 0012 on
    // 5 February, before[2] E01 on 1 March, before[3] L01 on 6 February. Reordering them changes
    // what each case expects.
    return {row(QStringLiteral("E01"), QDate(2026, 2, 5), kMiddle),
            row(QStringLiteral("0012"), QDate(2026, 2, 5), kMiddle),
            row(QStringLiteral("E01"), QDate(2026, 3, 1), kMiddle),
            row(QStringLiteral("L01"), QDate(2026, 2, 6), kMiddle)};
}

QStringList without(QStringList rows, const QStringList& gone)
{
    // Every equal copy of each gone row is removed; rows not present are ignored. rows is a copy,
    // so the caller's list stays as it was.
    for (const QString& r : gone) rows.removeAll(r);
    return rows;
}

QStringList sorted(QStringList rows)
{
    // Sorted the same way as scheduleRows(), so a hand-built expectation can be compared in any
    // order.
    rows.sort();
    return rows;
}

}  // namespace

// initTestCase_data() adds global data rows, so QtTest runs every test once for each row
// testdb::addEngineRows() adds.
class TestSchedule : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void procedureWritesTemplate_data();
    void procedureWritesTemplate();
    void procedureRefuses_data();
    void procedureRefuses();
    void workTablesBelongToTheScreen();
    void templateGrid();
    void ruleMustBeChosen_data();
    void ruleMustBeChosen();
    void dialogs_data();
    void dialogs();
    void employeeLookup();
    void menuAndYearLists();
    void reportRows_data();
    void reportRows();
    void queryScreen();
    void exportAndPrint();
};

void TestSchedule::init()
{
    QString why;
    // Without a usable database each test is skipped with the reason, before anything is opened.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
    // The third department name holds a single quote so that queries and combo boxes built from
    // department names are exercised with it.
    Query(QStringLiteral("INSERT INTO dept(deptid, deptname) VALUES('D1', :a), ('D2', :b), "
                         "('D3', :c)"))
        .bind(QStringLiteral(":a"), kSewing)
        .bind(QStringLiteral(":b"), kFinishing)
        .bind(QStringLiteral(":c"), QStringLiteral("样'衣"))
        .exec();
    testseed::employee({.number = QStringLiteral("E01"),
                        .name = QStringLiteral("张三"),
                        .dept = kSewing,
                        .card = QStringLiteral("9001")});
    testseed::employee(
        {.number = QStringLiteral("E02"), .name = QStringLiteral("李四"), .dept = kSewing});
    testseed::employee(
        {.number = QStringLiteral("0012"), .name = QStringLiteral("王五"), .dept = kFinishing});
    // L01 left on 5 February, so its earlierRows() row on 6 February falls after the leaving day;
    // L02 left without a date.
    testseed::employee({.number = QStringLiteral("L01"),
                        .name = QStringLiteral("赵六"),
                        .dept = kSewing,
                        .left = true,
                        .leftOn = QDate(2026, 2, 5)});
    testseed::employee({.number = QStringLiteral("L02"),
                        .name = QStringLiteral("钱七"),
                        .dept = kSewing,
                        .left = true});
    testseed::employee({.number = QStringLiteral("S01"),
                        .name = QStringLiteral("孙八"),
                        .dept = QStringLiteral("样'衣")});
    for (const QString& name : {kEarly, kMiddle, kNight}) addCombination(name);
    // The seeded rows are parsed back from the same strings the expectations use, so seed and
    // expectation cannot drift apart.
    for (const QString& r : earlierRows()) {
        const QStringList parts = r.split(QLatin1Char(' '));
        addSchedule(parts[0], QDate::fromString(parts[1], Qt::ISODate), parts[2]);
    }
    // Created last, after all seeding; the screen cases drop these tables again at their start.
    procs::createScheduleWorkTables(Connection::main());
}

void TestSchedule::cleanup()
{
    // The guard lets cleanup() run after a test whose connection is closed or never opened.
    if (Connection::main().isOpen()) procs::dropScheduleWorkTables(Connection::main());
}

void TestSchedule::procedureWritesTemplate_data()
{
    QTest::addColumn<int>("cycle");
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<int>("flat");
    QTest::addColumn<QString>("who");
    QTest::addColumn<QStringList>("expected");

    // before holds the rows as earlierRows() lists them, unsorted, so before[i] keeps the
    // positions described there.
    const QStringList before = earlierRows();
    const QString e01 = QStringLiteral("E01");
    const QString e02 = QStringLiteral("E02");
    const QString l01 = QStringLiteral("L01");
    const QString finisher = QStringLiteral("0012");
    // 26 January 2026 is a Monday, so weekly day 1 falls on jan26 and day 7 on jan26 + 6.
    const QDate jan26(2026, 1, 26);  // a Monday
    const QDate feb25(2026, 2, 25);

    // Across two months of an accounting period: Monday, Wednesday and Sunday are scheduled; 5
    // February (a Thursday) loses its earlier shift.
    QStringList week = without(before, {before[0]});
    // From 26 January to 25 February this gives five Mondays (26 Jan to 23 Feb) and five
    // Wednesdays (28 Jan to 25 Feb, the last day included).
    for (int i = 0; i < 5; ++i) {
        week << row(e01, jan26.addDays(7 * i), kEarly);
        week << row(e01, jan26.addDays(7 * i + 2), kMiddle);
    }
    // Only four Sundays fit (1, 8, 15 and 22 February); the fifth, 1 March, is after the last day.
    for (int i = 0; i < 4; ++i) week << row(e01, jan26.addDays(7 * i + 6), kNight);
    QTest::newRow("week over two months")
        << int(procs::Weekly) << Cells{"1=早班", "3=中班", "7=夜班跨天"} << jan26 << feb25
        << int(procs::OneEmployee) << e01 << week;

    // The days of the month decide, whichever month they fall in.
    QTest::newRow("month over two months")
        << int(procs::Monthly) << Cells{"1=早班", "15=中班", "26=夜班跨天", "31=早班"} << jan26
        << feb25 << int(procs::OneEmployee) << e01
        << without(before, {before[0]}) + QStringList{row(e01, jan26, kNight),
                                                      row(e01, QDate(2026, 1, 31), kEarly),
                                                      row(e01, QDate(2026, 2, 1), kEarly),
                                                      row(e01, QDate(2026, 2, 15), kMiddle)};

    // February has no 29th to 31st: those cells of the template go unused.
    Cells full;
    // Days 1 to 28 get kEarly and 29 to 31 kMiddle, so a kMiddle row in a February schedule would
    // mean the unused cells had been applied.
    for (int day = 1; day <= 31; ++day)
        full << QStringLiteral("%1=%2").arg(day).arg(day >= 29 ? kMiddle : kEarly);
    QTest::newRow("31-day month in February")
        << int(procs::Monthly) << full << QDate(2026, 2, 1) << QDate(2026, 2, 28)
        << int(procs::OneEmployee) << e01
        << without(before, {before[0]}) + days(e01, QDate(2026, 2, 1), QDate(2026, 2, 28), kEarly);

    // An untouched template schedules nothing and removes what the days had.
    QTest::newRow("untouched month template")
        << int(procs::Monthly) << Cells{} << QDate(2026, 2, 1) << QDate(2026, 2, 28)
        << int(procs::OneEmployee) << e01 << without(before, {before[0]});
    QTest::newRow("untouched week template")
        << int(procs::Weekly) << Cells{} << jan26 << feb25 << int(procs::OneEmployee) << e01
        << without(before, {before[0]});

    // A department: its employees at work, the one who left up to the leaving day (its shift
    // after it goes), not the one who left without a date, nobody of another department.
    const QDate feb4(2026, 2, 4);
    const QDate feb6(2026, 2, 6);
    // Sewing holds E01, E02, L01 and L02. L01 gets 4 and 5 February and loses its 6 February row,
    // L02 gets nothing, and 0012's row in another department stays.
    QTest::newRow("department") << int(procs::Monthly) << full << feb4 << feb6
                                << int(procs::OneDepartment) << kSewing
                                << without(before, {before[0], before[3]}) +
                                       days(e01, feb4, feb6, kEarly) +
                                       days(e02, feb4, feb6, kEarly) +
                                       days(l01, feb4, QDate(2026, 2, 5), kEarly);

    // Only before[2], on 1 March, outside 4 to 6 February, survives; before[1] is replaced by
    // 0012's kEarly row, and S01 from the quoted department is included.
    QTest::newRow("everyone") << int(procs::Monthly) << full << feb4 << feb6 << int(procs::Everyone)
                              << QString()
                              << QStringList{before[2]} + days(e01, feb4, feb6, kEarly) +
                                     days(e02, feb4, feb6, kEarly) +
                                     days(finisher, feb4, feb6, kEarly) +
                                     days(l01, feb4, QDate(2026, 2, 5), kEarly) +
                                     days(QStringLiteral("S01"), feb4, feb6, kEarly);

    // Asked for 1 to 10 February, L01 gets only 1 to 5 February, its leaving day included, and
    // loses the earlier row of 6 February.
    QTest::newRow("one employee who has left")
        << int(procs::Monthly) << full << QDate(2026, 2, 1) << QDate(2026, 2, 10)
        << int(procs::OneEmployee) << l01
        << without(before, {before[3]}) + days(l01, QDate(2026, 2, 1), QDate(2026, 2, 5), kEarly);
}

void TestSchedule::procedureWritesTemplate()
{
    QFETCH(int, cycle);
    QFETCH(Cells, cells);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(int, flat);
    QFETCH(QString, who);
    QFETCH(QStringList, expected);

    // The template is set before before is read; the template does not touch paiban, so before
    // still holds earlierRows() alone.
    setTemplate(cells);
    const QStringList before = scheduleRows();
    const int written = runSchedule(flat, who, first, last, cycle);
    const QStringList after = scheduleRows();
    QCOMPARE(after, sorted(expected));
    // It reports the rows it wrote: those that were not there before.
    QCOMPARE(written, int(without(after, before).size()));

    // Running it again replaces the same days: nothing doubles, nothing changes.
    QCOMPARE(runSchedule(flat, who, first, last, cycle), written);
    QCOMPARE(scheduleRows(), after);

    // Each row carries its combination's key beside the name.
    Query mismatched(
        QStringLiteral("SELECT p.personnelid FROM paiban p LEFT JOIN zhtitle z ON "
                       "z.zhID = p.zhID WHERE z.zhname IS NULL OR z.zhname <> "
                       "p.zhname"));
    QVERIFY(!mismatched.exec().next());
}

void TestSchedule::procedureRefuses_data()
{
    QTest::addColumn<int>("flat");
    QTest::addColumn<QString>("who");
    // Written into all 31 rows of the list table, so every day of the template names it.
    QTest::addColumn<QString>("listName");  // the name in every row of the list table
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("message");

    const QDate feb1(2026, 2, 1);
    const QDate feb28(2026, 2, 28);
    const int one = procs::OneEmployee;
    QTest::newRow("unknown employee")
        << one << "E99" << kEarly << feb1 << feb28 << 2 << QStringLiteral("没有该员工编号：E99");
    // The department is two spaces, which the procedure refuses as if no department had been
    // given.
    QTest::newRow("no department") << int(procs::OneDepartment) << "  " << kEarly << feb1 << feb28
                                   << 2 << QStringLiteral("请选择部门名称");
    QTest::newRow("unknown combination") << one << "E01" << QStringLiteral("休息") << feb1 << feb28
                                         << 2 << QStringLiteral("没有该班次组合：休息");
    // The 28-character limit is checked at 29 ASCII characters and at 30 characters of one
    // repeated non-ASCII QChar; the message repeats the whole name.
    QTest::newRow("name of 29 characters")
        << one << "E01" << QString(29, QLatin1Char('A')) << feb1 << feb28 << 2
        << QStringLiteral("班次组合名称不能超过28个字符：") + QString(29, QLatin1Char('A'));
    QTest::newRow("name of 30 characters")
        << one << "E01" << QString(30, QChar(0x73ed)) << feb1 << feb28 << 2
        << QStringLiteral("班次组合名称不能超过28个字符：") + QString(30, QChar(0x73ed));
    QTest::newRow("end before start") << one << "E01" << kEarly << feb28 << feb1 << 2
                                      << QStringLiteral("排班的结束日期早于开始日期");
    // From 1 February 2026 to 2 February 2027 is longer than a year and is refused.
    QTest::newRow("longer than a year") << one << "E01" << kEarly << feb1 << QDate(2027, 2, 2) << 2
                                        << QStringLiteral("排班时间不能超过一年");
    // Month 13 is refused with the same message as a missing year or month.
    QTest::newRow("no month") << one << "E01" << kEarly << feb1 << feb28 << 13
                              << QStringLiteral("请输入年月");
}

void TestSchedule::procedureRefuses()
{
    QFETCH(int, flat);
    QFETCH(QString, who);
    QFETCH(QString, listName);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(int, month);
    QFETCH(QString, message);

    Connection& c = Connection::main();
    // The list table is filled directly, not from the template through fillScheduleList(), so
    // listName reaches the procedure unchanged, including names too long for the template.
    for (int num = 1; num <= 31; ++num)
        Query(QStringLiteral("INSERT INTO banTABLE(NUM, BCNAME) VALUES(:n, :b)"))
            .bind(QStringLiteral(":n"), num)
            .bind(QStringLiteral(":b"), listName)
            .exec();
    const QStringList before = scheduleRows();
    try {
        // who is passed as both department and employee, so the case's flat decides which argument
        // is checked. No transaction is used, so a refusal must leave paiban unchanged by itself.
        procs::Pro_paiban(c, flat, who, who, first.startOfDay(), last.startOfDay(), 2026, month,
                          procs::Monthly);
        QFAIL("the schedule was written");
    } catch (const db::DbError& e) {
        QCOMPARE(e.message(), message);
        QCOMPARE(e.code(), db::ErrorCode::Refused);
    }
    // A refusal writes nothing: the table matches what it held before the call.
    QCOMPARE(scheduleRows(), before);
}

void TestSchedule::workTablesBelongToTheScreen()
{
    // Dropping init's work tables first means their presence inside the block can only come from
    // the screen.
    cleanup();
    const auto readable = [](const QString& table) {
        try {
            // Any DbError, such as a missing table, counts as not readable.
            Query(QStringLiteral("SELECT * FROM %1").arg(table)).exec();
            return true;
        } catch (const db::DbError&) {
            return false;
        }
    };
    {
        Tdeptbanfrm screen;
        QVERIFY(readable(QStringLiteral("banmodule")));
        QVERIFY(readable(QStringLiteral("banTABLE")));
        // The period is the accounting period of today.
        const Period period = AccountingPeriod();
        QCOMPARE(screen.fromBox()->date(), period.start);
        QCOMPARE(screen.toBox()->date(), period.end);
        QCOMPARE(screen.objectName(), QStringLiteral("deptbanfrm"));
        QCOMPARE(screen.windowTitle(), QStringLiteral("排班"));
        // A reconnection brings the work tables back (empty) for the open screen.
        QString why;
        // The open screen creates the work tables again after a reconnection, so they are readable
        // afterwards.
        QVERIFY2(Connection::main().reconnect(&why), qPrintable(why));
        QVERIFY(readable(QStringLiteral("banmodule")));
        QVERIFY(readable(QStringLiteral("banTABLE")));
    }
    // The screen's destruction at the end of the block drops both tables.
    QVERIFY(!readable(QStringLiteral("banmodule")));
    QVERIFY(!readable(QStringLiteral("banTABLE")));
    // Recreated so that the cleanup() that follows has tables to drop.
    procs::createScheduleWorkTables(Connection::main());
}

void TestSchedule::templateGrid()
{
    cleanup();
    Tdeptbanfrm screen;
    auto* model = screen.templateGrid()->model();
    // Three choices: the three combinations init() added.
    QCOMPARE(screen.combinationChooser()->count(), 3);

    // In the monthly option all 31 columns are shown, headed "N号" from 1 to 31, each 60 wide.
    screen.monthlyOption()->setChecked(true);
    for (int column = 0; column < 31; ++column) {
        QCOMPARE(model->headerData(column, Qt::Horizontal).toString(),
                 QStringLiteral("%1号").arg(column + 1));
        QVERIFY(!screen.templateGrid()->isColumnHidden(column));
        QCOMPARE(screen.templateGrid()->columnWidth(column), 60);
    }
    // The weekly option hides columns 7 to 30 and renames the first seven after the weekdays.
    screen.weeklyOption()->setChecked(true);
    const QStringList week{"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    for (int column = 0; column < 31; ++column) {
        QCOMPARE(screen.templateGrid()->isColumnHidden(column), column >= 7);
        if (column < 7)
            QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), week[column]);
    }

    // A click puts the chosen combination into the day; 清空 empties the selected one.
    screen.combinationChooser()->setCurrentText(kMiddle);
    // A click writes the chooser's current text into that day; clicking day 0 after choosing
    // kNight gives days 0 and 6 kNight and day 2 kMiddle.
    screen.templateCellClicked(2);
    screen.combinationChooser()->setCurrentText(kNight);
    screen.templateCellClicked(6);
    screen.templateCellClicked(0);
    QList<QVariant> expected(31);
    expected[0] = kNight;
    expected[2] = kMiddle;
    expected[6] = kNight;
    QCOMPARE(screen.templateDays(), expected);
    // The screen writes each change through, so scheduleTemplate() read from the database equals
    // the screen's own days.
    QCOMPARE(procs::scheduleTemplate(Connection::main()), expected);
    screen.templateGrid()->setCurrentIndex(model->index(0, 6));
    // Clearing acts on the grid's current cell, here column 6, and leaves a null QVariant there.
    screen.clearSelectedCell();
    expected[6] = QVariant();
    QCOMPARE(screen.templateDays(), expected);
    QCOMPARE(procs::scheduleTemplate(Connection::main()), expected);

    // The same with the mouse, on the shown grid.
    screen.show();
    screen.combinationChooser()->setCurrentText(kEarly);
    QTest::mouseClick(screen.templateGrid()->viewport(), Qt::LeftButton, {},
                      screen.templateGrid()->visualRect(model->index(0, 4)).center());
    expected[4] = kEarly;
    QCOMPARE(screen.templateDays(), expected);
    // The second click on the same cell puts kEarly there again; only clearSelectedCell() then
    // empties it.
    QTest::mouseClick(screen.templateGrid()->viewport(), Qt::LeftButton, {},
                      screen.templateGrid()->visualRect(model->index(0, 4)).center());
    screen.clearSelectedCell();
    expected[4] = QVariant();
    QCOMPARE(procs::scheduleTemplate(Connection::main()), expected);

    // A name longer than the template's 28 characters cannot be placed.
    for (int length : {29, 30}) {
        // Each long name is added to the chooser only, not to zhtitle, so the click is refused by
        // its length alone.
        screen.combinationChooser()->addItem(QString(length, QChar(0x73ed)));
        screen.combinationChooser()->setCurrentIndex(screen.combinationChooser()->count() - 1);
        FakeMessages messages;
        screen.templateCellClicked(1);
        QCOMPARE(messages.texts(), QStringList{"班次组合名称超过28个字符，不能排班"});
        // A refused click changes no day of the template.
        QCOMPARE(screen.templateDays(), expected);
    }

    // 用户查询 lists every employee.
    screen.userQuery();
    // All six employees are listed, both who have left included, ordered so that 0012 comes before
    // E01; column 4 of E01's row is its card number.
    QCOMPARE(screen.employees()->rowCount(), 6);
    QCOMPARE(screen.employees()->index(0, 0).data().toString(), QStringLiteral("0012"));
    QCOMPARE(screen.employees()->index(1, 4).data().toString(), QStringLiteral("9001"));
}

void TestSchedule::ruleMustBeChosen_data()
{
    QTest::addColumn<bool>("department");
    QTest::newRow("用户排版") << false;
    QTest::newRow("部门排班") << true;
}

void TestSchedule::ruleMustBeChosen()
{
    QFETCH(bool, department);
    cleanup();
    Tdeptbanfrm screen;
    FakeMessages messages;
    // Neither the weekly nor the monthly option has been chosen, so either dialog refuses to open
    // and says why.
    QVERIFY(department ? !screen.openDepartmentDialog() : !screen.openEmployeeDialog());
    QCOMPARE(messages.texts(), QStringList{"请选择排班规则并输入"});
}

void TestSchedule::dialogs_data()
{
    QTest::addColumn<bool>("department");
    // Spaces around a number are ignored, as " E02 " shows.
    QTest::addColumn<QString>("who");  // number or department; "*" all departments
    QTest::addColumn<QString>("year");
    // kNight is deleted after the template is filled with it, so the procedure refuses and the
    // dialog shows 排班失败 followed by the procedure's message.
    QTest::addColumn<bool>("dropCombination");  // the template names a deleted combination
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("written");

    QTest::newRow("employee") << false << " E02 "
                              << "2026" << false << "排班成功" << true;
    QTest::newRow("employee without number") << false << "  "
                                             << "2026" << false << "请输入员工编号" << false;
    QTest::newRow("employee without year") << false << "E02"
                                           << "" << false << "请输入年月" << false;
    QTest::newRow("employee, failing")
        << false << "E02"
        << "2026" << true << "排班失败\n\n没有该班次组合：夜班跨天" << false;
    QTest::newRow("department") << true << kSewing << "2026" << false << "排班成功" << true;
    QTest::newRow("all departments") << true << "*"
                                     << "2026" << false << "排班成功" << true;
    QTest::newRow("department not chosen") << true << ""
                                           << "2026" << false << "请选择部门名称" << false;
    // A year that is not a number, "x", is refused like an empty one.
    QTest::newRow("department without year")
        << true << kSewing << "x" << false << "请输入年月" << false;
    QTest::newRow("department, failing")
        << true << kSewing << "2026" << true << "排班失败\n\n没有该班次组合：夜班跨天" << false;
}

void TestSchedule::dialogs()
{
    QFETCH(bool, department);
    QFETCH(QString, who);
    QFETCH(QString, year);
    QFETCH(bool, dropCombination);
    QFETCH(QString, message);
    QFETCH(bool, written);

    cleanup();
    Tdeptbanfrm screen;
    screen.fromBox()->setDate(QDate(2026, 2, 4));
    screen.toBox()->setDate(QDate(2026, 2, 6));
    screen.monthlyOption()->setChecked(true);
    screen.combinationChooser()->setCurrentText(kNight);
    // The monthly template gets kNight on all 31 days, so any day of 4 to 6 February is scheduled
    // kNight.
    for (int column = 0; column < 31; ++column) screen.templateCellClicked(column);
    if (dropCombination)
        Query(QStringLiteral("DELETE FROM zhtitle WHERE zhname = :n"))
            .bind(QStringLiteral(":n"), kNight)
            .exec();
    const QStringList before = scheduleRows();
    const QList<QVariant> templateBefore = screen.templateDays();

    FakeMessages messages;
    bool done = false;
    bool closed = false;
    if (department) {
        Tdeptpaibanfrm dialog(screen);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("部门排班"));
        if (who == QLatin1String("*"))
            dialog.allDepartments()->setChecked(true);
        else
            dialog.deptBox()->setCurrentText(who);
        // Choosing all departments disables the department box.
        QCOMPARE(dialog.deptBox()->isEnabled(), who != QLatin1String("*"));
        dialog.yearBox()->setCurrentText(year);
        // btnokClick() returns whether the schedule was written; result() tells whether the dialog
        // accepted and closed.
        done = dialog.btnokClick();
        closed = dialog.result() == QDialog::Accepted;
    } else {
        TygpaibanFrm dialog(screen);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("员工排班"));
        dialog.numberBox()->setText(who);
        dialog.yearBox()->setCurrentText(year);
        done = dialog.btnokClick();
        closed = dialog.result() == QDialog::Accepted;
    }
    QCOMPARE(messages.texts(), QStringList{message});
    QCOMPARE(done, written);
    // The employee dialog closes after scheduling; the department dialog stays for the next.
    QCOMPARE(closed, written && !department);
    const QStringList after = scheduleRows();
    QCOMPARE(after != before, written);
    if (written) {
        // E02 is in sewing, so both dialogs write its kNight row; 0012 of the other department
        // only when all departments are chosen.
        QVERIFY(after.contains(row(QStringLiteral("E02"), QDate(2026, 2, 5), kNight)));
        QCOMPARE(after.contains(row(QStringLiteral("0012"), QDate(2026, 2, 5), kNight)),
                 who == QLatin1String("*"));
    }
    // The template stays, whatever happened, for another try.
    QCOMPARE(screen.templateDays(), templateBefore);
}

void TestSchedule::employeeLookup()
{
    cleanup();
    Tdeptbanfrm screen;
    screen.weeklyOption()->setChecked(true);
    TygpaibanFrm dialog(screen);
    dialog.show();
    dialog.numberBox()->setText(QStringLiteral(" E01 "));
    dialog.numberBox()->setFocus();
    // Return in the number box looks up the trimmed number and fills name and department.
    QTest::keyClick(dialog.numberBox(), Qt::Key_Return);
    QCOMPARE(dialog.nameBox()->text(), QStringLiteral("张三"));
    QCOMPARE(dialog.deptBox()->text(), kSewing);
    QVERIFY(dialog.nameBox()->isReadOnly());
    // Year and month start at today's year and month.
    QCOMPARE(dialog.yearBox()->currentText(), QString::number(QDate::currentDate().year()));
    QCOMPARE(dialog.monthBox()->currentText(), QString::number(QDate::currentDate().month()));
    // Enter in the month goes on to 确定 without scheduling.
    QTest::keyClick(dialog.monthBox()->lineEdit(), Qt::Key_Return);
    // The focus moves to 确定 and the dialog stays open, so nothing is scheduled yet.
    QCOMPARE(dialog.focusWidget(), dialog.okButton());
    QVERIFY(dialog.isVisible());
}

void TestSchedule::menuAndYearLists()
{
    // Both screens open from the menu under their class names.
    attendance::registerScheduleScreens();
    // Both class names are registered so that the menu can open them.
    QVERIFY(screens::isRegistered(QStringLiteral("Tdeptbanfrm")));
    QVERIFY(screens::isRegistered(QStringLiteral("Tpaibancxfrm")));

    // For 2026 the list runs from five years before to one year after, seven years in all.
    const QStringList years = ScheduleDialog::yearChoices(2026);
    QCOMPARE(years, (QStringList{"2021", "2022", "2023", "2024", "2025", "2026", "2027"}));
}

void TestSchedule::reportRows_data()
{
    QTest::addColumn<int>("flat");
    QTest::addColumn<QString>("who");
    QTest::addColumn<QList<QStringList>>("rows");

    // An empty QString stands for a day without a schedule row.
    const QString e = QString();
    // 4 to 6 February after the sewing department was scheduled with the early shift on 4 and 6.
    QTest::newRow("employee") << int(procs::OneEmployee) << "E01"
                              << QList<QStringList>{{"E01", "张三", kEarly, kMiddle, kEarly}};
    QTest::newRow("department") << int(procs::OneDepartment) << kSewing
                                << QList<QStringList>{{"E01", "张三", kEarly, kMiddle, kEarly},
                                                      {"E02", "李四", kEarly, e, kEarly},
                                                      {"L01", "赵六", kEarly, e, e}};
    // S01 is at work in the quoted department and has no schedule, yet still gets a row of empty
    // days.
    QTest::newRow("department with a quote")
        << int(procs::OneDepartment) << "样'衣" << QList<QStringList>{{"S01", "孙八", e, e, e}};
    // L02 left without a date and has no schedule rows, so the report has no row for it.
    QTest::newRow("employee who left without a schedule")
        << int(procs::OneEmployee) << "L02" << QList<QStringList>{};
}

void TestSchedule::reportRows()
{
    QFETCH(int, flat);
    QFETCH(QString, who);
    QFETCH(QList<QStringList>, rows);

    setTemplate({"4=早班", "6=早班"});
    const QDate first(2026, 2, 4);
    const QDate last(2026, 2, 6);
    // L01's 6 February row is deleted so that L01 has nothing after the 4th.
    Query(QStringLiteral("DELETE FROM paiban WHERE personnelid = 'L01'")).exec();
    // The department run covers 4 February only; E01 and E02 are then run alone for 6 February,
    // and the 5th keeps E01's earlier row.
    runSchedule(procs::OneDepartment, kSewing, first, first, procs::Monthly);
    runSchedule(procs::OneEmployee, QStringLiteral("E01"), last, last, procs::Monthly);
    runSchedule(procs::OneEmployee, QStringLiteral("E02"), last, last, procs::Monthly);
    const procs::ScheduleReport report = procs::SP_paibanreport(
        Connection::main(), flat, who, first.startOfDay(), last.startOfDay());
    // Two fixed headings and one "MM-dd" heading per day of the period, in date order.
    QCOMPARE(report.headings, (QStringList{"员工编号", "员工姓名", "02-04", "02-05", "02-06"}));
    QCOMPARE(report.days, (QList<QDate>{first, first.addDays(1), last}));
    QCOMPARE(report.rows, rows);
}

void TestSchedule::queryScreen()
{
    // No schedule is written here: the results come from earlierRows() alone.
    Tpaibancxfrm screen;
    QCOMPARE(screen.objectName(), QStringLiteral("paibancxfrm"));
    const Period period = AccountingPeriod();
    QCOMPARE(screen.fromBox()->date(), period.start);
    QCOMPARE(screen.toBox()->date(), period.end);

    // Without a number or a department nothing is asked.
    {
        FakeMessages messages;
        QVERIFY(!screen.personQuery());
        QVERIFY(!screen.deptQuery());
        // The two refusals show their messages in call order and leave no result.
        QCOMPARE(messages.texts(), (QStringList{"请输入员工编号", "请选择部门名称"}));
        QVERIFY(!screen.hasResult());
    }

    // Choosing a department lists its employees, whatever its name holds.
    screen.deptBox()->setCurrentText(QStringLiteral("样'衣"));
    QCOMPARE(screen.employees()->rowCount(), 1);
    QCOMPARE(screen.employees()->index(0, 0).data().toString(), QStringLiteral("S01"));
    screen.deptBox()->setCurrentText(kSewing);
    // Sewing lists four employees, both who have left included.
    QCOMPARE(screen.employees()->rowCount(), 4);

    screen.numberBox()->setText(QStringLiteral(" 0012 "));
    // Enter, like Return in the scheduling dialog, looks up the trimmed number and fills the name.
    QTest::keyClick(screen.numberBox(), Qt::Key_Enter);
    QCOMPARE(screen.nameBox()->text(), QStringLiteral("王五"));

    screen.fromBox()->setDate(QDate(2026, 2, 5));
    screen.toBox()->setDate(QDate(2026, 2, 6));
    QVERIFY(screen.personQuery());
    QStandardItemModel* result = screen.result();
    // Two fixed columns plus one for each of 5 and 6 February.
    QCOMPARE(result->columnCount(), 4);
    QCOMPARE(result->headerData(0, Qt::Horizontal).toString(), QStringLiteral("员工编号"));
    QCOMPARE(result->headerData(1, Qt::Horizontal).toString(), QStringLiteral("员工姓名"));
    QCOMPARE(screen.resultGrid()->columnWidth(0), 70);
    QCOMPARE(screen.resultGrid()->columnWidth(1), 70);
    QCOMPARE(result->rowCount(), 1);
    // Column 2 is 5 February, where 0012 has its earlier kMiddle row.
    QCOMPARE(result->index(0, 2).data().toString(), kMiddle);

    QVERIFY(screen.deptQuery());
    // result is the same model, refilled by the department query; it is not fetched again.
    QCOMPARE(result->rowCount(), 3);  // E01, E02 and L01 (who has a schedule); not L02
    QCOMPARE(result->index(2, 0).data().toString(), QStringLiteral("L01"));
    // Column 3 is 6 February: L01's row from earlierRows(), after its leaving day, still shows.
    QCOMPARE(result->index(2, 3).data().toString(), kMiddle);
}

void TestSchedule::exportAndPrint()
{
    Tpaibancxfrm screen;
    // RecordingDesktop records the files the screen asks to open, so the test can read and remove
    // them.
    RecordingDesktop desktop;
    // With no query run there is no result, and no file is opened.
    screen.exportResult();  // nothing to export yet
    QVERIFY(desktop.opened.isEmpty());

    screen.fromBox()->setDate(QDate(2026, 2, 4));
    screen.toBox()->setDate(QDate(2026, 2, 5));
    screen.numberBox()->setText(QStringLiteral("0012"));
    QVERIFY(screen.personQuery());
    screen.exportResult();
    QCOMPARE(desktop.opened.size(), 1);
    const XlsxReadback book(desktop.opened.first());
    // The file is removed as soon as it is read, before any check can fail.
    QFile::remove(desktop.opened.first());
    QVERIFY2(book.ok(), qPrintable(book.error()));
    // The headings of the grid, in the grid's order.
    QCOMPARE(book.row(1), (QStringList{"员工编号", "员工姓名", "02-04", "02-05"}));
    QCOMPARE(book.lastRow(), 2);
    // Type "s" stores the number as a string, so the leading zeros of 0012 are kept.
    QCOMPARE(book.cell(QStringLiteral("A2")).type, QStringLiteral("s"));
    QCOMPARE(book.cell(QStringLiteral("A2")).text, QStringLiteral("0012"));
    QCOMPARE(book.cell(QStringLiteral("B2")).text, QStringLiteral("王五"));
    // 0012 has no schedule on 4 February, so C2 has an empty type, showing that no value was
    // written there.
    QCOMPARE(book.cell(QStringLiteral("C2")).type, QString());
    QCOMPARE(book.cell(QStringLiteral("D2")).text, kMiddle);

    const report::ListReport r = screen.resultReport();
    QCOMPARE(r.columns.size(), 4);
    QCOMPARE(r.columns[0].caption, QStringLiteral("员工编号"));
    QCOMPARE(r.columns[1].caption, QStringLiteral("员工姓名"));
    // The printed list holds the same row as the grid, with an empty string for 4 February.
    QCOMPARE(r.rows, (QList<QStringList>{{"0012", "王五", "", kMiddle}}));
    const QString path = testdb::scratchDir() + QStringLiteral("/schedule.pdf");
    QString error;
    // The layout of the list is written as a PDF to the scratch folder; a non-empty file is the
    // only check on its content.
    QVERIFY2(report::writePdf(report::layout(r), path, &error), qPrintable(error));
    QVERIFY(QFile(path).size() > 0);
}

QTEST_MAIN(TestSchedule)
#include "tst_schedule.moc"
