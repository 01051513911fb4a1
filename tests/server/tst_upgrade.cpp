// Upgrading databases made by earlier versions: their data stays as it was, the schema ends up
// the same as a new database's, the statements of later versions work on it, and rows that would
// break a later constraint are settled and reported.

#include "common/db.h"
#include "server/attendanceprocs.h"
#include "server/cuttingprocs.h"
#include "server/dbadmin.h"
#include "server/documentprocs.h"
#include "server/maintenanceprocs.h"
#include "server/pieceprocs.h"
#include "server/schema.h"
#include "server/seed.h"
#include "shell/startup.h"
#include "support/fakemessages.h"
#include "support/tablecontents.h"
#include "support/testdb.h"

#include <QProcess>
#include <QSqlRecord>
#include <QTest>

#include <utility>

using db::Connection;
using db::Query;

namespace {

// An employee of a card case; cases list them in registration order.
struct Staff {
    // Employee number, bound as personnelid; the report lines and card checks name employees by
    // it.
    QString number;
    // Bound as personnelname; each report line quotes it after the number.
    QString name;
    QString card;  // a null string: no card recorded (NULL)
    // Bound as zaizhi, so true marks an employee who left; the settling prefers an employee still
    // in service over one who left.
    bool left = false;
};
using StaffList = QList<Staff>;

// How a NULL reads in row texts and card lists.
using tablecontents::kNull;

// The last version whose employees could share a time-clock card.
constexpr int kSharedCardsVersion = 5;

// A null QString becomes a typed null QVariant, so the column gets SQL NULL, while an empty but
// non-null QString stays ''. The "no card is no clash" case needs both kinds kept apart.
QVariant nullableText(const QString& text)
{
    return text.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

// Runs the statement and reads the first column of the first row as an int; a NULL result reads as
// 0. It also reads plain values such as a total, not only counts.
int count(const QString& sql, Connection& c = Connection::main())
{
    return Query(sql, c).scalar().toInt();
}

// --- Rows a factory enters while its database is at a version ---------------------------------

// Version 1: a user of the first client, whose password was kept as typed, and their rights.
void usersAndRights(Connection& c)
{
    // The password is stored exactly as typed, the form the upgrade must keep unchanged.
    Query(QStringLiteral("INSERT INTO \"user\"(username, password) VALUES('old', 'Secret')"), c)
        .exec();
    // One rights row per menu entry in caidanname, so the row count follows the catalogue createAt
    // seeded; wetheruse is 1 only where modelid is 0.
    Query(QStringLiteral("INSERT INTO setright(username, viewname, wetheruse) SELECT 'old', "
                         "viewname, CASE WHEN modelid = 0 THEN 1 ELSE 0 END FROM caidanname"),
          c)
        .exec();
}

// Version 2: the company's particulars filled in and a department code of its own.
void companyAndCodes(Connection& c)
{
    // Changes only the company row that createAt seeds from version 2 on; the only caller runs for
    // version 2 or later, so that row is there.
    Query(QStringLiteral("UPDATE sysInfo SET faren='王厂长', Telphone='0755-1234567', "
                         "address='深圳市宝安区', setdate=26"),
          c)
        .exec();
    // typeid is stored as text, as this table keeps it.
    Query(QStringLiteral("INSERT INTO ObjectType(typeid, type, label) VALUES('6', '绣花', 'dept')"),
          c)
        .exec();
}

// Version 3: departments and employees (one who left, two without a card yet), a customer, an
// order with its colour × size breakdown and its processes.
void peopleAndOrders(Connection& c)
{
    // The ids '01' and '02' are the deptid values the employees and the attendance allocation
    // refer to.
    Query(QStringLiteral("INSERT INTO dept(deptid, deptname) VALUES('01', '裁床'), ('02', '车缝')"),
          c)
        .exec();
    Query(QStringLiteral("INSERT INTO zhiwei(zhiwei) VALUES('车工')"), c).exec();
    Query(QStringLiteral("INSERT INTO worktype(typename) VALUES('计件')"), c).exec();
    // A01 and A02 hold cards C100 and C101. A03 and A04 both hold '' and must not count as sharing
    // a card. A05 left (zaizhi 1, with a leaving date) and has a NULL card.
    Query(
        QStringLiteral(
            "INSERT INTO personnel(personnelid, personnelname, sex, kardNO, type, deptid, "
            "deptname, worktime, zaizhi, lizhidate) VALUES "
            "('A01', '张三', '女', 'C100', '计件', '02', '车缝', '2024-03-01 00:00:00', 0, NULL), "
            "('A02', '李四', '男', 'C101', '计件', '01', '裁床', '2024-03-02 00:00:00', 0, NULL), "
            "('A03', '王五', '女', '', '计件', '02', '车缝', '2024-04-01 00:00:00', 0, NULL), "
            "('A04', '赵六', '女', '', '计件', '02', '车缝', '2024-04-02 00:00:00', 0, NULL), "
            "('A05', '钱七', '男', NULL, '计件', '01', '裁床', '2023-01-05 00:00:00', 1, "
            "'2024-06-30 00:00:00')"),
        c)
        .exec();
    // Takes the generated personnel id through personnelid, so no id value is written into the
    // test.
    Query(QStringLiteral("INSERT INTO personlabel(personid, birthday, mobile) SELECT id, "
                         "'1990-05-01 00:00:00', '13800000000' FROM personnel "
                         "WHERE personnelid='A01'"),
          c)
        .exec();
    Query(QStringLiteral("INSERT INTO customer(customer, telphone) VALUES('华联', '020-1234')"), c)
        .exec();
    Query(QStringLiteral("INSERT INTO color(color, colorname) VALUES('01', '红'), ('02', '蓝')"), c)
        .exec();
    Query(QStringLiteral("INSERT INTO ma(ma) VALUES('S'), ('M')"), c).exec();
    // The customer id comes from the one customer row. makeidtotal 40 equals the breakdown below
    // (4 × 10), and totalmoney 500 is 40 × 12.5.
    Query(QStringLiteral("INSERT INTO zhdan(makeid, makeidname, makeidtotal, makedate, custid, "
                         "price, totalmoney) SELECT 'D001', 'T恤', 40, '2024-05-01 00:00:00', "
                         "custid, 12.5, 500 FROM customer"),
          c)
        .exec();
    // The breakdown names colours and sizes by their text, not by the colour codes.
    Query(QStringLiteral("INSERT INTO zhdanmx(makeid, color, ma, acount) VALUES "
                         "('D001', '红', 'S', 10), ('D001', '红', 'M', 10), "
                         "('D001', '蓝', 'S', 10), ('D001', '蓝', 'M', 10)"),
          c)
        .exec();
    // The order's processes run from 1 to 3, matching the three workname rows below.
    Query(QStringLiteral("INSERT INTO worktotal(makeid, starwork, endwork, workdate) "
                         "VALUES('D001', 1, 3, '2024-05-02 00:00:00')"),
          c)
        .exec();
    // Process 2 keeps a price of its own apart from priceone and pricetie, so the price columns
    // must all come through the upgrade unchanged.
    Query(QStringLiteral("INSERT INTO workname(makeid, workid, workname, price, priceone, "
                         "pricetie, deptname) VALUES "
                         "('D001', 1, '裁片', 0.1, 0.1, 0, '裁床'), "
                         "('D001', 2, '车缝', 0.935, 0.85, 10, '车缝'), "
                         "('D001', 3, '包装', 0.3, 0.3, 0, '车缝')"),
          c)
        .exec();
}

// Version 4: the order's first lot cut into two bundles with a coupon per process, the counter
// past their barcodes, a bundle size option, and the next lot's lay record being entered.
void lotsAndCoupons(Connection& c)
{
    // Lot (bed) 1 of the order; the two bundles and the coupons below belong to it.
    Query(QStringLiteral(
              "INSERT INTO cutlot(makeid, bed, created) VALUES('D001', 1, '2024-05-03 08:00:00')"),
          c)
        .exec();
    // Bundle 1 is red S and bundle 2 is red M, 10 pieces each, which adds up to the red half of
    // the breakdown.
    Query(QStringLiteral("INSERT INTO printmakeid(makeid, bed, zhahao, color, amount, sizename) "
                         "VALUES('D001', 1, 1, '红', 10, 'S'), ('D001', 1, 2, '红', 10, 'M')"),
          c)
        .exec();
    // Two bundles × three processes give six coupons. The post-increment with width 7 and '0' fill
    // numbers them 0000000 to 0000005, so bundle 1 process 2 is 0000001 and bundle 1 process 3 is
    // 0000002. After the loop barcode is 6.
    int barcode = 0;
    for (int bundle = 1; bundle <= 2; ++bundle)
        for (int process = 1; process <= 3; ++process)
            Query(QStringLiteral("INSERT INTO printout(makeid, bed, zhahao, barcode, sizename, "
                                 "amount, color, workid) VALUES('D001', 1, :z, :b, :s, 10, '红', "
                                 ":w)"),
                  c)
                .bind(QStringLiteral(":z"), bundle)
                .bind(QStringLiteral(":b"),
                      QStringLiteral("%1").arg(barcode++, 7, 10, QLatin1Char('0')))
                .bind(QStringLiteral(":s"), bundle == 1 ? QStringLiteral("S") : QStringLiteral("M"))
                .bind(QStringLiteral(":w"), process)
                .exec();
    // The counter is set to 6, one past the last coupon, so the barcodes generated after the
    // upgrade cannot repeat these six.
    Query(QStringLiteral("UPDATE barcodeseq SET nextvalue=:n WHERE id=1"), c)
        .bind(QStringLiteral(":n"), barcode)
        .exec();
    // Stored as text '20'; the options table keeps values as text.
    Query(QStringLiteral("INSERT INTO sysoption(name, value) VALUES('zhamax', '20')"), c).exec();
    // An unfinished lay record for bed 2 (blue, two sizes of 10 each). It has no coupons, so the
    // next lot's data stays open across the upgrade.
    Query(QStringLiteral("INSERT INTO work(makeid, color, bed, s1, s2, amount, sysid) "
                         "VALUES('D001', '蓝', 2, 10, 10, 20, 4711)"),
          c)
        .exec();
}

// Version 5: a collected coupon, two manual records (no barcode) and a corrected record.
void pieceRecords(Connection& c)
{
    // The first record collects coupon 0000001 (bundle 1, process 2). After the upgrade that
    // coupon must still read as collected by A01. The other two have NULL barcodes, which stands
    // for entries made by hand.
    Query(QStringLiteral(
              "INSERT INTO countmakeid(personnelid, personnelname, deptname, makeid, workid, "
              "workname, price, amount, makeidtotal, makedate, barcode) VALUES "
              "('A01', '张三', '车缝', 'D001', 2, '车缝', 0.935, 10, 40, '2024-05-04', '0000001'), "
              "('A01', '张三', '车缝', 'D001', 3, '包装', 0.3, 5, 40, '2024-05-04', NULL), "
              "('A03', '王五', '车缝', 'D001', 3, '包装', 0.3, 5, 40, '2024-05-05', NULL)"),
          c)
        .exec();
    // Copies A03's record into the corrections with amount 6 in place of the original 5, keeping
    // its bill number so the correction points back at it.
    Query(QStringLiteral("INSERT INTO changmakeid(bill, personnelid, deptname, makeid, workid, "
                         "workname, price, amount, makedate, changed) SELECT bill, personnelid, "
                         "deptname, makeid, workid, workname, price, 6, makedate, "
                         "'2024-05-06 09:30:00' FROM countmakeid WHERE personnelid='A03'"),
          c)
        .exec();
}

// Version 6: hourly work for two employees. The second row leaves servertime and beizhu NULL, and
// its total 15.63 is 2.5 × 6.25 = 15.625 kept to two places.
void hourlyRecords(Connection& c)
{
    Query(
        QStringLiteral(
            "INSERT INTO workertime(personnelid, personnelname, deptname, worktime, price, total, "
            "sintime, servertime, beizhu) VALUES "
            "('A01', '张三', '车缝', 8, 5.5, 44, '2024-05-04 00:00:00', '2024-05-04 18:00:00', "
            "'加班'), "
            "('A03', '王五', '车缝', 2.5, 6.25, 15.63, '2024-05-05 00:00:00', NULL, NULL)"),
        c)
        .exec();
}

// Version 7: cutting-room, sample-room and piece-rate work, and a correction of kind '修改'. The
// SELECT copies both of A01's records, so it adds two rows.
void roomWork(Connection& c)
{
    // fengshu and worktime are fractional and integral values that the upgraded columns must keep
    // exactly.
    Query(QStringLiteral("INSERT INTO caichuang(personnelid, personnelname, deptname, fengshu, "
                         "worktime, totalprice, sintime, beizhu) VALUES ('A01', '张三', '裁床', "
                         "1.5, 8, 12, '2024-05-04 00:00:00', '拉布')"),
          c)
        .exec();
    Query(QStringLiteral("INSERT INTO banfang(kuanhao, kuanming, jiashu, price, total, sintime, "
                         "deptname) VALUES ('YB01', '样衣', 3, 12.5, 37.5, '2024-05-04 00:00:00', "
                         "'板房')"),
          c)
        .exec();
    Query(QStringLiteral("INSERT INTO gongjiachuang(danhao, mingcheng, shuliang, price, total, "
                         "sintime, deptname) VALUES ('D001', '衬衫', 40, 0.2, 8, "
                         "'2024-05-04 00:00:00', '裁床')"),
          c)
        .exec();
    // Unlike pieceRecords, this sets kind explicitly and keeps the amounts, so both a defaulted
    // and an explicit kind come through the upgrade.
    Query(QStringLiteral("INSERT INTO changmakeid(bill, personnelid, deptname, makeid, workid, "
                         "workname, price, amount, makedate, changed, kind) SELECT bill, "
                         "personnelid, deptname, makeid, workid, workname, price, amount, "
                         "makedate, '2024-05-07 10:00:00', '修改' FROM countmakeid WHERE "
                         "personnelid='A01'"),
          c)
        .exec();
}

// Version 8: a day shift from 8:00 to 12:00 (240 minutes) grouped into a schedule for A01 on
// 2024-05-06. It adds a reader, a punch by A01's card C100 and one by C999, which no employee
// holds, a hand-entered punch, a department allocation and two absence records.
void attendance(Connection& c)
{
    // The statements run in order: datime, zhbanci and paiban take the ids generated by the rows
    // before them. QString::fromUtf8 is needed because the literals are plain char strings.
    for (const char* sql :
         {"INSERT INTO daytype(bcname, type, bcxingz, days, xiaoshi) VALUES ('白班', '正常上班', "
          "'白天', 1, 8)",
          "INSERT INTO datime(bcID, shangban, xiaban, shangqlimit, shanghlimit, xiaqlimit, "
          "xiahlimit, \"limit\") SELECT bcID, '8:00:00', '12:00:00', 30, 20, 10, 30, 5 FROM "
          "daytype",
          "INSERT INTO zhtitle(zhname) VALUES ('车缝白班')",
          "INSERT INTO zhbanci(zhID, bcID) SELECT zhID, bcID FROM zhtitle, daytype",
          "INSERT INTO paiban(personnelid, pdate, zhID, zhname) SELECT 'A01', '2024-05-06', zhID, "
          "zhname FROM zhtitle",
          "INSERT INTO kaname(kanumber, kaname, com, sulv) VALUES (1, '大门', '1', '9600')",
          "INSERT INTO kaoqinshuju(kaNO, kadateTime, kanumber) VALUES ('C100', '2024-05-06 "
          "07:52:00', '01'), ('C999', '2024-05-06 07:53:00', '01')",
          "INSERT INTO kaoqinrengong(personnelid, kadateTime, beizhu) VALUES ('A01', '2024-05-06 "
          "12:03:00', '2')",
          "INSERT INTO kaoqingfp(deptid, days, bcdate) VALUES ('02', 2.5, 5)",
          "INSERT INTO jiaban(personnelid, begtime, endtime, typeid, beizhu) VALUES ('A02', "
          "'2024-05-06 00:00:00', '2024-05-07 00:00:00', '12', '病假')",
          "INSERT INTO tinggong(personnelid, begtime, endtime, typeid, beizhu, pizhun) VALUES "
          "('A03', '2024-05-01 00:00:00', '2024-05-03 00:00:00', '13', '五一', '厂长')"})
        Query(QString::fromUtf8(sql), c).exec();
}

// Version 9: a shift already matched for A01 on 2024-05-07 (in 07:55, out 12:01, 240 minutes). It
// also adds an older card history of A02 over April with both ends set.
void processedAttendance(Connection& c)
{
    // Each statement is independent; the values are written directly rather than selected from the
    // earlier shift rows.
    for (const char* sql :
         {"INSERT INTO kqmatch(personnelid, pdate, seq, zhname, bcID, bcname, kind, pstart, pend, "
          "inpunch, outpunch, normal) VALUES ('A01', '2024-05-07', 1, '车缝白班', 1, '白班', 0, "
          "'2024-05-07 08:00:00', '2024-05-07 12:00:00', '2024-05-07 07:55:00', '2024-05-07 "
          "12:01:00', 1)",
          "INSERT INTO kqslot(personnelid, pdate, seq, bcID, Bcname, kind, shangban, xiaban, "
          "total, Ytotal, late) VALUES ('A01', '2024-05-07', 1, 1, '白班', 0, '2024-05-07 "
          "07:55:00', '2024-05-07 12:01:00', 240, 240, 0)",
          "INSERT INTO kardhistory(personnelid, kardNO, fromtime, totime) VALUES ('A02', 'C555', "
          "'2024-04-01 08:00:00', '2024-05-01 08:00:00')"})
        Query(QString::fromUtf8(sql), c).exec();
}

// Version 10: A01's pay inputs for May 2024, two wage labels of their own, a fine, utilities, a
// change to the seeded shoufan row with id 2, and a wage row.
void payInputs(Connection& c)
{
    // The zhiweitc insert adds a row only if a label named '提成' already exists; otherwise it
    // inserts nothing and does not fail.
    for (const char* sql :
         {"INSERT INTO fyl(personnelid, personnelname, deptname, type, jbgz, ticheng, workdate, "
          "allworktime, jbss, zilv1, xiaoji1, zilv2, yuefen, nianfen) VALUES ('A01', '张三', "
          "'车缝', '计件', 1800, 12.3456, 26, 211, 3, 12.5, 37.5, 3.125, 5, 2024)",
          "INSERT INTO gzlabel(labelname, typeid) VALUES ('夜餐补贴', '3'), ('工具费', '2')",
          "INSERT INTO zhiweitc(zhiweiid, sysid, ticheng, condone, condtwo) SELECT 1, sysid, "
          "0.03, '0', '' FROM gzlabel WHERE labelname = '提成'",
          "INSERT INTO jiangfa(personnelid, typeid, Fmoney, fdate, beizhu, leiji) VALUES ('A01', "
          "2, 20.5, '2024-05-06 00:00:00', '迟到', 0)",
          "INSERT INTO shuidian(Pyear, Pmonth, shuifei, dianfei, zafei) VALUES (2024, 5, 100.1, "
          "200.2, 0)",
          "UPDATE shoufan SET cmoney = 5 WHERE id = 2",
          "INSERT INTO gongzibiao(personnelid, pyear, pmonth, wage, TOTAL) VALUES ('A01', 2024, 5, "
          "1000, 980)"})
        Query(QString::fromUtf8(sql), c).exec();
}

// Version 13: the order sent out and partly back, put into the warehouse and shipped, each
// document with its number and breakdown, and a number typed in by hand before numbering.
void logistics(Connection& c)
{
    // Each kind gets its number 0001 on its own date. A fifth WF number has no table, date or
    // sequence, as if typed by hand, which is why the next WF number on 2024-05-06 comes out as
    // 0003. The breakdowns add up per document: WF 10+10=20, FH 10, XS 10+20=30, ST 40, with wflx
    // 0 to 3 telling the kinds apart.
    for (const char* sql :
         {"INSERT INTO Numbercode(Numbercode, sttable, stdate, seq) VALUES "
          "('WF202405060001', 'WF', '2024-05-06', 1), ('FH202405080001', 'FH', '2024-05-08', 1), "
          "('ST202405100001', 'ST', '2024-05-10', 1), ('XS202405110001', 'XS', '2024-05-11', 1)",
          "INSERT INTO Numbercode(Numbercode) VALUES ('WF202405060002')",
          "INSERT INTO wfdan(sysdan, makeid, makeidname, makeidtotal, makedate, custid, saledate, "
          "shenhe, price, typeid, zonge) SELECT 'WF202405060001', 'D001', 'T恤', 20, "
          "'2024-05-06 00:00:00', custid, '2024-05-07 00:00:00', 0, 1.5, '02', 30 FROM customer",
          "INSERT INTO wfbdan(sysdan, makeid, makeidname, makeidtotal, makedate, custid, saledate, "
          "price, typeid) SELECT 'FH202405080001', 'D001', 'T恤', 10, '2024-05-08 00:00:00', "
          "custid, '2024-05-08 00:00:00', 1.5, '02' FROM customer",
          "INSERT INTO store(sysdan, makeid, acount, makedate, handle, beizhu) VALUES "
          "('ST202405100001', 'D001', 40, '2024-05-10 00:00:00', '张三', '')",
          "INSERT INTO salecloth(sysdan, makeid, sales, saledate, man, beizhu) VALUES "
          "('XS202405110001', 'D001', 30, '2024-05-11 00:00:00', '李四', '第一批')",
          "INSERT INTO wfdanmx(makeid, sysdan, color, ma, acount, wflx) VALUES "
          "('D001', 'WF202405060001', '红', 'S', 10, 0), ('D001', 'WF202405060001', '蓝', 'M', 10, "
          "0), "
          "('D001', 'FH202405080001', '红', 'S', 10, 1), "
          "('D001', 'XS202405110001', '红', 'S', 10, 2), ('D001', 'XS202405110001', '红', 'M', 20, "
          "2), "
          "('D001', 'ST202405100001', '红', 'S', 40, 3)"})
        Query(QString::fromUtf8(sql), c).exec();
}

// Version 14: a month moved into the backup tables, one row in each, and a full backup logged.
void backups(Connection& c)
{
    // Marks April 2024 as moved out and puts one row with id or bill 900001 in each backup table.
    // Restoring that month later brings exactly one record back into countmakeid.
    for (const char* sql :
         {"INSERT INTO bakyue(nan, yue) VALUES (2024, 4)",
          "INSERT INTO bak_countmakeid(nan, yue, bill, personnelid, personnelname, deptname, "
          "makeid, workid, workname, price, amount, makeidtotal, makedate, barcode) VALUES (2024, "
          "4, 900001, 'A01', '张三', '车缝', 'D001', 1, '合缝', 0.2, 12, 100, '2024-04-20', "
          "'0009001')",
          "INSERT INTO bak_changmakeid(nan, yue, id, bill, personnelid, makeid, amount, makedate, "
          "changed, kind) VALUES (2024, 4, 900001, 900001, 'A01', 'D001', 10, '2024-04-20', "
          "'2024-04-21 09:00:00', '修改')",
          "INSERT INTO bak_workertime(nan, yue, id, personnelid, worktime, price, total, sintime) "
          "VALUES (2024, 4, 900001, 'A01', 8, 12.5, 100, '2024-04-20 08:00:00')",
          "INSERT INTO bak_caichuang(nan, yue, id, personnelid, fengshu, worktime, totalprice, "
          "sintime) VALUES (2024, 4, 900001, 'A02', 5, 2, 10, '2024-04-20 08:00:00')",
          "INSERT INTO bak_gongjiachuang(nan, yue, id, danhao, shuliang, price, total, sintime) "
          "VALUES (2024, 4, 900001, 'D001', 20, 1.5, 30, '2024-04-20 08:00:00')",
          "INSERT INTO backuptable(addr, dataname, engine, bytes, username, made) VALUES "
          "('/backup/ventrel-20240430.db', 'ventrel', 'SQLite', 1048576, 'admin', "
          "'2024-04-30 18:00:00')"})
        Query(QString::fromUtf8(sql), c).exec();
}

// Versions and the rows entered at each, in ascending order, so a fill can use rows made by
// earlier ones (for example roomWork copying pieceRecords' rows). There are no entries for 11 and
// 12, so those databases get the rows of version 10.
const std::pair<int, void (*)(Connection&)> kTypicalData[] = {
    {1, usersAndRights},      {2, companyAndCodes}, {3, peopleAndOrders}, {4, lotsAndCoupons},
    {5, pieceRecords},        {6, hourlyRecords},   {7, roomWork},        {8, attendance},
    {9, processedAttendance}, {10, payInputs},      {13, logistics},      {14, backups},
};

// --- What a database holds ----------------------------------------------------------------------

using tablecontents::Contents;
using tablecontents::contentsOf;
using tablecontents::rowsAgain;

// Tables with their columns and types, views, and index definitions, sorted.
QStringList schemaOf(Connection& c)
{
    // Each row of each catalogue query becomes one line of its column values joined by spaces.
    QStringList lines;
    // Reads every column of each row, whatever the query returns, so the three queries can differ
    // in width.
    auto collect = [&](const QString& sql) {
        Query q(sql, c);
        q.exec();
        while (q.next()) {
            QStringList parts;
            for (int i = 0; i < q.raw().record().count(); ++i) parts << q.value(i).toString();
            lines << parts.join(QLatin1Char(' '));
        }
    };
    // On SQLite the stored CREATE text is compared, so an upgraded table must match a new one down
    // to its SQL text. Otherwise columns with their types, lengths, precision, nullability and
    // defaults, index definitions and view definitions of the current schema are compared.
    if (c.dialect().isSQLite()) {
        collect(
            QStringLiteral("SELECT type, name, COALESCE(sql, '') FROM sqlite_master "
                           "WHERE name NOT LIKE 'sqlite_%'"));
    } else {
        collect(QStringLiteral(
            "SELECT table_name, column_name, data_type, COALESCE(character_maximum_length, 0), "
            "COALESCE(numeric_precision, 0), COALESCE(numeric_scale, 0), is_nullable, "
            "COALESCE(column_default, '') FROM information_schema.columns "
            "WHERE table_schema = current_schema()"));
        collect(
            QStringLiteral("SELECT indexname, indexdef FROM pg_indexes "
                           "WHERE schemaname = current_schema()"));
        collect(
            QStringLiteral("SELECT table_name, view_definition FROM information_schema.views "
                           "WHERE table_schema = current_schema()"));
    }
    // Sorting makes the order in which the steps created objects irrelevant; only what exists is
    // compared.
    lines.sort();
    return lines;
}

// Parses the connection text and opens it; create lets the database be made when it is not there
// yet.
bool open(Connection& c, const QString& text, QString* error, bool create = false)
{
    const auto parsed = db::parseConnectionString(text, QString());
    return c.open(*parsed.settings, error, create);
}

}  // namespace

// Lets StaffList serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(StaffList)

class TestUpgrade : public QObject {
    Q_OBJECT
private slots:
    // Each test function runs once for every engine row testdb adds.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    // Closing after each test lets the next createAt open its own new database as the process
    // connection.
    void cleanup() { Connection::main().close(); }

    void keepsTheDataOfEveryVersion_data();
    void keepsTheDataOfEveryVersion();
    void typicalDataFitsTheCurrentVersion();
    void cardHeldByOneEmployeeEach_data();
    void cardHeldByOneEmployeeEach();
    void failedStepSettlesNothing();
    // Both front ends share the same two rows, the upgrade that completes and the one failing
    // after its steps.
    void commandLinePrintsTheChanges_data() { addLaterFailureRows(); }
    void commandLinePrintsTheChanges();
    void startupShowsTheChanges_data() { addLaterFailureRows(); }
    void startupShowsTheChanges();

private:
    // A new database as the create code of that version left it, open as the process
    // connection: the steps up to it, the catalogue and the first user, and from version 2 on
    // the company row.
    void createAt(int version, QString* text);
    // One card on two employees, as the upgrade to unique cards finds it; reported as kShared.
    void sharedCardDatabase(QString* text);
    // Whether the upgrade fails after its steps committed (the menu catalogue it refreshes last
    // is gone): the changes made are told all the same.
    static void addLaterFailureRows();
    // Inserts on the process connection in list order, so generated ids follow registration order;
    // the card case reads cards back ORDER BY id in that order.
    void insertStaff(const StaffList& staff);
    // Statements of every version: an order with processes, its first lot cut, a coupon
    // collected, hourly work booked, and a card given twice refused. The rows of the older
    // version work too: its coupons are collected now, or stay collected.
    void worksAsANewDatabase(int olderVersion);

    // The line for sharedCardDatabase: A01, registered first, loses C100 and A02 keeps it, as in
    // the first card case.
    const QString kShared =
        QStringLiteral("IC卡号 C100 重复：已清空员工 A01 张三 的卡号，此卡保留给员工 A02 李四。");
};

void TestUpgrade::init()
{
    QString why;
    // Without a usable test database every test is skipped with the reason testdb gives.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
}

void TestUpgrade::createAt(int version, QString* text)
{
    *text = testdb::freshEmptyDatabase();
    Connection& c = Connection::main();
    QString error;
    // create is true because the database was only just named and may not exist yet.
    QVERIFY2(open(c, *text, &error, true), qPrintable(error));
    // Runs the steps only up to the given version, so the database holds that version's schema and
    // nothing later.
    schema::upgrade(c, version);
    // A failed QCOMPARE or QVERIFY returns only from createAt, so callers check
    // QTest::currentTestFailed before going on.
    QCOMPARE(schema::storedVersion(c), version);
    if (version >= 2) {
        // From version 2 the full seed runs, including the company row that companyAndCodes
        // updates; version 1 gets only the catalogue and the admin user.
        seed::baseData(c);
    } else {
        seed::syncMenuCatalogue(c);
        seed::addUser(c, QStringLiteral("admin"), QStringLiteral("admin"), true);
    }
}

// An empty card stays '' and a null one becomes NULL through nullableText.
void TestUpgrade::insertStaff(const StaffList& staff)
{
    for (const Staff& s : staff)
        Query(QStringLiteral("INSERT INTO personnel(personnelid, personnelname, kardNO, zaizhi) "
                             "VALUES(:p, :n, :k, :z)"))
            .bind(QStringLiteral(":p"), s.number)
            .bind(QStringLiteral(":n"), s.name)
            .bind(QStringLiteral(":k"), nullableText(s.card))
            .bind(QStringLiteral(":z"), s.left)
            .exec();
}

void TestUpgrade::sharedCardDatabase(QString* text)
{
    // Version 5 is the last at which the shared card can be entered; any later schema would refuse
    // the second C100.
    createAt(kSharedCardsVersion, text);
    // Stops when createAt failed, since no open database is there to insert into.
    if (QTest::currentTestFailed()) return;
    insertStaff({{QStringLiteral("A01"), QStringLiteral("张三"), QStringLiteral("C100")},
                 {QStringLiteral("A02"), QStringLiteral("李四"), QStringLiteral("C100")}});
}

void TestUpgrade::addLaterFailureRows()
{
    QTest::addColumn<bool>("laterFailure");
    QTest::newRow("upgrade completes") << false;
    QTest::newRow("fails after the steps") << true;
}

void TestUpgrade::worksAsANewDatabase(int olderVersion)
{
    Connection& c = Connection::main();
    // A new order U01 of 20 pieces with two processes, made after the upgrade.
    Query(QStringLiteral(
              "INSERT INTO zhdan(makeid, makeidname, makeidtotal) VALUES('U01', '升级后', 20)"))
        .exec();
    Query(QStringLiteral("INSERT INTO worktotal(makeid, starwork, endwork) VALUES('U01', 1, 2)"))
        .exec();
    Query(QStringLiteral("INSERT INTO workname(makeid, workid, workname, price) VALUES "
                         "('U01', 1, '合缝', 0.2), ('U01', 2, '锁边', 0.15)"))
        .exec();
    // A lay record of white with size counts 12 and 8, under a new owner token.
    procs::addLayRecord(c, QStringLiteral("U01"), 1, {QStringLiteral("白"), {12, 8}},
                        procs::newLayRecordOwner());
    // Its barcodes come from the counter the older database kept: none clashes with an old one.
    procs::generateLot(c, QStringLiteral("U01"), {QStringLiteral("M"), QStringLiteral("L")}, 1);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM printout WHERE makeid='U01'")), 4);

    Query(QStringLiteral("INSERT INTO personnel(personnelid, personnelname, deptname, kardNO) "
                         "VALUES('U1', '新员工', '车缝', 'U-100')"))
        .exec();
    // found proves the lookup works on the upgraded personnel table for an employee added after
    // it.
    const procs::Employee worker = procs::employee(c, QStringLiteral("U1"));
    QVERIFY(worker.found);
    // The lowest U01 barcode is checked below against size M, the first size passed to
    // generateLot.
    const QString barcode =
        Query(QStringLiteral("SELECT min(barcode) FROM printout WHERE makeid='U01'"))
            .scalar()
            .toString();
    // The scans run between createEntryList and dropEntryList.
    procs::createEntryList(c, false);
    // The first scan writes a record; the same coupon scanned again is refused as collected, so a
    // coupon counts once.
    QCOMPARE(procs::scanCoupon(c, worker, barcode, QDate(2026, 1, 5)).outcome,
             procs::Scan::Written);
    QCOMPARE(procs::scanCoupon(c, worker, barcode, QDate(2026, 1, 5)).outcome,
             procs::Scan::AlreadyCollected);
    // From version 4 the old coupons exist. 0000002 is bundle 1, process 3, whose process name is
    // '包装', so A02 can collect it now.
    if (olderVersion >= 4) {
        const procs::Employee cutter = procs::employee(c, QStringLiteral("A02"));
        const procs::Scan scan =
            procs::scanCoupon(c, cutter, QStringLiteral("0000002"), QDate(2026, 1, 5));
        QCOMPARE(scan.outcome, procs::Scan::Written);
        QCOMPARE(scan.coupon.workname, QStringLiteral("包装"));
    }
    // From version 5, coupon 0000001 was collected by A01 in pieceRecords, so it is reported as
    // collected and by whom.
    if (olderVersion >= 5) {
        const procs::Scan scan =
            procs::scanCoupon(c, worker, QStringLiteral("0000001"), QDate(2026, 1, 5));
        QCOMPARE(scan.outcome, procs::Scan::AlreadyCollected);
        QCOMPARE(scan.by.personnelid, QStringLiteral("A01"));
    }
    procs::dropEntryList(c);
    // The view must join the new record to its coupon so that the size reads M.
    QCOMPARE(Query(QStringLiteral("SELECT ma FROM vm_countmakeid WHERE barcode=:b"))
                 .bind(QStringLiteral(":b"), barcode)
                 .scalar()
                 .toString(),
             QStringLiteral("M"));

    // An hourly row in January 2026, which the backup below must move out and bring back.
    Query(QStringLiteral("INSERT INTO workertime(personnelid, personnelname, worktime, price, "
                         "total, sintime) VALUES('U1', '新员工', 8, 12.5, 100, "
                         "'2026-01-05 08:00:00')"))
        .exec();
    // Every card held before the upgrade counts as held since always, so older punches stay with
    // their employee; a card given out now starts a history of its own.
    if (olderVersion >= 3) {
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM kardhistory WHERE fromtime IS NULL")),
                 count(QStringLiteral("SELECT count(*) FROM personnel WHERE kardNO <> '' AND "
                                      "personnelid <> 'U1'")) +
                     1);
    }
    // Processes 2024-05-06, the day attendance() scheduled A01, with a shift of 240 minutes.
    if (olderVersion >= 8) {
        procs::processAttendance(c, QDateTime(QDate(2024, 5, 6), QTime(0, 0)),
                                 QDateTime(QDate(2024, 5, 6), QTime(23, 59, 59)));
        QCOMPARE(count(QStringLiteral("SELECT total FROM kqslot WHERE personnelid = 'A01'")), 240);
    }
    // Logistics documents get their numbers and breakdowns; a number typed in before numbering
    // is stepped over.
    const QString number = procs::getNumbercode(c, QStringLiteral("WF"), QDate(2026, 1, 5));
    QCOMPARE(number, QStringLiteral("WF202601050001"));
    // saveBreakdown returns the total of the lines, 12 + 8 = 20.
    QCOMPARE(procs::saveBreakdown(c, procs::DocKind::Outsource, QStringLiteral("U01"), number,
                                  {{QStringLiteral("白"), QStringLiteral("M"), 12},
                                   {QStringLiteral("白"), QStringLiteral("L"), 8}}),
             qint64(20));
    QCOMPARE(procs::breakdown(c, procs::DocKind::Outsource, number).size(), 2);
    // On 2024-05-06 the old database already holds 0001 and the hand-typed 0002, so the next is
    // 0003.
    if (olderVersion >= 13) {
        QCOMPARE(procs::getNumbercode(c, QStringLiteral("WF"), QDate(2024, 5, 6)),
                 QStringLiteral("WF202405060003"));
    }
    // A month of the new records goes into the backup and comes back as it was. The backup
    // needs the closing day, which the first version's company data did not hold yet.
    Query(QStringLiteral("INSERT INTO sysInfo(setdate) SELECT 25 WHERE NOT EXISTS (SELECT 1 FROM "
                         "sysInfo)"))
        .exec();
    // Digests taken before the backup, to be compared after the restore.
    const QByteArray records = tablecontents::digest(c, QStringLiteral("countmakeid"));
    const QByteArray hours = tablecontents::digest(c, QStringLiteral("workertime"));
    // Mode 1 moves January 2026 out. The first count is 2 from version 4 on (U1's scan and A02's
    // scan of 0000002) and 1 before; scans refused as collected write nothing.
    const QList<procs::TableCount> out = procs::SP_BackRes(c, 1, 2026, 1, {}, QDate(2026, 12, 13));
    QCOMPARE(out.first().rows, qint64(olderVersion >= 4 ? 2 : 1));
    // No hourly row of January 2026 may be left in the working table.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM workertime WHERE sintime >= "
                                  "'2026-01-01 00:00:00'")),
             0);
    // Mode 2 brings the month back; equal digests show the rows return unchanged.
    procs::SP_BackRes(c, 2, 2026, 1, {}, QDate(2026, 12, 13));
    QCOMPARE(tablecontents::digest(c, QStringLiteral("countmakeid")), records);
    QCOMPARE(tablecontents::digest(c, QStringLiteral("workertime")), hours);
    try {
        // U-100 is held by U1, so a second employee with it must fail with a unique violation; any
        // other error or success fails the test.
        Query(QStringLiteral("INSERT INTO personnel(personnelid, kardNO) VALUES('U2', 'U-100')"))
            .exec();
        QFAIL("a card given to a second employee must be refused");
    } catch (const db::DbError& e) {
        QVERIFY2(e.isUniqueViolation(), qPrintable(e.message()));
    }
}

void TestUpgrade::keepsTheDataOfEveryVersion_data()
{
    QTest::addColumn<int>("version");
    // One row for each version below the current one; the current version itself is covered by
    // typicalDataFitsTheCurrentVersion.
    for (int version = 1; version < schema::currentVersion(); ++version)
        QTest::addRow("from version %d", version) << version;
}

void TestUpgrade::keepsTheDataOfEveryVersion()
{
    QFETCH(int, version);
    QString text;
    // Fills run in array order, each whose version is at or below the database's, so a version 11
    // database gets the fills of 1 through 10.
    createAt(version, &text);
    if (QTest::currentTestFailed()) return;
    Connection& c = Connection::main();
    for (const auto& [since, fill] : kTypicalData)
        if (since <= version) fill(c);
    // The snapshot is taken before closing, because upgradeDatabase opens the database from its
    // text on its own.
    const Contents before = contentsOf(c);
    c.close();

    QString error;
    // The placeholder shows that upgradeDatabase really replaces the list; left as it was, isEmpty
    // would fail.
    QStringList changes = {QStringLiteral("not filled")};
    QVERIFY2(dbadmin::upgradeDatabase(text, &error, QString(), &changes), qPrintable(error));
    // Nothing in these rows breaks a later rule.
    QVERIFY2(changes.isEmpty(), qPrintable(changes.join(QLatin1Char('\n'))));

    QVERIFY2(open(c, text, &error), qPrintable(error));
    QCOMPARE(schema::storedVersion(c), schema::currentVersion());
    // Exactly one version row: the steps update it rather than add rows.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbversion")), 1);
    QCOMPARE(dbadmin::checkVersion(c), dbadmin::VersionCheck::Current);
    // Every row held before is there as it was; a later step may only add the built-in wage
    // items it brings.
    const QStringList after = rowsAgain(c, before);
    for (const QString& row : before.rows) QVERIFY2(after.contains(row), qPrintable(row));
    // Any row that is new must be a built-in wage item, a gzlabel row ending in '|系统项目|1'.
    for (const QString& row : after)
        if (!before.rows.contains(row))
            QVERIFY2(row.startsWith(QLatin1String("gzlabel: ")) &&
                         row.endsWith(QStringLiteral("|系统项目|1")),
                     qPrintable(row));
    // Only a version 10 database gains exactly one such row; every other version has the same
    // count before and after.
    QCOMPARE(after.size(), before.rows.size() + (version == 10 ? 1 : 0));

    {
        // A second, separately named connection to a new database of the current version; the
        // block limits how long it stays.
        Connection fresh(QStringLiteral("fresh"));
        QVERIFY2(open(fresh, testdb::freshDatabase(), &error), qPrintable(error));
        QCOMPARE(schemaOf(c), schemaOf(fresh));
    }

    // Runs the later versions' statements on the upgraded database, using the rows of the older
    // version as well.
    worksAsANewDatabase(version);
    if (QTest::currentTestFailed()) return;

    // Upgrading the upgraded database again changes nothing.
    c.close();
    changes = QStringList{QStringLiteral("not filled")};
    QVERIFY2(dbadmin::upgradeDatabase(text, &error, QString(), &changes), qPrintable(error));
    // A second upgrade finds nothing to settle.
    QVERIFY(changes.isEmpty());
}

// The rows of every version go into a database of the current version as well, so those of the
// latest version, upgraded only by a later one, are known to fit it now.
void TestUpgrade::typicalDataFitsTheCurrentVersion()
{
    QString text;
    createAt(schema::currentVersion(), &text);
    if (QTest::currentTestFailed()) return;
    Connection& c = Connection::main();
    // Every fill runs whatever its version, so the rows of the latest version are shown to fit the
    // current schema.
    for (const auto& [since, fill] : kTypicalData) fill(c);
    // The XS shipment has two breakdown rows (red S 10 and red M 20).
    QCOMPARE(procs::breakdown(c, procs::DocKind::Shipment, QStringLiteral("XS202405110001")).size(),
             2);
    QCOMPARE(procs::getNumbercode(c, QStringLiteral("WF"), QDate(2024, 5, 6)),
             QStringLiteral("WF202405060003"));
    // A saved document's number is never given back.
    QVERIFY(!procs::releaseNumber(c, procs::DocKind::Outsource, QStringLiteral("WF202405060001")));
    // The backed-up month comes back beside the working rows of the other months.
    const int records = count(QStringLiteral("SELECT count(*) FROM countmakeid"));
    // Restoring April 2024 adds the one backed-up record and empties the list of moved-out months.
    procs::SP_BackRes(c, 2, 2024, 4, {}, QDate(2026, 12, 13));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM countmakeid")), records + 1);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM bakyue")), 0);
}

void TestUpgrade::cardHeldByOneEmployeeEach_data()
{
    QTest::addColumn<StaffList>("staff");
    // Cards come back as text, with kNull for NULL.
    QTest::addColumn<QStringList>("cardsAfter");  // in the order of staff
    QTest::addColumn<QStringList>("report");

    // Builds one report line: the card, the employee losing it, and the one keeping it.
    const auto lost = [](const char* card, const char* number, const char* name, const char* keeper,
                         const char* keeperName) {
        return QStringLiteral("IC卡号 %1 重复：已清空员工 %2 %3 的卡号，此卡保留给员工 %4 %5。")
            .arg(QString::fromUtf8(card), QString::fromUtf8(number), QString::fromUtf8(name),
                 QString::fromUtf8(keeper), QString::fromUtf8(keeperName));
    };
    const QString none = kNull;

    QTest::newRow("two in service: the later registration keeps it")
        << StaffList{{"A01", "张三", "C100"}, {"A02", "李四", "C100"}} << QStringList{none, "C100"}
        << QStringList{lost("C100", "A01", "张三", "A02", "李四")};
    // A02 registered later but left, so the earlier A01, still in service, keeps the card.
    QTest::newRow("one in service, one left: the one in service keeps it")
        << StaffList{{"A01", "张三", "C100"}, {"A02", "李四", "C100", true}}
        << QStringList{"C100", none} << QStringList{lost("C100", "A02", "李四", "A01", "张三")};
    QTest::newRow("both left: the later registration keeps it")
        << StaffList{{"A01", "张三", "C100", true}, {"A02", "李四", "C100", true}}
        << QStringList{none, "C100"} << QStringList{lost("C100", "A01", "张三", "A02", "李四")};
    // A02 and A03 are in service and A03 is the later, so A03 keeps C7. The three losers are
    // reported in registration order.
    QTest::newRow("four on one card: one line per employee losing it")
        << StaffList{{"A01", "张三", "C7", true},
                     {"A02", "李四", "C7"},
                     {"A03", "王五", "C7"},
                     {"A04", "赵六", "C7", true}}
        << QStringList{none, none, "C7", none}
        << QStringList{lost("C7", "A01", "张三", "A03", "王五"),
                       lost("C7", "A02", "李四", "A03", "王五"),
                       lost("C7", "A04", "赵六", "A03", "王五")};
    // C1 is reported before C2 though C2 was registered first, and C3, held by one employee, is
    // left alone.
    QTest::newRow("two shared cards among others: by card, then registration")
        << StaffList{{"A01", "张三", "C2"},
                     {"A02", "李四", "C1"},
                     {"A03", "王五", "C2"},
                     {"A04", "赵六", "C3"},
                     {"A05", "钱七", "C1"}}
        << QStringList{none, none, "C2", "C3", "C1"}
        << QStringList{lost("C1", "A02", "李四", "A05", "钱七"),
                       lost("C2", "A01", "张三", "A03", "王五")};
    // Empty strings and NULLs stay as they were; neither counts as a shared card.
    QTest::newRow("no card is no clash") << StaffList{{"A01", "张三", ""},
                                                      {"A02", "李四", ""},
                                                      {"A03", "王五", QString()},
                                                      {"A04", "赵六", QString()},
                                                      {"A05", "钱七", "C1"}}
                                         << QStringList{"", "", none, none, "C1"} << QStringList{};
    // Cards are compared exactly, so these three are different cards and nothing is reported.
    QTest::newRow("letter case and a trailing space make other cards")
        << StaffList{{"A01", "张三", "c100"}, {"A02", "李四", "C100"}, {"A03", "王五", "C100 "}}
        << QStringList{"c100", "C100", "C100 "} << QStringList{};
}

void TestUpgrade::cardHeldByOneEmployeeEach()
{
    QFETCH(StaffList, staff);
    QFETCH(QStringList, cardsAfter);
    QFETCH(QStringList, report);
    QString text;
    createAt(kSharedCardsVersion, &text);
    if (QTest::currentTestFailed()) return;
    insertStaff(staff);
    Connection& c = Connection::main();
    // Closed so that upgradeDatabase opens the database itself.
    c.close();

    QString error;
    QStringList changes;
    QVERIFY2(dbadmin::upgradeDatabase(text, &error, QString(), &changes), qPrintable(error));
    // The report must match line for line, order included.
    QCOMPARE(changes, report);

    QVERIFY2(open(c, text, &error), qPrintable(error));
    // Ordering by id follows the order insertStaff used, the order of cardsAfter.
    Query q(QStringLiteral("SELECT kardNO FROM personnel ORDER BY id"));
    q.exec();
    QStringList cards;
    while (q.next()) cards << (q.value(0).isNull() ? kNull : q.value(0).toString());
    QCOMPARE(cards, cardsAfter);

    // Each card kept is now held for good: a second holder is refused.
    int number = 0;
    // Every card kept, and every card that was never shared, gets one new holder N1, N2 and so on,
    // which the schema must refuse.
    for (const QString& card : std::as_const(cards)) {
        // Empty and NULL cards are held by no one, so they are not tried.
        if (card == kNull || card.isEmpty()) continue;
        try {
            Query(QStringLiteral("INSERT INTO personnel(personnelid, kardNO) VALUES(:p, :k)"))
                .bind(QStringLiteral(":p"), QStringLiteral("N%1").arg(++number))
                .bind(QStringLiteral(":k"), card)
                .exec();
            QFAIL(qPrintable(QStringLiteral("card %1 taken a second time").arg(card)));
        } catch (const db::DbError& e) {
            QVERIFY2(e.isUniqueViolation(), qPrintable(e.message()));
        }
    }
}

void TestUpgrade::failedStepSettlesNothing()
{
    QString text;
    sharedCardDatabase(&text);
    if (QTest::currentTestFailed()) return;
    Connection& c = Connection::main();
    // A table made by hand stands in the way of the step, after its settling has run.
    c.execute(QStringLiteral("CREATE TABLE workertime (id INTEGER)"));
    c.close();

    QString error;
    QStringList changes;
    // The upgrade must report failure with an error text.
    QVERIFY(!dbadmin::upgradeDatabase(text, &error, QString(), &changes));
    QVERIFY(!error.isEmpty());
    // No changes are reported, because the settling done before the failure did not last.
    QVERIFY2(changes.isEmpty(), qPrintable(changes.join(QLatin1Char('\n'))));

    QVERIFY2(open(c, text, &error), qPrintable(error));
    // The database stays at version 5 with both employees still holding C100: the settling was
    // undone along with the step.
    QCOMPARE(schema::storedVersion(c), kSharedCardsVersion);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM personnel WHERE kardNO='C100'")), 2);
}

void TestUpgrade::commandLinePrintsTheChanges()
{
    QFETCH(bool, laterFailure);
    QString text;
    sharedCardDatabase(&text);
    if (QTest::currentTestFailed()) return;
    // Dropping the catalogue makes the refresh that runs after the steps fail, while the steps
    // themselves commit.
    if (laterFailure) Connection::main().execute(QStringLiteral("DROP TABLE caidanname"));
    Connection::main().close();

    QProcess ventrel;
    // Runs the built program as a child process on the database text.
    ventrel.start(QStringLiteral(VENTREL_PROGRAM), {QStringLiteral("--upgrade-database"), text});
    // -1 waits without a time limit.
    QVERIFY(ventrel.waitForFinished(-1));
    QCOMPARE(ventrel.exitStatus(), QProcess::NormalExit);
    const QString errors = QString::fromUtf8(ventrel.readAllStandardError());
    const QStringList lines = QString::fromUtf8(ventrel.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (laterFailure) {
        // Exit code 1 and the failure line on standard error, but the committed change is still
        // printed on standard output.
        QCOMPARE(ventrel.exitCode(), 1);
        QVERIFY2(errors.startsWith(QStringLiteral("升级数据库失败：")), qPrintable(errors));
        QCOMPARE(lines, QStringList{kShared});
    } else {
        QVERIFY2(ventrel.exitCode() == 0, qPrintable(errors));
        // On success the change comes first, then the closing line.
        QCOMPARE(lines, (QStringList{kShared, QStringLiteral("数据库已是最新版本。")}));
    }
}

void TestUpgrade::startupShowsTheChanges()
{
    QFETCH(bool, laterFailure);
    QString text;
    sharedCardDatabase(&text);
    if (QTest::currentTestFailed()) return;
    if (laterFailure) Connection::main().execute(QStringLiteral("DROP TABLE caidanname"));
    // Stands in for the message boxes: the one answer, true, accepts the upgrade question.
    FakeMessages boxes;
    boxes.answers = {true};
    QCOMPARE(startup::ensureUsableSchema(), !laterFailure);
    // Two boxes, the question and then the outcome with its changes.
    QCOMPARE(boxes.shown.size(), 2);
    QVERIFY(boxes.shown[0].question);
    const QString told = boxes.shown[1].text;
    const QString changes = QStringLiteral("\n升级时更改了以下资料，请核对：\n") + kShared;
    if (laterFailure) {
        // After a late failure the database is already at the current version, because the steps
        // committed, and the message says so.
        QVERIFY2(told.startsWith(QStringLiteral("数据库升级失败，数据库现在是版本 %1：")
                                     .arg(schema::currentVersion())),
                 qPrintable(told));
        // The changes are told at the end even when the upgrade failed.
        QVERIFY2(told.endsWith(changes), qPrintable(told));
    } else {
        QCOMPARE(told,
                 QStringLiteral("数据库已升级到版本 %1。").arg(schema::currentVersion()) + changes);
    }
    // In both rows only one employee still holds C100: the settling lasted.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM personnel WHERE kardNO='C100'")), 1);
}

QTEST_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
