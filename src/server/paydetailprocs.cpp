/*
 * Reads the records behind an employee's pay and derives checks from them. pieceLines and
 * hourLines read one employee's piece-rate and hourly records for a period. They prefer the
 * current name and department in personnel and fall back to those stored on the record.
 * gerengongzimingxi, personwage and sp_fpdetail all return pieceLines and differ only in how the
 * period is chosen. datewage divides each employee's period earnings from periodEarnings by the
 * number of days holding a record. pieceAttendanceCheck compares piece records with processed
 * attendance in kqslot, sorts the three kinds of mismatch and writes them to tempjjkq through
 * RowWriter.
 */
#include "server/paydetailprocs.h"

#include "common/db.h"
#include "server/payearnings.h"
#include "server/payperiod.h"
#include "server/rowwriter.h"

#include <QHash>

#include <algorithm>
#include <tuple>

namespace procs {

namespace {

// The period asked for: the accounting period of year and month when both are given, else the
// two dates.
Period chosenPeriod(db::Connection& c, const QDate& beg, const QDate& end, std::optional<int> year,
                    std::optional<int> month)
{
    // A year without a month, or a month without a year, is refused. When both are given, the two
    // dates are ignored.
    if (year.has_value() != month.has_value())
        throw db::DbError(QStringLiteral("请同时输入年份和月份"), db::ErrorCode::Refused);
    if (year) return AccountingPeriodOfMonth(c, *year, *month);
    return Period{beg, end};
}

// The start day is excluded and the end day included (makedate > start, makedate <= end). So
// Period{31 Mar, 30 Apr} covers 1–30 Apr. The price is read as whole money units, and total is
// computed here from it rather than read. A record whose makeid has no zhdan row gets an empty
// makeidname.
QList<PieceLine> pieceLines(db::Connection& c, const Period& period, const QString& personnelid)
{
    db::Query q(QStringLiteral("SELECT m.bill, m.personnelid, COALESCE(p.personnelname, "
                               "m.personnelname), COALESCE(p.deptname, m.deptname), m.makeid, "
                               "z.makeidname, m.workid, m.workname, %1, m.amount, m.makedate "
                               "FROM countmakeid m LEFT JOIN personnel p ON p.personnelid = "
                               "m.personnelid LEFT JOIN zhdan z ON z.makeid = m.makeid WHERE "
                               "m.personnelid = :p AND m.makedate > :s AND m.makedate <= :e "
                               "ORDER BY m.makedate, m.bill")
                    .arg(moneyUnitsSql(QStringLiteral("m.price"))),
                c);
    q.bind(QStringLiteral(":p"), personnelid.trimmed())
        .bind(QStringLiteral(":s"), period.start)
        .bind(QStringLiteral(":e"), period.end)
        .exec();
    QList<PieceLine> out;
    while (q.next()) {
        PieceLine line;
        line.bill = q.value(0).toInt();
        line.personnelid = q.value(1).toString();
        line.personnelname = q.value(2).toString();
        line.deptname = q.value(3).toString();
        line.makeid = q.value(4).toString();
        line.makeidname = q.value(5).toString();
        line.workid = q.value(6).toInt();
        line.workname = q.value(7).toString();
        line.price = Money::fromUnits(q.value(8).toLongLong());
        line.amount = q.value(9).toLongLong();
        line.total = line.price * line.amount;
        line.makedate = db::toDate(q.value(10));
        out.append(std::move(line));
    }
    return out;
}

}  // namespace

QList<PieceLine> gerengongzimingxi(db::Connection& c, const QDate& beg, const QDate& end,
                                   const QString& personid, std::optional<int> year,
                                   std::optional<int> month)
{
    return pieceLines(c, chosenPeriod(c, beg, end, year, month), personid);
}

QList<PieceLine> personwage(db::Connection& c, const QDate& beg, const QDate& end,
                            const QString& personid, std::optional<int> year,
                            std::optional<int> month)
{
    return pieceLines(c, chosenPeriod(c, beg, end, year, month), personid);
}

// The dates form the Period directly, so the records of begtime itself are excluded.
QList<PieceLine> sp_fpdetail(db::Connection& c, const QDate& begtime, const QDate& endtime,
                             const QString& personnelid)
{
    return pieceLines(c, Period{begtime, endtime}, personnelid);
}

// Hourly rows are selected by the half-open datetime range from() … until() of payDays. Unlike
// pieceLines, total is read as stored, not recomputed from price. Rows with the same sintime are
// ordered by id.
QList<HourLine> hourLines(db::Connection& c, const Period& period, const QString& personnelid)
{
    const PayDays days = payDays(period);
    db::Query q(QStringLiteral("SELECT w.personnelid, COALESCE(p.personnelname, w.personnelname), "
                               "COALESCE(p.deptname, w.deptname), w.sintime, w.worktime, %1, %2, "
                               "w.beizhu FROM workertime w LEFT JOIN personnel p ON p.personnelid "
                               "= w.personnelid WHERE w.personnelid = :p AND w.sintime >= :f AND "
                               "w.sintime < :u ORDER BY w.sintime, w.id")
                    .arg(moneyUnitsSql(QStringLiteral("w.price")),
                         moneyUnitsSql(QStringLiteral("w.total"))),
                c);
    q.bind(QStringLiteral(":p"), personnelid.trimmed())
        .bind(QStringLiteral(":f"), days.from())
        .bind(QStringLiteral(":u"), days.until())
        .exec();
    QList<HourLine> out;
    while (q.next()) {
        HourLine line;
        line.personnelid = q.value(0).toString();
        line.personnelname = q.value(1).toString();
        line.deptname = q.value(2).toString();
        line.sintime = db::toDateTime(q.value(3));
        line.worktime = q.value(4).toString();
        line.price = Money::fromUnits(q.value(5).toLongLong());
        line.total = Money::fromUnits(q.value(6).toLongLong());
        line.beizhu = q.value(7).toString();
        out.append(std::move(line));
    }
    return out;
}

namespace {

// amount ÷ n to the cent, half away from zero.
Money dividedToCents(Money amount, int n)
{
    // With den = n × 100, the result is num ÷ den rounded half away from zero. For example, num
    // 10050 and n 3 give den 300 and (20100 + 300) ÷ 600 = 34, where the exact value is 33.5. A
    // negative num gives -34. n must not be zero.
    const qint64 den = qint64(n) * 100;
    const qint64 num = amount.units();
    const qint64 cents = num >= 0 ? (2 * num + den) / (2 * den) : -((-2 * num + den) / (2 * den));
    return Money::fromCents(cents);
}

// An unknown deptid is refused. The name comes back trimmed, as the later filters compare it.
QString deptnameOf(db::Connection& c, const QString& deptid)
{
    db::Query q(QStringLiteral("SELECT deptname FROM dept WHERE deptid = :d"), c);
    q.bind(QStringLiteral(":d"), deptid.trimmed()).exec();
    if (!q.next()) throw db::DbError(QStringLiteral("没有该部门"), db::ErrorCode::Refused);
    return q.value(0).toString().trimmed();
}

}  // namespace

QList<DayWage> datewage(db::Connection& c, const QDate& beg, const QDate& end, int flat,
                        const std::optional<QString>& deptid, std::optional<Money> DAY)
{
    // Both refusals happen before the transaction starts.
    if (flat != 1 && flat != 2)
        throw db::DbError(QStringLiteral("统计方式无效"), db::ErrorCode::Refused);
    if (flat == 2 && (!deptid || deptid->trimmed().isEmpty()))
        throw db::DbError(QStringLiteral("请输入部门"), db::ErrorCode::Refused);
    db::Transaction t(c, db::Transaction::Reads);
    const Period period{beg, end};
    const PayDays days = payDays(period);
    // The department name, not its id, filters both the earnings and the day count below.
    const QString deptname = flat == 2 ? deptnameOf(c, *deptid) : QString();
    const QList<Earning> earnings = periodEarnings(
        c, period, flat == 2 ? EarningScope::Department : EarningScope::Everyone, deptname);

    // The days with a record, piece rate or hourly, per employee. The piece-rate days are read
    // employee by employee from the covering index, already grouped.
    const QString members = flat == 2 ? QStringLiteral(
                                            "SELECT personnelid FROM personnel WHERE "
                                            "deptname = :d")
                                      : QStringLiteral("SELECT personnelid FROM personnel");
    // Piece days are grouped per employee and day. Hourly days come from sintime through
    // addDays(…, 0). UNION drops duplicate (employee, day) pairs before the outer count. The
    // member subquery appears twice, so its second copy is renamed to :d2 so that each placeholder
    // name is used once.
    db::Query q(
        QStringLiteral("SELECT personnelid, COUNT(*) FROM (SELECT personnelid, makedate AS "
                       "d FROM countmakeid WHERE personnelid IN (%1) AND makedate > :s "
                       "AND makedate <= :e GROUP BY personnelid, makedate UNION SELECT "
                       "personnelid, %2 FROM workertime WHERE personnelid IN (%3) AND "
                       "sintime >= :f AND sintime < :u) x GROUP BY personnelid")
            .arg(members, c.dialect().addDays(QStringLiteral("sintime"), QStringLiteral("0")),
                 QString(members).replace(QStringLiteral(":d"), QStringLiteral(":d2"))),
        c);
    q.bind(QStringLiteral(":s"), period.start)
        .bind(QStringLiteral(":e"), period.end)
        .bind(QStringLiteral(":f"), days.from())
        .bind(QStringLiteral(":u"), days.until());
    if (flat == 2) q.bind(QStringLiteral(":d"), deptname).bind(QStringLiteral(":d2"), deptname);
    q.exec();
    QHash<QString, int> dayCount;
    while (q.next()) dayCount.insert(q.value(0).toString(), q.value(1).toInt());

    QList<DayWage> out;
    for (const Earning& e : earnings) {
        // An employee missing from the hash gets 0 days and is skipped.
        const int n = dayCount.value(e.personnelid);
        if (!e.earned() || n == 0) continue;
        DayWage w{e.personnelid, e.personnelname, e.deptname, e.total(), n, {}};
        w.wage = dividedToCents(w.earned, n);
        // Only a wage strictly below DAY is kept. For example, 301.00 earned over 3 days gives
        // 100.33, which is not listed when DAY is 100.00.
        if (DAY && !(w.wage < *DAY)) continue;
        out.append(std::move(w));
    }
    t.commit();
    return out;
}

QString checkKindText(CheckKind kind)
{
    switch (kind) {
        case CheckKind::PieceWithoutAttendance:
            return QStringLiteral("有计件无出勤");
        case CheckKind::AttendanceWithoutPiece:
            return QStringLiteral("有出勤无计件");
        case CheckKind::UnknownEmployee:
            return QStringLiteral("员工编号无效");
    }
    // A value outside the three kinds gets an empty name.
    return QString();
}

QString checkTable()
{
    return QStringLiteral("tempjjkq");
}

namespace {

// All three check queries return the same eight columns: number, name, department, day, records,
// pieces, money units and minutes. Each query puts 0 in the columns its kind has no value for.
void readPieceRows(db::Query& q, CheckKind kind, QList<CheckRow>& out)
{
    while (q.next()) {
        CheckRow r;
        r.kind = kind;
        r.personnelid = q.value(0).toString();
        r.personnelname = q.value(1).toString();
        r.deptname = q.value(2).toString();
        r.day = db::toDate(q.value(3));
        r.records = q.value(4).toInt();
        r.pieces = q.value(5).toLongLong();
        r.money = Money::fromUnits(q.value(6).toLongLong());
        r.minutes = q.value(7).toInt();
        out.append(std::move(r));
    }
}

}  // namespace

CheckResult pieceAttendanceCheck(db::Connection& c, const Period& period, const QString& deptname)
{
    // Created outside the transaction, so that a failed check leaves an empty table behind.
    c.createTempTable(checkTable(),
                      QStringLiteral("kind SMALLINT, kindname VARCHAR(20), deptname VARCHAR(50), "
                                     "personnelid VARCHAR(50), personnelname VARCHAR(50), pdate "
                                     "{DATE}, records INTEGER, pieces BIGINT, money {MONEY}, "
                                     "minutes INTEGER"));
    db::Transaction t(c, db::Transaction::Reads);
    const PayDays days = payDays(period);
    const QString dept = deptname.trimmed();
    CheckResult result;
    // The count includes both ends: first 1 Apr and last 30 Apr give 30.
    result.periodDays = int(days.first.daysTo(days.last)) + 1;

    db::Query span(QStringLiteral("SELECT COUNT(DISTINCT pdate), MAX(pdate) FROM kqslot WHERE "
                                  "pdate > :s AND pdate <= :e"),
                   c);
    span.bind(QStringLiteral(":s"), period.start).bind(QStringLiteral(":e"), period.end).exec();
    // With no processed day in the period, MAX is null, attendanceUntil is invalid, and checks 1
    // and 2 are skipped.
    if (span.next()) {
        result.attendanceDays = span.value(0).toInt();
        result.attendanceUntil = db::toDate(span.value(1));
    }
    const QString money = moneyUnitsSql(QStringLiteral("m.price"));

    QList<CheckRow> rows;
    if (result.attendanceUntil.isValid()) {
        // 1: records of a day on which the employee was not present (up to the last day that
        // attendance has been processed for). The records are summed per employee and day
        // first, each employee one range of the covering index, so attendance is looked up once
        // a day, not once a record.
        db::Query q(
            QStringLiteral(
                "SELECT x.personnelid, p.personnelname, p.deptname, x.d, x.n, x.pieces, x.units, 0 "
                "FROM (SELECT m.personnelid, m.makedate AS d, COUNT(*) AS n, SUM(m.amount) AS "
                "pieces, SUM(%1 * m.amount) AS units FROM countmakeid m WHERE m.personnelid IN "
                "(SELECT personnelid FROM personnel%2) AND m.makedate > :s AND m.makedate <= :e "
                "GROUP BY m.personnelid, m.makedate) x JOIN personnel p ON p.personnelid = "
                "x.personnelid WHERE NOT EXISTS (SELECT 1 FROM kqslot k WHERE k.personnelid = "
                "x.personnelid AND k.pdate = x.d AND k.total > 0)")
                .arg(money, dept.isEmpty() ? QString() : QStringLiteral(" WHERE deptname = :d")),
            c);
        // The end is the last processed day, not the period end. With attendance processed through
        // 20 Apr, a record on 25 Apr is not reported.
        q.bind(QStringLiteral(":s"), period.start)
            .bind(QStringLiteral(":e"), result.attendanceUntil);
        if (!dept.isEmpty()) q.bind(QStringLiteral(":d"), dept);
        q.exec();
        readPieceRows(q, CheckKind::PieceWithoutAttendance, rows);

        // 2: days present without a piece record or hourly work, of employees who have piece
        // records in the period (the others are not paid by the piece).
        db::Query a(
            QStringLiteral(
                "SELECT k.personnelid, p.personnelname, p.deptname, k.pdate, 0, 0, 0, "
                "SUM(k.total) FROM kqslot k JOIN personnel p ON p.personnelid = k.personnelid "
                "WHERE k.pdate > :s AND k.pdate <= :e AND k.total > 0%1 AND EXISTS (SELECT 1 FROM "
                "countmakeid m WHERE m.personnelid = k.personnelid AND m.makedate > :s2 AND "
                "m.makedate <= :e2) AND NOT EXISTS (SELECT 1 FROM countmakeid m WHERE "
                "m.personnelid = k.personnelid AND m.makedate = k.pdate) AND NOT EXISTS (SELECT 1 "
                "FROM workertime w WHERE w.personnelid = k.personnelid AND w.sintime >= k.pdate "
                "AND w.sintime < %2) GROUP BY k.personnelid, p.personnelname, p.deptname, k.pdate")
                .arg(dept.isEmpty() ? QString() : QStringLiteral(" AND p.deptname = :d"),
                     c.dialect().addDays(QStringLiteral("k.pdate"), QStringLiteral("1"))),
            c);
        // The period bounds are bound a second time as :s2 and :e2 for the EXISTS subquery, so
        // each placeholder name is used once. Hourly work counts for a day when its sintime lies
        // in [pdate, pdate + 1 day).
        a.bind(QStringLiteral(":s"), period.start)
            .bind(QStringLiteral(":e"), period.end)
            .bind(QStringLiteral(":s2"), period.start)
            .bind(QStringLiteral(":e2"), period.end);
        if (!dept.isEmpty()) a.bind(QStringLiteral(":d"), dept);
        a.exec();
        readPieceRows(a, CheckKind::AttendanceWithoutPiece, rows);
    }

    // 3: records of an empty or unregistered employee number, paid to nobody. The numbers are
    // read once into a set that every record of the period is looked up in.
    db::Query u(
        QStringLiteral("SELECT COALESCE(m.personnelid, ''), m.personnelname, m.deptname, "
                       "m.makedate, COUNT(*), SUM(m.amount), SUM(%1 * m.amount), 0 FROM "
                       "countmakeid m WHERE m.makedate > :s AND m.makedate <= :e%2 AND "
                       "(m.personnelid IS NULL OR m.personnelid NOT IN (SELECT personnelid "
                       "FROM personnel WHERE trim(personnelid) <> '')) GROUP BY "
                       "COALESCE(m.personnelid, ''), m.personnelname, m.deptname, "
                       "m.makedate")
            .arg(money, dept.isEmpty() ? QString() : QStringLiteral(" AND m.deptname = :d")),
        c);
    // This department filter uses the department stored on the record, because such records have
    // no personnel row. Null and empty numbers are grouped together as ''.
    u.bind(QStringLiteral(":s"), period.start).bind(QStringLiteral(":e"), period.end);
    if (!dept.isEmpty()) u.bind(QStringLiteral(":d"), dept);
    u.exec();
    readPieceRows(u, CheckKind::UnknownEmployee, rows);

    // The final order is set here, whatever order the three queries returned.
    std::sort(rows.begin(), rows.end(), [](const CheckRow& a, const CheckRow& b) {
        return std::tuple(int(a.kind), a.deptname, a.personnelid, a.day) <
               std::tuple(int(b.kind), b.deptname, b.personnelid, b.day);
    });

    // The column list follows the order of the table created above. The date is written as ISO
    // text and the money as its storage text.
    RowWriter writer(c, checkTable(),
                     {QStringLiteral("kind:int"), QStringLiteral("kindname:text"),
                      QStringLiteral("deptname:text"), QStringLiteral("personnelid:text"),
                      QStringLiteral("personnelname:text"), QStringLiteral("pdate:date"),
                      QStringLiteral("records:int"), QStringLiteral("pieces:bigint"),
                      QStringLiteral("money:numeric"), QStringLiteral("minutes:int")});
    for (const CheckRow& r : rows)
        writer.add({int(r.kind), checkKindText(r.kind), r.deptname, r.personnelid, r.personnelname,
                    r.day.toString(Qt::ISODate), r.records, r.pieces, r.money.storageText(),
                    r.minutes});
    // flush is called before commit, so the written rows belong to the same transaction.
    writer.flush();
    t.commit();
    result.rows = rows;
    return result;
}

}  // namespace procs
