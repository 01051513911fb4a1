/*
 * Computes the month's pay sheet, stores it in gongzibiao, reads it back, and saves rows corrected
 * by hand. In a computing run, compute loads earnings, position rules, attendance, rewards, meals
 * and the lodging bill into per-person lookups and builds one PayRow per paid employee; store then
 * deletes the month's old rows and writes the new ones through RowWriter. kAmountColumns,
 * amountsOf and writerColumns pair columns with PayRow members by position, so all three must keep
 * the same order. savePayRow refuses to overwrite a row whose totals or edited mark have changed
 * since the caller read it.
 */
#include "server/paysheetprocs.h"

#include "common/db.h"
#include "server/mealprocs.h"
#include "server/payearnings.h"
#include "server/payperiod.h"
#include "server/rowwriter.h"

#include <QHash>
#include <QSet>

namespace procs {

namespace {

// Returns the error rather than throwing it, so each caller writes "throw refused(...)" and the
// throw stays visible where it happens.
db::DbError refused(const QString& text)
{
    return db::DbError(text, db::ErrorCode::Refused);
}

// The amount columns of gongzibiao in the order of PayRow's members.
const char* const kAmountColumns[] = {
    "underwage", "wage",  "timewage", "outwage", "fullwage", "cticheng", "yearsave", "kuanggong",
    "gaowen",    "yecan", "gjgongzi", "lunch",   "zhushu",   "manage",   "fire",     "TOTAL"};

// The k-th pointer belongs to the column kAmountColumns[k]; store, stored and savePayRow depend on
// this. A new amount column must go into both lists at the same place. The pointers are valid only
// while r is alive.
QList<Money*> amountsOf(PayRow& r)
{
    return {&r.underwage, &r.wage,      &r.timewage, &r.outwage, &r.fullwage, &r.cticheng,
            &r.yearsave,  &r.kuanggong, &r.gaowen,   &r.yecan,   &r.gjgongzi, &r.lunch,
            &r.zhushu,    &r.manage,    &r.fire,     &r.TOTAL};
}

// The largest amount a NUMERIC(10,2) column holds.
const Money kLargest = Money::fromCents(9999999999LL);

// A NULL amount becomes zero. Any other value is read as an integer count of Money units and
// converted with Money::fromUnits.
Money units(const QVariant& v)
{
    return v.isNull() ? Money() : Money::fromUnits(v.toLongLong());
}

// One employee's attendance sums for the period. Someone with no kqslot rows gets this default of
// all zeros from QHash::value.
struct Attendance {
    int daysWorked = 0;
    qint64 dayOvertime = 0, nightOvertime = 0, absent = 0;
    int nightShifts = 0;
};

// The period runs from start exclusive to end inclusive. QString::arg fills every %1 with the
// night-shift test. COALESCE counts a NULL bcxingz as a day shift. daysWorked and nightShifts
// count distinct dates of normal slots (jiaban = 0) with total > 0, so two such slots on one date
// count as one day.
QHash<QString, Attendance> attendanceOf(db::Connection& c, const Period& period)
{
    db::Query q(QStringLiteral("SELECT s.personnelid, COUNT(DISTINCT CASE WHEN s.jiaban = 0 AND "
                               "s.total > 0 THEN s.pdate END), SUM(CASE WHEN s.jiaban <> 0 AND "
                               "NOT (%1) THEN s.total ELSE 0 END), SUM(CASE WHEN s.jiaban <> 0 "
                               "AND %1 THEN s.total ELSE 0 END), SUM(CASE WHEN s.jiaban = 0 THEN "
                               "s.absent ELSE 0 END), COUNT(DISTINCT CASE WHEN s.jiaban = 0 AND "
                               "s.total > 0 AND %1 THEN s.pdate END) FROM kqslot s WHERE s.pdate "
                               "> :s AND s.pdate <= :e GROUP BY s.personnelid")
                    .arg(QStringLiteral("COALESCE(s.bcxingz, '') = :n")),
                c);
    q.bind(QStringLiteral(":n"), QStringLiteral("夜班"))
        .bind(QStringLiteral(":s"), period.start)
        .bind(QStringLiteral(":e"), period.end)
        .exec();
    QHash<QString, Attendance> out;
    while (q.next()) {
        Attendance a;
        a.daysWorked = q.value(1).toInt();
        a.dayOvertime = q.value(2).toLongLong();
        a.nightOvertime = q.value(3).toLongLong();
        a.absent = q.value(4).toLongLong();
        a.nightShifts = q.value(5).toInt();
        out.insert(q.value(0).toString(), a);
    }
    return out;
}

// Rules come grouped by position, each list in zhiweitc id order. checkRule throws on the first
// rule with a non-numeric bound. Rules are read before any row is written, so one bad rule stops
// the whole run and leaves the stored sheet as it was.
QHash<int, QList<PayRule>> rulesOf(db::Connection& c)
{
    db::Query q(QStringLiteral("SELECT z.zhiweiid, g.labelname, g.typeid, %1, z.condone, "
                               "z.condtwo FROM zhiweitc z JOIN gzlabel g ON g.sysid = z.sysid "
                               "ORDER BY z.zhiweiid, z.id")
                    .arg(moneyUnitsSql(QStringLiteral("z.ticheng"))),
                c);
    q.exec();
    QHash<int, QList<PayRule>> out;
    while (q.next()) {
        PayRule r{q.value(1).toString().trimmed(), q.value(2).toString(), units(q.value(3)),
                  q.value(4).toString(), q.value(5).toString()};
        checkRule(r);
        out[q.value(0).toInt()].append(r);
    }
    return out;
}

// Position → (day overtime paid, night overtime paid).
QHash<int, std::pair<bool, bool>> positionsOf(db::Connection& c)
{
    db::Query q(QStringLiteral("SELECT zhiweiid, jiawage, rebanwage FROM zhiwei"), c);
    q.exec();
    QHash<int, std::pair<bool, bool>> out;
    while (q.next())
        out.insert(q.value(0).toInt(), {q.value(1).toInt() != 0, q.value(2).toInt() != 0});
    return out;
}

// Rewards and penalties: penalties (type 2) entered positive and subtracted, every other kind
// added; an entry marked leiji counts in every month from its date on.
QHash<QString, Money> rewardsOf(db::Connection& c, const PayDays& days)
{
    // An entry counts when fdate < until() and either leiji is set or fdate >= from(). A NULL
    // typeid is grouped as 0 and therefore added.
    db::Query q(QStringLiteral("SELECT personnelid, COALESCE(typeid, 0), SUM(%1) FROM jiangfa "
                               "WHERE fdate < :u AND (leiji <> 0 OR fdate >= :f) GROUP BY "
                               "personnelid, COALESCE(typeid, 0)")
                    .arg(moneyUnitsSql(QStringLiteral("Fmoney"))),
                c);
    q.bind(QStringLiteral(":u"), days.until()).bind(QStringLiteral(":f"), days.from()).exec();
    QHash<QString, Money> out;
    while (q.next()) {
        const Money sum = units(q.value(2));
        // operator[] creates a zero entry the first time a person appears. Penalties are then
        // subtracted: a reward of 50.00 and a penalty of 70.00 give fire = −20.00.
        Money& fire = out[q.value(0).toString()];
        if (q.value(1).toInt() == 2)
            fire -= sum;
        else
            fire += sum;
    }
    return out;
}

// The month's utilities bill split evenly over everyone living in a room during the period.
QHash<QString, Money> lodgingOf(db::Connection& c, int year, int month, const PayDays& days)
{
    // Every shuidian row of the month adds to the bill. If the month has no row, the map stays
    // empty and everyone's zhushu is zero.
    db::Query bill(
        QStringLiteral("SELECT %1, %2, %3 FROM shuidian WHERE Pyear = :y AND Pmonth = "
                       ":m")
            .arg(moneyUnitsSql(QStringLiteral("shuifei")), moneyUnitsSql(QStringLiteral("dianfei")),
                 moneyUnitsSql(QStringLiteral("zafei"))),
        c);
    bill.bind(QStringLiteral(":y"), year).bind(QStringLiteral(":m"), month).exec();
    Money total;
    bool any = false;
    while (bill.next()) {
        total += units(bill.value(0)) + units(bill.value(1)) + units(bill.value(2));
        any = true;
    }
    QHash<QString, Money> out;
    if (!any) return out;
    // A resident has a non-blank roomid and is either still employed (zaizhi = 0) or left on or
    // after the first pay day. Ordering by personnelid fixes who receives the extra cents.
    // Example: 100.01 over 3 residents gives 33.34, 33.34 and 33.33.
    db::Query q(QStringLiteral("SELECT personnelid FROM personnel WHERE roomid IS NOT NULL AND "
                               "trim(roomid) <> '' AND (zaizhi = 0 OR lizhidate >= :f) ORDER BY "
                               "personnelid"),
                c);
    q.bind(QStringLiteral(":f"), days.from()).exec();
    QStringList residents;
    while (q.next()) residents << q.value(0).toString();
    // With no residents, splitEvenly returns an empty list and the loop runs zero times, so nobody
    // is charged the bill.
    const QList<Money> parts = splitEvenly(total, int(residents.size()));
    for (int i = 0; i < residents.size(); ++i) out.insert(residents[i], parts[i]);
    return out;
}

// The deptid is trimmed before lookup and the name is trimmed on return. An unknown deptid is
// refused before any table is locked or changed.
QString departmentName(db::Connection& c, const QString& deptid)
{
    db::Query q(QStringLiteral("SELECT deptname FROM dept WHERE deptid = :d"), c);
    q.bind(QStringLiteral(":d"), deptid.trimmed()).exec();
    if (!q.next()) throw refused(QStringLiteral("没有该部门"));
    return q.value(0).toString().trimmed();
}

// Entries are "name:type", in the same order as the values store builds: key columns, the amounts
// in kAmountColumns order, then edited.
QStringList writerColumns()
{
    QStringList columns{QStringLiteral("personnelid:varchar"), QStringLiteral("pyear:smallint"),
                        QStringLiteral("pmonth:smallint"), QStringLiteral("deptname:varchar")};
    for (const char* name : kAmountColumns)
        columns << QStringLiteral("%1:numeric").arg(QLatin1String(name));
    columns << QStringLiteral("edited:smallint");
    return columns;
}

// A null deptname means every department. Each amount is rounded to cents before settleTotals, so
// the totals are sums of rounded items.
QList<PayRow> compute(db::Connection& c, const Period& period, const QString& deptname)
{
    const PayDays days = payDays(period);
    const int year = payYear(period);
    const int month = payMonth(period);
    const bool oneDept = !deptname.isNull();

    const QList<Earning> earnings = periodEarnings(
        c, period, oneDept ? EarningScope::Department : EarningScope::Everyone, deptname);
    const QHash<int, QList<PayRule>> rules = rulesOf(c);
    const QHash<int, std::pair<bool, bool>> positions = positionsOf(c);
    const QHash<QString, Attendance> attendance = attendanceOf(c, period);
    const QHash<QString, Money> rewards = rewardsOf(c, days);
    QHash<QString, Money> meals;
    for (const MealRow& m : SP_shoufantangji(c, oneDept ? MealsOfDepartment : MealsOfEveryone,
                                             oneDept ? deptname : QString(), days.first, days.last))
        meals.insert(m.personnelid, m.total);
    const QHash<QString, Money> lodging = lodgingOf(c, year, month, days);

    QHash<QString, Money> departmentPiece;
    for (const Earning& e : earnings)
        if (e.piece) departmentPiece[e.deptname] += e.piece->roundedToCents();

    QList<PayRow> rows;
    for (const Earning& e : earnings) {
        // An employee who has left is still paid when they left on or after the first pay day or
        // have earnings in the period.
        const bool paid =
            !e.left || (e.lizhidate.isValid() && e.lizhidate >= days.first) || e.earned();
        if (!paid) continue;
        PayRow r;
        r.personnelid = e.personnelid;
        r.personnelname = e.personnelname;
        r.deptname = e.deptname;
        r.zhiweiid = e.zhiweiid;
        r.pyear = year;
        r.pmonth = month;
        r.wage = e.piece.value_or(Money()).roundedToCents();
        r.timewage = e.hourly.value_or(Money()).roundedToCents();

        const Attendance a = attendance.value(e.personnelid);
        const auto position = positions.value(e.zhiweiid, {false, false});
        PayBasis b;
        b.daysWorked = a.daysWorked;
        b.dayOvertime = a.dayOvertime;
        b.nightOvertime = a.nightOvertime;
        b.absentMinutes = a.absent;
        b.nightShifts = a.nightShifts;
        b.departmentPiece = departmentPiece.value(e.deptname);
        b.month = month;
        b.dayOvertimePaid = position.first;
        b.nightOvertimePaid = position.second;
        const RuleAmounts amounts = applyRules(rules.value(e.zhiweiid), b);
        r.underwage = amounts.underwage.roundedToCents();
        r.fullwage = amounts.fullwage.roundedToCents();
        r.manage = amounts.manage.roundedToCents();
        r.outwage = amounts.outwage.roundedToCents();
        r.kuanggong = amounts.kuanggong.roundedToCents();
        r.cticheng = amounts.cticheng.roundedToCents();
        r.yecan = amounts.yecan.roundedToCents();
        r.yearsave = amounts.yearsave.roundedToCents();
        r.gaowen = amounts.gaowen.roundedToCents();
        r.fire = rewards.value(e.personnelid).roundedToCents();
        r.lunch = meals.value(e.personnelid).roundedToCents();
        // No rounding is needed here because splitEvenly already returns whole cents.
        r.zhushu = lodging.value(e.personnelid);
        settleTotals(r);
        // The check runs after settleTotals, so the totals are tested as well. kLargest is
        // 99,999,999.99. A single amount outside ±kLargest refuses the whole run, and nothing gets
        // stored.
        for (Money* m : amountsOf(r))
            if (kLargest < *m || *m < Money() - kLargest)
                throw refused(QStringLiteral("员工%1的工资金额超出范围：%2")
                                  .arg(r.personnelid, m->toString(2)));
        rows.append(r);
    }
    return rows;
}

// The rows of a department's current staff (bind :d).
QString staffOf()
{
    // The condition checks each person's current department in personnel, not the deptname stored
    // on the row. Every caller must bind :d.
    return QStringLiteral("personnelid IN (SELECT personnelid FROM personnel WHERE deptname = :d)");
}

void store(db::Connection& c, const QList<PayRow>& rows, int year, int month,
           const QString& deptname)
{
    QString sql = QStringLiteral("DELETE FROM gongzibiao WHERE pyear = :y AND pmonth = :m");
    // One department's run replaces the rows of its staff, whatever department a row was
    // computed under: the rows it writes. Someone who has moved away keeps the row until the
    // new department is computed, so nobody drops off the sheet in between.
    if (!deptname.isNull()) sql += QStringLiteral(" AND ") + staffOf();
    // When deptname is null, the whole month is deleted. The delete runs even when rows is empty,
    // so a run that finds nobody to pay clears the month's rows.
    db::Query del(sql, c);
    del.bind(QStringLiteral(":y"), year).bind(QStringLiteral(":m"), month);
    if (!deptname.isNull()) del.bind(QStringLiteral(":d"), deptname);
    del.exec();
    if (rows.isEmpty()) return;
    RowWriter writer(c, QStringLiteral("gongzibiao"), writerColumns());
    // r is copied because amountsOf needs a non-const row. Amounts are written as two-decimal
    // text, and edited is written as 0, so recomputing discards earlier hand corrections.
    for (PayRow r : rows) {
        QVariantList values{r.personnelid, r.pyear, r.pmonth, r.deptname};
        for (Money* m : amountsOf(r)) values << m->toString(2);
        values << 0;
        writer.add(std::move(values));
    }
    writer.flush();
}

// The LEFT JOIN keeps rows whose person no longer exists. Their zaizhi is NULL, which counts as 0,
// so they appear among employees in service (left false) with an empty name and zhiweiid 0. This
// filter uses the stored g.deptname, unlike store's staffOf.
QList<PayRow> stored(db::Connection& c, bool left, int year, int month, const QString& deptname)
{
    QStringList amounts;
    for (const char* name : kAmountColumns)
        amounts << moneyUnitsSql(QStringLiteral("g.%1").arg(QLatin1String(name)));
    QString sql = QStringLiteral(
                      "SELECT g.personnelid, g.pyear, g.pmonth, g.deptname, g.edited, "
                      "p.personnelname, p.zhiweiid, %1 FROM gongzibiao g LEFT JOIN "
                      "personnel p ON p.personnelid = g.personnelid WHERE g.pyear = "
                      ":y AND g.pmonth = :m AND COALESCE(p.zaizhi, 0) = :l")
                      .arg(amounts.join(QStringLiteral(", ")));
    if (!deptname.isNull()) sql += QStringLiteral(" AND g.deptname = :d");
    sql += QStringLiteral(" ORDER BY g.deptname, g.personnelid");
    db::Query q(sql, c);
    q.bind(QStringLiteral(":y"), year)
        .bind(QStringLiteral(":m"), month)
        .bind(QStringLiteral(":l"), left ? 1 : 0);
    if (!deptname.isNull()) q.bind(QStringLiteral(":d"), deptname);
    q.exec();
    QList<PayRow> rows;
    while (q.next()) {
        PayRow r;
        r.personnelid = q.value(0).toString();
        r.pyear = q.value(1).toInt();
        r.pmonth = q.value(2).toInt();
        r.deptname = q.value(3).toString();
        r.edited = q.value(4).toInt() != 0;
        r.personnelname = q.value(5).toString();
        r.zhiweiid = q.value(6).toInt();
        int k = 7;
        // The amount columns start at result column 7, in kAmountColumns order.
        for (Money* m : amountsOf(r)) *m = units(q.value(k++));
        rows.append(r);
    }
    return rows;
}

}  // namespace

// A computing run (flat 0) is the only mode that writes, and it commits only after store has
// finished. If compute or store throws, tx.commit() is never reached.
QList<PayRow> sp_gongzitongji(db::Connection& c, int flat, const Period& period,
                              const std::optional<QString>& deptid)
{
    if (flat < 0 || flat > 2) throw refused(QStringLiteral("统计类型无效"));
    if (!period.start.isValid() || !period.end.isValid())
        throw refused(QStringLiteral("请输入统计的开始和结束日期"));
    // Reading the stored sheet holds off no other workstation's writes.
    db::Transaction tx(c, flat == 0 ? db::Transaction::Writes : db::Transaction::Reads);
    QString deptname;  // null: every department
    // A missing, empty or blank deptid means every department.
    if (deptid && !deptid->trimmed().isEmpty()) deptname = departmentName(c, *deptid);
    const int year = payYear(period);
    const int month = payMonth(period);
    QList<PayRow> rows;
    if (flat == 0) {
        // On engines other than SQLite, SHARE ROW EXCLUSIVE stops other writers and other holders
        // of this same lock until commit, so two computing runs on gongzibiao take turns.
        if (!c.dialect().isSQLite())
            c.execute(QStringLiteral("LOCK TABLE gongzibiao IN SHARE ROW EXCLUSIVE MODE"));
        rows = compute(c, period, deptname);
        store(c, rows, year, month, deptname);
    } else {
        rows = stored(c, flat == 2, year, month, deptname);
    }
    tx.commit();
    return rows;
}

bool payMonthStored(db::Connection& c, int year, int month)
{
    db::Query q(QStringLiteral("SELECT 1 FROM gongzibiao WHERE pyear = :y AND pmonth = :m"), c);
    q.bind(QStringLiteral(":y"), year).bind(QStringLiteral(":m"), month).exec();
    return q.next();
}

// Uses the same bounds as attendanceOf: after start, up to and including end.
bool attendanceInPeriod(db::Connection& c, const Period& period)
{
    db::Query q(QStringLiteral("SELECT 1 FROM kqslot WHERE pdate > :s AND pdate <= :e LIMIT 1"), c);
    q.bind(QStringLiteral(":s"), period.start).bind(QStringLiteral(":e"), period.end).exec();
    return q.next();
}

int editedRows(db::Connection& c, int year, int month, const QString& deptname)
{
    // This counts the same rows a computing run for the department would delete, so a caller can
    // warn before the corrections are lost.
    QString sql = QStringLiteral(
        "SELECT COUNT(*) FROM gongzibiao WHERE pyear = :y AND pmonth = :m AND edited <> 0");
    // The rows computing the department replaces.
    if (!deptname.isEmpty()) sql += QStringLiteral(" AND ") + staffOf();
    db::Query q(sql, c);
    q.bind(QStringLiteral(":y"), year).bind(QStringLiteral(":m"), month);
    if (!deptname.isEmpty()) q.bind(QStringLiteral(":d"), deptname);
    q.exec();
    return q.next() ? q.value(0).toInt() : 0;
}

void savePayRow(db::Connection& c, PayRow row, const std::optional<PayRow>& asRead)
{
    // gjgongzi and TOTAL are recomputed from the items, so the totals passed in are ignored. The
    // range check matches compute's.
    settleTotals(row);
    for (Money* m : amountsOf(row))
        if (kLargest < *m || *m < Money() - kLargest)
            throw refused(QStringLiteral("金额超出范围：%1").arg(m->toString(2)));
    QStringList sets;
    for (const char* name : kAmountColumns)
        sets << QStringLiteral("%1 = :%2")
                    .arg(QLatin1String(name), QString::fromLatin1(name).toLower());
    db::Transaction tx(c);
    // The totals and the mark tell whether the row is still the one the correction started
    // from: computing again rewrites them. (The casts compare numbers with numbers on SQLite,
    // where COALESCE drops the column's numeric affinity.)
    const QString unchanged =
        asRead ? QStringLiteral(
                     " AND COALESCE(gjgongzi, 0) = CAST(:og AS NUMERIC) AND "
                     "COALESCE(TOTAL, 0) = CAST(:ot AS NUMERIC) AND edited = :oe")
               : QString();
    // Without asRead the update has no extra conditions. It always sets edited = 1.
    db::Query q(QStringLiteral("UPDATE gongzibiao SET %1, edited = 1 WHERE personnelid = :a AND "
                               "pyear = :b AND pmonth = :c%2")
                    .arg(sets.join(QStringLiteral(", ")), unchanged),
                c);
    int k = 0;
    for (Money* m : amountsOf(row))
        q.bind(QStringLiteral(":%1").arg(QString::fromLatin1(kAmountColumns[k++]).toLower()),
               m->toString(2));
    q.bind(QStringLiteral(":a"), row.personnelid)
        .bind(QStringLiteral(":b"), row.pyear)
        .bind(QStringLiteral(":c"), row.pmonth);
    if (asRead)
        q.bind(QStringLiteral(":og"), asRead->gjgongzi.toString(2))
            .bind(QStringLiteral(":ot"), asRead->TOTAL.toString(2))
            .bind(QStringLiteral(":oe"), asRead->edited ? 1 : 0);
    q.exec();
    // When nothing was updated, a second lookup tells a changed row apart from a missing one. Both
    // cases throw before commit.
    if (q.rowsAffected() < 1) {
        db::Query there(QStringLiteral("SELECT 1 FROM gongzibiao WHERE personnelid = :a AND "
                                       "pyear = :b AND pmonth = :c"),
                        c);
        there.bind(QStringLiteral(":a"), row.personnelid)
            .bind(QStringLiteral(":b"), row.pyear)
            .bind(QStringLiteral(":c"), row.pmonth)
            .exec();
        throw refused(there.next() ? QStringLiteral("该工资记录已被其他用户修改，请重新查找")
                                   : QStringLiteral("该工资记录已不存在"));
    }
    tx.commit();
}

}  // namespace procs
