#pragma once
// Piece-work collection: the entry list of a screen, employee and coupon lookups, and the scan
// of one coupon from its barcode text to the committed record and the employee's new totals.

#include "common/money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Connection;
}

namespace procs {

// The entry list of an entry screen (tempcountmakeid), a temporary table of its connection. The
// manual list keeps quantities as decimals; the barcode list as whole pieces.
void createEntryList(db::Connection& c, bool manual);
void dropEntryList(db::Connection& c);

struct Employee {
    QString id;
    QString name;
    QString dept;
    QString type;
    bool found = false;
};
// The employee with this number; found = false (and the other fields empty) when there is none.
Employee employee(db::Connection& c, const QString& personnelid);

// What a coupon stands for, with its process and order.
struct CouponInfo {
    QString makeid;
    QString makeidname;
    int makeidtotal = 0;
    int workid = 0;
    QString workname;
    Money price;
    int amount = 0;
};
// The coupon with this barcode, when its process and order exist.
std::optional<CouponInfo> couponByBarcode(db::Connection& c, const QString& barcode);

// Who collected a coupon, and for which day.
struct Collection {
    QString personnelid;
    QString personnelname;
    QDate makedate;
};
std::optional<Collection> collectedBy(db::Connection& c, const QString& barcode);

struct Totals {
    qint64 pieces = 0;
    Money money;  // sum of pieces × price, exact
};
// The totals of one employee's rows in the entry list.
Totals employeeTotals(db::Connection& c, const QString& personnelid);

struct Scan {
    enum Outcome { Written, AlreadyCollected, Unknown, Empty } outcome = Empty;
    QString barcode;  // trimmed
    CouponInfo coupon;
    Collection by;  // AlreadyCollected: the collection that came first
    Totals totals;  // Written: the employee's totals afterwards
};

// Scans one coupon for an employee (whose number may be empty) on a work date: the record goes
// into countmakeid and the entry list in one transaction. The unique barcode index decides
// between two workstations scanning the same coupon: the loser gets AlreadyCollected and writes
// nothing. Throws db::DbError when the database fails.
Scan scanCoupon(db::Connection& c, const Employee& who, const QString& barcodeText,
                const QDate& date);

// The writing step of a scan: the coupon's record and its entry-list row, in one transaction,
// unless a record of this barcode exists. Returns false, having written nothing, when another
// workstation collected the coupon since it was looked up. That outcome is reached without a
// failed statement, so a desk that loses many races leaves nothing behind on its connection.
bool collectCoupon(db::Connection& c, const Employee& who, const QString& barcode,
                   const CouponInfo& coupon, const QDate& date);

// Puts a desk's rows back into its entry list, in the order given, from the records stored under
// these barcodes: a reconnection re-creates the list empty, while the desk still shows its rows.
void refillEntryList(db::Connection& c, const QStringList& barcodes);

// Takes back a collected coupon: the record is copied as it was into changmakeid (the log of
// corrected records) and deleted, with its entry-list row, in one transaction. Returns false
// when no record holds the barcode (the list row goes all the same).
bool deleteCollectedCoupon(db::Connection& c, const QString& barcode);

// Writes every line of a manual entry list as a piece-rate record, the quantity rounded half up
// to whole pieces, and empties the list: one statement for all lines, in one transaction.
// Returns the number of records written.
int saveEntryList(db::Connection& c);

}  // namespace procs
