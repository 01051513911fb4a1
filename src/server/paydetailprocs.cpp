#include "server/paydetailprocs.h"

#include "common/db.h"
#include "server/payperiod.h"

namespace procs {

namespace {

// The period asked for: the accounting period of year and month when both are given, else the
// two dates.
Period chosenPeriod(const QDate& beg, const QDate& end, std::optional<int> year,
                    std::optional<int> month)
{
    if (year.has_value() != month.has_value())
        throw db::DbError(QStringLiteral("请同时输入年份和月份"), db::ErrorCode::Refused);
    if (year) return AccountingPeriodOfMonth(*year, *month);
    return Period{beg, end};
}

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
    return pieceLines(c, chosenPeriod(beg, end, year, month), personid);
}

QList<PieceLine> personwage(db::Connection& c, const QDate& beg, const QDate& end,
                            const QString& personid, std::optional<int> year,
                            std::optional<int> month)
{
    return pieceLines(c, chosenPeriod(beg, end, year, month), personid);
}

QList<PieceLine> sp_fpdetail(db::Connection& c, const QDate& begtime, const QDate& endtime,
                             const QString& personnelid)
{
    return pieceLines(c, Period{begtime, endtime}, personnelid);
}

}  // namespace procs
