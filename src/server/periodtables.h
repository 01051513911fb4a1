#pragma once
// The one list of tables holding period data: what the month backup moves and what each kind of
// clearing deletes. A subsystem that adds such a table adds its line here, and the backup and
// the clearing follow without further changes.

#include <QString>
#include <QStringList>

#include <vector>

namespace periodtables {

enum Use : unsigned { MonthBackup = 1, ClearAttendance = 2, ClearTickets = 4, ClearPieceWork = 8 };

struct PeriodTable {
    QString table;
    unsigned uses;
    QString dateColumn;     // the day a row belongs to; empty when `condition` decides alone
    bool dateTime = false;  // bind the bounds as "YYYY-MM-DD 00:00:00" rather than "YYYY-MM-DD"
    QString condition;      // rows of [:f, :t); default "<dateColumn> >= :f AND <dateColumn> < :t"
    QString key;            // identity kept through a backup ("bill", "id"); empty when none
    QStringList naturalKeys;  // unique columns checked before a restore ("barcode")
};

const std::vector<PeriodTable>& all();  // in deletion order
std::vector<PeriodTable> forUse(Use use);
QString twinOf(const PeriodTable& t);  // "bak_" + table
QString periodCondition(const PeriodTable& t);
// What the user calls the rows of a table ("计件记录"); the table's own name for others.
QString rowsName(const QString& table);

}  // namespace periodtables
