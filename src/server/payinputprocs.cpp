/*
 * Implements 基本数据, which copies a workstation's tempfyl sheet into fyl for one month. The
 * arguments are checked before anything is touched. One transaction then stamps the sheet with the
 * year and month, refuses a scope with no rows, deletes the month's stored rows in scope and
 * inserts the sheet's rows, one per employee.
 */
#include "server/payinputprocs.h"

#include "common/db.h"

namespace procs {

namespace {

// Every column of fyl, in table order.
const QString kColumns = QStringLiteral(
    "personnelid, personnelname, deptname, type, jbgz, ticheng, workdate, allworktime, hsbt, "
    "kgj, jbss, zilv1, xiaoji1, xyts, zilv2, xiaoji2, kzf, khs, sfgz, yuefen, nianfen");

db::DbError refused(const QString& text)
{
    return db::DbError(text, db::ErrorCode::Refused);
}

}  // namespace

void jibenshuju(db::Connection& c, const QString& DEPTNAME, int YUE, int NIAN, int re, int FLAT)
{
    Q_UNUSED(re);
    const QString dept = DEPTNAME.trimmed();
    if (YUE < 1 || YUE > 12) throw refused(QStringLiteral("月份无效（%1）").arg(YUE));
    if (NIAN < 1900 || NIAN > 2100) throw refused(QStringLiteral("年份无效（%1）").arg(NIAN));
    if (FLAT != 0 && FLAT != 1) throw refused(QStringLiteral("保存范围无效（%1）").arg(FLAT));
    if (FLAT == 1 && dept.isEmpty()) throw refused(QStringLiteral("请选择部门"));

    db::Transaction tx(c);
    // Two workstations that both delete the month and then insert it would collide on ux_fyl;
    // SQLite already lets one writer in at a time.
    if (!c.dialect().isSQLite())
        c.execute(QStringLiteral("LOCK TABLE fyl IN SHARE ROW EXCLUSIVE MODE"));

    // The stamp touches every tempfyl row, even outside the chosen department. Because kColumns
    // ends with yuefen and nianfen, the insert below carries the stamp along.
    db::Query(QStringLiteral("UPDATE tempfyl SET nianfen = :y, yuefen = :m"), c)
        .bind(QStringLiteral(":y"), NIAN)
        .bind(QStringLiteral(":m"), YUE)
        .exec();

    const QString scope = FLAT == 1 ? QStringLiteral(" AND deptname = :d") : QString();
    // Only when FLAT is 1 does the statement text contain :d, so binding it is tied to the same
    // condition that built scope.
    const auto bindScope = [&](db::Query& q) -> db::Query& {
        if (FLAT == 1) q.bind(QStringLiteral(":d"), dept);
        return q;
    };

    db::Query any(
        QStringLiteral("SELECT 1 FROM tempfyl WHERE personnelid IS NOT NULL%1 LIMIT 1").arg(scope),
        c);
    if (!bindScope(any).exec().next()) throw refused(QStringLiteral("没有可保存的数据"));

    // With FLAT = 1 the stored rows are picked by the employees the sheet lists under the
    // department, not by the department recorded in fyl.
    db::Query remove(
        FLAT == 1
            ? QStringLiteral("DELETE FROM fyl WHERE nianfen = :y AND yuefen = :m AND personnelid "
                             "IN (SELECT personnelid FROM tempfyl WHERE deptname = :d)")
            : QStringLiteral("DELETE FROM fyl WHERE nianfen = :y AND yuefen = :m"),
        c);
    remove.bind(QStringLiteral(":y"), NIAN).bind(QStringLiteral(":m"), YUE);
    bindScope(remove).exec();

    // An employee listed twice in the sheet is stored once.
    db::Query insert(QStringLiteral("INSERT INTO fyl(%1) SELECT %1 FROM (SELECT %1, row_number() "
                                    "OVER (PARTITION BY personnelid) AS k FROM tempfyl WHERE "
                                    "personnelid IS NOT NULL%2) s WHERE k = 1")
                         .arg(kColumns, scope),
                     c);
    // Rows without a personnelid are skipped. Of several rows for one employee, only the one
    // numbered 1 in its partition is inserted.
    bindScope(insert).exec();
    tx.commit();
}

}  // namespace procs
