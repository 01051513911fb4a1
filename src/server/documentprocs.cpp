#include "server/documentprocs.h"

#include "common/db.h"

#include <algorithm>

namespace procs {

namespace {

constexpr int kLastSeq = 9999;     // four digits per prefix and day
constexpr int kReserveTries = 20;  // statements before giving up on a busy day
constexpr int kCellsPerInsert = 500;
constexpr int kNumberLocks = 13;  // the advisory locks of document numbers, one per prefix and day

// The highest running count handed out for a prefix and day (0 when none).
int highestSeq(db::Connection& c, const QString& sttable, const QDate& stdate)
{
    db::Query q(QStringLiteral("SELECT COALESCE(MAX(seq), 0) FROM Numbercode WHERE sttable = :t "
                               "AND stdate = :d"),
                c);
    return q.bind(QStringLiteral(":t"), sttable)
        .bind(QStringLiteral(":d"), stdate)
        .scalar()
        .toInt();
}

// Inserts the next number of the prefix and day, the count after the highest but at least
// `floor`, unless it is taken (by its count or by its text) or past the last. Returns it, or an
// empty text when nothing was inserted.
QString tryReserve(db::Connection& c, const QString& sttable, const QDate& stdate, int floor)
{
    const db::Dialect& d = c.dialect();
    // A bound date in the select list has no column to take its type from on PostgreSQL.
    const QString day = d.isSQLite() ? QStringLiteral(":d1") : QStringLiteral("CAST(:d1 AS DATE)");
    // The WHERE also keeps SQLite from reading ON CONFLICT as a join constraint.
    db::Query q(QStringLiteral("INSERT INTO Numbercode(Numbercode, sttable, stdate, seq) "
                               "SELECT CAST(:head AS VARCHAR(20)) || %1, :t1, %2, n.seq "
                               "FROM (SELECT CASE WHEN COALESCE(MAX(seq), 0) + 1 > :f1 "
                               "THEN COALESCE(MAX(seq), 0) + 1 ELSE :f2 END AS seq "
                               "FROM Numbercode WHERE sttable = :t2 AND stdate = :d2) n "
                               "WHERE n.seq <= :last ON CONFLICT DO NOTHING RETURNING Numbercode")
                    .arg(d.zeroPad(QStringLiteral("n.seq"), 4), day),
                c);
    q.bind(QStringLiteral(":head"), sttable + stdate.toString(QStringLiteral("yyyyMMdd")))
        .bind(QStringLiteral(":t1"), sttable)
        .bind(QStringLiteral(":d1"), stdate)
        .bind(QStringLiteral(":f1"), floor)
        .bind(QStringLiteral(":f2"), floor)
        .bind(QStringLiteral(":t2"), sttable)
        .bind(QStringLiteral(":d2"), stdate)
        .bind(QStringLiteral(":last"), kLastSeq)
        .exec();
    QString number;
    while (q.next()) number = q.value(0).toString();
    return number;
}

}  // namespace

QString prefixOf(DocKind kind)
{
    switch (kind) {
        case DocKind::Outsource:
            return QStringLiteral("WF");
        case DocKind::Return:
            return QStringLiteral("FH");
        case DocKind::Shipment:
            return QStringLiteral("XS");
        case DocKind::Store:
            return QStringLiteral("ST");
    }
    return {};
}

QString headerTable(DocKind kind)
{
    switch (kind) {
        case DocKind::Outsource:
            return QStringLiteral("wfdan");
        case DocKind::Return:
            return QStringLiteral("wfbdan");
        case DocKind::Shipment:
            return QStringLiteral("salecloth");
        case DocKind::Store:
            return QStringLiteral("store");
    }
    return {};
}

StyleGrid styleGrid(db::Connection& c, const QVariant& kid)
{
    StyleGrid grid;
    if (kid.isNull() || kid.toString().trimmed().isEmpty()) return grid;
    db::Query name(QStringLiteral("SELECT kuangname FROM colortitle WHERE kid=:k"), c);
    name.bind(QStringLiteral(":k"), kid).exec();
    if (name.next()) grid.setName = name.value(0).toString();
    db::Query colours(
        QStringLiteral("SELECT colorname FROM vm_colorzu WHERE kid=:k ORDER BY sysid"), c);
    colours.bind(QStringLiteral(":k"), kid).exec();
    while (colours.next()) grid.colours << colours.value(0).toString();
    db::Query sizes(QStringLiteral("SELECT ma FROM vm_mazu WHERE kid=:k ORDER BY id"), c);
    sizes.bind(QStringLiteral(":k"), kid).exec();
    while (sizes.next()) grid.sizes << sizes.value(0).toString();
    return grid;
}

QString getNumbercode(db::Connection& c, const QString& sttable, const QDate& stdate)
{
    // Committed before the caller goes on, so the number is taken from the moment it is shown.
    // Called inside a transaction of the caller's, the reservation becomes part of it (a
    // savepoint): the number is only taken once that transaction commits, and on PostgreSQL
    // another workstation wanting the same number waits for it. Never call it inside a Reads
    // transaction: its snapshot would not see the numbers others take meanwhile.
    db::Transaction tx(c);
    if (!c.dialect().isSQLite()) {
        // Workstations reserving numbers of one prefix and day queue here until the holder
        // commits, so each reservation sees the number taken before it. Racing instead, one
        // workstation could lose again and again to another reserving in a loop, whose next
        // number is always uncommitted when the loser's statement starts. SQLite's write lock,
        // taken with the transaction, queues them the same way.
        db::Query lock(QStringLiteral("SELECT pg_advisory_xact_lock(:space, hashtext(:head))"), c);
        lock.bind(QStringLiteral(":space"), kNumberLocks)
            .bind(QStringLiteral(":head"), sttable + stdate.toString(QStringLiteral("yyyyMMdd")))
            .exec();
    }
    int seen = -1;  // the highest count after the last empty attempt
    int floor = 1;
    for (int attempt = 0; attempt < kReserveTries; ++attempt) {
        const QString number = tryReserve(c, sttable, stdate, floor);
        if (!number.isEmpty()) {
            tx.commit();
            return number;
        }
        // Nothing inserted. Either another workstation took that count just now (its row is
        // committed and the highest count moved on, so the next statement tries the one after
        // it), or a row holding only the text of that number is in the way (the highest count
        // stays: step over it). The first empty attempt is taken for a race; a text row in the
        // way costs one more statement.
        const int now = highestSeq(c, sttable, stdate);
        if (now == seen) floor = std::max(now + 1, floor) + 1;
        seen = now;
        if (std::max(now + 1, floor) > kLastSeq)
            throw db::DbError(QStringLiteral("今日单号已用完"), db::ErrorCode::Refused);
    }
    throw db::DbError(QStringLiteral("单号分配失败，请重试"), db::ErrorCode::Busy);
}

bool releaseNumber(db::Connection& c, DocKind kind, const QString& sysdan)
{
    // Only the number this kind handed out, and only while no header holds it: a saved
    // document's number may be on paper already and is never given out again.
    const QString unsaved = QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 WHERE sysdan = :s2)")
                                .arg(headerTable(kind));
    db::Transaction tx(c);
    db::Query number(
        QStringLiteral("DELETE FROM Numbercode WHERE Numbercode = :s1 AND sttable = :t") + unsaved,
        c);
    number.bind(QStringLiteral(":s1"), sysdan)
        .bind(QStringLiteral(":t"), prefixOf(kind))
        .bind(QStringLiteral(":s2"), sysdan)
        .exec();
    if (number.rowsAffected() != 1) return false;
    db::Query cells(
        QStringLiteral("DELETE FROM wfdanmx WHERE sysdan = :s1 AND wflx = :k") + unsaved, c);
    cells.bind(QStringLiteral(":s1"), sysdan)
        .bind(QStringLiteral(":k"), int(kind))
        .bind(QStringLiteral(":s2"), sysdan)
        .exec();
    tx.commit();
    return true;
}

QList<BreakdownCell> breakdown(db::Connection& c, DocKind kind, const QString& sysdan)
{
    db::Query q(QStringLiteral("SELECT color, ma, acount FROM wfdanmx WHERE sysdan = :s AND "
                               "wflx = :k ORDER BY id"),
                c);
    q.bind(QStringLiteral(":s"), sysdan).bind(QStringLiteral(":k"), int(kind)).exec();
    QList<BreakdownCell> cells;
    while (q.next())
        cells.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong()});
    return cells;
}

qint64 saveBreakdown(db::Connection& c, DocKind kind, const QString& makeid, const QString& sysdan,
                     const QList<BreakdownCell>& cells)
{
    // Cells of no pieces are not stored; a cell given twice counts once with both amounts.
    QList<BreakdownCell> stored;
    qint64 total = 0;
    for (const BreakdownCell& cell : cells) {
        if (cell.pieces < 0)
            throw db::DbError(QStringLiteral("件数必须是非负整数"), db::ErrorCode::Refused);
        if (cell.pieces == 0) continue;
        total += cell.pieces;
        auto same = std::find_if(stored.begin(), stored.end(), [&](const BreakdownCell& s) {
            return s.colour == cell.colour && s.size == cell.size;
        });
        if (same != stored.end())
            same->pieces += cell.pieces;
        else
            stored.append(cell);
    }

    db::Transaction tx(c);
    db::Query known(QStringLiteral("SELECT count(*) FROM Numbercode WHERE Numbercode = :s"), c);
    if (known.bind(QStringLiteral(":s"), sysdan).scalar().toInt() == 0)
        throw db::DbError(QStringLiteral("单号无效，请重新新增"), db::ErrorCode::Refused);
    deleteBreakdown(c, kind, sysdan);
    for (qsizetype from = 0; from < stored.size(); from += kCellsPerInsert) {
        const qsizetype n = std::min<qsizetype>(kCellsPerInsert, stored.size() - from);
        QStringList rows;
        for (qsizetype i = 0; i < n; ++i) rows << QStringLiteral("(?, ?, ?, ?, ?, ?)");
        db::Query insert(
            QStringLiteral("INSERT INTO wfdanmx(makeid, sysdan, color, ma, acount, wflx) VALUES ") +
                rows.join(QStringLiteral(", ")),
            c);
        for (qsizetype i = from; i < from + n; ++i)
            insert.add(makeid)
                .add(sysdan)
                .add(stored[i].colour)
                .add(stored[i].size)
                .add(stored[i].pieces)
                .add(int(kind));
        insert.exec();
    }
    tx.commit();
    return total;
}

void deleteBreakdown(db::Connection& c, DocKind kind, const QString& sysdan)
{
    db::Query q(QStringLiteral("DELETE FROM wfdanmx WHERE sysdan = :s AND wflx = :k"), c);
    q.bind(QStringLiteral(":s"), sysdan).bind(QStringLiteral(":k"), int(kind)).exec();
}

void setApproved(db::Connection& c, const QString& makeid, bool approved)
{
    db::Query q(QStringLiteral("UPDATE zhdan SET shenhe = :v WHERE makeid = :m"), c);
    q.bind(QStringLiteral(":v"), approved).bind(QStringLiteral(":m"), makeid).exec();
}

}  // namespace procs
