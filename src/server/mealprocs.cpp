/*
 * Counts the canteen meals each employee took in a period and prices them. mealWindows reads the
 * meal windows from shoufan, and SP_shoufantangji puts them into one grouped SQL statement that
 * gives each canteen punch a meal kind and a meal day. The per-kind counts come back to C++, where
 * they are multiplied by the window prices. writeMealTable then copies the rows into the work
 * table tempshoufan. Everything runs in one transaction, and the work table is created before any
 * early return.
 */
#include "server/mealprocs.h"

#include "common/db.h"
#include "server/punchprocs.h"

#include <QStringList>
#include <QTime>

#include <algorithm>
#include <optional>

namespace procs {

namespace {

// mealTable() returns this same name, so callers read the table that writeMealTable fills.
const QString kMealTable = QStringLiteral("tempshoufan");
// Rows written by one statement into the work table.
constexpr int kRowsPerInsert = 200;

// from and to are zero-padded 'HH:MM' text, so plain string comparison orders them by time. For
// example, 22:00–02:00 gives "02:00" < "22:00", so the window is over midnight; a window with from
// equal to to is not.
struct MealWindow {
    QString from;  // 'HH:MM'
    QString to;
    Money price;
    bool overMidnight() const { return to < from; }
};

// 'H:MM', 'HH:MM' or 'HH:MM:SS' as 'HH:MM'; nothing for any other text.
std::optional<QString> clockTime(const QString& text)
{
    // Surrounding blanks are dropped before parsing, and seconds are dropped on output: "7:05:30"
    // becomes "07:05".
    const QString t = text.trimmed();
    for (const QString& form : {QStringLiteral("H:mm"), QStringLiteral("H:mm:ss")}) {
        const QTime time = QTime::fromString(t, form);
        if (time.isValid()) return time.toString(QStringLiteral("HH:mm"));
    }
    return std::nullopt;
}

// The window of each meal kind, breakfast first; nothing for a kind without its row.
using MealWindows = std::array<std::optional<MealWindow>, kMealKinds>;

// Rows with an id outside 1..kMealKinds are skipped, and an id with no row leaves its slot empty.
// One bad time throws Refused before any punch is read.
MealWindows mealWindows(db::Connection& c)
{
    MealWindows windows;
    db::Query q(QStringLiteral("SELECT id, begtime, endtime, cmoney FROM shoufan ORDER BY id"), c);
    q.exec();
    while (q.next()) {
        const int id = q.value(0).toInt();
        if (id < 1 || id > kMealKinds) continue;
        const auto from = clockTime(q.value(1).toString());
        const auto to = clockTime(q.value(2).toString());
        if (!from || !to)
            throw db::DbError(
                QStringLiteral("售饭设置中第%1餐的时间无效，请先在售饭设置中改正").arg(id),
                db::ErrorCode::Refused);
        windows[id - 1] = MealWindow{*from, *to, Money::fromVariant(q.value(3))};
    }
    return windows;
}

// On SQLite the first ten characters are taken, which assumes the value is text that begins
// 'YYYY-MM-DD'.
QString dayOf(const db::Dialect& d, const QString& expr)
{
    return d.isSQLite() ? QStringLiteral("substr(%1, 1, 10)").arg(expr)
                        : QStringLiteral("CAST(%1 AS DATE)").arg(expr);
}

// The column order matches the insert in writeMealTable: count then price for each kind, breakfast
// first, then total.
void createMealTable(db::Connection& c)
{
    c.createTempTable(kMealTable,
                      QStringLiteral("personnelid VARCHAR(50), personnelname VARCHAR(50), deptname "
                                     "VARCHAR(50), breaf INTEGER, breafprice {MONEY}, lunch "
                                     "INTEGER, lunchprice {MONEY}, supper INTEGER, supperprice "
                                     "{MONEY}, night INTEGER, nightprice {MONEY}, total {MONEY}"));
}

// Rows go in as multi-row inserts of up to kRowsPerInsert rows each, so 450 rows make statements
// of 200, 200 and 50. An empty list writes nothing. Each row binds twelve values, in the exact
// column order of the insert.
void writeMealTable(db::Connection& c, const QList<MealRow>& rows)
{
    const QString insert = QStringLiteral(
        "INSERT INTO tempshoufan(personnelid, personnelname, deptname, breaf, breafprice, lunch, "
        "lunchprice, supper, supperprice, night, nightprice, total) VALUES ");
    const QString oneRow = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (qsizetype start = 0; start < rows.size(); start += kRowsPerInsert) {
        const qsizetype n = qMin<qsizetype>(kRowsPerInsert, rows.size() - start);
        db::Query q(insert + QStringList(n, oneRow).join(QStringLiteral(", ")), c);
        for (qsizetype i = start; i < start + n; ++i) {
            const MealRow& r = rows[i];
            q.add(r.personnelid).add(r.personnelname).add(r.deptname);
            for (int s = 0; s < kMealKinds; ++s) q.add(r.count[s]).add(r.price[s].storageText());
            q.add(r.total.storageText());
        }
        q.exec();
    }
}

}  // namespace

QString mealTable()
{
    return kMealTable;
}

QList<MealRow> SP_shoufantangji(db::Connection& c, int flat, const QString& pername, QDate begtime,
                                QDate endtime)
{
    // The flat check and the date check both run before the transaction starts.
    if (flat != MealsOfEmployee && flat != MealsOfDepartment && flat != MealsOfEveryone)
        throw db::DbError(QStringLiteral("统计类型无效"), db::ErrorCode::Refused);
    if (!begtime.isValid() || !endtime.isValid())
        throw db::DbError(QStringLiteral("请输入统计的开始和结束日期"), db::ErrorCode::Refused);

    db::Transaction tx(c);
    createMealTable(c);
    const QStringList clocks = canteenClocks(c);
    const MealWindows windows = mealWindows(c);
    const bool anyMeal =
        std::any_of(windows.cbegin(), windows.cend(), [](const auto& w) { return w.has_value(); });
    QList<MealRow> rows;
    // In these cases the result is empty, but the transaction still commits, so the work table
    // exists even then.
    if (clocks.isEmpty() || !anyMeal || begtime > endtime) {
        tx.commit();
        return rows;
    }

    const db::Dialect& d = c.dialect();
    // The punches read: from the first day's midnight to the last day's, and on past it into
    // the next morning when a window runs over midnight (its last minute whole).
    const QDateTime from(begtime, QTime(0, 0));
    // For example, with endtime 3 May and a 22:00–02:00 window, until becomes 4 May 02:01, so a
    // punch at 02:00:59 is still read. Without such a window, until is 4 May 00:00.
    QDateTime until(endtime.addDays(1), QTime(0, 0));
    for (const auto& w : windows)
        if (w && w->overMidnight())
            until = qMax(until, QDateTime(endtime.addDays(1),
                                          QTime::fromString(w->to, QStringLiteral("HH:mm")))
                                    .addSecs(60));

    // Each window tested in meal order, so a punch in two windows is the lower meal. The times
    // are bound; only the shape of a test (over midnight or not) is written into the statement.
    QStringList mealTests;
    QStringList morningTests;  // after midnight in a window that began the day before
    QList<QPair<QString, QString>> values;
    // The tests become WHEN branches of one CASE, and CASE takes the first match. An over-midnight
    // window joins its ends with OR (hm >= 22:00 OR hm <= 02:00). The morning test gets its own
    // name, :m, bound to the same end time, so no placeholder appears twice.
    for (int kind = 1; kind <= kMealKinds; ++kind) {
        const std::optional<MealWindow>& w = windows[kind - 1];
        if (!w) continue;
        const QString b = QStringLiteral(":b%1").arg(kind);
        const QString e = QStringLiteral(":e%1").arg(kind);
        values.append({b, w->from});
        values.append({e, w->to});
        const QString join = w->overMidnight() ? QStringLiteral("OR") : QStringLiteral("AND");
        mealTests << QStringLiteral("WHEN hm >= %1 %2 hm <= %3 THEN %4").arg(b, join, e).arg(kind);
        if (w->overMidnight()) {
            const QString m = QStringLiteral(":m%1").arg(kind);
            values.append({m, w->to});
            morningTests << QStringLiteral("(meal = %1 AND hm <= %2)").arg(kind).arg(m);
        }
    }
    // For example, a 5 May 01:30 punch in meal 4 (22:00–02:00) has its meal day moved back to 4
    // May. Only the over-midnight kinds are tested, so other meals keep the punch's own date.
    const QString mealDay =
        morningTests.isEmpty()
            ? dayOf(d, QStringLiteral("punched"))
            : QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END")
                  .arg(morningTests.join(QStringLiteral(" OR ")),
                       d.addDays(QStringLiteral("punched"), QStringLiteral("-1")),
                       dayOf(d, QStringLiteral("punched")));

    // There is one placeholder per canteen clock, :c0, :c1 and so on, matched to the clocks by
    // index at binding.
    QStringList clockParams;
    for (int i = 0; i < clocks.size(); ++i) clockParams << QStringLiteral(":c%1").arg(i);
    QString scope;
    if (flat == MealsOfEmployee) scope = QStringLiteral(" AND p.personnelid = :k");
    if (flat == MealsOfDepartment) scope = QStringLiteral(" AND p.deptname = :k");

    QStringList counts;
    // COUNT DISTINCT over meal days gives one meal per kind and day. For example, three breakfast
    // punches on 2 May count as 1.
    for (int s = 1; s <= kMealKinds; ++s)
        counts << QStringLiteral("COUNT(DISTINCT CASE WHEN meal = %1 THEN mealday END)").arg(s);

    // One grouped statement: the canteen punches of the period with their owner at the time,
    // the meal and the day each is, then one meal of a kind per employee and day.
    const QString sql =
        QStringLiteral(
            "SELECT personnelid, personnelname, deptname, %1 FROM ("
            "SELECT personnelid, personnelname, deptname, meal, %2 AS mealday FROM ("
            "SELECT personnelid, personnelname, deptname, hm, punched, CASE %3 END AS meal FROM ("
            "SELECT p.personnelid, p.personnelname, p.deptname, %4 AS hm, k.kadateTime AS punched "
            "FROM kaoqinshuju k JOIN kardhistory h ON h.kardNO = k.kaNO AND (h.fromtime IS NULL "
            "OR h.fromtime <= k.kadateTime) AND (h.totime IS NULL OR k.kadateTime < h.totime) "
            "JOIN personnel p ON p.personnelid = h.personnelid "
            "WHERE k.kanumber IN (%5) AND k.kadateTime >= :from AND k.kadateTime < :until%6"
            ") punches) meals WHERE meal IS NOT NULL) days "
            "WHERE mealday >= :first AND mealday <= :last "
            "GROUP BY deptname, personnelid, personnelname ORDER BY deptname, personnelid")
            .arg(counts.join(QStringLiteral(", ")), mealDay, mealTests.join(QLatin1Char(' ')),
                 d.timeOfDayText(QStringLiteral("k.kadateTime")),
                 clockParams.join(QStringLiteral(", ")), scope);
    // The card owner is the kardhistory row whose span holds the punch: fromtime is inclusive,
    // totime exclusive, and null means open. The day filter is applied after the shift. A punch at
    // begtime 01:30 that belongs to the night before is dropped. Punches in the morning after
    // endtime are kept as endtime's meal.
    db::Query q(sql, c);
    for (const auto& [name, value] : values) q.bind(name, value);
    for (int i = 0; i < clocks.size(); ++i) q.bind(clockParams[i], clocks[i]);
    q.bind(QStringLiteral(":from"), from).bind(QStringLiteral(":until"), until);
    q.bind(QStringLiteral(":first"), begtime).bind(QStringLiteral(":last"), endtime);
    if (flat != MealsOfEveryone) q.bind(QStringLiteral(":k"), pername.trimmed());
    q.exec();

    // A kind without a window has no WHEN branch, so its count is always 0.
    std::array<Money, kMealKinds> prices{};
    for (int s = 0; s < kMealKinds; ++s)
        if (windows[s]) prices[s] = windows[s]->price;
    while (q.next()) {
        MealRow r;
        r.personnelid = q.value(0).toString();
        r.personnelname = q.value(1).toString();
        r.deptname = q.value(2).toString();
        for (int s = 0; s < kMealKinds; ++s) {
            // The count columns start at index 3, in kind order, as built in counts.
            r.count[s] = q.value(3 + s).toInt();
            r.price[s] = prices[s] * r.count[s];
            r.total += r.price[s];
        }
        rows.append(r);
    }
    // The work table is filled inside the same transaction, after all rows are read.
    writeMealTable(c, rows);
    tx.commit();
    return rows;
}

}  // namespace procs
