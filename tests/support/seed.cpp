/*
 * Puts test data straight into the database. It offers a generic row insert, employees that return
 * their generated id, orders together with their process and price rows, and cutting lots built
 * through the server procedures. Empty text fields are stored as NULL.
 */
#include "support/seed.h"

#include "common/money.h"
#include "server/cuttingprocs.h"

namespace testseed {

namespace {

QVariant orNull(const QString& text)
{
    // An empty string becomes a null QString variant, so the column gets NULL rather than ''.
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

}  // namespace

// Builds one placeholder per column (:v0, :v1, …) and binds the values by position, so values[i]
// goes to columns[i].
void insert(const QString& table, const QStringList& columns, const QVariantList& values,
            db::Connection& c)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral(":v%1").arg(i);
    db::Query q(QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                    .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                c);
    for (int i = 0; i < values.size(); ++i) q.bind(marks[i], values[i]);
    q.exec();
}

int employee(const Employee& e, db::Connection& c)
{
    db::Query insert(QStringLiteral("INSERT INTO personnel(personnelid, personnelname, deptid, "
                                    "deptname, type, kardNO, worktime, zaizhi, lizhidate) "
                                    "VALUES(:n, :a, :di, :d, :t, :k, :w, :z, :l) RETURNING id"),
                     c);
    // The department id falls back to the department name when deptId is empty.
    insert.bind(QStringLiteral(":n"), e.number)
        .bind(QStringLiteral(":a"), orNull(e.name))
        .bind(QStringLiteral(":di"), orNull(e.deptId.isEmpty() ? e.dept : e.deptId))
        .bind(QStringLiteral(":d"), orNull(e.dept))
        .bind(QStringLiteral(":t"), orNull(e.type))
        .bind(QStringLiteral(":k"), orNull(e.card))
        .bind(QStringLiteral(":w"), e.joined)
        .bind(QStringLiteral(":z"), e.left)
        .bind(QStringLiteral(":l"), e.leftOn)
        .exec();
    // The new id comes from RETURNING. A row with no id is raised as a DbError.
    if (!insert.next()) throw db::DbError(QStringLiteral("no id for employee ") + e.number);
    return insert.value(0).toInt();
}

void order(const Order& o, db::Connection& c)
{
    // The order, its totals and its process rows are inserted inside one transaction. An exception
    // thrown below, such as a bad price, means commit is never reached.
    db::Transaction tx(c);
    db::Query(
        QStringLiteral("INSERT INTO zhdan(makeid, makeidname, makeidtotal) VALUES(:m, :n, :t)"), c)
        .bind(QStringLiteral(":m"), o.makeid)
        .bind(QStringLiteral(":n"), orNull(o.name))
        .bind(QStringLiteral(":t"),
              o.total ? QVariant(o.total) : QVariant(QMetaType::fromType<int>()))
        .exec();
    // worktotal spans process 1 to the number of processes, with empty names counted.
    if (!o.processes.isEmpty()) {
        db::Query(
            QStringLiteral("INSERT INTO worktotal(makeid, starwork, endwork) VALUES(:m, 1, :e)"), c)
            .bind(QStringLiteral(":m"), o.makeid)
            .bind(QStringLiteral(":e"), int(o.processes.size()))
            .exec();
    }
    for (int k = 0; k < o.processes.size(); ++k) {
        // Empty process names are skipped, but workid keeps each name's position. For example,
        // ["cut", "", "sew"] gives workids 1 and 3, and endwork is 3.
        if (o.processes[k].isEmpty()) continue;
        QVariant price(QMetaType::fromType<QString>());
        // A missing or empty price stays NULL.
        if (k < o.prices.size() && !o.prices[k].isEmpty()) {
            bool ok = false;
            const Money money = Money::fromString(o.prices[k], &ok);
            // A price that Money cannot parse stops the whole order.
            if (!ok) throw db::DbError(QStringLiteral("not a price: ") + o.prices[k]);
            price = QVariant::fromValue(money);
        }
        db::Query(QStringLiteral("INSERT INTO workname(makeid, workid, workname, price) "
                                 "VALUES(:m, :w, :n, :p)"),
                  c)
            .bind(QStringLiteral(":m"), o.makeid)
            .bind(QStringLiteral(":w"), k + 1)
            .bind(QStringLiteral(":n"), o.processes[k])
            .bind(QStringLiteral(":p"), price)
            .exec();
    }
    tx.commit();
}

void lot(const QString& makeid, int bed, const QList<LayLine>& lines, const QStringList& sizes,
         db::Connection& c)
{
    // All lines of the lot share one record owner.
    const int owner = procs::newLayRecordOwner();
    for (const LayLine& line : lines) {
        QList<int> pieces = line.pieces;
        // resize pads or cuts the list to 8 entries. For example, 3 counts gain five -1 entries.
        pieces.resize(8, -1);  // sizes the lot does not have stay empty
        procs::addLayRecord(c, makeid, bed, {line.colour, pieces}, owner);
    }
    // The lot is generated only after every lay record has been added.
    procs::generateLot(c, makeid, sizes, bed);
}

}  // namespace testseed
