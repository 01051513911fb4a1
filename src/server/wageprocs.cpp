/*
 * Changes and removes piece-rate records in countmakeid, first copying each record's current
 * values into changmakeid through logRecord. correctRecord locks the record, then the target
 * process row, reads the process's name, price and total, and sums the other records of that
 * process. It writes only when the new quantity fits, and every refusal returns before anything is
 * written. deleteRecord logs first and deletes second, in one transaction.
 */
#include "server/wageprocs.h"

#include "common/db.h"

#include <QDateTime>

namespace procs {

namespace {

// Copies the record as it is now into the log.
void logRecord(db::Connection& c, int bill, const QString& kind)
{
    // Inserts nothing when no record holds the number; each log row is marked with the current
    // time and the given kind.
    db::Query(QStringLiteral("INSERT INTO changmakeid (bill, personnelid, deptname, makeid, "
                             "workid, workname, price, amount, makedate, changed, kind) "
                             "SELECT bill, personnelid, deptname, makeid, workid, workname, "
                             "price, amount, makedate, :now, :kind FROM countmakeid "
                             "WHERE bill=:bill"),
              c)
        .bind(QStringLiteral(":now"), QDateTime::currentDateTime())
        .bind(QStringLiteral(":kind"), kind)
        .bind(QStringLiteral(":bill"), bill)
        .exec();
}

}  // namespace

CorrectionResult correctRecord(db::Connection& c, const Correction& change)
{
    CorrectionResult result;
    // The dialect's locking suffix is appended to both SELECTs below.
    const QString lock = c.dialect().forUpdate();
    db::Transaction tx(c);

    db::Query record(QStringLiteral("SELECT bill FROM countmakeid WHERE bill=:bill") + lock, c);
    record.bind(QStringLiteral(":bill"), change.bill).exec();
    // With no record, the result keeps its default outcome NoRecord and nothing has been written.
    if (!record.next()) return result;

    // The process row is the lock that orders two corrections into the same process.
    db::Query process(QStringLiteral("SELECT workname, price, maketotal FROM workname "
                                     "WHERE makeid=:m AND workid=:w") +
                          lock,
                      c);
    process.bind(QStringLiteral(":m"), change.makeid)
        .bind(QStringLiteral(":w"), change.workid)
        .exec();
    if (!process.next()) {
        result.outcome = CorrectionResult::NoProcess;
        return result;
    }
    const QVariant workname = process.value(0);
    const QVariant price = process.value(1);
    // A NULL maketotal becomes -1, the value that switches the quantity check off.
    result.total = process.value(2).isNull() ? -1 : process.value(2).toLongLong();

    // The record being corrected is left out, so its old quantity is not counted against its new
    // one.
    db::Query others(QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM countmakeid "
                                    "WHERE makeid=:m AND workid=:w AND bill<>:bill"),
                     c);
    others.bind(QStringLiteral(":m"), change.makeid)
        .bind(QStringLiteral(":w"), change.workid)
        .bind(QStringLiteral(":bill"), change.bill);
    result.others = others.scalar().toLongLong();
    // Example with a total of 100 and others at 70: an amount of 30 passes, reaching exactly 100,
    // while an amount of 40 gives 110 and returns TooLarge.
    if (result.total >= 0 &&
        (change.amount > result.total || change.amount + result.others > result.total)) {
        result.outcome = CorrectionResult::TooLarge;
        return result;
    }

    // Logged before the UPDATE so that the log holds the values as they were.
    logRecord(c, change.bill, QStringLiteral("修改"));
    // Sets editbill to yes on every corrected record.
    db::Query(QStringLiteral("UPDATE countmakeid SET makeid=:m1, workid=:w1, workname=:n1, "
                             "price=:p1, amount=:a1, makedate=:d1, editbill=:b1 "
                             "WHERE bill=:bill1"),
              c)
        .bind(QStringLiteral(":m1"), change.makeid)
        .bind(QStringLiteral(":w1"), change.workid)
        .bind(QStringLiteral(":n1"), workname)
        .bind(QStringLiteral(":p1"), Money::fromVariant(price))
        .bind(QStringLiteral(":a1"), change.amount)
        .bind(QStringLiteral(":d1"), change.makedate)
        .bind(QStringLiteral(":b1"), QStringLiteral("yes"))
        .bind(QStringLiteral(":bill1"), change.bill)
        .exec();
    tx.commit();
    result.outcome = CorrectionResult::Corrected;
    return result;
}

bool deleteRecord(db::Connection& c, int bill)
{
    db::Transaction tx(c);
    // The log copy has to be taken before the DELETE removes the row it copies from.
    logRecord(c, bill, QStringLiteral("删除"));
    db::Query record(QStringLiteral("DELETE FROM countmakeid WHERE bill=:bill"), c);
    record.bind(QStringLiteral(":bill"), bill).exec();
    if (record.rowsAffected() == 0) return false;  // nothing was logged either
    tx.commit();
    return true;
}

}  // namespace procs
