#include "server/exceptionprocs.h"

#include "common/db.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace procs {

namespace {

const QString kOvertimeKinds = QStringLiteral("waiqin");
const QString kRestKinds = QStringLiteral("gongxiu");
// A run of days longer than a year is a typing error, not an exception to a schedule.
constexpr int kLongestRun = 366;
constexpr int kReasonLength = 50;
constexpr int kApproverLength = 20;

db::DbError refused(const QString& text)
{
    return db::DbError(text, db::ErrorCode::Refused);
}

QVariant nullText()
{
    return QVariant(QMetaType(QMetaType::QString));
}

// The reason as it is stored: no value stays null, a text stays text, an empty one included.
QVariant reasonValue(const QVariant& beizhu)
{
    if (!beizhu.isValid() || beizhu.isNull()) return nullText();
    QString text = beizhu.toString();
    if (text.size() > kReasonLength)
        throw refused(QStringLiteral("事由不能超过%1个字").arg(kReasonLength));
    // A null QString would reach the database as NULL; an empty reason is a text.
    if (text.isNull()) text = QStringLiteral("");
    return text;
}

// Checks that the code is one of the kinds of the list.
void checkKind(db::Connection& c, const QString& label, const QString& typeid_)
{
    if (typeid_.trimmed().isEmpty()) throw refused(QStringLiteral("请选择考勤类型"));
    db::Query q(QStringLiteral("SELECT 1 FROM ObjectType WHERE label = :l AND typeid = :t"), c);
    q.bind(QStringLiteral(":l"), label).bind(QStringLiteral(":t"), typeid_.trimmed());
    if (!q.exec().next()) throw refused(QStringLiteral("没有这种考勤类型：%1").arg(typeid_));
}

// The employees a store is for, as a condition on personnel p binding ":who".
struct Scope {
    QString condition;
    QString key;
};

Scope storeScope(db::Connection& c, int flat, const QString& personnelid)
{
    const QString key = personnelid.trimmed();
    if (flat == ForEmployee) {
        if (key.isEmpty()) throw refused(QStringLiteral("请输入员工编号"));
        db::Query q(QStringLiteral("SELECT 1 FROM personnel WHERE personnelid = :who"), c);
        if (!q.bind(QStringLiteral(":who"), key).exec().next())
            throw refused(QStringLiteral("没有这个员工：%1").arg(key));
        return {QStringLiteral("p.personnelid = :who"), key};
    }
    if (flat == ForDepartment) {
        if (key.isEmpty()) throw refused(QStringLiteral("请选择部门"));
        db::Query q(QStringLiteral("SELECT 1 FROM personnel WHERE deptname = :who"), c);
        if (!q.bind(QStringLiteral(":who"), key).exec().next())
            throw refused(QStringLiteral("该部门没有员工：%1").arg(key));
        return {QStringLiteral("p.deptname = :who"), key};
    }
    throw refused(QStringLiteral("无效的登记方式：%1").arg(flat));
}

// Nothing was stored: everyone of the scope had left before the days.
db::DbError nobodyAtWork(int flat)
{
    return refused(flat == ForEmployee ? QStringLiteral("该员工在这些日期之前已离职")
                                       : QStringLiteral("该部门在这些日期没有在职的员工"));
}

QList<int> returnedIds(db::Query& q)
{
    QList<int> ids;
    while (q.next()) ids.append(q.value(0).toInt());
    return ids;
}

// The rows of a list statement whose first column is the key; with ids, only those keys.
QList<ExceptionRow> readRows(db::Query& q, bool withApprover, const QSet<int>* ids = nullptr)
{
    QList<ExceptionRow> rows;
    while (q.next()) {
        ExceptionRow r;
        r.id = q.value(0).toInt();
        if (ids && !ids->contains(r.id)) continue;
        r.personnelid = q.value(1).toString().trimmed();
        r.personnelname = q.value(2).toString().trimmed();
        r.deptname = q.value(3).toString().trimmed();
        r.begtime = db::toDateTime(q.value(4));
        r.endtime = db::toDateTime(q.value(5));
        r.typeid_ = q.value(6).toString().trimmed();
        r.type = q.value(7).toString().trimmed();
        r.beizhu = q.value(8).toString();
        if (withApprover) r.pizhun = q.value(9).toString().trimmed();
        rows.append(r);
    }
    return rows;
}

// The list statement of a table: its rows with the employee, the department and the kind's
// text, where condition holds, by department, employee and start.
QString listStatement(const QString& table, const QString& key, bool withApprover,
                      const QString& condition)
{
    return QStringLiteral(
               "SELECT x.%2, x.personnelid, p.personnelname, p.deptname, x.begtime, x.endtime, "
               "x.typeid, o.type, x.beizhu%3 FROM %1 x "
               "LEFT JOIN personnel p ON p.personnelid = x.personnelid "
               "LEFT JOIN ObjectType o ON o.label = :label AND o.typeid = x.typeid "
               "WHERE %4 ORDER BY COALESCE(p.deptname, ''), x.personnelid, x.begtime, x.%2")
        .arg(table, key, withApprover ? QStringLiteral(", x.pizhun") : QString(), condition);
}

// The stored rows with these keys, read back as the list shows them.
QList<ExceptionRow> storedRows(db::Connection& c, const QString& table, const QString& key,
                               bool withApprover, const QString& label, const QList<int>& ids)
{
    if (ids.isEmpty()) return {};
    const auto [lo, hi] = std::minmax_element(ids.cbegin(), ids.cend());
    db::Query q(listStatement(table, key, withApprover,
                              QStringLiteral("x.%1 >= :lo AND x.%1 <= :hi").arg(key)),
                c);
    q.bind(QStringLiteral(":label"), label)
        .bind(QStringLiteral(":lo"), *lo)
        .bind(QStringLiteral(":hi"), *hi)
        .exec();
    // Another workstation may have stored rows between ours: only ours are returned.
    const QSet<int> ours(ids.cbegin(), ids.cend());
    return readRows(q, withApprover, &ours);
}

// The rows of the kind and department (all when empty) whose condition on the period holds.
QList<ExceptionRow> listed(db::Connection& c, const QString& table, const QString& key,
                           bool withApprover, const QString& label, const QString& typeid_,
                           const QString& period, const QDate& first, const QDate& last,
                           const QString& dept)
{
    QString condition = QStringLiteral("x.typeid = :kind AND ") + period;
    const QString deptName = dept.trimmed();
    if (!deptName.isEmpty()) condition += QStringLiteral(" AND p.deptname = :dept");
    db::Query q(listStatement(table, key, withApprover, condition), c);
    q.bind(QStringLiteral(":label"), label)
        .bind(QStringLiteral(":kind"), typeid_.trimmed())
        .bind(QStringLiteral(":from"), first.startOfDay())
        .bind(QStringLiteral(":until"), last.addDays(1).startOfDay());
    if (!deptName.isEmpty()) q.bind(QStringLiteral(":dept"), deptName);
    q.exec();
    return readRows(q, withApprover);
}

// Employees who have left get rows only up to their leaving day, and none when it is not known;
// day <= lizhidate holds on the leaving day itself on both engines.
QString atWorkOn(const QString& day)
{
    return QStringLiteral("(p.zaizhi = 0 OR (p.lizhidate IS NOT NULL AND %1 <= p.lizhidate))")
        .arg(day);
}

QDateTime onDay(const QDate& day, const QTime& time)
{
    return QDateTime(day, time);
}

// The end of a period that starts on day at from: the next day when it is not after the start.
QDateTime endOn(const QDate& day, const QTime& from, const QTime& to)
{
    return to <= from ? onDay(day.addDays(1), to) : onDay(day, to);
}

}  // namespace

QList<ExceptionRow> SP_jiaban(db::Connection& c, int flat, const QString& typeid_,
                              const QDateTime& Pday, const QDateTime& begtime,
                              const QDateTime& endtime, const QString& personnelid,
                              const QVariant& beizhu, int days)
{
    if (flat == ListOnly) {
        if (!begtime.isValid() || !endtime.isValid())
            throw refused(QStringLiteral("请输入查询日期"));
        checkKind(c, kOvertimeKinds, typeid_);
        return listed(c, QStringLiteral("jiaban"), QStringLiteral("ID"), false, kOvertimeKinds,
                      typeid_, QStringLiteral("x.begtime >= :from AND x.begtime < :until"),
                      begtime.date(), endtime.date(), personnelid);
    }
    if (flat != ForEmployee && flat != ForDepartment)
        throw refused(QStringLiteral("无效的登记方式：%1").arg(flat));
    if (days < 1) throw refused(QStringLiteral("持续天数至少为1天"));
    if (days > kLongestRun) throw refused(QStringLiteral("持续天数不能超过%1天").arg(kLongestRun));
    if (!Pday.isValid()) throw refused(QStringLiteral("请输入日期"));
    if (!begtime.isValid() || !endtime.isValid())
        throw refused(QStringLiteral("请输入起点和终点时间"));
    const QVariant reason = reasonValue(beizhu);

    db::Transaction tx(c);
    checkKind(c, kOvertimeKinds, typeid_);
    const Scope scope = storeScope(c, flat, personnelid);

    // The days as a list of values that the one insert joins to the employees.
    const QTime from = begtime.time();
    const QTime to = endtime.time();
    QStringList values;
    for (int i = 0; i < days; ++i)
        values << QStringLiteral(
                      "(CAST(:d%1 AS {DATE}), CAST(:b%1 AS {DATETIME}), CAST(:e%1 AS "
                      "{DATETIME}))")
                      .arg(i);
    db::Query insert(
        c.dialect().ddl(
            QStringLiteral("WITH d(pday, begtime, endtime) AS (VALUES %1) "
                           "INSERT INTO jiaban(personnelid, begtime, endtime, typeid, beizhu) "
                           "SELECT p.personnelid, d.begtime, d.endtime, CAST(:kind AS "
                           "VARCHAR(20)), CAST(:reason AS VARCHAR(50)) FROM personnel p, d "
                           "WHERE %2 AND %3 RETURNING ID")
                .arg(values.join(QLatin1Char(',')), scope.condition,
                     atWorkOn(QStringLiteral("d.pday")))),
        c);
    for (int i = 0; i < days; ++i) {
        const QDate day = Pday.date().addDays(i);
        insert.bind(QStringLiteral(":d%1").arg(i), day)
            .bind(QStringLiteral(":b%1").arg(i), onDay(day, from))
            .bind(QStringLiteral(":e%1").arg(i), endOn(day, from, to));
    }
    insert.bind(QStringLiteral(":kind"), typeid_.trimmed())
        .bind(QStringLiteral(":reason"), reason)
        .bind(QStringLiteral(":who"), scope.key)
        .exec();
    const QList<int> ids = returnedIds(insert);
    if (ids.isEmpty()) throw nobodyAtWork(flat);
    QList<ExceptionRow> rows =
        storedRows(c, QStringLiteral("jiaban"), QStringLiteral("ID"), false, kOvertimeKinds, ids);
    tx.commit();
    return rows;
}

QList<ExceptionRow> SP_tinggong(db::Connection& c, int flat, const QString& typeid_,
                                const QDateTime& begdate, const QDateTime& enddate,
                                const QDateTime& begtime, const QDateTime& endtime,
                                const QString& personnelid, const QString& pizhunman,
                                const QVariant& beizhu)
{
    if (!begdate.isValid() || !enddate.isValid()) throw refused(QStringLiteral("请输入日期"));
    if (flat == ListOnly) {
        checkKind(c, kRestKinds, typeid_);
        return listed(c, QStringLiteral("tinggong"), QStringLiteral("pID"), true, kRestKinds,
                      typeid_, QStringLiteral("x.begtime < :until AND x.endtime >= :from"),
                      begdate.date(), enddate.date(), personnelid);
    }
    if (flat != ForEmployee && flat != ForDepartment)
        throw refused(QStringLiteral("无效的登记方式：%1").arg(flat));
    if (enddate.date() < begdate.date()) throw refused(QStringLiteral("终止日期不能早于开始日期"));
    if (!begtime.isValid() || !endtime.isValid())
        throw refused(QStringLiteral("请输入开始和终止时间"));
    if (pizhunman.size() > kApproverLength)
        throw refused(QStringLiteral("批准人不能超过%1个字").arg(kApproverLength));
    const QVariant reason = reasonValue(beizhu);

    db::Transaction tx(c);
    checkKind(c, kRestKinds, typeid_);
    const Scope scope = storeScope(c, flat, personnelid);
    db::Query insert(
        c.dialect().ddl(
            QStringLiteral("INSERT INTO tinggong(personnelid, begtime, endtime, typeid, beizhu, "
                           "pizhun) SELECT p.personnelid, CAST(:b AS {DATETIME}), CAST(:e AS "
                           "{DATETIME}), CAST(:kind AS VARCHAR(20)), CAST(:reason AS "
                           "VARCHAR(50)), CAST(:approver AS VARCHAR(20)) FROM personnel p "
                           "WHERE %1 AND %2 RETURNING pID")
                .arg(scope.condition, atWorkOn(QStringLiteral("CAST(:first AS {DATE})")))),
        c);
    insert.bind(QStringLiteral(":b"), onDay(begdate.date(), begtime.time()))
        .bind(QStringLiteral(":e"), onDay(enddate.date(), endtime.time()))
        .bind(QStringLiteral(":kind"), typeid_.trimmed())
        .bind(QStringLiteral(":reason"), reason)
        .bind(QStringLiteral(":approver"), pizhunman)
        .bind(QStringLiteral(":first"), begdate.date())
        .bind(QStringLiteral(":who"), scope.key)
        .exec();
    const QList<int> ids = returnedIds(insert);
    if (ids.isEmpty()) throw nobodyAtWork(flat);
    QList<ExceptionRow> rows =
        storedRows(c, QStringLiteral("tinggong"), QStringLiteral("pID"), true, kRestKinds, ids);
    tx.commit();
    return rows;
}

}  // namespace procs
