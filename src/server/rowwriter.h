#pragma once
// Writes many rows into a table in few statements, the same on both engines.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Connection;
}

namespace procs {

// An element of a PostgreSQL array literal: NULL, a number, or a quoted text (dates and
// date-times in the database's text form).
void appendElement(QString& out, const QVariant& value);

// Writes rows into a table many at a time. Columns are given as "name:type", the type being
// the PostgreSQL type of the column's values.
//   - SQLite: one prepared single-row statement run for every row of a batch.
//   - PostgreSQL: one statement per batch, each column's values bound as one array and the rows
//     made by unnest(), so a statement has as many parameters as the table has columns.
// Call flush() after the last row.
class RowWriter {
public:
    RowWriter(db::Connection& c, const QString& table, const QStringList& columns);
    void add(QVariantList row);
    void flush();
    int written() const { return written_; }

private:
    db::Connection& c_;
    QString table_;
    bool sqlite_;
    int batch_;
    QStringList names_;
    QStringList types_;
    QList<QVariantList> pending_;
    int written_ = 0;
};

}  // namespace procs
