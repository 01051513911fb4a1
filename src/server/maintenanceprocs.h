#pragma once
// Month backup and restore, and clearing old period data. The tables come from periodtables.

#include "common/longjob.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace procs {

struct YearMonth {
    int nan = 0, yue = 0;
};

// The day the previous accounting period starts: a month may be backed up when it ends on or
// before it, so the records of the current and the previous period (whose pay is made up
// after it ends) stay in the working tables.
QDate backupLimit(db::Connection& c, const QDate& today = QDate::currentDate());

// The months that may be backed up: a calendar month ending by backupLimit, holding rows in
// some table, and not backed up yet. By year, month.
QList<YearMonth> SP_backupdate(db::Connection& c, const QDate& today = QDate::currentDate());

// The months backed up (bakyue), by year, month.
QList<YearMonth> backedUpMonths(db::Connection& c);

struct TableCount {
    QString table;
    qint64 rows = 0;
};

// flat 1 moves the month's rows into the bak_ twins, flat 2 moves them back; one transaction.
// Returns the rows moved per table.
QList<TableCount> SP_BackRes(db::Connection& c, int flat, int nan, int yue,
                             const longjob::Progress& progress = {},
                             const QDate& today = QDate::currentDate());

// Deletes the period data of the days from begtime's date up to the day before endtime's date
// (the same date twice is that day): flat 1 attendance, 2 tickets, 3 piece work. One
// transaction. Returns the rows deleted from the first table of the kind.
int sp_cleardate(db::Connection& c, const QDateTime& begtime, const QDateTime& endtime, int flat);

}  // namespace procs
