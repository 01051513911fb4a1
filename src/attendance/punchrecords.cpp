/*
 * Builds the SQL for manual punches in kaoqinrengong and for clock punches in kaoqinshuju. The
 * rows are narrowed to one employee, a department or everyone, by scopeCondition or by a matching
 * clause bound to :key. Periods are half-open ranges from period(), and every query compares from
 * inclusively and until exclusively. The listing functions trim each text column and return rows
 * in a fixed order. rawPunchReport and rawPunchSheet turn a rawPunches result into a printed list
 * and a spreadsheet.
 */
#include "attendance/punchrecords.h"

#include "common/db.h"

namespace punches {

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The condition on personnel p that selects the scope's employees, bound to :key.
QString scopeCondition(Scope scope)
{
    switch (scope) {
        case Scope::Employee:
            return QStringLiteral("p.personnelid = :key");
        case Scope::Department:
            return QStringLiteral("p.deptname = :key");
        case Scope::Everyone:
            break;
    }
    return QStringLiteral("1=1");
}

}  // namespace

Range period(const QDate& first, const QDate& last)
{
    // With first and last both 1 March, the range is 1 March 00:00 up to 2 March 00:00, so
    // 23:59:59 on 1 March is inside and midnight on 2 March is not.
    return {QDateTime(first, QTime(0, 0)), QDateTime(last.addDays(1), QTime(0, 0))};
}

QList<Kind> manualKinds()
{
    // Kinds are ordered by code, and codes and texts are both trimmed.
    db::Query q(
        QStringLiteral("SELECT typeid, type FROM ObjectType WHERE label = :l "
                       "ORDER BY typeid"));
    q.bind(QStringLiteral(":l"), QStringLiteral("shougong")).exec();
    QList<Kind> kinds;
    while (q.next())
        kinds.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    return kinds;
}

bool employeeExists(const QString& personnelid)
{
    db::Query q(QStringLiteral("SELECT 1 FROM personnel WHERE personnelid = :p"));
    // Existence is judged by whether scalar() gives a valid value for SELECT 1.
    return q.bind(QStringLiteral(":p"), personnelid).scalar().isValid();
}

int addManualPunches(Scope scope, const QString& key, const QDateTime& time, const QString& kindId)
{
    db::Connection& c = db::Connection::main();
    QString where = scopeCondition(scope);
    // A batch is for the people at work; one employee named by number may be anyone, so a
    // punch can still be corrected for someone who has just left.
    if (scope != Scope::Employee) where += QStringLiteral(" AND p.zaizhi = 0");
    // The transaction wraps one INSERT … SELECT, and rowsAffected is read before the commit.
    db::Transaction tx(c);
    // Values in a select list need their types spelled out for PostgreSQL.
    db::Query q(
        c.dialect().ddl(
            QStringLiteral("INSERT INTO kaoqinrengong(personnelid, kadateTime, beizhu) "
                           "SELECT p.personnelid, CAST(:t AS {DATETIME}), CAST(:k AS VARCHAR(50)) "
                           "FROM personnel p WHERE ") +
            where),
        c);
    q.bind(QStringLiteral(":t"), time).bind(QStringLiteral(":k"), kindId);
    // For Everyone the WHERE is only 1=1 plus the zaizhi test, so there is no :key to bind.
    if (scope != Scope::Everyone) q.bind(QStringLiteral(":key"), key);
    q.exec();
    // A number that matches no employee selects no row, so 0 is returned.
    const int added = q.rowsAffected();
    tx.commit();
    return added;
}

QList<ManualPunch> manualPunches(Scope scope, const QString& key, const Range& range)
{
    // The LEFT JOINs keep a punch whose employee row is gone or whose kind code is not in the
    // list; the missing name then reads as empty.
    QString sql = QStringLiteral(
        "SELECT r.id, r.personnelid, p.personnelname, r.kadateTime, r.beizhu, o.type "
        "FROM kaoqinrengong r "
        "LEFT JOIN personnel p ON p.personnelid = r.personnelid "
        "LEFT JOIN ObjectType o ON o.label = 'shougong' AND o.typeid = r.beizhu "
        "WHERE r.kadateTime >= :f AND r.kadateTime < :u");
    if (scope == Scope::Employee) sql += QStringLiteral(" AND r.personnelid = :key");
    // The department subquery has no zaizhi test, so the punches of employees who have left are
    // listed too.
    if (scope == Scope::Department)
        sql += QStringLiteral(
            " AND r.personnelid IN (SELECT personnelid FROM personnel "
            "WHERE deptname = :key)");
    // Sorting by time, then employee, then id gives a fixed order even for punches at the same
    // moment.
    sql += QStringLiteral(" ORDER BY r.kadateTime, r.personnelid, r.id");
    db::Query q(sql);
    q.bind(QStringLiteral(":f"), range.from).bind(QStringLiteral(":u"), range.until);
    if (scope != Scope::Everyone) q.bind(QStringLiteral(":key"), key);
    q.exec();
    QList<ManualPunch> rows;
    while (q.next()) {
        ManualPunch m;
        m.id = q.value(0).toInt();
        m.personnelid = q.value(1).toString().trimmed();
        m.personnelname = q.value(2).toString().trimmed();
        m.time = db::toDateTime(q.value(3));
        const QString text = q.value(5).toString().trimmed();
        // The kind's text is used when ObjectType matched; otherwise the raw beizhu code is shown.
        m.kind = text.isEmpty() ? q.value(4).toString().trimmed() : text;
        rows.append(m);
    }
    return rows;
}

void deleteManualPunch(int id)
{
    db::Query(QStringLiteral("DELETE FROM kaoqinrengong WHERE id = :a"))
        .bind(QStringLiteral(":a"), id)
        .exec();
}

QString sourceText(RawPunch::Source source)
{
    // Any source other than Clock is shown as 手工.
    return source == RawPunch::Clock ? QStringLiteral("卡钟") : QStringLiteral("手工");
}

QList<RawPunch> rawPunches(Scope scope, const QString& key, const Range& range)
{
    const QString who = scopeCondition(scope);
    QString clockWho = who;
    QString manualWho = who;
    // The scope condition appears once in each branch of the UNION, so its :key is renamed to
    // :key1 and :key2, just as the dates use :f1/:u1 and :f2/:u2, and every placeholder occurs
    // only once in the statement. For Everyone the condition has no :key and the renames change
    // nothing.
    clockWho.replace(QLatin1String(":key"), QLatin1String(":key1"));
    manualWho.replace(QLatin1String(":key"), QLatin1String(":key2"));
    // Clock punches reach the employee through the card number only; an empty card number is
    // nobody's card.
    db::Query q(
        QStringLiteral("SELECT 0 AS src, s.id, p.personnelid, p.personnelname, p.deptname, "
                       "s.kanumber, s.kaNO, s.kadateTime "
                       "FROM personnel p JOIN kaoqinshuju s ON p.kardNO = s.kaNO "
                       "WHERE p.kardNO <> '' AND s.kadateTime >= :f1 AND s.kadateTime < :u1 "
                       "AND %1 "
                       "UNION ALL "
                       "SELECT 1 AS src, r.id, p.personnelid, p.personnelname, p.deptname, "
                       "'', '', r.kadateTime "
                       "FROM personnel p JOIN kaoqinrengong r ON r.personnelid = p.personnelid "
                       "WHERE r.kadateTime >= :f2 AND r.kadateTime < :u2 AND %2 "
                       "ORDER BY 3, 8, 1, 2")
            .arg(clockWho, manualWho));
    q.bind(QStringLiteral(":f1"), range.from).bind(QStringLiteral(":u1"), range.until);
    q.bind(QStringLiteral(":f2"), range.from).bind(QStringLiteral(":u2"), range.until);
    if (scope != Scope::Everyone)
        q.bind(QStringLiteral(":key1"), key).bind(QStringLiteral(":key2"), key);
    q.exec();
    QList<RawPunch> rows;
    while (q.next()) {
        RawPunch r;
        // src is 0 in the clock branch and 1 in the manual branch. The sort (columns 3, 8, 1, 2:
        // personnelid, kadateTime, src, id) therefore puts a clock punch before a manual one for
        // the same employee and time.
        r.source = q.value(0).toInt() == 0 ? RawPunch::Clock : RawPunch::Manual;
        r.id = q.value(1).toInt();
        r.personnelid = q.value(2).toString().trimmed();
        r.personnelname = q.value(3).toString().trimmed();
        r.deptname = q.value(4).toString().trimmed();
        r.clock = q.value(5).toString().trimmed();
        r.card = q.value(6).toString().trimmed();
        r.time = db::toDateTime(q.value(7));
        rows.append(r);
    }
    return rows;
}

void deleteRawPunch(const RawPunch& punch)
{
    // An id alone could name a row of either table, so the punch's source picks the table.
    const QString table = punch.source == RawPunch::Clock ? QStringLiteral("kaoqinshuju")
                                                          : QStringLiteral("kaoqinrengong");
    db::Query(QStringLiteral("DELETE FROM %1 WHERE id = :a").arg(table))
        .bind(QStringLiteral(":a"), punch.id)
        .exec();
}

report::ListReport rawPunchReport(const QList<RawPunch>& rows, const QString& company,
                                  const QDate& today)
{
    report::ListReport r;
    r.title = QStringLiteral("员工考勤原始记录 ");
    // The company and the date share one header line, separated by a tab.
    r.headerLines << report::ListReport::companyLine(company) + QLatin1Char('\t') +
                         report::ListReport::dateLine(today);
    r.columns = {{QStringLiteral("员工编号"), 14}, {QStringLiteral("员工姓名"), 14},
                 {QStringLiteral("部门"), 16},     {QStringLiteral("刷卡机号"), 10},
                 {QStringLiteral("卡号"), 14},     {QStringLiteral("刷卡时间"), 22}};
    for (const RawPunch& p : rows)
        r.rows.append({p.personnelid, p.personnelname, p.deptname,
                       p.source == RawPunch::Manual ? sourceText(p.source) : p.clock, p.card,
                       p.time.toString(kTimeFormat)});
    r.footerLines << QStringLiteral("制单人：\t审核：");
    return r;
}

xlsx::Sheet rawPunchSheet(const QList<RawPunch>& rows)
{
    xlsx::Sheet s;
    s.name = QStringLiteral("考勤原始记录");
    s.columns = {{QStringLiteral("员工编号")}, {QStringLiteral("姓名")},
                 {QStringLiteral("部门")},     {QStringLiteral("刷卡机号"), ColumnKind::Count, 0},
                 {QStringLiteral("卡号")},     {QStringLiteral("刷卡时间"), ColumnKind::DateTime},
                 {QStringLiteral("来源")}};
    for (const RawPunch& p : rows) {
        // The clock becomes a number only when it parses as one; a manual punch's empty clock
        // gives an empty cell. The card stays text, and the sheet adds a seventh column, the
        // source, which the printed list lacks.
        bool isNumber = false;
        const int clock = p.clock.toInt(&isNumber);
        s.rows.append({p.personnelid, p.personnelname, p.deptname,
                       isNumber ? QVariant(clock) : QVariant(), p.card, p.time,
                       sourceText(p.source)});
    }
    return s;
}

}  // namespace punches
