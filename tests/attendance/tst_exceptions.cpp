// Exceptions to the schedule: the overtime, field-work and leave procedure and the public rest
// and stoppage procedure (what they store, what they refuse, what they list), the two lists with
// their entry dialogs, and the departments' monthly rest allowance.

#include "../common/xlsxreadback.h"
#include "attendance/attendancescreens.h"
#include "attendance/exceptionentry.h"
#include "attendance/gongxiu.h"
#include "attendance/jiaban.h"
#include "attendance/kaoqiner.h"
#include "attendance/qingout.h"
#include "attendance/tinggong.h"
#include "attendance/waiqin.h"
#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/editcontroller.h"
#include "common/output.h"
#include "common/recordset.h"
#include "common/screenkit.h"
#include "common/screenregistry.h"
#include "common/screensize.h"
#include "server/exceptionprocs.h"
#include "support/fakemessages.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

using db::Connection;
using db::Query;
using procs::ExceptionRow;

namespace {

// The first character orders the departments alike on both engines.
const QString kSewing = QStringLiteral("A车缝部");
// The three department names are stored under D1, D2 and D3 by init; only the first two get
// employees.
const QString kCutting = QStringLiteral("B裁床部");
const QString kFinishing = QStringLiteral("C后整部");  // nobody works there
// The base day of most cases: L01 leaves the day after it, so spans of several days starting here
// show where a leaving day cuts the rows off.
const QDate kDay(2026, 3, 10);
// Kind ids as the procedures take them; the expected rows show 10 listed as 加班 and 12 as 请假, and
// the inline kinds 11 and 9 as 外勤 and 出差.
const QString kOvertime = QStringLiteral("10");
const QString kLeave = QStringLiteral("12");
// 13 (公休) and 15 (停工) belong to SP_tinggong: SP_jiaban refuses 13 and SP_tinggong refuses 10 with
// "没有这种考勤类型".
const QString kRest = QStringLiteral("13");
const QString kStoppage = QStringLiteral("15");

// A time of day as the entry dialogs pass it: on day zero.
QDateTime clock(int hour, int minute = 0)
{
    // Only the hour and minute reach the stored spans: the rows land on the day passed separately,
    // whatever the date carried here.
    return QDateTime(QDate(1899, 12, 30), QTime(hour, minute));
}

QString shortTime(const QDateTime& t)
{
    // The year is left out because every case falls in 2026; a span crossing midnight still shows
    // through its end's month and day, e.g. "03-10 22:00 03-11 06:00".
    return t.toString(QStringLiteral("MM-dd HH:mm"));
}

// "who begin end" of each row, in the order given.
QStringList spans(const QList<ExceptionRow>& rows)
{
    // Keeps the procedure's own row order, so comparing this against expected lists also checks
    // that order; storedSpans sorts instead.
    QStringList out;
    for (const ExceptionRow& r : rows)
        out << QStringLiteral("%1 %2 %3")
                   .arg(r.personnelid, shortTime(r.begtime), shortTime(r.endtime));
    return out;
}

// "who day type" of each row, in the order given.
QStringList days(const QList<ExceptionRow>& rows)
{
    QStringList out;
    for (const ExceptionRow& r : rows)
        out << QStringLiteral("%1 %2 %3")
                   .arg(r.personnelid, r.begtime.toString(QStringLiteral("MM-dd")), r.type);
    return out;
}

// "who begin end" of every stored row of the table, by employee and start.
QStringList storedSpans(const QString& table)
{
    // Lexical order on the id puts "007" before "008", "101" and "L01"; sorting the "who begin
    // end" strings gives the same order, which is what the store test relies on.
    Query q(QStringLiteral("SELECT personnelid, begtime, endtime FROM %1 "
                           "ORDER BY personnelid, begtime")
                .arg(table));
    q.exec();
    QStringList out;
    while (q.next())
        out << QStringLiteral("%1 %2 %3")
                   .arg(q.value(0).toString(), shortTime(db::toDateTime(q.value(1))),
                        shortTime(db::toDateTime(q.value(2))));
    return out;
}

int countOf(const QString& table)
{
    // The table name is pasted into the SQL text, so callers pass only the fixed names jiaban and
    // tinggong.
    return Query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).scalar().toInt();
}

// flat picks the mode from the data rows: 1 takes an employee number in who, 2 a department name.
// The reason is always a null QVariant, and `days` is the count of consecutive days starting at
// `day`.
QList<ExceptionRow> overtime(int flat, const QString& who, const QDate& day, int from, int to,
                             int days, const QString& kind = kOvertime)
{
    return procs::SP_jiaban(Connection::main(), flat, kind, day.startOfDay(), clock(from),
                            clock(to), who, QVariant(), days);
}

QList<ExceptionRow> listOvertime(const QString& kind, const QDate& first, const QDate& last,
                                 const QString& dept)
{
    // ListOnly mode: the period's first day goes in both the day and the start slots and its last
    // day in the end slot; an empty dept lists every department, and a padded name still matches.
    return procs::SP_jiaban(Connection::main(), procs::ListOnly, kind, first.startOfDay(),
                            first.startOfDay(), last.startOfDay(), dept, QStringLiteral("fdfd"),
                            23);
}

// The approver is fixed to 厂长. restCoversTheDays and the print test read it back as pizhun.
QList<ExceptionRow> rest(int flat, const QString& who, const QDate& first, const QDate& last,
                         int from, int to, const QString& kind = kRest)
{
    // The rest dialog passes its time boxes whole: only their time of day counts.
    return procs::SP_tinggong(Connection::main(), flat, kind, first.startOfDay(), last.startOfDay(),
                              QDateTime(QDate(2000, 1, 1), QTime(from, 0)),
                              QDateTime(QDate(2000, 1, 1), QTime(to, 0)), who,
                              QStringLiteral("厂长"), QVariant());
}

QList<ExceptionRow> listRest(const QString& kind, const QDate& first, const QDate& last,
                             const QString& dept)
{
    // Unlike the store mode, the period's first and last days fill both the date pair and the time
    // pair.
    return procs::SP_tinggong(Connection::main(), procs::ListOnly, kind, first.startOfDay(),
                              last.startOfDay(), first.startOfDay(), last.startOfDay(), dept,
                              QStringLiteral("fd"), QStringLiteral("fdfd"));
}

}  // namespace

// Each test runs against a fresh database that init seeds with three departments and five
// employees. initTestCase_data adds the rows from testdb::addEngineRows, so every test runs once
// for each of those rows.
class TestExceptions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    // Clearing the hook here also covers a test that returns early on a failed check while its
    // hook is still installed, so the hook cannot count or race in the next test.
    void cleanup() { db::setStatementHook({}); }

    // The procedures.
    void overtimeIsStoredForEveryDay_data();
    void overtimeIsStoredForEveryDay();
    void reasonsAreStoredAsGiven_data();
    void reasonsAreStoredAsGiven();
    void refusalsStoreNothing_data();
    void refusalsStoreNothing();
    void overtimeListSelects_data();
    void overtimeListSelects();
    void restCoversTheDays_data();
    void restCoversTheDays();
    void restListSelectsOverlaps_data();
    void restListSelectsOverlaps();

    // The screens.
    void screensOpenAsTheirMenuSays();
    void entryDialogsRefuse_data();
    void entryDialogsRefuse();
    void entryDialogsStore_data();
    void entryDialogsStore();
    void aRefusalKeepsTheDialogOpen();
    void theOvertimeDialogStoresOvertime();
    void listsNeedAKind();
    void deletingAsksFirst_data();
    void deletingAsksFirst();
    void overtimeListPrintsAndExports();
    void restListPrintsAndExports();
    void everyDepartmentGetsARestAllowance();
    void restDaysGiveTwiceTheShifts_data();
    void restDaysGiveTwiceTheShifts();
    void twoWorkstationsAddADepartmentOnce();

private:
    // The connection string from freshDatabase; twoWorkstationsAddADepartmentOnce parses it again
    // to open a second connection to the same database.
    QString connection_;
};

void TestExceptions::init()
{
    QString why;
    // Without a reachable database the test is skipped rather than failed.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    connection_ = testdb::freshDatabase();
    QVERIFY(db::TryConnect(connection_, QString()));
    // D3 is given no employees, which the "department without employees" refusals need.
    Query(QStringLiteral(
              "INSERT INTO dept(deptid, deptname) VALUES('D1', :a), ('D2', :b), ('D3', :c)"))
        .bind(QStringLiteral(":a"), kSewing)
        .bind(QStringLiteral(":b"), kCutting)
        .bind(QStringLiteral(":c"), kFinishing)
        .exec();
    // Only kSewing maps to D1 and every other name maps to D2, so the lambda is correct only for
    // the sewing and cutting departments, the only two it is called with.
    const auto add = [](const char* number, const char* name, const QString& dept,
                        bool left = false, const QDate& leftOn = {}) {
        testseed::employee({.number = QString::fromUtf8(number),
                            .name = QString::fromUtf8(name),
                            .dept = dept,
                            .deptId = dept == kSewing ? QStringLiteral("D1") : QStringLiteral("D2"),
                            .left = left,
                            .leftOn = leftOn});
    };
    // 007 and 008 are the two sewing employees who have not left; with L01 they make the three
    // rows of a sewing department entry.
    add("007", "张三", kSewing);
    add("008", "李四", kSewing);
    add("L01", "离职一", kSewing, true, QDate(2026, 3, 11));  // left during the days used
    add("L02", "离职二", kSewing, true);                      // left, the day not known
    // 101 is the only cutting employee, so a cutting department entry gives one row for each day.
    add("101", "王五", kCutting);
}

void TestExceptions::overtimeIsStoredForEveryDay_data()
{
    QTest::addColumn<int>("flat");
    QTest::addColumn<QString>("who");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("expected");  // as returned: by department, employee, start

    // Every employee of the department on the day and the two after it; the one who left on the
    // second day up to that day, the one whose leaving day is not known not at all.
    QTest::newRow("department, 3 days")
        << 2 << kSewing << 18 << 20 << 3 << kOvertime << "加班"
        << QStringList{"007 03-10 18:00 03-10 20:00", "007 03-11 18:00 03-11 20:00",
                       "007 03-12 18:00 03-12 20:00", "008 03-10 18:00 03-10 20:00",
                       "008 03-11 18:00 03-11 20:00", "008 03-12 18:00 03-12 20:00",
                       "L01 03-10 18:00 03-10 20:00", "L01 03-11 18:00 03-11 20:00"};
    // With 22 to 6 the end falls on the next day: the first row runs from 03-10 22:00 to 03-11
    // 06:00, and 2 days give a second row a day later.
    QTest::newRow("across midnight")
        << 1 << "007" << 22 << 6 << 2 << kOvertime << "加班"
        << QStringList{"007 03-10 22:00 03-11 06:00", "007 03-11 22:00 03-12 06:00"};
    // An end equal to the start is read as a whole day, so 0 to 0 ends at the next midnight; the
    // padded " 008 " is trimmed before the lookup.
    QTest::newRow("00:00 to 00:00 is the whole day")
        << 1 << " 008 " << 0 << 0 << 1 << kLeave << "请假"
        << QStringList{"008 03-10 00:00 03-11 00:00"};
    // Five days are asked from 03-10, but L01 left on 03-11, so only 03-10 and 03-11 are stored,
    // the leaving day included.
    QTest::newRow("one who has left, up to the leaving day")
        << 1 << "L01" << 8 << 12 << 5 << QStringLiteral("11") << "外勤"
        << QStringList{"L01 03-10 08:00 03-10 12:00", "L01 03-11 08:00 03-11 12:00"};
    // Kind 9 in department mode: the single cutting employee gives a single row.
    QTest::newRow("business trip of a department")
        << 2 << kCutting << 8 << 17 << 1 << QStringLiteral("9") << "出差"
        << QStringList{"101 03-10 08:00 03-10 17:00"};
}

void TestExceptions::overtimeIsStoredForEveryDay()
{
    QFETCH(int, flat);
    QFETCH(QString, who);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, days);
    QFETCH(QString, kind);
    QFETCH(QString, type);
    QFETCH(QStringList, expected);

    // The hook sees every statement text, so it can count the INSERTs into jiaban whatever the
    // number of rows they carry.
    int inserts = 0;
    db::setStatementHook([&](const QString& sql) {
        if (sql.contains(QLatin1String("INSERT INTO jiaban"))) ++inserts;
    });
    const QList<ExceptionRow> rows = overtime(flat, who, kDay, from, to, days, kind);
    // The hook is removed before the checks so that the read-back queries below are not counted.
    db::setStatementHook({});
    QCOMPARE(spans(rows), expected);
    // The procedure returns rows by department, employee and start, but storedSpans orders by
    // employee and start only, so the stored list is compared against a sorted copy.
    QStringList sorted = expected;
    sorted.sort();
    QCOMPARE(storedSpans(QStringLiteral("jiaban")), sorted);
    // However many employees and days, one statement stores them.
    QCOMPARE(inserts, 1);

    const ExceptionRow& first = rows.first();
    QVERIFY(first.id > 0);
    QCOMPARE(first.typeid_, kind);
    QCOMPARE(first.type, type);
    // In department mode the row carries that department's name; every personal case here uses a
    // sewing employee, so kSewing is expected.
    QCOMPARE(first.deptname, flat == 2 ? who : kSewing);
    // The name is checked against the seeded employee of the first row's id; L01 is the only id
    // left for the last branch.
    QCOMPARE(first.personnelname,
             first.personnelid == QLatin1String("101")   ? QStringLiteral("王五")
             : first.personnelid == QLatin1String("007") ? QStringLiteral("张三")
             : first.personnelid == QLatin1String("008") ? QStringLiteral("李四")
                                                         : QStringLiteral("离职一"));
    // Every stored row carries the kind passed, so the rows of that kind count exactly as many as
    // the expected spans.
    QCOMPARE(Query(QStringLiteral("SELECT COUNT(*) FROM jiaban WHERE typeid = :k"))
                 .bind(QStringLiteral(":k"), kind)
                 .scalar()
                 .toInt(),
             int(expected.size()));
}

// Four reason forms for each procedure: an empty text must be stored as '', while a missing
// QVariant and a null-valued QString variant must both be stored as NULL.
void TestExceptions::reasonsAreStoredAsGiven_data()
{
    QTest::addColumn<bool>("rest");  // tinggong, else jiaban
    QTest::addColumn<int>("flat");
    QTest::addColumn<QVariant>("reason");
    QTest::addColumn<bool>("null");
    QTest::addColumn<QString>("text");

    for (const bool rest : {false, true}) {
        const char* table = rest ? "tinggong" : "jiaban";
        QTest::addRow("%s: empty text", table)
            << rest << 1 << QVariant(QStringLiteral("")) << false << QString();
        QTest::addRow("%s: no reason", table) << rest << 1 << QVariant() << true << QString();
        QTest::addRow("%s: typed null", table)
            << rest << 2 << QVariant(QMetaType(QMetaType::QString)) << true << QString();
        QTest::addRow("%s: a reason", table)
            << rest << 2 << QVariant(QStringLiteral("赶货")) << false << QStringLiteral("赶货");
    }
}

void TestExceptions::reasonsAreStoredAsGiven()
{
    QFETCH(bool, rest);
    QFETCH(int, flat);
    QFETCH(QVariant, reason);
    QFETCH(bool, null);
    QFETCH(QString, text);

    // Personal mode names 007 and department mode names the sewing department, so both modes are
    // covered for each table.
    const QString who = flat == 1 ? QStringLiteral("007") : kSewing;
    // The overtime side stores 2 days of leave and the rest side a single day, so each table gets
    // at least one row.
    const QList<ExceptionRow> rows =
        rest ? procs::SP_tinggong(Connection::main(), flat, kRest, kDay.startOfDay(),
                                  kDay.startOfDay(), clock(8), clock(17), who,
                                  QStringLiteral("厂长"), reason)
             : procs::SP_jiaban(Connection::main(), flat, kLeave, kDay.startOfDay(), clock(8),
                                clock(17), who, reason, 2);
    QVERIFY(!rows.isEmpty());
    // The returned beizhu reads as empty text for both NULL and '', so the query below is what
    // tells them apart.
    for (const ExceptionRow& r : rows) QCOMPARE(r.beizhu, text);
    // CASE flags a NULL and COALESCE turns a NULL into 'x'; DISTINCT has to give exactly one row,
    // so every stored row must share the same form of reason.
    Query q(QStringLiteral("SELECT DISTINCT CASE WHEN beizhu IS NULL THEN 1 ELSE 0 END, "
                           "COALESCE(beizhu, 'x') FROM %1")
                .arg(rest ? QStringLiteral("tinggong") : QStringLiteral("jiaban")));
    q.exec();
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt() != 0, null);
    QCOMPARE(q.value(1).toString(), null ? QStringLiteral("x") : text);
    QVERIFY(!q.next());
}

void TestExceptions::refusalsStoreNothing_data()
{
    QTest::addColumn<bool>("rest");  // tinggong, else jiaban
    QTest::addColumn<int>("flat");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("who");
    // Row days of 0 make the rest case's last day fall before its first.
    QTest::addColumn<int>("days");  // jiaban; tinggong: the last day is kDay + days - 1
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("message");

    const QString none;
    // One character more than the 50 that the refusal message allows.
    const QString tooLong(51, QChar(u'长'));
    // A blank number is trimmed to empty and refused as missing, not looked up as an unknown
    // employee.
    QTest::newRow("overtime: no employee number")
        << false << 1 << kOvertime << "  " << 1 << kDay << none << "请输入员工编号";
    QTest::newRow("overtime: unknown employee")
        << false << 1 << kOvertime << "999" << 1 << kDay << none << "没有这个员工：999";
    QTest::newRow("overtime: no department")
        << false << 2 << kOvertime << " " << 1 << kDay << none << "请选择部门";
    // A department that exists but has no employees and a name that matches no department get the
    // same refusal, with the name given.
    QTest::newRow("overtime: department without employees")
        << false << 2 << kOvertime << kFinishing << 1 << kDay << none << "该部门没有员工：C后整部";
    QTest::newRow("overtime: unknown department")
        << false << 2 << kOvertime << "无此部门" << 1 << kDay << none << "该部门没有员工：无此部门";
    // Zero days and negative days share one message; the next case shows that 367 is refused with
    // the 366-day limit.
    QTest::newRow("overtime: no days")
        << false << 1 << kOvertime << "007" << 0 << kDay << none << "持续天数至少为1天";
    QTest::newRow("overtime: days below zero")
        << false << 2 << kOvertime << kSewing << -3 << kDay << none << "持续天数至少为1天";
    QTest::newRow("overtime: more than a year")
        << false << 1 << kOvertime << "007" << 367 << kDay << none << "持续天数不能超过366天";
    QTest::newRow("overtime: a rest kind")
        << false << 1 << kRest << "007" << 1 << kDay << none << "没有这种考勤类型：13";
    QTest::newRow("overtime: no kind") << false << 1 << " "
                                       << "007" << 1 << kDay << none << "请选择考勤类型";
    QTest::newRow("overtime: unknown mode")
        << false << 4 << kOvertime << "007" << 1 << kDay << none << "无效的登记方式：4";
    // L01 left on 03-11 and the span starts on 03-12, so no day of it can be stored.
    QTest::newRow("overtime: left before the day")
        << false << 1 << kOvertime << "L01" << 2 << QDate(2026, 3, 12) << none
        << "该员工在这些日期之前已离职";
    // L02 has no leaving day, so any span is refused for them.
    QTest::newRow("overtime: left, the day not known")
        << false << 1 << kOvertime << "L02" << 1 << kDay << none << "该员工在这些日期之前已离职";
    QTest::newRow("overtime: reason too long")
        << false << 1 << kOvertime << "007" << 1 << kDay << tooLong << "事由不能超过50个字";
    // Mode 3 with an empty kind is refused just as the store modes are.
    QTest::newRow("list: no kind") << false << 3 << ""
                                   << "" << 1 << kDay << none << "请选择考勤类型";

    // With days 0 the last day is kDay - 1, one day before the first.
    QTest::newRow("rest: end before the start")
        << true << 1 << kRest << "007" << 0 << kDay << none << "终止日期不能早于开始日期";
    QTest::newRow("rest: no employee number")
        << true << 1 << kRest << "" << 1 << kDay << none << "请输入员工编号";
    QTest::newRow("rest: unknown employee")
        << true << 1 << kStoppage << "999" << 1 << kDay << none << "没有这个员工：999";
    QTest::newRow("rest: no department")
        << true << 2 << kStoppage << "" << 1 << kDay << none << "请选择部门";
    QTest::newRow("rest: department without employees")
        << true << 2 << kRest << kFinishing << 3 << kDay << none << "该部门没有员工：C后整部";
    QTest::newRow("rest: an overtime kind")
        << true << 1 << kOvertime << "007" << 1 << kDay << none << "没有这种考勤类型：10";
    // Starting the day after L01's leaving day is refused, while restCoversTheDays accepts a span
    // that starts on that day.
    QTest::newRow("rest: left before the first day")
        << true << 1 << kRest << "L01" << 3 << QDate(2026, 3, 12) << none
        << "该员工在这些日期之前已离职";
    QTest::newRow("rest: reason too long")
        << true << 2 << kRest << kSewing << 1 << kDay << tooLong << "事由不能超过50个字";
}

void TestExceptions::refusalsStoreNothing()
{
    QFETCH(bool, rest);
    QFETCH(int, flat);
    QFETCH(QString, kind);
    QFETCH(QString, who);
    QFETCH(int, days);
    QFETCH(QDate, first);
    QFETCH(QString, reason);
    QFETCH(QString, message);

    // An empty reason in the data means no reason at all, so only the two too-long cases send
    // text.
    const QVariant why = reason.isEmpty() ? QVariant() : QVariant(reason);
    // Reaching QFAIL means the call returned; a refusal has to arrive as a db::DbError carrying
    // the Refused code and the exact message.
    try {
        if (rest)
            procs::SP_tinggong(Connection::main(), flat, kind, first.startOfDay(),
                               first.addDays(days - 1).startOfDay(), clock(8), clock(17), who,
                               QStringLiteral("厂长"), why);
        else
            procs::SP_jiaban(Connection::main(), flat, kind, first.startOfDay(), clock(8),
                             clock(17), who, why, days);
        QFAIL("not refused");
    } catch (const db::DbError& e) {
        QCOMPARE(e.message(), message);
        QCOMPARE(e.code(), db::ErrorCode::Refused);
    }
    // Both tables are checked whichever procedure ran, so a refusal from either may leave no row
    // anywhere.
    QCOMPARE(countOf(QStringLiteral("jiaban")), 0);
    QCOMPARE(countOf(QStringLiteral("tinggong")), 0);
}

void TestExceptions::overtimeListSelects_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QStringList>("expected");  // by department, employee, start

    const QDate march1(2026, 3, 1);
    const QDate march31(2026, 3, 31);
    QTest::newRow("a month, every department")
        << kOvertime << march1 << march31 << ""
        << QStringList{"007 03-01 加班", "007 03-10 加班", "007 03-11 加班", "008 03-11 加班",
                       "101 03-31 加班"};
    // Both ends count: rows starting on 03-11 and 101's night row starting on 03-31 are listed.
    QTest::newRow("both ends of the period included")
        << kOvertime << QDate(2026, 3, 11) << march31 << ""
        << QStringList{"007 03-11 加班", "008 03-11 加班", "101 03-31 加班"};
    QTest::newRow("a period of one day")
        << kOvertime << march1 << march1 << "" << QStringList{"007 03-01 加班"};
    // The padded department name is trimmed before it is matched.
    QTest::newRow("one department")
        << kOvertime << march1 << march31 << " B裁床部 " << QStringList{"101 03-31 加班"};
    // The leave kind lists only 008's whole-day leave, not the overtime rows stored on the same
    // days.
    QTest::newRow("leave") << kLeave << march1 << march31 << "" << QStringList{"008 03-10 请假"};
    // Night overtime counts on the day it starts.
    QTest::newRow("the month after")
        << kOvertime << QDate(2026, 4, 1) << QDate(2026, 4, 30) << "" << QStringList{};
    QTest::newRow("a department without any")
        << kLeave << march1 << march31 << kCutting << QStringList{};
}

void TestExceptions::overtimeListSelects()
{
    QFETCH(QString, kind);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QString, dept);
    QFETCH(QStringList, expected);

    // 101's night overtime starts on 03-31 and ends on 04-01; it is listed in March and not in
    // April.
    overtime(1, QStringLiteral("101"), QDate(2026, 3, 31), 22, 6, 1);
    overtime(1, QStringLiteral("007"), QDate(2026, 3, 1), 8, 10, 1);
    overtime(1, QStringLiteral("007"), QDate(2026, 3, 10), 18, 20, 2);
    overtime(1, QStringLiteral("008"), QDate(2026, 3, 11), 18, 20, 1);
    overtime(1, QStringLiteral("008"), kDay, 0, 0, 1, kLeave);
    // This row starts on 02-28 and ends at 01:00 on 03-01; it is absent from the March lists
    // because rows are selected by the day they start.
    overtime(1, QStringLiteral("007"), QDate(2026, 2, 28), 23, 1, 1);
    // Taken after seeding, so the check below shows that the list call itself adds no rows.
    const int stored = countOf(QStringLiteral("jiaban"));

    QCOMPARE(days(listOvertime(kind, first, last, dept)), expected);
    // Listing stores nothing.
    QCOMPARE(countOf(QStringLiteral("jiaban")), stored);
}

void TestExceptions::restCoversTheDays_data()
{
    QTest::addColumn<int>("flat");
    QTest::addColumn<QString>("who");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("expected");

    // One row per employee: the first day at the start time to the last day at the end time.
    QTest::newRow("department, three days")
        << 2 << kSewing << kDay << QDate(2026, 3, 12) << 8 << 17
        << QStringList{"007 03-10 08:00 03-12 17:00", "008 03-10 08:00 03-12 17:00",
                       "L01 03-10 08:00 03-12 17:00"};
    // Unlike overtime, a rest span of 0 to 0 is not stretched to the next midnight: start and end
    // are the same instant.
    QTest::newRow("a whole day") << 1 << "007" << kDay << kDay << 0 << 0
                                 << QStringList{"007 03-10 00:00 03-10 00:00"};
    // A rest span is one row from the first day at the start time to the last day at the end time,
    // so 22 to 6 over 03-10..03-12 ends at 03-12 06:00.
    QTest::newRow("nights") << 1 << "101" << kDay << QDate(2026, 3, 12) << 22 << 6
                            << QStringList{"101 03-10 22:00 03-12 06:00"};
    // L01's leaving day is the first day here; the span is accepted and is not cut at that day,
    // running to 03-15.
    QTest::newRow("one who leaves on the first day")
        << 1 << "L01" << QDate(2026, 3, 11) << QDate(2026, 3, 15) << 8 << 17
        << QStringList{"L01 03-11 08:00 03-15 17:00"};
}

void TestExceptions::restCoversTheDays()
{
    QFETCH(int, flat);
    QFETCH(QString, who);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, expected);

    const QList<ExceptionRow> rows = rest(flat, who, first, last, from, to);
    QCOMPARE(spans(rows), expected);
    // The expected rows are already in employee order, which is also storedSpans' order, so no
    // sort is needed here.
    QCOMPARE(storedSpans(QStringLiteral("tinggong")), expected);
    for (const ExceptionRow& r : rows) {
        QCOMPARE(r.typeid_, kRest);
        QCOMPARE(r.type, QStringLiteral("公休"));
        QCOMPARE(r.pizhun, QStringLiteral("厂长"));
        QVERIFY(r.id > 0);
    }
}

void TestExceptions::restListSelectsOverlaps_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QStringList>("expected");

    const QDate march1(2026, 3, 1);
    const QDate march31(2026, 3, 31);
    // 007's span 03-10..03-12 overlaps the period at its end and 008's 03-20..03-25 at its start;
    // a row is listed by its start day whenever its span overlaps the period.
    QTest::newRow("overlapping the last day")
        << kRest << QDate(2026, 3, 12) << QDate(2026, 3, 20) << ""
        << QStringList{"007 03-10 公休", "008 03-20 公休"};
    // A period lying wholly inside 007's span still lists it.
    QTest::newRow("inside") << kRest << QDate(2026, 3, 11) << QDate(2026, 3, 11) << ""
                            << QStringList{"007 03-10 公休"};
    // The period ends the day before 007's span starts, so nothing overlaps.
    QTest::newRow("before") << kRest << march1 << QDate(2026, 3, 9) << "" << QStringList{};
    QTest::newRow("stoppages") << kStoppage << march1 << march31 << ""
                               << QStringList{"101 03-05 停工"};
    QTest::newRow("one department")
        << kRest << march1 << march31 << kSewing << QStringList{"007 03-10 公休", "008 03-20 公休"};
    QTest::newRow("another department") << kRest << march1 << march31 << kCutting << QStringList{};
}

void TestExceptions::restListSelectsOverlaps()
{
    QFETCH(QString, kind);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QString, dept);
    QFETCH(QStringList, expected);

    // Three rows: two rest spans for sewing employees and one stoppage for the cutting employee.
    rest(1, QStringLiteral("007"), kDay, QDate(2026, 3, 12), 8, 17);
    rest(1, QStringLiteral("101"), QDate(2026, 3, 5), QDate(2026, 3, 5), 0, 0, kStoppage);
    rest(1, QStringLiteral("008"), QDate(2026, 3, 20), QDate(2026, 3, 25), 8, 17);
    QCOMPARE(days(listRest(kind, first, last, dept)), expected);
    // Listing leaves the three stored rows as they are.
    QCOMPARE(countOf(QStringLiteral("tinggong")), 3);
}

namespace {

void chooseDept(QComboBox* box, const QString& name)
{
    // An empty name and a name missing from the box both end as index -1, so the box has no
    // selection.
    box->setCurrentIndex(name.isEmpty() ? -1 : box->findText(name));
}

// Fills an entry page of the overtime or field-work dialog.
void fill(const ExceptionEntryDialog::Page& page, const QString& who, const QString& reason,
          const QString& days)
{
    // Only the personal page has a number box; a null pointer marks the department page, which
    // uses the department box instead.
    if (page.personnelid)
        page.personnelid->setText(who);
    else
        chooseDept(page.dept, who);
    page.day->setDate(kDay);
    // 18:00 to 20:00 on kDay is what entryDialogsStore expects as the first row's end.
    page.from->setTime(QTime(18, 0));
    page.to->setTime(QTime(20, 0));
    page.reason->setText(reason);
    page.days->setText(days);
}

// Fills an entry page of the rest dialog; kind -1 chooses none.
void fill(const Tgongxiufrm::Page& page, const QString& who, const QString& approver, int kind,
          const QString& reason)
{
    if (page.personnelid)
        page.personnelid->setText(who);
    else
        chooseDept(page.dept, who);
    // The index, not the kind id, is set here; callers find the index with findData.
    page.kind->setCurrentIndex(kind);
    page.first->setDate(kDay);
    // The last day is the day after kDay, so a stored row ends at 03-11 17:00.
    page.last->setDate(kDay.addDays(1));
    page.from->setTime(QTime(8, 0));
    page.to->setTime(QTime(17, 0));
    page.approver->setText(approver);
    page.reason->setText(reason);
}

QStringList captions(const report::ListReport& r)
{
    QStringList out;
    for (const report::ListColumn& c : r.columns) out << c.caption;
    return out;
}

}  // namespace

void TestExceptions::screensOpenAsTheirMenuSays()
{
    // Only the list screens and the allowance screen are registered; the three entry dialogs are
    // reached from their lists.
    attendance::registerExceptionScreens();
    for (const char* form : {"Twaiqinfrm", "TtinggongFrm", "Tkaoqinerfrm"})
        QVERIFY2(screens::isRegistered(QString::fromLatin1(form)), form);
    // The dialogs open from their lists only.
    for (const char* form : {"TjiabanFrm", "Tqingoutfrm", "Tgongxiufrm"})
        QVERIFY2(!screens::isRegistered(QString::fromLatin1(form)), form);

    // One row in each table, so the queries below have something to read.
    overtime(1, QStringLiteral("007"), kDay, 18, 20, 1);
    rest(1, QStringLiteral("007"), kDay, kDay, 8, 17);
    // Both lists open on the accounting period's first and last days.
    const Period period = AccountingPeriod();

    Twaiqinfrm list;
    QCOMPARE(list.objectName(), QStringLiteral("waiqinfrm"));
    QCOMPARE(list.windowTitle(), QStringLiteral("加班、外勤、出差、请假"));
    QCOMPARE(list.fromBox()->date(), period.start);
    QCOMPARE(list.toBox()->date(), period.end);
    // Four kinds to choose from, with none chosen when the list opens.
    QCOMPARE(list.kindBox()->count(), 4);
    QCOMPARE(list.kind(), QString());
    list.setKind(kOvertime);
    list.fromBox()->setDate(kDay);
    // query() is only called once a kind and a start date are set.
    QVERIFY(list.query());

    TtinggongFrm rests;
    QCOMPARE(rests.objectName(), QStringLiteral("tinggongFrm"));
    QCOMPARE(rests.windowTitle(), QStringLiteral("公休、停工管理"));
    QCOMPARE(rests.fromBox()->date(), period.start);
    QCOMPARE(rests.toBox()->date(), period.end);
    rests.restButton()->setChecked(true);
    rests.fromBox()->setDate(kDay);
    QVERIFY(rests.query());

    Tkaoqinerfrm allowance;
    QCOMPARE(allowance.objectName(), QStringLiteral("kaoqinerfrm"));

    // Each opens wide enough for every column of its grid.
    for (QWidget* screen : {static_cast<QWidget*>(&list), static_cast<QWidget*>(&rests),
                            static_cast<QWidget*>(&allowance)}) {
        screen->resize(screens::layoutSize(screen));
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        QCOMPARE(screens::gridShortfall(screen), 0);
        screen->close();
    }

    // The dialogs take their list screen; the overtime dialog is not modal, while the leave dialog
    // checked below is.
    TjiabanFrm jiaban(list);
    QCOMPARE(jiaban.objectName(), QStringLiteral("jiabanFrm"));
    QCOMPARE(jiaban.windowTitle(), QStringLiteral("加班管理"));
    QVERIFY(!jiaban.isModal());
    QCOMPARE(jiaban.pages()->tabText(0), QStringLiteral("个人加班登记"));
    QCOMPARE(jiaban.pages()->tabText(1), QStringLiteral("部门加班登记"));
    // The personal day starts at today and the department page's day count at 1.
    QCOMPARE(jiaban.personal().day->date(), QDate::currentDate());
    QCOMPARE(jiaban.department().days->text(), QStringLiteral("1"));
    Tqingoutfrm leave(list, QStringLiteral("请假"));
    QCOMPARE(leave.windowTitle(), QStringLiteral("请假"));
    QVERIFY(leave.isModal());
    QCOMPARE(leave.pages()->tabText(1), QStringLiteral("部门登记"));
    Tgongxiufrm entry(rests);
    QCOMPARE(entry.windowTitle(), QStringLiteral("公休、停工管理"));
    QCOMPARE(entry.personal().first->date(), QDate::currentDate());
    // The rest dialog's personal first day is today, while the department page's last day is the
    // accounting period's end.
    QCOMPARE(entry.department().last->date(), period.end);
    // Two kinds, which entryDialogsStore finds through their data kRest and kStoppage.
    QCOMPARE(entry.personal().kind->count(), 2);

    // Enter in 员工编号 shows the name; an unknown number clears it.
    jiaban.personal().personnelid->setText(QStringLiteral(" 008"));
    // Return triggers the lookup; the padded " 008" is trimmed, and the name box is cleared for an
    // unknown number.
    QTest::keyClick(jiaban.personal().personnelid, Qt::Key_Return);
    QCOMPARE(jiaban.personal().name->text(), QStringLiteral("李四"));
    jiaban.personal().personnelid->setText(QStringLiteral("999"));
    QTest::keyClick(jiaban.personal().personnelid, Qt::Key_Return);
    QCOMPARE(jiaban.personal().name->text(), QString());
}

void TestExceptions::entryDialogsRefuse_data()
{
    // Each row fills one page of one dialog, clicks its button and expects one message, with
    // nothing stored.
    QTest::addColumn<QString>("dialog");  // jiaban, qingout, gongxiu
    QTest::addColumn<int>("page");        // 0 personal, 1 department
    QTest::addColumn<QString>("who");
    QTest::addColumn<QString>("days");      // overtime and field work
    QTest::addColumn<QString>("approver");  // rest
    QTest::addColumn<int>("kind");          // rest: the kind's index, -1 none
    QTest::addColumn<QString>("message");

    QTest::newRow("overtime: no number") << "jiaban" << 0 << "  "
                                         << "1"
                                         << "" << 0 << "请输入员工编号";
    // The dialog's unknown-employee message omits the number that the procedure's message
    // includes.
    QTest::newRow("overtime: unknown employee") << "jiaban" << 0 << "999"
                                                << "1"
                                                << "" << 0 << "没有这个员工";
    // The dialog checks the day count itself: 0, 1.5, text, blank and -1 all get its message,
    // which differs from the procedure's own "持续天数至少为1天".
    QTest::newRow("overtime: no days") << "jiaban" << 0 << "007"
                                       << "0"
                                       << "" << 0 << "持续天数请输入不小于1的整数";
    QTest::newRow("overtime: half a day") << "jiaban" << 0 << "007"
                                          << "1.5"
                                          << "" << 0 << "持续天数请输入不小于1的整数";
    QTest::newRow("overtime: not a number") << "jiaban" << 0 << "007"
                                            << "abc"
                                            << "" << 0 << "持续天数请输入不小于1的整数";
    QTest::newRow("overtime: no department") << "jiaban" << 1 << ""
                                             << "1"
                                             << "" << 0 << "请选择部门";
    QTest::newRow("overtime: department, no days") << "jiaban" << 1 << kSewing << " "
                                                   << "" << 0 << "持续天数请输入不小于1的整数";
    QTest::newRow("leave: no number") << "qingout" << 0 << ""
                                      << "1"
                                      << "" << 0 << "请输入员工编号";
    QTest::newRow("leave: unknown employee") << "qingout" << 0 << "X1"
                                             << "2"
                                             << "" << 0 << "没有这个员工";
    QTest::newRow("leave: no department") << "qingout" << 1 << ""
                                          << "1"
                                          << "" << 0 << "请选择部门";
    QTest::newRow("leave: days below zero") << "qingout" << 1 << kSewing << "-1"
                                            << "" << 0 << "持续天数请输入不小于1的整数";
    QTest::newRow("rest: no number") << "gongxiu" << 0 << ""
                                     << ""
                                     << "厂长" << 0 << "请输入员工编号";
    // A blank approver counts as none.
    QTest::newRow("rest: no approver") << "gongxiu" << 0 << "007"
                                       << ""
                                       << " " << 0 << "请输入批准人";
    // The personal page says 请输入类型 and the department page 请选择类型 when no kind is chosen.
    QTest::newRow("rest: no kind") << "gongxiu" << 0 << "007"
                                   << ""
                                   << "厂长" << -1 << "请输入类型";
    QTest::newRow("rest: unknown employee") << "gongxiu" << 0 << "999"
                                            << ""
                                            << "厂长" << 0 << "没有这个员工";
    QTest::newRow("rest: no department") << "gongxiu" << 1 << ""
                                         << ""
                                         << "厂长" << 0 << "请选择部门";
    QTest::newRow("rest: department, no approver") << "gongxiu" << 1 << kSewing << ""
                                                   << "" << 1 << "请输入批准人";
    QTest::newRow("rest: department, no kind") << "gongxiu" << 1 << kSewing << ""
                                               << "厂长" << -1 << "请选择类型";
}

void TestExceptions::entryDialogsRefuse()
{
    QFETCH(QString, dialog);
    QFETCH(int, page);
    QFETCH(QString, who);
    QFETCH(QString, days);
    QFETCH(QString, approver);
    QFETCH(int, kind);
    QFETCH(QString, message);

    // FakeMessages records the text of each message shown and supplies any answers, so no box
    // waits for a click.
    FakeMessages fake;
    Twaiqinfrm list;
    TtinggongFrm rests;
    // Declared after list and rests, so the dialog is destroyed before the screens it was given.
    std::unique_ptr<QDialog> shown;
    if (dialog == QLatin1String("gongxiu")) {
        auto* d = new Tgongxiufrm(rests);
        shown.reset(d);
        const Tgongxiufrm::Page& p = page == 0 ? d->personal() : d->department();
        fill(p, who, approver, kind, QString());
        d->show();
        p.ok->click();
    } else {
        ExceptionEntryDialog* d = dialog == QLatin1String("jiaban")
                                      ? static_cast<ExceptionEntryDialog*>(new TjiabanFrm(list))
                                      : new Tqingoutfrm(list, QStringLiteral("请假"));
        // The leave dialog is given a kind only through its list's current kind, set here before
        // saving.
        if (dialog == QLatin1String("qingout")) list.setKind(kLeave);
        shown.reset(d);
        const ExceptionEntryDialog::Page& p = page == 0 ? d->personal() : d->department();
        fill(p, who, QString(), days);
        d->show();
        p.save->click();
    }
    // Exactly one message, and the dialog stays open so the entry can be corrected.
    QCOMPARE(fake.texts(), QStringList{message});
    QVERIFY(shown->isVisible());
    QCOMPARE(countOf(QStringLiteral("jiaban")), 0);
    QCOMPARE(countOf(QStringLiteral("tinggong")), 0);
}

void TestExceptions::entryDialogsStore_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("who");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("null");
    QTest::addColumn<QStringList>("expected");  // "who day type" as the list shows them

    const QStringList sewing3{"007 03-10", "008 03-10", "L01 03-10"};
    // A padded number is trimmed; an empty reason box stores NULL, and 2 days give two rows.
    QTest::newRow("overtime, personal, no reason")
        << "jiaban" << kOvertime << 0 << " 007 "
        << "" << true << QStringList{"007 03-10 加班", "007 03-11 加班"};
    // A reason of only spaces is trimmed to '' and stored as empty text, not NULL, unlike the
    // empty box of the next row.
    QTest::newRow("leave, personal, empty reason")
        << "qingout" << kLeave << 0 << "008"
        << "  " << false << QStringList{"008 03-10 请假", "008 03-11 请假"};
    QTest::newRow("leave, department, empty reason")
        << "qingout" << kLeave << 1 << kSewing << "" << true
        << QStringList{"007 03-10 请假", "007 03-11 请假", "008 03-10 请假",
                       "008 03-11 请假", "L01 03-10 请假", "L01 03-11 请假"};
    // The list's kind 11 decides what is stored, although this dialog was opened with the title 外勤
    // for leave as well.
    QTest::newRow("field work, department, a reason")
        << "qingout" << QStringLiteral("11") << 1 << kCutting << " 外出 " << false
        << QStringList{"101 03-10 外勤", "101 03-11 外勤"};
    // One rest row per employee; days shows only its start day.
    QTest::newRow("rest, personal") << "gongxiu" << kRest << 0 << "007"
                                    << "" << true << QStringList{"007 03-10 公休"};
    QTest::newRow("stoppage, department")
        << "gongxiu" << kStoppage << 1 << kSewing << "停电" << false
        << QStringList{"007 03-10 停工", "008 03-10 停工", "L01 03-10 停工"};
}

void TestExceptions::entryDialogsStore()
{
    QFETCH(QString, dialog);
    QFETCH(QString, kind);
    QFETCH(int, page);
    QFETCH(QString, who);
    QFETCH(QString, reason);
    QFETCH(bool, null);
    QFETCH(QStringList, expected);

    FakeMessages fake;
    Twaiqinfrm list;
    TtinggongFrm rests;
    const bool isRest = dialog == QLatin1String("gongxiu");
    std::unique_ptr<QDialog> shown;
    if (isRest) {
        auto* d = new Tgongxiufrm(rests);
        shown.reset(d);
        const Tgongxiufrm::Page& p = page == 0 ? d->personal() : d->department();
        // The padded approver is stored trimmed as 厂长 (checked below); findData turns the kind id
        // into the combo index.
        fill(p, who, QStringLiteral(" 厂长 "), p.kind->findData(kind), reason);
        d->show();
        // The OK button has to be enabled once the page is filled.
        QVERIFY(p.ok->isEnabled());
        p.ok->click();
    } else {
        ExceptionEntryDialog* d = dialog == QLatin1String("jiaban")
                                      ? static_cast<ExceptionEntryDialog*>(new TjiabanFrm(list))
                                      : new Tqingoutfrm(list, QStringLiteral("外勤"));
        // The kind is set after the dialog is built, so the dialog takes the list's kind at save
        // time.
        if (dialog == QLatin1String("qingout")) list.setKind(kind);
        shown.reset(d);
        const ExceptionEntryDialog::Page& p = page == 0 ? d->personal() : d->department();
        fill(p, who, reason, QStringLiteral("2"));
        d->show();
        p.save->click();
    }
    // A successful save shows no message at all.
    QCOMPARE(fake.texts(), QStringList{});
    // The dialog closed; its list shows what the procedure stored.
    QVERIFY(!shown->isVisible());
    const QList<ExceptionRow>& rows = isRest ? rests.rows() : list.rows();
    QCOMPARE(days(rows), expected);
    QTableView* grid = isRest ? rests.grid() : list.grid();
    // The grid shows as many rows as the list read, with the id in column 0 and the start as
    // yyyy-MM-dd HH:mm in column 3.
    QCOMPARE(grid->model()->rowCount(), int(expected.size()));
    QCOMPARE(grid->model()->index(0, 0).data().toString(), rows.first().personnelid);
    QCOMPARE(grid->model()->index(0, 3).data().toString(),
             rows.first().begtime.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    // The footer counts the rows shown.
    QCOMPARE((isRest ? rests.footer() : list.footer())->text(),
             QStringLiteral("合计：%1 条记录").arg(expected.size()));
    if (isRest) {
        QCOMPARE(rows.first().pizhun, QStringLiteral("厂长"));
        // The list goes on with the kind stored.
        QCOMPARE(rests.restButton()->isChecked(), kind == kRest);
        QCOMPARE(rests.stoppageButton()->isChecked(), kind == kStoppage);
        // The rest row ends on the last day, kDay + 1, at 17:00.
        QCOMPARE(rows.first().endtime, QDateTime(kDay.addDays(1), QTime(17, 0)));
    } else {
        QCOMPARE(list.kind(), kind);
        // The overtime and leave rows end the same day at 20:00, and the list keeps the kind that
        // was stored.
        QCOMPARE(rows.first().endtime, QDateTime(kDay, QTime(20, 0)));
    }

    // How the reason was stored: trimmed text, an empty text, or none.
    Query q(QStringLiteral("SELECT DISTINCT CASE WHEN beizhu IS NULL THEN 1 ELSE 0 END, "
                           "COALESCE(beizhu, 'x') FROM %1")
                .arg(isRest ? QStringLiteral("tinggong") : QStringLiteral("jiaban")));
    q.exec();
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt() != 0, null);
    // The reason is compared trimmed, matching the padded " 外出 " and the all-space box of the
    // data.
    QCOMPARE(q.value(1).toString(), null ? QStringLiteral("x") : reason.trimmed());
    QVERIFY(!q.next());
}

void TestExceptions::aRefusalKeepsTheDialogOpen()
{
    // L02 has left on a day not known: the procedure refuses what the dialog let through.
    FakeMessages fake;
    Twaiqinfrm list;
    // The kind comes from the list, as entryDialogsStore shows.
    list.setKind(kLeave);
    Tqingoutfrm dialog(list, QStringLiteral("请假"));
    fill(dialog.personal(), QStringLiteral("L02"), QStringLiteral("病假"), QStringLiteral("1"));
    dialog.show();
    // savePersonal returns false on a refusal; the procedure's message is shown, and the dialog
    // keeps the typed reason.
    QVERIFY(!dialog.savePersonal());
    QCOMPARE(fake.texts(), QStringList{"该员工在这些日期之前已离职"});
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.personal().reason->text(), QStringLiteral("病假"));
    QCOMPARE(countOf(QStringLiteral("jiaban")), 0);
}

void TestExceptions::theOvertimeDialogStoresOvertime()
{
    Twaiqinfrm list;
    // Opening the overtime dialog also switches the list to the overtime kind.
    TjiabanFrm* dialog = list.openOvertime();
    QCOMPARE(list.kind(), kOvertime);
    // One dialog, however often it is asked for.
    QCOMPARE(list.openOvertime(), dialog);
    QVERIFY(dialog->isVisible());
    // The list's kind changed while the dialog stayed open: overtime is still overtime.
    list.setKind(kLeave);
    fill(dialog->department(), kCutting, QString(), QStringLiteral("1"));
    // The department page stores overtime for the one cutting employee; afterwards the list shows
    // it and is switched back to overtime from leave.
    QVERIFY(dialog->saveDepartment());
    QCOMPARE(days(list.rows()), QStringList{"101 03-10 加班"});
    QCOMPARE(list.kind(), kOvertime);
    // The stored kind is overtime, not the leave kind the list held while the dialog was open.
    QCOMPARE(Query(QStringLiteral("SELECT typeid FROM jiaban")).scalar().toString(), kOvertime);
}

void TestExceptions::listsNeedAKind()
{
    overtime(1, QStringLiteral("007"), kDay, 18, 20, 1);
    FakeMessages fake;
    Twaiqinfrm list;
    list.fromBox()->setDate(kDay);
    // The button text, inner spaces included, has to match exactly. With no kind chosen the
    // overtime list stays empty and says nothing.
    list.button(QStringLiteral("查   询"))->click();
    QVERIFY(list.rows().isEmpty());
    QCOMPARE(fake.texts(), QStringList{});

    TtinggongFrm rests;
    // The rest list, unlike the overtime list, shows a message when neither kind button is
    // checked.
    rests.button(QStringLiteral("查  询"))->click();
    QCOMPARE(fake.texts(), QStringList{"请选择公休或停工类型"});
}

// After the list is read another row is stored; the answer to the delete question decides whether
// a row goes and what the list shows afterwards.
void TestExceptions::deletingAsksFirst_data()
{
    QTest::addColumn<bool>("rest");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("shown");

    // 008's row comes from another workstation after the list was read.
    QTest::newRow("overtime, yes")
        << false << true << QStringList{"007", "008"} << QStringList{"007", "008"};
    // On no, the overtime list is read again and now shows 008's row too; in the rest case below
    // it is left as it was.
    QTest::newRow("overtime, no: read again")
        << false << false << QStringList{"007", "007", "008"} << QStringList{"007", "007", "008"};
    QTest::newRow("rest, yes") << true << true << QStringList{"007", "008"}
                               << QStringList{"007", "008"};
    QTest::newRow("rest, no") << true << false << QStringList{"007", "007", "008"}
                              << QStringList{"007", "007"};
}

void TestExceptions::deletingAsksFirst()
{
    QFETCH(bool, rest);
    QFETCH(bool, answer);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, shown);

    FakeMessages fake;
    // The one question is answered with the row's answer.
    fake.answers = {answer};
    const QDate first(2026, 3, 1);
    const QDate last(2026, 3, 31);
    const auto who = [](const QList<ExceptionRow>& rows) {
        QStringList ids;
        for (const ExceptionRow& r : rows) ids << r.personnelid;
        return ids;
    };
    const auto storedIds = [&] {
        QStringList ids;
        Query q(QStringLiteral("SELECT personnelid FROM %1 ORDER BY personnelid")
                    .arg(rest ? QStringLiteral("tinggong") : QStringLiteral("jiaban")));
        q.exec();
        while (q.next()) ids << q.value(0).toString();
        return ids;
    };
    // The helper is called as ::rest because the fetched bool named rest hides it here.
    if (rest) {
        ::rest(1, QStringLiteral("007"), kDay, kDay, 8, 12);
        ::rest(1, QStringLiteral("007"), kDay.addDays(1), kDay.addDays(1), 8, 12);
        TtinggongFrm screen;
        screen.fromBox()->setDate(first);
        screen.toBox()->setDate(last);
        screen.restButton()->setChecked(true);
        // Read before 008's row is added, so the list holds only 007's two rows.
        QVERIFY(screen.query());
        ::rest(1, QStringLiteral("008"), kDay, kDay, 8, 12);
        // Row 1 is 007's second day; when the answer is yes that row is deleted and the first
        // day's row stays.
        screen.grid()->selectRow(1);
        screen.button(QStringLiteral("删  除"))->click();
        QCOMPARE(who(screen.rows()), shown);
    } else {
        overtime(1, QStringLiteral("007"), kDay, 18, 20, 2);
        Twaiqinfrm screen;
        screen.fromBox()->setDate(first);
        screen.toBox()->setDate(last);
        screen.setKind(kOvertime);
        QVERIFY(screen.query());
        overtime(1, QStringLiteral("008"), kDay, 18, 20, 1);
        screen.grid()->selectRow(1);
        screen.button(QStringLiteral("删  除"))->click();
        QCOMPARE(who(screen.rows()), shown);
        // The row deleted was the current one: the first day's stays.
        QCOMPARE(screen.rows().first().begtime.date(), kDay);
    }
    // The only message is the delete question, asked once.
    QCOMPARE(fake.texts(), QStringList{"是否要删除该记录"});
    QCOMPARE(storedIds(), stored);
}

void TestExceptions::overtimeListPrintsAndExports()
{
    overtime(2, kSewing, kDay, 18, 20, 1);
    FakeMessages fake;
    Twaiqinfrm screen;
    screen.fromBox()->setDate(QDate(2026, 3, 1));
    screen.toBox()->setDate(QDate(2026, 3, 31));
    // Nothing shown, nothing to print.
    screen.button(QStringLiteral("打  印"))->click();
    screen.button(QStringLiteral("导出exl"))->click();
    // Print and export each refuse with their own message while the list is empty, in that order.
    QCOMPARE(fake.texts(), (QStringList{"没有可打印的记录", "没有可导出的记录"}));

    screen.setKind(kOvertime);
    QVERIFY(screen.query());
    const report::ListReport r = screen.listReport();
    QCOMPARE(r.title, QStringLiteral("加班记录"));
    // The company line only means something when the name is not empty.
    QVERIFY(!companyName().isEmpty());
    QCOMPARE(r.headerLines,
             (QStringList{report::ListReport::companyLine(companyName()) + QLatin1Char('\t') +
                              report::ListReport::dateLine(QDate::currentDate()),
                          QStringLiteral("时间：2026-03-01 至 2026-03-31\t部门：全部部门")}));
    QCOMPARE(captions(r), (QStringList{"员工编号", "员工姓名", "部门名称", "开始时间", "终止时间",
                                       "类  型", "事由"}));
    // The department entry for one day stores three rows: 007, 008 and L01.
    QCOMPARE(r.rows.size(), 3);
    // A NULL reason prints as an empty cell, and the times as yyyy-MM-dd HH:mm.
    QCOMPARE(r.rows.first(), (QStringList{"007", "张三", kSewing, "2026-03-10 18:00",
                                          "2026-03-10 20:00", "加班", ""}));
    QCOMPARE(r.summary, QStringLiteral("合计：3 条记录"));
    const report::Document doc = report::layout(r);
    QCOMPARE(doc.pages.size(), 1);
    QVERIFY(doc.pages.first().texts().contains(QStringLiteral("2026-03-10 18:00")));
    QString error;
    QVERIFY2(report::writePdf(doc, testdb::scratchDir() + QStringLiteral("/waiqin.pdf"), &error),
             qPrintable(error));

    // RecordingDesktop collects the paths the export asks the desktop to open, and that is where
    // the workbook is read back from.
    RecordingDesktop desktop;
    screen.button(QStringLiteral("导出exl"))->click();
    QCOMPARE(desktop.opened.size(), 1);
    XlsxReadback book(desktop.opened.first());
    QVERIFY2(book.ok(), qPrintable(book.error()));
    QCOMPARE(book.row(1), (QStringList{"员工编号", "员工姓名", "部门名称", "开始时间", "终止时间",
                                       "类  型", "事由"}));
    // One header row and three data rows.
    QCOMPARE(book.lastRow(), 4);
    // Ids are shared strings in the workbook, so "007" keeps its leading zeros.
    QCOMPARE(book.cell("A2").type, QStringLiteral("s"));
    QCOMPARE(book.cell("A2").text, QStringLiteral("007"));
    // Times are spreadsheet date-times, not text.
    QCOMPARE(book.cell("D2").type, QStringLiteral("n"));
    QCOMPARE(book.cell("F4").text, QStringLiteral("加班"));
}

void TestExceptions::restListPrintsAndExports()
{
    rest(2, kCutting, kDay, kDay.addDays(2), 8, 17, kStoppage);
    TtinggongFrm screen;
    screen.fromBox()->setDate(QDate(2026, 3, 1));
    screen.toBox()->setDate(QDate(2026, 3, 31));
    // The department is chosen by typing into the editable box, which then filters the list.
    screen.deptBox()->setEditText(kCutting);
    screen.stoppageButton()->setChecked(true);
    QVERIFY(screen.query());
    const report::ListReport r = screen.listReport();
    QCOMPARE(r.title, QStringLiteral("公休、停工记录"));
    QCOMPARE(r.headerLines.last(),
             QStringLiteral("时间：2026-03-01 至 2026-03-31\t部门：") + kCutting);
    QCOMPARE(captions(r), (QStringList{"员工编号", "员工姓名", "部门名称", "起始时间", "终止时间",
                                       "类型", "备注", "批准人"}));
    // A single stoppage row spanning 03-10 08:00 to 03-12 17:00, with an empty reason and the
    // approver in the last column.
    QCOMPARE(r.rows, (QList<QStringList>{{"101", "王五", kCutting, "2026-03-10 08:00",
                                          "2026-03-12 17:00", "停工", "", "厂长"}}));
    QString error;
    QVERIFY2(report::writePdf(report::layout(r),
                              testdb::scratchDir() + QStringLiteral("/tinggong.pdf"), &error),
             qPrintable(error));

    RecordingDesktop desktop;
    screen.button(QStringLiteral("导出exl"))->click();
    QCOMPARE(desktop.opened.size(), 1);
    XlsxReadback book(desktop.opened.first());
    QVERIFY2(book.ok(), qPrintable(book.error()));
    QCOMPARE(book.lastRow(), 2);
    QCOMPARE(book.cell("A2").text, QStringLiteral("101"));
    QCOMPARE(book.cell("H2").text, QStringLiteral("厂长"));
}

void TestExceptions::everyDepartmentGetsARestAllowance()
{
    // Only whether days is NULL is shown; bcdate is shown as its value.
    const auto allowances = [] {
        QStringList rows;
        Query q(QStringLiteral("SELECT deptid, days, bcdate FROM kaoqingfp ORDER BY deptid"));
        q.exec();
        while (q.next())
            rows << QStringLiteral("%1 %2 %3")
                        .arg(q.value(0).toString(), q.value(1).isNull() ? "-" : "days",
                             q.value(2).isNull() ? "-" : q.value(2).toString());
        return rows;
    };
    {
        // Opening the screen gives every department a row with both values NULL; the grid names
        // the department, not its id.
        Tkaoqinerfrm screen;
        QCOMPARE(screen.records()->rowCount(), 3);
        // The grid names the department.
        QCOMPARE(screen.grid()->model()->index(0, 0).data().toString(), kSewing);
    }
    QCOMPARE(allowances(), (QStringList{"D1 - -", "D2 - -", "D3 - -"}));
    // D2 gets values and D4 is added straight into dept, so reopening the screen adds only D4's
    // row.
    Query(QStringLiteral("UPDATE kaoqingfp SET days = 4, bcdate = 8 WHERE deptid = 'D2'")).exec();
    Query(QStringLiteral("INSERT INTO dept(deptid, deptname) VALUES('D4', 'D包装部')")).exec();
    {
        Tkaoqinerfrm screen;
        QCOMPARE(screen.records()->rowCount(), 4);
        // The new department is the fourth row, with an empty days cell.
        QCOMPARE(screen.grid()->model()->index(3, 0).data().toString(), QStringLiteral("D包装部"));
        QCOMPARE(screen.grid()->model()->index(3, 1).data().toString(), QString());
    }
    // The new department has an empty row; the others keep theirs.
    QCOMPARE(allowances(), (QStringList{"D1 - -", "D2 days 8", "D3 - -", "D4 - -"}));
}

void TestExceptions::restDaysGiveTwiceTheShifts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shifts");  // 每月休息总班次 after leaving the days
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("stored");  // "days bcdate" after 保  存; empty: nothing saved

    // Leaving the days box sets the shift total to twice the days: 2.5 gives 5 and 0.5 gives 1;
    // the days are stored with two decimals.
    QTest::newRow("2.5 days") << "2.5"
                              << "5" << QStringList{} << "2.50 5";
    QTest::newRow("4 days") << "4"
                            << "8" << QStringList{} << "4.00 8";
    QTest::newRow("half a day") << "0.5"
                                << "1" << QStringList{} << "0.50 1";
    // A non-number leaves the total at 3 and is refused twice, on leaving the box and on saving,
    // and nothing is stored.
    QTest::newRow("not a number") << "abc"
                                  << "3"
                                  << QStringList{"每月休息天数必须是数字", "每月休息天数必须是数字"}
                                  << "";
}

void TestExceptions::restDaysGiveTwiceTheShifts()
{
    QFETCH(QString, typed);
    QFETCH(QString, shifts);
    QFETCH(QStringList, messages);
    QFETCH(QString, stored);

    // Makes sure the rows exist before the screen opens, so the UPDATE finds D1.
    Tkaoqinerfrm::addMissingDepartments();
    // A total of 3 that a refused entry must leave in place.
    Query(QStringLiteral("UPDATE kaoqingfp SET bcdate = 3 WHERE deptid = 'D1'")).exec();
    FakeMessages fake;
    Tkaoqinerfrm screen;
    QLineEdit* days = screen.box(QStringLiteral("days"));
    QLineEdit* total = screen.box(QStringLiteral("bcdate"));
    // The boxes stay disabled until editing starts, and the grid is disabled while editing.
    QVERIFY(!days->isEnabled());
    screen.editor()->setCurrentRow(0);
    screen.button(QStringLiteral("修   改"))->click();
    QVERIFY(days->isEnabled());
    QVERIFY(!screen.grid()->isEnabled());
    QCOMPARE(total->text(), QStringLiteral("3"));
    days->setText(typed);
    // Leaving the box for another control of the screen.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    // The event is sent straight to the box; the total is worked out when the box loses focus.
    QApplication::sendEvent(days, &leave);
    QCOMPARE(total->text(), shifts);
    QCOMPARE(days->text(), typed);

    screen.button(QStringLiteral("保  存"))->click();
    QCOMPARE(fake.texts(), messages);
    Query q(QStringLiteral("SELECT days, bcdate FROM kaoqingfp WHERE deptid = 'D1'"));
    q.exec();
    QVERIFY(q.next());
    // Nothing saved: days is still NULL and the total keeps its 3.
    if (stored.isEmpty()) {
        QVERIFY(q.value(0).isNull());
        QCOMPARE(q.value(1).toInt(), 3);
    } else {
        QCOMPARE(QStringLiteral("%1 %2").arg(QString::number(q.value(0).toDouble(), 'f', 2),
                                             q.value(1).toString()),
                 stored);
        // After a successful save the grid can be used again.
        QVERIFY(screen.grid()->isEnabled());
    }
}

void TestExceptions::twoWorkstationsAddADepartmentOnce()
{
    // Another workstation opening the screen adds the sewing room's row just before this one
    // does: this one adds the other departments and no second row, without an error.
    Connection other(QStringLiteral("other"));
    QString error;
    // The second connection is opened from the same connection string, so both reach the same
    // database.
    QVERIFY(other.open(*db::parseConnectionString(connection_, QString()).settings, &error));
    bool raced = false;
    // Just before the screen's first INSERT into kaoqingfp, the other connection adds D1's row.
    // raced is set before that insert runs, so the hook acts only once, even if it also sees the
    // other connection's statement.
    db::setStatementHook([&](const QString& sql) {
        if (raced || !sql.startsWith(QLatin1String("INSERT INTO kaoqingfp"))) return;
        raced = true;
        Query(QStringLiteral("INSERT INTO kaoqingfp(deptid) VALUES('D1')"), other).exec();
    });
    FakeMessages fake;
    Tkaoqinerfrm screen;
    db::setStatementHook({});
    QVERIFY(raced);
    QCOMPARE(fake.texts(), QStringList{});
    // Despite the race the screen shows three rows and no message.
    QCOMPARE(screen.records()->rowCount(), 3);
    Tkaoqinerfrm::addMissingDepartments();
    // A second pass adds nothing, and no department has two rows.
    QCOMPARE(Query(QStringLiteral("SELECT COUNT(*) FROM kaoqingfp")).scalar().toInt(), 3);
    QCOMPARE(Query(QStringLiteral("SELECT COUNT(DISTINCT deptid) FROM kaoqingfp")).scalar().toInt(),
             3);
    other.close();
}

QTEST_MAIN(TestExceptions)
#include "tst_exceptions.moc"
