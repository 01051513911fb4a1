// Exceptions to the schedule: the overtime, field-work and leave procedure and the public rest
// and stoppage procedure: what they store, what they refuse, what they list.

#include "common/db.h"
#include "server/exceptionprocs.h"
#include "support/fakemessages.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QTest>

using db::Connection;
using db::Query;
using procs::ExceptionRow;

namespace {

// The first character orders the departments alike on both engines.
const QString kSewing = QStringLiteral("A车缝部");
const QString kCutting = QStringLiteral("B裁床部");
const QString kFinishing = QStringLiteral("C后整部");  // nobody works there
const QDate kDay(2026, 3, 10);
const QString kOvertime = QStringLiteral("10");
const QString kLeave = QStringLiteral("12");
const QString kRest = QStringLiteral("13");
const QString kStoppage = QStringLiteral("15");

// A time of day as the entry dialogs pass it: on day zero.
QDateTime clock(int hour, int minute = 0)
{
    return QDateTime(QDate(1899, 12, 30), QTime(hour, minute));
}

QString shortTime(const QDateTime& t)
{
    return t.toString(QStringLiteral("MM-dd HH:mm"));
}

// "who begin end" of each row, in the order given.
QStringList spans(const QList<ExceptionRow>& rows)
{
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
    return Query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).scalar().toInt();
}

QList<ExceptionRow> overtime(int flat, const QString& who, const QDate& day, int from, int to,
                             int days, const QString& kind = kOvertime)
{
    return procs::SP_jiaban(Connection::main(), flat, kind, day.startOfDay(), clock(from),
                            clock(to), who, QVariant(), days);
}

QList<ExceptionRow> listOvertime(const QString& kind, const QDate& first, const QDate& last,
                                 const QString& dept)
{
    return procs::SP_jiaban(Connection::main(), procs::ListOnly, kind, first.startOfDay(),
                            first.startOfDay(), last.startOfDay(), dept, QStringLiteral("fdfd"),
                            23);
}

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
    return procs::SP_tinggong(Connection::main(), procs::ListOnly, kind, first.startOfDay(),
                              last.startOfDay(), first.startOfDay(), last.startOfDay(), dept,
                              QStringLiteral("fd"), QStringLiteral("fdfd"));
}

}  // namespace

class TestExceptions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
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

private:
    QString connection_;
};

void TestExceptions::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    connection_ = testdb::freshDatabase();
    QVERIFY(db::TryConnect(connection_, QString()));
    Query(QStringLiteral(
              "INSERT INTO dept(deptid, deptname) VALUES('D1', :a), ('D2', :b), ('D3', :c)"))
        .bind(QStringLiteral(":a"), kSewing)
        .bind(QStringLiteral(":b"), kCutting)
        .bind(QStringLiteral(":c"), kFinishing)
        .exec();
    const auto add = [](const char* number, const char* name, const QString& dept,
                        bool left = false, const QDate& leftOn = {}) {
        testseed::employee({.number = QString::fromUtf8(number),
                            .name = QString::fromUtf8(name),
                            .dept = dept,
                            .deptId = dept == kSewing ? QStringLiteral("D1") : QStringLiteral("D2"),
                            .left = left,
                            .leftOn = leftOn});
    };
    add("007", "张三", kSewing);
    add("008", "李四", kSewing);
    add("L01", "离职一", kSewing, true, QDate(2026, 3, 11));  // left during the days used
    add("L02", "离职二", kSewing, true);                      // left, the day not known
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
    QTest::newRow("across midnight")
        << 1 << "007" << 22 << 6 << 2 << kOvertime << "加班"
        << QStringList{"007 03-10 22:00 03-11 06:00", "007 03-11 22:00 03-12 06:00"};
    QTest::newRow("00:00 to 00:00 is the whole day")
        << 1 << " 008 " << 0 << 0 << 1 << kLeave << "请假"
        << QStringList{"008 03-10 00:00 03-11 00:00"};
    QTest::newRow("one who has left, up to the leaving day")
        << 1 << "L01" << 8 << 12 << 5 << QStringLiteral("11") << "外勤"
        << QStringList{"L01 03-10 08:00 03-10 12:00", "L01 03-11 08:00 03-11 12:00"};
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

    int inserts = 0;
    db::setStatementHook([&](const QString& sql) {
        if (sql.contains(QLatin1String("INSERT INTO jiaban"))) ++inserts;
    });
    const QList<ExceptionRow> rows = overtime(flat, who, kDay, from, to, days, kind);
    db::setStatementHook({});
    QCOMPARE(spans(rows), expected);
    QStringList sorted = expected;
    sorted.sort();
    QCOMPARE(storedSpans(QStringLiteral("jiaban")), sorted);
    // However many employees and days, one statement stores them.
    QCOMPARE(inserts, 1);

    const ExceptionRow& first = rows.first();
    QVERIFY(first.id > 0);
    QCOMPARE(first.typeid_, kind);
    QCOMPARE(first.type, type);
    QCOMPARE(first.deptname, flat == 2 ? who : kSewing);
    QCOMPARE(first.personnelname,
             first.personnelid == QLatin1String("101")   ? QStringLiteral("王五")
             : first.personnelid == QLatin1String("007") ? QStringLiteral("张三")
             : first.personnelid == QLatin1String("008") ? QStringLiteral("李四")
                                                         : QStringLiteral("离职一"));
    QCOMPARE(Query(QStringLiteral("SELECT COUNT(*) FROM jiaban WHERE typeid = :k"))
                 .bind(QStringLiteral(":k"), kind)
                 .scalar()
                 .toInt(),
             int(expected.size()));
}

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

    const QString who = flat == 1 ? QStringLiteral("007") : kSewing;
    const QList<ExceptionRow> rows =
        rest ? procs::SP_tinggong(Connection::main(), flat, kRest, kDay.startOfDay(),
                                  kDay.startOfDay(), clock(8), clock(17), who,
                                  QStringLiteral("厂长"), reason)
             : procs::SP_jiaban(Connection::main(), flat, kLeave, kDay.startOfDay(), clock(8),
                                clock(17), who, reason, 2);
    QVERIFY(!rows.isEmpty());
    for (const ExceptionRow& r : rows) QCOMPARE(r.beizhu, text);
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
    QTest::addColumn<int>("days");  // jiaban; tinggong: the last day is kDay + days - 1
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("message");

    const QString none;
    const QString tooLong(51, QChar(u'长'));
    QTest::newRow("overtime: no employee number")
        << false << 1 << kOvertime << "  " << 1 << kDay << none << "请输入员工编号";
    QTest::newRow("overtime: unknown employee")
        << false << 1 << kOvertime << "999" << 1 << kDay << none << "没有这个员工：999";
    QTest::newRow("overtime: no department")
        << false << 2 << kOvertime << " " << 1 << kDay << none << "请选择部门";
    QTest::newRow("overtime: department without employees")
        << false << 2 << kOvertime << kFinishing << 1 << kDay << none << "该部门没有员工：C后整部";
    QTest::newRow("overtime: unknown department")
        << false << 2 << kOvertime << "无此部门" << 1 << kDay << none << "该部门没有员工：无此部门";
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
    QTest::newRow("overtime: left before the day")
        << false << 1 << kOvertime << "L01" << 2 << QDate(2026, 3, 12) << none
        << "该员工在这些日期之前已离职";
    QTest::newRow("overtime: left, the day not known")
        << false << 1 << kOvertime << "L02" << 1 << kDay << none << "该员工在这些日期之前已离职";
    QTest::newRow("overtime: reason too long")
        << false << 1 << kOvertime << "007" << 1 << kDay << tooLong << "事由不能超过50个字";
    QTest::newRow("list: no kind") << false << 3 << ""
                                   << "" << 1 << kDay << none << "请选择考勤类型";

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

    const QVariant why = reason.isEmpty() ? QVariant() : QVariant(reason);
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
    QTest::newRow("both ends of the period included")
        << kOvertime << QDate(2026, 3, 11) << march31 << ""
        << QStringList{"007 03-11 加班", "008 03-11 加班", "101 03-31 加班"};
    QTest::newRow("a period of one day")
        << kOvertime << march1 << march1 << "" << QStringList{"007 03-01 加班"};
    QTest::newRow("one department")
        << kOvertime << march1 << march31 << " B裁床部 " << QStringList{"101 03-31 加班"};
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

    overtime(1, QStringLiteral("101"), QDate(2026, 3, 31), 22, 6, 1);
    overtime(1, QStringLiteral("007"), QDate(2026, 3, 1), 8, 10, 1);
    overtime(1, QStringLiteral("007"), QDate(2026, 3, 10), 18, 20, 2);
    overtime(1, QStringLiteral("008"), QDate(2026, 3, 11), 18, 20, 1);
    overtime(1, QStringLiteral("008"), kDay, 0, 0, 1, kLeave);
    overtime(1, QStringLiteral("007"), QDate(2026, 2, 28), 23, 1, 1);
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
    QTest::newRow("a whole day") << 1 << "007" << kDay << kDay << 0 << 0
                                 << QStringList{"007 03-10 00:00 03-10 00:00"};
    QTest::newRow("nights") << 1 << "101" << kDay << QDate(2026, 3, 12) << 22 << 6
                            << QStringList{"101 03-10 22:00 03-12 06:00"};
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
    QTest::newRow("overlapping the last day")
        << kRest << QDate(2026, 3, 12) << QDate(2026, 3, 20) << ""
        << QStringList{"007 03-10 公休", "008 03-20 公休"};
    QTest::newRow("inside") << kRest << QDate(2026, 3, 11) << QDate(2026, 3, 11) << ""
                            << QStringList{"007 03-10 公休"};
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

    rest(1, QStringLiteral("007"), kDay, QDate(2026, 3, 12), 8, 17);
    rest(1, QStringLiteral("101"), QDate(2026, 3, 5), QDate(2026, 3, 5), 0, 0, kStoppage);
    rest(1, QStringLiteral("008"), QDate(2026, 3, 20), QDate(2026, 3, 25), 8, 17);
    QCOMPARE(days(listRest(kind, first, last, dept)), expected);
    QCOMPARE(countOf(QStringLiteral("tinggong")), 3);
}

QTEST_MAIN(TestExceptions)
#include "tst_exceptions.moc"
