/*
 * Generates a cutting lot's bundles and barcoded coupons from its lay records (work rows), and
 * manages those lay records and the bundle-size option. generateLot is the full path, all in one
 * transaction and under a lock on the order's worktotal rows: it checks that the order has
 * processes and that the lot is not taken, marks the lot in cutlot, splits each colour line and
 * size into printmakeid bundles, writes one printout coupon per bundle and process, and deletes
 * the lot's work rows. Barcodes are reserved in blocks from the single barcodeseq counter row and
 * handed out by ROW_NUMBER, so each statement numbers its rows in one pass. addLayRecord uses
 * work.sysid as an ownership mark guarded by the same order lock.
 */
#include "server/cuttingprocs.h"

#include "common/db.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace procs {

namespace {

// Thrown both by the count check inside the transaction and when the cutlot insert hits a unique
// violation, so the clerk sees the same message however the duplicate was caught.
const QString kLotTaken = QStringLiteral("此制单号的床次已经录入，不能重复操作");

// Reserves n consecutive barcode numbers and returns the first. The counter's row lock (or
// SQLite's writer lock) keeps two workstations from taking the same numbers.
qint64 allocateBarcodes(db::Connection& c, qint64 n)
{
    // Adding n and reading the new value back in one statement reserves the block; nextvalue is
    // the first unused number. Example: nextvalue 101 and n 5 give end 106, the function returns
    // 101, and the caller uses 101 to 105.
    db::Query q(
        QStringLiteral(
            "UPDATE barcodeseq SET nextvalue = nextvalue + %1 WHERE id = 1 RETURNING nextvalue")
            .arg(n),
        c);
    q.exec();
    if (!q.next()) throw db::DbError(QStringLiteral("条形码计数器不存在，数据库不完整。"));
    const qint64 end = q.value(0).toLongLong();
    // end - 1 is the last number reserved, and beyond kLastBarcode it would need more than
    // kBarcodeDigits digits. The throw comes after the counter has moved, so only the enclosing
    // transaction's rollback undoes the reservation.
    if (end - 1 > kLastBarcode)
        throw db::DbError(
            QStringLiteral("条形码已经用完（最多 %1 个），不能再生成工票。").arg(kLastBarcode));
    return end - n;
}

// Serialises generation per order: bundle numbers continue the order's highest.
void lockOrder(db::Connection& c, const QString& makeid)
{
    db::Query(
        QStringLiteral("SELECT makeid FROM worktotal WHERE makeid=:m") + c.dialect().forUpdate(), c)
        .bind(QStringLiteral(":m"), makeid)
        .exec();
}

// Runs a one-value query with :m bound and binds bed only when the text contains :b, so order-wide
// queries such as the highest bundle number ignore bed. The result is read with toInt.
int count(db::Connection& c, const QString& sql, const QString& makeid, int bed)
{
    db::Query q(sql, c);
    q.bind(QStringLiteral(":m"), makeid);
    if (sql.contains(QLatin1String(":b"))) q.bind(QStringLiteral(":b"), bed);
    return q.scalar().toInt();
}

}  // namespace

int maxBundleSize(db::Connection& c)
{
    // The option is stored as text and read back with toInt; 0 means no splitting.
    return db::Query(QStringLiteral("SELECT value FROM sysoption WHERE name='zhamax'"), c)
        .scalar()
        .toInt();
}

void setMaxBundleSize(db::Connection& c, int pieces)
{
    // Delete then insert in one transaction leaves the option with exactly one zhamax row,
    // whatever was there before; negative sizes are stored as 0.
    db::Transaction tx(c);
    db::Query(QStringLiteral("DELETE FROM sysoption WHERE name='zhamax'"), c).exec();
    db::Query(QStringLiteral("INSERT INTO sysoption(name, value) VALUES('zhamax', :v)"), c)
        .bind(QStringLiteral(":v"), QString::number(qMax(0, pieces)))
        .exec();
    tx.commit();
}

namespace {

// The lot's bundles (printmakeid), numbered on from the order's highest bundle.
void insertBundles(db::Connection& c, const QString& makeid, const QStringList& sizeNames, int bed)
{
    const int sizes = int(sizeNames.size());
    // work has size columns s1 to s8 only, so 1 to 8 names are accepted, checked before any SQL is
    // built from the count.
    if (sizes < 1 || sizes > 8)
        throw db::DbError(QStringLiteral("码数必须是 1 到 8 个。"), db::ErrorCode::Refused);
    // No :b in this text, so bed is not bound: numbering continues from the highest bundle of the
    // whole order, starting from 0 when it has none.
    const int start =
        count(c, QStringLiteral("SELECT COALESCE(MAX(zhahao), 0) FROM printmakeid WHERE makeid=:m"),
              makeid, bed);
    const int largest = maxBundleSize(c);
    QStringList cells;
    // CASE branches are built for all eight columns, but k in the query only runs up to sizes, so
    // the extra branches never match.
    for (int k = 1; k <= 8; ++k) cells << QStringLiteral("WHEN %1 THEN w.s%1").arg(k);
    QStringList names;
    for (int k = 1; k <= sizes; ++k)
        names << QStringLiteral("WHEN %1 THEN CAST(:n%1 AS VARCHAR(10))").arg(k);
    // The most bundles one cell can need decides how many parts to consider.
    int parts = 1;
    if (largest > 0) {
        QStringList columns;
        for (int k = 1; k <= sizes; ++k) columns << QStringLiteral("MAX(COALESCE(s%1, 0))").arg(k);
        db::Query q(QStringLiteral("SELECT %1 FROM work WHERE makeid=:m AND bed=:b")
                        .arg(columns.join(QLatin1Char(','))),
                    c);
        q.bind(QStringLiteral(":m"), makeid).bind(QStringLiteral(":b"), bed).exec();
        int most = 0;
        if (q.next())
            for (int k = 0; k < sizes; ++k) most = qMax(most, q.value(k).toInt());
        // Ceiling division: largest 10 and most 25 give parts 3, so j yields parts 0 to 2.
        parts = qMax(1, (most + largest - 1) / largest);
    }
    // Part n holds largest pieces, or the remainder on the last part: qty 25 with largest 10 gives
    // 10, 10 and 5. keep drops parts beyond the cell's quantity, so qty 8 yields only part 0 with
    // 8. With largest 0, each cell makes one bundle of its whole qty.
    const QString piece =
        largest > 0 ? QStringLiteral("CASE WHEN qty - n * %1 < %1 THEN qty - n * %1 ELSE %1 END")
                          .arg(largest)
                    : QStringLiteral("qty");
    const QString keep =
        largest > 0 ? QStringLiteral("n * %1 < qty").arg(largest) : QStringLiteral("n = 0");
    // k enumerates size columns and j part numbers; cells unpivots each work row into one row per
    // size, and qty > 0 drops empty or NULL sizes. ROW_NUMBER over line (work id), size and part
    // numbers the bundles from start + 1.
    db::Query insert(
        QStringLiteral(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < %1), "
            "j(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM j WHERE n < %2), "
            "cells AS (SELECT w.id AS line, k.i AS size, w.color AS color, CASE k.i %3 END AS qty "
            "FROM work w CROSS JOIN k WHERE w.makeid = :m AND w.bed = CAST(:b AS INTEGER)), "
            "pieces AS (SELECT line, size, color, n AS part, %4 AS amount FROM cells CROSS JOIN j "
            "WHERE qty > 0 AND %5) "
            "INSERT INTO printmakeid(makeid, bed, zhahao, color, amount, sizename) "
            "SELECT CAST(:m AS VARCHAR(50)), CAST(:b AS INTEGER), %6 + ROW_NUMBER() OVER (ORDER BY "
            "line, size, part), "
            "color, amount, CASE size %7 END FROM pieces")
            .arg(sizes)
            .arg(parts - 1)
            .arg(cells.join(QLatin1Char(' ')), piece, keep)
            .arg(start)
            .arg(names.join(QLatin1Char(' '))),
        c);
    insert.bind(QStringLiteral(":m"), makeid).bind(QStringLiteral(":b"), bed);
    // :n1 onward carry the size names that label each bundle through the final CASE.
    for (int k = 1; k <= sizes; ++k) insert.bind(QStringLiteral(":n%1").arg(k), sizeNames[k - 1]);
    insert.exec();
}

// One coupon per bundle and process, barcodes given in bundle and process order.
void insertCoupons(db::Connection& c, const QString& makeid, int bed)
{
    // Bundles of the lot times the order's processes that have a workid: 12 bundles and 5
    // processes reserve 60 barcodes. The qint64 cast keeps the product in 64 bits.
    const qint64 coupons =
        qint64(count(c,
                     QStringLiteral("SELECT count(*) FROM printmakeid WHERE makeid=:m AND bed=:b"),
                     makeid, bed)) *
        count(
            c,
            QStringLiteral("SELECT count(*) FROM workname WHERE makeid=:m AND workid IS NOT NULL"),
            makeid, bed);
    // With no bundles or no processes, nothing is inserted and the counter is left untouched.
    if (coupons > 0) {
        const qint64 first = allocateBarcodes(c, coupons);
        // Each barcode is first - 1 plus its row number in bundle-then-process order, zero-padded
        // by the dialect to kBarcodeDigits; with first 101, the lowest bundle's first process gets
        // 101.
        db::Query(
            QStringLiteral(
                "INSERT INTO printout(makeid, bed, zhahao, barcode, sizename, amount, color, "
                "workid, chbed) "
                "SELECT p.makeid, p.bed, p.zhahao, %1, p.sizename, p.amount, p.color, w.workid, '' "
                "FROM printmakeid p JOIN workname w ON w.makeid = p.makeid "
                "WHERE p.makeid = :m AND p.bed = :b AND w.workid IS NOT NULL")
                .arg(c.dialect().zeroPad(
                    QStringLiteral("%1 + ROW_NUMBER() OVER (ORDER BY p.zhahao, w.workid)")
                        .arg(first - 1),
                    kBarcodeDigits)),
            c)
            .bind(QStringLiteral(":m"), makeid)
            .bind(QStringLiteral(":b"), bed)
            .exec();
    }
}

}  // namespace

// Uses the same lock, bundles and coupons as generateLot, without its checks, its cutlot mark or
// the deletion of the lay records.
void copytable(db::Connection& c, const QString& makeid, const QStringList& sizeNames, int bed)
{
    db::Transaction tx(c);
    lockOrder(c, makeid);
    insertBundles(c, makeid, sizeNames, bed);
    insertCoupons(c, makeid, bed);
    tx.commit();
}

void updatebarcode(db::Connection& c, const QString& makeid, int bed, int /*sysid*/)
{
    db::Transaction tx(c);
    // Only coupons with a NULL barcode are counted, so a lot whose coupons all have barcodes
    // consumes no numbers.
    const int missing =
        count(c,
              QStringLiteral(
                  "SELECT count(*) FROM printout WHERE makeid=:m AND bed=:b AND barcode IS NULL"),
              makeid, bed);
    if (missing > 0) {
        const qint64 first = allocateBarcodes(c, missing);
        // Numbers go out in zhahao, workid order over the lot's uncoded coupons; the outer match
        // is on order, bundle and process.
        db::Query(
            QStringLiteral(
                "UPDATE printout SET barcode = x.code FROM (SELECT zhahao, workid, %1 AS code "
                "FROM printout WHERE makeid = :m AND bed = :b AND barcode IS NULL) AS x "
                "WHERE printout.makeid = :m AND printout.zhahao = x.zhahao AND printout.workid = "
                "x.workid")
                .arg(c.dialect().zeroPad(
                    QStringLiteral("%1 + ROW_NUMBER() OVER (ORDER BY zhahao, workid)")
                        .arg(first - 1),
                    kBarcodeDigits)),
            c)
            .bind(QStringLiteral(":m"), makeid)
            .bind(QStringLiteral(":b"), bed)
            .exec();
    }
    tx.commit();
}

void generateLot(db::Connection& c, const QString& makeid, const QStringList& sizeNames, int bed,
                 const longjob::Progress& progress)
{
    // Checked before any transaction or lock is taken.
    if (makeid.size() > kMaxOrderNumberForCutting)
        throw db::DbError(QStringLiteral("制单号“%1”超过 %2 个字符，不能生成工票。")
                              .arg(makeid)
                              .arg(kMaxOrderNumberForCutting));
    constexpr int kSteps = 4;
    db::Transaction tx(c);
    // Every checkpoint, including the final one, runs inside tx, so a stop rolls back everything
    // written so far.
    longjob::checkpoint(progress, 0, kSteps, QStringLiteral("检查制单和床次"));
    // The lock comes before the checks, so the checks and the writes that follow see no concurrent
    // generation for this order.
    lockOrder(c, makeid);
    if (count(
            c,
            QStringLiteral("SELECT count(*) FROM workname WHERE makeid=:m AND workid IS NOT NULL"),
            makeid, bed) == 0)
        throw db::DbError(
            QStringLiteral("该制单还没有工序，不能生成工票。请先在工序明细录入中建立工序表。"));
    // The lot check, repeated here inside the transaction: a retry or a second workstation
    // cannot generate the lot twice.
    if (count(c, QStringLiteral("SELECT count(*) FROM printmakeid WHERE makeid=:m AND bed=:b"),
              makeid, bed) > 0 ||
        count(c, QStringLiteral("SELECT count(*) FROM printout WHERE makeid=:m AND bed=:b"), makeid,
              bed) > 0)
        throw db::DbError(kLotTaken, db::ErrorCode::Refused);
    // cutlot's unique constraint catches a second workstation that passed the count checks at the
    // same moment; its violation becomes the lot-taken message, and other errors pass on
    // unchanged.
    try {
        db::Query(QStringLiteral("INSERT INTO cutlot(makeid, bed, created) VALUES(:m, :b, :t)"), c)
            .bind(QStringLiteral(":m"), makeid)
            .bind(QStringLiteral(":b"), bed)
            .bind(QStringLiteral(":t"), QDateTime::currentDateTime())
            .exec();
    } catch (const db::DbError& e) {
        if (e.isUniqueViolation()) throw db::DbError(kLotTaken, db::ErrorCode::DuplicateKey);
        throw;
    }
    // Checked after the cutlot insert; throwing here rolls the mark back along with tx.
    if (count(
            c,
            QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM work WHERE makeid=:m AND bed=:b"),
            makeid, bed) <= 0)
        throw db::DbError(QStringLiteral("没有数据不能生成工票"), db::ErrorCode::Refused);
    longjob::checkpoint(progress, 1, kSteps, QStringLiteral("生成扎号"));
    insertBundles(c, makeid, sizeNames, bed);
    longjob::checkpoint(progress, 2, kSteps, QStringLiteral("生成工票和条形码"));
    insertCoupons(c, makeid, bed);
    longjob::checkpoint(progress, 3, kSteps, QStringLiteral("删除拉布记录"));
    // Runs after insertCoupons has already coded the new coupons, so it only numbers coupons that
    // are still without a barcode.
    updatebarcode(c, makeid, bed);
    // This lot's lay records only: another lot of the order being entered elsewhere keeps its own.
    db::Query(QStringLiteral("DELETE FROM work WHERE makeid=:m AND bed=:b"), c)
        .bind(QStringLiteral(":m"), makeid)
        .bind(QStringLiteral(":b"), bed)
        .exec();
    longjob::checkpoint(progress, kSteps, kSteps, QStringLiteral("完成"));
    tx.commit();
}

const QString kOrderBeingEntered = QStringLiteral("其他用户正在录入此制单号,请选择另一制单号");

int newLayRecordOwner()
{
    // bounded excludes its upper end, so owners range from 1 to 2147483646 and are never 0 or
    // negative.
    return int(QRandomGenerator::global()->bounded(1, 2147483647));
}

int addLayRecord(db::Connection& c, const QString& makeid, int bed, const LayRecord& record,
                 int owner)
{
    db::Transaction tx(c);
    lockOrder(c, makeid);
    // Any row of the order in any bed with a NULL or different sysid means another owner; rows
    // this owner wrote earlier do not count.
    db::Query others(
        QStringLiteral(
            "SELECT count(*) FROM work WHERE makeid=:m AND (sysid IS NULL OR sysid<>:o)"),
        c);
    others.bind(QStringLiteral(":m"), makeid).bind(QStringLiteral(":o"), owner);
    if (others.scalar().toInt() > 0) throw db::DbError(kOrderBeingEntered, db::ErrorCode::InUse);
    int id = 0;
    {
        // Finished before the commit: SQLite refuses to commit under a statement still open.
        db::Query insert(
            QStringLiteral(
                "INSERT INTO work(makeid, color, bed, s1, s2, s3, s4, s5, s6, s7, s8, amount, "
                "sysid) "
                "VALUES(:m, :c, :b, :s1, :s2, :s3, :s4, :s5, :s6, :s7, :s8, :a, :o) RETURNING id"),
            c);
        int amount = 0;
        // Sizes beyond the list or negative ones become typed NULLs and add nothing to amount:
        // sizes {5, -1, 3} store 5, NULL, 3 and NULL for s4 to s8, with amount 8.
        for (int k = 0; k < 8; ++k) {
            const int pieces = k < record.sizes.size() ? record.sizes[k] : -1;
            if (pieces >= 0) amount += pieces;
            insert.bind(QStringLiteral(":s%1").arg(k + 1),
                        pieces >= 0 ? QVariant(pieces) : QVariant(QMetaType::fromType<int>()));
        }
        insert.bind(QStringLiteral(":m"), makeid)
            .bind(QStringLiteral(":c"), record.color)
            .bind(QStringLiteral(":b"), bed)
            .bind(QStringLiteral(":a"), amount)
            .bind(QStringLiteral(":o"), owner);
        insert.exec();
        // RETURNING yields the new row's id; no row means the record was not saved.
        if (!insert.next()) throw db::DbError(QStringLiteral("拉布记录没有保存。"));
        id = insert.value(0).toInt();
    }
    tx.commit();
    return id;
}

int deleteLot(db::Connection& c, const QString& makeid, int bed)
{
    db::Transaction tx(c);
    int deleted = 0;
    // The total adds rows from all four tables: a lot with 3 lay records, 60 coupons, 12 bundles
    // and its mark returns 76.
    for (const char* table : {"work", "printout", "printmakeid", "cutlot"}) {
        db::Query q(
            QStringLiteral("DELETE FROM %1 WHERE makeid=:a AND bed=:b").arg(QLatin1String(table)),
            c);
        q.bind(QStringLiteral(":a"), makeid).bind(QStringLiteral(":b"), bed).exec();
        deleted += q.rowsAffected();
    }
    tx.commit();
    return deleted;
}

}  // namespace procs
