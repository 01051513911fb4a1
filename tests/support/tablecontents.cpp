/*
 * Reads database contents as sorted text lines so that a test can compare two states. contentsOf
 * records every table's columns and rows, skipping SQLite's internal tables and the version table.
 * rowsAgain later reads the same tables through those same columns. digest reduces one table's
 * lines to a SHA-256 hash.
 */
#include "support/tablecontents.h"

#include "common/db.h"

#include <QCryptographicHash>
#include <QSqlRecord>

#include <utility>

namespace tablecontents {

using db::Connection;
using db::Query;

namespace {

QString quoted(const QString& identifier)
{
    // The identifier is wrapped in double quotes so that names such as "user" and mixed-case names
    // work in SQL.
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

QStringList columnsOf(Connection& c, const QString& table)
{
    const QSqlRecord record = c.handle().record(table);
    QStringList columns;
    for (int i = 0; i < record.count(); ++i) columns << record.fieldName(i);
    return columns;
}

}  // namespace

QStringList rowsOf(Connection& c, const QString& table, const QStringList& columns)
{
    QStringList select;
    QStringList order;
    for (int i = 0; i < columns.size(); ++i) {
        select << quoted(columns[i]);
        // Rows are ordered by column positions 1..n, which gives a fixed order over every column.
        // For example, a table t with values 1 and NULL reads "t: 1|<NULL>".
        order << QString::number(i + 1);
    }
    Query q(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                .arg(select.join(QLatin1Char(',')), quoted(table), order.join(QLatin1Char(','))),
            c);
    q.exec();
    QStringList rows;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < columns.size(); ++i)
            values << (q.value(i).isNull() ? kNull : q.value(i).toString());
        rows << table + QStringLiteral(": ") + values.join(QLatin1Char('|'));
    }
    return rows;
}

Contents contentsOf(Connection& c)
{
    Contents contents;
    // Table names are sorted so that the list of rows comes out in a fixed order.
    QStringList tables = c.handle().tables(QSql::Tables);
    tables.sort();
    for (const QString& table : std::as_const(tables)) {
        if (table.startsWith(QLatin1String("sqlite_"))) continue;
        // The version table is matched case-insensitively.
        if (table.compare(QLatin1String("dbversion"), Qt::CaseInsensitive) == 0) continue;
        const QStringList columns = columnsOf(c, table);
        contents.columns.insert(table, columns);
        contents.rows << rowsOf(c, table, columns);
    }
    return contents;
}

QStringList rowsAgain(Connection& c, const Contents& before)
{
    QStringList rows;
    // Only the columns recorded earlier are read, so a column added since then does not show up in
    // the comparison.
    for (auto it = before.columns.cbegin(); it != before.columns.cend(); ++it)
        rows << rowsOf(c, it.key(), it.value());
    return rows;
}

QByteArray digest(Connection& c, const QString& table)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& row : rowsOf(c, table, columnsOf(c, table))) {
        hash.addData(row.toUtf8());
        // A newline after each row keeps row boundaries in the hash, so "ab" + "c" hashes
        // differently from "a" + "bc".
        hash.addData(QByteArrayView("\n"));
    }
    return hash.result();
}

qint64 rowCount(Connection& c, const QString& table)
{
    return Query(QStringLiteral("SELECT count(*) FROM %1").arg(quoted(table)), c)
        .scalar()
        .toLongLong();
}

}  // namespace tablecontents
