/*
 * Moves whole months of period records between the working tables and their twin backup tables,
 * and clears date ranges from chosen tables. SP_BackRes checks the request, tunes SQLite for the
 * move, opens a transaction, locks the tables on other servers, runs backUp or restore and
 * commits. backUp copies each table's month into its twin tagged with nan and yue, deletes the
 * originals and adds a bakyue row. restore reverses this after refusing rows whose natural keys
 * are already back in the working table. SP_backupdate lists the months that may be backed up,
 * using the cutoff from backupLimit.
 */
#include "server/maintenanceprocs.h"

#include "common/accountingperiod.h"
#include "common/db.h"
#include "server/attendanceprocs.h"
#include "server/periodtables.h"

#include <QSqlRecord>

#include <algorithm>
#include <vector>

namespace procs {

namespace {

using periodtables::PeriodTable;

// The Refused code marks a refusal of the request rather than a failure, and [[noreturn]] lets the
// default branch in sp_cleardate leave use unassigned.
[[noreturn]] void refuse(const QString& text)
{
    throw db::DbError(text, db::ErrorCode::Refused);
}

// Binds the bounds of [from, to) as the table's date column holds them.
db::Query& bindBounds(db::Query& q, const PeriodTable& t, const QDate& from, const QDate& to)
{
    // Date-time columns get midnight of each bound, so the half-open range still covers whole
    // days, from the 1st of a month up to but not including the 1st of the next.
    if (t.dateTime)
        return q.bind(QStringLiteral(":f"), from.startOfDay())
            .bind(QStringLiteral(":t"), to.startOfDay());
    return q.bind(QStringLiteral(":f"), from).bind(QStringLiteral(":t"), to);
}

bool hasRows(db::Connection& c, const PeriodTable& t, const QDate& from, const QDate& to)
{
    // LIMIT 1 stops at the first matching row, since only existence matters.
    db::Query q(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                    .arg(t.table, periodtables::periodCondition(t)),
                c);
    bindBounds(q, t, from, to).exec();
    return q.next();
}

bool isBackedUp(db::Connection& c, int nan, int yue)
{
    // A bakyue row for the year and month is what marks that month as backed up.
    db::Query q(QStringLiteral("SELECT 1 FROM bakyue WHERE nan = :n AND yue = :y"), c);
    q.bind(QStringLiteral(":n"), nan).bind(QStringLiteral(":y"), yue).exec();
    return q.next();
}

// The working table's columns in their order, so a column added later travels too.
QString columnsOf(db::Connection& c, const QString& table)
{
    // An empty record means the table was not found. The list is used on both sides of INSERT …
    // SELECT, so the twin must have columns of the same names as well as nan and yue.
    const QSqlRecord record = c.handle().record(table);
    if (record.isEmpty())
        throw db::DbError(QStringLiteral("找不到数据表 %1").arg(table), db::ErrorCode::Other);
    QStringList names;
    for (int i = 0; i < record.count(); ++i) names << record.fieldName(i);
    return names.join(QStringLiteral(", "));
}

// Piece-work entry at other workstations waits until the move is over, so no record of the
// month is written between the copy and the delete. SQLite's write lock does the same.
void lockTables(db::Connection& c, const std::vector<PeriodTable>& tables)
{
    // On SQLite the open transaction's write lock already keeps other writers out.
    if (c.dialect().isSQLite()) return;
    QStringList names{QStringLiteral("bakyue")};
    for (const PeriodTable& t : tables) names << t.table;
    // In PostgreSQL this mode conflicts with itself and with the row locks that writes take, so
    // inserts and a second move wait while reads go on. The lock lasts until the transaction ends,
    // so it must be taken after the transaction opens.
    c.execute(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE")
                  .arg(names.join(QStringLiteral(", "))));
}

// A month of records rewrites several indexes of a million entries each; with SQLite's small
// default page cache most of that time goes to reading the same index pages again. Debian's
// SQLite also overwrites every deleted record with zeros (secure delete), which the move does
// not need: the rows it deletes are the ones it keeps in the other table.
class MoveSettings {
public:
    // Only SQLite is tuned; the old values are read first so the destructor can put them back.
    explicit MoveSettings(db::Connection& c) : c_(c)
    {
        if (!c_.dialect().isSQLite()) return;
        cacheSize_ = db::Query(QStringLiteral("PRAGMA cache_size"), c_).scalar().toLongLong();
        secureDelete_ = db::Query(QStringLiteral("PRAGMA secure_delete"), c_).scalar().toInt();
        // A negative cache_size counts KiB: 262144 KiB is 256 MiB.
        c_.execute(QStringLiteral("PRAGMA cache_size=-262144"));  // 256 MB
        c_.execute(QStringLiteral("PRAGMA secure_delete=0"));
    }
    ~MoveSettings()
    {
        if (!c_.dialect().isSQLite()) return;
        // Errors are swallowed because a throwing destructor during stack unwinding would end the
        // program.
        try {
            c_.execute(QStringLiteral("PRAGMA cache_size=%1").arg(cacheSize_));
            c_.execute(QStringLiteral("PRAGMA secure_delete=%1").arg(secureDelete_));
        } catch (const db::DbError&) {
            // Only the memory and habits of this connection are at stake.
        }
    }
    MoveSettings(const MoveSettings&) = delete;
    MoveSettings& operator=(const MoveSettings&) = delete;

private:
    db::Connection& c_;
    qint64 cacheSize_ = 0;
    int secureDelete_ = 0;
};

// Tables without a date column are skipped. The result stays invalid when every MIN is null,
// meaning every table is empty.
QDate firstBackupDay(db::Connection& c, const std::vector<PeriodTable>& tables)
{
    QDate first;
    for (const PeriodTable& t : tables) {
        if (t.dateColumn.isEmpty()) continue;
        const QVariant v =
            db::Query(QStringLiteral("SELECT MIN(%1) FROM %2").arg(t.dateColumn, t.table), c)
                .scalar();
        const QDate day = db::toDate(v);
        if (day.isValid() && (!first.isValid() || day < first)) first = day;
    }
    return first;
}

// A coupon collected again after its month went into the backup would be there twice.
void refuseCollectedAgain(db::Connection& c, const PeriodTable& t, int nan, int yue)
{
    // Each natural key is checked on its own. At most five matching values are shown, sorted, then
    // "…" and the total: seven matches give five values, "…" and a count of 7.
    for (const QString& key : t.naturalKeys) {
        db::Query q(QStringLiteral("SELECT b.%1 FROM %2 b JOIN %3 w ON w.%1 = b.%1 "
                                   "WHERE b.nan = :n AND b.yue = :y ORDER BY b.%1")
                        .arg(key, periodtables::twinOf(t), t.table),
                    c);
        q.bind(QStringLiteral(":n"), nan).bind(QStringLiteral(":y"), yue).exec();
        QStringList found;
        int count = 0;
        while (q.next()) {
            if (count < 5) found << q.value(0).toString();
            ++count;
        }
        if (count == 0) continue;
        if (count > 5) found << QStringLiteral("…");
        refuse(QStringLiteral("还原失败：条码 %1 已在现有计件记录中（共 %2 条），请先处理这些记录")
                   .arg(found.join(QStringLiteral(", ")))
                   .arg(count));
    }
}

QList<TableCount> backUp(db::Connection& c, const std::vector<PeriodTable>& tables, int nan,
                         int yue, const longjob::Progress& progress, const QDate& today)
{
    // The month is the half-open range from its 1st day to the 1st of the next month.
    const QDate from(nan, yue, 1);
    const QDate to = from.addMonths(1);
    if (isBackedUp(c, nan, yue))
        refuse(QStringLiteral("%1年%2月的数据已经备份，不能重复备份").arg(nan).arg(yue));
    // The month must end no later than the start of the previous accounting period, so a month
    // that overlaps the previous or current period is refused.
    if (to > backupLimit(c, today))
        refuse(QStringLiteral("%1年%2月还在当前或上一会计期间内，不能备份").arg(nan).arg(yue));
    // All three refusals come before any row is moved.
    if (std::none_of(tables.begin(), tables.end(),
                     [&](const PeriodTable& t) { return hasRows(c, t, from, to); }))
        refuse(QStringLiteral("%1年%2月没有可备份的数据").arg(nan).arg(yue));

    QList<TableCount> moved;
    const int n = int(tables.size());
    for (int i = 0; i < n; ++i) {
        const PeriodTable& t = tables[size_t(i)];
        longjob::checkpoint(progress, i, n,
                            QStringLiteral("正在备份") + periodtables::rowsName(t.table));
        const QString columns = columnsOf(c, t.table);
        const QString condition = periodtables::periodCondition(t);
        // The twin rows get the requested nan and yue in front of the working table's columns,
        // copied unchanged.
        db::Query copy(QStringLiteral("INSERT INTO %1 (nan, yue, %2) SELECT :n, :y, %2 FROM %3 "
                                      "WHERE %4")
                           .arg(periodtables::twinOf(t), columns, t.table, condition),
                       c);
        copy.bind(QStringLiteral(":n"), nan).bind(QStringLiteral(":y"), yue);
        bindBounds(copy, t, from, to).exec();
        const qint64 rows = copy.rowsAffected();
        db::Query remove(QStringLiteral("DELETE FROM %1 WHERE %2").arg(t.table, condition), c);
        bindBounds(remove, t, from, to).exec();
        // A different count means rows changed between the copy and the delete. The throw leaves
        // the transaction uncommitted, so neither statement takes effect.
        if (remove.rowsAffected() != rows)
            throw db::DbError(QStringLiteral("备份%1时复制与删除的行数不一致")
                                  .arg(periodtables::rowsName(t.table)));
        moved.append({t.table, rows});
    }
    // The bakyue row is written in the same transaction as the copies, so the mark and the moved
    // rows commit together.
    db::Query(QStringLiteral("INSERT INTO bakyue(nan, yue) VALUES(:n, :y)"), c)
        .bind(QStringLiteral(":n"), nan)
        .bind(QStringLiteral(":y"), yue)
        .exec();
    longjob::checkpoint(progress, n, n, QStringLiteral("正在提交"));
    return moved;
}

QList<TableCount> restore(db::Connection& c, const std::vector<PeriodTable>& tables, int nan,
                          int yue, const longjob::Progress& progress)
{
    if (!isBackedUp(c, nan, yue)) refuse(QStringLiteral("%1年%2月没有备份数据").arg(nan).arg(yue));
    // Every table is checked before any rows move, so a conflict in a later table refuses the
    // whole restore.
    for (const PeriodTable& t : tables) refuseCollectedAgain(c, t, nan, yue);

    QList<TableCount> moved;
    const int n = int(tables.size());
    for (int i = 0; i < n; ++i) {
        const PeriodTable& t = tables[size_t(i)];
        longjob::checkpoint(progress, i, n,
                            QStringLiteral("正在还原") + periodtables::rowsName(t.table));
        const QString columns = columnsOf(c, t.table);
        const QString twin = periodtables::twinOf(t);
        // The rows keep their numbers: the working table's counter is already past them.
        db::Query copy(
            QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE nan = :n AND yue = :y")
                .arg(t.table, columns, twin),
            c);
        copy.bind(QStringLiteral(":n"), nan).bind(QStringLiteral(":y"), yue).exec();
        const qint64 rows = copy.rowsAffected();
        // The twin's rows for the month are removed only after they are copied back.
        db::Query(QStringLiteral("DELETE FROM %1 WHERE nan = :n AND yue = :y").arg(twin), c)
            .bind(QStringLiteral(":n"), nan)
            .bind(QStringLiteral(":y"), yue)
            .exec();
        moved.append({t.table, rows});
    }
    // Removing the mark lets the month be backed up again.
    db::Query(QStringLiteral("DELETE FROM bakyue WHERE nan = :n AND yue = :y"), c)
        .bind(QStringLiteral(":n"), nan)
        .bind(QStringLiteral(":y"), yue)
        .exec();
    longjob::checkpoint(progress, n, n, QStringLiteral("正在提交"));
    return moved;
}

}  // namespace

QDate backupLimit(db::Connection& c, const QDate& today)
{
    // The last days of a month belong to the next period, whose pay is made up only after it
    // ends, so the current and the previous period stay.
    const int day = closingDay(c);
    // The start of the current period comes from today. The day before it lies in the previous
    // period, whose start is returned, so both periods stay in the working tables.
    const QDate currentStart = accountingPeriodFor(day, today).start;
    return accountingPeriodFor(day, currentStart.addDays(-1)).start;
}

QList<YearMonth> SP_backupdate(db::Connection& c, const QDate& today)
{
    const std::vector<PeriodTable> tables = periodtables::forUse(periodtables::MonthBackup);
    db::Transaction t(c, db::Transaction::Reads);
    QList<YearMonth> months;
    const QDate first = firstBackupDay(c, tables);
    if (!first.isValid()) return months;
    const QDate kept = backupLimit(c, today);
    // Months run from the first record's month while their end is no later than the limit. Months
    // already in bakyue, or with no rows in any table, are skipped.
    for (QDate from(first.year(), first.month(), 1); from.addMonths(1) <= kept;
         from = from.addMonths(1)) {
        const QDate to = from.addMonths(1);
        if (isBackedUp(c, from.year(), from.month())) continue;
        if (std::any_of(tables.begin(), tables.end(),
                        [&](const PeriodTable& p) { return hasRows(c, p, from, to); }))
            months.append({from.year(), from.month()});
    }
    // The read transaction gives every query in the scan the same view of the data.
    t.commit();
    return months;
}

QList<YearMonth> backedUpMonths(db::Connection& c)
{
    QList<YearMonth> months;
    db::Query q(QStringLiteral("SELECT nan, yue FROM bakyue ORDER BY nan, yue"), c);
    q.exec();
    while (q.next()) months.append({q.value(0).toInt(), q.value(1).toInt()});
    return months;
}

QList<TableCount> SP_BackRes(db::Connection& c, int flat, int nan, int yue,
                             const longjob::Progress& progress, const QDate& today)
{
    // flat 1 backs a month up, flat 2 restores it.
    if (flat != 1 && flat != 2) refuse(QStringLiteral("备份方式无效（%1）").arg(flat));
    if (yue < 1 || yue > 12 || nan < 1900 || nan > 9999) refuse(QStringLiteral("年月无效"));
    const std::vector<PeriodTable> tables = periodtables::forUse(periodtables::MonthBackup);
    // Declared before the transaction, so its destructor runs after the commit or rollback and
    // restores the settings outside it.
    const MoveSettings settings(c);
    db::Transaction t(c);
    lockTables(c, tables);
    QList<TableCount> moved = flat == 1 ? backUp(c, tables, nan, yue, progress, today)
                                        : restore(c, tables, nan, yue, progress);
    t.commit();
    return moved;
}

int sp_cleardate(db::Connection& c, const QDateTime& begtime, const QDateTime& endtime, int flat)
{
    periodtables::Use use;
    // Attendance (1) goes to clearAttendance. Tickets (2) and piece work (3) are deleted by date
    // below.
    switch (flat) {
        case 1:
            use = periodtables::ClearAttendance;
            break;
        case 2:
            use = periodtables::ClearTickets;
            break;
        case 3:
            use = periodtables::ClearPieceWork;
            break;
        default:
            refuse(QStringLiteral("清理方式无效（%1）").arg(flat));
    }
    if (!begtime.isValid() || !endtime.isValid() || endtime < begtime)
        refuse(QStringLiteral("统计时间无效：结束时间早于开始时间"));
    if (use == periodtables::ClearAttendance) return clearAttendance(c, begtime, endtime);

    // The days from the first date up to the day before the second: a period ends on the
    // closing day, which starts the next period and stays. The same date twice is that day.
    const QDate first = begtime.date();
    const QDate second = endtime.date();
    // When the two dates differ, the second is excluded. When they are the same, to is the next
    // day, so exactly that day is cleared.
    const QDate to = second > first ? second : first.addDays(1);
    db::Transaction t(c);
    // Only the first table's count in forUse order is kept. If there are no tables it stays -1,
    // and the return turns that into 0.
    int deleted = -1;
    for (const PeriodTable& table : periodtables::forUse(use)) {
        db::Query q(QStringLiteral("DELETE FROM %1 WHERE %2")
                        .arg(table.table, periodtables::periodCondition(table)),
                    c);
        bindBounds(q, table, first, to).exec();
        if (deleted < 0) deleted = q.rowsAffected();
    }
    t.commit();
    return std::max(deleted, 0);
}

}  // namespace procs
