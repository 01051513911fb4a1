// The demo factory's production under way: every order dated within the current accounting
// period (so that 生产监控 lists them when it opens), the trousers' first lot collected by coupon
// on every process, their 开后袋 far behind the rest, and the jacket's first processes keyed by
// hand before any lot is cut.

#include "common/accountingperiod.h"
#include "common/db.h"
#include "server/demodata.h"
#include "server/progressprocs.h"

#include <QDate>

namespace demo {

namespace {

// The employees who collect for a stage: cutters, sewers, finishers (numbers from, count).
std::pair<int, int> crewOf(procs::Stage stage)
{
    switch (stage) {
        case procs::Stage::Cutting:
            return {1001, 8};
        case procs::Stage::Sewing:
            return {1009, 40};
        case procs::Stage::Inspection:
        case procs::Stage::Packing:
            break;
    }
    return {1049, 12};
}

struct ProcessRow {
    int workid;
    QString workname;
};

QList<ProcessRow> processesOf(db::Connection& c, const QString& makeid)
{
    db::Query q(
        QStringLiteral("SELECT workid, workname FROM workname WHERE makeid=:m ORDER BY workid"), c);
    q.bind(QStringLiteral(":m"), makeid).exec();
    QList<ProcessRow> rows;
    while (q.next()) rows.append({q.value(0).toInt(), q.value(1).toString()});
    return rows;
}

// A day of the current period up to today: the records fall after the closed month.
QDate collectionDay(const Period& current, int daysBack)
{
    const QDate day = QDate::currentDate().addDays(-daysBack);
    return day > current.start ? day : current.start.addDays(1);
}

// Orders under way dated before the current period move to its first day; orders shipped
// before it stay where they are.
void ordersInPeriod(db::Connection& c, const Period& current)
{
    db::Query(QStringLiteral("UPDATE zhdan SET makedate=:s WHERE makedate < :t AND saledate >= :u"),
              c)
        .bind(QStringLiteral(":s"), current.start)
        .bind(QStringLiteral(":t"), current.start)
        .bind(QStringLiteral(":u"), current.start)
        .exec();
}

// XK2601's first lot: the coupons of bundles up to `bundles` collected, per process, each bundle
// by an employee of the process's stage. The lot's first coupon stays for the desk to scan.
void collectLot(db::Connection& c, const Period& current)
{
    const QString makeid = QStringLiteral("XK2601");
    const QString firstCoupon =
        db::Query(QStringLiteral("SELECT MIN(barcode) FROM printout WHERE makeid=:m"), c)
            .bind(QStringLiteral(":m"), makeid)
            .scalar()
            .toString();
    const QList<ProcessRow> processes = processesOf(c, makeid);
    for (const ProcessRow& p : processes) {
        const procs::Stage stage = procs::processStage(p.workname);
        // 开后袋 is behind: three bundles; inspection and packing have the first ten.
        int bundles = 16;
        if (p.workname == QStringLiteral("开后袋"))
            bundles = 3;
        else if (stage == procs::Stage::Inspection || stage == procs::Stage::Packing)
            bundles = 10;
        const auto [firstEmployee, crew] = crewOf(stage);
        db::Query(
            QStringLiteral(
                "INSERT INTO countmakeid(personnelname, barcode, personnelid, makeid, workid, "
                "workname, price, amount, makedate, deptname) SELECT e.personnelname, o.barcode, "
                "e.personnelid, o.makeid, o.workid, w.workname, w.price, o.amount, :d, e.deptname "
                "FROM printout o JOIN workname w ON w.makeid = o.makeid AND w.workid = o.workid "
                "JOIN personnel e ON e.personnelid = CAST(o.zhahao % :n + :f AS VARCHAR(20)) "
                "WHERE o.makeid = :m AND o.bed = 1 AND o.workid = :w AND o.zhahao <= :b AND "
                "o.barcode <> :first"),
            c)
            .bind(QStringLiteral(":d"), collectionDay(current, p.workid % 4))
            .bind(QStringLiteral(":n"), crew)
            .bind(QStringLiteral(":f"), firstEmployee)
            .bind(QStringLiteral(":m"), makeid)
            .bind(QStringLiteral(":w"), p.workid)
            .bind(QStringLiteral(":b"), bundles)
            .bind(QStringLiteral(":first"), firstCoupon)
            .exec();
    }
}

// JK2601 is not cut yet: its cutters and first sewers keyed their pieces by hand.
void keyedByHand(db::Connection& c, const Period& current)
{
    const struct {
        int workid;
        const char* personnelid;
        int amount;
        int daysBack;
    } records[] = {
        {1, "1002", 120, 3}, {1, "1003", 100, 2}, {2, "1004", 150, 2}, {2, "1005", 60, 1},
        {3, "1012", 90, 1},  {3, "1013", 80, 0},  {4, "1020", 45, 0},  {5, "1021", 30, 0},
    };
    for (const auto& r : records)
        db::Query(
            QStringLiteral(
                "INSERT INTO countmakeid(personnelname, personnelid, makeid, workid, workname, "
                "price, amount, makedate, deptname) SELECT e.personnelname, e.personnelid, "
                "w.makeid, w.workid, w.workname, w.price, :a, :d, e.deptname FROM workname w "
                "JOIN personnel e ON e.personnelid = :p WHERE w.makeid = :m AND w.workid = :w"),
            c)
            .bind(QStringLiteral(":a"), r.amount)
            .bind(QStringLiteral(":d"), collectionDay(current, r.daysBack))
            .bind(QStringLiteral(":p"), QString::fromLatin1(r.personnelid))
            .bind(QStringLiteral(":m"), QStringLiteral("JK2601"))
            .bind(QStringLiteral(":w"), r.workid)
            .exec();
}

}  // namespace

void production(db::Connection& c)
{
    const int closing =
        db::Query(QStringLiteral("SELECT setdate FROM sysInfo LIMIT 1"), c).scalar().toInt();
    const Period current =
        accountingPeriodFor(closing >= 1 && closing <= 31 ? closing : 25, QDate::currentDate());
    db::Transaction tx(c);
    ordersInPeriod(c, current);
    collectLot(c, current);
    keyedByHand(c, current);
    tx.commit();
}

}  // namespace demo
