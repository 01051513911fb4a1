/*
 * Keeps a schedule template in two per-connection work tables and turns it into schedule rows.
 * createScheduleWorkTables must run first. setScheduleTemplateDay edits cells of the single
 * banmodule row, and scheduleTemplate reads that row back. fillScheduleList copies the row into
 * banTABLE as NUM/BCNAME rows. Pro_paiban resolves those names to zhtitle ids and, in one
 * transaction, replaces the paiban rows of the chosen employees and days. SP_paibanreport pivots
 * paiban back into one row per employee with one column per day. Every rejection is thrown as a
 * db::DbError with ErrorCode::Refused.
 */
#include "server/scheduleprocs.h"

#include "common/db.h"

#include <QHash>
#include <QMap>

namespace procs {

namespace {

const QString kModule = QStringLiteral("banmodule");
const QString kList = QStringLiteral("banTABLE");
// periodDays refuses when first.daysTo(last) reaches this value, so a period holds at most 366
// days: 2024-01-01 to 2024-12-31 gives daysTo 365 and passes, while 2024-01-01 to 2025-01-01 gives
// 366 and is refused.
constexpr int kLongestPeriod = 366;

db::DbError refused(const QString& text)
{
    return db::DbError(text, db::ErrorCode::Refused);
}

QString dayColumn(int day)
{
    // Builds the banmodule column names, so dayColumn(7) is "day7"; createScheduleWorkTables,
    // scheduleTemplate and setScheduleTemplateDay all depend on this one naming.
    return QStringLiteral("day%1").arg(day);
}

// The schedule's days, the first and last included; refuses a reversed or overlong period.
QList<QDate> periodDays(const QDateTime& from, const QDateTime& to)
{
    const QDate first = from.date();
    const QDate last = to.date();
    if (!first.isValid() || !last.isValid()) throw refused(QStringLiteral("请输入排班时间"));
    if (last < first) throw refused(QStringLiteral("排班的结束日期早于开始日期"));
    if (first.daysTo(last) >= kLongestPeriod) throw refused(QStringLiteral("排班时间不能超过一年"));
    QList<QDate> days;
    // The loop includes both ends, and the checks above guarantee last >= first, so the list
    // always holds at least one day; callers use first() and last() on it without a check.
    for (QDate d = first; d <= last; d = d.addDays(1)) days.append(d);
    return days;
}

struct Combination {
    int id = 0;
    QString name;
};

// banTABLE as NUM → combination; rows without a name are left out. Every name must be a stored
// combination that fits the schedule.
QHash<int, Combination> templateCombinations(db::Connection& c)
{
    // A QMap keyed by NUM, so the names are later walked in NUM order; a second banTABLE row with
    // the same NUM overwrites the first. A name that is blank after trimming is dropped, so that
    // day gets no shift.
    QMap<int, QString> names;
    db::Query rows(QStringLiteral("SELECT NUM, BCNAME FROM %1 WHERE BCNAME IS NOT NULL").arg(kList),
                   c);
    rows.exec();
    while (rows.next()) {
        const QString name = rows.value(1).toString().trimmed();
        if (!name.isEmpty()) names.insert(rows.value(0).toInt(), name);
    }
    QStringList distinct;
    for (const QString& name : names) {
        // The length is measured after trimming; one name over kCombinationNameLength refuses the
        // whole run.
        if (name.size() > kCombinationNameLength)
            throw refused(QStringLiteral("班次组合名称不能超过%1个字符：%2")
                              .arg(kCombinationNameLength)
                              .arg(name));
        // Each distinct name is bound only once, even when several days use the same combination.
        if (!distinct.contains(name)) distinct.append(name);
    }
    QHash<QString, int> ids;
    // With no names at all, the lookup is skipped, because an empty IN () list is not valid SQL;
    // the result is then empty and Pro_paiban writes nothing.
    if (!distinct.isEmpty()) {
        QStringList marks;
        // The placeholders run :n0, :n1, … in the same order as distinct, so the binding loop
        // below can pair them by index.
        for (int i = 0; i < distinct.size(); ++i) marks << QStringLiteral(":n%1").arg(i);
        db::Query q(QStringLiteral("SELECT zhID, zhname FROM zhtitle WHERE zhname IN (%1)")
                        .arg(marks.join(QLatin1Char(','))),
                    c);
        for (int i = 0; i < distinct.size(); ++i) q.bind(marks[i], distinct[i]);
        // If zhtitle holds two rows with the same zhname, the id read last wins, because the hash
        // insert replaces the earlier one.
        q.exec();
        while (q.next()) ids.insert(q.value(1).toString(), q.value(0).toInt());
    }
    QHash<int, Combination> result;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        // The lookup is an exact string match against zhname as the database returns it; a single
        // unknown name refuses the run before anything is deleted.
        if (!ids.contains(it.value()))
            throw refused(QStringLiteral("没有该班次组合：%1").arg(it.value()));
        result.insert(it.key(), {ids.value(it.value()), it.value()});
    }
    return result;
}

// The condition on personnel p that selects the scope's employees, with its bound value.
struct Scope {
    // An SQL fragment on the alias p that is pasted into every query of the scope; "1=1" keeps the
    // WHERE valid when everyone is selected.
    QString condition;
    // Empty when the condition has nothing to bind; bindScope and Pro_paiban's blank-value check
    // rely on this.
    QString placeholder;
    QString value;
};

// The department name and the employee number are trimmed before binding, so stray spaces from the
// screen still match. An unknown flat is refused.
Scope scheduleScope(int flat, const QString& dept, const QString& personnelid)
{
    switch (flat) {
        case OneEmployee:
            return {QStringLiteral("p.personnelid = :who"), QStringLiteral(":who"),
                    personnelid.trimmed()};
        case OneDepartment:
            return {QStringLiteral("p.deptname = :who"), QStringLiteral(":who"), dept.trimmed()};
        case Everyone:
            return {QStringLiteral("1=1"), QString(), QString()};
        default:
            throw refused(QStringLiteral("排班范围无效：%1").arg(flat));
    }
}

void bindScope(db::Query& q, const Scope& scope)
{
    // Binds only when the condition has a placeholder, so the Everyone queries get no unused
    // binding.
    if (!scope.placeholder.isEmpty()) q.bind(scope.placeholder, scope.value);
}

}  // namespace

void createScheduleWorkTables(db::Connection& c)
{
    QStringList days;
    // Produces "day1 VARCHAR(28), …, day31 VARCHAR(28)", so one template cell holds a name of up
    // to kCombinationNameLength characters.
    for (int day = 1; day <= kTemplateDays; ++day)
        days << QStringLiteral("%1 VARCHAR(%2)").arg(dayColumn(day)).arg(kCombinationNameLength);
    c.createTempTable(kModule, days.join(QStringLiteral(", ")));
    c.createTempTable(kList, QStringLiteral("NUM INTEGER, BCID INTEGER, BCNAME VARCHAR(30)"));
}

void dropScheduleWorkTables(db::Connection& c)
{
    c.dropTempTable(kModule);
    c.dropTempTable(kList);
}

QList<QVariant> scheduleTemplate(db::Connection& c)
{
    QList<QVariant> days;
    db::Query q(QStringLiteral("SELECT * FROM %1").arg(kModule), c);
    q.exec();
    // Only the first row is read; without a row, all kTemplateDays entries come back null, so the
    // list always has 31 entries.
    const bool hasRow = q.next();
    for (int day = 1; day <= kTemplateDays; ++day) {
        const QVariant v = hasRow ? q.value(dayColumn(day)) : QVariant();
        // A cell holding only whitespace is treated as empty, just like a null one.
        days.append(v.isNull() || v.toString().trimmed().isEmpty() ? QVariant() : v);
    }
    return days;
}

void setScheduleTemplateDay(db::Connection& c, int day, const QVariant& name)
{
    // A day outside 1 … kTemplateDays is silently ignored.
    if (day < 1 || day > kTemplateDays) return;
    db::Transaction tx(c);
    const QVariant value = name.isNull() || name.toString().trimmed().isEmpty()
                               ? QVariant(QMetaType(QMetaType::QString))
                               : QVariant(name.toString().trimmed());
    // The UPDATE has no WHERE, so it sets the cell on every row. If it affected no row, the
    // template row does not exist yet and is created with only this cell set.
    db::Query update(QStringLiteral("UPDATE %1 SET %2 = :v").arg(kModule, dayColumn(day)), c);
    update.bind(QStringLiteral(":v"), value).exec();
    if (update.rowsAffected() == 0) {
        db::Query(QStringLiteral("INSERT INTO %1(%2) VALUES(:v)").arg(kModule, dayColumn(day)), c)
            .bind(QStringLiteral(":v"), value)
            .exec();
    }
    tx.commit();
}

void fillScheduleList(db::Connection& c)
{
    // The template is read before the transaction opens; its 31 entries map one-to-one onto NUM 1
    // … 31.
    const QList<QVariant> days = scheduleTemplate(c);
    db::Transaction tx(c);
    c.execute(QStringLiteral("DELETE FROM %1").arg(kList));
    QStringList rows;
    for (int num = 1; num <= kTemplateDays; ++num)
        rows << QStringLiteral("(%1, CAST(:b%1 AS VARCHAR(30)))").arg(num);
    db::Query insert(QStringLiteral("INSERT INTO %1(NUM, BCNAME) VALUES %2")
                         .arg(kList, rows.join(QLatin1Char(','))),
                     c);
    for (int num = 1; num <= kTemplateDays; ++num) {
        const QVariant v = days[num - 1];
        insert.bind(QStringLiteral(":b%1").arg(num),
                    v.isNull() ? QVariant(QMetaType(QMetaType::QString)) : v);
    }
    insert.exec();
    tx.commit();
}

int Pro_paiban(db::Connection& c, int flat, const QString& dept, const QString& personnelid,
               const QDateTime& begtime, const QDateTime& endTime, int year, int month, int banciid)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        throw refused(QStringLiteral("请输入年月"));
    if (banciid != Weekly && banciid != Monthly)
        throw refused(QStringLiteral("请选择排班规则并输入"));
    const QList<QDate> days = periodDays(begtime, endTime);
    const Scope scope = scheduleScope(flat, dept, personnelid);
    // Employee and department scopes need a value that is not blank after trimming; Everyone has
    // no placeholder and skips this check.
    if (!scope.placeholder.isEmpty() && scope.value.isEmpty())
        throw refused(flat == OneEmployee ? QStringLiteral("请输入员工编号")
                                          : QStringLiteral("请选择部门名称"));

    db::Transaction tx(c);
    // Only a single employee's existence is checked. A department with no employees is not
    // refused: its old rows are deleted and 0 is returned.
    if (flat == OneEmployee) {
        db::Query who(QStringLiteral("SELECT 1 FROM personnel p WHERE %1").arg(scope.condition), c);
        bindScope(who, scope);
        if (!who.exec().next())
            throw refused(QStringLiteral("没有该员工编号：%1").arg(scope.value));
    }
    // Read before the delete, so a refused template throws while the old schedule is still
    // untouched.
    const QHash<int, Combination> combinations = templateCombinations(c);

    // The scope's earlier schedule of these days goes first; the new one takes its place.
    QString remove = QStringLiteral("DELETE FROM paiban WHERE pdate >= :first AND pdate <= :last");
    // For Everyone, every paiban row in the period is deleted; the other scopes restrict the
    // delete to the employees matched by the scope condition.
    if (flat != Everyone)
        remove += QStringLiteral(
                      " AND personnelid IN (SELECT p.personnelid FROM personnel p "
                      "WHERE %1)")
                      .arg(scope.condition);
    db::Query wipe(remove, c);
    wipe.bind(QStringLiteral(":first"), days.first()).bind(QStringLiteral(":last"), days.last());
    bindScope(wipe, scope);
    wipe.exec();

    // The days that get a shift, as a list of values the one insert joins to the employees.
    QStringList rows;
    QList<QPair<QDate, Combination>> scheduled;
    for (const QDate& day : days) {
        // Chooses the banTABLE row for the day: 2024-03-15 is a Friday, so it is NUM 5 for Weekly
        // and NUM 15 for Monthly. Days 29 to 31 exist only in the Monthly cycle.
        const int num = banciid == Weekly ? day.dayOfWeek() : day.day();
        const auto it = combinations.constFind(num);
        // A day with no combination is skipped. Its earlier rows were already deleted above, so
        // that day ends with no schedule for the scope.
        if (it == combinations.cend()) continue;
        // Placeholders are numbered by position in scheduled, not by day, so :d0, :z0, :n0 … stay
        // contiguous with the bindings below.
        const int i = int(scheduled.size());
        rows << QStringLiteral(
                    "(CAST(:d%1 AS {DATE}), CAST(:z%1 AS INTEGER), CAST(:n%1 AS "
                    "VARCHAR(28)))")
                    .arg(i);
        scheduled.append({day, it.value()});
    }
    int written = 0;
    // With no scheduled day, no insert runs and 0 is returned, but the delete above still commits.
    if (!scheduled.isEmpty()) {
        // Employees who have left are scheduled only up to their leaving day; pdate <= lizhidate
        // holds on that day itself on both engines (a date before its own midnight).
        db::Query insert(
            c.dialect().ddl(
                QStringLiteral(
                    "WITH d(pdate, zhID, zhname) AS (VALUES %1) "
                    "INSERT INTO paiban(personnelid, pdate, zhID, zhname) "
                    "SELECT p.personnelid, d.pdate, d.zhID, d.zhname FROM personnel p, d "
                    "WHERE %2 AND (p.zaizhi = 0 OR (p.lizhidate IS NOT NULL AND "
                    "d.pdate <= p.lizhidate))")
                    .arg(rows.join(QLatin1Char(',')), scope.condition)),
            c);
        for (int i = 0; i < scheduled.size(); ++i) {
            insert.bind(QStringLiteral(":d%1").arg(i), scheduled[i].first);
            insert.bind(QStringLiteral(":z%1").arg(i), scheduled[i].second.id);
            insert.bind(QStringLiteral(":n%1").arg(i), scheduled[i].second.name);
        }
        bindScope(insert, scope);
        insert.exec();
        // Counts employees times scheduled days that pass the leaving filter. For example, with 3
        // employees and 10 days, where one employee left after day 4, the count is 2 × 10 + 4 =
        // 24.
        written = insert.rowsAffected();
    }
    tx.commit();
    return written;
}

ScheduleReport SP_paibanreport(db::Connection& c, int flat, const QString& personlid,
                               const QDateTime& begdate, const QDateTime& enddate)
{
    // The report covers only one employee or one department; Everyone is refused.
    if (flat != OneEmployee && flat != OneDepartment)
        throw refused(QStringLiteral("查询范围无效：%1").arg(flat));
    ScheduleReport report;
    report.days = periodDays(begdate, enddate);
    report.headings << QStringLiteral("员工编号") << QStringLiteral("员工姓名");
    for (const QDate& day : report.days) report.headings << day.toString(QStringLiteral("MM-dd"));

    // The single personlid argument serves as both the department name and the employee number,
    // and scheduleScope uses whichever one flat selects.
    const Scope scope = scheduleScope(flat, personlid, personlid);
    // The date range is in the ON clause, so an employee with no schedule in the period still
    // yields one row with null pdate. The ordering by personnelid keeps each employee's rows
    // together.
    db::Query q(QStringLiteral("SELECT p.personnelid, p.personnelname, p.zaizhi, s.pdate, s.zhname "
                               "FROM personnel p LEFT JOIN paiban s ON s.personnelid = "
                               "p.personnelid AND s.pdate >= :first AND s.pdate <= :last "
                               "WHERE %1 ORDER BY p.personnelid, s.pdate")
                    .arg(scope.condition),
                c);
    q.bind(QStringLiteral(":first"), report.days.first())
        .bind(QStringLiteral(":last"), report.days.last());
    bindScope(q, scope);
    q.exec();

    const QDate first = report.days.first();
    QString current;
    QStringList row;
    bool scheduled = false;
    bool left = false;
    const auto flush = [&] {
        // A row is kept when the employee is still employed, or when at least one day in the
        // period was filled.
        if (!row.isEmpty() && (scheduled || !left)) report.rows.append(row);
    };
    while (q.next()) {
        const QString id = q.value(0).toString();
        // A new employee starts a row with the number, the name and one empty cell per day of the
        // period.
        if (row.isEmpty() || id != current) {
            flush();
            current = id;
            row = QStringList{id.trimmed(), q.value(1).toString().trimmed()};
            for (qsizetype i = 0; i < report.days.size(); ++i) row << QString();
            scheduled = false;
            // The employment status is taken from the employee's first result row; all of that
            // employee's rows carry the same personnel values.
            left = q.value(2).toInt() != 0;
        }
        const QDate day = db::toDate(q.value(3));
        // The LEFT JOIN row of an employee with no schedule has a null pdate and fills no cell.
        if (!day.isValid()) continue;
        // Day columns start after the two name columns: with a period starting 03-01, a pdate of
        // 03-05 lands in column 2 + 4 = 6. The range check drops any date outside the row.
        const qint64 column = 2 + first.daysTo(day);
        if (column >= 2 && column < row.size()) {
            row[column] = q.value(4).toString().trimmed();
            scheduled = true;
        }
    }
    // Adds the last employee, who has no following row to trigger the flush.
    flush();
    return report;
}

}  // namespace procs
