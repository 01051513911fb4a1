#pragma once
// What a database holds, read table by table so that two states can be compared: every table's
// rows as lines of text ("table: value|value…"), ordered by all their columns.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace tablecontents {

// How a NULL reads in the row lines.
inline const QString kNull = QStringLiteral("<NULL>");

// Every table's columns and rows, the version table left out.
struct Contents {
    QMap<QString, QStringList> columns;
    QStringList rows;
};

QStringList rowsOf(db::Connection& c, const QString& table, const QStringList& columns);
Contents contentsOf(db::Connection& c);
// The same rows read again, by the columns the tables had before.
QStringList rowsAgain(db::Connection& c, const Contents& before);

// SHA-256 of one table's row lines (all its columns), to compare a table before and after.
QByteArray digest(db::Connection& c, const QString& table);
qint64 rowCount(db::Connection& c, const QString& table);

}  // namespace tablecontents
