/*
 * Tests the two punch screens and the punches functions behind them against a fresh database per
 * test. Each test seeds rows with the helpers below or through a screen, drives the screen's
 * widgets and buttons, and then checks three things: the rows written to kaoqinrengong and
 * kaoqinshuju, the screen's rows() and grid, and the message texts captured by FakeMessages.
 * FakeMessages also supplies the yes/no answers for confirmations. db::setStatementHook lets tests
 * count or fail SQL statements, and cleanup always clears it. Reports are checked as a ListReport,
 * a laid-out Document, a PDF file and a spreadsheet read back cell by cell.
 */
#include "attendance/attendancescreens.h"
#include "attendance/kaoqinrecoder.h"
#include "attendance/punchrecords.h"
#include "attendance/rengongka.h"
#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/output.h"
#include "common/screenkit.h"
#include "common/screenregistry.h"
#include "common/xlsxreadback.h"
#include "support/fakemessages.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

using db::Query;

namespace {

// The sewing department holds 007, 008 and the leaver L01; the cutting department holds 101 and
// 102.
const QString kSewing = QStringLiteral("车缝部");
const QString kCutting = QStringLiteral("裁床部");
// Most tests enter and query punches on this day.
const QDate kDay(2026, 3, 10);

// Who the rows of kaoqinrengong are for, in order, at this time.
QStringList manualRowsAt(const QDateTime& time)
{
    // Rows are ordered by personnelid, so the list compares directly with the expected ids in each
    // data row.
    Query q(
        QStringLiteral("SELECT personnelid, beizhu FROM kaoqinrengong WHERE kadateTime = :t "
                       "ORDER BY personnelid"));
    q.bind(QStringLiteral(":t"), time).exec();
    QStringList ids;
    while (q.next()) {
        // Every row of the batch carries the kind chosen: 上班 is code 1.
        if (q.value(1).toString() != QLatin1String("1")) return {QStringLiteral("bad kind")};
        ids << q.value(0).toString();
    }
    return ids;
}

int countOf(const QString& table)
{
    // Table names come only from the tests' own literals, so building the SQL with arg is enough
    // here.
    return Query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).scalar().toInt();
}

// Writes a clock punch straight into kaoqinshuju under a card number, bypassing any screen; the
// clock number defaults to "01".
void clockPunch(const QString& card, const QString& time, const QString& clock = "01")
{
    Query(QStringLiteral("INSERT INTO kaoqinshuju(kaNO, kadateTime, kanumber) "
                         "VALUES(:c, :t, :k)"))
        .bind(QStringLiteral(":c"), card)
        .bind(QStringLiteral(":t"), time)
        .bind(QStringLiteral(":k"), clock)
        .exec();
}

// Writes a manual punch with beizhu '2' directly; manualListPrints shows that this code is listed
// as 下班.
void manualPunch(const QString& personnelid, const QString& time)
{
    Query(QStringLiteral("INSERT INTO kaoqinrengong(personnelid, kadateTime, beizhu) "
                         "VALUES(:p, :t, '2')"))
        .bind(QStringLiteral(":p"), personnelid)
        .bind(QStringLiteral(":t"), time)
        .exec();
}

// Formats each raw punch as "id MM-dd HH:mm source", so seconds are dropped: 2026-02-25 00:00:00
// from a clock becomes "007 02-25 00:00 卡钟".
QStringList times(const QList<punches::RawPunch>& rows)
{
    QStringList out;
    for (const punches::RawPunch& r : rows)
        out << r.personnelid + QLatin1Char(' ') + r.time.toString(QStringLiteral("MM-dd HH:mm")) +
                   QLatin1Char(' ') + punches::sourceText(r.source);
    return out;
}

}  // namespace

// Manual punches (one employee, a department, everyone; the checks before them), the list of a
// day, and the raw records of a period: clock punches through the card number and manual
// punches together, their deletion, print and spreadsheet.
class TestPunches : public QObject {
    Q_OBJECT
private slots:
    // Global data: each test function runs once for every row that testdb::addEngineRows adds.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    // Clearing the hook here keeps a counting or throwing hook from one test out of the next, even
    // when the test fails before clearing it itself.
    void cleanup() { db::setStatementHook({}); }

    void screensAreRegistered();

    void manualPunchesAreAdded_data();
    void manualPunchesAreAdded();
    void manualPunchesAreRefused_data();
    void manualPunchesAreRefused();
    void theDayListHoldsThatDayOnly_data();
    void theDayListHoldsThatDayOnly();
    void deletingAManualPunchAsksFirst_data();
    void deletingAManualPunchAsksFirst();

    void rawRecordsIncludeTheEndDay_data();
    void rawRecordsIncludeTheEndDay();
    void cardsDecideWhosePunchesShow_data();
    void cardsDecideWhosePunchesShow();
    void rawQueriesNeedTheirInput_data();
    void rawQueriesNeedTheirInput();
    void rawRecordScreenOpensOnThePeriod();
    void deletingARawRecordAsksFirst_data();
    void deletingARawRecordAsksFirst();
    void rawRecordsPrint();
    void rawRecordsExport();
    void manualListPrints();
};

// Runs before every test row, so each row starts from a fresh database with the same three
// departments and five employees.
void TestPunches::init()
{
    QString why;
    // Without a usable database every test is skipped with the reason instead of failing.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
    // D3 (后整部) gets no employees, for the batch that finds nobody at work.
    Query(QStringLiteral(
              "INSERT INTO dept(deptid, deptname) VALUES('D1', :a), ('D2', :b), ('D3', :c)"))
        .bind(QStringLiteral(":a"), kSewing)
        .bind(QStringLiteral(":b"), kCutting)
        .bind(QStringLiteral(":c"), QStringLiteral("后整部"))
        .exec();
    testseed::employee({.number = QStringLiteral("007"),
                        .name = QStringLiteral("张三"),
                        .dept = kSewing,
                        .deptId = QStringLiteral("D1"),
                        .card = QStringLiteral("C007")});
    testseed::employee({.number = QStringLiteral("008"),
                        .name = QStringLiteral("李四"),
                        .dept = kSewing,
                        .deptId = QStringLiteral("D1"),
                        .card = QStringLiteral("C008")});
    // L01 has left, so department and everyone batches skip him; entering his number directly
    // still works.
    testseed::employee({.number = QStringLiteral("L01"),
                        .name = QStringLiteral("离职者"),
                        .dept = kSewing,
                        .deptId = QStringLiteral("D1"),
                        .card = QStringLiteral("C901"),
                        .left = true,
                        .leftOn = QDate(2026, 1, 31)});
    testseed::employee({.number = QStringLiteral("101"),
                        .name = QStringLiteral("王五"),
                        .dept = kCutting,
                        .deptId = QStringLiteral("D2"),
                        .card = QStringLiteral("C101")});
    // Without a card: an empty card number read by a clock is nobody's.
    testseed::employee({.number = QStringLiteral("102"),
                        .name = QStringLiteral("赵六"),
                        .dept = kCutting,
                        .deptId = QStringLiteral("D2")});
    // The card is set to the empty string explicitly, so a clock punch with an empty card number
    // meets an employee whose card is also empty and must still not be matched to him.
    Query(QStringLiteral("UPDATE personnel SET kardNO = '' WHERE personnelid = '102'")).exec();
}

void TestPunches::screensAreRegistered()
{
    // Registration has to run before the registry lookups below succeed.
    attendance::registerPunchScreens();
    QVERIFY(screens::isRegistered(QStringLiteral("Trengongkafrm")));
    QVERIFY(screens::isRegistered(QStringLiteral("Tkaoqinrecoderfrm")));
    Trengongkafrm manual;
    QCOMPARE(manual.objectName(), QStringLiteral("rengongkafrm"));
    QCOMPARE(manual.windowTitle(), QStringLiteral("手工录入刷卡记录"));
    QCOMPARE(manual.dateBox()->date(), QDate::currentDate());
    // The kind box is expected to offer five entries; tests choose among them by index or by the
    // data value.
    QCOMPARE(manual.kindBox()->count(), 5);
    Tkaoqinrecoderfrm raw;
    QCOMPARE(raw.objectName(), QStringLiteral("kaoqinrecoderfrm"));
    QCOMPARE(raw.windowTitle(), QStringLiteral("考勤原始记录查询"));
}

void TestPunches::manualPunchesAreAdded_data()
{
    // choice picks the radio button or department; key is the typed number or department name;
    // answer is the reply to the batch confirmation; asked says whether that confirmation appears;
    // added lists the ids expected to get a row.
    QTest::addColumn<QString>("choice");  // employee, dept, everyone
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QStringList>("added");

    // The surrounding spaces in " 007 " are trimmed before the number is looked up, and no
    // confirmation is asked for a single employee.
    QTest::newRow("one employee") << "employee"
                                  << " 007 " << true << false << QStringList{"007"};
    // Named by number, someone who has just left can still get a punch corrected.
    QTest::newRow("one employee who has left") << "employee"
                                               << "L01" << true << false << QStringList{"L01"};
    // A batch is for the people at work: the leaver of the department gets nothing.
    QTest::newRow("department") << "dept" << kSewing << true << true << QStringList{"007", "008"};
    QTest::newRow("department, answered no") << "dept" << kSewing << false << true << QStringList{};
    QTest::newRow("department with nobody at work")
        << "dept" << QStringLiteral("后整部") << true << true << QStringList{};
    QTest::newRow("everyone") << "everyone"
                              << "" << true << true << QStringList{"007", "008", "101", "102"};
    QTest::newRow("everyone, answered no") << "everyone"
                                           << "" << false << true << QStringList{};
}

void TestPunches::manualPunchesAreAdded()
{
    QFETCH(QString, choice);
    QFETCH(QString, key);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(QStringList, added);

    FakeMessages fake;
    fake.answers = {answer};
    Trengongkafrm screen;
    screen.dateBox()->setDate(kDay);
    screen.timeBox()->setTime(QTime(7, 58, 30));
    // The kind is chosen by its data value "1" rather than by its index, so the test does not
    // depend on the order of the entries.
    screen.kindBox()->setCurrentIndex(screen.kindBox()->findData(QStringLiteral("1")));
    // The employee button is checked first; the everyone and department branches below must
    // override it.
    screen.employeeButton()->setChecked(true);
    if (choice == QLatin1String("employee")) {
        screen.personnelidBox()->setText(key);
    } else if (choice == QLatin1String("everyone")) {
        screen.everyoneButton()->setChecked(true);
    } else {
        const int index = screen.deptBox()->findText(key);
        QVERIFY(index >= 0);
        screen.deptBox()->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, because Qt emits that signal only on user
        // interaction, so it is emitted by hand to run the screen's reaction to choosing a
        // department.
        emit screen.deptBox()->activated(index);
        // Choosing a department stands for the department alone.
        QVERIFY(!screen.employeeButton()->isChecked());
        QVERIFY(!screen.everyoneButton()->isChecked());
    }

    int inserts = 0;
    // Counts only insert statements on kaoqinrengong, so lookups made by the button's handler do
    // not count.
    db::setStatementHook([&](const QString& sql) {
        if (sql.contains(QLatin1String("INSERT INTO kaoqinrengong"))) ++inserts;
    });
    screen.button(QStringLiteral("手工刷卡"))->click();
    // The hook is cleared before the checks, so the lambda that captures the local counter is not
    // called after this point.
    db::setStatementHook({});

    QCOMPARE(fake.contains(QStringLiteral("是否要批量插入数据")), asked);
    // A batch that found nobody at work says so.
    const bool none = asked && answer && added.isEmpty();
    QCOMPARE(fake.contains(QStringLiteral("没有在职的员工，未插入记录")), none);
    QCOMPARE(fake.shown.size(), (asked ? 1 : 0) + (none ? 1 : 0));
    const QDateTime time(kDay, QTime(7, 58, 30));
    QCOMPARE(manualRowsAt(time), added);
    QCOMPARE(countOf(QStringLiteral("kaoqinrengong")), int(added.size()));
    // However many employees, one statement writes them.
    QCOMPARE(inserts, answer || !asked ? 1 : 0);

    if (!added.isEmpty()) {
        // The list of the day follows, with the kind's text.
        QCOMPARE(screen.rows().size(), added.size());
        QCOMPARE(screen.rows().first().kind, QStringLiteral("上班"));
        QCOMPARE(screen.rows().first().time, time);
        // Column 3 of the grid shows the kind's text rather than the code "1"; column 2 shows the
        // time with seconds.
        QCOMPARE(screen.grid()->model()->index(0, 3).data().toString(), QStringLiteral("上班"));
        QCOMPARE(screen.grid()->model()->index(0, 2).data().toString(),
                 QStringLiteral("2026-03-10 07:58:30"));
    }
}

void TestPunches::manualPunchesAreRefused_data()
{
    QTest::addColumn<QString>("number");  // typed with 员    工 chosen; "-" chooses nothing
    QTest::addColumn<bool>("kind");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("message");

    QTest::newRow("no kind") << "007" << false << QTime(8, 0) << "请输入上班类型";
    // A time of 00:00:00 counts as no time given when a punch is entered, although punches stored
    // at midnight still show in the day list.
    QTest::newRow("time 0:00:00") << "007" << true << QTime(0, 0) << "请输入具体刷卡时间";
    QTest::newRow("unknown employee") << "999" << true << QTime(8, 0) << "没有该编号的员工";
    QTest::newRow("no number") << "  " << true << QTime(8, 0) << "请输入员工编号";
    // With no radio button checked and no department chosen there is nothing to insert for.
    QTest::newRow("nobody chosen") << "-" << true << QTime(8, 0) << "请选择员工、部门或全部部门";
}

void TestPunches::manualPunchesAreRefused()
{
    QFETCH(QString, number);
    QFETCH(bool, kind);
    QFETCH(QTime, time);
    QFETCH(QString, message);

    FakeMessages fake;
    Trengongkafrm screen;
    screen.timeBox()->setTime(time);
    // When kind is false the box is left as the screen opens it, which the screen treats as no
    // kind chosen.
    if (kind) screen.kindBox()->setCurrentIndex(0);
    if (number != QLatin1String("-")) {
        screen.employeeButton()->setChecked(true);
        screen.personnelidBox()->setText(number);
    }
    screen.button(QStringLiteral("手工刷卡"))->click();
    QCOMPARE(fake.texts(), QStringList{message});
    // Each refusal happens before any insert, so the table stays empty.
    QCOMPARE(countOf(QStringLiteral("kaoqinrengong")), 0);
}

void TestPunches::theDayListHoldsThatDayOnly_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("expected");

    // 007's punches at the edges of the neighbouring days, 03-09 23:59:59 and 03-11 00:00:00, are
    // excluded; both edges of 03-10 itself are included.
    QTest::newRow("one employee") << "employee"
                                  << "007"
                                  << QStringList{"007 00:00:00", "007 17:30:00", "007 23:59:59"};
    QTest::newRow("department") << "dept" << kCutting << QStringList{"101 12:00:00"};
    QTest::newRow("everyone") << "everyone"
                              << ""
                              << QStringList{"007 00:00:00", "101 12:00:00", "007 17:30:00",
                                             "007 23:59:59"};
}

void TestPunches::theDayListHoldsThatDayOnly()
{
    QFETCH(QString, choice);
    QFETCH(QString, key);
    QFETCH(QStringList, expected);

    for (const char* t : {"2026-03-09 23:59:59", "2026-03-10 00:00:00", "2026-03-10 17:30:00",
                          "2026-03-10 23:59:59", "2026-03-11 00:00:00"})
        manualPunch(QStringLiteral("007"), QString::fromLatin1(t));
    manualPunch(QStringLiteral("101"), QStringLiteral("2026-03-10 12:00:00"));

    FakeMessages fake;
    Trengongkafrm screen;
    screen.dateBox()->setDate(kDay);
    if (choice == QLatin1String("employee")) {
        screen.employeeButton()->setChecked(true);
        screen.personnelidBox()->setText(key);
    } else if (choice == QLatin1String("everyone")) {
        screen.everyoneButton()->setChecked(true);
    } else {
        // Only the department combo is set and no radio button is checked, and this alone makes
        // the query filter by department.
        screen.deptBox()->setCurrentIndex(screen.deptBox()->findText(key));
    }
    screen.button(QStringLiteral("查  询"))->click();
    QStringList got;
    for (const punches::ManualPunch& p : screen.rows())
        got << p.personnelid + QLatin1Char(' ') + p.time.toString(QStringLiteral("HH:mm:ss"));
    QCOMPARE(got, expected);
    QVERIFY(fake.shown.isEmpty());
}

void TestPunches::deletingAManualPunchAsksFirst_data()
{
    QTest::addColumn<bool>("answer");
    // fails makes the DELETE statement throw, to check that the screen reports 删除失败 and keeps both
    // rows.
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("left");

    // left counts the rows remaining in kaoqinrengong and on the screen: 1 after a deletion, 2
    // after a "no" or a failure.
    QTest::newRow("yes") << true << false << QStringList{"是否要删除该记录"} << 1;
    QTest::newRow("no") << false << false << QStringList{"是否要删除该记录"} << 2;
    QTest::newRow("failing") << true << true << QStringList{"是否要删除该记录", "删除失败"} << 2;
}

void TestPunches::deletingAManualPunchAsksFirst()
{
    QFETCH(bool, answer);
    QFETCH(bool, fails);
    QFETCH(QStringList, messages);
    QFETCH(int, left);

    manualPunch(QStringLiteral("007"), QStringLiteral("2026-03-10 08:00:00"));
    manualPunch(QStringLiteral("007"), QStringLiteral("2026-03-10 17:00:00"));
    FakeMessages fake;
    fake.answers = {answer};
    Trengongkafrm screen;
    screen.dateBox()->setDate(kDay);
    screen.employeeButton()->setChecked(true);
    screen.personnelidBox()->setText(QStringLiteral("007"));
    // query() fills the rows of the day ordered by time: row 0 is the 08:00 punch and row 1 the
    // 17:00 one.
    QVERIFY(screen.query());
    // Selecting row 1 makes the 17:00 punch the one to delete.
    screen.grid()->selectRow(1);
    if (fails)
        db::setStatementHook([](const QString& sql) {
            // The thrown db::DbError stands for a failing database; the screen is expected to
            // catch it and show 删除失败.
            if (sql.startsWith(QLatin1String("DELETE"))) throw db::DbError(QStringLiteral("x"));
        });
    screen.button(QStringLiteral("删  除"))->click();
    db::setStatementHook({});
    QCOMPARE(fake.texts(), messages);
    QCOMPARE(countOf(QStringLiteral("kaoqinrengong")), left);
    // The screen's rows are reloaded or kept in step with the table in all three cases.
    QCOMPARE(screen.rows().size(), left);
    // The current row went, the other stayed.
    QCOMPARE(screen.rows().first().time.time(), QTime(8, 0));
}

void TestPunches::rawRecordsIncludeTheEndDay_data()
{
    QTest::addColumn<bool>("byDepartment");
    QTest::newRow("personal") << false;
    QTest::newRow("department") << true;
}

void TestPunches::rawRecordsIncludeTheEndDay()
{
    QFETCH(bool, byDepartment);

    // The department's punch on the period's last day, entered as a batch.
    const QDate first(2026, 2, 25);
    const QDate last(2026, 3, 25);
    {
        FakeMessages fake;
        // The single true answer confirms the batch insert for the department.
        fake.answers = {true};
        Trengongkafrm manual;
        manual.dateBox()->setDate(last);
        manual.timeBox()->setTime(QTime(17, 30));
        manual.kindBox()->setCurrentIndex(1);
        // Choosing the department by index, without activated and with no radio button checked,
        // makes this a department batch, so the confirmation is asked.
        manual.deptBox()->setCurrentIndex(manual.deptBox()->findText(kSewing));
        manual.button(QStringLiteral("手工刷卡"))->click();
        QCOMPARE(fake.texts(), QStringList{"是否要批量插入数据"});
    }
    // Clock punches on both sides of the period's edges: 02-24 23:59:59 and 03-26 00:00:00 fall
    // outside, while 02-25 00:00:00 and 03-25 17:30:00 fall inside.
    clockPunch(QStringLiteral("C007"), QStringLiteral("2026-02-24 23:59:59"));
    clockPunch(QStringLiteral("C007"), QStringLiteral("2026-02-25 00:00:00"));
    clockPunch(QStringLiteral("C007"), QStringLiteral("2026-03-25 17:30:00"));
    clockPunch(QStringLiteral("C007"), QStringLiteral("2026-03-26 00:00:00"));
    // 101's punch is inside the period but belongs to the cutting department and to another
    // employee, so neither query shows it.
    clockPunch(QStringLiteral("C101"), QStringLiteral("2026-03-01 08:00:00"));

    FakeMessages fake;
    Tkaoqinrecoderfrm screen;
    screen.fromBox()->setDate(first);
    screen.toBox()->setDate(last);
    if (byDepartment) {
        // The leading space is trimmed before the department name is matched.
        screen.deptBox()->setEditText(QStringLiteral(" ") + kSewing);
        screen.button(QStringLiteral("部门查询"))->click();
    } else {
        screen.personnelidBox()->setText(QStringLiteral("007"));
        screen.button(QStringLiteral("个人查询"))->click();
    }
    // Rows come by employee, then by time; at 03-25 17:30 the clock punch precedes the manual one.
    QStringList expected{"007 02-25 00:00 卡钟", "007 03-25 17:30 卡钟", "007 03-25 17:30 手工"};
    if (byDepartment) expected << "008 03-25 17:30 手工";
    QCOMPARE(times(screen.rows()), expected);
    QVERIFY(fake.shown.isEmpty());
    // The grid shows what the rows hold.
    QStandardItemModel* model = qobject_cast<QStandardItemModel*>(screen.grid()->model());
    QCOMPARE(model->rowCount(), int(expected.size()));
    QStringList first0;
    // The grid has seven columns: number, name, department, clock number, card, time with seconds,
    // and source.
    for (int c = 0; c < 7; ++c) first0 << model->index(0, c).data().toString();
    QCOMPARE(first0,
             (QStringList{"007", "张三", kSewing, "01", "C007", "2026-02-25 00:00:00", "卡钟"}));
}

void TestPunches::cardsDecideWhosePunchesShow_data()
{
    // cardChanged moves 007 onto card C777 after the punches are stored, so punches are matched by
    // the card an employee carries now, not by the card at punch time.
    QTest::addColumn<bool>("cardChanged");
    QTest::addColumn<QStringList>("employee");    // 个人查询 of 007
    QTest::addColumn<QStringList>("department");  // 部门查询 of the sewing department

    QTest::newRow("cards as issued") << false << QStringList{"007 03-02 08:00 卡钟"}
                                     << QStringList{"007 03-02 08:00 卡钟", "008 03-04 08:00 卡钟"};
    // 007 now carries the card C777: its punches, even the earlier ones, are his; those of his
    // old card belong to nobody.
    QTest::newRow("007 given a new card")
        << true << QStringList{"007 03-03 08:00 卡钟"}
        << QStringList{"007 03-03 08:00 卡钟", "008 03-04 08:00 卡钟"};
}

void TestPunches::cardsDecideWhosePunchesShow()
{
    QFETCH(bool, cardChanged);
    QFETCH(QStringList, employee);
    QFETCH(QStringList, department);

    clockPunch(QStringLiteral("C007"), QStringLiteral("2026-03-02 08:00:00"));
    clockPunch(QStringLiteral("C777"), QStringLiteral("2026-03-03 08:00:00"));
    clockPunch(QStringLiteral("C008"), QStringLiteral("2026-03-04 08:00:00"));
    // C999 is held by no employee and the empty card number by no one either, so no query returns
    // these two punches.
    clockPunch(QStringLiteral("C999"), QStringLiteral("2026-03-05 08:00:00"));  // nobody's card
    clockPunch(QStringLiteral(""), QStringLiteral("2026-03-06 08:00:00"));      // no card at all
    if (cardChanged)
        Query(QStringLiteral("UPDATE personnel SET kardNO = 'C777' WHERE personnelid = '007'"))
            .exec();

    // A range covering the whole of March, passed straight to rawPunches without going through a
    // screen.
    const punches::Range range = punches::period(QDate(2026, 3, 1), QDate(2026, 3, 31));
    QCOMPARE(times(punches::rawPunches(punches::Scope::Employee, "007", range)), employee);
    QCOMPARE(times(punches::rawPunches(punches::Scope::Department, kSewing, range)), department);
    // The cutting room (whose 102 has an empty card) sees neither the stranger's nor the
    // empty card's punch.
    QVERIFY(punches::rawPunches(punches::Scope::Department, kCutting, range).isEmpty());
    QVERIFY(punches::rawPunches(punches::Scope::Employee, "102", range).isEmpty());
}

void TestPunches::rawQueriesNeedTheirInput_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("个人查询") << "个人查询"
                              << "请输入员工编号";
    QTest::newRow("部门查询") << "部门查询"
                              << "请输入部门名称";
}

void TestPunches::rawQueriesNeedTheirInput()
{
    QFETCH(QString, button);
    QFETCH(QString, message);
    FakeMessages fake;
    Tkaoqinrecoderfrm screen;
    // Spaces alone count as no number; for 部门查询 the department box is left as the screen opens it,
    // which counts as no department name.
    screen.personnelidBox()->setText(QStringLiteral("  "));
    screen.button(button)->click();
    QCOMPARE(fake.texts(), QStringList{message});
}

void TestPunches::rawRecordScreenOpensOnThePeriod()
{
    Tkaoqinrecoderfrm screen;
    // The screen opens on the current accounting period's start and end dates.
    const Period p = AccountingPeriod();
    QCOMPARE(screen.fromBox()->date(), p.start);
    QCOMPARE(screen.toBox()->date(), p.end);
    // Enter in 员工编号 shows the name; an unknown number clears it.
    screen.personnelidBox()->setText(QStringLiteral(" 008"));
    QTest::keyClick(screen.personnelidBox(), Qt::Key_Return);
    QCOMPARE(screen.nameBox()->text(), QStringLiteral("李四"));
    screen.personnelidBox()->setText(QStringLiteral("999"));
    QTest::keyClick(screen.personnelidBox(), Qt::Key_Return);
    QCOMPARE(screen.nameBox()->text(), QString());
}

void TestPunches::deletingARawRecordAsksFirst_data()
{
    // row is the grid row to delete; clockLeft and manualLeft are the rows expected to remain in
    // kaoqinshuju and kaoqinrengong.
    QTest::addColumn<int>("row");  // 0 the clock punch, 1 the manual one
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("clockLeft");
    QTest::addColumn<int>("manualLeft");

    QTest::newRow("clock punch") << 0 << true << 0 << 1;
    QTest::newRow("manual punch") << 1 << true << 1 << 0;
    QTest::newRow("answered no") << 0 << false << 1 << 1;
}

void TestPunches::deletingARawRecordAsksFirst()
{
    QFETCH(int, row);
    QFETCH(bool, answer);
    QFETCH(int, clockLeft);
    QFETCH(int, manualLeft);

    clockPunch(QStringLiteral("C007"), QStringLiteral("2026-03-10 08:00:00"));
    manualPunch(QStringLiteral("007"), QStringLiteral("2026-03-10 17:00:00"));
    // Same ids in both tables: the source decides which row goes.
    QCOMPARE(Query(QStringLiteral("SELECT id FROM kaoqinshuju")).scalar().toInt(),
             Query(QStringLiteral("SELECT id FROM kaoqinrengong")).scalar().toInt());

    FakeMessages fake;
    fake.answers = {answer};
    Tkaoqinrecoderfrm screen;
    screen.fromBox()->setDate(kDay);
    screen.toBox()->setDate(kDay);
    screen.personnelidBox()->setText(QStringLiteral("007"));
    // personalQuery returns true and lists both punches of 007 on the day, the clock punch at
    // 08:00 before the manual one at 17:00.
    QVERIFY(screen.personalQuery());
    QCOMPARE(screen.rows().size(), 2);
    screen.grid()->selectRow(row);
    screen.button(QStringLiteral("删除"))->click();
    QCOMPARE(fake.texts(), QStringList{"是否要删除该考勤记录"});
    QCOMPARE(countOf(QStringLiteral("kaoqinshuju")), clockLeft);
    QCOMPARE(countOf(QStringLiteral("kaoqinrengong")), manualLeft);
    // Both the row list and the grid model lose the deleted row, or keep both rows on a "no".
    QCOMPARE(screen.rows().size(), clockLeft + manualLeft);
    QCOMPARE(screen.grid()->model()->rowCount(), clockLeft + manualLeft);
}

void TestPunches::rawRecordsPrint()
{
    // Clock "03" is printed as it is stored, as text with its leading zero.
    clockPunch(QStringLiteral("C007"), QStringLiteral("2026-03-10 08:00:05"), QStringLiteral("03"));
    manualPunch(QStringLiteral("007"), QStringLiteral("2026-03-10 17:00:00"));
    Tkaoqinrecoderfrm screen;
    screen.fromBox()->setDate(kDay);
    screen.toBox()->setDate(kDay);
    screen.personnelidBox()->setText(QStringLiteral("007"));
    QVERIFY(screen.personalQuery());

    const report::ListReport r = screen.listReport();
    // The title carries a trailing space, and it is matched exactly here and in the page texts
    // below.
    QCOMPARE(r.title, QStringLiteral("员工考勤原始记录 "));
    QCOMPARE(r.headerLines,
             QStringList{report::ListReport::companyLine(companyName()) + QLatin1Char('\t') +
                         report::ListReport::dateLine(QDate::currentDate())});
    QVERIFY(!companyName().isEmpty());
    QStringList captions;
    for (const report::ListColumn& c : r.columns) captions << c.caption;
    QCOMPARE(captions,
             (QStringList{"员工编号", "员工姓名", "部门", "刷卡机号", "卡号", "刷卡时间"}));
    QCOMPARE(r.rows.size(), 2);
    QCOMPARE(r.rows.at(0),
             (QStringList{"007", "张三", kSewing, "03", "C007", "2026-03-10 08:00:05"}));
    QCOMPARE(r.rows.at(1),
             (QStringList{"007", "张三", kSewing, "手工", "", "2026-03-10 17:00:00"}));
    QCOMPARE(r.footerLines, QStringList{"制单人：\t审核："});

    // On paper, A4 portrait, with every line.
    const report::Document doc = report::layout(r);
    // The laid-out document is A4 portrait in millimetres, and two rows fit on one page.
    QCOMPARE(doc.paperMm, QSizeF(210, 297));
    QCOMPARE(doc.pages.size(), 1);
    const QStringList texts = doc.pages.first().texts();
    for (const QString& t : {QStringLiteral("员工考勤原始记录 "), QStringLiteral("制单人："),
                             QStringLiteral("审核："), QStringLiteral("2026-03-10 08:00:05")})
        QVERIFY2(texts.contains(t), qPrintable(t));
    QString error;
    const QString pdf = testdb::scratchDir() + QStringLiteral("/raw.pdf");
    // writePdf returns false and fills error when the file cannot be written.
    QVERIFY2(report::writePdf(doc, pdf, &error), qPrintable(error));

    // An empty list prints nothing.
    FakeMessages fake;
    screen.personnelidBox()->setText(QStringLiteral("101"));
    // 101 has no punches on this day, so personalQuery still returns true but leaves the list
    // empty, which the print button refuses.
    QVERIFY(screen.personalQuery());
    screen.button(QStringLiteral("打  印"))->click();
    QCOMPARE(fake.texts(), QStringList{"没有可打印的记录"});
}

void TestPunches::rawRecordsExport()
{
    clockPunch(QStringLiteral("C007"), QStringLiteral("2026-03-10 08:00:00"), QStringLiteral("01"));
    manualPunch(QStringLiteral("007"), QStringLiteral("2026-03-10 17:00:00"));
    Tkaoqinrecoderfrm screen;
    screen.fromBox()->setDate(kDay);
    screen.toBox()->setDate(kDay);
    screen.deptBox()->setEditText(kSewing);
    // deptQuery lists both of 007's punches for the sewing department on this day.
    QVERIFY(screen.deptQuery());

    // RecordingDesktop records the file that the export opens, so the test can read the workbook
    // back instead of opening it.
    RecordingDesktop desktop;
    screen.button(QStringLiteral("导出exl"))->click();
    QCOMPARE(desktop.opened.size(), 1);
    XlsxReadback book(desktop.opened.first());
    QVERIFY2(book.ok(), qPrintable(book.error()));
    // The spreadsheet adds a 来源 column that the printed report does not have.
    QCOMPARE(book.row(1),
             (QStringList{"员工编号", "姓名", "部门", "刷卡机号", "卡号", "刷卡时间", "来源"}));
    // One header row plus the clock and manual punches gives a last row of 3.
    QCOMPARE(book.lastRow(), 3);
    // The number is written as a string cell (type "s"), so "007" keeps its leading zeros.
    QCOMPARE(book.cell("A2").type, QStringLiteral("s"));
    QCOMPARE(book.cell("A2").text, QStringLiteral("007"));
    QCOMPARE(book.cell("D2").type, QStringLiteral("n"));
    // The clock number is written as a numeric cell, so "01" is read back as 1.0.
    QCOMPARE(book.cell("D2").number, 1.0);
    QCOMPARE(book.cell("E2").text, QStringLiteral("C007"));
    // The time goes into a numeric cell rather than a text cell.
    QCOMPARE(book.cell("F2").type, QStringLiteral("n"));
    QCOMPARE(book.cell("G2").text, QStringLiteral("卡钟"));
    QCOMPARE(book.cell("G3").text, QStringLiteral("手工"));
    // The manual punch has no clock: its cell stays empty.
    QCOMPARE(book.cell("D3").type, QString());
}

void TestPunches::manualListPrints()
{
    manualPunch(QStringLiteral("007"), QStringLiteral("2026-03-10 08:00:00"));
    Trengongkafrm screen;
    screen.dateBox()->setDate(kDay);
    screen.everyoneButton()->setChecked(true);
    // The everyone button lists every manual punch of the date regardless of employee or
    // department.
    QVERIFY(screen.query());
    const report::ListReport r = screen.listReport();
    QCOMPARE(r.title, QStringLiteral("手工录入刷卡记录"));
    QVERIFY(r.headerLines.contains(QStringLiteral("刷卡日期：2026-03-10")));
    // The one row written by manualPunch with beizhu '2' is listed with the kind text 下班.
    QCOMPARE(r.rows, (QList<QStringList>{{"007", "张三", "2026-03-10 08:00:00", "下班"}}));
    QCOMPARE(r.footerLines, QStringList{"制单人：\t审核："});
}

QTEST_MAIN(TestPunches)
#include "tst_punches.moc"
