#include "server/progressprocs.h"

#include "common/db.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <cmath>

namespace procs {

namespace {

// The column of the records collected without a department.
const QString kNoDepartment = QStringLiteral("未分部门");
const QString kTotal = QStringLiteral("合计");

// The keywords that put a process into a stage, tested in this order: a name holding 裁 is
// cutting even when it also holds 检.
const QStringList kCuttingWords = {QStringLiteral("裁")};
const QStringList kInspectionWords = {QStringLiteral("查"), QStringLiteral("检"),
                                      QStringLiteral("验")};
const QStringList kPackingWords = {QStringLiteral("包装"), QStringLiteral("装箱"),
                                   QStringLiteral("入袋"), QStringLiteral("打包"),
                                   QStringLiteral("挂牌"), QStringLiteral("吊牌")};

bool containsAny(const QString& text, const QStringList& words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](const QString& w) { return text.contains(w); });
}

// An identifier quoted for both engines: any double quote inside is doubled.
QString quotedIdentifier(const QString& name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// Figures of one stage from the pieces through it and the order quantity.
StageFigures stageFigures(qint64 crew, qint64 amount)
{
    StageFigures s;
    s.crew = crew;
    s.balance = amount - crew;
    if (amount > 0) s.percent = std::round(double(crew) * 1000.0 / double(amount)) / 10.0;
    s.out = crew;
    return s;
}

// Sizes in the order of the size list (ma.id); sizes the list lacks follow, by name.
struct SizeKey {
    QString name;
    qint64 listPosition;  // -1: not in the size list
};

bool sizeBefore(const SizeKey& a, const SizeKey& b)
{
    const bool aListed = a.listPosition >= 0;
    const bool bListed = b.listPosition >= 0;
    if (aListed != bListed) return aListed;
    if (aListed && a.listPosition != b.listPosition) return a.listPosition < b.listPosition;
    return a.name < b.name;
}

// One grouped cell of bundles or finished coupons: colour, size, pieces, the colour's first
// bundle (colours are listed in the order they were cut) and the size's place in the size list.
struct Cell {
    QString colour;
    SizeKey size;
    qint64 pieces = 0;
    qint64 firstBundle = 0;
};

QList<Cell> readCells(db::Query& q)
{
    QList<Cell> cells;
    while (q.next()) {
        Cell cell;
        cell.colour = q.value(0).toString();
        cell.size = {q.value(1).toString(),
                     q.value(4).isNull() ? qint64(-1) : q.value(4).toLongLong()};
        cell.pieces = q.value(2).toLongLong();
        cell.firstBundle = q.value(3).toLongLong();
        cells << cell;
    }
    return cells;
}

QStringList coloursInCuttingOrder(const QList<Cell>& cells)
{
    QHash<QString, qint64> first;
    for (const Cell& c : cells) {
        auto it = first.find(c.colour);
        if (it == first.end())
            first.insert(c.colour, c.firstBundle);
        else
            *it = qMin(*it, c.firstBundle);
    }
    QStringList colours = first.keys();
    std::sort(colours.begin(), colours.end(), [&](const QString& a, const QString& b) {
        return first[a] != first[b] ? first[a] < first[b] : a < b;
    });
    return colours;
}

QStringList sizesInListOrder(const QList<Cell>& cells)
{
    QList<SizeKey> sizes;
    for (const Cell& c : cells)
        if (std::none_of(sizes.begin(), sizes.end(),
                         [&](const SizeKey& s) { return s.name == c.size.name; }))
            sizes << c.size;
    std::sort(sizes.begin(), sizes.end(), sizeBefore);
    QStringList names;
    for (const SizeKey& s : sizes) names << s.name;
    return names;
}

// The order's grouped pieces by colour and size (colour, size, pieces, first bundle, size-list
// place), of one lot when bed is set.
const QString kBundleCells = QStringLiteral(
    "SELECT COALESCE(p.color, ''), COALESCE(p.sizename, ''), SUM(p.amount), MIN(p.zhahao), "
    "MIN(m.id) FROM printmakeid p LEFT JOIN ma m ON m.ma = p.sizename "
    "WHERE p.makeid = :m%1 GROUP BY COALESCE(p.color, ''), COALESCE(p.sizename, '')");

}  // namespace

QList<ProcessProgress> productionProgress(db::Connection& c, const QString& makeid)
{
    // What was collected per process, summed once per process from the order's records; the
    // process list decides which processes are shown.
    db::Query q(QStringLiteral("SELECT w.makeid, z.makeidname, w.workid, w.workname, "
                               "COALESCE(w.maketotal, z.makeidtotal, 0), COALESCE(f.finish, 0) "
                               "FROM workname w JOIN zhdan z ON z.makeid = w.makeid "
                               "LEFT JOIN (SELECT workid, SUM(amount) AS finish FROM countmakeid "
                               "WHERE makeid = :m1 GROUP BY workid) f ON f.workid = w.workid "
                               "WHERE w.makeid = :m2 ORDER BY w.workid"),
                c);
    const QString order = makeid.trimmed();
    q.bind(QStringLiteral(":m1"), order).bind(QStringLiteral(":m2"), order).exec();
    QList<ProcessProgress> rows;
    while (q.next()) {
        ProcessProgress p;
        p.makeid = q.value(0).toString();
        p.makeidname = q.value(1).toString();
        p.workid = q.value(2).toInt();
        p.workname = q.value(3).toString();
        p.maketotal = q.value(4).toLongLong();
        p.finish = q.value(5).toLongLong();
        p.chayi = p.maketotal - p.finish;
        rows << p;
    }
    return rows;
}

QList<ProcessRecord> processRecords(db::Connection& c, const QString& makeid, int workid, int flat,
                                    const QString& dept)
{
    QString sql = QStringLiteral(
        "SELECT r.personnelid, r.personnelname, r.workid, COALESCE(w.workname, r.workname), "
        "r.amount, r.makedate FROM countmakeid r "
        "LEFT JOIN workname w ON w.makeid = r.makeid AND w.workid = r.workid "
        "WHERE r.makeid = :m AND r.workid = :w");
    // The department column of records collected without one stands for those records.
    const bool byDepartment = flat == 1;
    const bool noDepartment = byDepartment && dept == kNoDepartment;
    if (noDepartment)
        sql += QStringLiteral(" AND (r.deptname = :d OR r.deptname IS NULL OR r.deptname = '')");
    else if (byDepartment)
        sql += QStringLiteral(" AND r.deptname = :d");
    sql += QStringLiteral(" ORDER BY r.makedate, r.bill");
    db::Query q(sql, c);
    q.bind(QStringLiteral(":m"), makeid.trimmed()).bind(QStringLiteral(":w"), workid);
    if (byDepartment) q.bind(QStringLiteral(":d"), dept);
    q.exec();
    QList<ProcessRecord> rows;
    while (q.next()) {
        ProcessRecord r;
        r.personnelid = q.value(0).toString();
        r.personnelname = q.value(1).toString();
        r.workid = q.value(2).toInt();
        r.workname = q.value(3).toString();
        r.amount = q.value(4).toLongLong();
        r.makedate = db::toDate(q.value(5));
        rows << r;
    }
    return rows;
}

ResultTable progressByDepartment(db::Connection& c, const QString& makeid)
{
    // The columns and their sums come from one state of the records.
    db::Transaction tx(c, db::Transaction::Reads);
    const QString order = makeid.trimmed();
    // The departments that collected for the order; an empty one is shown as kNoDepartment.
    const QString department = QStringLiteral("COALESCE(NULLIF(deptname, ''), :none)");
    db::Query d(
        QStringLiteral("SELECT DISTINCT %1 FROM countmakeid WHERE makeid = :m").arg(department), c);
    d.bind(QStringLiteral(":none"), kNoDepartment).bind(QStringLiteral(":m"), order).exec();
    QStringList departments;
    bool unassigned = false;
    while (d.next()) {
        const QString name = d.value(0).toString();
        if (name == kNoDepartment)
            unassigned = true;
        else
            departments << name;
    }
    // Name order the same on both engines (the engines' collations differ); the records
    // without a department last.
    std::sort(departments.begin(), departments.end());
    if (unassigned) departments << kNoDepartment;

    // One summed column per department: names are bound values; the titles are quoted
    // identifiers. The inner columns are numbered, so titles that an engine shortens never clash.
    QStringList sums;
    QStringList titled;
    for (int i = 0; i < departments.size(); ++i) {
        const QString matches = departments[i] == kNoDepartment
                                    ? QStringLiteral(
                                          "(deptname = :d%1 OR deptname IS NULL OR "
                                          "deptname = '')")
                                    : QStringLiteral("deptname = :d%1");
        sums << QStringLiteral("SUM(CASE WHEN %1 THEN amount ELSE 0 END) AS c%2")
                    .arg(matches.arg(i))
                    .arg(i);
        titled << QStringLiteral("COALESCE(f.c%1, 0) AS %2")
                      .arg(i)
                      .arg(quotedIdentifier(departments[i]));
    }
    QString sql = QStringLiteral("SELECT w.workid AS \"工序号\", w.workname AS \"工序名称\"");
    for (const QString& t : titled) sql += QStringLiteral(", ") + t;
    sql += QStringLiteral(" FROM workname w");
    if (!departments.isEmpty())
        sql += QStringLiteral(
                   " LEFT JOIN (SELECT workid, %1 FROM countmakeid WHERE makeid = :m1 "
                   "GROUP BY workid) f ON f.workid = w.workid")
                   .arg(sums.join(QStringLiteral(", ")));
    sql += QStringLiteral(" WHERE w.makeid = :m2 ORDER BY w.workid");
    db::Query q(sql, c);
    if (!departments.isEmpty()) {
        q.bind(QStringLiteral(":m1"), order);
        for (int i = 0; i < departments.size(); ++i)
            q.bind(QStringLiteral(":d%1").arg(i), departments[i]);
    }
    q.bind(QStringLiteral(":m2"), order).exec();

    ResultTable table;
    table.columns = QStringList{QStringLiteral("工序号"), QStringLiteral("工序名称")} + departments;
    while (q.next()) {
        QVariantList row{q.value(0).toInt(), q.value(1).toString()};
        for (int i = 0; i < departments.size(); ++i) row << q.value(2 + i).toLongLong();
        table.rows << row;
    }
    tx.commit();
    return table;
}

Stage processStage(const QString& workname)
{
    if (containsAny(workname, kCuttingWords)) return Stage::Cutting;
    if (containsAny(workname, kInspectionWords)) return Stage::Inspection;
    if (containsAny(workname, kPackingWords)) return Stage::Packing;
    return Stage::Sewing;
}

QList<OrderStages> sp_type(db::Connection& c, const QDateTime& begtime, const QDateTime& endtime)
{
    // Orders, cut pieces and collected pieces are read from one state of the database.
    db::Transaction tx(c, db::Transaction::Reads);
    // Order dates from the first day's start up to (not including) the day after the last day:
    // both days are included whatever the times given or stored.
    const QDate from = begtime.date();
    const QDate until = endtime.date().addDays(1);
    const QString inPeriod = QStringLiteral("z.makedate >= :b AND z.makedate < :e");
    const auto bindPeriod = [&](db::Query& q) {
        q.bind(QStringLiteral(":b"), from).bind(QStringLiteral(":e"), until);
    };

    QList<OrderStages> orders;
    QHash<QString, int> index;
    {
        db::Query q(QStringLiteral("SELECT z.makeid, z.makeidname, cu.customer, z.makedate, "
                                   "z.makeidtotal FROM zhdan z LEFT JOIN customer cu ON "
                                   "cu.custid = z.custid WHERE %1 ORDER BY z.makedate, z.makeid")
                        .arg(inPeriod),
                    c);
        bindPeriod(q);
        q.exec();
        while (q.next()) {
            OrderStages o;
            o.makeid = q.value(0).toString();
            o.makeidname = q.value(1).toString();
            o.customer = q.value(2).toString();
            o.orderdate = db::toDate(q.value(3));
            o.amount = q.value(4).toLongLong();
            index.insert(o.makeid, int(orders.size()));
            orders << o;
        }
    }
    if (orders.isEmpty()) {
        tx.commit();
        return orders;
    }

    // The pieces cut per order.
    QHash<QString, qint64> cut;
    {
        db::Query q(QStringLiteral("SELECT p.makeid, SUM(p.amount) FROM zhdan z JOIN printmakeid "
                                   "p ON p.makeid = z.makeid WHERE %1 GROUP BY p.makeid")
                        .arg(inPeriod),
                    c);
        bindPeriod(q);
        q.exec();
        while (q.next()) cut.insert(q.value(0).toString(), q.value(1).toLongLong());
    }

    // The pieces collected per process of the orders' process lists; a stage's figure is the
    // smallest of its processes (a piece is through a stage when all its processes are done).
    struct Through {
        std::optional<qint64> stage[4];
    };
    QHash<QString, Through> through;
    {
        // One summing subquery per process: each reads a short range of the covering index on
        // (makeid, workid, amount), so no sort or hash of the period's million records is needed.
        db::Query q(QStringLiteral("SELECT w.makeid, w.workname, (SELECT COALESCE(SUM(r.amount), "
                                   "0) FROM countmakeid r WHERE r.makeid = w.makeid AND r.workid "
                                   "= w.workid) FROM zhdan z JOIN workname w ON w.makeid = "
                                   "z.makeid WHERE %1")
                        .arg(inPeriod),
                    c);
        bindPeriod(q);
        q.exec();
        while (q.next()) {
            const Stage stage = processStage(q.value(1).toString());
            if (stage == Stage::Cutting) continue;  // cutting counts the bundles cut
            std::optional<qint64>& figure = through[q.value(0).toString()].stage[int(stage)];
            const qint64 finish = q.value(2).toLongLong();
            figure = figure ? qMin(*figure, finish) : finish;
        }
    }

    // The pieces sent to outside workshops (sewing) and received back from them, waiting to be
    // inspected: the quantities of the orders' outsourcing and return documents.
    const auto documented = [&](const QString& table) {
        QHash<QString, qint64> pieces;
        db::Query q(QStringLiteral("SELECT d.makeid, SUM(d.makeidtotal) FROM zhdan z JOIN %1 d ON "
                                   "d.makeid = z.makeid WHERE %2 GROUP BY d.makeid")
                        .arg(table, inPeriod),
                    c);
        bindPeriod(q);
        q.exec();
        while (q.next()) pieces.insert(q.value(0).toString(), q.value(1).toLongLong());
        return pieces;
    };
    const QHash<QString, qint64> sentOut = documented(QStringLiteral("wfdan"));
    const QHash<QString, qint64> cameBack = documented(QStringLiteral("wfbdan"));

    for (OrderStages& o : orders) {
        const Through t = through.value(o.makeid);
        qint64 passed = cut.value(o.makeid);
        o.cutting = stageFigures(passed, o.amount);
        StageFigures* later[] = {&o.sewing, &o.inspection, &o.packing};
        const Stage stages[] = {Stage::Sewing, Stage::Inspection, Stage::Packing};
        for (int i = 0; i < 3; ++i) {
            // A stage without processes passes on what the stage before it passed on.
            if (t.stage[int(stages[i])]) passed = *t.stage[int(stages[i])];
            *later[i] = stageFigures(passed, o.amount);
        }
        o.sewing.outsourced = sentOut.value(o.makeid);
        o.inspection.outsourced = cameBack.value(o.makeid);
    }
    tx.commit();
    return orders;
}

ResultTable sp_sematj(db::Connection& c, const QString& danhao, const QString& bed, int flat)
{
    const bool oneLot = flat == 1;
    bool numeric = false;
    const int lot = bed.trimmed().toInt(&numeric);
    if (oneLot && !numeric) return {};

    db::Query q(kBundleCells.arg(oneLot ? QStringLiteral(" AND p.bed = :b") : QString()), c);
    q.bind(QStringLiteral(":m"), danhao.trimmed());
    if (oneLot) q.bind(QStringLiteral(":b"), lot);
    q.exec();
    const QList<Cell> cells = readCells(q);
    if (cells.isEmpty()) return {};

    const QStringList colours = coloursInCuttingOrder(cells);
    const QStringList sizes = sizesInListOrder(cells);
    QHash<QString, qint64> pieces;  // colour + '\n' + size
    for (const Cell& cell : cells)
        pieces[cell.colour + QLatin1Char('\n') + cell.size.name] += cell.pieces;

    ResultTable table;
    table.columns = QStringList{QStringLiteral("颜色")} + sizes + QStringList{kTotal};
    QList<qint64> columnSums(sizes.size() + 1, 0);
    for (const QString& colour : colours) {
        QVariantList row{colour};
        qint64 rowSum = 0;
        for (int i = 0; i < sizes.size(); ++i) {
            const qint64 n = pieces.value(colour + QLatin1Char('\n') + sizes[i]);
            row << n;
            rowSum += n;
            columnSums[i] += n;
        }
        row << rowSum;
        columnSums.last() += rowSum;
        table.rows << row;
    }
    QVariantList total{kTotal};
    for (qint64 n : columnSums) total << n;
    table.rows << total;
    return table;
}

QList<ColourSizePieces> finishedByColourSize(db::Connection& c, const QString& makeid,
                                             std::optional<int> bed)
{
    // Coupons of the order's last process joined to the collected records by barcode: manual
    // records have none and drop out.
    QString sql = QStringLiteral(
        "SELECT COALESCE(p.color, ''), COALESCE(p.sizename, ''), SUM(r.amount), MIN(p.zhahao), "
        "MIN(m.id) FROM countmakeid r JOIN printout p ON p.barcode = r.barcode "
        "AND p.makeid = r.makeid LEFT JOIN ma m ON m.ma = p.sizename "
        "WHERE r.makeid = :m1 AND r.workid = (SELECT MAX(workid) FROM workname WHERE makeid = "
        ":m2)");
    if (bed) sql += QStringLiteral(" AND p.bed = :b");
    sql += QStringLiteral(" GROUP BY COALESCE(p.color, ''), COALESCE(p.sizename, '')");
    db::Query q(sql, c);
    const QString order = makeid.trimmed();
    q.bind(QStringLiteral(":m1"), order).bind(QStringLiteral(":m2"), order);
    if (bed) q.bind(QStringLiteral(":b"), *bed);
    q.exec();
    const QList<Cell> cells = readCells(q);

    const QStringList colours = coloursInCuttingOrder(cells);
    const QStringList sizes = sizesInListOrder(cells);
    QList<ColourSizePieces> out;
    for (const QString& colour : colours)
        for (const QString& size : sizes)
            for (const Cell& cell : cells)
                if (cell.colour == colour && cell.size.name == size)
                    out << ColourSizePieces{colour, size, cell.pieces};
    return out;
}

}  // namespace procs
