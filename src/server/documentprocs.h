#pragma once
// Order logistics documents: outsourcing (WF), returns (FH), shipments (XS) and warehouse
// receipts (ST). Each has a number handed out once by the server, a header row in its own table
// and a colour × size breakdown in wfdanmx.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Connection;
}

namespace procs {

// The kind of a document, as stored in wfdanmx.wflx.
enum class DocKind { Outsource = 0, Return = 1, Shipment = 2, Store = 3 };

QString prefixOf(DocKind kind);     // "WF", "FH", "XS", "ST"
QString headerTable(DocKind kind);  // wfdan, wfbdan, salecloth, store

// Hands out the next number of a prefix and day (prefix + yyyyMMdd + a running count of four
// digits) and reserves it in the same statement, committed at once: two workstations never get
// the same number. Refused "今日单号已用完" after 9999 numbers of one prefix and day. Inside a
// transaction of the caller's, the number is taken only when that transaction commits.
QString getNumbercode(db::Connection& c, const QString& sttable, const QDate& stdate);

// Gives back the number of a new document abandoned before its header was saved, with the
// breakdown saved under it. Returns false (and removes nothing) once a header holds the number,
// and for a number this kind never handed out (another kind's, or one typed elsewhere).
bool releaseNumber(db::Connection& c, DocKind kind, const QString& sysdan);

// The colours (in the set's order) and sizes of a style's colour and size group.
struct StyleGrid {
    QString setName;
    QStringList colours;
    QStringList sizes;
};
StyleGrid styleGrid(db::Connection& c, const QVariant& kid);

struct BreakdownCell {
    QString colour;
    QString size;
    qint64 pieces = 0;
};
QList<BreakdownCell> breakdown(db::Connection& c, DocKind kind, const QString& sysdan);

// Replaces the document's breakdown in one transaction and returns the grand total. Refused
// "单号无效，请重新新增" when the number was never handed out, "件数必须是非负整数" for pieces < 0.
// Cells of 0 pieces are not stored.
qint64 saveBreakdown(db::Connection& c, DocKind kind, const QString& makeid, const QString& sysdan,
                     const QList<BreakdownCell>& cells);

// Removes a document's breakdown; run inside the transaction that deletes its header.
void deleteBreakdown(db::Connection& c, DocKind kind, const QString& sysdan);

// Sets or clears the approval flag (zhdan.shenhe) of an order.
void setApproved(db::Connection& c, const QString& makeid, bool approved);

}  // namespace procs
