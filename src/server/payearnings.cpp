/*
 * Builds each employee's pay-period earnings with a single SQL statement over personnel, chosen by
 * scope. Each row carries two correlated subquery sums, one over piece-rate records in countmakeid
 * and one over hourly work in workertime. Both sums are taken as integer ten-thousandths through
 * moneyUnitsSql and turned back into Money, so adding up many records never drifts.
 */
#include "server/payearnings.h"

#include "common/db.h"
#include "server/payperiod.h"

namespace procs {

QList<Earning> periodEarnings(db::Connection& c, const Period& period, EarningScope scope,
                              const QString& deptname)
{
    const PayDays days = payDays(period);
    // The filter text is spliced into the statement. Only the Department case adds a placeholder,
    // which is why :d is bound separately below.
    const QString filter =
        scope == EarningScope::ChosenDepartments
            ? QStringLiteral("p.deptname IN (SELECT trim(deptname) FROM temptmd)")
        : scope == EarningScope::Department ? QStringLiteral("p.deptname = :d")
                                            : QStringLiteral("1 = 1");
    // Driven by the employees: each sum is one range of an index that holds the amounts.
    db::Query q(
        QStringLiteral(
            "SELECT p.personnelid, p.personnelname, p.deptname, p.type, p.zhiweiid, p.zaizhi, "
            "p.lizhidate, (SELECT SUM(%1 * m.amount) FROM countmakeid m WHERE m.personnelid = "
            "p.personnelid AND m.makedate > :s AND m.makedate <= :e) AS piece, (SELECT SUM(%2) "
            "FROM workertime w WHERE w.personnelid = p.personnelid AND w.sintime >= :f AND "
            "w.sintime < :u) AS hourly FROM personnel p WHERE %3 ORDER BY p.deptname, "
            "p.personnelid")
            .arg(moneyUnitsSql(QStringLiteral("m.price")), moneyUnitsSql(QStringLiteral("w.total")),
                 filter),
        c);
    // Piece records are compared by date, with the start excluded and the end included. Hourly
    // records are compared by date-time, from the first pay day's midnight up to the midnight
    // after the end day.
    q.bind(QStringLiteral(":s"), period.start)
        .bind(QStringLiteral(":e"), period.end)
        .bind(QStringLiteral(":f"), days.from())
        .bind(QStringLiteral(":u"), days.until());
    if (scope == EarningScope::Department) q.bind(QStringLiteral(":d"), deptname.trimmed());
    q.exec();
    QList<Earning> out;
    while (q.next()) {
        Earning e;
        e.personnelid = q.value(0).toString();
        e.personnelname = q.value(1).toString();
        e.deptname = q.value(2).toString();
        e.type = q.value(3).toString();
        e.zhiweiid = q.value(4).toInt();
        e.left = q.value(5).toInt() != 0;
        e.lizhidate = db::toDate(q.value(6));
        // A NULL sum means no record of that kind, which stays nullopt rather than zero.
        if (!q.value(7).isNull()) e.piece = Money::fromUnits(q.value(7).toLongLong());
        if (!q.value(8).isNull()) e.hourly = Money::fromUnits(q.value(8).toLongLong());
        out.append(std::move(e));
    }
    return out;
}

}  // namespace procs
