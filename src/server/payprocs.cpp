/*
 * Implements the pay summary, the month's pay sheet and the month closing, all on top of
 * periodEarnings and fyl. computeMonthSheet is the shared core: it joins the period's earnings
 * with the month's fyl inputs and works out the net pay in Money without writing anything.
 * buildMonthSheet copies its rows into tempfyly, and SP_insertjicun copies them into bakgzb. The
 * closing sheet in tempdate is built in order: fillClosingSheet lists the employees, SP_jiecun
 * copies a month's bakgzb rows onto them, and closingSheet reads the result.
 */
#include "server/payprocs.h"

#include "common/accountingperiod.h"
#include "common/db.h"
#include "server/payearnings.h"
#include "server/rowwriter.h"

#include <QHash>

namespace procs {

namespace {

// The input columns in SheetInput order.
QStringList inputColumns()
{
    QStringList out;
    // The order follows the SheetInput enum, so the value read at offset 4 + i or 1 + i lines up
    // with inputs[i].
    for (int i = 0; i < SheetInputCount; ++i) out << sheetInputColumn(SheetInput(i));
    return out;
}

// What a NUMERIC(10,2) column holds.
const Money kLargest = Money::fromCents(9999999999LL);

db::DbError refused(const QString& text)
{
    return db::DbError(text, db::ErrorCode::Refused);
}

void checkMonth(int year, int month)
{
    if (month < 1 || month > 12) throw refused(QStringLiteral("月份无效（%1）").arg(month));
    if (year < 1900 || year > 2100) throw refused(QStringLiteral("年份无效（%1）").arg(year));
}

QVariant stored(const std::optional<Money>& value)
{
    // A present amount goes out as its storage text; an absent one goes out as a null QString.
    return value ? QVariant(value->storageText()) : QVariant(QString());
}

std::optional<Money> amountOf(const QVariant& value)
{
    // A NULL column means the input was not entered and stays nullopt, which keeps it apart from a
    // stored 0.
    if (value.isNull()) return std::nullopt;
    return Money::fromVariant(value);
}

// Reads rows whose columns start personnelid, personnelname, deptname, jbgz, the inputs, sfgz.
PaySheetRow readRow(const db::Query& q)
{
    PaySheetRow row;
    row.personnelid = q.value(0).toString();
    row.personnelname = q.value(1).toString();
    row.deptname = q.value(2).toString();
    row.jbgz = Money::fromVariant(q.value(3));
    for (int i = 0; i < SheetInputCount; ++i) row.inputs[size_t(i)] = amountOf(q.value(4 + i));
    // sfgz sits right after the inputs, at 4 + SheetInputCount. Callers that select extra columns
    // read them after it.
    row.sfgz = Money::fromVariant(q.value(4 + SheetInputCount));
    return row;
}

QString selectList(const QString& prefix)
{
    QStringList columns{QStringLiteral("personnelid"), QStringLiteral("personnelname"),
                        QStringLiteral("deptname"), QStringLiteral("jbgz")};
    columns << inputColumns() << QStringLiteral("sfgz");
    for (QString& column : columns) column.prepend(prefix);
    return columns.join(QStringLiteral(", "));
}

// The month's pay sheet of the scope's employees, computed without writing anything.
QList<PaySheetRow> computeMonthSheet(db::Connection& c, int year, int month, EarningScope scope)
{
    checkMonth(year, month);
    // The sums come from the month's accounting period, not the calendar month. The inputs, by
    // contrast, are looked up by nianfen and yuefen.
    const Period period = AccountingPeriodOfMonth(c, year, month);
    const QList<Earning> earnings = periodEarnings(c, period, scope);

    db::Query q(QStringLiteral("SELECT personnelid, %1 FROM fyl WHERE nianfen = :y AND yuefen = :m")
                    .arg(inputColumns().join(QStringLiteral(", "))),
                c);
    q.bind(QStringLiteral(":y"), year).bind(QStringLiteral(":m"), month).exec();
    QHash<QString, std::array<std::optional<Money>, SheetInputCount>> inputs;
    while (q.next()) {
        // Keyed by employee number. If fyl held two rows for one employee, the row read later
        // overwrites every input of the earlier one.
        auto& own = inputs[q.value(0).toString()];
        for (int i = 0; i < SheetInputCount; ++i) own[size_t(i)] = amountOf(q.value(1 + i));
    }

    QList<PaySheetRow> rows;
    for (const Earning& e : earnings) {
        const auto found = inputs.constFind(e.personnelid);
        // An employee is skipped only when they earned nothing and have no fyl row. Either one
        // alone puts them on the sheet, with zero earnings or with empty inputs.
        if (!e.earned() && found == inputs.cend()) continue;
        PaySheetRow row;
        // Numbers follow the earnings order (department, then employee) and count only the rows
        // kept.
        row.id = int(rows.size()) + 1;
        row.personnelid = e.personnelid;
        row.personnelname = e.personnelname;
        row.deptname = e.deptname;
        row.worktype = e.type;
        row.hourly = e.hourly.value_or(Money()).roundedToCents();
        // Each kind is rounded to cents before adding, so jbgz is exactly the hourly column plus
        // the rounded piece amount.
        row.jbgz = e.piece.value_or(Money()).roundedToCents() + row.hourly;
        if (found != inputs.cend()) row.inputs = *found;
        row.sfgz = netPay(row);
        // Everything must fit NUMERIC(10,2). A net pay above 99,999,999.99 or below its negative,
        // or a jbgz above it, refuses the whole sheet.
        if (kLargest < row.sfgz || kLargest < Money() - row.sfgz || kLargest < row.jbgz)
            throw refused(QStringLiteral("员工 %1 的实发工资超出范围").arg(e.personnelid));
        rows.append(std::move(row));
    }
    return rows;
}

QStringList sheetWriterColumns(const QStringList& leading)
{
    QStringList columns = leading;
    columns << QStringLiteral("personnelid:text") << QStringLiteral("personnelname:text")
            << QStringLiteral("deptname:text") << QStringLiteral("jbgz:numeric");
    for (const QString& name : inputColumns()) columns << name + QStringLiteral(":numeric");
    columns << QStringLiteral("sfgz:numeric");
    return columns;
}

// The values must follow the order of sheetWriterColumns exactly; leading carries the table's own
// columns in front.
QVariantList sheetValues(const PaySheetRow& row, QVariantList leading)
{
    leading << row.personnelid << row.personnelname << row.deptname << row.jbgz.storageText();
    for (const auto& value : row.inputs) leading << stored(value);
    leading << row.sfgz.storageText();
    return leading;
}

}  // namespace

QString sheetInputColumn(SheetInput input)
{
    static const QStringList names{
        QStringLiteral("ticheng"), QStringLiteral("workdate"), QStringLiteral("allworktime"),
        QStringLiteral("hsbt"),    QStringLiteral("kgj"),      QStringLiteral("jbss"),
        QStringLiteral("zilv1"),   QStringLiteral("xiaoji1"),  QStringLiteral("xyts"),
        QStringLiteral("zilv2"),   QStringLiteral("xiaoji2"),  QStringLiteral("kzf"),
        QStringLiteral("khs")};
    // QStringList::value returns an empty string for an index out of range, such as
    // SheetInputCount.
    return names.value(int(input));
}

int sheetInputScale(SheetInput input)
{
    return input == Ticheng ? 4 : input == Zilv2 ? 3 : 2;
}

Money netPay(const PaySheetRow& row)
{
    // Missing inputs count as 0 and rounding happens once, on the total. For example, jbgz 1000.00
    // with ticheng 12.3456 and kgj 5.00 gives 1007.3456, which becomes 1007.35.
    const auto v = [&](SheetInput i) { return row[i].value_or(Money()); };
    return (row.jbgz + v(Ticheng) + v(Hsbt) + v(Xiaoji1) + v(Xiaoji2) - v(Kgj) - v(Kzf) - v(Khs))
        .roundedToCents();
}

QList<SummaryRow> gongzitongjihuizong(db::Connection& c, const QDate& start, const QDate& end,
                                      std::optional<int> year, std::optional<int> month)
{
    // Year and month come together or not at all. When given, they replace start and end with that
    // month's accounting period.
    if (year.has_value() != month.has_value())
        throw refused(QStringLiteral("请同时输入年份和月份"));
    Period period{start, end};
    if (year) {
        checkMonth(*year, *month);
        period = AccountingPeriodOfMonth(c, *year, *month);
    }
    db::Transaction tx(c, db::Transaction::Reads);
    // periodEarnings filters on the departments in temptmd, so an empty list would match nobody;
    // it is refused instead.
    if (!db::Query(QStringLiteral("SELECT 1 FROM temptmd LIMIT 1"), c).exec().next())
        throw refused(QStringLiteral("请选择统计部门"));
    QList<SummaryRow> rows;
    for (const Earning& e : periodEarnings(c, period, EarningScope::ChosenDepartments)) {
        // Unlike the month sheet, this leaves out employees with no record in the period.
        if (!e.earned()) continue;
        SummaryRow row{e.personnelid,
                       e.personnelname,
                       e.deptname,
                       e.hourly.value_or(Money()).roundedToCents(),
                       e.piece.value_or(Money()).roundedToCents(),
                       Money()};
        row.total = row.hourly + row.piece;
        rows.append(row);
    }
    tx.commit();
    return rows;
}

QList<PaySheetRow> buildMonthSheet(db::Connection& c, int year, int month)
{
    db::Transaction tx(c, db::Transaction::Reads);
    QList<PaySheetRow> rows = computeMonthSheet(c, year, month, EarningScope::ChosenDepartments);
    // computeMonthSheet runs before this delete, so a refused month leaves tempfyly as it was.
    db::Query(QStringLiteral("DELETE FROM tempfyly"), c).exec();
    RowWriter writer(c, QStringLiteral("tempfyly"),
                     sheetWriterColumns({QStringLiteral("id:int"), QStringLiteral("worktype:text"),
                                         QStringLiteral("yuefen:smallint"),
                                         QStringLiteral("nianfen:smallint")}));
    for (const PaySheetRow& row : rows)
        writer.add(sheetValues(row, {row.id, row.worktype, month, year}));
    writer.flush();
    tx.commit();
    return rows;
}

bool monthClosed(db::Connection& c, int nian, int yue)
{
    // A single row of the year and month is enough to count the month as closed.
    return db::Query(QStringLiteral("SELECT 1 FROM bakgzb WHERE nan = :y AND yue = :m LIMIT 1"), c)
        .bind(QStringLiteral(":y"), nian)
        .bind(QStringLiteral(":m"), yue)
        .exec()
        .next();
}

namespace {

// A stored pay sheet made while some of its records sit in the month backup would pay less than
// was earned, and replace a sheet made from all of them.
void refuseBackedUpMonths(db::Connection& c, const Period& period)
{
    db::Query q(QStringLiteral("SELECT nan, yue FROM bakyue ORDER BY nan, yue"), c);
    q.exec();
    while (q.next()) {
        // Each backed-up nan/yue is taken as its calendar month and refused when it overlaps the
        // period. For example, a period from 2005-1-26 to 2005-2-25 overlaps both the January and
        // the February backups.
        const QDate first(q.value(0).toInt(), q.value(1).toInt(), 1);
        if (first <= period.end && period.start < first.addMonths(1))
            throw refused(QStringLiteral("%1年%2月的计件记录已备份，请先还原该月再结存")
                              .arg(first.year())
                              .arg(first.month()));
    }
}

}  // namespace

int SP_insertjicun(db::Connection& c, int nian, int yue)
{
    checkMonth(nian, yue);
    db::Transaction tx(c);
    // Two workstations closing the same month would both delete and then collide on ux_bakgzb;
    // SQLite already lets one writer in at a time.
    if (!c.dialect().isSQLite())
        c.execute(QStringLiteral("LOCK TABLE bakgzb IN SHARE ROW EXCLUSIVE MODE"));
    // This check runs after the lock and before anything is computed or deleted.
    refuseBackedUpMonths(c, AccountingPeriodOfMonth(c, nian, yue));
    // The scope is Everyone, not temptmd: a closing stores every department at once.
    const QList<PaySheetRow> rows = computeMonthSheet(c, nian, yue, EarningScope::Everyone);
    if (rows.isEmpty()) throw refused(QStringLiteral("没有可结存的数据"));
    db::Query(QStringLiteral("DELETE FROM bakgzb WHERE nan = :y AND yue = :m"), c)
        .bind(QStringLiteral(":y"), nian)
        .bind(QStringLiteral(":m"), yue)
        .exec();
    RowWriter writer(
        c, QStringLiteral("bakgzb"),
        sheetWriterColumns({QStringLiteral("nan:smallint"), QStringLiteral("yue:smallint")}));
    for (const PaySheetRow& row : rows) writer.add(sheetValues(row, {nian, yue}));
    writer.flush();
    tx.commit();
    return int(rows.size());
}

void fillClosingSheet(db::Connection& c)
{
    db::Transaction tx(c, db::Transaction::Reads);
    db::Query(QStringLiteral("DELETE FROM tempdate"), c).exec();
    // Grouping by the three columns lists each distinct combination of number, name and department
    // once.
    db::Query(QStringLiteral("INSERT INTO tempdate(personnelid, personnelname, deptname) SELECT "
                             "personnelid, personnelname, deptname FROM personnel GROUP BY "
                             "personnelid, personnelname, deptname ORDER BY deptname, "
                             "personnelid"),
              c)
        .exec();
    tx.commit();
}

void SP_jiecun(db::Connection& c, int nian, int yue)
{
    checkMonth(nian, yue);
    QStringList clear{QStringLiteral("jbgz = NULL"), QStringLiteral("sfgz = NULL"),
                      QStringLiteral("jiecunstr = NULL")};
    QStringList copy{QStringLiteral("jbgz = b.jbgz"), QStringLiteral("sfgz = b.sfgz"),
                     QStringLiteral("jiecunstr = :done")};
    for (const QString& name : inputColumns()) {
        clear << name + QStringLiteral(" = NULL");
        copy << QStringLiteral("%1 = b.%1").arg(name);
    }
    db::Transaction tx(c, db::Transaction::Reads);
    // Clearing first means an employee with no stored row for this month is left blank instead of
    // keeping figures from an earlier fill.
    c.execute(QStringLiteral("UPDATE tempdate SET ") + clear.join(QStringLiteral(", ")));
    // The UPDATE … FROM joins each employee to their bakgzb row of the month and marks the matched
    // rows 已结存.
    db::Query(QStringLiteral("UPDATE tempdate SET %1 FROM bakgzb b WHERE b.personnelid = "
                             "tempdate.personnelid AND b.nan = :y AND b.yue = :m")
                  .arg(copy.join(QStringLiteral(", "))),
              c)
        .bind(QStringLiteral(":done"), QStringLiteral("已结存"))
        .bind(QStringLiteral(":y"), nian)
        .bind(QStringLiteral(":m"), yue)
        .exec();
    // Rows the join did not reach still have a NULL note after the clear, so they are marked 未结存.
    db::Query(QStringLiteral("UPDATE tempdate SET jiecunstr = :open WHERE jiecunstr IS NULL"), c)
        .bind(QStringLiteral(":open"), QStringLiteral("未结存"))
        .exec();
    tx.commit();
}

QList<PaySheetRow> closingSheet(db::Connection& c)
{
    db::Query q(QStringLiteral("SELECT %1, id, jiecunstr FROM tempdate ORDER BY id")
                    .arg(selectList(QString())),
                c);
    q.exec();
    QList<PaySheetRow> rows;
    while (q.next()) {
        PaySheetRow row = readRow(q);
        // id and jiecunstr were selected after readRow's columns, so they sit at 5 +
        // SheetInputCount and 6 + SheetInputCount.
        row.id = q.value(5 + SheetInputCount).toInt();
        row.jiecunstr = q.value(6 + SheetInputCount).toString();
        rows.append(std::move(row));
    }
    return rows;
}

QList<PaySheetRow> storedPay(db::Connection& c, int nan, int yue, const QString& dept)
{
    const QString department = dept.trimmed();
    db::Query q(QStringLiteral("SELECT %1 FROM bakgzb WHERE nan = :y AND yue = :m%2 ORDER BY "
                               "deptname, personnelid")
                    .arg(selectList(QString()),
                         department.isEmpty() ? QString() : QStringLiteral(" AND deptname = :d")),
                c);
    q.bind(QStringLiteral(":y"), nan).bind(QStringLiteral(":m"), yue);
    if (!department.isEmpty()) q.bind(QStringLiteral(":d"), department);
    q.exec();
    QList<PaySheetRow> rows;
    while (q.next()) {
        PaySheetRow row = readRow(q);
        // Stored rows get fresh sheet numbers from their read order. hourly and worktype stay
        // empty because they are not read from bakgzb.
        row.id = int(rows.size()) + 1;
        rows.append(std::move(row));
    }
    return rows;
}

}  // namespace procs
