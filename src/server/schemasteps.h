#pragma once
// The schema steps, one function per version, with the helpers they share.

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>

namespace db {
class Connection;
}

namespace schema::steps {

// Runs portable DDL (type tokens of db::Dialect::ddl).
void run(db::Connection& c, const QString& portableDdl);
void insertCodes(db::Connection& c, const char* label,
                 std::initializer_list<std::pair<const char*, const char*>> codes);

void v1(db::Connection& c);   // users, rights, menu catalogue
void v2(db::Connection& c);   // company particulars, code lists
void v3(db::Connection& c);   // personnel and organisation, orders, colours, sizes, processes
void v4(db::Connection& c);   // lay records, bundles, coupons, lots, barcode counter
void v5(db::Connection& c);   // piece-rate records, their views, corrected records
void v6(db::Connection& c);   // unique time-clock cards, hourly-work records
void v7(db::Connection& c);   // room work, kinds of logged changes, the review index
void v8(db::Connection& c);   // attendance: shifts, schedules, clocks, punches, exceptions
void v9(db::Connection& c);   // card history, matched punches and computed attendance
void v10(db::Connection& c);  // payroll: wage sheets, pay dictionaries, utilities, meals
void v11(db::Connection& c);  // pay sheet: late-night allowance, corrections; pay-sum indexes
void v12(db::Connection& c);  // production progress: collected pieces per process from an index
void v13(db::Connection& c);  // outsourcing, warehouse, shipments, document numbers
void v14(db::Connection& c);  // month backups, backup log, single rights rows

// Run in a step's transaction before the step itself: they change the rows an older database
// holds that would break the step's new constraints, appending one line per change.
void settleV6(db::Connection& c, QStringList& changes);   // a card held by several employees
void settleV14(db::Connection& c, QStringList& changes);  // rights rows duplicated or missing

// A step that adds a column to a table of the month backup (periodtables::all() with MonthBackup)
// adds the same column to its bak_ twin: the backup copies columns by name.

}  // namespace schema::steps
