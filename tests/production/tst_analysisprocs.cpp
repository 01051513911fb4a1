// The order analyses on a small factory whose figures are worked out by hand (see
// logisticsfixture.h): output per day and period, the detail per process, shipments against
// progress, orders due, an order's work by employee, a customer's orders, order follow-up and
// order cost.

#include "common/db.h"
#include "logisticsfixture.h"
#include "server/analysisprocs.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QTest>

#include <algorithm>
#include <functional>

using namespace testfixture;

namespace {

// Parses ISO text such as "2026-03-06" into a QDate, so the table rows below can give each date as
// written rather than as three numbers.
QDate day(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// Renders an optional money value with the given number of decimal places, or "-" when it is
// absent. A2's missing price therefore reads "A2 西裤 50 - 0 50 0", and cost() passes 4 places to
// get prices such as "0.5000".
QString moneyText(const std::optional<Money>& m, int places = 2)
{
    return m ? m->toString(places) : QStringLiteral("-");
}

// The ISO form lets expected dates be compared as plain text, e.g. "2026-03-02".
QString dayText(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

// Expected rows in the data tables are single-space-joined fields, so each test builds its actual
// row the same way before comparing.
QString joined(const QStringList& parts)
{
    return parts.join(QLatin1Char(' '));
}

// Adds an employee of a department whose name holds a quote, with a record on A1's packing.
void quotedDepartment()
{
    using testseed::insert;
    // Department "09" exists only for the byEmployee rows that call this. Its name holds a single
    // quote and must come back unchanged as the 部门 cell "A'车缝".
    insert(QStringLiteral("dept"), {QStringLiteral("deptid"), QStringLiteral("deptname")},
           {QStringLiteral("09"), QStringLiteral("A'车缝")});
    // One packing record (workid 4) on 2026-03-11 by E5: 5 pieces at 0.20 give the 1.00 expected
    // in "吴五|E5|A'车缝|5|5|1.00". init() reseeds before each row, so only rows that ask for it see
    // it.
    insert(
        QStringLiteral("countmakeid"),
        {QStringLiteral("personnelid"), QStringLiteral("personnelname"), QStringLiteral("deptname"),
         QStringLiteral("makeid"), QStringLiteral("workid"), QStringLiteral("workname"),
         QStringLiteral("price"), QStringLiteral("amount"), QStringLiteral("makedate")},
        {QStringLiteral("E5"), QStringLiteral("吴五"), QStringLiteral("A'车缝"), kShirt, 4,
         QStringLiteral("包装"), QVariant::fromValue(Money::fromString(QStringLiteral("0.20"))), 5,
         db::dateText(day("2026-03-11"))});
}

// Twenty more orders, each with a process, a record, a bundle and every kind of document.
void moreOrders()
{
    using testseed::insert;
    // All 140 inserts (seven per order, twenty orders) go into one transaction that is committed
    // after the loop.
    db::Transaction tx;
    for (int i = 0; i < 20; ++i) {
        // Zero-padding keeps order ids and document numbers distinct and in order. For example, i
        // = 7 gives makeid "B07" and number "0007", so that order's shipment document is
        // "XS202603060007".
        const QString makeid = QStringLiteral("B%1").arg(i, 2, 10, QLatin1Char('0'));
        const QString number = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        // Each order is dated 03-05, is due 03-21 and holds 10 pieces. All of these lie inside the
        // fixture's period, so the period-based analyses of setBased list it.
        insert(
            QStringLiteral("zhdan"),
            {QStringLiteral("makeid"), QStringLiteral("makeidname"), QStringLiteral("makeidtotal"),
             QStringLiteral("makedate"), QStringLiteral("saledate")},
            {makeid, QStringLiteral("样衣"), 10, QStringLiteral("2026-03-05 00:00:00"),
             QStringLiteral("2026-03-21 00:00:00")});
        insert(QStringLiteral("workname"),
               {QStringLiteral("makeid"), QStringLiteral("workid"), QStringLiteral("workname"),
                QStringLiteral("maketotal")},
               {makeid, 1, QStringLiteral("裁片"), 10});
        // A 10-piece record dated 2026-03-06 at 0.10 each. That is the day the day-report row of
        // setBased asks for, so every new order also appears in that report.
        insert(QStringLiteral("countmakeid"),
               {QStringLiteral("personnelid"), QStringLiteral("deptname"), QStringLiteral("makeid"),
                QStringLiteral("workid"), QStringLiteral("price"), QStringLiteral("amount"),
                QStringLiteral("makedate")},
               {QStringLiteral("E1"), QStringLiteral("裁床"), makeid, 1,
                QVariant::fromValue(Money::fromString(QStringLiteral("0.10"))), 10,
                QStringLiteral("2026-03-06")});
        insert(QStringLiteral("printmakeid"),
               {QStringLiteral("makeid"), QStringLiteral("bed"), QStringLiteral("zhahao"),
                QStringLiteral("amount")},
               {makeid, 1, 1, 10});
        // The outsourcing, warehouse and shipment documents each take the order's own number as
        // suffix, so no two orders share a document number.
        insert(QStringLiteral("wfdan"),
               {QStringLiteral("sysdan"), QStringLiteral("makeid"), QStringLiteral("makeidtotal"),
                QStringLiteral("zonge")},
               {QStringLiteral("WF20260306") + number, makeid, 5,
                QVariant::fromValue(Money::fromString(QStringLiteral("5.00")))});
        insert(QStringLiteral("store"),
               {QStringLiteral("sysdan"), QStringLiteral("makeid"), QStringLiteral("acount")},
               {QStringLiteral("ST20260306") + number, makeid, 10});
        // Only 4 of the 10 pieces ship, on 03-06. Each order therefore still owes 6, and with its
        // due day 03-21 inside the period the due analysis lists it as well as shipping.
        insert(QStringLiteral("salecloth"),
               {QStringLiteral("sysdan"), QStringLiteral("makeid"), QStringLiteral("sales"),
                QStringLiteral("saledate")},
               {QStringLiteral("XS20260306") + number, makeid, 4,
                QStringLiteral("2026-03-06 00:00:00")});
    }
    tx.commit();
}

using Analysis = std::function<int(db::Connection&)>;  // returns the rows it listed

}  // namespace

// Lets a QTest data column hold an Analysis; setBased_data fills that column with one lambda per
// analysis.
Q_DECLARE_METATYPE(Analysis)

class TestAnalysisprocs : public QObject {
    Q_OBJECT
private slots:
    // Global data: every test function runs once per row that testdb::addEngineRows() adds, so
    // each case is checked on every database engine.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup()
    {
        // Cleared here as well, because a setBased run that stopped inside the analysis would
        // leave its counting hook in place for the next case. Then the connection that init()
        // opened is closed.
        db::setStatementHook({});
        db::Connection::main().close();
    }

    void fixtureRows_data();
    void fixtureRows();
    void orderOutput_data();
    void orderOutput();
    void processDetail_data();
    void processDetail();
    void outputByDay_data();
    void outputByDay();
    void shipping_data();
    void shipping();
    void due_data();
    void due();
    void byEmployee_data();
    void byEmployee();
    void customerOrders_data();
    void customerOrders();
    void followUp_data();
    void followUp();
    void cost_data();
    void cost();
    void outsourcedStages_data();
    void outsourcedStages();
    void setBased_data();
    void setBased();
};

void TestAnalysisprocs::init()
{
    QString why;
    // Without a database the case is skipped rather than failed; why carries the reason shown.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    // Each row gets a fresh database and the hand-worked fixture, so changes made by one case
    // never reach the next. These include the delete in due(), the inserts in cost() and the
    // twenty orders of setBased().
    testdb::openFresh();
    analysisFixture();
}

// Row counts of the fixture tables as analysisFixture() lays them down; the figures expected in
// the rest of the file rest on exactly these rows.
void TestAnalysisprocs::fixtureRows_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<qint64>("rows");
    QTest::newRow("orders") << "zhdan" << qint64(2);
    QTest::newRow("processes") << "workname" << qint64(5);
    QTest::newRow("records") << "countmakeid" << qint64(6);
    QTest::newRow("bundles") << "printmakeid" << qint64(2);
    QTest::newRow("numbers") << "Numbercode" << qint64(5);
    QTest::newRow("breakdown cells") << "wfdanmx" << qint64(10);
    QTest::newRow("shipments") << "salecloth" << qint64(2);
}

// The fixture lands whole on both engines.
void TestAnalysisprocs::fixtureRows()
{
    QFETCH(QString, table);
    QFETCH(qint64, rows);
    db::Query q(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    q.exec();
    // COUNT(*) yields one row even on an empty table, so next() must succeed before the count is
    // read.
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toLongLong(), rows);
}

// A1's records total 320 pieces: 100 on 03-03, 50 on 03-05, 100 on 03-06 and 70 on 03-10, against
// a totalwork of 400. wancheng is what is done up to the end of the range, and worktotal what is
// done inside it. So 03-10..03-20 gives 320 and 70, while 03-01..03-06 gives 250 and 250.
void TestAnalysisprocs::orderOutput_data()
{
    QTest::addColumn<bool>("dayReport");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    // "makeid totalwork wancheng worktotal" per order listed.
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("day with records")
        << true << day("2026-03-06") << day("2026-03-06") << QStringList{"A1 400 250 100"};
    // A day without records lists no order at all rather than a row of zeros.
    QTest::newRow("day without records")
        << true << day("2026-03-04") << day("2026-03-04") << QStringList{};
    QTest::newRow("the period") << false << kPeriodStart << kPeriodEnd
                                << QStringList{"A1 400 320 320"};
    QTest::newRow("end day included")
        << false << day("2026-03-01") << day("2026-03-06") << QStringList{"A1 400 250 250"};
    // Starting on 03-10 still takes that day's 70 pieces into worktotal.
    QTest::newRow("start day included")
        << false << day("2026-03-10") << day("2026-03-20") << QStringList{"A1 400 320 70"};
    // Before the first record (03-03) nothing is listed, though the order already exists.
    QTest::newRow("before any record")
        << false << day("2026-02-25") << day("2026-03-02") << QStringList{};
}

void TestAnalysisprocs::orderOutput()
{
    QFETCH(bool, dayReport);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, expected);
    // The day report takes only from. The month report takes both ends and counts both days.
    auto& c = db::Connection::main();
    const QList<procs::OrderOutput> rows =
        dayReport ? procs::sp_dayreport(c, from) : procs::sp_monthreport(c, from, to);
    QStringList got;
    for (const procs::OrderOutput& o : rows) {
        // Only the shirt has records in the fixture, so every listed row must be it.
        QCOMPARE(o.makeidname, kShirtName);
        got << QStringLiteral("%1 %2 %3 %4")
                   .arg(o.makeid)
                   .arg(o.totalwork)
                   .arg(o.wancheng)
                   .arg(o.worktotal);
    }
    QCOMPARE(got, expected);
}

// flat 1 reads the single day from and ignores to; flat 2 sums each process over from..to. The
// per-process figures add up to the order totals: 10 + 60 + 30 = 100 on 03-06, and 100 + 60 + 60 +
// 100 = 320 over the period.
void TestAnalysisprocs::processDetail_data()
{
    QTest::addColumn<int>("flat");
    QTest::addColumn<QString>("makeid");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("expected");  // "workid workname amount" by workid
    QTest::newRow("one day") << 1 << kShirt << day("2026-03-06") << day("2026-03-06")
                             << QStringList{"2 上领 10", "3 上袖 60", "4 包装 30"};
    QTest::newRow("one day ignores the end")
        << 1 << kShirt << day("2026-03-06") << day("2026-03-25")
        << QStringList{"2 上领 10", "3 上袖 60", "4 包装 30"};
    QTest::newRow("the period") << 2 << kShirt << kPeriodStart << kPeriodEnd
                                << QStringList{"1 裁片 100", "2 上领 60", "3 上袖 60",
                                               "4 包装 100"};
    // 03-05..03-06 gives 150 = 50 + 100, so both ends of the range are counted.
    QTest::newRow("both days of a range") << 2 << kShirt << day("2026-03-05") << day("2026-03-06")
                                          << QStringList{"2 上领 60", "3 上袖 60", "4 包装 30"};
    // An order without records and an unknown order both give an empty list rather than an error.
    QTest::newRow("order without records")
        << 2 << kTrousers << kPeriodStart << kPeriodEnd << QStringList{};
    QTest::newRow("unknown order") << 2 << "X9" << kPeriodStart << kPeriodEnd << QStringList{};
}

void TestAnalysisprocs::processDetail()
{
    QFETCH(int, flat);
    QFETCH(QString, makeid);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, expected);
    QStringList got;
    for (const procs::ProcessOutput& p :
         procs::sp_makeiddetail(db::Connection::main(), flat, makeid, from, to)) {
        // Every row repeats the asked order and the shirt's name; the empty cases never reach this
        // loop.
        QCOMPARE(p.makeid, makeid);
        QCOMPARE(p.makeidname, kShirtName);
        got << QStringLiteral("%1 %2 %3").arg(p.workid).arg(p.workname).arg(p.amount);
    }
    QCOMPARE(got, expected);
}

void TestAnalysisprocs::outputByDay_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("makeids");
    QTest::addColumn<QList<qint64>>("pieces");  // one per day from `from`
    // Index 0 is 03-01, so the 100 at index 2 falls on 03-03 and the 70 at index 9 on 03-10.
    const QList<qint64> tenDays{0, 0, 100, 0, 50, 100, 0, 0, 0, 70};
    // No makeids means all orders. Naming only A2 still gives ten days of zeros, not an empty
    // list.
    QTest::newRow("all orders") << day("2026-03-01") << day("2026-03-10") << QStringList{}
                                << tenDays;
    QTest::newRow("the order with records")
        << day("2026-03-01") << day("2026-03-10") << QStringList{kShirt} << tenDays;
    QTest::newRow("both orders") << day("2026-03-01") << day("2026-03-10")
                                 << QStringList{kTrousers, kShirt} << tenDays;
    QTest::newRow("an order without records")
        << day("2026-03-01") << day("2026-03-10") << QStringList{kTrousers} << QList<qint64>(10, 0);
    QTest::newRow("one day") << day("2026-03-06") << day("2026-03-06") << QStringList{}
                             << QList<qint64>{100};
    // 2026-02-27 to 2026-03-03 spans five days because February 2026 has 28. The 100 of 03-03
    // therefore lands in the last entry.
    QTest::newRow("across months") << day("2026-02-27") << day("2026-03-03") << QStringList{}
                                   << QList<qint64>{0, 0, 0, 0, 100};
    // A reversed range gives no days at all.
    QTest::newRow("reversed range")
        << day("2026-03-10") << day("2026-03-01") << QStringList{} << QList<qint64>{};
}

void TestAnalysisprocs::outputByDay()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, makeids);
    QFETCH(QList<qint64>, pieces);
    const QList<procs::DayOutput> days =
        procs::outputByDay(db::Connection::main(), from, to, makeids);
    QList<qint64> got;
    // The i-th entry must be day from + i. Days without output are present as zeros, and none is
    // skipped.
    for (int i = 0; i < days.size(); ++i) {
        QCOMPARE(days[i].day, from.addDays(i));
        got << days[i].pieces;
    }
    QCOMPARE(got, pieces);
}

void TestAnalysisprocs::shipping_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    // "makeid total finsh workid workids chayiworkid chayitotal makedate saledate"
    QTest::addColumn<QStringList>("expected");
    // A1 ships 60 pieces on 03-10 and 40 on kPeriodEnd (03-25). The range counts from and excludes
    // to, so the period gives 60, kPeriodEnd..04-25 gives 40 and a range to 03-26 gives 100.
    // saledate follows the latest shipment counted, while the process figures "4 400 2 80" stay
    // the same in every row.
    QTest::newRow("end day excluded")
        << kPeriodStart << kPeriodEnd << QStringList{"A1 100 60 4 400 2 80 2026-03-02 2026-03-10"};
    QTest::newRow("start day included")
        << kPeriodEnd << day("2026-04-25")
        << QStringList{"A1 100 40 4 400 2 80 2026-03-02 2026-03-25"};
    QTest::newRow("both shipments") << kPeriodStart << day("2026-03-26")
                                    << QStringList{"A1 100 100 4 400 2 80 2026-03-02 2026-03-25"};
    // From kShipped to the next day covers that one shipment day alone.
    QTest::newRow("one day") << kShipped << kShipped.addDays(1)
                             << QStringList{"A1 100 60 4 400 2 80 2026-03-02 2026-03-10"};
    // 03-11 up to the excluded 03-25 holds no shipment, so A1 is not listed at all.
    QTest::newRow("no shipment") << day("2026-03-11") << kPeriodEnd << QStringList{};
}

void TestAnalysisprocs::shipping()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, expected);
    QStringList got;
    for (const procs::OrderShipping& o : procs::sp_zhdanfenxi(db::Connection::main(), from, to)) {
        QCOMPARE(o.makeidname, kShirtName);
        got << joined({o.makeid, QString::number(o.total), QString::number(o.finsh),
                       QString::number(o.workid), QString::number(o.workids),
                       QString::number(o.chayiworkid), QString::number(o.chayitotal),
                       dayText(o.makedate), dayText(o.saledate)});
    }
    QCOMPARE(got, expected);
}

void TestAnalysisprocs::due_data()
{
    QTest::addColumn<bool>("lastShipmentDeleted");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("expected");  // "makeid total finsh makedate saledate"
    // Lists orders due within from..to that still owe pieces, earliest due first. A1 (due 03-20)
    // has shipped all 100 and is left out unless its last shipment of 40 pieces is deleted; then
    // it owes 40 and shows finsh 60.
    QTest::newRow("shipped in full left out")
        << false << kPeriodStart << kPeriodEnd << QStringList{"A2 50 0 2026-03-15 2026-03-24"};
    QTest::newRow("still owing listed by due date")
        << true << kPeriodStart << kPeriodEnd
        << QStringList{"A1 100 60 2026-03-02 2026-03-20", "A2 50 0 2026-03-15 2026-03-24"};
    // kShirtDue and kTrousersDue are the two due days themselves, 03-20 and 03-24, so listing both
    // orders proves both ends are included.
    QTest::newRow("both days included")
        << true << kShirtDue << kTrousersDue
        << QStringList{"A1 100 60 2026-03-02 2026-03-20", "A2 50 0 2026-03-15 2026-03-24"};
    QTest::newRow("nothing due") << false << day("2026-03-25") << day("2026-04-24")
                                 << QStringList{};
}

void TestAnalysisprocs::due()
{
    QFETCH(bool, lastShipmentDeleted);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, expected);
    // The deletion runs on the freshly seeded fixture, before the analysis, and only for this row.
    if (lastShipmentDeleted)
        db::Query(QStringLiteral("DELETE FROM salecloth WHERE sysdan = :s"))
            .bind(QStringLiteral(":s"), kLastShipmentNumber)
            .exec();
    QStringList got;
    for (const procs::OrderDue& o : procs::SP_zhdantisheng(db::Connection::main(), from, to))
        got << joined({o.makeid, QString::number(o.total), QString::number(o.finsh),
                       dayText(o.makedate), dayText(o.saledate)});
    QCOMPARE(got, expected);
}

void TestAnalysisprocs::byEmployee_data()
{
    // flat 1 lists every record of the order whatever deptid says; flat 2 keeps only the
    // department with that id. Columns are the three head captions, then one "workid workname" per
    // process the kept records touch, then the two sums. 金额 is the employee's money, e.g. E3's 10
    // pieces give 8.50.
    QTest::addColumn<bool>("withQuotedDepartment");
    QTest::addColumn<QString>("makeid");
    QTest::addColumn<int>("flat");
    QTest::addColumn<QString>("deptid");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("rows");  // cells joined by "|"
    QTest::addColumn<QString>("refusal");

    const QStringList head{"姓名", "员工编号", "部门"};
    const QStringList tail{"合计件数", "金额"};
    // With flat 1 the department argument is not used, so any text such as "d" will do.
    QTest::newRow("every record") << false << kShirt << 1 << "d"
                                  << head + QStringList{"1 裁片", "2 上领", "3 上袖", "4 包装"} +
                                         tail
                                  << QStringList{"陈一刀|E1|裁床|100|0|0|0|100|50.00",
                                                 "王二针|E2|车缝|0|50|60|0|110|76.00",
                                                 "李三线|E3|车缝|0|10|0|0|10|8.50",
                                                 "赵四整|E4|后整|0|0|0|100|100|20.00"}
                                  << QString();
    // The 车缝 department's records touch only processes 2 and 3, so only those two process columns
    // appear.
    QTest::newRow("one department")
        << false << kShirt << 2 << kSewingDeptId << head + QStringList{"2 上领", "3 上袖"} + tail
        << QStringList{"王二针|E2|车缝|50|60|110|76.00", "李三线|E3|车缝|10|0|10|8.50"}
        << QString();
    QTest::newRow("department name with a quote")
        << true << kShirt << 2 << "09" << head + QStringList{"4 包装"} + tail
        << QStringList{"吴五|E5|A'车缝|5|5|1.00"} << QString();
    QTest::newRow("every record ignores the department")
        << true << kShirt << 1 << kSewingDeptId
        << head + QStringList{"1 裁片", "2 上领", "3 上袖", "4 包装"} + tail
        << QStringList{"陈一刀|E1|裁床|100|0|0|0|100|50.00", "王二针|E2|车缝|0|50|60|0|110|76.00",
                       "李三线|E3|车缝|0|10|0|0|10|8.50", "赵四整|E4|后整|0|0|0|100|100|20.00",
                       "吴五|E5|A'车缝|0|0|0|5|5|1.00"}
        << QString();
    QTest::newRow("department without records")
        << false << kShirt << 2 << kFinishingDeptId << head + QStringList{"4 包装"} + tail
        << QStringList{"赵四整|E4|后整|100|100|20.00"} << QString();
    // No records: only the head and tail columns, and no rows.
    QTest::newRow("order without records")
        << false << kTrousers << 1 << "d" << head + tail << QStringList{} << QString();
    // An unknown department id is refused with the message 没有该部门 rather than answered with an
    // empty table.
    QTest::newRow("unknown department") << false << kShirt << 2 << "99" << QStringList{}
                                        << QStringList{} << QStringLiteral("没有该部门");
}

void TestAnalysisprocs::byEmployee()
{
    QFETCH(bool, withQuotedDepartment);
    QFETCH(QString, makeid);
    QFETCH(int, flat);
    QFETCH(QString, deptid);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, rows);
    QFETCH(QString, refusal);
    // The quoted department and its record are added on top of the fixture before the analysis
    // runs.
    if (withQuotedDepartment) quotedDepartment();
    // Each row either returns a table, when refusal is empty, or throws a DbError with code
    // Refused and the expected message. A throw where none was expected fails on the message
    // compare.
    try {
        const procs::ResultTable table =
            procs::sp_zhidanfx(db::Connection::main(), makeid, flat, deptid);
        QVERIFY2(refusal.isEmpty(), "refusal expected");
        QCOMPARE(table.columns, columns);
        QStringList got;
        for (const QVariantList& row : table.rows) {
            QCOMPARE(row.size(), columns.size());
            QStringList cells;
            // All cells but the last compare as text; the last, 金额, must hold a Money value and is
            // printed to two places.
            for (int i = 0; i + 1 < row.size(); ++i) cells << row[i].toString();
            // 金额 is money, to the cent.
            QCOMPARE(row.last().typeId(), qMetaTypeId<Money>());
            cells << row.last().value<Money>().toString(2);
            got << cells.join(QLatin1Char('|'));
        }
        QCOMPARE(got, rows);
    } catch (const db::DbError& e) {
        QCOMPARE(e.code(), db::ErrorCode::Refused);
        QCOMPARE(e.message(), refusal);
    }
}

void TestAnalysisprocs::customerOrders_data()
{
    // lay is total minus finsh: 100 − 100 = 0 for A1 and 50 − 0 = 50 for A2. sale counts the
    // pieces shipped. A1's price shows as 20.00, while A2 has none.
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("expected");  // "makeid makeidname total price finsh lay sale"
    QTest::newRow("finished and shipped") << kShirtCustomer << kPeriodStart << kPeriodEnd
                                          << QStringList{"A1 衬衫 100 20.00 100 0 100"};
    QTest::newRow("nothing done, no price")
        << kTrousersCustomer << kPeriodStart << kPeriodEnd << QStringList{"A2 西裤 50 - 0 50 0"};
    // kShirtOrdered to itself is a one-day range on A1's order date, 2026-03-02.
    QTest::newRow("both days included") << kShirtCustomer << kShirtOrdered << kShirtOrdered
                                        << QStringList{"A1 衬衫 100 20.00 100 0 100"};
    QTest::newRow("ordered after the period")
        << kShirtCustomer << kPeriodStart << day("2026-03-01") << QStringList{};
    // "华" begins 华联 yet finds nothing, so the customer is not matched by its beginning.
    QTest::newRow("unknown customer") << "华" << kPeriodStart << kPeriodEnd << QStringList{};
    QTest::newRow("a workshop without orders")
        << kWorkshop << kPeriodStart << kPeriodEnd << QStringList{};
}

void TestAnalysisprocs::customerOrders()
{
    QFETCH(QString, customer);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, expected);
    QStringList got;
    for (const procs::CustomerOrder& o :
         procs::sp_customer(db::Connection::main(), customer, from, to))
        got << joined({o.makeid, o.makeidname, QString::number(o.makeidtotal), moneyText(o.price),
                       QString::number(o.finsh), QString::number(o.lay), QString::number(o.sale)});
    QCOMPARE(got, expected);
}

void TestAnalysisprocs::followUp_data()
{
    // Money is quantity times the order price: 100 × 20.00 = 2000.00 for A1, and 0.00 for A2,
    // which has no price. A1, with all 100 shipped, is 已交货 on every date tried. A2 owes 50 and is
    // 逾期 after its due day 03-24, but 生产中 on that day and before it.
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("change");  // run on the fixture first
    // "makeid kuangname customer makeiddate enddate total money store shipped owing state",
    // newest order first.
    QTest::addColumn<QStringList>("expected");
    const QString shirt =
        QStringLiteral("A1 衬衫两色 华联 2026-03-02 2026-03-20 100 2000.00 100 100 0 已交货");
    QTest::newRow("overdue") << day("2026-03-26") << QString()
                             << QStringList{
                                    "A2 西裤 远东 2026-03-15 2026-03-24 50 0.00 0 0 50 逾期",
                                    shirt};
    QTest::newRow("due day itself")
        << kTrousersDue << QString()
        << QStringList{"A2 西裤 远东 2026-03-15 2026-03-24 50 0.00 0 0 50 生产中", shirt};
    QTest::newRow("in production")
        << day("2026-03-20") << QString()
        << QStringList{"A2 西裤 远东 2026-03-15 2026-03-24 50 0.00 0 0 50 生产中", shirt};
    // Nothing shipped is not delivered, even of an order whose quantity is missing.
    QTest::newRow("no quantity") << day("2026-03-26")
                                 << "UPDATE zhdan SET makeidtotal = 0 WHERE makeid = 'A2'"
                                 << QStringList{
                                        "A2 西裤 远东 2026-03-15 2026-03-24 0 0.00 0 0 0 逾期",
                                        shirt};
}

void TestAnalysisprocs::followUp()
{
    QFETCH(QDate, today);
    QFETCH(QString, change);
    QFETCH(QStringList, expected);
    // The change statement runs on the seeded fixture before the analysis.
    if (!change.isEmpty()) db::Query(change).exec();
    QStringList got;
    for (const procs::OrderTrack& t : procs::SP_dingdancheck(db::Connection::main(), today))
        got << joined({t.makeid, t.kuangname, t.customer, dayText(t.makeiddate), dayText(t.enddate),
                       QString::number(t.makeidtotal), t.makeidmoney.toString(2),
                       QString::number(t.store), QString::number(t.xsstore),
                       QString::number(t.qianstore), t.state});
    QCOMPARE(got, expected);
}

void TestAnalysisprocs::cost_data()
{
    // A1's balance is the order money less its three costs: 2000.00 − 50.00 − 60.00 − 104.50 =
    // 1785.50. The in-house price shown matches 104.50 / 60 = 1.74166… at four places, i.e.
    // 1.7417.
    QTest::addColumn<int>("position");  // newest order first
    // "makeid kuangname customer makeiddate enddate total price money"
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("cutting");     // "pieces price money"
    QTest::addColumn<QString>("outsourced");  // "pieces price money"
    QTest::addColumn<QString>("inHouse");     // "pieces price money"
    QTest::addColumn<QString>("balance");
    QTest::addColumn<bool>("subCent");  // A2 gets pieces at a price of a tenth of a cent
    QTest::newRow("A1 cut, sent out and sewn")
        << 1 << "A1 衬衫两色 华联 2026-03-02 2026-03-20 100 20.00 2000.00"
        << "100 0.5000 50.00"
        << "40 1.5000 60.00"
        << "60 1.7417 104.50"
        << "1785.50" << false;
    // A2 has no price and no work yet, so every price is "-" and every money figure 0.00.
    QTest::newRow("A2 nothing yet") << 0 << "A2 西裤 远东 2026-03-15 2026-03-24 50 - 0.00"
                                    << "0 - 0.00"
                                    << "0 - 0.00"
                                    << "0 - 0.00"
                                    << "0.00" << false;
    // 3 × 0.035 cut and 3 × 0.035 sewn: each sum rounded half up to 0.11 once, so the balance
    // is what the row shows (−0.22), not −0.21 from the unrounded sums.
    QTest::newRow("A2 sums rounded to the cent")
        << 0 << "A2 西裤 远东 2026-03-15 2026-03-24 50 - 0.00"
        << "0 - 0.11"
        << "0 - 0.00"
        << "0 - 0.11"
        << "-0.22" << true;
}

void TestAnalysisprocs::cost()
{
    QFETCH(int, position);
    QFETCH(QString, order);
    QFETCH(QString, cutting);
    QFETCH(QString, outsourced);
    QFETCH(QString, inHouse);
    QFETCH(QString, balance);
    QFETCH(bool, subCent);
    if (subCent) {
        using testseed::insert;
        // A second trousers process, and two records of 3 pieces at 0.035 on 03-16 (one on workid
        // 1, one on workid 2), produce the sub-cent sums of the last data row.
        insert(QStringLiteral("workname"),
               {QStringLiteral("makeid"), QStringLiteral("workid"), QStringLiteral("workname"),
                QStringLiteral("maketotal")},
               {kTrousers, 2, QStringLiteral("裁片"), 50});
        for (const int workid : {1, 2})
            insert(
                QStringLiteral("countmakeid"),
                {QStringLiteral("personnelid"), QStringLiteral("makeid"), QStringLiteral("workid"),
                 QStringLiteral("price"), QStringLiteral("amount"), QStringLiteral("makedate")},
                {QStringLiteral("E2"), kTrousers, workid,
                 QVariant::fromValue(Money::fromString(QStringLiteral("0.035"))), 3,
                 QStringLiteral("2026-03-16")});
    }
    const QList<procs::OrderCost> rows = procs::SP_dingdancb(db::Connection::main());
    // No order is added, so the analysis lists the same two orders, and position picks A2 (0) or
    // A1 (1).
    QCOMPARE(rows.size(), 2);
    const procs::OrderCost& o = rows[position];
    QCOMPARE(
        joined({o.makeid, o.kuangname, o.customer, dayText(o.makeiddate), dayText(o.enddate),
                QString::number(o.makeidtotal), moneyText(o.price), o.makeidmoney.toString(2)}),
        order);
    // Renders one cost group as "pieces price money", with the price to four places or "-" when
    // absent.
    const auto figures = [](qint64 pieces, const std::optional<Money>& price, Money money) {
        return joined({QString::number(pieces), moneyText(price, 4), money.toString(2)});
    };
    QCOMPARE(figures(o.cdtotal, o.cdprice, o.cdmoney), cutting);
    QCOMPARE(figures(o.wftotal, o.wfprice, o.wfmoney), outsourced);
    QCOMPARE(figures(o.bctotal, o.bcprice, o.bcmoney), inHouse);
    QCOMPARE(o.totalmoney.toString(2), balance);
}

void TestAnalysisprocs::outsourcedStages_data()
{
    // A1 has 40 pieces sent out at its sewing stage and 30 back at inspection; A2 has nothing sent
    // either way.
    QTest::addColumn<QString>("makeid");
    QTest::addColumn<qint64>("sent");      // the sewing stage's pieces sent out
    QTest::addColumn<qint64>("received");  // the inspection stage's pieces come back
    QTest::newRow("sent and partly back") << kShirt << qint64(40) << qint64(30);
    QTest::newRow("nothing sent") << kTrousers << qint64(0) << qint64(0);
}

// 生产监控 of the period counts the fixture's outsourcing documents.
void TestAnalysisprocs::outsourcedStages()
{
    QFETCH(QString, makeid);
    QFETCH(qint64, sent);
    QFETCH(qint64, received);
    // The period's bounds go in as date-times at midnight.
    const QList<procs::OrderStages> orders =
        procs::sp_type(db::Connection::main(), QDateTime(kPeriodStart, QTime(0, 0)),
                       QDateTime(kPeriodEnd, QTime(0, 0)));
    const auto it = std::find_if(orders.begin(), orders.end(),
                                 [&](const procs::OrderStages& o) { return o.makeid == makeid; });
    // An order of the period must be listed even with nothing sent, as A2 is.
    QVERIFY(it != orders.end());
    QCOMPARE(it->sewing.outsourced, sent);
    QCOMPARE(it->inspection.outsourced, received);
}

void TestAnalysisprocs::setBased_data()
{
    // Each row wraps one analysis with arguments under which moreOrders()' orders qualify. These
    // are the day report on 03-06, the month, shipping and due analyses over the period, follow-up
    // on 03-26, and cost, which takes no range.
    QTest::addColumn<Analysis>("analysis");
    // The lambdas are captured by value because they run after this function returns.
    const QDate from = kPeriodStart;
    const QDate to = kPeriodEnd;
    QTest::newRow("day report") << Analysis(
        [](db::Connection& c) { return int(procs::sp_dayreport(c, day("2026-03-06")).size()); });
    QTest::newRow("month report") << Analysis(
        [=](db::Connection& c) { return int(procs::sp_monthreport(c, from, to).size()); });
    QTest::newRow("shipping") << Analysis(
        [=](db::Connection& c) { return int(procs::sp_zhdanfenxi(c, from, to).size()); });
    QTest::newRow("due") << Analysis(
        [=](db::Connection& c) { return int(procs::SP_zhdantisheng(c, from, to).size()); });
    QTest::newRow("follow-up") << Analysis(
        [](db::Connection& c) { return int(procs::SP_dingdancheck(c, day("2026-03-26")).size()); });
    QTest::newRow("cost") << Analysis(
        [](db::Connection& c) { return int(procs::SP_dingdancb(c).size()); });
}

// The statements an analysis runs do not grow with the orders it lists.
void TestAnalysisprocs::setBased()
{
    QFETCH(Analysis, analysis);
    auto& c = db::Connection::main();
    // counted() sets statements to zero, counts each statement through the hook while the analysis
    // runs, and unhooks before returning. The inserts of moreOrders() are therefore never counted.
    int statements = 0;
    const auto counted = [&] {
        statements = 0;
        db::setStatementHook([&](const QString&) { ++statements; });
        const int rows = analysis(c);
        db::setStatementHook({});
        return rows;
    };
    const int fewRows = counted();
    // Copied here because the second counted() sets statements back to zero.
    const int few = statements;
    moreOrders();
    const int manyRows = counted();
    // At least twenty more rows show the new orders were picked up. The equal statement count
    // shows the analysis issues no statement per listed order.
    QVERIFY2(manyRows >= fewRows + 20, "the added orders are listed");
    QCOMPARE(statements, few);
}

QTEST_MAIN(TestAnalysisprocs)
#include "tst_analysisprocs.moc"
