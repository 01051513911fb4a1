/*
 * Carries out piece-work collection against countmakeid, its backup twin bak_countmakeid and a
 * per-connection temporary entry list, tempcountmakeid. createEntryList must run on a connection
 * before the calls that read or write that list. A scan goes from scanCoupon to collectedBy, which
 * checks both record tables, then to couponByBarcode, then to collectCoupon, which writes the
 * record and its list row together, and ends with employeeTotals summing the list.
 * deleteCollectedCoupon logs a record to changmakeid before removing it, and saveEntryList moves a
 * manual list into countmakeid and empties it.
 */
#include "server/pieceprocs.h"

#include "common/db.h"

#include <QDateTime>

namespace procs {

void createEntryList(db::Connection& c, bool manual)
{
    // The two quantity columns, amount and makeidtotal, take their type from manual through %1:
    // {DECIMAL} for a manual list, INTEGER for a barcode list.
    c.createTempTable(
        QStringLiteral("tempcountmakeid"),
        QStringLiteral(
            "personnelid VARCHAR(50) NOT NULL, personnelname VARCHAR(50), deptname VARCHAR(50), "
            "type VARCHAR(10), makeid VARCHAR(50) NOT NULL, workid INTEGER, workname VARCHAR(50), "
            "price {MONEY}, amount %1, makeidtotal %1, makedate {DATE}, barcode VARCHAR(13), "
            "BILL {ID}")
            .arg(manual ? QStringLiteral("{DECIMAL}") : QStringLiteral("INTEGER")));
}

void dropEntryList(db::Connection& c)
{
    c.dropTempTable(QStringLiteral("tempcountmakeid"));
}

Employee employee(db::Connection& c, const QString& personnelid)
{
    Employee e;
    // The id is trimmed before the lookup, and it stays trimmed in the result even when no
    // employee is found.
    e.id = personnelid.trimmed();
    db::Query q(
        QStringLiteral(
            "SELECT personnelname, deptname, type, worktime FROM personnel WHERE personnelid=:id1"),
        c);
    q.bind(QStringLiteral(":id1"), e.id).exec();
    // Only the first matching row is read. With none, found stays false and name, dept and type
    // stay empty.
    if (q.next()) {
        e.found = true;
        e.name = q.text(QStringLiteral("personnelname"));
        e.dept = q.text(QStringLiteral("deptname"));
        e.type = q.text(QStringLiteral("type"));
    }
    return e;
}

std::optional<CouponInfo> couponByBarcode(db::Connection& c, const QString& barcode)
{
    // Both joins are inner joins, so a printout row whose process has no workname row, or whose
    // order has no zhdan row, gives no result, and scanCoupon reports the coupon as Unknown.
    db::Query q(QStringLiteral(
                    "SELECT printout.makeid, printout.amount, printout.workid, workname.workname, "
                    "workname.price, "
                    "zhdan.makeidname, zhdan.makeidtotal FROM printout "
                    "INNER JOIN workname ON printout.makeid=workname.makeid AND "
                    "printout.workid=workname.workid "
                    "INNER JOIN zhdan ON printout.makeid=zhdan.makeid WHERE printout.barcode=:b1"),
                c);
    q.bind(QStringLiteral(":b1"), barcode).exec();
    if (!q.next()) return std::nullopt;
    CouponInfo info;
    // Values are read by their position in the select list, and text values are trimmed.
    info.makeid = q.value(0).toString().trimmed();
    info.amount = q.value(1).toInt();
    info.workid = q.value(2).toInt();
    info.workname = q.value(3).toString().trimmed();
    info.price = Money::fromVariant(q.value(4));
    info.makeidname = q.value(5).toString().trimmed();
    info.makeidtotal = q.value(6).toInt();
    return info;
}

std::optional<Collection> collectedBy(db::Connection& c, const QString& barcode)
{
    // A coupon of a month moved into the backup is still collected.
    for (const char* table : {"countmakeid", "bak_countmakeid"}) {
        // The table name comes only from the fixed pair above. countmakeid is checked first, so a
        // barcode found there is reported from the live records.
        db::Query q(QStringLiteral("SELECT personnelid, personnelname, makedate FROM %1 WHERE "
                                   "barcode=:b1")
                        .arg(QLatin1String(table)),
                    c);
        q.bind(QStringLiteral(":b1"), barcode).exec();
        if (q.next())
            return Collection{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                              db::toDate(q.value(2))};
    }
    return std::nullopt;
}

Totals employeeTotals(db::Connection& c, const QString& personnelid)
{
    Totals t;
    // Only this connection's entry list is summed, not the stored records.
    db::Query q(QStringLiteral("SELECT price, amount FROM tempcountmakeid WHERE personnelid=:a"),
                c);
    q.bind(QStringLiteral(":a"), personnelid).exec();
    while (q.next()) {
        const qint64 pieces = q.value(1).toLongLong();
        t.pieces += pieces;
        // Each row adds price × pieces: rows (0.50, 10) and (0.25, 4) give 14 pieces and 6.00.
        t.money += Money::fromVariant(q.value(0)) * pieces;
    }
    return t;
}

Scan scanCoupon(db::Connection& c, const Employee& who, const QString& barcodeText,
                const QDate& date)
{
    Scan scan;
    scan.barcode = barcodeText.trimmed();
    // A blank barcode leaves the outcome at Empty and queries nothing.
    if (scan.barcode.isEmpty()) return scan;
    // The collected check runs before the coupon lookup, so a coupon that is already taken reports
    // who took it rather than Unknown.
    if (const auto by = collectedBy(c, scan.barcode)) {
        scan.outcome = Scan::AlreadyCollected;
        scan.by = *by;
        return scan;
    }
    const auto coupon = couponByBarcode(c, scan.barcode);
    if (!coupon) {
        scan.outcome = Scan::Unknown;
        return scan;
    }
    scan.coupon = *coupon;
    if (!collectCoupon(c, who, scan.barcode, *coupon, date)) {
        // Another workstation wrote it between the check and the insert.
        scan.outcome = Scan::AlreadyCollected;
        // If the winning record cannot be read, by stays default-constructed.
        if (const auto by = collectedBy(c, scan.barcode)) scan.by = *by;
        return scan;
    }
    scan.outcome = Scan::Written;
    // The totals are read after collectCoupon has committed, so they include the row just written.
    scan.totals = employeeTotals(c, who.id);
    return scan;
}

bool collectCoupon(db::Connection& c, const Employee& who, const QString& barcode,
                   const CouponInfo& coupon, const QDate& date)
{
    // A unique violation would abort the transaction, and on PostgreSQL the driver could then not
    // free the statement it had prepared: every lost race would leave one behind on the
    // connection. ON CONFLICT turns the loss into an insert of no row instead.
    // A coupon of a month moved into the backup is collected already: NOT EXISTS leaves it out
    // (and gives SQLite the WHERE its upsert after a SELECT needs).
    static const QString names = QStringLiteral(
        "(personnelname, barcode, personnelid, makeid, workid, workname, price, amount, "
        "makedate, deptname) ");
    static const QString values = QStringLiteral(
        ":personnelname, :barcode, :personnelid, :makeid, :workid, :workname, :price, :amount, "
        ":makedate, :deptname");
    // Returns the row count of one statement. :b2 is bound only when checkBackup is set, because
    // only the countmakeid statement contains it.
    const auto insert = [&](const QString& sql, bool checkBackup) {
        db::Query q(sql, c);
        if (checkBackup) q.bind(QStringLiteral(":b2"), barcode);
        q.bind(QStringLiteral(":personnelname"), who.name)
            .bind(QStringLiteral(":barcode"), barcode)
            .bind(QStringLiteral(":personnelid"), who.id)
            .bind(QStringLiteral(":makeid"), coupon.makeid)
            .bind(QStringLiteral(":workid"), coupon.workid)
            .bind(QStringLiteral(":workname"), coupon.workname)
            .bind(QStringLiteral(":price"), coupon.price)
            .bind(QStringLiteral(":amount"), coupon.amount)
            .bind(QStringLiteral(":makedate"), date)
            .bind(QStringLiteral(":deptname"), who.dept)
            .exec();
        return q.rowsAffected();
    };
    // The record and its list row share one transaction, so a list row is written only alongside
    // its record.
    db::Transaction tx(c);
    // The INSERT … SELECT without FROM produces one row unless the backup holds the barcode, and
    // ON CONFLICT then drops it if countmakeid does. Any count other than 1 means the coupon was
    // taken.
    if (insert(QStringLiteral("INSERT INTO countmakeid ") + names + QStringLiteral("SELECT ") +
                   values +
                   QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM bak_countmakeid WHERE "
                                  "barcode = :b2) ON CONFLICT (barcode) DO NOTHING"),
               true) != 1)
        return false;
    // This insert has no guard and its count is not checked: the barcode already passed the check
    // above.
    insert(QStringLiteral("INSERT INTO tempcountmakeid ") + names + QStringLiteral("VALUES(") +
               values + QStringLiteral(")"),
           false);
    tx.commit();
    return true;
}

void refillEntryList(db::Connection& c, const QStringList& barcodes)
{
    db::Transaction tx(c);
    // The list is emptied first, so the refill replaces its rows instead of adding to them.
    c.execute(QStringLiteral("DELETE FROM tempcountmakeid"));
    constexpr int kChunk = 400;  // bound parameters per statement, well within both engines
    for (int from = 0; from < barcodes.size(); from += kChunk) {
        QStringList rows;
        // For 950 barcodes the chunks are 0–399, 400–799 and 800–949.
        const int to = qMin(int(barcodes.size()), from + kChunk);
        // Each VALUES row pairs a barcode's position with its own placeholder, for example (400,
        // :b400). ORDER BY wanted.n inserts the rows in the order given. A barcode with no record
        // in countmakeid adds no row, and a repeated barcode adds its row again.
        for (int i = from; i < to; ++i) rows << QStringLiteral("(%1, :b%1)").arg(i);
        db::Query q(
            QStringLiteral(
                "WITH wanted(n, b) AS (VALUES %1) "
                "INSERT INTO tempcountmakeid (personnelname, barcode, personnelid, makeid, workid, "
                "workname, price, amount, makedate, deptname) "
                "SELECT r.personnelname, r.barcode, r.personnelid, r.makeid, r.workid, "
                "r.workname, r.price, r.amount, r.makedate, r.deptname "
                "FROM wanted JOIN countmakeid r ON r.barcode = wanted.b ORDER BY wanted.n")
                .arg(rows.join(QStringLiteral(", "))),
            c);
        for (int i = from; i < to; ++i) q.bind(QStringLiteral(":b%1").arg(i), barcodes[i]);
        q.exec();
    }
    tx.commit();
}

bool deleteCollectedCoupon(db::Connection& c, const QString& barcode)
{
    db::Transaction tx(c);
    // The record is copied into the log before it is deleted, stamped with the current time and
    // the kind 删除. With no record, nothing is logged.
    db::Query log(QStringLiteral("INSERT INTO changmakeid (bill, personnelid, deptname, makeid, "
                                 "workid, workname, price, amount, makedate, changed, kind) "
                                 "SELECT bill, personnelid, deptname, makeid, workid, workname, "
                                 "price, amount, makedate, :now, '删除' FROM countmakeid "
                                 "WHERE barcode=:b"),
                  c);
    log.bind(QStringLiteral(":now"), QDateTime::currentDateTime())
        .bind(QStringLiteral(":b"), barcode)
        .exec();
    db::Query record(QStringLiteral("DELETE FROM countmakeid WHERE barcode=:b"), c);
    record.bind(QStringLiteral(":b"), barcode).exec();
    // The list row is deleted whether or not a record existed.
    db::Query(QStringLiteral("DELETE FROM tempcountmakeid WHERE barcode=:b"), c)
        .bind(QStringLiteral(":b"), barcode)
        .exec();
    tx.commit();
    // The result comes from the countmakeid delete alone, so a barcode present only in the list
    // returns false.
    return record.rowsAffected() > 0;
}

int saveEntryList(db::Connection& c)
{
    // round() of a positive quantity is half up on both engines; the list holds only positive
    // quantities.
    db::Transaction tx(c);
    // ORDER BY BILL inserts the records in the order the lines entered the list.
    db::Query save(
        QStringLiteral(
            "INSERT INTO countmakeid (personnelid, personnelname, deptname, makeid, workid, "
            "workname, price, amount, makedate) SELECT personnelid, personnelname, deptname, "
            "makeid, workid, workname, price, CAST(round(amount) AS INTEGER), makedate "
            "FROM tempcountmakeid ORDER BY BILL"),
        c);
    save.exec();
    // The list is emptied in the same transaction, so lines are never written twice.
    c.execute(QStringLiteral("DELETE FROM tempcountmakeid"));
    tx.commit();
    return save.rowsAffected();
}

}  // namespace procs
