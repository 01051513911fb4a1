// The demo factory's attendance: a day shift and a night shift across midnight, a combination
// per department, schedules over the previous and the current accounting period, two time
// clocks, the punches from the previous period's start up to yesterday (a few of them missing or
// late), some leave, field work, overtime and a stoppage, and the attendance processed from them.

#include "common/accountingperiod.h"
#include "common/db.h"
#include "server/attendanceprocs.h"
#include "server/demodata.h"
#include "server/punchprocs.h"
#include "server/scheduleprocs.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace demo {

namespace {

struct Window {
    const char* start;
    const char* end;
    bool overnight;
};

int shiftItem(db::Connection& c, const char* name, const char* kind, int hours,
              const QList<Window>& windows)
{
    db::Query item(QStringLiteral("INSERT INTO daytype(bcname, type, bcxingz, days, xiaoshi) "
                                  "VALUES(:n, '正常上班', :k, 1, :h)"),
                   c);
    item.bind(QStringLiteral(":n"), name)
        .bind(QStringLiteral(":k"), kind)
        .bind(QStringLiteral(":h"), hours)
        .exec();
    const int id = db::Query(QStringLiteral("SELECT bcID FROM daytype WHERE bcname=:n"), c)
                       .bind(QStringLiteral(":n"), name)
                       .scalar()
                       .toInt();
    for (const Window& w : windows)
        db::Query(QStringLiteral("INSERT INTO datime(bcID, shangban, xiaban, shangqlimit, "
                                 "shanghlimit, xiaqlimit, xiahlimit, \"limit\", kuatian) "
                                 "VALUES(:b, :s, :e, 30, 20, 10, 30, 5, :k)"),
                  c)
            .bind(QStringLiteral(":b"), id)
            .bind(QStringLiteral(":s"), w.start)
            .bind(QStringLiteral(":e"), w.end)
            .bind(QStringLiteral(":k"), w.overnight)
            .exec();
    return id;
}

void combination(db::Connection& c, const char* name, int item)
{
    db::Query(QStringLiteral("INSERT INTO zhtitle(zhname) VALUES(:n)"), c)
        .bind(QStringLiteral(":n"), name)
        .exec();
    db::Query(QStringLiteral("INSERT INTO zhbanci(zhID, bcID) SELECT zhID, :b FROM zhtitle "
                             "WHERE zhname=:n"),
              c)
        .bind(QStringLiteral(":b"), item)
        .bind(QStringLiteral(":n"), name)
        .exec();
}

// Each department works its combination Monday to Saturday; Sunday is free.
void schedules(db::Connection& c, const Period& previous, const Period& current)
{
    const QList<QPair<const char*, const char*>> plan = {
        {"裁床部", "裁床白班"}, {"车缝部", "车缝白班"}, {"后整部", "后整夜班"}};
    procs::createScheduleWorkTables(c);
    for (const auto& [dept, name] : plan) {
        for (int day = 1; day <= 31; ++day)
            procs::setScheduleTemplateDay(
                c, day, day <= 6 ? QVariant(QString::fromUtf8(name)) : QVariant());
        procs::fillScheduleList(c);
        procs::Pro_paiban(c, procs::OneDepartment, QString::fromUtf8(dept), QString(),
                          previous.start.startOfDay(), current.end.startOfDay(), current.end.year(),
                          current.end.month(), procs::Weekly);
    }
    procs::dropScheduleWorkTables(c);
}

// The punches of every scheduled day after from up to last: day shifts punch four times, the
// night shift twice (out the next morning). Every 23rd clock-in is late, every 37th punch is
// missing (a forgotten card).
void punches(db::Connection& c, const QDate& from, const QDate& last)
{
    db::Query(QStringLiteral("INSERT INTO kaname(kanumber, kaname, com, sulv, shoufan) VALUES "
                             "(1, '大门卡钟', '1', '9600', 0), (2, '车间卡钟', '2', '9600', 0)"),
              c)
        .exec();
    db::Query q(QStringLiteral("SELECT p.kardNO, p.deptname, s.pdate, s.zhname FROM paiban s "
                               "JOIN personnel p ON p.personnelid = s.personnelid "
                               "WHERE s.pdate > :a AND s.pdate <= :b ORDER BY s.pdate, p.kardNO"),
                c);
    q.bind(QStringLiteral(":a"), from).bind(QStringLiteral(":b"), last).exec();
    QList<procs::Punch> list;
    int n = 0;
    while (q.next()) {
        const QString card = q.value(0).toString();
        const QString clock = q.value(1).toString() == QStringLiteral("车缝部")
                                  ? procs::clockNumberText(2)
                                  : procs::clockNumberText(1);
        const QDate day = q.date(QStringLiteral("pdate"));
        const bool night = q.value(3).toString() == QStringLiteral("后整夜班");
        const QList<QDateTime> times =
            night ? QList<QDateTime>{QDateTime(day, QTime(19, 50 + n % 9)),
                                     QDateTime(day.addDays(1), QTime(7, n % 11))}
                  : QList<QDateTime>{QDateTime(day, QTime(7, 45 + n % 14)),
                                     QDateTime(day, QTime(12, n % 6)),
                                     QDateTime(day, QTime(13, 20 + n % 9)),
                                     QDateTime(day, QTime(17, 30 + n % 12))};
        for (int i = 0; i < times.size(); ++i, ++n) {
            if (n % 37 == 36) continue;
            QDateTime at = times[i];
            if (i == 0 && n % 23 == 22) at = at.addSecs(60 * (20 + n % 15));
            list.append({card, at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), clock});
        }
    }
    procs::insertPunches(c, list);
}

// A few exceptions in the previous period: a day of leave, a field trip, an evening of registered
// overtime for the cutting room, and a stoppage of the finishing department's night.
void exceptions(db::Connection& c, const Period& previous)
{
    // A Monday early in the period: the exceptions fall on scheduled weekdays.
    QDate day = previous.start.addDays(3);
    while (day.dayOfWeek() != Qt::Monday) day = day.addDays(1);
    const auto employee = [&c](const char* dept, int offset) {
        return db::Query(QStringLiteral("SELECT personnelid FROM personnel WHERE deptname = :d "
                                        "ORDER BY personnelid LIMIT 1 OFFSET %1")
                             .arg(offset),
                         c)
            .bind(QStringLiteral(":d"), QString::fromUtf8(dept))
            .scalar()
            .toString();
    };
    const QString add = QStringLiteral(
        "INSERT INTO jiaban(personnelid, begtime, endtime, typeid, "
        "beizhu) VALUES (:p, :b, :e, :t, :r)");
    const auto jiaban = [&](const QString& who, const QDateTime& b, const QDateTime& e,
                            const char* type, const char* reason) {
        if (who.isEmpty()) return;
        db::Query(add, c)
            .bind(QStringLiteral(":p"), who)
            .bind(QStringLiteral(":b"), b)
            .bind(QStringLiteral(":e"), e)
            .bind(QStringLiteral(":t"), QString::fromLatin1(type))
            .bind(QStringLiteral(":r"), QString::fromUtf8(reason))
            .exec();
    };
    jiaban(employee("车缝部", 0), day.startOfDay(), day.addDays(1).startOfDay(), "12", "事假");
    jiaban(employee("车缝部", 1), day.addDays(1).startOfDay(), day.addDays(2).startOfDay(), "11",
           "外出采购");
    db::Query(QStringLiteral("INSERT INTO jiaban(personnelid, begtime, endtime, typeid, beizhu) "
                             "SELECT personnelid, :b, :e, '10', '赶货' FROM personnel WHERE "
                             "deptname = '裁床部'"),
              c)
        .bind(QStringLiteral(":b"), QDateTime(day.addDays(2), QTime(18, 0)))
        .bind(QStringLiteral(":e"), QDateTime(day.addDays(2), QTime(20, 0)))
        .exec();
    // The cutting room clocks out after its overtime that day.
    QList<procs::Punch> late;
    db::Query cards(QStringLiteral("SELECT kardNO FROM personnel WHERE deptname = '裁床部' AND "
                                   "kardNO <> '' ORDER BY kardNO"),
                    c);
    cards.exec();
    for (int n = 0; cards.next(); ++n)
        late.append({cards.value(0).toString(),
                     QDateTime(day.addDays(2), QTime(19, 40 + n % 15))
                         .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                     procs::clockNumberText(1)});
    procs::insertPunches(c, late);
    db::Query(QStringLiteral("INSERT INTO tinggong(personnelid, begtime, endtime, typeid, beizhu, "
                             "pizhun) SELECT personnelid, :b, :e, '15', '停电', '厂长' FROM "
                             "personnel WHERE deptname = '后整部'"),
              c)
        .bind(QStringLiteral(":b"), QDateTime(day.addDays(4), QTime(20, 0)))
        .bind(QStringLiteral(":e"), QDateTime(day.addDays(4), QTime(7, 0)))
        .exec();
}

}  // namespace

void attendance(db::Connection& c)
{
    const int day = shiftItem(c, "白班", "白天", 8,
                              {{"8:00:00", "12:00:00", false}, {"13:30:00", "17:30:00", false}});
    const int night = shiftItem(c, "夜班", "夜班", 10, {{"20:00:00", "7:00:00", true}});
    combination(c, "裁床白班", day);
    combination(c, "车缝白班", day);
    combination(c, "后整夜班", night);

    const int closing =
        db::Query(QStringLiteral("SELECT setdate FROM sysInfo LIMIT 1"), c).scalar().toInt();
    const int closingDay = closing >= 1 && closing <= 31 ? closing : 25;
    const QDate today = QDate::currentDate();
    const Period current = accountingPeriodFor(closingDay, today);
    const Period previous = previousAccountingPeriodFor(closingDay, today);
    schedules(c, previous, current);
    // Punches up to yesterday, so the current period's reports have content too.
    const QDate yesterday = today.addDays(-1);
    punches(c, previous.start, std::max(previous.end, yesterday));
    exceptions(c, previous);
    procs::processAttendance(c, previous.start.startOfDay(),
                             QDateTime(std::max(previous.end, yesterday), QTime(23, 59, 59)));
}

}  // namespace demo
