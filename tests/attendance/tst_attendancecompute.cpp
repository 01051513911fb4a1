// Attendance processing: punches against shift windows, overtime, exceptions, card owners, and
// month processing as one all-or-nothing job.

#include "common/db.h"
#include "server/attendancematch.h"
#include "server/attendanceprocs.h"
#include "server/maintenanceprocs.h"
#include "support/testdb.h"

#include <QtTest>

using procs::AttendanceSlot;

namespace {

// Every helper defaults to this day; punch and exception times are placed on it, and "+" moves a
// punch to the following day.
const QDate kDay(2026, 12, 2);

// Values bind in order as :v0, :v1 and so on, so the SQL must name its placeholders that way;
// statements without placeholders pass no list.
void exec(const QString& sql, const QVariantList& values = {})
{
    db::Query q(sql);
    for (int i = 0; i < values.size(); ++i) q.bind(QStringLiteral(":v%1").arg(i), values[i]);
    q.exec();
}

// Reads the new key back as the largest one in the table, so it relies on the newest row having
// the largest key.
int insertId(const QString& sql, const QString& table, const QString& key)
{
    exec(sql);
    return db::Query(QStringLiteral("SELECT max(%1) FROM %2").arg(key, table)).scalar().toInt();
}

// A shift period: from and to as time text, then the limits in minutes. Brace lists in init fill
// the fields in this order, so {from, to, 0, 0, 0, 60, 0} means no clock-in lead, no late or early
// allowance, 60 minutes after the end to clock out, and no grace.
struct Window {
    QString from, to;
    int before = 30, late = 20, early = 10, after = 30, grace = 5;
    bool overtime = false, noIn = false, noOut = false;
};

// A shift item with its periods; returns bcID.
int item(const QString& name, const QString& type, const QString& nature,
         const QList<Window>& periods)
{
    // The name, type and nature are formatted straight into the SQL text; days and xiaoshi are the
    // same for every item.
    const int id = insertId(QStringLiteral("INSERT INTO daytype(bcname, type, bcxingz, days, "
                                           "xiaoshi) VALUES ('%1', '%2', '%3', 1, 8)")
                                .arg(name, type, nature),
                            QStringLiteral("daytype"), QStringLiteral("bcID"));
    // One datime row per period, with the flags stored as 0 or 1; kuatian is 0 for every period,
    // including the night period whose end comes before its start.
    for (const Window& w : periods)
        exec(QStringLiteral("INSERT INTO datime(bcID, shangban, xiaban, shangqlimit, shanghlimit, "
                            "xiaqlimit, xiahlimit, \"limit\", jiaban, shangka, xiaka, kuatian) "
                            "VALUES (:v0, :v1, :v2, :v3, :v4, :v5, :v6, :v7, :v8, :v9, :v10, 0)"),
             {id, w.from, w.to, w.before, w.late, w.early, w.after, w.grace, w.overtime ? 1 : 0,
              w.noIn ? 1 : 0, w.noOut ? 1 : 0});
    return id;
}

void combination(const QString& name, const QList<int>& items)
{
    // The combination's header row first, then one zhbanci link per item.
    const int zh = insertId(QStringLiteral("INSERT INTO zhtitle(zhname) VALUES ('%1')").arg(name),
                            QStringLiteral("zhtitle"), QStringLiteral("zhID"));
    for (int bc : items)
        exec(QStringLiteral("INSERT INTO zhbanci(zhID, bcID) VALUES (:v0, :v1)"), {zh, bc});
}

void schedule(const QString& personnelid, const QDate& day, const QString& combination)
{
    // Copies zhID and zhname from the combination of that name; an unknown name inserts nothing
    // and leaves the person unscheduled.
    exec(QStringLiteral("INSERT INTO paiban(personnelid, pdate, zhID, zhname) SELECT :v0, :v1, "
                        "zhID, zhname FROM zhtitle WHERE zhname = :v2"),
         {personnelid, day, combination});
}

// "07:50" is that time on kDay, "+07:05" the next day; "m07:50" a manual punch, "2@12:05" a
// punch read by clock 2.
QDateTime punchTime(QString text)
{
    // "+07:05" becomes 07:05 on the day after kDay; text longer than five characters, such as
    // "12:05:20", is read with seconds.
    QDate day = kDay;
    if (text.startsWith(QLatin1Char('+'))) {
        day = day.addDays(1);
        text = text.mid(1);
    }
    return QDateTime(day, QTime::fromString(text, text.size() > 5 ? QStringLiteral("HH:mm:ss")
                                                                  : QStringLiteral("HH:mm")));
}

void punch(const QString& card, const QString& personnelid, QString text)
{
    // A manual punch is stored against the person, not the card, so card is unused here; machine
    // punches below go by card, which is why several tests pass an empty personnelid.
    if (text.startsWith(QLatin1Char('m'))) {
        exec(QStringLiteral("INSERT INTO kaoqinrengong(personnelid, kadateTime, beizhu) VALUES "
                            "(:v0, :v1, '5')"),
             {personnelid, punchTime(text.mid(1))});
        return;
    }
    // Clocks are two-digit strings: a bare time uses 01, and "2@12:05" gives clock 02 at 12:05.
    QString clock = QStringLiteral("01");
    if (text.contains(QLatin1Char('@'))) {
        clock = QStringLiteral("0") + text.section(QLatin1Char('@'), 0, 0);
        text = text.section(QLatin1Char('@'), 1);
    }
    exec(QStringLiteral("INSERT INTO kaoqinshuju(kaNO, kadateTime, kanumber) VALUES (:v0, :v1, "
                        ":v2)"),
         {card, punchTime(text), clock});
}

// "L" leave the whole day, "l14:00-16:00" leave from 14:00 to 16:00, "R" public rest the whole
// day, "S13:30-17:30" a stoppage of the afternoon, "F" field work the whole day, "O18:00-20:00"
// registered overtime.
void exception(const QString& personnelid, const QString& code)
{
    // Whole-day exceptions run from kDay's midnight to the next midnight.
    const QDateTime dayStart(kDay, QTime(0, 0));
    const QDateTime nextDay(kDay.addDays(1), QTime(0, 0));
    // Reads fixed positions: for "l14:00-16:00", mid(1, 5) is 14:00 and mid(7, 5) is 16:00, both
    // on kDay.
    const auto span = [&](const QString& text) {
        return std::pair{
            QDateTime(kDay, QTime::fromString(text.mid(1, 5), QStringLiteral("HH:mm"))),
            QDateTime(kDay, QTime::fromString(text.mid(7, 5), QStringLiteral("HH:mm")))};
    };
    const QString jiaban = QStringLiteral(
        "INSERT INTO jiaban(personnelid, begtime, endtime, typeid) VALUES (:v0, :v1, :v2, :v3)");
    const QString tinggong = QStringLiteral(
        "INSERT INTO tinggong(personnelid, begtime, endtime, typeid, pizhun) "
        "VALUES (:v0, :v1, :v2, :v3, '厂长')");
    // Leave, field work and registered overtime go into jiaban, and rest and stoppage into
    // tinggong, told apart by typeid; a code starting with any other letter inserts nothing.
    switch (code.at(0).toLatin1()) {
        case 'L':
            exec(jiaban, {personnelid, dayStart, nextDay, QStringLiteral("12")});
            break;
        case 'l': {
            const auto [from, to] = span(code);
            exec(jiaban, {personnelid, from, to, QStringLiteral("12")});
            break;
        }
        case 'F':
            exec(jiaban, {personnelid, dayStart, nextDay, QStringLiteral("11")});
            break;
        case 'R':
            // The rest day is stored with begin and end both at kDay's midnight.
            exec(tinggong, {personnelid, dayStart, dayStart, QStringLiteral("13")});
            break;
        case 'S': {
            const auto [from, to] = span(code);
            exec(tinggong, {personnelid, from, to, QStringLiteral("15")});
            break;
        }
        case 'O': {
            const auto [from, to] = span(code);
            exec(jiaban, {personnelid, from, to, QStringLiteral("10")});
            break;
        }
    }
}

// A slot as "total/Ytotal/late/early/absent" with "J" for overtime; "-" for an empty total.
QString slotText(const AttendanceSlot& s)
{
    // An empty total prints as "-", which is distinct from 0: a slot with no total, Ytotal 240 and
    // absent 240 prints "-/240/0/0/240".
    return QStringLiteral("%1/%2/%3/%4/%5%6")
        .arg(s.total ? QString::number(*s.total) : QStringLiteral("-"))
        .arg(s.Ytotal)
        .arg(s.late)
        .arg(s.early)
        .arg(s.absent)
        .arg(s.jiaban ? QStringLiteral("J") : QString());
}

QString slotsText(const QList<AttendanceSlot>& rows)
{
    QStringList parts;
    for (const AttendanceSlot& s : rows) parts << slotText(s);
    // Slots keep the order the procedure returns them in, joined by ';'.
    return parts.join(QLatin1Char(';'));
}

QList<AttendanceSlot> dayRows(const QString& personnelid, const QDate& day = kDay)
{
    // Scope 1 is one person; from and to are both the day's midnight, so only that day is
    // reported.
    return procs::SP_kaoqinreport(db::Connection::main(), 1, personnelid,
                                  QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(0, 0)));
}

void processDay(const QDate& from = kDay, const QDate& to = kDay)
{
    // Processing runs to 23:59:59, so the last day is included whole.
    procs::processAttendance(db::Connection::main(), QDateTime(from, QTime(0, 0)),
                             QDateTime(to, QTime(23, 59, 59)));
}

}  // namespace

// Each test runs on a freshly opened test database filled by init, once per row of the global
// data.
class TestAttendanceCompute : public QObject {
    Q_OBJECT
private slots:
    // Rows added here are global data, so Qt runs every test once for each of them.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    // Removes any statement hook, so a test that failed while one was set does not disturb the
    // next.
    void cleanup() { db::setStatementHook({}); }

    void dayCases_data();
    void dayCases();
    void registeredOvertimeAttaches();
    void namesSurviveTheBatchedWrite();
    void nightShiftThenOvertimeAndDayShift();
    void cardAndNumberChangedTogether();
    void punchesBelongToTheCardHolderOfTheirTime();
    void personalDayRow();
    void dayAndNightShiftsWorked();
    void dailyRows();
    void sameMonthTwiceGivesSameRows();
    void failedMonthLeavesPreviousResults();
    void refusals_data();
    void refusals();
    void clearingKeepsTheClosingDay();

    void totals_data();
    void totals();
    void overtimeRounding_data();
    void overtimeRounding();
    void processingDays_data();
    void processingDays();
};

void TestAttendanceCompute::init()
{
    QString why;
    // Without a reachable database every test is skipped, with the reason given.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
    exec(QStringLiteral("INSERT INTO dept(deptid, deptname) VALUES ('9', '测试部')"));
    // E1 holds card C1 and E2 holds card C2, both in 测试部 and both marked zaizhi 1.
    for (const auto& [id, card] : {std::pair{"E1", "C1"}, {"E2", "C2"}})
        exec(QStringLiteral("INSERT INTO personnel(personnelid, personnelname, deptname, kardNO, "
                            "zaizhi) VALUES (:v0, :v1, '测试部', :v2, 1)"),
             {QString::fromLatin1(id), QStringLiteral("员工") + QString::fromLatin1(id),
              QString::fromLatin1(card)});
    // Clock 3 is the one with shoufan 1, which the canteen case uses.
    exec(
        QStringLiteral("INSERT INTO kaname(kanumber, kaname, shoufan) VALUES (1, '大门', 0), "
                       "(2, '车间', 0), (3, '食堂', 1)"));
    // 白班 8:00-12:00 and 13:30-17:30: clock-in from 30 minutes before, late up to 20, early up
    // to 10, clock-out up to 30 after, 5 minutes of grace.
    const int day = item(QStringLiteral("白班"), QStringLiteral("正常上班"), QStringLiteral("白天"),
                         {{QStringLiteral("8:00:00"), QStringLiteral("12:00:00")},
                          {QStringLiteral("13:30:00"), QStringLiteral("17:30:00")}});
    // One period that crosses midnight: 20:00 to 7:00 is 660 minutes.
    const int night =
        item(QStringLiteral("夜班"), QStringLiteral("正常上班"), QStringLiteral("夜班"),
             {{QStringLiteral("20:00:00"), QStringLiteral("7:00:00")}});
    // Before, late and early are 0, after is 60 and grace is 0, so clock-out is accepted up to
    // 21:00 and the 20:40 case still counts the full 120.
    const int evening =
        item(QStringLiteral("晚加班"), QStringLiteral("直落加班"), QStringLiteral("白天"),
             {{QStringLiteral("18:00:00"), QStringLiteral("20:00:00"), 0, 0, 0, 60, 0}});
    const int morning =
        item(QStringLiteral("早加班"), QStringLiteral("直落加班"), QStringLiteral("白天"),
             {{QStringLiteral("6:00:00"), QStringLiteral("8:00:00"), 0, 0, 0, 0, 0}});
    // noOut is set: a single clock-in is enough for the whole period.
    const int waived =
        item(QStringLiteral("免卡班"), QStringLiteral("正常上班"), QStringLiteral("白天"),
             {{QStringLiteral("8:00:00"), QStringLiteral("12:00:00"), 30, 20, 10, 30, 5, false,
               false, true}});
    // Two periods half an hour apart: a punch at 12:10 fits the first clock-out and the second
    // clock-in.
    const int tight =
        item(QStringLiteral("连班"), QStringLiteral("正常上班"), QStringLiteral("白天"),
             {{QStringLiteral("8:00:00"), QStringLiteral("12:00:00")},
              {QStringLiteral("12:30:00"), QStringLiteral("16:30:00")}});
    // Attached overtime also marked as overtime (是否加班), and an item whose time row was never
    // filled in.
    const int eveningMarked =
        item(QStringLiteral("晚加班标记"), QStringLiteral("直落加班"), QStringLiteral("白天"),
             {{QStringLiteral("18:00:00"), QStringLiteral("20:00:00"), 0, 0, 0, 60, 0, true}});
    // 0:00 to 0:00 stands for a time row never filled in; the 白班空 case expects it to produce no
    // slot.
    const int empty =
        item(QStringLiteral("空班"), QStringLiteral("正常上班"), QStringLiteral("白天"),
             {{QStringLiteral("0:00:00"), QStringLiteral("0:00:00")}});
    combination(QStringLiteral("白班晚加班标记"), {day, eveningMarked});
    combination(QStringLiteral("白班空"), {day, empty});
    combination(QStringLiteral("白班"), {day});
    combination(QStringLiteral("夜班"), {night});
    combination(QStringLiteral("白班晚加班"), {day, evening});
    combination(QStringLiteral("早加班白班"), {morning, day});
    combination(QStringLiteral("免卡班"), {waived});
    combination(QStringLiteral("连班"), {tight});
}

void TestAttendanceCompute::dayCases_data()
{
    QTest::addColumn<QString>("combination");
    QTest::addColumn<QStringList>("punches");
    QTest::addColumn<QString>("exception");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("note");

    // Both day periods worked in full: 8:00-12:00 and 13:30-17:30 are 240 minutes each.
    const QString full = QStringLiteral("240/240/0/0/0;240/240/0/0/0");
    const QString day = QStringLiteral("白班");
    QTest::newRow("on time") << day << QStringList{"07:50", "12:05", "13:25", "17:35"} << QString()
                             << full << QString();
    // 08:05 is within the 5 minutes of grace, so nothing is deducted.
    QTest::newRow("late within grace")
        << day << QStringList{"08:05", "12:05", "13:25", "17:35"} << QString() << full << QString();
    // 08:15 is 15 minutes late, beyond the grace but inside the 20-minute limit: 240 - 15 = 225
    // worked, 15 late.
    QTest::newRow("late beyond grace")
        << day << QStringList{"08:15", "12:05", "13:25", "17:35"} << QString()
        << QStringLiteral("225/240/15/0/0;240/240/0/0/0") << QStringLiteral("迟到");
    // 08:30 is 30 minutes late, past the 20-minute limit, so no clock-in is matched: no total and
    // 240 absent.
    QTest::newRow("clock-in beyond the window is absence")
        << day << QStringList{"08:30", "12:05", "13:25", "17:35"} << QString()
        << QStringLiteral("-/240/0/0/240;240/240/0/0/0") << QStringLiteral("缺上班卡");
    QTest::newRow("missing clock-out")
        << day << QStringList{"07:50", "13:25", "17:35"} << QString()
        << QStringLiteral("-/240/0/0/240;240/240/0/0/0") << QStringLiteral("缺下班卡");
    QTest::newRow("no punch at all")
        << day << QStringList{} << QString() << QStringLiteral("-/240/0/0/240;-/240/0/0/240")
        << QStringLiteral("旷工");
    // Clock 3 sells meals: a swipe there buys lunch and does not end the morning.
    QTest::newRow("canteen swipe is no clock-out")
        << day << QStringList{"07:50", "3@12:05", "13:25", "17:35"} << QString()
        << QStringLiteral("-/240/0/0/240;240/240/0/0/0") << QStringLiteral("缺下班卡");
    QTest::newRow("another gate clock counts")
        << day << QStringList{"07:50", "2@12:05", "13:25", "17:35"} << QString() << full
        << QString();
    QTest::newRow("manual punch fills the clock-out")
        << day << QStringList{"07:50", "m12:02", "13:25", "17:35"} << QString() << full
        << QString();
    // 11:52 is 8 minutes early, inside the 10-minute limit: 232 worked, 8 early. 11:45 in the next
    // case is 15 minutes early and counts as absence.
    QTest::newRow("early leaving")
        << day << QStringList{"07:50", "11:52", "13:25", "17:35"} << QString()
        << QStringLiteral("232/240/0/8/0;240/240/0/0/0") << QStringLiteral("早退");
    QTest::newRow("leaving before the early limit is absence")
        << day << QStringList{"07:50", "11:45", "13:25", "17:35"} << QString()
        << QStringLiteral("-/240/0/0/240;240/240/0/0/0") << QStringLiteral("缺下班卡");
    QTest::newRow("waived clock-out") << QStringLiteral("免卡班") << QStringList{"07:55"}
                                      << QString() << QStringLiteral("240/240/0/0/0") << QString();
    // Overtime from 18:00: 18:20 is 20 minutes, rounded down to 0; 18:45 is 45, rounded to 30;
    // 19:25 is 85, rounded to 60; 20:40 is capped at the period's 120.
    QTest::newRow("evening overtime under 30 minutes")
        << QStringLiteral("白班晚加班") << QStringList{"07:50", "12:05", "13:25", "18:20"}
        << QString() << full + QStringLiteral(";0/120/0/0/0J") << QStringLiteral("加班");
    QTest::newRow("evening overtime of 30 to 59 minutes")
        << QStringLiteral("白班晚加班") << QStringList{"07:50", "12:05", "13:25", "18:45"}
        << QString() << full + QStringLiteral(";30/120/0/0/0J") << QStringLiteral("加班");
    QTest::newRow("evening overtime of 60 minutes and more")
        << QStringLiteral("白班晚加班") << QStringList{"07:50", "12:05", "13:25", "19:25"}
        << QString() << full + QStringLiteral(";60/120/0/0/0J") << QStringLiteral("加班");
    QTest::newRow("evening overtime to its end and past it")
        << QStringLiteral("白班晚加班") << QStringList{"07:50", "12:05", "13:25", "20:40"}
        << QString() << full + QStringLiteral(";120/120/0/0/0J") << QStringLiteral("加班");
    QTest::newRow("no evening overtime")
        << QStringLiteral("白班晚加班") << QStringList{"07:50", "12:05", "13:25", "17:40"}
        << QString() << full + QStringLiteral(";-/120/0/0/0J") << QStringLiteral("加班");
    // 6:40 to 8:00 is 80 minutes, rounded down to 60.
    QTest::newRow("morning overtime from 6:40")
        << QStringLiteral("早加班白班") << QStringList{"06:40", "12:05", "13:25", "17:35"}
        << QString() << QStringLiteral("60/120/0/0/0J;") + full << QStringLiteral("加班");
    QTest::newRow("clock-in at 7:30 gives no morning overtime")
        << QStringLiteral("早加班白班") << QStringList{"07:30", "12:05", "13:25", "17:35"}
        << QString() << QStringLiteral("-/120/0/0/0J;") + full << QStringLiteral("加班");
    QTest::newRow("attached overtime marked as overtime")
        << QStringLiteral("白班晚加班标记") << QStringList{"07:50", "12:05", "13:25", "19:25"}
        << QString() << full + QStringLiteral(";60/120/0/0/0J") << QStringLiteral("加班");
    QTest::newRow("a time row never filled in is no period")
        << QStringLiteral("白班空") << QStringList{"07:50", "12:05", "13:25", "17:35"} << QString()
        << full << QString();
    // Leave 14:00-16:00 and stoppage 15:00-17:30 overlap, and their union 14:00-17:30 leaves
    // 13:30-14:00, so 30 scheduled and 30 worked; the overlap is not deducted twice.
    QTest::newRow("leave inside a stoppage counts once")
        << day << QStringList{"07:50", "12:05", "13:25"}
        << QStringLiteral("l14:00-16:00 S15:00-17:30")
        << QStringLiteral("240/240/0/0/0;30/30/0/0/0") << QStringLiteral("请假");
    // An identical leave entered twice takes 60 minutes off the morning only once: 240 - 60 = 180.
    QTest::newRow("the same leave entered twice")
        << day << QStringList{"07:50", "12:05", "13:25", "17:35"}
        << QStringLiteral("l09:00-10:00 l09:00-10:00")
        << QStringLiteral("180/180/0/0/0;240/240/0/0/0") << QStringLiteral("请假");
    QTest::newRow("night shift out after midnight")
        << QStringLiteral("夜班") << QStringList{"19:50", "+07:05"} << QString()
        << QStringLiteral("660/660/0/0/0") << QString();
    // 06:52 is 8 minutes before 07:00: 660 - 8 = 652.
    QTest::newRow("night shift leaving early after midnight")
        << QStringLiteral("夜班") << QStringList{"19:50", "+06:52"} << QString()
        << QStringLiteral("652/660/0/8/0") << QStringLiteral("早退");
    QTest::newRow("a day of leave")
        << day << QStringList{} << QStringLiteral("L") << QStringLiteral("0/0/0/0/0;0/0/0/0/0")
        << QStringLiteral("请假");
    QTest::newRow("a public rest day")
        << day << QStringList{} << QStringLiteral("R") << QStringLiteral("0/0/0/0/0;0/0/0/0/0")
        << QStringLiteral("公休");
    QTest::newRow("a stoppage in the afternoon")
        << day << QStringList{"07:50", "12:05"} << QStringLiteral("S13:30-17:30")
        << QStringLiteral("240/240/0/0/0;0/0/0/0/0") << QStringLiteral("停工");
    QTest::newRow("a day of field work")
        << day << QStringList{} << QStringLiteral("F")
        << QStringLiteral("240/240/0/0/0;240/240/0/0/0") << QStringLiteral("外勤");
    // 12:05 read by two clocks and again at 12:05:20 counts as one clock-out and leaves the
    // afternoon untouched.
    QTest::newRow("a punch read twice from two clocks")
        << day << QStringList{"07:50", "1@12:05", "2@12:05", "2@12:05:20", "13:25", "17:35"}
        << QString() << full << QString();
    // 12:10 lies in the first clock-out window (to 12:30) and in the second clock-in window (12:00
    // to 12:50). It is used as the clock-out, and the second reading at 12:10:20 does not supply
    // the clock-in.
    QTest::newRow("one punch fitting two windows serves the clock-out")
        << QStringLiteral("连班") << QStringList{"07:55", "1@12:10", "2@12:10:20", "16:35"}
        << QString() << QStringLiteral("240/240/0/0/0;-/240/0/0/240") << QStringLiteral("缺上班卡");
    // Two distinct punches between the periods: 12:05 ends the first and 12:25 starts the second.
    QTest::newRow("two punches between two windows serve both")
        << QStringLiteral("连班") << QStringList{"07:55", "12:05", "12:25", "16:35"} << QString()
        << QStringLiteral("240/240/0/0/0;240/240/0/0/0") << QString();
}

void TestAttendanceCompute::dayCases()
{
    QFETCH(QString, combination);
    QFETCH(QStringList, punches);
    QFETCH(QString, exception);
    QFETCH(QString, expected);
    QFETCH(QString, note);
    // Only E1 is scheduled; the punches go on E1's card C1.
    schedule(QStringLiteral("E1"), kDay, combination);
    for (const QString& p : punches) punch(QStringLiteral("C1"), QStringLiteral("E1"), p);
    // Several exceptions are separated by blanks.
    for (const QString& e : exception.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        ::exception(QStringLiteral("E1"), e);
    processDay();
    const QList<AttendanceSlot> rows = dayRows(QStringLiteral("E1"));
    QCOMPARE(slotsText(rows), expected);
    QStringList notes;
    // Collects the distinct typeid_ values over all slots; the note only has to be among them, and
    // an empty note checks nothing.
    for (const AttendanceSlot& s : rows)
        if (!s.typeid_.isEmpty() && !notes.contains(s.typeid_)) notes << s.typeid_;
    if (!note.isEmpty()) QVERIFY2(notes.contains(note), qPrintable(notes.join(',')));
    // Nobody else was scheduled: E2 has no rows.
    QVERIFY(dayRows(QStringLiteral("E2")).isEmpty());
}

void TestAttendanceCompute::registeredOvertimeAttaches()
{
    // Overtime registered from 18:00 to 20:00 after the 17:30 end: the clock-out at 19:40 ends
    // it, and the day's normal work is complete.
    schedule(QStringLiteral("E1"), kDay, QStringLiteral("白班"));
    // 18:00 to the 19:40 clock-out is 100 minutes, rounded down to 90 of the 120 registered.
    for (const char* p : {"07:50", "12:05", "13:25", "19:40"})
        punch(QStringLiteral("C1"), QStringLiteral("E1"), QString::fromLatin1(p));
    exception(QStringLiteral("E1"), QStringLiteral("O18:00-20:00"));
    // On a day without a schedule, registered overtime stands alone.
    exception(QStringLiteral("E2"), QStringLiteral("O18:00-20:00"));
    // E2 is unscheduled; 17:55 to 19:50 counts from 18:00, so 110 minutes, rounded down to 90.
    punch(QStringLiteral("C2"), QStringLiteral("E2"), QStringLiteral("17:55"));
    punch(QStringLiteral("C2"), QStringLiteral("E2"), QStringLiteral("19:50"));
    processDay();
    QCOMPARE(slotsText(dayRows(QStringLiteral("E1"))),
             QStringLiteral("240/240/0/0/0;240/240/0/0/0;90/120/0/0/0J"));
    QCOMPARE(slotsText(dayRows(QStringLiteral("E2"))), QStringLiteral("90/120/0/0/0J"));
}

void TestAttendanceCompute::nightShiftThenOvertimeAndDayShift()
{
    // E1: a night shift, then overtime registered for the next morning right after it. E2: a
    // night shift, then a day shift whose clock-in window starts where the night's clock-out
    // window ends: 07:05 ends the night, 07:30 starts the day.
    const QDate next = kDay.addDays(1);
    schedule(QStringLiteral("E1"), kDay, QStringLiteral("夜班"));
    // Inserted directly with the same typeid that exception() uses for "O", but on the next
    // morning.
    exec(QStringLiteral("INSERT INTO jiaban(personnelid, begtime, endtime, typeid) VALUES ('E1', "
                        ":v0, :v1, '10')"),
         {QDateTime(next, QTime(7, 0)), QDateTime(next, QTime(9, 0))});
    // Machine punches go by card, so no person is given; the +09:05 punch ends both the night and
    // the overtime.
    for (const char* p : {"19:50", "+09:05"})
        punch(QStringLiteral("C1"), QString(), QString::fromLatin1(p));
    schedule(QStringLiteral("E2"), kDay, QStringLiteral("夜班"));
    schedule(QStringLiteral("E2"), next, QStringLiteral("白班"));
    for (const char* p : {"19:50", "+07:05", "+07:30", "+12:05", "+13:25", "+17:35"})
        punch(QStringLiteral("C2"), QString(), QString::fromLatin1(p));
    // Both days are processed in one run.
    processDay(kDay, next);
    // The overtime slot is reported on the night's day, and the next day has no rows for E1.
    QCOMPARE(slotsText(dayRows(QStringLiteral("E1"))),
             QStringLiteral("660/660/0/0/0;120/120/0/0/0J"));
    QVERIFY(dayRows(QStringLiteral("E1"), next).isEmpty());
    QCOMPARE(slotsText(dayRows(QStringLiteral("E2"))), QStringLiteral("660/660/0/0/0"));
    QCOMPARE(slotsText(dayRows(QStringLiteral("E2"), next)),
             QStringLiteral("240/240/0/0/0;240/240/0/0/0"));
}

void TestAttendanceCompute::cardAndNumberChangedTogether()
{
    // One save changes E2's number and card; then E2's old card goes to E1.
    exec(
        QStringLiteral("UPDATE personnel SET personnelid = 'E2X', kardNO = 'C5' WHERE "
                       "personnelid = 'E2'"));
    exec(QStringLiteral("UPDATE personnel SET kardNO = 'C2' WHERE personnelid = 'E1'"));
    // A card's holders are its kardhistory rows that are still open, with totime NULL.
    const auto holders = [](const char* card) {
        db::Query q(
            QStringLiteral("SELECT personnelid FROM kardhistory WHERE kardNO = :c AND "
                           "totime IS NULL"));
        q.bind(QStringLiteral(":c"), QString::fromLatin1(card)).exec();
        QStringList ids;
        while (q.next()) ids << q.value(0).toString();
        return ids;
    };
    // After both updates C2 is E1's and C5 is E2X's, C1 has no open holder, and no history row
    // keeps the old number E2.
    QCOMPARE(holders("C2"), QStringList{QStringLiteral("E1")});
    QCOMPARE(holders("C5"), QStringList{QStringLiteral("E2X")});
    QCOMPARE(holders("C1"), QStringList());
    QCOMPARE(db::Query(QStringLiteral("SELECT count(*) FROM kardhistory WHERE personnelid = 'E2'"))
                 .scalar()
                 .toInt(),
             0);
    // Deleting an employee closes the card.
    exec(QStringLiteral("DELETE FROM personnel WHERE personnelid = 'E2X'"));
    QCOMPARE(holders("C5"), QStringList());
}

void TestAttendanceCompute::namesSurviveTheBatchedWrite()
{
    // Quotes, backslashes, commas, braces and the word NULL in names and numbers.
    const QString name = QStringLiteral("班\\\"次,{NULL} 1");
    // Only the shift item is renamed; the combination keeps the name 白班, which schedule still
    // finds.
    exec(QStringLiteral("UPDATE daytype SET bcname = :v0 WHERE bcname = '白班'"), {name});
    exec(
        QStringLiteral("INSERT INTO personnel(personnelid, personnelname, deptname, kardNO, "
                       "zaizhi) VALUES ('N\"U,LL', '怪', '测试部', 'C3', 1)"));
    schedule(QStringLiteral("N\"U,LL"), kDay, QStringLiteral("白班"));
    for (const char* p : {"07:50", "12:05", "13:25", "17:35"})
        punch(QStringLiteral("C3"), QString(), QString::fromLatin1(p));
    processDay();
    const QList<AttendanceSlot> rows = dayRows(QStringLiteral("N\"U,LL"));
    QCOMPARE(slotsText(rows), QStringLiteral("240/240/0/0/0;240/240/0/0/0"));
    // Both the renamed item and the unusual employee number come back unchanged.
    QCOMPARE(rows[0].Bcname, name);
    QCOMPARE(rows[0].personnelid, QStringLiteral("N\"U,LL"));
}

void TestAttendanceCompute::punchesBelongToTheCardHolderOfTheirTime()
{
    // E2 punched with card C9 on the day; the card went to E1 afterwards.
    exec(QStringLiteral("UPDATE personnel SET kardNO = 'C9' WHERE personnelid = 'E2'"));
    // The history row opened for C9 is moved back to a start before kDay, so the punches below
    // fall in E2's holding.
    exec(
        QStringLiteral("UPDATE kardhistory SET fromtime = '2026-11-01 00:00:00' WHERE kardNO = "
                       "'C9'"));
    for (const char* p : {"07:50", "12:05", "13:25", "17:35"})
        punch(QStringLiteral("C9"), QString(), QString::fromLatin1(p));
    // Afterwards E2 takes C8 and E1 takes C9, so a lookup by the current holder would give the
    // punches to E1.
    exec(QStringLiteral("UPDATE personnel SET kardNO = 'C8' WHERE personnelid = 'E2'"));
    exec(QStringLiteral("UPDATE personnel SET kardNO = 'C9' WHERE personnelid = 'E1'"));
    // The history: E2 held C9 until now, E1 from now on.
    QCOMPARE(db::Query(QStringLiteral("SELECT count(*) FROM kardhistory WHERE kardNO = 'C9' AND "
                                      "personnelid = 'E2' AND totime IS NOT NULL"))
                 .scalar()
                 .toInt(),
             1);
    QCOMPARE(db::Query(QStringLiteral("SELECT count(*) FROM kardhistory WHERE kardNO = 'C9' AND "
                                      "personnelid = 'E1' AND fromtime IS NOT NULL AND totime IS "
                                      "NULL"))
                 .scalar()
                 .toInt(),
             1);
    schedule(QStringLiteral("E1"), kDay, QStringLiteral("白班"));
    schedule(QStringLiteral("E2"), kDay, QStringLiteral("白班"));
    processDay();
    // Punches follow whoever held C9 at their time: E2 is fully present and E1 is absent in both
    // periods.
    QCOMPARE(slotsText(dayRows(QStringLiteral("E2"))),
             QStringLiteral("240/240/0/0/0;240/240/0/0/0"));
    QCOMPARE(slotsText(dayRows(QStringLiteral("E1"))),
             QStringLiteral("-/240/0/0/240;-/240/0/0/240"));
}

void TestAttendanceCompute::personalDayRow()
{
    schedule(QStringLiteral("E1"), kDay, QStringLiteral("白班晚加班"));
    for (const char* p : {"08:15", "12:05", "13:25", "19:25"})
        punch(QStringLiteral("C1"), QStringLiteral("E1"), QString::fromLatin1(p));
    schedule(QStringLiteral("E1"), kDay.addDays(1), QStringLiteral("白班"));
    exception(QStringLiteral("E1"), QStringLiteral("R"));  // kDay's rest does not touch the next
    processDay(kDay, kDay.addDays(1));
    const QList<procs::PersonalDay> days =
        procs::sp_personeldate(db::Connection::main(), QDateTime(kDay, QTime(0, 0)),
                               QDateTime(kDay.addDays(1), QTime(0, 0)), QStringLiteral("E1"));
    // Two rows, kDay and the next day. ptban holds six comma-separated fields: here the four
    // punches, an empty one, and 19:25 again.
    QCOMPARE(days.size(), 2);
    // kDay is a public rest day for the normal periods; the overtime still counts.
    QCOMPARE(days[0].ptban, QStringLiteral("08:15,12:05,13:25,19:25,,19:25"));
    // The rest covers both normal periods, 2 × 240 = 480, so no normal minutes count; 19:25 gives
    // 85 overtime minutes, rounded to 60, which is also the total.
    QCOMPARE(days[0].xiujia, 480);
    QCOMPARE(days[0].sbtotal, 0);
    QCOMPARE(days[0].jbtotal, 60);
    QCOMPARE(days[0].total, 60);
    // The unworked next day is 480 minutes of absence, with all six ptban fields empty.
    QCOMPARE(days[1].kuangong, 480);
    QCOMPARE(days[1].ptban, QStringLiteral(",,,,,"));
}

// A day counts as a day shift or a night shift worked by the kind of its shift item.
void TestAttendanceCompute::dayAndNightShiftsWorked()
{
    schedule(QStringLiteral("E1"), kDay, QStringLiteral("白班"));
    for (const char* p : {"07:50", "12:05", "13:25", "17:35"})
        punch(QStringLiteral("C1"), QStringLiteral("E1"), QString::fromLatin1(p));
    schedule(QStringLiteral("E2"), kDay, QStringLiteral("夜班"));
    for (const char* p : {"19:55", "+07:05"})
        punch(QStringLiteral("C2"), QStringLiteral("E2"), QString::fromLatin1(p));
    processDay();
    const auto day = [](const char* who) {
        const QList<procs::PersonalDay> days =
            procs::sp_personeldate(db::Connection::main(), QDateTime(kDay, QTime(0, 0)),
                                   QDateTime(kDay, QTime(0, 0)), QString::fromLatin1(who));
        // Gives baiban/yeban for a single row, otherwise the row count, so a wrong count shows in
        // the failure.
        return days.size() == 1 ? QStringLiteral("%1/%2").arg(days[0].baiban).arg(days[0].yeban)
                                : QStringLiteral("%1 days").arg(days.size());
    };
    QCOMPARE(day("E1"), QStringLiteral("1/0"));
    QCOMPARE(day("E2"), QStringLiteral("0/1"));
}

void TestAttendanceCompute::dailyRows()
{
    schedule(QStringLiteral("E1"), kDay, QStringLiteral("白班"));
    schedule(QStringLiteral("E2"), kDay, QStringLiteral("白班"));
    for (const char* p : {"07:50", "12:05", "13:25", "17:35"}) {
        punch(QStringLiteral("C1"), QStringLiteral("E1"), QString::fromLatin1(p));
        punch(QStringLiteral("C2"), QStringLiteral("E2"), QString::fromLatin1(p));
    }
    // E2 also gets a manual 08:40 punch; the delete below removes E2's 07:50 machine punch, which
    // leaves 08:40, 40 minutes late, as E2's first punch.
    punch(QStringLiteral("C2"), QStringLiteral("E2"), QStringLiteral("m08:40"));
    // A day of leave is a normal day.
    exec(
        QStringLiteral("INSERT INTO personnel(personnelid, personnelname, deptname, kardNO, "
                       "zaizhi) VALUES ('E3', '员工E3', '测试部', 'C3', 1)"));
    schedule(QStringLiteral("E3"), kDay, QStringLiteral("白班"));
    exception(QStringLiteral("E3"), QStringLiteral("L"));
    exec(
        QStringLiteral("DELETE FROM kaoqinshuju WHERE kaNO = 'C2' AND kadateTime < '2026-12-02 "
                       "08:00:00'"));
    // Scope 2 is the department. No processDay precedes this call; the test expects SP_kaoqin to
    // yield the rows itself, ordered E1, E2, E3, for kDay only.
    const QList<procs::AttendanceDay> rows =
        procs::SP_kaoqin(db::Connection::main(), 2, QDateTime(kDay, QTime(0, 0)),
                         QDateTime(kDay.addDays(1), QTime(0, 0)), QStringLiteral("测试部"));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].personnelid, QStringLiteral("E1"));
    QCOMPARE(rows[0].bcname, QStringLiteral("白班"));
    QCOMPARE(rows[0].pday, kDay);
    QCOMPARE(rows[0].PYear, 2026);
    // shangban and xiaban are the day's first and last punches.
    QCOMPARE(rows[0].shangban, QDateTime(kDay, QTime(7, 50)));
    QCOMPARE(rows[0].xiaban, QDateTime(kDay, QTime(17, 35)));
    QVERIFY(rows[0].biao);
    QVERIFY(!rows[1].biao);  // E2 clocked in at 8:40: absent in the morning
    QCOMPARE(rows[2].personnelid, QStringLiteral("E3"));
    // A whole day of leave still marks biao.
    QVERIFY(rows[2].biao);
}

void TestAttendanceCompute::sameMonthTwiceGivesSameRows()
{
    for (int d = 0; d < 7; ++d) {
        const QDate day = kDay.addDays(d);
        // E1 alternates: day shift on even offsets, night shift on odd ones.
        schedule(QStringLiteral("E1"), day,
                 d % 2 ? QStringLiteral("夜班") : QStringLiteral("白班"));
        schedule(QStringLiteral("E2"), day, QStringLiteral("白班晚加班"));
    }
    // The same ten punches for both cards, covering only kDay and the next day; the other days get
    // slots without punches.
    for (const char* p : {"07:50", "12:05", "13:25", "17:35", "19:50", "+07:05", "+07:52", "+12:01",
                          "+13:30", "+19:00"}) {
        punch(QStringLiteral("C1"), QStringLiteral("E1"), QString::fromLatin1(p));
        punch(QStringLiteral("C2"), QStringLiteral("E2"), QString::fromLatin1(p));
    }
    const auto all = [] {
        return procs::attendanceSlots(db::Connection::main(), 3, QString(), kDay, kDay.addDays(6));
    };
    processDay(kDay, kDay.addDays(6));
    const QString first = slotsText(all());
    // E1 has four day shifts of two periods and three nights of one, and E2 has seven days of
    // three periods: 8 + 3 + 21 = 32 slots.
    QCOMPARE(all().size(), 4 * 2 + 3 * 1 + 7 * 3);
    processDay(kDay, kDay.addDays(6));
    // A second run replaces rather than adds: the same slots, and still one kqmatch row per slot.
    QCOMPARE(slotsText(all()), first);
    QCOMPARE(db::Query(QStringLiteral("SELECT count(*) FROM kqmatch")).scalar().toInt(), 32);
}

void TestAttendanceCompute::failedMonthLeavesPreviousResults()
{
    schedule(QStringLiteral("E1"), kDay, QStringLiteral("白班"));
    for (const char* p : {"07:50", "12:05", "13:25", "17:35"})
        punch(QStringLiteral("C1"), QStringLiteral("E1"), QString::fromLatin1(p));
    processDay();
    const QString before = slotsText(dayRows(QStringLiteral("E1")));
    // A late punch arrives, and the second step fails while storing.
    exec(QStringLiteral("DELETE FROM kaoqinshuju WHERE kadateTime = '2026-12-02 07:50:00'"));
    // With 07:50 gone, 08:15 would make the morning 15 minutes late once stored.
    punch(QStringLiteral("C1"), QStringLiteral("E1"), QStringLiteral("08:15"));
    // Every statement that inserts into kqslot fails, after the earlier steps have already run.
    db::setStatementHook([](const QString& sql) {
        if (sql.startsWith(QLatin1String("INSERT INTO kqslot")))
            throw db::DbError(QStringLiteral("磁盘已满"));
    });
    try {
        processDay();
        QFAIL("the failure was not reported");
    } catch (const db::DbError& e) {
        // The error names the step that failed and keeps the underlying message.
        QVERIFY2(e.message().contains(QStringLiteral("第二步")), qPrintable(e.message()));
        QVERIFY(e.message().contains(QStringLiteral("磁盘已满")));
    }
    db::setStatementHook({});
    // The failed run changed nothing: the earlier slots stand, and no match used the new punch.
    QCOMPARE(slotsText(dayRows(QStringLiteral("E1"))), before);
    QCOMPARE(db::Query(QStringLiteral("SELECT count(*) FROM kqmatch WHERE inpunch = '2026-12-02 "
                                      "08:15:00'"))
                 .scalar()
                 .toInt(),
             0);
    processDay();
    // With the hook gone, the same run stores the 15 minutes of lateness.
    QCOMPARE(slotsText(dayRows(QStringLiteral("E1"))),
             QStringLiteral("225/240/15/0/0;240/240/0/0/0"));
}

void TestAttendanceCompute::refusals_data()
{
    QTest::addColumn<int>("flat");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown employee") << 1 << "E404" << kDay << kDay << "没有这个员工";
    // A blank key counts as no employee.
    QTest::newRow("empty employee") << 1 << " " << kDay << kDay << "请输入员工编号";
    QTest::newRow("unknown department") << 2 << "无此部门" << kDay << kDay << "没有这个部门";
    QTest::newRow("end before start") << 3 << "dd" << kDay << kDay.addDays(-2) << "统计时间无效";
    QTest::newRow("too long") << 3 << "dd" << kDay << kDay.addYears(2) << "统计时间太长";
    QTest::newRow("unknown scope") << 7 << "dd" << kDay << kDay << "统计范围无效";
}

void TestAttendanceCompute::refusals()
{
    QFETCH(int, flat);
    QFETCH(QString, key);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, message);
    try {
        // to is at 23:00 of the end day; each refusal must be a DbError with code Refused.
        procs::computeKaoqin(db::Connection::main(), flat, QDateTime(from, QTime(0, 0)),
                             QDateTime(to, QTime(23, 0)), key);
        QFAIL("not refused");
    } catch (const db::DbError& e) {
        QCOMPARE(e.code(), db::ErrorCode::Refused);
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
}

void TestAttendanceCompute::clearingKeepsTheClosingDay()
{
    const QDate start(2026, 10, 25);
    const QDate end(2026, 11, 25);
    // A punch at 8:00 and a day-shift schedule on the first day, on the day before the last, and
    // on the last day.
    for (const QDate& d : {start, QDate(2026, 11, 24), end}) {
        exec(QStringLiteral("INSERT INTO kaoqinshuju(kaNO, kadateTime, kanumber) VALUES ('C1', "
                            ":v0, '01')"),
             {QDateTime(d, QTime(8, 0))});
        schedule(QStringLiteral("E1"), d, QStringLiteral("白班"));
    }
    // All three days get results before the clear, so the counts below show what the clear removed
    // and what it kept.
    processDay(start, end);
    // The screen passes the end of its last day.
    QCOMPARE(procs::clearAttendance(db::Connection::main(), QDateTime(start, QTime(0, 0)),
                                    QDateTime(end, QTime(23, 59, 59))),
             2);
    // The closing day starts the next period: its punches and results stay.
    QCOMPARE(db::Query(QStringLiteral("SELECT count(*) FROM kaoqinshuju")).scalar().toInt(), 1);
    // What stays are the last day's two day-shift slots.
    QCOMPARE(procs::attendanceSlots(db::Connection::main(), 3, QString(), start, end).size(), 2);
    // The test expects sp_cleardate with these arguments, flag 0, to throw.
    QVERIFY_THROWS_EXCEPTION(
        db::DbError, procs::sp_cleardate(db::Connection::main(), QDateTime(start, QTime(0, 0)),
                                         QDateTime(end, QTime(0, 0)), 0));
}

void TestAttendanceCompute::totals_data()
{
    // The expected values are scheduled, worked, overtime, late-or-early and absent.
    QTest::addColumn<QString>("rows");  // total/Ytotal/J, "-" for an empty total
    QTest::addColumn<QList<double>>("expected");
    QTest::newRow("worked 225 of 240") << "225/240" << QList<double>{240, 225, 0, 15, 0};
    QTest::newRow("no valid punch is absence only") << "-/240" << QList<double>{240, 0, 0, 0, 240};
    // An overtime slot adds nothing to scheduled or worked; the 90 of its 120 minutes that were
    // not worked go to late-or-early.
    QTest::newRow("overtime counts as overtime and in lateness")
        << "30/120/J" << QList<double>{0, 0, 30, 90, 0};
    QTest::newRow("overtime without punches counts nowhere")
        << "-/120/J" << QList<double>{0, 0, 0, 0, 0};
    // Scheduled 240 + 240 + 240 + 0 = 720; worked 240 + 225 = 465; overtime 60; late-or-early 15 +
    // 60 = 75; absent 240.
    QTest::newRow("a small month")
        << "240/240;225/240;-/240;0/0;60/120/J;-/120/J" << QList<double>{720, 465, 60, 75, 240};
}

void TestAttendanceCompute::totals()
{
    QFETCH(QString, rows);
    QFETCH(QList<double>, expected);
    QList<AttendanceSlot> slotRows;
    for (const QString& text : rows.split(QLatin1Char(';'))) {
        const QStringList parts = text.split(QLatin1Char('/'));
        AttendanceSlot s;
        // "-" leaves total unset; any third part marks the slot as overtime.
        if (parts[0] != QLatin1String("-")) s.total = parts[0].toInt();
        s.Ytotal = parts[1].toInt();
        s.jiaban = parts.size() > 2;
        slotRows << s;
    }
    const procs::AttendanceTotals t = procs::attendanceTotals(slotRows);
    QCOMPARE((QList<double>{t.scheduled, t.worked, t.overtime, t.lateEarly, t.absent}), expected);
}

void TestAttendanceCompute::overtimeRounding_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("counted");
    // Rounded down to whole 30 minutes: 29 becomes 0, 59 becomes 30, 125 becomes 120.
    for (const auto& [m, c] :
         {std::pair{0, 0}, {29, 0}, {30, 30}, {59, 30}, {60, 60}, {89, 60}, {90, 90}, {125, 120}})
        QTest::addRow("%d", m) << m << c;
}

void TestAttendanceCompute::overtimeRounding()
{
    QFETCH(int, minutes);
    QFETCH(int, counted);
    QCOMPARE(procs::attendance::roundOvertime(minutes), counted);
}

void TestAttendanceCompute::processingDays_data()
{
    QTest::addColumn<QDateTime>("begin");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    const QTime midnight(0, 0);
    // An end at the next midnight leaves that midnight's day out.
    QTest::newRow("one day to the next midnight")
        << QDateTime(kDay, midnight) << QDateTime(kDay.addDays(1), midnight) << kDay << kDay;
    // An end at 23:59:59 includes its day.
    QTest::newRow("a month to the end of its last day")
        << QDateTime(QDate(2026, 11, 25), midnight)
        << QDateTime(QDate(2026, 12, 25), QTime(23, 59, 59)) << QDate(2026, 11, 25)
        << QDate(2026, 12, 25);
    // Equal begin and end still give one day.
    QTest::newRow("the same midnight twice")
        << QDateTime(kDay, midnight) << QDateTime(kDay, midnight) << kDay << kDay;
}

void TestAttendanceCompute::processingDays()
{
    QFETCH(QDateTime, begin);
    QFETCH(QDateTime, end);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    const procs::DayRange r = procs::processingDays(begin, end);
    QCOMPARE(r.first, first);
    QCOMPARE(r.last, last);
}

QTEST_MAIN(TestAttendanceCompute)
#include "tst_attendancecompute.moc"
