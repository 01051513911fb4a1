/*
 * Attendance processing runs in two steps against the database, each replacing the rows of its day
 * range and scope. computeKaoqin reads schedules, registered overtime, exceptions and punches,
 * matches punches to each scheduled period in memory and stores one kqmatch row per period.
 * computeKaoqintongji then reads those kqmatch rows back, works out each period's minutes with the
 * employee's exceptions and stores kqslot rows, so it has to run after matching over the same
 * days. processAttendance runs both steps for everyone under one outer transaction. The report
 * functions only read kqslot, or kqmatch for SP_kaoqin, and the helpers turn those rows into
 * per-day and total figures.
 */
#include "server/attendanceprocs.h"

#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/longjob.h"
#include "server/attendancematch.h"
#include "server/punchprocs.h"
#include "server/rowwriter.h"
#include "server/shifttimes.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace procs {

// An end exactly at midnight is exclusive. For example, a begin on day D at 08:00 and an end on
// day D+3 at 00:00 gives days D to D+2, while an end at D+3 10:00 includes D+3.
DayRange processingDays(const QDateTime& begTime, const QDateTime& endTime)
{
    QDate last = endTime.date();
    // The day is dropped only when the end is later than the begin and falls on a later date, so a
    // range starting and ending at the same midnight still covers that one day.
    if (endTime.time() == QTime(0, 0) && endTime > begTime && last > begTime.date())
        last = last.addDays(-1);
    return {begTime.date(), last};
}

// Only the day of the month is taken from today; the year and month come from the arguments, and
// accountingPeriodForDay picks the period from them and the closing day.
MonthPeriod attendanceMonthPeriod(int closingDay, int year, int month, const QDate& today)
{
    const Period p = accountingPeriodForDay(closingDay, year, month, today.day());
    return {p.start, p.end};
}

namespace {

// The condition selecting the employees of a scope on personnel p (or s.personnelid for one
// employee), with :k as its key.
QString scopeCondition(int flat, const QString& idColumn)
{
    // In readSlots this condition applies to the LEFT JOINed personnel row p, so slots of an id
    // missing from personnel never match a department scope. An unknown flat falls out of the
    // switch and is refused.
    switch (flat) {
        case OneEmployee:
            return idColumn + QStringLiteral(" = :k");
        case OneDepartment:
            return QStringLiteral("p.deptname = :k");
        case Everyone:
            return QStringLiteral("1=1");
    }
    throw db::DbError(QStringLiteral("统计范围无效（%1）").arg(flat), db::ErrorCode::Refused);
}

// Rows come back ordered by employee, date and seq; sp_personeldate groups consecutive rows by
// date and relies on that order.
QList<AttendanceSlot> readSlots(db::Connection& c, int flat, const QString& key, const QDate& from,
                                const QDate& to, bool abnormalOnly)
{
    db::Query q(QStringLiteral("SELECT s.personnelid, p.personnelname, p.deptname, s.pdate, "
                               "s.seq, s.bcID, s.Bcname, s.bcxingz, s.shangban, s.xiaban, "
                               "s.total, s.Ytotal, s.jiaban, s.typeid, s.late, s.early, s.absent, "
                               "s.exmin, s.excode, s.abnormal FROM kqslot s LEFT JOIN personnel p "
                               "ON p.personnelid = s.personnelid WHERE s.pdate >= :f AND s.pdate "
                               "<= :t AND %1%2 ORDER BY s.personnelid, s.pdate, s.seq")
                    .arg(scopeCondition(flat, QStringLiteral("s.personnelid")),
                         abnormalOnly ? QStringLiteral(" AND s.abnormal = 1") : QString()),
                c);
    q.bind(QStringLiteral(":f"), from).bind(QStringLiteral(":t"), to);
    // Only the scoped conditions contain :k, and "1=1" has no placeholder to bind.
    if (flat != Everyone) q.bind(QStringLiteral(":k"), key.trimmed());
    q.exec();
    QList<AttendanceSlot> rows;
    while (q.next()) {
        AttendanceSlot s;
        s.personnelid = q.value(0).toString();
        s.personnelname = q.value(1).toString();
        s.deptname = q.value(2).toString();
        s.pdate = db::toDate(q.value(3));
        s.seq = q.value(4).toInt();
        s.bcID = q.value(5).toInt();
        s.Bcname = q.value(6).toString();
        s.bcxingz = q.value(7).toString();
        s.shangban = db::toDateTime(q.value(8));
        s.xiaban = db::toDateTime(q.value(9));
        // A null total stays unset, which marks a period with a missing punch; attendanceTotals
        // counts such rows as absent.
        if (!q.value(10).isNull()) s.total = q.value(10).toInt();
        s.Ytotal = q.value(11).toInt();
        s.jiaban = q.value(12).toInt() != 0;
        s.typeid_ = q.value(13).toString();
        s.late = q.value(14).toInt();
        s.early = q.value(15).toInt();
        s.absent = q.value(16).toInt();
        s.exmin = q.value(17).toInt();
        s.excode = q.value(18).toString();
        s.abnormal = q.value(19).toInt() != 0;
        rows << s;
    }
    return rows;
}

}  // namespace

QList<AttendanceSlot> attendanceSlots(db::Connection& c, int flat, const QString& pername,
                                      const QDate& from, const QDate& to)
{
    return readSlots(c, flat, pername, from, to, false);
}

// SP_kaoqintongji, sp_outdate and SP_kaoqinreport differ only in the abnormal filter. Each drops
// the time part, so both end dates are included whole.
QList<AttendanceSlot> SP_kaoqintongji(db::Connection& c, int flat, const QString& pername,
                                      const QDateTime& begtime, const QDateTime& endtime)
{
    return readSlots(c, flat, pername, begtime.date(), endtime.date(), false);
}

QList<AttendanceSlot> sp_outdate(db::Connection& c, int flat, const QString& pername,
                                 const QDateTime& begtime, const QDateTime& endtime)
{
    return readSlots(c, flat, pername, begtime.date(), endtime.date(), true);
}

QList<AttendanceSlot> SP_kaoqinreport(db::Connection& c, int flat, const QString& pername,
                                      const QDateTime& begtime, const QDateTime& endtime)
{
    return readSlots(c, flat, pername, begtime.date(), endtime.date(), false);
}

// Overtime rows add only to overtime. Normal rows add their scheduled minutes, their worked
// minutes and, when total is unset, their scheduled minutes as absent. Every row with a total adds
// Ytotal − total to lateEarly; a normal slot with Ytotal 480 and total 450 gives scheduled 480,
// worked 450 and lateEarly 30.
AttendanceTotals attendanceTotals(const QList<AttendanceSlot>& rows)
{
    AttendanceTotals t;
    for (const AttendanceSlot& r : rows) {
        const double total = r.total.value_or(0);
        if (r.jiaban) {
            t.overtime += total;
        } else {
            t.scheduled += r.Ytotal;
            t.worked += total;
            if (!r.total) t.absent += r.Ytotal;
        }
        if (r.total) t.lateEarly += r.Ytotal - total;
    }
    return t;
}

}  // namespace procs

namespace procs {

namespace {

using namespace attendance;

// Rows written by one prepared batch (SQLite) or one statement (PostgreSQL).

// The employees of a scope as a condition on a personnelid column, with :k as its key.
QString scopeFilter(int flat, const QString& column)
{
    // Unlike scopeCondition, the department case here is a subquery on personnel, so it works on
    // tables without a joined personnel row.
    switch (flat) {
        case OneEmployee:
            return column + QStringLiteral(" = :k");
        case OneDepartment:
            return column +
                   QStringLiteral(" IN (SELECT personnelid FROM personnel WHERE deptname = :k)");
        case Everyone:
            return QStringLiteral("1=1");
    }
    throw db::DbError(QStringLiteral("统计范围无效（%1）").arg(flat), db::ErrorCode::Refused);
}

void bindScope(db::Query& q, int flat, const QString& key)
{
    if (flat != Everyone) q.bind(QStringLiteral(":k"), key.trimmed());
}

// The key is checked before any transaction starts, so an unknown employee or department is
// refused with a message and nothing is deleted.
void checkScope(db::Connection& c, int flat, const QString& key)
{
    const QString k = key.trimmed();
    if (flat == OneEmployee) {
        if (k.isEmpty())
            throw db::DbError(QStringLiteral("请输入员工编号"), db::ErrorCode::Refused);
        // The query yields an invalid variant when it finds no row, which is taken to mean that no
        // such employee exists.
        const QVariant found =
            db::Query(QStringLiteral("SELECT 1 FROM personnel WHERE personnelid = :k"), c)
                .bind(QStringLiteral(":k"), k)
                .scalar();
        if (!found.isValid())
            throw db::DbError(QStringLiteral("没有这个员工：%1").arg(k), db::ErrorCode::Refused);
    } else if (flat == OneDepartment) {
        if (k.isEmpty()) throw db::DbError(QStringLiteral("请选择部门"), db::ErrorCode::Refused);
        // A department counts as known when it appears in dept or when any employee carries its
        // name.
        const QVariant found =
            db::Query(QStringLiteral("SELECT 1 FROM dept WHERE deptname = :k UNION ALL SELECT 1 "
                                     "FROM personnel WHERE deptname = :k2"),
                      c)
                .bind(QStringLiteral(":k"), k)
                .bind(QStringLiteral(":k2"), k)
                .scalar();
        if (!found.isValid())
            throw db::DbError(QStringLiteral("没有这个部门：%1").arg(k), db::ErrorCode::Refused);
    } else if (flat != Everyone) {
        // An unknown flat reaches scopeFilter, which throws the same Refused error that the
        // statements would hit later.
        scopeFilter(flat, QString());  // throws
    }
}

// A statement over the days from :f to :l and the employees of a scope ("%1", a condition on
// personnelid), with its values bound.
db::Query overDays(db::Connection& c, const QString& sql, int flat, const QString& key,
                   const QVariant& from, const QVariant& to)
{
    // The %1 in sql becomes the scope condition on a bare personnelid column, and :f and :l are
    // bound to the first and last values. Both values are inclusive or exclusive according to the
    // SQL passed in.
    db::Query q(sql.arg(scopeFilter(flat, QStringLiteral("personnelid"))), c);
    q.bind(QStringLiteral(":f"), from).bind(QStringLiteral(":l"), to);
    bindScope(q, flat, key);
    return q;
}

// Two workstations processing overlapping days one after the other, not at once: each replaces
// the rows of its days, and interleaved they would both insert the same keys. SQLite already
// lets one writer in at a time.
void serialize(db::Connection& c, const QString& table)
{
    // In PostgreSQL, SHARE ROW EXCLUSIVE conflicts with itself, so a second run waits until the
    // first transaction ends and releases the lock.
    if (!c.dialect().isSQLite())
        c.execute(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table));
}

DayRange checkedDays(const QDateTime& begTime, const QDateTime& endTime)
{
    const DayRange days = processingDays(begTime, endTime);
    // An invalid end, or an end before the begin, is refused before any data is touched.
    if (!days.first.isValid() || !days.last.isValid() || days.last < days.first)
        throw db::DbError(QStringLiteral("统计时间无效：结束时间早于开始时间"),
                          db::ErrorCode::Refused);
    // The limit is on the distance between the two days: days 400 apart, which is 401 days, are
    // still accepted.
    if (days.first.daysTo(days.last) > 400)
        throw db::DbError(QStringLiteral("统计时间太长：一次最多处理400天"),
                          db::ErrorCode::Refused);
    return days;
}

QVariant nullable(const QString& text)
{
    // A null QString becomes a typed null, while an empty but non-null string is stored as an
    // empty string.
    return text.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// The time rows of every combination, by zhID, in the order the items were entered.
QHash<int, QList<TimeRow>> combinations(db::Connection& c)
{
    // Rows come in item order (z.id), then time-row order (d.id), which makes the per-combination
    // list deterministic. A combination whose rows are all skipped is absent from the hash, and
    // value() then gives an empty list.
    db::Query q(QStringLiteral("SELECT z.zhID, d.bcID, t.bcname, t.type, t.bcxingz, d.shangban, "
                               "d.xiaban, d.shangqlimit, d.shanghlimit, d.xiaqlimit, d.xiahlimit, "
                               "d.\"limit\", d.jiaban, d.shangka, d.xiaka, d.kuatian "
                               "FROM zhbanci z JOIN daytype t ON t.bcID = z.bcID "
                               "JOIN datime d ON d.bcID = z.bcID ORDER BY z.zhID, z.id, d.id"),
                c);
    q.exec();
    QHash<int, QList<TimeRow>> result;
    while (q.next()) {
        TimeRow r;
        r.bcID = q.value(1).toInt();
        r.bcname = q.value(2).toString().trimmed();
        r.bctype = q.value(3).toString().trimmed();
        r.bcxingz = q.value(4).toString().trimmed();
        r.shangban = q.value(5).toString();
        r.xiaban = q.value(6).toString();
        r.shangqlimit = q.value(7).toInt();
        r.shanghlimit = q.value(8).toInt();
        r.xiaqlimit = q.value(9).toInt();
        r.xiahlimit = q.value(10).toInt();
        r.limit = q.value(11).toInt();
        r.jiaban = q.value(12).toInt() != 0;
        r.shangka = q.value(13).toInt() != 0;
        r.xiaka = q.value(14).toInt() != 0;
        r.kuatian = q.value(15).toInt() != 0;
        // A time row never filled in (start and end the same) is no work period.
        const QTime from = shifttimes::parse(r.shangban);
        const QTime to = shifttimes::parse(r.xiaban);
        if (!from.isValid() || !to.isValid() || from == to) continue;
        result[q.value(0).toInt()].append(r);
    }
    return result;
}

// One scheduled or registered work period of an employee's day, with the day's combination.
struct DayPlan {
    QString zhname;
    QList<PeriodDef> periods;
};

QString minutesStep(int done, int total)
{
    return QStringLiteral("匹配刷卡记录：%1 / %2 名员工").arg(done).arg(total);
}

}  // namespace

namespace {
QHash<QString, QList<Cover>> covers(db::Connection& c, int flat, const QString& key,
                                    const DayRange& days);
}  // namespace

// The result is the number of employee-days in the range that received at least one stored period;
// the day before the range is matched but not counted.
int computeKaoqin(db::Connection& c, int flat, const QDateTime& begTime, const QDateTime& endTime,
                  const QString& perdept, const AttendanceProgress& progress)
{
    const DayRange days = checkedDays(begTime, endTime);
    checkScope(c, flat, perdept);
    db::Transaction t(c);
    serialize(c, QStringLiteral("kqmatch"));
    // The day before the run is matched too, without storing it, so a night shift that ended on
    // the first morning keeps its clock-out.
    const QDate context = days.first.addDays(-1);
    longjob::checkpoint(progress, 0, 1, QStringLiteral("读取排班"));
    // combos is read once and shared by every employee's days.
    const QHash<int, QList<TimeRow>> combos = combinations(c);

    // The QMap keeps each employee's days in date order, and matchDay carries the punch index from
    // one day to the next, so it depends on that order.
    QHash<QString, QMap<QDate, DayPlan>> plans;
    {
        // The schedule is read from the extra day before the range through the last day.
        db::Query q = overDays(c,
                               QStringLiteral("SELECT personnelid, pdate, zhID, zhname FROM "
                                              "paiban WHERE pdate >= :f AND pdate <= :l AND %1"),
                               flat, perdept, context, days.last);
        q.exec();
        while (q.next()) {
            const QDate day = db::toDate(q.value(1));
            DayPlan& plan = plans[q.value(0).toString()][day];
            plan.zhname = q.value(3).toString();
            // A day whose combination has no usable time rows still gets a plan with no periods;
            // matchDay then matches nothing and the day is skipped when storing.
            for (const TimeRow& row : combos.value(q.value(2).toInt()))
                plan.periods.append(periodOn(day, row));
        }
    }
    {
        // Registered overtime (typeid '10') is taken when it begins between the start of the extra
        // day and midnight after the last day, which excludes that midnight.
        db::Query q = overDays(
            c,
            QStringLiteral("SELECT personnelid, begtime, endtime FROM jiaban WHERE typeid = '10' "
                           "AND begtime >= :f AND begtime < :l AND %1"),
            flat, perdept, QDateTime(context, QTime(0, 0)),
            QDateTime(days.last.addDays(1), QTime(0, 0)));
        q.exec();
        while (q.next()) {
            const Secs from = secsOf(q.value(1));
            const Secs to = secsOf(q.value(2));
            // Overtime with an unreadable begin or end is left out rather than given a guessed
            // length.
            if (from == kNoPunch || to == kNoPunch) continue;
            // Overtime that follows a period of the day before (a night shift ending in the
            // morning) belongs to that day, so it can lean on it.
            QMap<QDate, DayPlan>& own = plans[q.value(0).toString()];
            // For example, a night shift ends at 06:00 and registered overtime runs 06:30 to
            // 08:30: it starts 30 minutes after that period ends, so it is moved to the previous
            // day's plan and can lean on the shift in matchDay.
            QDate day = fromSecs(from).date();
            const auto before = own.constFind(day.addDays(-1));
            if (before != own.cend())
                for (const PeriodDef& p : before->periods)
                    if (p.end <= from && from - p.end <= 3600) day = day.addDays(-1);
            // operator[] creates a plan for a day with overtime but no schedule; its zhname stays
            // null and is stored as NULL.
            QList<PeriodDef>& periods = own[day].periods;
            const PeriodDef overtime = registeredOvertime(from, to);
            // The same overtime entered twice (for the department and for the employee) counts
            // once.
            const bool twice =
                std::any_of(periods.cbegin(), periods.cend(), [&](const PeriodDef& p) {
                    return p.registered && p.start == overtime.start && p.end == overtime.end;
                });
            // Duplicates are detected by identical start and end among the registered periods
            // already on that day.
            if (!twice) periods.append(overtime);
        }
    }

    const QHash<QString, QList<Cover>> exceptions = covers(c, flat, perdept, days);
    longjob::checkpoint(progress, 0, 1, QStringLiteral("读取刷卡记录"));
    // Clock punches belong to whoever held the card at the time; manual punches name the
    // employee.
    // A swipe at the canteen clock buys a meal; it neither starts nor ends work.
    QHash<QString, std::vector<Secs>> punches;
    {
        // The second UNION branch gets the same condition with :k renamed to :k2, so each branch
        // has its own placeholder names, and all of them are bound below.
        const QString scope = scopeFilter(flat, QStringLiteral("h.personnelid"));
        const QStringList canteen = procs::canteenClocks(c);
        QStringList marks;
        for (qsizetype i = 0; i < canteen.size(); ++i) marks << QStringLiteral(":m%1").arg(i);
        // With no canteen clocks, the NOT IN clause is left out entirely, because an empty list
        // inside NOT IN is not valid SQL.
        const QString notCanteen =
            canteen.isEmpty() ? QString()
                              : QStringLiteral(" AND k.kanumber NOT IN (%1)").arg(marks.join(u','));
        // A clock punch is tied to the employee whose kardhistory row held the card at that
        // moment, with fromtime inclusive, totime exclusive and NULL meaning an open end.
        db::Query q(
            QStringLiteral(
                "SELECT h.personnelid, k.kadateTime FROM kaoqinshuju k JOIN kardhistory h "
                "ON h.kardNO = k.kaNO AND (h.fromtime IS NULL OR h.fromtime <= "
                "k.kadateTime) AND (h.totime IS NULL OR k.kadateTime < h.totime) "
                "WHERE k.kadateTime >= :f AND k.kadateTime < :l AND %1%3 "
                "UNION ALL SELECT h.personnelid, h.kadateTime FROM kaoqinrengong h "
                "WHERE h.kadateTime >= :f2 AND h.kadateTime < :l2 AND %2")
                .arg(scope, QString(scope).replace(QLatin1String(":k"), QLatin1String(":k2")),
                     notCanteen),
            c);
        for (qsizetype i = 0; i < canteen.size(); ++i) q.bind(marks[i], canteen[i]);
        const QDateTime from(context, QTime(0, 0));
        // Punches are read up to two days after the last day: a night shift on the last day ends
        // on the next morning, and the next-day windows passed to matchDay need punches beyond
        // that.
        const QDateTime to(days.last.addDays(2), QTime(0, 0));
        q.bind(QStringLiteral(":f"), from).bind(QStringLiteral(":l"), to);
        q.bind(QStringLiteral(":f2"), from).bind(QStringLiteral(":l2"), to);
        if (flat != Everyone) {
            q.bind(QStringLiteral(":k"), perdept.trimmed());
            q.bind(QStringLiteral(":k2"), perdept.trimmed());
        }
        q.exec();
        while (q.next()) {
            const Secs when = secsOf(q.value(1));
            if (when != kNoPunch) punches[q.value(0).toString()].push_back(when);
        }
    }

    // Only days first to last are deleted; the extra day before them is matched for context but
    // never rewritten.
    overDays(c, QStringLiteral("DELETE FROM kqmatch WHERE pdate >= :f AND pdate <= :l AND %1"),
             flat, perdept, days.first, days.last)
        .exec();

    // The column list fixes the order of values in each writer.add call below, and the two must
    // stay aligned.
    RowWriter writer(
        c, QStringLiteral("kqmatch"),
        {QStringLiteral("personnelid:text"), QStringLiteral("pdate:date"),
         QStringLiteral("seq:int"), QStringLiteral("zhname:text"), QStringLiteral("bcID:int"),
         QStringLiteral("bcname:text"), QStringLiteral("bctype:text"),
         QStringLiteral("bcxingz:text"), QStringLiteral("kind:int"),
         QStringLiteral("pstart:timestamp"), QStringLiteral("pend:timestamp"),
         QStringLiteral("shangka:int"), QStringLiteral("xiaka:int"), QStringLiteral("grace:int"),
         QStringLiteral("inpunch:timestamp"), QStringLiteral("outpunch:timestamp"),
         QStringLiteral("normal:int")});
    // Only employees with a plan are processed, and their punches of unscheduled employees are
    // never used. Sorting the ids makes the order and the progress steps repeatable.
    QStringList employees = plans.keys();
    std::sort(employees.begin(), employees.end());
    int employeeDays = 0;
    const int total = int(employees.size());
    for (int e = 0; e < total; ++e) {
        // Progress is reported once every 100 employees.
        if (e % 100 == 0) longjob::checkpoint(progress, e, total, minutesStep(e, total));
        const QString& id = employees[e];
        const QList<Cover> ownCovers = exceptions.value(id);
        // take() removes the employee's punches from the hash, so memory is freed as the loop goes
        // on.
        std::vector<Secs> own = punches.take(id);
        std::sort(own.begin(), own.end());
        mergeRepeatedPunches(own);
        // next carries over from day to day for the employee, so a punch used on one day cannot be
        // used again on the next.
        size_t next = 0;
        const QMap<QDate, DayPlan>& days_ = plans[id];
        for (auto it = days_.cbegin(); it != days_.cend(); ++it) {
            const auto following = std::next(it);
            // The following day's periods let matchDay leave that day's first clock-in punch
            // alone; for the last planned day it gets an empty list.
            const QList<Match> matches =
                matchDay(it->periods, own, &next,
                         following == days_.cend() ? QList<PeriodDef>() : following->periods);
            // Days before the range are matched only to move next past the punches they use.
            if (it.key() < days.first || matches.isEmpty()) continue;
            ++employeeDays;
            int seq = 0;
            for (const Match& m : matches) {
                // Normal: every punch there and nothing counted late or early, leave and the
                // like taken into account.
                const Minutes plain = minutesOf(m, ownCovers);
                // Overtime kinds are always stored as normal. A normal period is normal when
                // minutesOf, applied with the employee's exceptions, reports no abnormality.
                const bool normal = m.kind == Normal ? !plain.abnormal : true;
                writer.add({id, it.key(), ++seq, nullable(it->zhname), m.def.bcID, m.def.bcname,
                            m.def.bctype, m.def.bcxingz, m.kind, storedText(m.def.start),
                            storedText(m.def.end), m.def.waiveIn ? 1 : 0, m.def.waiveOut ? 1 : 0,
                            m.def.grace, storedText(m.in), storedText(m.out), normal ? 1 : 0});
            }
        }
    }
    writer.flush();
    longjob::checkpoint(progress, total, total, minutesStep(total, total));
    t.commit();
    return employeeDays;
}

// computeKaoqin commits its own transaction first; the rows are then read back from kqmatch.
QList<AttendanceDay> SP_kaoqin(db::Connection& c, int flat, const QDateTime& begTime,
                               const QDateTime& endTime, const QString& perdept)
{
    computeKaoqin(c, flat, begTime, endTime, perdept);
    const DayRange days = processingDays(begTime, endTime);
    // Rows are grouped per employee, day and item. The earliest clock-in and latest clock-out
    // represent the item, and min(normal) makes one abnormal period mark the whole item as
    // abnormal. Items are ordered by their first seq.
    db::Query q(QStringLiteral("SELECT m.personnelid, p.personnelname, p.deptname, m.pdate, "
                               "m.bcname, min(m.inpunch), max(m.outpunch), min(m.normal), "
                               "min(m.seq) AS firstseq FROM kqmatch m LEFT JOIN personnel p ON "
                               "p.personnelid = m.personnelid WHERE m.pdate >= :f AND m.pdate <= "
                               ":l AND %1 GROUP BY m.personnelid, p.personnelname, p.deptname, "
                               "m.pdate, m.bcID, m.bcname ORDER BY m.personnelid, m.pdate, "
                               "firstseq")
                    .arg(scopeFilter(flat, QStringLiteral("m.personnelid"))),
                c);
    q.bind(QStringLiteral(":f"), days.first).bind(QStringLiteral(":l"), days.last);
    bindScope(q, flat, perdept);
    q.exec();
    QList<AttendanceDay> rows;
    while (q.next()) {
        AttendanceDay d;
        d.personnelid = q.value(0).toString();
        d.personnelname = q.value(1).toString();
        d.deptname = q.value(2).toString();
        d.pday = db::toDate(q.value(3));
        d.PYear = d.pday.year();
        d.Pmonth = d.pday.month();
        d.bcname = q.value(4).toString();
        d.shangban = db::toDateTime(q.value(5));
        d.xiaban = db::toDateTime(q.value(6));
        d.biao = q.value(7).toInt() != 0;
        rows << d;
    }
    return rows;
}

namespace {

// The exceptions of the scope's employees over the days, as covered intervals by employee.
QHash<QString, QList<Cover>> covers(db::Connection& c, int flat, const QString& key,
                                    const DayRange& days)
{
    // The names map each waiqin or gongxiu typeid to the text stored with a Cover.
    QHash<QString, QString> names;
    {
        db::Query q(QStringLiteral("SELECT typeid, type FROM ObjectType WHERE label IN "
                                   "('waiqin', 'gongxiu')"),
                    c);
        q.exec();
        while (q.next()) names.insert(q.value(0).toString().trimmed(), q.value(1).toString());
    }
    // The window runs from the day before the range to two days after the last day, the same span
    // that the punches are read over.
    const QDateTime from(days.first.addDays(-1), QTime(0, 0));
    const QDateTime to(days.last.addDays(2), QTime(0, 0));
    QHash<QString, QList<Cover>> result;
    // Leave, field work and trips are a row a day; a public rest or stoppage covers every day
    // from its first to its last, each day from its start time to its end time (the next day
    // when the end is not after the start).
    const QString scope = scopeFilter(flat, QStringLiteral("personnelid"));
    // The fifth column says how to expand a row: 0 for a jiaban exception (typeid 9, 11 or 12)
    // taken as one interval, 1 for a tinggong row (typeid 13 or 15) repeated daily.
    db::Query q(QStringLiteral("SELECT personnelid, begtime, endtime, typeid, 0 FROM jiaban WHERE "
                               "typeid IN ('9', '11', '12') AND begtime < :l AND endtime > :f "
                               "AND %1 UNION ALL SELECT personnelid, begtime, endtime, typeid, 1 "
                               "FROM tinggong WHERE typeid IN ('13', '15') AND begtime < :l2 AND "
                               "endtime >= :f2 AND %2")
                    .arg(scope, QString(scope).replace(QLatin1String(":k"), QLatin1String(":k2"))),
                c);
    q.bind(QStringLiteral(":f"), from).bind(QStringLiteral(":l"), to);
    q.bind(QStringLiteral(":f2"), from).bind(QStringLiteral(":l2"), to);
    if (flat != Everyone)
        q.bind(QStringLiteral(":k"), key.trimmed()).bind(QStringLiteral(":k2"), key.trimmed());
    q.exec();
    while (q.next()) {
        const QDateTime b = db::toDateTime(q.value(1));
        const QDateTime e = db::toDateTime(q.value(2));
        if (!b.isValid() || !e.isValid()) continue;
        const QString code = q.value(3).toString().trimmed();
        QList<Cover>& list = result[q.value(0).toString()];
        if (q.value(4).toInt() == 0) {
            list.append({toSecs(b), toSecs(e), code, names.value(code)});
            continue;
        }
        // For example, a stoppage from D 22:00 to D+2 06:00 has a daily end at 6 h, which is not
        // after 22 h and so moves to the next day; days D, D+1 and D+2 each get 22:00 to 06:00 the
        // following morning.
        const Secs startOfDay = b.time().msecsSinceStartOfDay() / 1000;
        Secs endOfDay = e.time().msecsSinceStartOfDay() / 1000;
        if (endOfDay <= startOfDay) endOfDay += 86400;
        // The days are clipped to the read window, so a long stoppage adds no intervals outside
        // it.
        const QDate firstDay = std::max(b.date(), from.date());
        const QDate lastDay = std::min(e.date(), to.date());
        for (QDate d = firstDay; d <= lastDay; d = d.addDays(1))
            list.append({toSecs(d) + startOfDay, toSecs(d) + endOfDay, code, names.value(code)});
    }
    // Overlapping exceptions (a leave inside a stoppage, one leave entered twice) cover their
    // time once: the earlier one names it.
    for (QList<Cover>& list : result) {
        // Intervals are sorted by start before merging, and merging needs that order.
        std::sort(list.begin(), list.end(),
                  [](const Cover& a, const Cover& b) { return a.from < b.from; });
        QList<Cover> merged;
        for (const Cover& cover : std::as_const(list)) {
            // Only real overlap merges intervals: one that starts exactly where the last one ends
            // stays separate.
            if (!merged.isEmpty() && cover.from < merged.last().to)
                merged.last().to = std::max(merged.last().to, cover.to);
            else
                merged.append(cover);
        }
        list = merged;
    }
    return result;
}

}  // namespace

// The rows are computed from the kqmatch rows of the same days and scope, so computeKaoqin must
// have run first. The result is the number of kqslot rows written.
int computeKaoqintongji(db::Connection& c, int flat, const QDateTime& begtime,
                        const QDateTime& endtime, const QString& pername,
                        const AttendanceProgress& progress)
{
    const DayRange days = checkedDays(begtime, endtime);
    checkScope(c, flat, pername);
    db::Transaction t(c);
    serialize(c, QStringLiteral("kqslot"));
    longjob::checkpoint(progress, 0, 1, QStringLiteral("读取请假、外勤、公休、停工记录"));
    const QHash<QString, QList<Cover>> exceptions = covers(c, flat, pername, days);
    // The old slots are deleted before the new ones are written, so a day whose kqmatch rows are
    // gone ends up with no slots.
    overDays(c, QStringLiteral("DELETE FROM kqslot WHERE pdate >= :f AND pdate <= :l AND %1"), flat,
             pername, days.first, days.last)
        .exec();
    longjob::checkpoint(progress, 0, 1, QStringLiteral("计算出勤时间"));
    db::Query q = overDays(c,
                           QStringLiteral("SELECT personnelid, pdate, seq, bcID, bcname, bcxingz, "
                                          "kind, pstart, pend, shangka, xiaka, grace, inpunch, "
                                          "outpunch FROM kqmatch WHERE pdate >= :f AND pdate <= "
                                          ":l AND %1"),
                           flat, pername, days.first, days.last);
    q.exec();
    RowWriter writer(
        c, QStringLiteral("kqslot"),
        {QStringLiteral("personnelid:text"), QStringLiteral("pdate:date"),
         QStringLiteral("seq:int"), QStringLiteral("bcID:int"), QStringLiteral("Bcname:text"),
         QStringLiteral("bcxingz:text"), QStringLiteral("kind:int"),
         QStringLiteral("shangban:timestamp"), QStringLiteral("xiaban:timestamp"),
         QStringLiteral("total:int"), QStringLiteral("Ytotal:int"), QStringLiteral("jiaban:int"),
         QStringLiteral("typeid:text"), QStringLiteral("late:int"), QStringLiteral("early:int"),
         QStringLiteral("absent:int"), QStringLiteral("exmin:int"), QStringLiteral("excode:text"),
         QStringLiteral("abnormal:int")});
    // Read whole before writing: PostgreSQL streams a result row by row, and a statement run
    // meanwhile on the connection would cut it off.
    struct Row {
        // Row keeps only the fields minutesOf and the slot row need; other PeriodDef fields keep
        // their defaults.
        QString id;
        QVariant pdate;
        int seq;
        QString bcname;
        QString bcxingz;
        Match m;
    };
    std::vector<Row> rows;
    while (q.next()) {
        Row r{q.value(0).toString(), q.value(1), q.value(2).toInt(), q.value(4).toString(),
              q.value(5).toString(), {}};
        r.m.def.bcID = q.value(3).toInt();
        r.m.kind = q.value(6).toInt();
        r.m.def.start = secsOf(q.value(7));
        r.m.def.end = secsOf(q.value(8));
        r.m.def.waiveIn = q.value(9).toInt() != 0;
        r.m.def.waiveOut = q.value(10).toInt() != 0;
        r.m.def.grace = q.value(11).toInt();
        r.m.in = secsOf(q.value(12));
        r.m.out = secsOf(q.value(13));
        rows.push_back(std::move(r));
    }
    // Employees without exceptions share the one empty list instead of inserting an entry into the
    // hash.
    const QList<Cover> none;
    for (const Row& row : rows) {
        const Match& m = row.m;
        const auto found = exceptions.constFind(row.id);
        const Minutes r = minutesOf(m, found == exceptions.cend() ? none : *found);
        // The typeid column receives the period's note. total is written as an integer NULL when
        // minutesOf left it unset, which happens when a punch is missing.
        writer.add({row.id, row.pdate, row.seq, m.def.bcID, row.bcname, row.bcxingz, m.kind,
                    storedText(m.in), storedText(m.out),
                    r.total ? QVariant(*r.total) : QVariant(QMetaType(QMetaType::Int)), r.Ytotal,
                    r.overtime ? 1 : 0, nullable(r.note), r.late, r.early, r.absent, r.exmin,
                    nullable(r.excode), r.abnormal ? 1 : 0});
        // Progress is reported whenever the written count is a multiple of 2000.
        if (writer.written() % 2000 == 0)
            longjob::checkpoint(
                progress, writer.written(), int(rows.size()),
                QStringLiteral("计算出勤时间：%1 / %2 条").arg(writer.written()).arg(rows.size()));
    }
    writer.flush();
    t.commit();
    return writer.written();
}

// Builds one PersonalDay per date by walking the employee's slots, which readSlots returns ordered
// by date and seq.
QList<PersonalDay> sp_personeldate(db::Connection& c, const QDateTime& begtime,
                                   const QDateTime& endtime, const QString& peronnelid)
{
    const QList<AttendanceSlot> rows_ =
        attendanceSlots(c, OneEmployee, peronnelid, begtime.date(), endtime.date());
    QList<PersonalDay> days;
    const auto hhmm = [](const QDateTime& t) {
        return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString();
    };
    for (int i = 0; i < rows_.size();) {
        PersonalDay d;
        d.personnelid = rows_[i].personnelid;
        d.personnelname = rows_[i].personnelname;
        d.pdate = rows_[i].pdate;
        QStringList names;
        QStringList normalPunches;
        QStringList overtimePunches;
        for (; i < rows_.size() && rows_[i].pdate == d.pdate; ++i) {
            const AttendanceSlot& s = rows_[i];
            if (!names.contains(s.Bcname)) names << s.Bcname;
            const int worked = s.total.value_or(0);
            if (s.jiaban) {
                d.jbtotal += worked;
                // Only the first overtime slot of a day gives punch times; the times of later
                // overtime slots are left out.
                if (overtimePunches.isEmpty())
                    overtimePunches << hhmm(s.shangban) << hhmm(s.xiaban);
            } else {
                d.sbtotal += worked;
                normalPunches << hhmm(s.shangban) << hhmm(s.xiaban);
                // A normal slot with worked minutes sets yeban when its nature is 夜班, and baiban
                // otherwise.
                if (worked > 0) (s.bcxingz == QStringLiteral("夜班") ? d.yeban : d.baiban) = 1;
            }
            d.laytotal += s.late;
            d.uptotal += s.early;
            d.kuangong += s.absent;
            // Exception minutes are summed by code: 15 to tinggong, 12 to qingjia and 13 to
            // xiujia.
            if (s.excode == QLatin1String("15")) d.tinggong += s.exmin;
            if (s.excode == QLatin1String("12")) d.qingjia += s.exmin;
            if (s.excode == QLatin1String("13")) d.xiujia += s.exmin;
        }
        while (normalPunches.size() < 4) normalPunches << QString();
        while (overtimePunches.size() < 2) overtimePunches << QString();
        // ptban always has six entries: the first four normal times (two periods) and the two
        // overtime times. With three normal slots, the third slot's times are dropped.
        d.ptban = (normalPunches.mid(0, 4) + overtimePunches).join(QLatin1Char(','));
        d.Bcname = names.join(QLatin1Char('/'));
        d.total = d.sbtotal + d.jbtotal;
        days << d;
    }
    return days;
}

// Deletes raw clock punches and the matched and computed rows for every employee, and returns the
// number of punches deleted. Manual punches in kaoqinrengong stay.
int clearAttendance(db::Connection& c, const QDateTime& begtime, const QDateTime& endtime)
{
    // The days from the first date up to the day before the second: a period's end is the
    // closing day, which starts the next period and stays. The same date twice is that day.
    const QDate first = begtime.date();
    const QDate second = endtime.date();
    // With first D and second D+10 the days are D to D+9. When second is not after first, the end
    // becomes midnight after first, and processingDays brings that back to first alone.
    const DayRange days =
        checkedDays(first.startOfDay(), (second > first ? second : first.addDays(1)).startOfDay());
    db::Transaction t(c);
    db::Query punches(QStringLiteral("DELETE FROM kaoqinshuju WHERE kadateTime >= :f AND "
                                     "kadateTime < :l"),
                      c);
    punches.bind(QStringLiteral(":f"), QDateTime(days.first, QTime(0, 0)))
        .bind(QStringLiteral(":l"), QDateTime(days.last.addDays(1), QTime(0, 0)))
        .exec();
    const int deleted = punches.rowsAffected();
    for (const QString& table : {QStringLiteral("kqslot"), QStringLiteral("kqmatch")})
        db::Query(QStringLiteral("DELETE FROM %1 WHERE pdate >= :f AND pdate <= :l").arg(table), c)
            .bind(QStringLiteral(":f"), days.first)
            .bind(QStringLiteral(":l"), days.last)
            .exec();
    t.commit();
    return deleted;
}

void processAttendance(db::Connection& c, const QDateTime& begTime, const QDateTime& endTime,
                       const AttendanceProgress& progress)
{
    // Two halves of one progress bar: matching, then the minutes.
    const auto half = [&progress](int base) -> AttendanceProgress {
        // Without a callback, each step gets an empty one as well.
        if (!progress) return {};
        return [&progress, base](int done, int total, const QString& step) {
            const int scale = std::max(total, 1);
            return progress(base * scale + done, 2 * scale, step);
        };
    };
    // The outer transaction is committed only after both steps have returned.
    db::Transaction t(c);
    // With Everyone the key is neither checked nor bound, so any text does.
    const QString dd = QStringLiteral("dd");
    try {
        computeKaoqin(c, Everyone, begTime, endTime, dd, half(0));
    } catch (const db::DbError& e) {
        // The step's error is rethrown with the step named, keeping the original code and details.
        throw db::DbError(
            QStringLiteral("考勤数据处理失败（第一步：匹配刷卡记录）：%1").arg(e.message()),
            e.code(), e.details());
    }
    try {
        computeKaoqintongji(c, Everyone, begTime, endTime, dd, half(1));
    } catch (const db::DbError& e) {
        throw db::DbError(
            QStringLiteral("考勤数据处理失败（第二步：统计出勤时间）：%1").arg(e.message()),
            e.code(), e.details());
    }
    t.commit();
}

}  // namespace procs
