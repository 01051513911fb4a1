/*
 * Reads and writes the datime, zhtitle and zhbanci tables through db::Query. A shift item's window
 * is its datime row with the lowest id; saveWindow() updates that row or inserts the first one. A
 * combination is a zhtitle row plus one zhbanci row per item; these are written together and
 * deleted children first.
 */
#include "attendance/shiftstore.h"

#include "common/db.h"
#include "server/shifttimes.h"

using db::Query;

namespace shifts {

void addEmptyWindow(int bcID)
{
    // Only bcID is given, so the other columns take the table's defaults.
    Query(QStringLiteral("INSERT INTO datime(bcID) VALUES(:b)"))
        .bind(QStringLiteral(":b"), bcID)
        .exec();
}

std::optional<Window> readWindow(int bcID)
{
    Query q(
        QStringLiteral("SELECT shangban, xiaban, shangqlimit, shanghlimit, xiaqlimit, "
                       "xiahlimit, \"limit\", jiaban, shangka, xiaka, kuatian FROM datime "
                       "WHERE bcID = :b ORDER BY id LIMIT 1"));
    // ORDER BY id LIMIT 1 picks the lowest id, the same row that saveWindow() updates.
    q.bind(QStringLiteral(":b"), bcID).exec();
    if (!q.next()) return std::nullopt;
    Window w;
    w.shangban = q.value(0).toString();
    w.xiaban = q.value(1).toString();
    w.shangqlimit = q.value(2).toInt();
    w.shanghlimit = q.value(3).toInt();
    w.xiaqlimit = q.value(4).toInt();
    w.xiahlimit = q.value(5).toInt();
    w.limit = q.value(6).toInt();
    // Flag columns become true for any nonzero value.
    w.jiaban = q.value(7).toInt() != 0;
    w.shangka = q.value(8).toInt() != 0;
    w.xiaka = q.value(9).toInt() != 0;
    w.kuatian = q.value(10).toInt() != 0;
    return w;
}

void saveWindow(int bcID, const Window& window)
{
    // The lookup of the first row and the insert or update commit together.
    db::Transaction tx;
    const QVariant first = Query(QStringLiteral("SELECT min(id) FROM datime WHERE bcID = :b"))
                               .bind(QStringLiteral(":b"), bcID)
                               .scalar();
    // :b means bcID in the insert but the row id in the update. For example, item 7 with datime
    // ids 12 and 15 updates row 12 and leaves row 15 as it is.
    const QString sql =
        first.isNull() ? QStringLiteral(
                             "INSERT INTO datime(bcID, shangban, xiaban, shangqlimit, "
                             "shanghlimit, xiaqlimit, xiahlimit, \"limit\", jiaban, shangka, "
                             "xiaka, kuatian) VALUES(:b, :sb, :xb, :sq, :sh, :xq, :xh, :l, :jb, "
                             ":sk, :xk, :kt)")
                       : QStringLiteral(
                             "UPDATE datime SET shangban = :sb, xiaban = :xb, shangqlimit = :sq, "
                             "shanghlimit = :sh, xiaqlimit = :xq, xiahlimit = :xh, \"limit\" = "
                             ":l, jiaban = :jb, shangka = :sk, xiaka = :xk, kuatian = :kt WHERE "
                             "id = :b");
    // kuatian is not stored as given: crossesMidnight decides it from the start, the end and the
    // flag.
    Query q(sql);
    q.bind(QStringLiteral(":b"), first.isNull() ? bcID : first.toInt())
        .bind(QStringLiteral(":sb"), window.shangban)
        .bind(QStringLiteral(":xb"), window.xiaban)
        .bind(QStringLiteral(":sq"), window.shangqlimit)
        .bind(QStringLiteral(":sh"), window.shanghlimit)
        .bind(QStringLiteral(":xq"), window.xiaqlimit)
        .bind(QStringLiteral(":xh"), window.xiahlimit)
        .bind(QStringLiteral(":l"), window.limit)
        .bind(QStringLiteral(":jb"), window.jiaban)
        .bind(QStringLiteral(":sk"), window.shangka)
        .bind(QStringLiteral(":xk"), window.xiaka)
        .bind(QStringLiteral(":kt"),
              shifttimes::crossesMidnight(window.shangban, window.xiaban, window.kuatian))
        .exec();
    tx.commit();
}

QStringList combinationsUsing(int bcID)
{
    Query q(
        QStringLiteral("SELECT DISTINCT t.zhname FROM zhbanci b JOIN zhtitle t ON t.zhID = "
                       "b.zhID WHERE b.bcID = :b ORDER BY t.zhname"));
    q.bind(QStringLiteral(":b"), bcID).exec();
    QStringList names;
    while (q.next()) names << q.value(0).toString();
    return names;
}

QString usedMessage(const QStringList& combinations)
{
    return QStringLiteral("该班次已用于班次组合：%1，不能删除")
        .arg(combinations.join(QStringLiteral("、")));
}

void prepareItemDelete(int bcID)
{
    const QStringList users = combinationsUsing(bcID);
    // Throws before any delete, so a refused item keeps its windows.
    if (!users.isEmpty()) throw db::DbError(usedMessage(users), db::ErrorCode::Refused);
    Query(QStringLiteral("DELETE FROM datime WHERE bcID = :b"))
        .bind(QStringLiteral(":b"), bcID)
        .exec();
}

bool combinationExists(const QString& name)
{
    // True for any count above zero, so a name stored more than once still counts as existing.
    return Query(QStringLiteral("SELECT count(*) FROM zhtitle WHERE zhname = :n"))
               .bind(QStringLiteral(":n"), name)
               .scalar()
               .toInt() > 0;
}

int storeCombination(const QString& name, const QList<int>& bcIDs)
{
    db::Transaction tx;
    // RETURNING gives the new zhID in the same statement. A name already taken throws here, and
    // the transaction is not committed.
    const int zhID = Query(QStringLiteral("INSERT INTO zhtitle(zhname) VALUES(:n) RETURNING zhID"))
                         .bind(QStringLiteral(":n"), name)
                         .scalar()
                         .toInt();
    QList<int> stored;
    for (int bcID : bcIDs) {
        // Duplicates are skipped and first positions kept: bcIDs 3, 5, 3 store 3 and then 5.
        if (stored.contains(bcID)) continue;
        stored << bcID;
        Query(QStringLiteral("INSERT INTO zhbanci(zhID, bcID) VALUES(:z, :b)"))
            .bind(QStringLiteral(":z"), zhID)
            .bind(QStringLiteral(":b"), bcID)
            .exec();
    }
    tx.commit();
    return zhID;
}

void deleteCombination(int zhID)
{
    db::Transaction tx;
    // The item links are deleted before the title they point at.
    Query(QStringLiteral("DELETE FROM zhbanci WHERE zhID = :z"))
        .bind(QStringLiteral(":z"), zhID)
        .exec();
    Query(QStringLiteral("DELETE FROM zhtitle WHERE zhID = :z"))
        .bind(QStringLiteral(":z"), zhID)
        .exec();
    tx.commit();
}

}  // namespace shifts
