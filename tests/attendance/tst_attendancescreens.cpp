/*
 * Drives the attendance processing and report screens with QtTest against a fresh database for
 * each test, in which init seeds two departments and one employee in each. The anonymous-namespace
 * helpers write kqslot rows directly, so the report screens are checked on known minutes without
 * any processing. The demo-database tests instead let the screens or procs::processAttendance
 * compute the rows. db::setStatementHook is used both to count the statements a screen issues and
 * to throw a DbError at a chosen point, so a test can check the rollback; cleanup always clears
 * the hook. FakeMessages records message boxes and answers questions, and RecordingDesktop catches
 * each exported file so XlsxReadback can read it back.
 */
#include "attendance/attendancerows.h"
#include "attendance/attendancescreens.h"
#include "attendance/cleardate.h"
#include "attendance/datereport.h"
#include "attendance/kaoqincl.h"
#include "attendance/kaoqincx.h"
#include "attendance/kaoqindate.h"
#include "attendance/kaoqinjilu.h"
#include "attendance/personnelkq.h"
#include "attendance/resulttable.h"
#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/screenregistry.h"
#include "common/xlsxreadback.h"
#include "server/pieceprocs.h"
#include "support/fakemessages.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>

#include <memory>

using db::Query;

namespace {

// Department D1 in init, where employee 007 belongs; the department-scoped tests expect only 007's
// rows under it.
const QString kSewing = QStringLiteral("车缝部");
// Department D2 in init, where employee 101 belongs.
const QString kCutting = QStringLiteral("裁床部");
// Second day of 007's stored month and the end date most report queries use, so it shows that the
// end day is included.
const QDate kDay(2026, 3, 10);

// One kqslot row to store. The addSlot calls use positional braces, so the field order here is the
// argument order: personnelid, pdate, seq, shangban, xiaban, total, Ytotal, jiaban, typeid_,
// abnormal.
struct Slot {
    QString personnelid;
    QDate pdate;
    int seq = 1;
    QString shangban;  // "HH:mm" on pdate, empty: none
    QString xiaban;
    // std::nullopt is stored as SQL NULL rather than 0; the reports are expected to show an empty
    // cell for it.
    std::optional<int> total;
    // The minutes to be worked in the slot; the test of the five totals sums these for its
    // scheduled figure.
    int Ytotal = 0;
    // Also picks Bcname and sets kind to 1, so one flag makes a consistent overtime row.
    bool jiaban = false;
    // The trailing underscore is there only because typeid is a C++ keyword; the value goes to the
    // typeid column.
    QString typeid_;
    // Read by the abnormal-rows report, which lists only the rows with this set.
    bool abnormal = false;
};

// Stored attendance as the processing leaves it; the reports read it without recomputing.
void addSlot(const Slot& s)
{
    // Builds a punch time: an empty string gives a null QDateTime variant, so the column is NULL;
    // otherwise the "HH:mm" is placed on pdate, so "08:15" on 2026-03-09 becomes 2026-03-09
    // 08:15:00, as the monthly grid shows it.
    const auto punch = [&](const QString& time) {
        return time.isEmpty() ? QVariant(QMetaType::fromType<QDateTime>())
                              : QVariant(QDateTime(s.pdate, QTime::fromString(time, "HH:mm")));
    };
    // bcID is always 1 and bcxingz is a fixed text; only Bcname, kind, the punches, the minutes,
    // typeid and abnormal vary with the Slot.
    Query(QStringLiteral("INSERT INTO kqslot(personnelid, pdate, seq, bcID, Bcname, bcxingz, kind, "
                         "shangban, xiaban, total, Ytotal, jiaban, typeid, abnormal) "
                         "VALUES(:p, :d, :s, 1, :b, '白天', :k, :sb, :xb, :t, :y, :j, :ty, :a)"))
        .bind(QStringLiteral(":p"), s.personnelid)
        .bind(QStringLiteral(":d"), s.pdate)
        .bind(QStringLiteral(":s"), s.seq)
        .bind(QStringLiteral(":b"), s.jiaban ? QStringLiteral("加班") : QStringLiteral("白班"))
        .bind(QStringLiteral(":k"), s.jiaban ? 1 : 0)
        .bind(QStringLiteral(":sb"), punch(s.shangban))
        .bind(QStringLiteral(":xb"), punch(s.xiaban))
        .bind(QStringLiteral(":t"),
              s.total ? QVariant(*s.total) : QVariant(QMetaType::fromType<int>()))
        .bind(QStringLiteral(":y"), s.Ytotal)
        .bind(QStringLiteral(":j"), s.jiaban)
        .bind(QStringLiteral(":ty"), s.typeid_)
        .bind(QStringLiteral(":a"), s.abnormal)
        .exec();
}

// The table name is pasted into the SQL with arg(), so pass only the fixed table names used in
// this file.
int countOf(const QString& table)
{
    // Reads COUNT(*) as the first column of the first row, converted with toInt().
    return Query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).scalar().toInt();
}

// Updates setdate in every sysInfo row. The accounting-period tests and the clearing test depend
// on this closing day.
void setClosingDay(int day)
{
    // Binding the day as a parameter keeps the statement fixed whatever the day is.
    Query(QStringLiteral("UPDATE sysInfo SET setdate = :d")).bind(QStringLiteral(":d"), day).exec();
}

// The month of employee 007: two normal periods a day and one overtime period.
//   3-09 morning: 240 to be worked, 225 worked (15 late or early)
//   3-09 afternoon: 240 to be worked, no valid punch (absent)
//   3-09 overtime: 60 to be worked, 45 worked (counts late too, as both are there)
//   3-10 morning: 240 worked in full
void addMonthOf007()
{
    // The four rows hold 510 stored minutes in all (225 + 45 + 240; the NULL total adds nothing).
    // That is the figure the footers and printed summaries expect.
    addSlot({"007", QDate(2026, 3, 9), 1, "08:15", "12:00", 225, 240});
    // No punches, a NULL total, a typeid and abnormal set; the abnormal-rows test expects this as
    // 007's only abnormal row on 3-09.
    addSlot({"007", QDate(2026, 3, 9), 2, "", "", std::nullopt, 240, false, "旷工", true});
    // Overtime: 60 to be worked and 45 worked. Its 15 missing minutes join the late total, and its
    // 60 stays out of the scheduled total.
    addSlot({"007", QDate(2026, 3, 9), 3, "18:00", "18:45", 45, 60, true});
    // The only row on kDay, so a query from kDay to kDay is expected to return just this one row.
    addSlot({"007", kDay, 1, "08:00", "12:00", 240, 240});
}

}  // namespace

// The attendance processing and report screens: what they ask for, what they show from the
// stored attendance, how they print, export, process a month and clear a period. The processing
// itself is tested with the procedures.
class TestAttendanceScreens : public QObject {
    Q_OBJECT
private slots:
    // Rows added in initTestCase_data are global data, so QtTest runs every test function once for
    // each of them.
    void initTestCase_data() { testdb::addEngineRows(); }
    // Runs before every test function and every data row; it may skip the test.
    void init();
    // A QVERIFY that fails returns before a test's own hook reset, so clearing it here keeps a
    // throwing or counting hook from reaching the next test.
    void cleanup() { db::setStatementHook({}); }

    void screensAreRegistered_data();
    void screensAreRegistered();
    void missingInputIsAskedFor_data();
    void missingInputIsAskedFor();

    void monthPeriodFollowsThePick_data();
    void monthPeriodFollowsThePick();
    void monthProcessingSucceedsAndCloses();
    void monthProcessingFailureKeepsPreviousResults();

    void monthlyReportShowsFiveTotals();
    void monthlyReportKeepsTotalsOnEmptyResult();
    void monthlyReportPrints();
    void exportHeadsNameAndNumber_data();
    void exportHeadsNameAndNumber();
    void comprehensiveReportScopes_data();
    void comprehensiveReportScopes();

    void dayReportListsTheDay();
    void dayProcessingFailsWhole();
    void comprehensiveReportPrints();
    void dayReportAbnormalRows_data();
    void dayReportAbnormalRows();

    void icCardQueryByDepartmentAndPerson();
    void icCardQueryByMonthTakesItsPeriod();
    void icCardQueryPrintsAndExports();
    void personalDaysListTheEmployee();

    void clearingAsksAndReports_data();
    void clearingAsksAndReports();
    void clearingFailureSaysSo();
    void clearingOpensOnThePreviousPeriod();
};

// Each test starts on a newly opened database, so the inserts of one test never reach another.
void TestAttendanceScreens::init()
{
    QString why;
    // Skips with the reason from testdb when no database can be used, instead of failing.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
    // Two departments with the ids the seeded employees refer to.
    Query(QStringLiteral("INSERT INTO dept(deptid, deptname) VALUES('D1', :a), ('D2', :b)"))
        .bind(QStringLiteral(":a"), kSewing)
        .bind(QStringLiteral(":b"), kCutting)
        .exec();
    // C007 is the card that the clearing test's punches in kaoqinshuju carry.
    testseed::employee({.number = QStringLiteral("007"),
                        .name = QStringLiteral("张三"),
                        .dept = kSewing,
                        .deptId = QStringLiteral("D1"),
                        .card = QStringLiteral("C007")});
    // Employee 101, in the other department, is used to check that one person's or one
    // department's rows do not show another's.
    testseed::employee({.number = QStringLiteral("101"),
                        .name = QStringLiteral("王五"),
                        .dept = kCutting,
                        .deptId = QStringLiteral("D2"),
                        .card = QStringLiteral("C101")});
}

// Each row pairs a registered form class with the window title its screen is expected to show.
void TestAttendanceScreens::screensAreRegistered_data()
{
    QTest::addColumn<QString>("formClass");
    QTest::addColumn<QString>("caption");
    QTest::newRow("IC-card query") << "TkaoqinjiluFrm"
                                   << "员工考勤数据";
    QTest::newRow("day") << "Tdatereportfrm"
                         << "考勤日统计报表";
    QTest::newRow("month") << "TkaoqinclFrm"
                           << "考勤数据处理";
    QTest::newRow("personal days") << "Tkaoqindatefrm"
                                   << "个人出勤报表查询";
    QTest::newRow("personal month") << "Tpersonnelkqfrm"
                                    << "员工出勤月报表";
    QTest::newRow("comprehensive") << "Tkaoqincxfrm"
                                   << "考勤综合报表查询";
    QTest::newRow("clearing") << "Tcleardatefrm"
                              << "考勤数据清理";
}

// The form name is the class name without its first character, for example "TkaoqinclFrm" gives
// "kaoqinclFrm". The screen's objectName, its menu entry and FormExists all use that name.
void TestAttendanceScreens::screensAreRegistered()
{
    QFETCH(QString, formClass);
    QFETCH(QString, caption);
    attendance::registerProcessingScreens();
    QVERIFY(screens::isRegistered(formClass));
    // Through the menu entry's form name, as --open finds it.
    QVERIFY(screens::entryForForm(formClass.mid(1)));
    // A QPointer becomes null if the screen deletes itself, so the following QVERIFY also catches
    // a screen that does not survive opening.
    const QPointer<QWidget> screen = screens::open(formClass, OpenMode::Child);
    QVERIFY(screen);
    QCOMPARE(screen->objectName(), formClass.mid(1));
    QCOMPARE(screen->windowTitle(), caption);
    QVERIFY(FormExists(formClass.mid(1)));
    // Big enough to show what it holds.
    QVERIFY(screen->width() >= screen->minimumSizeHint().width());
    QVERIFY(screen->height() >= screen->minimumSizeHint().height());
    // Deleting through data() frees the child screen, so it does not outlive the test.
    delete screen.data();
}

// Each action picks a screen and a call made with a required input missing; the message column is
// the one message expected.
void TestAttendanceScreens::missingInputIsAskedFor_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    QTest::newRow("monthly report without a number") << "personnelkq"
                                                     << "请输入员工编号";
    QTest::newRow("personal days without a number") << "kaoqindate"
                                                    << "请输入员工编号";
    QTest::newRow("comprehensive, employee without a number") << "cx employee"
                                                              << "请输入员工编号";
    QTest::newRow("comprehensive, department without one") << "cx dept"
                                                           << "请选择部门";
    QTest::newRow("abnormal rows without a department") << "day abnormal"
                                                        << "请选择部门";
    QTest::newRow("IC-card query, department without one") << "jilu dept"
                                                           << "请选择部门";
    QTest::newRow("IC-card query, person without a number") << "jilu person"
                                                            << "请输入员工编号";
    QTest::newRow("IC-card query without a month") << "jilu month"
                                                   << "请输入完整年月";
    QTest::newRow("printing nothing") << "print"
                                      << "没有可打印的记录";
    QTest::newRow("exporting nothing") << "export"
                                       << "没有可导出的记录";
}

// The stored month is present, so a refusal can only come from the missing input and not from
// empty data.
void TestAttendanceScreens::missingInputIsAskedFor()
{
    QFETCH(QString, action);
    QFETCH(QString, message);
    addMonthOf007();
    FakeMessages fake;
    // Starts as true so any branch that never sets it fails the final check.
    bool ran = true;
    if (action == "personnelkq") {
        Tpersonnelkqfrm screen;
        // A number box holding only spaces counts as missing, and the grid stays empty.
        screen.numberBox()->setText(QStringLiteral("  "));
        ran = screen.query();
        QCOMPARE(screen.table()->rowCount(), 0);
    } else if (action == "kaoqindate") {
        Tkaoqindatefrm screen;
        ran = screen.query();
    } else if (action.startsWith("cx")) {
        Tkaoqincxfrm screen;
        // Without this the department scope is the default (the scope test checks deptButton is
        // checked), and no department is chosen.
        if (action == "cx employee") screen.employeeButton()->setChecked(true);
        ran = screen.query();
    } else if (action == "day abnormal") {
        Tdatereportfrm screen;
        // With the all-departments box unchecked and no department chosen, the department is
        // missing.
        QVERIFY(!screen.allDeptsBox()->isChecked());
        ran = screen.abnormal();
    } else if (action.startsWith("jilu")) {
        TkaoqinjiluFrm screen;
        int matches = 0;
        // Counts every statement, so the check below proves the refusal happens before any
        // database access.
        db::setStatementHook([&](const QString&) { ++matches; });
        if (action == "jilu dept") {
            ran = screen.deptQuery();
        } else if (action == "jilu person") {
            ran = screen.personQuery();
        } else {
            // Only the month is missing here: all departments is checked, so the department check
            // cannot be what refuses.
            screen.monthBox()->setEditText(QString());
            screen.allDeptsBox()->setChecked(true);
            ran = screen.deptQuery();
        }
        db::setStatementHook({});
        // Nothing was asked of the database.
        QCOMPARE(matches, 0);
    } else {
        // The query itself succeeds but finds no rows on the screen's default dates, so printing
        // or exporting has nothing to work on.
        Tkaoqincxfrm screen;
        screen.deptBox()->setCurrentText(kSewing);
        QVERIFY(screen.query());
        QCOMPARE(screen.table()->rowCount(), 0);
        if (action == "print")
            screen.button(QStringLiteral("打印报表"))->click();
        else
            screen.button(QStringLiteral("导出exl"))->click();
        // The buttons give no result, so only the message is checked for these two actions.
        ran = false;
    }
    QVERIFY(!ran);
    // Exactly one message is shown, and it asks for the missing input.
    QCOMPARE(fake.texts(), QStringList{message});
}

// Rows give the closing day, the picked year and month, a fixed today and the expected period
// label. Years come from the current year because the year box only offers five years back to one
// ahead.
void TestAttendanceScreens::monthPeriodFollowsThePick_data()
{
    QTest::addColumn<int>("closingDay");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("label");

    const int year = QDate::currentDate().year();
    const auto y = [year](int offset) { return QString::number(year + offset); };
    // Closing day 25, March picked, today the 10th: the period runs from 2-25 to 3-25. The 26th
    // row moves it one month on, to 3-25 to 4-25, while today on the 25th itself does not.
    QTest::newRow("March on the 10th") << 25 << year << 3 << QDate(year, 7, 10)
                                       << "统计时间:" + y(0) + "-2-25   到   " + y(0) + "-3-25";
    QTest::newRow("March on the 26th") << 25 << year << 3 << QDate(year, 7, 26)
                                       << "统计时间:" + y(0) + "-3-25   到   " + y(0) + "-4-25";
    QTest::newRow("March on the closing day")
        << 25 << year << 3 << QDate(year, 7, 25)
        << "统计时间:" + y(0) + "-2-25   到   " + y(0) + "-3-25";
    // Crossing the year works both ways: December after the closing day ends in the next January,
    // and January before it starts in the previous December. "-1-20" shows that months are written
    // without zero padding.
    QTest::newRow("December after the closing day")
        << 20 << year - 1 << 12 << QDate(year, 5, 21)
        << "统计时间:" + y(-1) + "-12-20   到   " + y(0) + "-1-20";
    QTest::newRow("January before the closing day")
        << 20 << year << 1 << QDate(year, 5, 3)
        << "统计时间:" + y(-1) + "-12-20   到   " + y(0) + "-1-20";
    // Single-digit days are not padded either: 10-5 to 11-5.
    QTest::newRow("single-digit closing day")
        << 5 << year << 10 << QDate(year, 2, 6)
        << "统计时间:" + y(0) + "-10-5   到   " + y(0) + "-11-5";
}

// setToday replaces the current date, so the label does not depend on the day the test runs.
void TestAttendanceScreens::monthPeriodFollowsThePick()
{
    QFETCH(int, closingDay);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QDate, today);
    QFETCH(QString, label);
    setClosingDay(closingDay);
    TkaoqinclFrm screen;
    // The status line starts with the static note, and the literal pins that note's text.
    QCOMPARE(screen.statusLine()->text(), TkaoqinclFrm::statusNote());
    QCOMPARE(screen.statusLine()->text(),
             QStringLiteral("执行数据处理可能花好几分钟的时间甚至30分钟"));
    // The years offered run from five years back to the next one.
    QCOMPARE(screen.yearBox()->itemText(0), QString::number(QDate::currentDate().year() - 5));
    QCOMPARE(screen.yearBox()->itemText(screen.yearBox()->count() - 1),
             QString::number(QDate::currentDate().year() + 1));
    screen.setToday(today);
    screen.yearBox()->setCurrentText(QString::number(year));
    screen.monthBox()->setCurrentText(QString::number(month));
    QCOMPARE(screen.periodLabel()->text(), label);

    // Without a month there is no period, and 确定 does nothing.
    screen.monthBox()->setCurrentIndex(-1);
    QVERIFY(screen.periodLabel()->text().isEmpty());
    int statements = 0;
    db::setStatementHook([&](const QString&) { ++statements; });
    QVERIFY(!screen.process());
    db::setStatementHook({});
    QCOMPARE(statements, 0);
}

// WA_DeleteOnClose makes close() schedule deletion through deleteLater, so the QPointer goes null
// only after the event loop runs, which is why QTRY_VERIFY waits for it.
void TestAttendanceScreens::monthProcessingSucceedsAndCloses()
{
    FakeMessages fake;
    auto* screen = new TkaoqinclFrm;
    screen->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<TkaoqinclFrm> alive(screen);
    screen->show();
    screen->statusLine()->setText(QStringLiteral("x"));
    // On the fresh database this run is expected to succeed and show the single success message.
    QVERIFY(screen->process());
    QCOMPARE(fake.texts(), QStringList{QStringLiteral("成功执行数据处理，请查询")});
    // Closed, and freed with it.
    QTRY_VERIFY(!alive);
}

// The stored month makes the rollback visible: any kqslot row lost to a half-done run would change
// the count.
void TestAttendanceScreens::monthProcessingFailureKeepsPreviousResults()
{
    addMonthOf007();
    setClosingDay(25);
    const int before = countOf(QStringLiteral("kqslot"));
    QVERIFY(before > 0);
    TkaoqinclFrm screen;
    screen.show();
    screen.setToday(kDay);
    screen.yearBox()->setCurrentText(QStringLiteral("2026"));
    screen.monthBox()->setCurrentText(QStringLiteral("3"));
    // With closing day 25, today 3-10 and March picked, the period starts on 2026-02-25, matching
    // the first row of the period test.
    QCOMPARE(screen.periodStart(), QDate(2026, 2, 25));
    FakeMessages fake;
    // The second step fails right after it removed the stored minutes of the period: the whole
    // run is rolled back, and the minutes are there as before.
    bool removed = false;
    bool failed = false;
    // Throws on the first statement after one containing "DELETE FROM kqslot", so the delete
    // itself runs and the next step fails. The failed flag makes it throw only once, letting the
    // rollback statements run.
    db::setStatementHook([&](const QString& sql) {
        if (removed && !failed) {
            failed = true;
            throw db::DbError(QStringLiteral("磁盘已满"));
        }
        if (sql.contains(QLatin1String("DELETE FROM kqslot"))) removed = true;
    });
    // process() reports the failure, which is caught from the DbError thrown in the hook.
    QVERIFY(!screen.process());
    db::setStatementHook({});
    QVERIFY(failed);
    QCOMPARE(countOf(QStringLiteral("kqslot")), before);
    // The screen stays, with its note; the message says which step failed.
    QVERIFY(screen.isVisible());
    QCOMPARE(screen.statusLine()->text(), TkaoqinclFrm::statusNote());
    // One message only: the failure is reported once, with the step and the error text.
    QCOMPARE(fake.shown.size(), 1);
    QVERIFY2(fake.last().contains(QStringLiteral("第二步")), qPrintable(fake.last()));
    QVERIFY(fake.last().contains(QStringLiteral("磁盘已满")));
}

// The failure leaves the screen visible and resets its status line to the note.
void TestAttendanceScreens::monthlyReportShowsFiveTotals()
{
    addMonthOf007();
    // 101's row on kDay must stay out of 007's totals and grid, which would otherwise gain 480
    // scheduled minutes.
    addSlot({"101", kDay, 1, "", "", std::nullopt, 480});
    FakeMessages fake;
    Tpersonnelkqfrm screen;
    screen.fromBox()->setDate(QDate(2026, 3, 1));
    screen.toBox()->setDate(kDay);
    screen.numberBox()->setText(QStringLiteral("007"));
    // Enter in the number box looks up the employee and fills the name and department boxes.
    QTest::keyClick(screen.numberBox(), Qt::Key_Return);
    QCOMPARE(screen.nameBox()->text(), QStringLiteral("张三"));
    QCOMPARE(screen.deptBox()->text(), kSewing);
    QVERIFY(screen.query());
    QVERIFY(fake.shown.isEmpty());

    QStringList totals;
    for (QLineEdit* box : screen.totalBoxes()) totals << box->text();
    // scheduled 240 + 240 + 240, worked 225 + 240, overtime 45, late 15 + 15, absent 240.
    QCOMPARE(totals, (QStringList{"720(MIN)", "465(MIN)", "45(MIN)", "30(MIN)", "240(MIN)"}));

    ResultTable* t = screen.table();
    // Only 007's four rows, in date then seq order, so row 1 is the absent afternoon.
    QCOMPARE(t->rowCount(), 4);
    QCOMPARE(t->text(0, 0), QStringLiteral("张三"));
    QCOMPARE(t->text(0, 1), QStringLiteral("2026-03-09"));
    QCOMPARE(t->text(0, 3), QStringLiteral("2026-03-09 08:15:00"));
    // Columns used here: 0 name, 1 date, 3 first punch, 5 stored minutes, 6 typeid.
    QCOMPARE(t->text(0, 5), QStringLiteral("225"));
    // No valid punch: empty, not 0.
    QCOMPARE(t->text(1, 3), QString());
    QCOMPARE(t->text(1, 5), QString());
    QCOMPARE(t->text(1, 6), QStringLiteral("旷工"));
    // The footer sums the stored minutes, 510 as worked out in addMonthOf007.
    QVERIFY(t->footerText().contains(QStringLiteral("510")));
}

// Checks that an empty result leaves the totals alone and that the period bounds are inclusive.
void TestAttendanceScreens::monthlyReportKeepsTotalsOnEmptyResult()
{
    addMonthOf007();
    FakeMessages fake;
    Tpersonnelkqfrm screen;
    screen.fromBox()->setDate(QDate(2026, 3, 1));
    screen.toBox()->setDate(kDay);
    screen.numberBox()->setText(QStringLiteral("007"));
    QVERIFY(screen.query());
    // The first box is the scheduled total, 720 for the March 1 to kDay period.
    QCOMPARE(screen.totalBoxes().first()->text(), QStringLiteral("720(MIN)"));
    // Nothing stored for 101: the list empties, the totals stay as they were.
    screen.numberBox()->setText(QStringLiteral("101"));
    QVERIFY(screen.query());
    QCOMPARE(screen.table()->rowCount(), 0);
    QCOMPARE(screen.totalBoxes().first()->text(), QStringLiteral("720(MIN)"));
    // The period includes its end day and nothing outside it.
    screen.numberBox()->setText(QStringLiteral("007"));
    // From and to are both kDay, so only the 3-10 morning remains: one row, and 240 worked in the
    // second box.
    screen.fromBox()->setDate(kDay);
    QVERIFY(screen.query());
    QCOMPARE(screen.table()->rowCount(), 1);
    QCOMPARE(screen.totalBoxes().at(1)->text(), QStringLiteral("240(MIN)"));
    QVERIFY(fake.shown.isEmpty());
}

// Builds the printed report directly from the screen's rows and the procedure totals, and checks
// its content rather than sending it to a printer.
void TestAttendanceScreens::monthlyReportPrints()
{
    addMonthOf007();
    Query(QStringLiteral("UPDATE sysInfo SET company = :c"))
        .bind(QStringLiteral(":c"), QStringLiteral("宏达制衣"))
        .exec();
    Tpersonnelkqfrm screen;
    screen.fromBox()->setDate(QDate(2026, 3, 1));
    screen.toBox()->setDate(kDay);
    screen.numberBox()->setText(QStringLiteral("007"));
    QVERIFY(screen.query());
    // The date argument is the one the header shows as the print date (2026-03-11 here), separate
    // from the queried period.
    const report::ListReport r =
        attendancerows::personalMonthReport(screen.rows(), procs::attendanceTotals(screen.rows()),
                                            QStringLiteral("宏达制衣"), QDate(2026, 3, 11));
    QCOMPARE(r.title, QStringLiteral("员工考勤报表"));
    QVERIFY(r.headerLines.join('\n').contains(QStringLiteral("张三")));
    QVERIFY(r.headerLines.join('\n').contains(QStringLiteral("制表单位：宏达制衣")));
    QVERIFY(r.headerLines.join('\n').contains(QStringLiteral("时间：2026-03-11")));
    QCOMPARE(r.rows.size(), 4);
    // The printed row has its own column order (Bcname, date, seq, punches, minutes), not the
    // grid's, which starts with the name.
    QCOMPARE(r.rows.first(), (QStringList{"白班", "2026-03-09", "1", "2026-03-09 08:15:00",
                                          "2026-03-09 12:00:00", "225"}));
    // The summary repeats the five totals of the screen's boxes, each with its caption.
    for (const char* part : {"应上班时间：720(MIN)", "实际上班：465(MIN)", "加班时间：45(MIN)",
                             "迟、早退 ：30(MIN)", "旷  工：240(MIN)"})
        QVERIFY2(r.summary.contains(QString::fromUtf8(part)), qPrintable(r.summary));
    QVERIFY(r.footerLines.join('\n').contains(QStringLiteral("制单人：")));
    QVERIFY(r.footerLines.join('\n').contains(QStringLiteral("审核：")));
    // It lays out on paper.
    QVERIFY(!report::layout(r).pages.isEmpty());
}

// Three screens whose exports must start with the same name and number columns.
void TestAttendanceScreens::exportHeadsNameAndNumber_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("monthly personal report") << "personnelkq";
    QTest::newRow("comprehensive report") << "kaoqincx";
    QTest::newRow("day report") << "datereport";
}

// Every branch queries 007's rows, clicks the export button and leaves one file for
// RecordingDesktop.
void TestAttendanceScreens::exportHeadsNameAndNumber()
{
    QFETCH(QString, screen);
    addMonthOf007();
    // Records the file each export opens, instead of opening it, so the workbook can be read back.
    RecordingDesktop desktop;
    std::unique_ptr<QWidget> w;
    if (screen == "personnelkq") {
        auto* s = new Tpersonnelkqfrm;
        w.reset(s);
        s->fromBox()->setDate(QDate(2026, 3, 1));
        s->toBox()->setDate(kDay);
        s->numberBox()->setText(QStringLiteral("007"));
        QVERIFY(s->query());
        s->button(QStringLiteral("导出exl"))->click();
    } else if (screen == "kaoqincx") {
        auto* s = new Tkaoqincxfrm;
        w.reset(s);
        s->fromBox()->setDate(QDate(2026, 3, 1));
        s->toBox()->setDate(kDay);
        s->deptBox()->setCurrentText(kSewing);
        QVERIFY(s->query());
        s->button(QStringLiteral("导出exl"))->click();
    } else {
        auto* s = new Tdatereportfrm;
        w.reset(s);
        // The day report for 3-09 covers 007's three slots of that day, one fewer than the other
        // two screens.
        s->dateBox()->setDate(QDate(2026, 3, 9));
        s->deptBox()->setCurrentText(kSewing);
        QVERIFY(s->showDepartment());
        s->button(QStringLiteral("导出exl"))->click();
    }
    QCOMPARE(desktop.opened.size(), 1);
    XlsxReadback book(desktop.opened.first());
    QVERIFY2(book.ok(), qPrintable(book.error()));
    QCOMPARE(book.cell("A1").text, QStringLiteral("姓名"));
    QCOMPARE(book.cell("B1").text, QStringLiteral("员工编号"));
    // The name and the number under them, the number as text.
    QCOMPARE(book.cell("A2").text, QStringLiteral("张三"));
    // Type "s" is an xlsx shared string, so "007" keeps its leading zeros and is not written as
    // the number 7.
    QCOMPARE(book.cell("B2").type, QStringLiteral("s"));
    QCOMPARE(book.cell("B2").text, QStringLiteral("007"));
    QCOMPARE(book.row(1).mid(2, 7),
             (QStringList{"deptname", "pdate", "Bcname", "bcID", "shangban", "xiaban", "total"}));
    // The first data row is the 3-09 morning with 225 minutes, stored as a number.
    QCOMPARE(book.cell("I2").number, 225.0);
    // No valid punch leaves the minutes empty.
    QCOMPARE(book.cell("I3").type, QString());
    // One header row plus the rows: 1 + 4 = 5, or 1 + 3 = 4 for the day report's single day.
    QCOMPARE(book.lastRow(), screen == "datereport" ? 4 : 5);
}

// Each scope gives the key it uses and the personnelid of every grid row, in order.
void TestAttendanceScreens::comprehensiveReportScopes_data()
{
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("employees");
    QTest::newRow("employee") << "employee"
                              << " 101 " << QStringList{"101"};
    QTest::newRow("department") << "dept" << kSewing << QStringList{"007", "007", "007", "007"};
    // Everybody: 007's four rows, then 101's row on kDay; 101's 3-11 row falls outside the period.
    QTest::newRow("everybody") << "everybody"
                               << "" << QStringList{"007", "007", "007", "007", "101"};
}

// Adds 101 rows inside and outside the period, so each scope can be told apart by who appears.
void TestAttendanceScreens::comprehensiveReportScopes()
{
    QFETCH(QString, scope);
    QFETCH(QString, key);
    QFETCH(QStringList, employees);
    addMonthOf007();
    addSlot({"101", kDay, 1, "08:00", "17:00", 480, 480});
    // Outside the period.
    addSlot({"101", QDate(2026, 3, 11), 1, "08:00", "17:00", 480, 480});
    Tkaoqincxfrm screen;
    // The department scope is the default, so the "dept" row only picks the department.
    QVERIFY(screen.deptButton()->isChecked());
    screen.fromBox()->setDate(QDate(2026, 3, 1));
    screen.toBox()->setDate(kDay);
    if (scope == "employee") {
        screen.employeeButton()->setChecked(true);
        screen.numberBox()->setText(key);
        QTest::keyClick(screen.numberBox(), Qt::Key_Return);
        QCOMPARE(screen.nameBox()->text(), QStringLiteral("王五"));
    } else if (scope == "dept") {
        screen.deptBox()->setCurrentText(key);
    } else {
        screen.everybodyButton()->setChecked(true);
    }
    QVERIFY(screen.query());
    QStringList shown;
    for (int row = 0; row < screen.table()->rowCount(); ++row)
        shown << screen.table()->text(row, 0);
    QCOMPARE(shown, employees);
}

// Uses the demo database: the screen processes the chosen day and then lists it.
void TestAttendanceScreens::dayReportListsTheDay()
{
    // The demo factory: schedules and punches over the previous accounting period.
    testdb::openFresh(true);
    FakeMessages fake;
    Tdatereportfrm screen;
    // The date box opens on today.
    QCOMPARE(screen.dateBox()->date(), QDate::currentDate());
    const QDate first = PreviousAccountingPeriod().start.addDays(1);
    QDate day = first;
    // 查询数据 processes the day for everybody, then lists everybody's rows of that day; the
    // first days may be a weekend without work.
    for (; day < first.addDays(7); day = day.addDays(1)) {
        screen.dateBox()->setDate(day);
        QVERIFY(screen.query());
        if (screen.table()->rowCount() > 0) break;
    }
    // The grid must hold exactly the stored rows for that day, for every department.
    const int stored = Query(QStringLiteral("SELECT COUNT(*) FROM kqslot WHERE pdate = :d"))
                           .bind(QStringLiteral(":d"), day)
                           .scalar()
                           .toInt();
    QVERIFY(stored > 0);
    QCOMPARE(screen.table()->rowCount(), stored);
    QSet<QString> depts;
    for (const procs::AttendanceSlot& s : screen.rows()) {
        QCOMPARE(s.pdate, day);
        depts << s.deptname;
    }
    // More than one department appears, so the list is not limited to one department.
    QVERIFY(depts.size() > 1);
    // The day grid starts with the personnelid, and column 2 holds the date.
    QCOMPARE(screen.table()->text(0, 0), screen.rows().first().personnelid);
    QCOMPARE(screen.table()->text(0, 2), day.toString(QStringLiteral("yyyy-MM-dd")));

    // Choosing a department lists its stored rows of the day, without processing again.
    const QString dept = screen.rows().first().deptname;
    int writes = 0;
    // Counts only statements that do not begin with SELECT, so any processing on choosing a
    // department shows up as writes.
    db::setStatementHook([&](const QString& sql) {
        if (!sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) ++writes;
    });
    const int index = screen.deptBox()->findText(dept);
    QVERIFY(index >= 0);
    screen.deptBox()->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt emits only for user choices, so the signal
    // is raised by hand to reach the screen's handler.
    emit screen.deptBox()->activated(index);
    db::setStatementHook({});
    QCOMPARE(writes, 0);
    QVERIFY(screen.table()->rowCount() > 0);
    // Fewer rows than the whole day, and all of them in the chosen department.
    QVERIFY(screen.table()->rowCount() < stored);
    for (const procs::AttendanceSlot& s : screen.rows()) QCOMPARE(s.deptname, dept);
    QVERIFY(fake.shown.isEmpty());
}

// Checks that the day's matching and minutes are written as one unit: a failure in the minutes
// also undoes the matching.
void TestAttendanceScreens::dayProcessingFailsWhole()
{
    testdb::openFresh(true);
    // A day in the previous period, the same one the IC-card export test uses.
    const QDate day = PreviousAccountingPeriod().start.addDays(3);
    // A match left from an earlier run: the day's matching replaces it.
    Query(QStringLiteral("INSERT INTO kqmatch(personnelid, pdate, seq, kind, pstart, pend) "
                         "VALUES('ZZZ', :d, 1, 0, :s, :e)"))
        .bind(QStringLiteral(":d"), day)
        .bind(QStringLiteral(":s"), QDateTime(day, QTime(8, 0)))
        .bind(QStringLiteral(":e"), QDateTime(day, QTime(12, 0)))
        .exec();
    const auto leftOver = [] {
        return Query(QStringLiteral("SELECT COUNT(*) FROM kqmatch WHERE personnelid = 'ZZZ'"))
            .scalar()
            .toInt();
    };
    FakeMessages fake;
    Tdatereportfrm screen;
    screen.dateBox()->setDate(day);
    // The minutes fail after the matching has been redone: the matching is rolled back with them.
    bool removed = false;
    bool failed = false;
    // The same one-shot failure as in the month test: the statement after "DELETE FROM kqslot"
    // throws, once.
    db::setStatementHook([&](const QString& sql) {
        if (removed && !failed) {
            failed = true;
            throw db::DbError(QStringLiteral("磁盘已满"));
        }
        if (sql.contains(QLatin1String("DELETE FROM kqslot"))) removed = true;
    });
    QVERIFY(!screen.query());
    db::setStatementHook({});
    QVERIFY(failed);
    // The old match is still there, so the redone matching was rolled back as well.
    QCOMPARE(leftOver(), 1);
    QCOMPARE(fake.shown.size(), 1);
    // A failed run shows one message and leaves the grid empty.
    QCOMPARE(screen.table()->rowCount(), 0);
    // Run again without the failure, the day is processed and the old match is gone.
    fake.clear();
    // The second run has no hook, so the day processes and replaces the leftover match.
    QVERIFY(screen.query());
    QCOMPARE(leftOver(), 0);
    QVERIFY(screen.table()->rowCount() > 0);
    QVERIFY(fake.shown.isEmpty());
}

// Builds the comprehensive report from the screen's rows and compares it with what the grid shows.
void TestAttendanceScreens::comprehensiveReportPrints()
{
    addMonthOf007();
    Tkaoqincxfrm screen;
    screen.fromBox()->setDate(QDate(2026, 3, 1));
    screen.toBox()->setDate(kDay);
    screen.deptBox()->setCurrentText(kSewing);
    QVERIFY(screen.query());
    const report::ListReport r = attendancerows::slotReport(
        screen.rows(), QStringLiteral("考勤综合报表"),
        attendancerows::periodLine(QDate(2026, 3, 1), kDay), QStringLiteral("宏达制衣"), kDay);
    QCOMPARE(r.title, QStringLiteral("考勤综合报表"));
    QCOMPARE(r.headerLines,
             (QStringList{"制表单位：宏达制衣\t从 2026-03-01 到 2026-03-10", "时间：2026-03-10"}));
    QStringList captions;
    for (const report::ListColumn& c : r.columns) captions << c.caption;
    // slotCaptions(true) must match the report's column captions, which are also used below to
    // compare cells.
    QCOMPARE(captions, attendancerows::slotCaptions(true));
    // The rows as the grid shows them, and the minutes summed under them.
    QCOMPARE(r.rows.size(), screen.table()->rowCount());
    for (int column = 0; column < captions.size(); ++column)
        QCOMPARE(r.rows.at(1).at(column), screen.table()->text(1, column));
    QCOMPARE(r.summary, screen.table()->footerText());
    // Four rows and 510 minutes, the same footer the grid shows.
    QCOMPARE(r.summary, QStringLiteral("共 4 条    时间（分钟）合计：510"));
    QVERIFY(!report::layout(r).pages.isEmpty());
}

// The flag stands for the all-departments box; dept is the department picked next to it.
void TestAttendanceScreens::dayReportAbnormalRows_data()
{
    QTest::addColumn<bool>("everybody");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QStringList>("employees");
    // Of the day's rows, 007's absent afternoon and 101's late morning are abnormal; the normal
    // periods and 101's overtime are not.
    QTest::newRow("all departments") << true << QString() << QStringList{"007", "101"};
    // With all departments checked, a chosen department is ignored and both employees still
    // appear.
    QTest::newRow("all departments, one chosen") << true << kCutting << QStringList{"007", "101"};
    QTest::newRow("one department") << false << kCutting << QStringList{"101"};
    QTest::newRow("the other department") << false << kSewing << QStringList{"007"};
}

void TestAttendanceScreens::dayReportAbnormalRows()
{
    QFETCH(bool, everybody);
    QFETCH(QString, dept);
    QFETCH(QStringList, employees);
    addMonthOf007();
    // 101's late morning on 3-09 is flagged abnormal; the overtime row after it is not.
    addSlot({"101", QDate(2026, 3, 9), 1, "08:40", "17:00", 440, 480, false, "迟到", true});
    addSlot({"101", QDate(2026, 3, 9), 2, "18:00", "19:00", 60, 60, true});
    Tdatereportfrm screen;
    // 3-09 holds 007's absent afternoon, the only abnormal row among 007's stored rows.
    screen.dateBox()->setDate(QDate(2026, 3, 9));
    screen.allDeptsBox()->setChecked(everybody);
    screen.deptBox()->setCurrentText(dept);
    // Rows come in employee order: 007 before 101.
    QVERIFY(screen.abnormal());
    QStringList shown;
    for (int row = 0; row < screen.table()->rowCount(); ++row)
        shown << screen.table()->text(row, 0);
    QCOMPARE(shown, employees);
}

namespace {

// Processes the demo factory's previous accounting period and returns an employee with attendance
// in it.
QString processPreviousPeriod()
{
    // Processes from the start of the first day to 23:59:59 on the last, so the end day is
    // included in full.
    const Period p = PreviousAccountingPeriod();
    procs::processAttendance(db::Connection::main(), p.start.startOfDay(),
                             QDateTime(p.end, QTime(23, 59, 59)));
    // The lowest personnelid in kqslot gives a fixed choice of employee; the caller checks that it
    // is not empty.
    return Query(QStringLiteral("SELECT personnelid FROM kqslot ORDER BY personnelid LIMIT 1"))
        .scalar()
        .toString();
}

}  // namespace

// Checks the IC-card screen's default period and mode, then a department-wide, a one-person and a
// one-department query on the demo data.
void TestAttendanceScreens::icCardQueryByDepartmentAndPerson()
{
    testdb::openFresh(true);
    FakeMessages fake;
    TkaoqinjiluFrm screen;
    // Opens on the current accounting period, with year and month taken from its end date.
    const Period p = AccountingPeriod();
    QCOMPARE(screen.fromBox()->date(), p.start);
    QCOMPARE(screen.toBox()->date(), p.end);
    QCOMPARE(screen.yearBox()->currentText(), QString::number(p.end.year()));
    QCOMPARE(screen.monthBox()->currentText(), QString::number(p.end.month()));
    // By month is the default, which disables the date boxes; switching to dates enables them and
    // disables the year box.
    QVERIFY(screen.byMonthButton()->isChecked());
    QVERIFY(!screen.fromBox()->isEnabled());
    screen.byDatesButton()->setChecked(true);
    QVERIFY(screen.fromBox()->isEnabled());
    QVERIFY(!screen.yearBox()->isEnabled());

    const Period previous = PreviousAccountingPeriod();
    const QDate from = previous.start.addDays(2);
    // A seven-day range, from the third day of the previous period.
    const QDate to = from.addDays(6);
    screen.fromBox()->setDate(from);
    screen.toBox()->setDate(to);
    screen.allDeptsBox()->setChecked(true);
    QVERIFY(screen.deptQuery());
    const QList<procs::AttendanceDay> all = screen.rows();
    QVERIFY(!all.isEmpty());
    QCOMPARE(screen.table()->rowCount(), all.size());
    QSet<QString> people;
    bool someNormal = false;
    bool someNot = false;
    for (int row = 0; row < all.size(); ++row) {
        const procs::AttendanceDay& d = all.at(row);
        // From the first day to the last, both included.
        QVERIFY(d.pday >= from && d.pday <= to);
        people << d.personnelid;
        // The check column at kDayNormalColumn must match each row's biao flag.
        QCOMPARE(screen.table()->isChecked(row, attendancerows::kDayNormalColumn), d.biao);
        (d.biao ? someNormal : someNot) = true;
    }
    QVERIFY(people.size() > 1);
    // The demo's punches have a few missing or late.
    QVERIFY(someNormal);
    QVERIFY(someNot);

    // One employee, looked up on Enter.
    const QString id = all.first().personnelid;
    screen.numberBox()->setText(id);
    QTest::keyClick(screen.numberBox(), Qt::Key_Return);
    // The stored name may carry padding; the box shows it trimmed.
    QCOMPARE(screen.nameBox()->text(), all.first().personnelname.trimmed());
    QVERIFY(screen.personQuery());
    QVERIFY(!screen.rows().isEmpty());
    // One person's rows are a strict subset of everybody's.
    QVERIFY(screen.rows().size() < all.size());
    for (const procs::AttendanceDay& d : screen.rows()) QCOMPARE(d.personnelid, id);

    // One department.
    screen.allDeptsBox()->setChecked(false);
    screen.deptBox()->setCurrentText(all.first().deptname);
    QVERIFY(screen.deptQuery());
    QVERIFY(!screen.rows().isEmpty());
    for (const procs::AttendanceDay& d : screen.rows()) QCOMPARE(d.deptname, all.first().deptname);
    QVERIFY(fake.shown.isEmpty());
}

// Querying by month sets the date boxes to that month's accounting period before reading.
void TestAttendanceScreens::icCardQueryByMonthTakesItsPeriod()
{
    // Closing day 25 fixes the period AccountingPeriodOfMonth returns for March 2026.
    setClosingDay(25);
    FakeMessages fake;
    TkaoqinjiluFrm screen;
    screen.yearBox()->setCurrentText(QStringLiteral("2026"));
    screen.monthBox()->setCurrentText(QStringLiteral("3"));
    screen.allDeptsBox()->setChecked(true);
    QVERIFY(screen.deptQuery());
    const Period month = AccountingPeriodOfMonth(2026, 3);
    QCOMPARE(screen.fromBox()->date(), month.start);
    QCOMPARE(screen.toBox()->date(), month.end);
    QVERIFY(fake.shown.isEmpty());
}

// Checks the IC-card day report's layout, then the export's field row and row count.
void TestAttendanceScreens::icCardQueryPrintsAndExports()
{
    testdb::openFresh(true);
    TkaoqinjiluFrm screen;
    const QDate day = PreviousAccountingPeriod().start.addDays(3);
    // A three-day range by dates, ending on the day used by the failure test.
    screen.byDatesButton()->setChecked(true);
    screen.fromBox()->setDate(day.addDays(-2));
    screen.toBox()->setDate(day);
    screen.allDeptsBox()->setChecked(true);
    QVERIFY(screen.deptQuery());
    QVERIFY(!screen.rows().isEmpty());

    // The date is the print date in the header; the rows come unchanged from the screen.
    const report::ListReport r =
        attendancerows::dayReport(screen.rows(), QStringLiteral("宏达制衣"), day);
    QCOMPARE(r.title, QStringLiteral("员工考勤报表"));
    QCOMPARE(r.headerLines.join('\n'), QStringLiteral("制表单位：宏达制衣\t时间：") +
                                           day.toString(QStringLiteral("yyyy-MM-dd")));
    QStringList captions;
    for (const report::ListColumn& c : r.columns) captions << c.caption;
    QCOMPARE(captions, (QStringList{"员工编号", "员工姓名", "部门名称", "时     间", "班   次",
                                    "上 班 时 间", "下 班 时 间"}));
    QCOMPARE(r.rows.size(), screen.rows().size());
    QCOMPARE(r.footerLines, QStringList{QStringLiteral("制单人：\t审核：")});

    RecordingDesktop desktop;
    screen.button(QStringLiteral("报表导出"))->click();
    QCOMPARE(desktop.opened.size(), 1);
    XlsxReadback book(desktop.opened.first());
    QVERIFY2(book.ok(), qPrintable(book.error()));
    // Row 1 holds the field names, one per column, ending with biao.
    QCOMPARE(book.row(1), (QStringList{"personnelid", "personnelname", "deptname", "PYear",
                                       "Pmonth", "pday", "bcname", "shangban", "xiaban", "biao"}));
    // One header row plus one row per screen row.
    QCOMPARE(book.lastRow(), int(screen.rows().size()) + 1);
    // personnelid is exported as text, so leading zeros are kept.
    QCOMPARE(book.cell("A2").type, QStringLiteral("s"));
    QCOMPARE(book.cell("A2").text, screen.rows().first().personnelid);
}

// The personal days screen reads results that are already stored, so the previous period is
// processed first and an employee with rows is picked.
void TestAttendanceScreens::personalDaysListTheEmployee()
{
    testdb::openFresh(true);
    const QString id = processPreviousPeriod();
    QVERIFY(!id.isEmpty());
    const procs::Employee e = procs::employee(db::Connection::main(), id);
    FakeMessages fake;
    Tkaoqindatefrm screen;
    const Period previous = PreviousAccountingPeriod();
    // The from box opens on the current accounting period's start; the test then moves to the
    // previous period, where the rows are.
    QCOMPARE(screen.fromBox()->date(), AccountingPeriod().start);
    screen.fromBox()->setDate(previous.start);
    screen.toBox()->setDate(previous.end);
    screen.numberBox()->setText(id);
    QTest::keyClick(screen.numberBox(), Qt::Key_Return);
    QCOMPARE(screen.nameBox()->text(), e.name.trimmed());
    QCOMPARE(screen.deptBox()->text(), e.dept.trimmed());
    QVERIFY(screen.query());
    QVERIFY(!screen.rows().isEmpty());
    const ResultTable* t = screen.table();
    QCOMPARE(t->rowCount(), screen.rows().size());
    const procs::PersonalDay& d = screen.rows().first();
    QCOMPARE(t->text(0, 0), id);
    QCOMPARE(t->text(0, 2), e.dept.trimmed());
    QCOMPARE(t->text(0, 3), d.pdate.toString(QStringLiteral("yyyy-MM-dd")));
    // Columns 5 to 7 and 15 show ptban, total, sbtotal and xiujia as stored; column 14 is expected
    // empty.
    QCOMPARE(t->text(0, 5), d.ptban);
    QCOMPARE(t->text(0, 6), QString::number(d.total));
    QCOMPARE(t->text(0, 7), QString::number(d.sbtotal));
    QCOMPARE(t->text(0, 14), QString());  // 零加
    QCOMPARE(t->text(0, 15), QString::number(d.xiujia));
    for (const procs::PersonalDay& row : screen.rows()) {
        QCOMPARE(row.personnelid, id);
        // Every row belongs to the employee and lies within the period, both ends included.
        QVERIFY(row.pdate >= previous.start && row.pdate <= previous.end);
    }

    RecordingDesktop desktop;
    screen.button(QStringLiteral("导出exl"))->click();
    QCOMPARE(desktop.opened.size(), 1);
    XlsxReadback book(desktop.opened.first());
    QVERIFY2(book.ok(), qPrintable(book.error()));
    // The first seven field names of the export, with the department in C, trimmed like the
    // screen's box.
    QCOMPARE(book.row(1).mid(0, 7), (QStringList{"personnelid", "personnelname", "deptname",
                                                 "pdate", "Bcname", "ptban", "total"}));
    QCOMPARE(book.lastRow(), int(screen.rows().size()) + 1);
    QCOMPARE(book.cell("C2").text, e.dept.trimmed());
    QVERIFY(fake.shown.isEmpty());
}

// The answer FakeMessages gives to the clearing question.
void TestAttendanceScreens::clearingAsksAndReports_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// Four punches and six kqslot rows around the 2026-02-25 to 03-25 period, then a clear answered
// yes or no.
void TestAttendanceScreens::clearingAsksAndReports()
{
    QFETCH(bool, answer);
    // Punches on the first and last day of the period and just outside it, and minutes computed
    // inside and outside.
    for (const char* time : {"2026-02-24 17:00:00", "2026-02-25 08:00:00", "2026-03-25 17:30:00",
                             "2026-03-26 08:00:00"})
        Query(QStringLiteral("INSERT INTO kaoqinshuju(kaNO, kadateTime, kanumber) "
                             "VALUES('C007', :t, '01')"))
            .bind(QStringLiteral(":t"), QString::fromLatin1(time))
            .exec();
    // kqslot now has six rows: 007's four in early March, plus 3-25 and 3-26.
    addMonthOf007();
    addSlot({"007", QDate(2026, 3, 25), 1, "08:00", "12:00", 240, 240});
    addSlot({"007", QDate(2026, 3, 26), 1, "08:00", "12:00", 240, 240});
    FakeMessages fake;
    // The queued answer is given to the first question the screen asks.
    fake.answers = {answer};
    Tcleardatefrm screen;
    screen.fromBox()->setDate(QDate(2026, 2, 25));
    screen.toBox()->setDate(QDate(2026, 3, 25));
    // clear() returns true only when the user says yes and the deletion succeeds.
    QCOMPARE(screen.clear(), answer);
    QCOMPARE(screen.periodLabel()->text(), QStringLiteral("统计时间从 2026-02-25--到--2026-03-25"));
    QVERIFY(fake.shown.first().question);
    QCOMPARE(fake.shown.first().text,
             Tcleardatefrm::question(QDate(2026, 2, 25), QDate(2026, 3, 25)));
    QVERIFY(fake.shown.first().text.contains(QStringLiteral("2026-02-25")));
    QVERIFY(fake.shown.first().text.contains(QStringLiteral("2026-03-25")));
    // No is the default: a stray Enter deletes nothing.
    QVERIFY(!fake.shown.first().defaultYes);
    if (answer) {
        // Yes: the question plus the success message. Of the punches only 02-25 goes (4 - 1 = 3);
        // of the minutes the four early-March rows go (6 - 4 = 2), so the start day is cleared and
        // the end day is not.
        QCOMPARE(fake.shown.size(), 2);
        QCOMPARE(fake.last(), QStringLiteral("执行成功"));
        // The closing day 03-25 starts the next period: its punch and minutes stay.
        QCOMPARE(countOf(QStringLiteral("kaoqinshuju")), 3);
        QCOMPARE(countOf(QStringLiteral("kqslot")), 2);
    } else {
        // No: only the question was shown, and nothing was deleted.
        QCOMPARE(fake.shown.size(), 1);
        QCOMPARE(countOf(QStringLiteral("kaoqinshuju")), 4);
        QCOMPARE(countOf(QStringLiteral("kqslot")), 6);
    }
}

// Any non-SELECT statement throws, so the deletion fails after a yes.
void TestAttendanceScreens::clearingFailureSaysSo()
{
    FakeMessages fake;
    fake.answers = {true};
    Tcleardatefrm screen;
    screen.fromBox()->setDate(QDate(2026, 2, 25));
    screen.toBox()->setDate(QDate(2026, 3, 25));
    db::setStatementHook([](const QString& sql) {
        if (!sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
            throw db::DbError(QStringLiteral("磁盘已满"));
    });
    QVERIFY(!screen.clear());
    db::setStatementHook({});
    // The failure is reported with the failure message as the last one shown.
    QCOMPARE(fake.last(), QStringLiteral("执行失败"));
}

// The clearing screen opens on the previous accounting period, with year and month taken from its
// end date.
void TestAttendanceScreens::clearingOpensOnThePreviousPeriod()
{
    Tcleardatefrm screen;
    const Period p = PreviousAccountingPeriod();
    QCOMPARE(screen.fromBox()->date(), p.start);
    QCOMPARE(screen.toBox()->date(), p.end);
    QCOMPARE(screen.yearBox()->currentText(), QString::number(p.end.year()));
    QCOMPARE(screen.monthBox()->currentText(), QString::number(p.end.month()));
}

// QTEST_MAIN supplies main() and the application object the widgets need; the .moc include is
// required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestAttendanceScreens)
#include "tst_attendancescreens.moc"
