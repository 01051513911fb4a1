/*
 * Maintains tempworkname, the per-connection working list of an order's processes, and moves it to
 * and from workname. createTempWorkname must come first. loadSavedList or numberRange fill the
 * list, sp_insertworkname edits it and recomputes price and maketotal,
 * processesWithCouponsMissingFromList checks it against printed coupons, and SP_insertmakeid
 * copies it out. The list and its saved copy share one price formula through piecePriceExpression.
 */
#include "server/processprocs.h"

#include "common/db.h"

namespace procs {

QString piecePriceExpression()
{
    // Half up on the decimal value on both engines: inputs have few decimals, so the product
    // is never within 1e-9 of a half except exactly on it, where binary doubles may fall short.
    return QStringLiteral(
        "ROUND(CAST(priceone * (1 + COALESCE(pricetie, 0) / 100.0) + 0.000000001 AS NUMERIC), 4)");
}

void createTempWorkname(db::Connection& c)
{
    c.createTempTable(
        QStringLiteral("tempworkname"),
        QStringLiteral("id {ID}, workid INTEGER, workname VARCHAR(50), jianshu INTEGER, "
                       "priceone {FLOAT}, pricetie {FLOAT}, price {FLOAT}, "
                       "maketotal {FLOAT}, lbiao {BIT} DEFAULT 0, origworkid INTEGER"));
    // One row per process number, and at most one row without a number.
    c.execute(
        QStringLiteral("CREATE UNIQUE INDEX ix_tempworkname_workid "
                       "ON tempworkname(COALESCE(workid, -2147483647))"));
}

void dropTempWorkname(db::Connection& c)
{
    c.dropTempTable(QStringLiteral("tempworkname"));
}

QList<WorkRow> sp_insertworkname(db::Connection& c, WorknameOp flat, int gh, const QVariant& gx,
                                 const QString& gxm, int jianshu, const QVariant& priceone,
                                 const QVariant& pricetie, bool lbiao, const QVariant& origworkid)
{
    db::Transaction tx(c);
    if (flat == WorknameOp::Remove) {
        // Removal matches by number only, so an unnumbered row can never be removed here, and a
        // number not in the list deletes nothing.
        db::Query(QStringLiteral("DELETE FROM tempworkname WHERE workid=:gh"), c)
            .bind(QStringLiteral(":gh"), gh)
            .exec();
    } else if (flat == WorknameOp::Add) {
        db::Query(QStringLiteral(
                      "INSERT INTO tempworkname(workid, workname, jianshu, priceone, "
                      "pricetie, lbiao, origworkid) VALUES(:gx, :gxm, :js, :p1, :pt, :lb, :ow)"),
                  c)
            .bind(QStringLiteral(":ow"), origworkid)
            .bind(QStringLiteral(":gx"), gx)
            .bind(QStringLiteral(":gxm"), gxm.isEmpty() ? QVariant() : QVariant(gxm))
            .bind(QStringLiteral(":js"), jianshu)
            .bind(QStringLiteral(":p1"), priceone)
            .bind(QStringLiteral(":pt"), pricetie)
            .bind(QStringLiteral(":lb"), lbiao)
            .exec();
    }
    // Prices are recomputed over every row on each call, including List.
    db::Query(QStringLiteral("UPDATE tempworkname SET price=%1").arg(piecePriceExpression()), c)
        .exec();
    // maketotal is null wherever price is null.
    db::Query(QStringLiteral("UPDATE tempworkname SET maketotal=jianshu * price"), c).exec();
    // CASE puts unnumbered rows last. id breaks ties so the order is stable.
    db::Query q(QStringLiteral("SELECT id, workid, workname, jianshu, priceone, pricetie, price, "
                               "maketotal, lbiao, origworkid FROM tempworkname "
                               "ORDER BY CASE WHEN workid IS NULL THEN 1 ELSE 0 END, workid, id"),
                c);
    q.exec();
    QList<WorkRow> rows;
    while (q.next()) {
        WorkRow r;
        r.id = q.value(0).toInt();
        // Null columns come back as invalid QVariants rather than zeros.
        r.workid = q.value(1).isNull() ? QVariant() : QVariant(q.value(1).toInt());
        r.workname = q.value(2).toString();
        r.jianshu = q.value(3).toInt();
        r.priceone = q.value(4).isNull() ? QVariant() : QVariant(q.value(4).toDouble());
        r.pricetie = q.value(5).isNull() ? QVariant() : QVariant(q.value(5).toDouble());
        r.price = q.value(6).isNull() ? QVariant() : QVariant(q.value(6).toDouble());
        r.maketotal = q.value(7).isNull() ? QVariant() : QVariant(q.value(7).toDouble());
        r.lbiao = q.value(8).toInt() != 0;
        r.origworkid = q.value(9).isNull() ? QVariant() : QVariant(q.value(9).toInt());
        rows.append(r);
    }
    tx.commit();
    return rows;
}

void SP_insertmakeid(db::Connection& c, const QString& makeid, const QDate& makedate)
{
    db::Transaction tx(c);
    // The unnumbered-row check runs before any write, so a refused list copies nothing.
    if (db::Query(QStringLiteral("SELECT count(*) FROM tempworkname WHERE workid IS NULL"), c)
            .scalar()
            .toInt() > 0)
        throw db::DbError(QStringLiteral("有工序没有工序号，请先填写工序号。"));
    // Prices are recomputed first, so rows that never went through sp_insertworkname are still
    // priced when copied.
    db::Query(QStringLiteral("UPDATE tempworkname SET price=%1").arg(piecePriceExpression()), c)
        .exec();
    // The list's jianshu (pieces) is stored as workname.maketotal, and a null lbiao is saved as 0.
    db::Query(QStringLiteral("INSERT INTO workname(makeid, workid, workname, maketotal, priceone, "
                             "pricetie, price, lbiao, makedate) "
                             "SELECT :m, workid, workname, jianshu, priceone, pricetie, "
                             "CAST(price AS NUMERIC), COALESCE(lbiao, 0), :d FROM tempworkname"),
              c)
        .bind(QStringLiteral(":m"), makeid)
        .bind(QStringLiteral(":d"), makedate)
        .exec();
    tx.commit();
}

void numberRange(db::Connection& c, int first, int last, int pieces)
{
    // The size check comes first. A reversed range gives a negative count, passes the check and
    // returns on the next line. 1..999 is accepted; 1..1000 throws.
    if (last - first + 1 > kMaxProcesses)
        throw db::DbError(
            QStringLiteral("工序范围 %1 到 %2 太大（最多 %3 道工序），请检查起始工序和终止工序。")
                .arg(first)
                .arg(last)
                .arg(kMaxProcesses));
    if (last < first) return;
    // The recursive CTE yields first through last. A number already in the list collides with the
    // unique index and fails the statement.
    db::Query(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT CAST(:first AS INTEGER) UNION ALL "
                             "SELECT i + 1 FROM n WHERE i < CAST(:last AS INTEGER)) "
                             "INSERT INTO tempworkname(workid, jianshu, lbiao) SELECT i, "
                             "CAST(:pieces AS INTEGER), 0 FROM n"),
              c)
        .bind(QStringLiteral(":first"), first)
        .bind(QStringLiteral(":last"), last)
        .bind(QStringLiteral(":pieces"), pieces)
        .exec();
}

void loadSavedList(db::Connection& c, const QString& makeid)
{
    db::Transaction tx(c);
    // The list is emptied first, so only the order's saved processes remain.
    db::Query(QStringLiteral("DELETE FROM tempworkname"), c).exec();
    // workname.maketotal holds the saved pieces and is loaded back as jianshu. maketotal is
    // rebuilt as pieces × price, and origworkid records each row's saved number.
    db::Query(
        QStringLiteral(
            "INSERT INTO tempworkname(workid, workname, jianshu, priceone, pricetie, price, "
            "maketotal, lbiao, origworkid) SELECT workid, workname, maketotal, priceone, "
            "pricetie, price, maketotal * price, lbiao, workid FROM workname WHERE makeid=:a"),
        c)
        .bind(QStringLiteral(":a"), makeid)
        .exec();
    tx.commit();
}

QList<int> processesWithCouponsMissingFromList(db::Connection& c, const QString& makeid)
{
    QList<int> missing;
    // Without a printout table there are no coupons, so nothing is missing.
    if (!c.tableExists(QStringLiteral("printout"))) return missing;
    // A process with coupons must stay in the list as the same row under the same number.
    db::Query q(
        QStringLiteral(
            "SELECT DISTINCT p.workid FROM printout p WHERE p.makeid=:m AND NOT EXISTS "
            "(SELECT 1 FROM tempworkname t WHERE t.workid = p.workid AND t.origworkid = p.workid) "
            "ORDER BY p.workid"),
        c);
    // A process is kept only if some list row has both workid and origworkid equal to its number.
    // If process 5 is renumbered to 6, its row has workid 6 and origworkid 5, so 5 is reported.
    q.bind(QStringLiteral(":m"), makeid).exec();
    while (q.next()) missing.append(q.value(0).toInt());
    return missing;
}

}  // namespace procs
