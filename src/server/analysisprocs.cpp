/*
 * Server-side report procedures over the production tables: orders (zhdan), process lists
 * (workname), collected piece records (countmakeid), shipments (salecloth), stock (store), cutting
 * (printmakeid) and outsourcing (wfdan). Each public procedure opens a read transaction, runs
 * grouped SQL, and turns NULL sums into zero through pieces. It then sorts the rows in C++, so the
 * order does not depend on either engine's collation. Inclusive date ranges become half-open ones
 * by binding the day after the end. sp_zhdanfenxi instead binds the end day as given, which
 * excludes it. orderOutput, orderHeaders, perOrder and figure are shared by several procedures,
 * and they run inside their caller's transaction.
 */
#include "server/analysisprocs.h"

#include "common/db.h"
#include "server/payperiod.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <map>

namespace procs {

namespace {

// Piece counts and sums of pieces: NULL (nothing summed) reads as 0.
qint64 pieces(const QVariant& value)
{
    // Non-numeric values also come out as 0, because QVariant::toLongLong returns 0 when
    // conversion fails.
    return value.isNull() ? 0 : value.toLongLong();
}

// A price per piece: money ÷ quantity, half up (away from zero) to 4 places; none without a
// quantity.
std::optional<Money> perPiece(Money money, qint64 quantity)
{
    // Zero pieces means "no price" rather than a division by zero.
    if (quantity == 0) return std::nullopt;
    const qint64 units = money.units();
    // Worked through in units: 10/4 gives whole 2 and rest 2, and 2·2 ≥ 4, so the result is 3. For
    // −10/4 it is whole −2, rest −2, twice 4 ≥ 4, and the signs differ, so −3. For 9/4 it is whole
    // 2, rest 1, and 2 < 4, so it stays 2.
    qint64 whole = units / quantity;
    const qint64 rest = units % quantity;
    // |2·rest| ≥ |quantity| rounds away from zero; the remainder's sign is the quotient's.
    const qint64 twice = rest < 0 ? -2 * rest : 2 * rest;
    const qint64 magnitude = quantity < 0 ? -quantity : quantity;
    if (twice >= magnitude) whole += ((units < 0) != (quantity < 0)) ? -1 : 1;
    return Money::fromUnits(whole);
}

// The order's price, none when it has none.
std::optional<Money> optionalMoney(const QVariant& value)
{
    // A blank text price also counts as none, so it never turns into a zero price.
    if (value.isNull() || value.toString().trimmed().isEmpty()) return std::nullopt;
    return Money::fromVariant(value);
}

// Shipments, order dates and other date-time columns are compared with days: ">= day" takes the
// day from its midnight, "< day" stops before it, on both engines.

// Pieces required, collected to date and collected in the period, per order with records from
// `from` to `to` (both included).
//
// Collected to date = all the order's pieces (summed from the covering process index, one seek
// per order, without reading the records) less those dated after the period. One pass over the
// records from the period's start on, through the date index, gives both the period's pieces and
// the later ones: for the current period that is about the period's records. The far upper bound
// makes SQLite take the date index for that range rather than read every record in order-number
// order.
QList<OrderOutput> orderOutput(db::Connection& c, const QDate& from, const QDate& to)
{
    db::Transaction tx(c, db::Transaction::Reads);
    // CTE o keeps orders with at least one record in the period (HAVING). For each it splits the
    // records from the period's start on into "period" (before until) and "later". req sums each
    // process's maketotal, falling back to the order total and then to 0. total sums every record
    // of the order. For example, 100 pieces in all, 30 of them in the period and 10 after it,
    // gives period 30 and collected-to-date 90.
    db::Query q(
        QStringLiteral(
            "WITH o AS (SELECT makeid, "
            "SUM(CASE WHEN makedate < :e1 THEN amount ELSE 0 END) AS period, "
            "SUM(CASE WHEN makedate < :e2 THEN 0 ELSE amount END) AS later FROM countmakeid "
            "WHERE makedate >= :b AND makedate < :far GROUP BY makeid "
            "HAVING MIN(makedate) < :e3), "
            "req AS (SELECT w.makeid, SUM(COALESCE(w.maketotal, z.makeidtotal, 0)) AS req "
            "FROM workname w JOIN o ON o.makeid = w.makeid "
            "LEFT JOIN zhdan z ON z.makeid = w.makeid GROUP BY w.makeid), "
            "total AS (SELECT makeid, SUM(amount) AS done FROM countmakeid "
            "WHERE makeid IN (SELECT makeid FROM o) GROUP BY makeid) "
            "SELECT o.makeid, z.makeidname, req.req, total.done - o.later, o.period FROM o "
            "LEFT JOIN zhdan z ON z.makeid = o.makeid LEFT JOIN req ON req.makeid = o.makeid "
            "LEFT JOIN total ON total.makeid = o.makeid"),
        c);
    // The day after `to`, so the "< until" comparisons take in the whole of `to`.
    const QDate until = to.addDays(1);
    // The same day is bound under three names, one for each place it appears in the statement.
    q.bind(QStringLiteral(":e1"), until)
        .bind(QStringLiteral(":e2"), until)
        .bind(QStringLiteral(":b"), from)
        .bind(QStringLiteral(":far"), QDate(9999, 12, 31))
        .bind(QStringLiteral(":e3"), until)
        .exec();
    QList<OrderOutput> rows;
    while (q.next()) {
        OrderOutput o;
        o.makeid = q.value(0).toString();
        o.makeidname = q.value(1).toString();
        // Required, to date and period map to totalwork, wancheng and worktotal. An order with no
        // process list gets a NULL req, which reads as 0.
        o.totalwork = pieces(q.value(2));
        o.wancheng = pieces(q.value(3));
        o.worktotal = pieces(q.value(4));
        rows << o;
    }
    tx.commit();
    // By order number, the same on both engines whatever their collations.
    std::sort(rows.begin(), rows.end(),
              [](const OrderOutput& a, const OrderOutput& b) { return a.makeid < b.makeid; });
    return rows;
}

// An order's header as the follow-up and cost lists show it.
struct OrderHeader {
    QString makeid;
    QString kuangname;
    QString customer;
    QDate makeiddate;
    QDate enddate;
    qint64 makeidtotal = 0;
    // Empty when the order's price column is NULL or blank; makeidmoney then stays at its default.
    std::optional<Money> price;
    Money makeidmoney;  // makeidtotal × price, to the cent
};

// Every order, newest first (orders without a date last), then by number downwards.
QList<OrderHeader> orderHeaders(db::Connection& c)
{
    // The display name comes from colortitle when the order's kid matches one, and otherwise from
    // the order's own name. An unmatched customer reads as empty text.
    db::Query q(
        QStringLiteral("SELECT z.makeid, COALESCE(ct.kuangname, z.makeidname), cu.customer, "
                       "z.makedate, z.saledate, z.makeidtotal, z.price FROM zhdan z "
                       "LEFT JOIN colortitle ct ON ct.kid = z.kid "
                       "LEFT JOIN customer cu ON cu.custid = z.custid"),
        c);
    q.exec();
    QList<OrderHeader> orders;
    while (q.next()) {
        OrderHeader o;
        o.makeid = q.value(0).toString();
        o.kuangname = q.value(1).toString();
        o.customer = q.value(2).toString();
        o.makeiddate = db::toDate(q.value(3));
        o.enddate = db::toDate(q.value(4));
        o.makeidtotal = pieces(q.value(5));
        o.price = optionalMoney(q.value(6));
        if (o.price) o.makeidmoney = (*o.price * o.makeidtotal).roundedToCents();
        orders << o;
    }
    // Dated orders come before undated ones, newer dates first; ties fall to makeid in descending
    // order.
    std::sort(orders.begin(), orders.end(), [](const OrderHeader& a, const OrderHeader& b) {
        if (a.makeiddate.isValid() != b.makeiddate.isValid()) return a.makeiddate.isValid();
        if (a.makeiddate != b.makeiddate) return a.makeiddate > b.makeiddate;
        return a.makeid > b.makeid;
    });
    return orders;
}

// One grouped figure per order: makeid in column 0, the figures after it.
QHash<QString, QVariantList> perOrder(db::Connection& c, const QString& sql, int figures)
{
    // The caller passes the whole statement. Column 0 must be makeid, followed by `figures` value
    // columns.
    db::Query q(sql, c);
    q.exec();
    QHash<QString, QVariantList> byOrder;
    while (q.next()) {
        QVariantList values;
        for (int i = 1; i <= figures; ++i) values << q.value(i);
        // A repeated makeid overwrites the earlier entry, so the statement is expected to group by
        // makeid.
        byOrder.insert(q.value(0).toString(), values);
    }
    return byOrder;
}

qint64 figure(const QHash<QString, QVariantList>& byOrder, const QString& makeid, int index = 0)
{
    const auto it = byOrder.constFind(makeid);
    // An order absent from the map, or with a NULL figure, gives 0. `index` must be below the
    // `figures` count the map was built with.
    return it == byOrder.cend() ? 0 : pieces(it->at(index));
}

}  // namespace

QList<OrderShipping> sp_zhdanfenxi(db::Connection& c, const QDate& begtime, const QDate& endtime)
{
    db::Transaction tx(c, db::Transaction::Reads);
    // The shipments of the period: from begtime's day up to, not including, endtime's day.
    const QString shipped = QStringLiteral("%1saledate >= :b%2 AND %1saledate < :e%2");
    // Per order: shipped pieces in the period and the last shipment day in it. The inner JOIN
    // drops shipments whose order has no zhdan row.
    db::Query q(
        QStringLiteral("SELECT s.makeid, z.makeidname, z.makeidtotal, z.makedate, SUM(s.sales), "
                       "MAX(s.saledate) FROM salecloth s JOIN zhdan z ON z.makeid = s.makeid "
                       "WHERE %1 GROUP BY s.makeid, z.makeidname, z.makeidtotal, z.makedate")
            .arg(shipped.arg(QStringLiteral("s.")).arg(1)),
        c);
    q.bind(QStringLiteral(":b1"), begtime).bind(QStringLiteral(":e1"), endtime).exec();
    QList<OrderShipping> rows;
    while (q.next()) {
        OrderShipping o;
        o.makeid = q.value(0).toString();
        o.makeidname = q.value(1).toString();
        o.total = pieces(q.value(2));
        o.makedate = db::toDate(q.value(3));
        o.finsh = pieces(q.value(4));
        o.saledate = db::toDate(q.value(5));
        rows << o;
    }

    // The process list of those orders against what was collected for each process.
    db::Query p(
        QStringLiteral(
            "WITH o AS (SELECT DISTINCT makeid FROM salecloth WHERE %1), "
            "f AS (SELECT makeid, workid, SUM(amount) AS done FROM countmakeid "
            "WHERE makeid IN (SELECT makeid FROM o) GROUP BY makeid, workid), "
            "need AS (SELECT w.makeid, COALESCE(w.maketotal, z.makeidtotal, 0) AS req, "
            "COALESCE(f.done, 0) AS done FROM workname w JOIN o ON o.makeid = w.makeid "
            "LEFT JOIN zhdan z ON z.makeid = w.makeid "
            "LEFT JOIN f ON f.makeid = w.makeid AND f.workid = w.workid) "
            "SELECT makeid, COUNT(*), SUM(req), SUM(CASE WHEN done < req THEN 1 ELSE 0 END), "
            "SUM(CASE WHEN done < req THEN req - done ELSE 0 END) FROM need GROUP BY makeid")
            .arg(shipped.arg(QString()).arg(2)),
        c);
    // endtime is bound as is, so both statements stop before its day, matching the status line on
    // the screen.
    p.bind(QStringLiteral(":b2"), begtime).bind(QStringLiteral(":e2"), endtime).exec();
    QHash<QString, QVariantList> processes;
    while (p.next())
        processes.insert(p.value(0).toString(), {p.value(1), p.value(2), p.value(3), p.value(4)});
    tx.commit();

    // Orders without a process list get 0 in all four figures.
    for (OrderShipping& o : rows) {
        o.workid = int(figure(processes, o.makeid, 0));
        o.workids = figure(processes, o.makeid, 1);
        o.chayiworkid = int(figure(processes, o.makeid, 2));
        o.chayitotal = figure(processes, o.makeid, 3);
    }
    std::sort(rows.begin(), rows.end(),
              [](const OrderShipping& a, const OrderShipping& b) { return a.makeid < b.makeid; });
    return rows;
}

// Lists the orders due in the period that have shipped fewer pieces than ordered, sorted by due
// date and then by order number.
QList<OrderDue> SP_zhdantisheng(db::Connection& c, const QDate& begtime, const QDate& endtime)
{
    db::Transaction tx(c, db::Transaction::Reads);
    // Due from begtime's day to endtime's day, both included; shipped so far, whenever.
    db::Query q(
        QStringLiteral(
            "WITH o AS (SELECT makeid, makeidname, makeidtotal, makedate, saledate FROM zhdan "
            "WHERE saledate >= :b AND saledate < :e), "
            "s AS (SELECT sc.makeid, SUM(sc.sales) AS sold FROM salecloth sc "
            "JOIN o ON o.makeid = sc.makeid GROUP BY sc.makeid) "
            "SELECT o.makeid, o.makeidname, COALESCE(o.makeidtotal, 0), COALESCE(s.sold, 0), "
            "o.makedate, o.saledate FROM o LEFT JOIN s ON s.makeid = o.makeid "
            "WHERE COALESCE(s.sold, 0) < COALESCE(o.makeidtotal, 0)"),
        c);
    // Binding the day after endtime includes orders due on endtime itself.
    q.bind(QStringLiteral(":b"), begtime).bind(QStringLiteral(":e"), endtime.addDays(1)).exec();
    QList<OrderDue> rows;
    while (q.next()) {
        OrderDue o;
        o.makeid = q.value(0).toString();
        o.makeidname = q.value(1).toString();
        o.total = pieces(q.value(2));
        o.finsh = pieces(q.value(3));
        o.makedate = db::toDate(q.value(4));
        o.saledate = db::toDate(q.value(5));
        rows << o;
    }
    tx.commit();
    std::sort(rows.begin(), rows.end(), [](const OrderDue& a, const OrderDue& b) {
        return a.saledate != b.saledate ? a.saledate < b.saledate : a.makeid < b.makeid;
    });
    return rows;
}

ResultTable sp_zhidanfx(db::Connection& c, const QString& zhidan, int flat, const QString& deptid)
{
    db::Transaction tx(c, db::Transaction::Reads);
    const QString order = zhidan.trimmed();
    // flat 2 limits the records to one department; any other value takes everyone.
    const bool oneDepartment = flat == 2;
    QString deptname;
    if (oneDepartment) {
        db::Query d(QStringLiteral("SELECT deptname FROM dept WHERE deptid = :d"), c);
        d.bind(QStringLiteral(":d"), deptid.trimmed()).exec();
        // An unknown department id stops the procedure with a Refused error before any records are
        // read.
        if (!d.next()) throw db::DbError(QStringLiteral("没有该部门"), db::ErrorCode::Refused);
        deptname = d.value(0).toString();
    }

    // The process names of the order's list; a record on a process outside it keeps its own.
    db::Query names(QStringLiteral("SELECT workid, workname FROM workname WHERE makeid = :m"), c);
    names.bind(QStringLiteral(":m"), order).exec();
    QHash<int, QString> processName;
    while (names.next()) processName.insert(names.value(0).toInt(), names.value(1).toString());

    // One grouped statement: the pieces of each employee, process and price.
    QString sql = QStringLiteral(
        "SELECT COALESCE(personnelid, ''), MAX(personnelname), MAX(deptname), workid, "
        "MAX(workname), price, SUM(amount) FROM countmakeid WHERE makeid = :m");
    // The filter compares the department name stored on each record, looked up from the trimmed
    // id.
    if (oneDepartment) sql += QStringLiteral(" AND deptname = :d");
    // Grouping by price keeps each group's money exact as price × pieces. A NULL personnelid
    // groups under the empty key.
    sql += QStringLiteral(" GROUP BY COALESCE(personnelid, ''), workid, price");
    db::Query q(sql, c);
    q.bind(QStringLiteral(":m"), order);
    if (oneDepartment) q.bind(QStringLiteral(":d"), deptname);
    q.exec();

    struct Person {
        QString name;
        QString dept;
        QMap<int, qint64> byProcess;
        qint64 total = 0;
        Money money;
    };
    // std::map keeps the rows sorted by personnelid and the process columns sorted by workid.
    std::map<QString, Person> people;  // by personnelid
    std::map<int, QString> columns;    // the processes with records, by workid
    while (q.next()) {
        Person& p = people[q.value(0).toString()];
        const QString name = q.value(1).toString();
        const QString dept = q.value(2).toString();
        // The first non-empty name and department seen for an id are kept.
        if (p.name.isEmpty()) p.name = name;
        if (p.dept.isEmpty()) p.dept = dept;
        const int workid = q.value(3).toInt();
        const qint64 amount = pieces(q.value(6));
        p.byProcess[workid] += amount;
        p.total += amount;
        // Money accumulates unrounded and is rounded to the cent once, when the row is built.
        p.money += Money::fromVariant(q.value(5)) * amount;
        if (!columns.count(workid))
            columns[workid] = QStringLiteral("%1 %2").arg(workid).arg(
                processName.value(workid, q.value(4).toString()));
    }
    tx.commit();

    ResultTable table;
    table.columns = {QStringLiteral("姓名"), QStringLiteral("员工编号"), QStringLiteral("部门")};
    for (const auto& [workid, title] : columns) table.columns << title;
    table.columns << QStringLiteral("合计件数") << QStringLiteral("金额");
    for (const auto& [id, p] : people) {
        QVariantList row{p.name, id, p.dept};
        // Row layout: name, id, department, one count per process column (0 where the person has
        // none), total pieces, money.
        for (const auto& [workid, title] : columns) row << p.byProcess.value(workid, 0);
        row << p.total << QVariant::fromValue(p.money.roundedToCents());
        table.rows << row;
    }
    return table;
}

QList<CustomerOrder> sp_customer(db::Connection& c, const QString& customer, const QDate& begtime,
                                 const QDate& endtime)
{
    db::Transaction tx(c, db::Transaction::Reads);
    // Finished pieces: those collected on the order's last process.
    db::Query q(
        QStringLiteral(
            "WITH o AS (SELECT z.makeid, z.makeidname, z.makeidtotal, z.price, z.makedate "
            "FROM zhdan z JOIN customer cu ON cu.custid = z.custid "
            "WHERE cu.customer = :c AND z.makedate >= :b AND z.makedate < :e), "
            "l AS (SELECT w.makeid, MAX(w.workid) AS last FROM workname w "
            "JOIN o ON o.makeid = w.makeid GROUP BY w.makeid), "
            "f AS (SELECT r.makeid, SUM(r.amount) AS done FROM countmakeid r "
            "JOIN l ON l.makeid = r.makeid AND r.workid = l.last GROUP BY r.makeid), "
            "s AS (SELECT sc.makeid, SUM(sc.sales) AS sold FROM salecloth sc "
            "JOIN o ON o.makeid = sc.makeid GROUP BY sc.makeid) "
            "SELECT o.makeid, o.makeidname, o.makeidtotal, o.price, f.done, s.sold, o.makedate "
            "FROM o LEFT JOIN f ON f.makeid = o.makeid LEFT JOIN s ON s.makeid = o.makeid"),
        c);
    q.bind(QStringLiteral(":c"), customer.trimmed())
        .bind(QStringLiteral(":b"), begtime)
        .bind(QStringLiteral(":e"), endtime.addDays(1))
        .exec();
    struct Dated {
        QDate day;
        CustomerOrder order;
    };
    QList<Dated> rows;
    while (q.next()) {
        CustomerOrder o;
        o.makeid = q.value(0).toString();
        o.makeidname = q.value(1).toString();
        o.makeidtotal = pieces(q.value(2));
        o.price = optionalMoney(q.value(3));
        o.finsh = pieces(q.value(4));
        // Unfinished pieces, never below zero: an order of 100 with 120 finished gives 0, not −20.
        o.lay = std::max<qint64>(0, o.makeidtotal - o.finsh);
        o.sale = pieces(q.value(5));
        // The order date travels beside each row only so the rows can be sorted by it.
        rows << Dated{db::toDate(q.value(6)), o};
    }
    tx.commit();
    std::sort(rows.begin(), rows.end(), [](const Dated& a, const Dated& b) {
        return a.day != b.day ? a.day < b.day : a.order.makeid < b.order.makeid;
    });
    QList<CustomerOrder> orders;
    for (const Dated& d : rows) orders << d.order;
    return orders;
}

QList<OrderOutput> sp_dayreport(db::Connection& c, const QDate& date)
{
    // A single day: both ends are the same date, and orderOutput includes it.
    return orderOutput(c, date, date);
}

QList<OrderOutput> sp_monthreport(db::Connection& c, const QDate& begtime, const QDate& endtime)
{
    return orderOutput(c, begtime, endtime);
}

QList<ProcessOutput> sp_makeiddetail(db::Connection& c, int flat, const QString& makeid,
                                     const QDate& begtime, const QDate& endtime)
{
    db::Transaction tx(c, db::Transaction::Reads);
    const QString order = makeid.trimmed();
    // flat 1 covers begtime's day alone; any other value covers begtime through endtime, both
    // included.
    const QDate last = flat == 1 ? begtime : endtime;
    // One row per process that has records in the range. Its name comes from the order's list, or
    // else from the records. Processes without records do not appear.
    db::Query q(
        QStringLiteral("SELECT f.workid, COALESCE(w.workname, f.wn), f.total, z.makeidname "
                       "FROM (SELECT workid, MAX(workname) AS wn, SUM(amount) AS total "
                       "FROM countmakeid WHERE makeid = :m1 AND makedate >= :b AND makedate < :e "
                       "GROUP BY workid) f "
                       "LEFT JOIN workname w ON w.makeid = :m2 AND w.workid = f.workid "
                       "LEFT JOIN zhdan z ON z.makeid = :m3 ORDER BY f.workid"),
        c);
    q.bind(QStringLiteral(":m1"), order)
        .bind(QStringLiteral(":b"), begtime)
        .bind(QStringLiteral(":e"), last.addDays(1))
        .bind(QStringLiteral(":m2"), order)
        .bind(QStringLiteral(":m3"), order)
        .exec();
    QList<ProcessOutput> rows;
    while (q.next()) {
        ProcessOutput p;
        p.makeid = order;
        p.workid = q.value(0).toInt();
        p.workname = q.value(1).toString();
        p.amount = pieces(q.value(2));
        p.makeidname = q.value(3).toString();
        rows << p;
    }
    tx.commit();
    return rows;
}

QList<DayOutput> outputByDay(db::Connection& c, const QDate& from, const QDate& to,
                             const QStringList& makeids)
{
    QList<DayOutput> days;
    // An invalid or reversed range returns no days and runs no query.
    if (!from.isValid() || !to.isValid() || from > to) return days;
    // Positional values: the order list may be long.
    QString sql = QStringLiteral(
        "SELECT makedate, SUM(amount) FROM countmakeid WHERE makedate >= ? AND makedate < ?");
    // An empty list means every order; otherwise each order number gets one positional mark.
    if (!makeids.isEmpty()) {
        QStringList marks;
        for (qsizetype i = 0; i < makeids.size(); ++i) marks << QStringLiteral("?");
        sql += QStringLiteral(" AND makeid IN (%1)").arg(marks.join(QLatin1Char(',')));
    }
    sql += QStringLiteral(" GROUP BY makedate");
    db::Transaction tx(c, db::Transaction::Reads);
    db::Query q(sql, c);
    q.add(from).add(to.addDays(1));
    for (const QString& m : makeids) q.add(m.trimmed());
    q.exec();
    QHash<QDate, qint64> byDay;
    while (q.next()) byDay[db::toDate(q.value(0))] += pieces(q.value(1));
    tx.commit();
    // Every day from `from` to `to` appears, with 0 on days that have no records.
    for (QDate d = from; d <= to; d = d.addDays(1)) days << DayOutput{d, byDay.value(d, 0)};
    return days;
}

QList<OrderTrack> SP_dingdancheck(db::Connection& c, const QDate& today)
{
    db::Transaction tx(c, db::Transaction::Reads);
    const QList<OrderHeader> orders = orderHeaders(c);
    // Stock and shipments are summed per order over all time.
    const auto stored =
        perOrder(c, QStringLiteral("SELECT makeid, SUM(acount) FROM store GROUP BY makeid"), 1);
    const auto shipped =
        perOrder(c, QStringLiteral("SELECT makeid, SUM(sales) FROM salecloth GROUP BY makeid"), 1);
    tx.commit();

    QList<OrderTrack> rows;
    for (const OrderHeader& h : orders) {
        OrderTrack t;
        t.makeid = h.makeid;
        t.kuangname = h.kuangname;
        t.customer = h.customer;
        t.makeiddate = h.makeiddate;
        t.enddate = h.enddate;
        t.makeidtotal = h.makeidtotal;
        t.makeidmoney = h.makeidmoney;
        t.store = figure(stored, h.makeid);
        t.xsstore = figure(shipped, h.makeid);
        // The outstanding count can go negative when more was shipped than ordered.
        t.qianstore = t.makeidtotal - t.xsstore;
        // The state is checked in order. An order with a positive total that is fully shipped is
        // 已交货. Otherwise a past due date makes it 逾期. Otherwise stock ≥ total makes it 已入库, which
        // also covers an order of 0 pieces that is not overdue. Anything else is 生产中.
        if (t.makeidtotal > 0 && t.xsstore >= t.makeidtotal)
            t.state = QStringLiteral("已交货");
        else if (t.enddate.isValid() && t.enddate < today)
            t.state = QStringLiteral("逾期");
        else if (t.store >= t.makeidtotal)
            t.state = QStringLiteral("已入库");
        else
            t.state = QStringLiteral("生产中");
        rows << t;
    }
    return rows;
}

QList<OrderCost> SP_dingdancb(db::Connection& c)
{
    db::Transaction tx(c, db::Transaction::Reads);
    const QList<OrderHeader> orders = orderHeaders(c);
    const auto cut = perOrder(
        c, QStringLiteral("SELECT makeid, SUM(amount) FROM printmakeid GROUP BY makeid"), 1);
    // Outsourced pieces and money are both summed per order. Money is summed as units through
    // moneyUnitsSql and read back with Money::fromUnits.
    const auto outsourced = perOrder(c,
                                     QStringLiteral("SELECT makeid, SUM(makeidtotal), SUM(%1) "
                                                    "FROM wfdan GROUP BY makeid")
                                         .arg(moneyUnitsSql(QStringLiteral("zonge"))),
                                     2);

    // The cutting processes of every order's list, by name.
    QSet<QPair<QString, int>> cutting;
    {
        // Cutting is decided per order and process by the process name, through processStage.
        db::Query w(QStringLiteral("SELECT makeid, workid, workname FROM workname"), c);
        w.exec();
        while (w.next())
            if (processStage(w.value(2).toString()) == Stage::Cutting)
                cutting.insert({w.value(0).toString(), w.value(1).toInt()});
    }

    // The piece pay: pieces per order, process and price, read in the order of the covering
    // index; each group's money is its price times its pieces, exactly.
    struct Pay {
        Money cutting;
        Money other;
    };
    QHash<QString, Pay> pay;
    {
        db::Query r(QStringLiteral("SELECT makeid, workid, price, SUM(amount) FROM countmakeid "
                                   "GROUP BY makeid, workid, price"),
                    c);
        r.exec();
        QString makeid;
        // The hash entry is looked up again only when makeid changes, so consecutive grouped rows
        // of one order share one lookup.
        Pay* current = nullptr;
        while (r.next()) {
            const QString m = r.value(0).toString();
            if (!current || m != makeid) {
                makeid = m;
                current = &pay[m];
            }
            const Money money = Money::fromVariant(r.value(2)) * pieces(r.value(3));
            // Pay on cutting processes counts as cutting cost; all other piece pay goes to
            // bcmoney.
            if (cutting.contains({m, r.value(1).toInt()}))
                current->cutting += money;
            else
                current->other += money;
        }
    }
    tx.commit();

    QList<OrderCost> rows;
    for (const OrderHeader& h : orders) {
        OrderCost o;
        o.makeid = h.makeid;
        o.kuangname = h.kuangname;
        o.customer = h.customer;
        o.makeiddate = h.makeiddate;
        o.enddate = h.enddate;
        o.makeidtotal = h.makeidtotal;
        o.price = h.price;
        o.makeidmoney = h.makeidmoney;
        // An order with no piece records gets a zero Pay.
        const Pay p = pay.value(h.makeid);
        o.cdtotal = figure(cut, h.makeid);
        // Each sum rounded half up to the cent once, so the row adds up as it is shown.
        o.cdmoney = p.cutting.roundedToCents();
        o.cdprice = perPiece(o.cdmoney, o.cdtotal);
        o.wftotal = figure(outsourced, h.makeid, 0);
        o.wfmoney = Money::fromUnits(figure(outsourced, h.makeid, 1));
        o.wfprice = perPiece(o.wfmoney, o.wftotal);
        // In-house pieces are the cut pieces minus the outsourced ones, never below zero.
        o.bctotal = std::max<qint64>(0, o.cdtotal - o.wftotal);
        o.bcmoney = p.other.roundedToCents();
        o.bcprice = perPiece(o.bcmoney, o.bctotal);
        // Margin is the order's value minus the cutting, outsourcing and other piece costs, each
        // already rounded to the cent.
        o.totalmoney = o.makeidmoney - o.cdmoney - o.wfmoney - o.bcmoney;
        rows << o;
    }
    return rows;
}

}  // namespace procs
