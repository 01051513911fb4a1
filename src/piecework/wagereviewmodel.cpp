/*
 * Implements the paged review model. setFilter and reload reset the rows and the phase, then
 * fetchMore pulls pages through readPage until pageSize_ rows have been added or both phases are
 * exhausted. readPage builds a keyset query that continues from the last stored row of the current
 * phase, so rows_ and phase_ together act as the cursor and change only through these methods.
 * findWorkid and fetchAll drive fetchMore themselves; data and headerData only read rows_.
 */
#include "piecework/wagereviewmodel.h"

#include "common/db.h"

WageReviewModel::WageReviewModel(QObject* parent)
    : QAbstractTableModel(parent), connection_(&db::Connection::main())
{
}

WageReviewModel::~WageReviewModel() = default;

void WageReviewModel::setFilter(const Filter& filter)
{
    filter_ = filter;
    reload();
}

void WageReviewModel::reload()
{
    beginResetModel();
    rows_.clear();
    // An employee number excludes the records without one.
    phase_ = filter_.personnelid.isEmpty() ? Phase::WithoutEmployee : Phase::WithEmployee;
    // The reset ends before the first fetch, so a view sees the empty model first and then the
    // inserted rows.
    endResetModel();
    try {
        fetchMore(QModelIndex());
    } catch (...) {
        // If the first page fails, the model is emptied and set to Done, so a view stops asking
        // for pages, and the error still reaches the caller.
        clear();
        throw;
    }
}

void WageReviewModel::clear()
{
    beginResetModel();
    rows_.clear();
    phase_ = Phase::Done;
    endResetModel();
}

std::vector<WageReviewModel::Record> WageReviewModel::readPage(int limit)
{
    const bool withoutEmployee = phase_ == Phase::WithoutEmployee;
    // The last record read of this phase, where the page goes on from.
    const Record* last = nullptr;
    // In the WithEmployee phase the last stored row may still be a NULL-number row from the first
    // phase; it gives no key, so the page starts at the first row with a number.
    if (!rows_.empty() && (withoutEmployee || !rows_.back().personnelid.isNull()))
        last = &rows_.back();

    // The period is read along the index of the list's order, stopping after a page. SQLite would
    // rather take the date index, which holds the whole period, and sort it all before the first
    // row: "+makedate" keeps the period's terms off that index.
    const QString day = connection_->dialect().isSQLite() ? QStringLiteral("+makedate")
                                                          : QStringLiteral("makedate");
    QString sql = QStringLiteral(
                      "SELECT personnelid, personnelname, deptname, makeid, workid, workname, "
                      "price, amount, makedate, bill FROM countmakeidd WHERE %1>=:a AND %1<=:b")
                      .arg(day);
    // The second phase keeps to personnelid IS NOT NULL, so the NULL rows already read are not
    // read again.
    if (withoutEmployee)
        sql += QStringLiteral(" AND personnelid IS NULL");
    else if (!filter_.personnelid.isEmpty())
        sql += QStringLiteral(" AND personnelid=:c");
    else
        sql += QStringLiteral(" AND personnelid IS NOT NULL");
    if (!filter_.dept.isEmpty()) sql += QStringLiteral(" AND deptname LIKE :d");
    // Rows compare as tuples, so the page begins strictly after the last key read.
    if (last) {
        sql += withoutEmployee
                   ? QStringLiteral(" AND (makedate, bill) > (:k2, :k3)")
                   : QStringLiteral(" AND (personnelid, makedate, bill) > (:k1, :k2, :k3)");
    }
    sql += withoutEmployee ? QStringLiteral(" ORDER BY makedate, bill")
                           : QStringLiteral(" ORDER BY personnelid, makedate, bill");
    sql += QStringLiteral(" LIMIT :n");

    db::Query q(sql, *connection_);
    q.bind(QStringLiteral(":a"), filter_.from)
        .bind(QStringLiteral(":b"), filter_.to)
        .bind(QStringLiteral(":n"), limit);
    if (!withoutEmployee && !filter_.personnelid.isEmpty())
        q.bind(QStringLiteral(":c"), filter_.personnelid);
    if (!filter_.dept.isEmpty()) q.bind(QStringLiteral(":d"), filter_.dept);
    if (last) {
        // The number is bound as text, the form in which readPage stored it in the Record.
        if (!withoutEmployee) q.bind(QStringLiteral(":k1"), last->personnelid.toString());
        q.bind(QStringLiteral(":k2"), last->makedate).bind(QStringLiteral(":k3"), last->bill);
    }
    q.exec();
    std::vector<Record> page;
    page.reserve(size_t(limit));
    while (q.next()) {
        Record r;
        // A NULL number stays a null QVariant; readPage tests that to tell the first phase's rows
        // from the second's.
        r.personnelid = q.value(0).isNull() ? QVariant() : QVariant(q.value(0).toString());
        r.personnelname = q.value(1).toString();
        r.deptname = q.value(2).toString();
        r.makeid = q.value(3).toString();
        r.workid = q.value(4).toInt();
        r.workname = q.value(5).toString();
        r.price = Money::fromVariant(q.value(6));
        r.amount = q.value(7).toInt();
        r.makedate = db::toDate(q.value(8));
        r.bill = q.value(9).toInt();
        page.push_back(std::move(r));
    }
    return page;
}

bool WageReviewModel::canFetchMore(const QModelIndex& parent) const
{
    // Only the top level has rows; Done means both phases have returned a short page.
    return !parent.isValid() && phase_ != Phase::Done;
}

void WageReviewModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid()) return;
    // A page is filled from the next phase when the one before ends within it.
    int wanted = pageSize_;
    while (phase_ != Phase::Done && wanted > 0) {
        std::vector<Record> page = readPage(wanted);
        // A short page means the phase is exhausted: with pageSize_ 200 and 50 NULL rows left, the
        // page holds 50, the phase switches to WithEmployee and the loop asks it for the remaining
        // 150.
        if (int(page.size()) < wanted)
            phase_ = phase_ == Phase::WithoutEmployee ? Phase::WithEmployee : Phase::Done;
        // An empty page adds nothing; the loop goes on with the next phase or stops at Done.
        if (page.empty()) continue;
        wanted -= int(page.size());
        beginInsertRows(QModelIndex(), size(), size() + int(page.size()) - 1);
        for (Record& r : page) rows_.push_back(std::move(r));
        endInsertRows();
    }
}

void WageReviewModel::fetchAll()
{
    while (canFetchMore(QModelIndex())) fetchMore(QModelIndex());
}

int WageReviewModel::findWorkid(const QString& prefix)
{
    // Each time the scan reaches the end of the loaded rows it fetches one more page; a fetch that
    // adds no rows ends the search with -1.
    for (int row = 0;; ++row) {
        if (row == size()) {
            if (!canFetchMore(QModelIndex())) return -1;
            fetchMore(QModelIndex());
            if (row == size()) return -1;
        }
        // Matching is on the decimal text, so prefix "12" finds workid 12 or 1205 but not 512.
        if (QString::number(rows_[size_t(row)].workid).startsWith(prefix)) return row;
    }
}

int WageReviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : size();
}

int WageReviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WageReviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= size()) return {};
    const Record& r = record(index.row());
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
            case WorkidCol:
            case PriceCol:
            case AmountCol:
            case TotalCol:
                return int(Qt::AlignRight | Qt::AlignVCenter);
            default:
                return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (index.column()) {
        case PersonnelidCol:
            return r.personnelid.toString();
        case NameCol:
            return r.personnelname;
        case DeptCol:
            return r.deptname;
        case MakeidCol:
            return r.makeid;
        case WorkidCol:
            return r.workid;
        case WorknameCol:
            return r.workname;
        case PriceCol:
            return r.price.toString(4);  // piece prices carry up to 4 places
        case AmountCol:
            return r.amount;
        case TotalCol:
            // The total is price times amount, shown at 2 places.
            return r.total().toString(2);
        case DateCol:
            // EditRole returns the QDate itself; DisplayRole returns the formatted text.
            return role == Qt::EditRole
                       ? QVariant(r.makedate)
                       : QVariant(r.makedate.toString(QStringLiteral("yyyy-MM-dd")));
    }
    return {};
}

QVariant WageReviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The captions are indexed by Column, so their order must follow the enum.
    static const char* const captions[ColumnCount] = {
        "员工编号", "姓名", "部门名称", "制单", "工序", "工序名称", "单价", "数量", "总额", "日期"};
    if (section < 0 || section >= ColumnCount) return {};
    return QString::fromUtf8(captions[section]);
}
