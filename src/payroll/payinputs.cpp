/*
 * Keeps a month's pay inputs as a table model with one PayInputRow per employee, each amount an
 * optional Money at the scale kAmounts gives it. Edits go through setAmount. It rounds the value,
 * checks it against the column's range, marks the row dirty and recomputes the derived amounts.
 * batchChange sets one amount for a department and recomputes every row, and readStoredMonth
 * copies a stored month onto the loaded employees. Saving first checks every value in scope. Then,
 * inside one transaction, it empties tempfyl, writes the rows to it and calls procs::jibenshuju,
 * and it clears the dirty flags only after the commit.
 */
#include "payroll/payinputs.h"

#include "common/db.h"
#include "server/payinputprocs.h"
#include "server/rowwriter.h"

#include <QHash>

#include <cmath>

namespace payroll {

namespace {

// One entry per Amount: its fyl column, its grid heading and the decimal places its values are
// rounded to.
struct AmountInfo {
    const char* column;
    const char* caption;
    int scale;
};

// Indexed by Amount, so the order must follow the enum; the same order is written into the numeric
// columns of kSheetColumns.
const std::array<AmountInfo, AmountCount> kAmounts = {{
    {"jbgz", "基本工资", 2},
    {"ticheng", "提成", 4},
    {"workdate", "工作总天数", 2},
    {"allworktime", "工作总时数", 2},
    {"hsbt", "伙食补贴", 2},
    {"kgj", "扣工具", 2},
    {"jbss", "加班时数", 2},
    {"zilv1", "资率", 2},
    {"xiaoji1", "小计", 2},
    {"xyts", "宵夜天数", 2},
    {"zilv2", "资率", 3},
    {"xiaoji2", "小计", 2},
    {"kzf", "扣住房", 2},
    {"khs", "扣伙食", 2},
}};

// Larger than any column holds: a product beyond it is kept at this size, so that it is refused
// on saving rather than overflowing.
constexpr double kHugeYuan = 1e10;

// a × b rounded to places; a product far beyond every column saturates (see kHugeYuan).
Money product(Money a, Money b, int places)
{
    // Units are ten-thousandths, so dividing by 10000 gives yuan. The product is estimated in
    // doubles so that an oversized one is caught before times is called. For example, 1e6 × 1e5 =
    // 1e11 ≥ 1e10 saturates to 1e14 units, which fitsColumn refuses at every scale.
    const double estimate = double(a.units()) / 10000.0 * (double(b.units()) / 10000.0);
    if (std::fabs(estimate) >= kHugeYuan) {
        const qint64 huge = qint64(kHugeYuan) * 10000;
        return Money::fromUnits(estimate < 0 ? -huge : huge);
    }
    return a.times(b, places);
}

Money totalHours(std::optional<Money> days, std::optional<Money> overtime)
{
    // Empty inputs count as zero: 3 days with no overtime give 3 × kHoursPerDay, rounded to
    // Allworktime's scale.
    return (days.value_or(Money()) * kHoursPerDay + overtime.value_or(Money()))
        .rounded(scaleOf(Allworktime));
}

QVariant nullText()
{
    // A null value that still carries the QString type, used for empty text and empty amounts
    // alike.
    return QVariant(QMetaType(QMetaType::QString));
}

QVariant stored(const std::optional<Money>& value)
{
    return value ? QVariant(value->storageText()) : nullText();
}

QVariant text(const QString& value)
{
    // A null QString is stored as null, while an empty but non-null one stays an empty string.
    return value.isNull() ? nullText() : QVariant(value);
}

// The work table's columns with the PostgreSQL type of their values.
const std::array<std::pair<const char*, const char*>, 20> kSheetColumns = {{
    {"personnelid", "varchar"}, {"personnelname", "varchar"}, {"deptname", "varchar"},
    {"type", "varchar"},        {"jbgz", "numeric"},          {"ticheng", "numeric"},
    {"workdate", "numeric"},    {"allworktime", "numeric"},   {"hsbt", "numeric"},
    {"kgj", "numeric"},         {"jbss", "numeric"},          {"zilv1", "numeric"},
    {"xiaoji1", "numeric"},     {"xyts", "numeric"},          {"zilv2", "numeric"},
    {"xiaoji2", "numeric"},     {"kzf", "numeric"},           {"khs", "numeric"},
    {"yuefen", "smallint"},     {"nianfen", "smallint"},
}};

bool inScope(const PayInputRow& row, const QString& dept)
{
    // An empty dept selects every row; otherwise the name must match exactly, so a row with no
    // department is saved only with the whole sheet.
    return dept.isEmpty() || row.deptname == dept;
}

// The sheet's rows that the save stores (all, or dept's), stamped with the month.
void fillWorkTable(db::Connection& c, const PaySheet& sheet, int nian, int yue, const QString& dept)
{
    QList<QVariantList> rows;
    rows.reserve(sheet.size());
    for (int r = 0; r < sheet.size(); ++r) {
        const PayInputRow& row = sheet.row(r);
        if (!inScope(row, dept)) continue;
        // Values line up with kSheetColumns by position: four texts, then the amounts in enum
        // order, then yuefen before nianfen, hence yue before nian.
        QVariantList values{text(row.personnelid), text(row.personnelname), text(row.deptname),
                            text(row.type)};
        for (const auto& amount : row.amounts) values << stored(amount);
        values << yue << nian;
        rows << values;
    }
    // With nothing in scope no writer is created, and tempfyl stays as store left it, empty.
    if (rows.isEmpty()) return;
    QStringList columns;
    for (const auto& [name, type] : kSheetColumns)
        columns << QStringLiteral("%1:%2").arg(QLatin1String(name), QLatin1String(type));
    procs::RowWriter writer(c, QStringLiteral("tempfyl"), columns);
    for (QVariantList& values : rows) writer.add(std::move(values));
    writer.flush();
}

}  // namespace

QString columnName(Amount a)
{
    return QString::fromLatin1(kAmounts[size_t(a)].column);
}

int scaleOf(Amount a)
{
    return kAmounts[size_t(a)].scale;
}

bool fitsColumn(Amount a, Money value)
{
    // NUMERIC(10, s): 10 - s digits before the point.
    qint64 limit = 10000;
    // For scale s the loop runs 10 − s times. Scale 2 gives 10^4 × 10^8 = 10^12 units, so
    // magnitudes under 100,000,000; scale 4 allows magnitudes under 1,000,000.
    for (int i = scaleOf(a); i < 10; ++i) limit *= 10;
    const qint64 units = value.units();
    // Both bounds are strict.
    return units < limit && units > -limit;
}

const QList<BatchItem>& batchItems()
{
    // Only these amounts can be batch-changed; batchChange refuses any other, and Xiaoji1 and
    // Xiaoji2 are not among them.
    static const QList<BatchItem> items = {
        {QStringLiteral("基本工资"), Jbgz},       {QStringLiteral("提成"), Ticheng},
        {QStringLiteral("工作总天数"), Workdate}, {QStringLiteral("工作总时数"), Allworktime},
        {QStringLiteral("伙食补帖"), Hsbt},       {QStringLiteral("扣工具"), Kgj},
        {QStringLiteral("加班时数"), Jbss},       {QStringLiteral("夜宵天数"), Xyts},
        {QStringLiteral("扣伙食"), Khs},          {QStringLiteral("扣住房"), Kzf},
        {QStringLiteral("资率1"), Zilv1},         {QStringLiteral("资率2"), Zilv2},
    };
    return items;
}

PaySheet::PaySheet(QObject* parent) : QAbstractTableModel(parent) {}

void PaySheet::loadEmployees(db::Connection& c)
{
    db::Query q(QStringLiteral("SELECT personnelid, personnelname, deptname, type FROM personnel "
                               "ORDER BY deptname, personnelid"),
                c);
    q.exec();
    std::vector<PayInputRow> rows;
    while (q.next()) {
        PayInputRow row;
        row.personnelid = q.value(0).toString();
        row.personnelname = q.value(1).toString();
        row.deptname = q.value(2).toString();
        row.type = q.value(3).toString();
        rows.push_back(std::move(row));
    }
    setRows(std::move(rows));
}

void PaySheet::setRows(std::vector<PayInputRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    // Rows always start clean; only edits, batch changes and readStoredMonth mark them dirty.
    for (PayInputRow& row : rows_) row.dirty = false;
    endResetModel();
}

void PaySheet::clear()
{
    setRows({});
}

int PaySheet::rowOf(const QString& personnelid) const
{
    // Linear scan; with duplicate numbers the first row wins.
    for (int r = 0; r < size(); ++r)
        if (rows_[size_t(r)].personnelid == personnelid) return r;
    return -1;
}

bool PaySheet::put(PayInputRow& row, Amount a, std::optional<Money> value)
{
    // The value is rounded before comparing, so one that is equal after rounding counts as no
    // change and leaves the row clean.
    if (value) value = value->rounded(scaleOf(a));
    // No signal is emitted here; the callers emit dataChanged.
    if (row[a] == value) return false;
    row[a] = value;
    row.dirty = true;
    return true;
}

bool PaySheet::setAmount(int r, Amount a, std::optional<Money> value)
{
    if (r < 0 || r >= size()) return false;
    // A refusal returns false and changes nothing. An unchanged value still returns true, without
    // recomputing.
    if (value && !fitsColumn(a, value->rounded(scaleOf(a)))) return false;
    PayInputRow& row = rows_[size_t(r)];
    if (put(row, a, value)) recompute(r);
    return true;
}

void PaySheet::recompute(int r)
{
    PayInputRow& row = rows_[size_t(r)];
    // A product is refreshed only when both factors are present, so clearing a factor leaves the
    // last product in place; Allworktime is refreshed when either input is present.
    if (row[Jbss] && row[Zilv1])
        put(row, Xiaoji1, product(*row[Jbss], *row[Zilv1], scaleOf(Xiaoji1)));
    if (row[Xyts] && row[Zilv2])
        put(row, Xiaoji2, product(*row[Xyts], *row[Zilv2], scaleOf(Xiaoji2)));
    if (row[Workdate] || row[Jbss]) put(row, Allworktime, totalHours(row[Workdate], row[Jbss]));
    // Emitted even when no derived amount changed, because the caller's own amount did.
    rowChanged(r);
}

bool PaySheet::batchChange(Amount a, Money value, const QString& dept)
{
    bool offered = false;
    for (const BatchItem& item : batchItems()) offered = offered || item.amount == a;
    value = value.rounded(scaleOf(a));
    // The request is refused before any row is touched.
    if (!offered || !fitsColumn(a, value)) return false;
    const Money zero;
    for (PayInputRow& row : rows_) {
        // In-scope rows take the value. Every row is then recomputed with empty factors counted as
        // zero, so a row without inputs gets 0 rather than empty products.
        if (inScope(row, dept)) put(row, a, value);
        // Every row, in scope or not, with an empty value counted as 0.
        put(row, Xiaoji1,
            product(row[Zilv1].value_or(zero), row[Jbss].value_or(zero), scaleOf(Xiaoji1)));
        put(row, Xiaoji2,
            product(row[Zilv2].value_or(zero), row[Xyts].value_or(zero), scaleOf(Xiaoji2)));
        put(row, Allworktime, totalHours(row[Workdate], row[Jbss]));
    }
    // One signal covers the whole sheet instead of one per row.
    if (!rows_.empty()) emit dataChanged(index(0, 0), index(size() - 1, ColumnCount - 1));
    return true;
}

bool PaySheet::hasStoredMonth(db::Connection& c, int nian, int yue, const QString& dept)
{
    // Only existence is checked, and the department filter is added only when a department is
    // given.
    db::Query q(QStringLiteral("SELECT 1 FROM fyl WHERE yuefen = :m AND nianfen = :y%1 LIMIT 1")
                    .arg(dept.isEmpty() ? QString() : QStringLiteral(" AND deptname = :d")),
                c);
    q.bind(QStringLiteral(":m"), yue).bind(QStringLiteral(":y"), nian);
    if (!dept.isEmpty()) q.bind(QStringLiteral(":d"), dept);
    return q.exec().next();
}

int PaySheet::readStoredMonth(db::Connection& c, int nian, int yue, const QString& dept)
{
    QStringList columns;
    for (int a = 0; a < AmountCount; ++a) columns << columnName(Amount(a));
    db::Query q(QStringLiteral("SELECT personnelid, %1 FROM fyl WHERE yuefen = :m AND nianfen = "
                               ":y%2")
                    .arg(columns.join(QStringLiteral(", ")),
                         dept.isEmpty() ? QString() : QStringLiteral(" AND deptname = :d")),
                c);
    q.bind(QStringLiteral(":m"), yue).bind(QStringLiteral(":y"), nian);
    if (!dept.isEmpty()) q.bind(QStringLiteral(":d"), dept);
    q.exec();

    QHash<QString, int> rowsById;
    // Filled from the last row back, so on a duplicate number the first row keeps the entry.
    for (int r = size() - 1; r >= 0; --r) rowsById.insert(rows_[size_t(r)].personnelid, r);
    int copied = 0;
    while (q.next()) {
        const auto found = rowsById.constFind(q.value(0).toString());
        // Stored rows of employees not on the sheet are skipped, and sheet rows with no stored row
        // keep their current amounts.
        if (found == rowsById.constEnd()) continue;
        PayInputRow& row = rows_[size_t(*found)];
        for (int a = 0; a < AmountCount; ++a) {
            const QVariant v = q.value(1 + a);
            // Null columns become empty amounts, and each value is rounded to its scale. Derived
            // amounts are copied as stored rather than recomputed.
            row[Amount(a)] =
                v.isNull()
                    ? std::nullopt
                    : std::optional<Money>(Money::fromVariant(v).rounded(scaleOf(Amount(a))));
        }
        // Read into the sheet, the month is the sheet's to save again.
        row.dirty = true;
        ++copied;
    }
    if (!rows_.empty()) emit dataChanged(index(0, 0), index(size() - 1, ColumnCount - 1));
    // The count of stored rows copied, 0 when the month has none for the loaded employees.
    return copied;
}

bool PaySheet::isDirty() const
{
    for (const PayInputRow& row : rows_)
        if (row.dirty) return true;
    return false;
}

QStringList PaySheet::unsavedDepartments() const
{
    QStringList depts;
    for (const PayInputRow& row : rows_)
        if (row.dirty && !depts.contains(row.deptname)) depts << row.deptname;
    return depts;
}

void PaySheet::markSaved(const QString& dept)
{
    for (PayInputRow& row : rows_)
        if (inScope(row, dept)) row.dirty = false;
}

void PaySheet::rowChanged(int r)
{
    emit dataChanged(index(r, 0), index(r, ColumnCount - 1));
}

int PaySheet::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : size();
}

int PaySheet::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PaySheet::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= size()) return {};
    const PayInputRow& row = rows_[size_t(index.row())];
    const int col = index.column();
    if (col < FirstAmountCol) {
        if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
        switch (col) {
            case PersonnelidCol:
                return row.personnelid;
            case NameCol:
                return row.personnelname;
            case DeptCol:
                return row.deptname;
            default:
                // Among the columns before FirstAmountCol, only TypeCol reaches this branch.
                return row.type;
        }
    }
    const auto a = Amount(col - FirstAmountCol);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    // An empty amount shows as empty text, and a set amount shows with exactly its scale's places.
    return row[a] ? row[a]->toString(scaleOf(a)) : QString();
}

bool PaySheet::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The flags check keeps the text columns and Allworktime out, so the column arithmetic below
    // always yields an editable amount.
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const auto a = Amount(index.column() - FirstAmountCol);
    const QString typed = value.toString().trimmed();
    // Clearing a cell empties the amount.
    if (typed.isEmpty()) return setAmount(index.row(), a, std::nullopt);
    bool ok = false;
    const Money m = Money::fromString(typed, &ok);
    // Text that Money cannot parse is refused just like an out-of-range value.
    return ok && setAmount(index.row(), a, m);
}

QVariant PaySheet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case PersonnelidCol:
            return QStringLiteral("员工编号");
        case NameCol:
            return QStringLiteral("员工姓名");
        case DeptCol:
            return QStringLiteral("所属部门");
        case TypeCol:
            return QStringLiteral("工种");
        default:
            break;
    }
    if (section < FirstAmountCol || section >= ColumnCount) return {};
    return QString::fromUtf8(kAmounts[size_t(section - FirstAmountCol)].caption);
}

Qt::ItemFlags PaySheet::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Allworktime is not editable, since recompute and batchChange derive it from Workdate and
    // Jbss.
    if (index.column() >= FirstAmountCol && index.column() != columnOf(Allworktime))
        f |= Qt::ItemIsEditable;
    return f;
}

namespace {

// Refuses, before anything is written, a value of dept's rows too large for its column.
void checkFits(const PaySheet& sheet, const QString& scope)
{
    for (int r = 0; r < sheet.size(); ++r) {
        const PayInputRow& row = sheet.row(r);
        if (!inScope(row, scope)) continue;
        for (int a = 0; a < AmountCount; ++a) {
            const auto& value = row[Amount(a)];
            // Thrown before any transaction opens, so a refused value leaves both the database and
            // the dirty flags unchanged.
            if (value && !fitsColumn(Amount(a), *value))
                throw db::DbError(QStringLiteral("%1 %2 的%3太大：%4")
                                      .arg(row.personnelid, row.personnelname,
                                           QString::fromUtf8(kAmounts[size_t(a)].caption),
                                           value->toString(scaleOf(Amount(a)))),
                                  db::ErrorCode::Refused);
        }
    }
}

// Stores dept's rows (every row when empty) inside the caller's transaction.
void store(db::Connection& c, const PaySheet& sheet, int nian, int yue, const QString& scope)
{
    // The work table is emptied before each store, so it holds only this scope's rows when
    // procs::jibenshuju is called.
    db::Query(QStringLiteral("DELETE FROM tempfyl"), c).exec();
    fillWorkTable(c, sheet, nian, yue, scope);
    // The last argument is 0 for the whole sheet and 1 for a single department.
    procs::jibenshuju(c, scope, yue, nian, 1, scope.isEmpty() ? 0 : 1);
}

}  // namespace

void savePayInputs(db::Connection& c, PaySheet& sheet, int nian, int yue, const QString& dept)
{
    // A name of only spaces becomes empty, which saves the whole sheet.
    const QString scope = dept.trimmed();
    checkFits(sheet, scope);
    db::Transaction tx(c);
    store(c, sheet, nian, yue, scope);
    // markSaved runs only after the commit, so a failed store or commit leaves the rows dirty for
    // another try.
    tx.commit();
    sheet.markSaved(scope);
}

void saveUnsavedDepartments(db::Connection& c, PaySheet& sheet, int nian, int yue)
{
    QStringList depts = sheet.unsavedDepartments();
    // A changed row of nobody's department can only be stored with the whole sheet.
    if (depts.contains(QString())) depts = QStringList{QString()};
    // Every check runs before the transaction opens, so one oversized value in any department
    // stops the save of all of them.
    for (const QString& dept : depts) checkFits(sheet, dept);
    db::Transaction tx(c);
    // Each department in turn empties tempfyl and stores its own rows, all inside the one
    // transaction; with no dirty rows the transaction commits having stored nothing.
    for (const QString& dept : depts) store(c, sheet, nian, yue, dept);
    tx.commit();
    for (const QString& dept : depts) sheet.markSaved(dept);
}

}  // namespace payroll
