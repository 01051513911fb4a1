/*
 * Queues rows and writes them in batches whose size depends on the engine. add queues a row and
 * flushes when the batch is full. flush runs one prepared statement per row on SQLite; on
 * PostgreSQL it runs one INSERT … SELECT from unnest over one array literal per column, built by
 * appendElement. Rows still queued are written only by a final flush.
 */
#include "server/rowwriter.h"

#include "common/db.h"

namespace procs {

namespace {

// Rows per statement: SQLite runs one prepared statement per row anyway; PostgreSQL binds a
// batch as arrays.
constexpr int kSqliteBatch = 500;
constexpr int kPostgresBatch = 2000;

}  // namespace

void appendElement(QString& out, const QVariant& value)
{
    // A null variant or null string becomes unquoted NULL; the text "NULL" is quoted below and
    // stays text.
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isNull())) {
        out += QStringLiteral("NULL");
        return;
    }
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            out += QString::number(value.toLongLong());
            return;
        default:
            break;
    }
    QString text = value.typeId() == QMetaType::QDate       ? value.toDate().toString(Qt::ISODate)
                   : value.typeId() == QMetaType::QDateTime ? db::dateTimeText(value.toDateTime())
                                                            : value.toString();
    // Backslashes are doubled before quotes are escaped, so a"b becomes "a\"b".
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('"'), QLatin1String("\\\""));
    out += QLatin1Char('"') + text + QLatin1Char('"');
}

RowWriter::RowWriter(db::Connection& c, const QString& table, const QStringList& columns)
    : c_(c),
      table_(table),
      sqlite_(c.dialect().isSQLite()),
      batch_(sqlite_ ? kSqliteBatch : kPostgresBatch)
{
    // Each spec is split at its first colon: the name before it, the rest as the type. A spec
    // without a colon gets an empty type.
    for (const QString& column : columns) {
        names_ << column.section(QLatin1Char(':'), 0, 0);
        types_ << column.section(QLatin1Char(':'), 1);
    }
}

void RowWriter::add(QVariantList row)
{
    pending_.append(std::move(row));
    // Counts every row given, including rows still waiting for a flush.
    ++written_;
    if (pending_.size() == batch_) flush();
}

void RowWriter::flush()
{
    if (pending_.isEmpty()) return;
    const QString insert =
        QStringLiteral("INSERT INTO %1(%2) ").arg(table_, names_.join(QLatin1Char(',')));
    const int n = int(names_.size());
    if (sqlite_) {
        db::Query(insert + QStringLiteral("VALUES (") +
                      QStringList(n, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')'),
                  c_)
            .execEach(pending_);
    } else {
        QStringList arrays;
        // Each column is cast to an array of its type. unnest pairs the arrays element by element
        // into rows, in queue order.
        for (int k = 0; k < n; ++k) arrays << QStringLiteral("?::%1[]").arg(types_[k]);
        db::Query q(
            insert + QStringLiteral("SELECT * FROM unnest(%1)").arg(arrays.join(QLatin1Char(','))),
            c_);
        for (int k = 0; k < n; ++k) {
            QString array = QStringLiteral("{");
            for (int r = 0; r < pending_.size(); ++r) {
                if (r) array += QLatin1Char(',');
                appendElement(array, pending_[r][k]);
            }
            q.add(array + QLatin1Char('}'));
        }
        q.exec();
    }
    // Cleared only after the statement ran; if it throws, the rows stay queued.
    pending_.clear();
}

}  // namespace procs
