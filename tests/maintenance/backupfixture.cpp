/*
 * Seeds the open connection with countmakeid records from February to November 2026 for the month
 * backup tests, all inside one db::Transaction that is committed after the last insert. The
 * closing day is set to 25 first. The countmakeid rows go through record(), and one changmakeid
 * row is derived from them by INSERT ... SELECT. Timestamped rows for workertime, caichuang and
 * gongjiachuang go through timed(). The March rows add up to 6 records, 1 change, 1 hours row and
 * 1 caichuang row, which is what a March backup reports.
 */
#include "backupfixture.h"

#include "common/db.h"

#include <QDateTime>
#include <QString>

namespace testfixture {

namespace {

// Every record shares order 0012, process 3, amount 10 and total 100; only the day, the barcode
// and the person vary, and the person defaults to E01 with the name built from it.
void record(const QDate& day, const QString& barcode, const QString& who = QStringLiteral("E01"))
{
    // An empty barcode is bound as a null QVariant, so manual records store NULL rather than an
    // empty string.
    db::Query(QStringLiteral("INSERT INTO countmakeid (personnelid, personnelname, deptname, "
                             "makeid, workid, workname, price, amount, makeidtotal, makedate, "
                             "barcode) VALUES(:p, :n, :d, :m, :w, :wn, :pr, :a, :t, :day, :b)"))
        .bind(QStringLiteral(":p"), who)
        .bind(QStringLiteral(":n"), QStringLiteral("张") + who)
        .bind(QStringLiteral(":d"), QStringLiteral("车缝"))
        .bind(QStringLiteral(":m"), QStringLiteral("0012"))
        .bind(QStringLiteral(":w"), 3)
        .bind(QStringLiteral(":wn"), QStringLiteral("上领"))
        .bind(QStringLiteral(":pr"), Money::fromVariant(QStringLiteral("0.25")))
        .bind(QStringLiteral(":a"), 10)
        .bind(QStringLiteral(":t"), 100)
        .bind(QStringLiteral(":day"), day)
        .bind(QStringLiteral(":b"), barcode.isEmpty() ? QVariant() : QVariant(barcode))
        .exec();
}

// The statement must name its timestamp placeholder :s, the only one bound here.
void timed(const QString& sql, const QDateTime& when)
{
    db::Query(sql).bind(QStringLiteral(":s"), when).exec();
}

}  // namespace

void backupFixture()
{
    db::Transaction t;
    db::Connection::main().execute(QStringLiteral("UPDATE sysInfo SET setdate = 25"));
    record(QDate(2026, 2, 28), {});
    record(QDate(2026, 2, 28), {}, QStringLiteral("E02"));
    for (const char* b : {"M01", "M02", "M03"}) record(QDate(2026, 3, 1), QString::fromLatin1(b));
    record(QDate(2026, 3, 15), {});
    record(QDate(2026, 3, 15), {}, QStringLiteral("E02"));
    record(QDate(2026, 3, 31), {});
    record(QDate(2026, 4, 1), {});
    record(QDate(2026, 4, 1), {}, QStringLiteral("E02"));
    record(QDate(2026, 11, 10), {});
    // Only the E01 record of 2026-03-15 matches the WHERE clause, so exactly one change row is
    // written; its amount 12 differs from the 10 of the copied record.
    db::Query(QStringLiteral("INSERT INTO changmakeid (bill, personnelid, deptname, makeid, "
                             "workid, workname, price, amount, makedate, changed, kind) SELECT "
                             "bill, personnelid, deptname, makeid, workid, workname, price, 12, "
                             "makedate, :c, :k FROM countmakeid WHERE makedate = :d AND "
                             "personnelid = :p"))
        .bind(QStringLiteral(":c"), QDateTime(QDate(2026, 3, 16), QTime(9, 0)))
        .bind(QStringLiteral(":k"), QStringLiteral("修改"))
        .bind(QStringLiteral(":d"), QDate(2026, 3, 15))
        .bind(QStringLiteral(":p"), QStringLiteral("E01"))
        .exec();
    const QString hours = QStringLiteral(
        "INSERT INTO workertime (personnelid, personnelname, deptname, worktime, "
        "price, total, sintime) VALUES('E01', '张E01', '车缝', 2, '10', '20', :s)");
    // One row half an hour before the March/April boundary and one exactly on it: a March backup
    // takes the first of the two and leaves the second for April.
    timed(hours, QDateTime(QDate(2026, 3, 31), QTime(23, 30)));
    timed(hours, QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
    timed(QStringLiteral("INSERT INTO caichuang (personnelid, personnelname, deptname, fengshu, "
                         "worktime, totalprice, sintime) VALUES('E03', '李E03', '裁床', 5, 1, "
                         "50, :s)"),
          QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
    timed(QStringLiteral("INSERT INTO gongjiachuang (danhao, mingcheng, shuliang, price, total, "
                         "sintime, deptname) VALUES('G1', '夹具', 2, '3', '6', :s, '工夹')"),
          QDateTime(QDate(2026, 2, 10), QTime(8, 0)));
    t.commit();
}

}  // namespace testfixture
