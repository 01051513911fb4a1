// The logistics part of the demo: two outside workshops with outsourced and returned documents
// for the orders under way, the finished orders put into the warehouse and shipped (the last
// shipments inside the current accounting period, so the shipment statistics open with rows), one
// order approved, and one order under way due inside the period.

#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/money.h"
#include "server/demodata.h"
#include "server/documentprocs.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace demo {

namespace {

using procs::BreakdownCell;
using procs::DocKind;

QVariant at(const QDate& day)
{
    return QDateTime(day, QTime(0, 0));
}

// A day of the current period, daysBack before today, never on or before its start day.
QDate periodDay(const Period& current, int daysBack)
{
    const QDate day = QDate::currentDate().addDays(-daysBack);
    return day > current.start ? day : current.start.addDays(1);
}

struct OrderFacts {
    QString name;
    QVariant kid;
    qint64 total = 0;
};

OrderFacts orderFacts(db::Connection& c, const QString& makeid)
{
    db::Query q(QStringLiteral("SELECT makeidname, kid, makeidtotal FROM zhdan WHERE makeid=:m"),
                c);
    q.bind(QStringLiteral(":m"), makeid).exec();
    OrderFacts facts;
    if (q.next()) facts = {q.value(0).toString(), q.value(1), q.value(2).toLongLong()};
    return facts;
}

// pieces of the order's own colour and size breakdown, cell by cell in its order, after the
// first skip pieces: successive partial documents take successive cells.
QList<BreakdownCell> cellsOf(db::Connection& c, const QString& makeid, qint64 pieces,
                             qint64 skip = 0)
{
    db::Query q(
        QStringLiteral("SELECT color, ma, acount FROM zhdanmx WHERE makeid=:m ORDER BY color, ma"),
        c);
    q.bind(QStringLiteral(":m"), makeid).exec();
    QList<BreakdownCell> cells;
    while (q.next() && pieces > 0) {
        qint64 inCell = q.value(2).toLongLong();
        const qint64 skipped = std::min(skip, inCell);
        skip -= skipped;
        inCell -= skipped;
        const qint64 taken = std::min(pieces, inCell);
        if (taken <= 0) continue;
        cells.append({q.value(0).toString(), q.value(1).toString(), taken});
        pieces -= taken;
    }
    return cells;
}

int customerId(db::Connection& c, const QString& name)
{
    db::Query q(QStringLiteral("SELECT custid FROM customer WHERE customer=:c"), c);
    q.bind(QStringLiteral(":c"), name).exec();
    return q.next() ? q.value(0).toInt() : 0;
}

void workshops(db::Connection& c)
{
    db::Query(
        QStringLiteral("INSERT INTO customer(customer, telphone, mobile, address, man) VALUES "
                       "(:a1, :t1, :m1, :d1, :n1), (:a2, :t2, :m2, :d2, :n2)"),
        c)
        .bind(QStringLiteral(":a1"), QStringLiteral("虎门车缝加工厂"))
        .bind(QStringLiteral(":t1"), QStringLiteral("0769-8512 3366"))
        .bind(QStringLiteral(":m1"), QStringLiteral("13631198820"))
        .bind(QStringLiteral(":d1"), QStringLiteral("东莞市虎门镇银龙路 21 号"))
        .bind(QStringLiteral(":n1"), QStringLiteral("黄老板"))
        .bind(QStringLiteral(":a2"), QStringLiteral("石龙绣花厂"))
        .bind(QStringLiteral(":t2"), QStringLiteral("0769-8618 0452"))
        .bind(QStringLiteral(":m2"), QStringLiteral("13580862217"))
        .bind(QStringLiteral(":d2"), QStringLiteral("东莞市石龙镇兴龙路 7 号"))
        .bind(QStringLiteral(":n2"), QStringLiteral("李小姐"))
        .exec();
}

// Pieces sent out (kind Outsource) or received back (Return), with their breakdown.
void outsideWork(db::Connection& c, DocKind kind, const QString& makeid, qint64 pieces, qint64 skip,
                 const QDate& day, const QString& workshop, const char* price, const char* typeId)
{
    const OrderFacts order = orderFacts(c, makeid);
    const QString number = procs::getNumbercode(c, procs::prefixOf(kind), day);
    procs::saveBreakdown(c, kind, makeid, number, cellsOf(c, makeid, pieces, skip));
    const Money unit = Money::fromString(QString::fromLatin1(price));
    const bool out = kind == DocKind::Outsource;
    db::Query q(out ? QStringLiteral("INSERT INTO wfdan(sysdan, makeid, makeidname, makeidtotal, "
                                     "makedate, custid, price, typeid, kid, zonge) VALUES(:s, :m, "
                                     ":n, :t, :d, :c, :p, :y, :k, :z)")
                    : QStringLiteral("INSERT INTO wfbdan(sysdan, makeid, makeidname, makeidtotal, "
                                     "makedate, custid, saledate, price, typeid, kid) VALUES(:s, "
                                     ":m, :n, :t, :d, :c, :e, :p, :y, :k)"),
                c);
    q.bind(QStringLiteral(":s"), number)
        .bind(QStringLiteral(":m"), makeid)
        .bind(QStringLiteral(":n"), order.name)
        .bind(QStringLiteral(":t"), QVariant(pieces))
        .bind(QStringLiteral(":d"), at(day))
        .bind(QStringLiteral(":c"), customerId(c, workshop))
        .bind(QStringLiteral(":p"), unit.storageText())
        .bind(QStringLiteral(":y"), QString::fromLatin1(typeId))
        .bind(QStringLiteral(":k"), order.kid);
    if (out)
        q.bind(QStringLiteral(":z"), (unit * pieces).roundedToCents().storageText());
    else
        q.bind(QStringLiteral(":e"), at(day));
    q.exec();
}

void stored(db::Connection& c, const QString& makeid, const QDate& day)
{
    const OrderFacts order = orderFacts(c, makeid);
    const QString number = procs::getNumbercode(c, procs::prefixOf(DocKind::Store), day);
    procs::saveBreakdown(c, DocKind::Store, makeid, number, cellsOf(c, makeid, order.total));
    db::Query(QStringLiteral("INSERT INTO store(sysdan, makeid, acount, makedate, handle, beizhu) "
                             "VALUES(:s, :m, :a, :d, :h, :b)"),
              c)
        .bind(QStringLiteral(":s"), number)
        .bind(QStringLiteral(":m"), makeid)
        .bind(QStringLiteral(":a"), QVariant(order.total))
        .bind(QStringLiteral(":d"), at(day))
        .bind(QStringLiteral(":h"), QStringLiteral("仓管 周敏"))
        .bind(QStringLiteral(":b"), QStringLiteral("整单入库"))
        .exec();
}

void shipped(db::Connection& c, const QString& makeid, qint64 pieces, qint64 skip, const QDate& day)
{
    const QString number = procs::getNumbercode(c, procs::prefixOf(DocKind::Shipment), day);
    procs::saveBreakdown(c, DocKind::Shipment, makeid, number, cellsOf(c, makeid, pieces, skip));
    db::Query(QStringLiteral("INSERT INTO salecloth(sysdan, makeid, sales, saledate, man, beizhu) "
                             "VALUES(:s, :m, :a, :d, :h, :b)"),
              c)
        .bind(QStringLiteral(":s"), number)
        .bind(QStringLiteral(":m"), makeid)
        .bind(QStringLiteral(":a"), QVariant(pieces))
        .bind(QStringLiteral(":d"), at(day))
        .bind(QStringLiteral(":h"), QStringLiteral("跟单 何洁"))
        .bind(QStringLiteral(":b"), skip > 0 ? QStringLiteral("尾货") : QStringLiteral("大货"))
        .exec();
}

}  // namespace

void logistics(db::Connection& c)
{
    const int closing =
        db::Query(QStringLiteral("SELECT setdate FROM sysInfo LIMIT 1"), c).scalar().toInt();
    const Period current =
        accountingPeriodFor(closing >= 1 && closing <= 31 ? closing : 25, QDate::currentDate());
    const QDate today = QDate::currentDate();
    db::Transaction tx(c);
    workshops(c);

    // The trousers' sewing of 40 pieces goes to 虎门, half of it back; the shirts' 60 pieces of
    // embroidery go to 石龙 and all come back.
    const QString trousers = QStringLiteral("XK2601");
    const QString shirts = QStringLiteral("SH2601");
    outsideWork(c, DocKind::Outsource, trousers, 40, 0, periodDay(current, 8),
                QStringLiteral("虎门车缝加工厂"), "3.50", "2");
    outsideWork(c, DocKind::Return, trousers, 20, 0, periodDay(current, 3),
                QStringLiteral("虎门车缝加工厂"), "3.50", "2");
    outsideWork(c, DocKind::Outsource, shirts, 60, 0, periodDay(current, 9),
                QStringLiteral("石龙绣花厂"), "1.20", "5");
    outsideWork(c, DocKind::Return, shirts, 60, 0, periodDay(current, 4),
                QStringLiteral("石龙绣花厂"), "1.20", "5");

    // The orders finished before the current period: stored in full two days before their
    // shipping day; the trousers and shirts leave in two shipments, the last one inside the
    // current period, the T-shirts in one.
    for (const char* makeid : {"SH2512", "XK2512", "TX2512"}) {
        const QString order = QString::fromLatin1(makeid);
        const qint64 total = orderFacts(c, order).total;
        db::Query due(QStringLiteral("SELECT saledate FROM zhdan WHERE makeid=:m"), c);
        const QDate shipDay = db::toDate(due.bind(QStringLiteral(":m"), order).scalar());
        stored(c, order, shipDay.addDays(-2));
        const qint64 late = order.startsWith(QLatin1String("TX")) ? 0 : 30;
        shipped(c, order, total - late, 0, shipDay);
        if (late > 0) shipped(c, order, late, total - late, periodDay(current, 2));
    }
    procs::setApproved(c, QStringLiteral("SH2512"), true);

    // The T-shirts under way are due inside the current period.
    const QDate due = std::max(today, std::min(today.addDays(20), current.end.addDays(-1)));
    db::Query(QStringLiteral("UPDATE zhdan SET saledate=:d WHERE makeid=:m"), c)
        .bind(QStringLiteral(":d"), due)
        .bind(QStringLiteral(":m"), QStringLiteral("TX2601"))
        .exec();
    tx.commit();
}

}  // namespace demo
