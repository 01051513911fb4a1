// The production progress procedures on a small factory: pieces collected per process (scanned
// and keyed by hand), the records of one process, the department pivot with awkward department
// names, the stage of a process by its name, the orders of a period by stage, and the cut and
// finished pieces of an order by colour and size.

#include "common/db.h"
#include "server/progressprocs.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QTest>

using db::Connection;
using db::Query;

namespace {

using testseed::insert;

// Parses "yyyy-MM-dd HH:mm:ss" text. Text that does not match gives an invalid QDateTime, so each
// literal passed here must keep exactly this shape.
QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Parses an ISO date such as "2026-03-11". Only record dates use it, and those hold no time of
// day.
QDate day(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// Inserts one order into zhdan. The customer defaults to a null QVariant, and the stage
// expectations print such an order with an empty customer cell, as in "S2 马甲  2026-05-31".
void order(const char* makeid, const char* name, int total, const char* when,
           const QVariant& custid = {})
{
    insert(QStringLiteral("zhdan"),
           {QStringLiteral("makeid"), QStringLiteral("makeidname"), QStringLiteral("makeidtotal"),
            QStringLiteral("makedate"), QStringLiteral("custid")},
           {QString::fromUtf8(makeid), QString::fromUtf8(name), total, db::dateTimeText(at(when)),
            custid});
}

// Inserts one process of an order. A null maketotal is allowed: for P1's process 4 the expected
// required quantity is 100, the order's own total.
void process(const char* makeid, int workid, const char* name, const QVariant& maketotal)
{
    insert(QStringLiteral("workname"),
           {QStringLiteral("makeid"), QStringLiteral("workid"), QStringLiteral("workname"),
            QStringLiteral("maketotal")},
           {QString::fromUtf8(makeid), workid, QString::fromUtf8(name), maketotal});
}

// A collected record: barcode empty for one keyed by hand, dept null for none.
void record(const char* makeid, int workid, int amount, const QVariant& dept,
            const char* barcode = "", const char* who = "1001", const char* date = "2026-03-11")
{
    // The record's stored workname is always "记录工序". The expectations report the process list's
    // name instead (for example 上领), so a change that read the record's own name would break them.
    // An empty barcode literal is stored as null, not as an empty string.
    insert(
        QStringLiteral("countmakeid"),
        {QStringLiteral("personnelid"), QStringLiteral("personnelname"), QStringLiteral("deptname"),
         QStringLiteral("makeid"), QStringLiteral("workid"), QStringLiteral("workname"),
         QStringLiteral("amount"), QStringLiteral("makedate"), QStringLiteral("barcode")},
        {QString::fromLatin1(who), QStringLiteral("员工") + QString::fromLatin1(who), dept,
         QString::fromUtf8(makeid), workid, QStringLiteral("记录工序"), amount,
         db::dateText(day(date)), *barcode ? QVariant(QString::fromLatin1(barcode)) : QVariant()});
}

// An outsourcing (wfdan) or return (wfbdan) document of an order.
void document(const char* table, const char* sysdan, const char* makeid, int pieces)
{
    // Inserts one document row into the table named by the caller (wfdan or wfbdan), carrying only
    // its number, the order and its piece count.
    insert(QString::fromLatin1(table),
           {QStringLiteral("sysdan"), QStringLiteral("makeid"), QStringLiteral("makeidtotal")},
           {QString::fromLatin1(sysdan), QString::fromUtf8(makeid), pieces});
}

// Inserts one cut bundle: lot (bed), bundle number (zhahao), colour, size and piece count. The
// colour-size tables and S2's cutting figure are built from these rows.
void bundle(const char* makeid, int bed, int zhahao, const char* colour, const char* size,
            int amount)
{
    insert(QStringLiteral("printmakeid"),
           {QStringLiteral("makeid"), QStringLiteral("bed"), QStringLiteral("zhahao"),
            QStringLiteral("color"), QStringLiteral("sizename"), QStringLiteral("amount")},
           {QString::fromUtf8(makeid), bed, zhahao, QString::fromUtf8(colour),
            QString::fromUtf8(size), amount});
}

// Inserts one printed coupon. It ties a barcode to a bundle's lot, number, colour and size for one
// process. Only through these rows can a scanned record be given a colour and size.
void coupon(const char* makeid, int bed, int zhahao, int workid, const char* barcode,
            const char* colour, const char* size, int amount)
{
    insert(QStringLiteral("printout"),
           {QStringLiteral("makeid"), QStringLiteral("bed"), QStringLiteral("zhahao"),
            QStringLiteral("workid"), QStringLiteral("barcode"), QStringLiteral("color"),
            QStringLiteral("sizename"), QStringLiteral("amount")},
           {QString::fromUtf8(makeid), bed, zhahao, workid, QString::fromLatin1(barcode),
            QString::fromUtf8(colour), QString::fromUtf8(size), amount});
}

// A long department name used as a pivot column title. The expected columns compare it whole, so a
// title cut short anywhere would fail both pivot tests.
const QString kLongDept = QStringLiteral("第一分厂第二车间缝纫三组夜班临时加工小组甲乙");

// P1: every kind of collection; P2: nothing collected; P10: a record whose order number starts
// like P1's. D1: the departments. S1-S5: the orders around May 2026. C1: two lots.
void fixture()
{
    insert(QStringLiteral("customer"), {QStringLiteral("customer")}, {QStringLiteral("华联")});
    // The table holds only this one customer, so the unfiltered SELECT returns its id.
    const QVariant hualian = Query(QStringLiteral("SELECT custid FROM customer")).scalar();

    // P1 sums per process: 1 → 30+20 = 50, 2 → 50+60 = 110 (10 over, diff -10), 3 → nothing, 4 →
    // 10. Process 7 has a record but no process row, and no expectation shows it.
    order("P1", "衬衫", 100, "2026-03-10 09:00:00", hualian);
    process("P1", 1, "上领", 100);
    process("P1", 2, "上袖", 100);
    process("P1", 3, "锁边", 100);
    process("P1", 4, "包装", QVariant());  // no quantity of its own: the order's
    record("P1", 1, 30, QStringLiteral("车缝"), "B000001", "1001", "2026-03-11");
    record("P1", 1, 20, QStringLiteral("车缝"), "", "1002", "2026-03-12");
    record("P1", 2, 50, QVariant(), "B000002", "1001", "2026-03-13");
    record("P1", 2, 60, QStringLiteral("车缝"), "", "1003", "2026-03-12");
    record("P1", 4, 10, QStringLiteral("后整"), "B000003", "1004", "2026-03-14");
    record("P1", 7, 5, QStringLiteral("车缝"));  // a process the list does not have
    order("P2", "西裤", 40, "2026-03-10 09:00:00");
    process("P2", 1, "上腰", 40);
    // P10 has records but no order. The P10 case expects no rows, and P1's figures leave its 999
    // out, so order numbers must match whole, not by prefix.
    record("P10", 1, 999, QStringLiteral("车缝"));

    order("D1", "夹克", 50, "2026-03-20 09:00:00");
    process("D1", 1, "上领", 50);
    process("D1", 2, "上袖", 50);
    process("D1", 3, "整烫", 50);
    // D1 per department and process: A'车缝 1 → 10+2 = 12 and 2 → 5. The null department (4 on
    // process 1) and the empty-string one (1 on process 2) both land in the 未分部门 column.
    record("D1", 1, 10, QStringLiteral("A'车缝"));
    record("D1", 1, 2, QStringLiteral("A'车缝"));
    record("D1", 2, 5, QStringLiteral("A'车缝"));
    record("D1", 1, 3, QStringLiteral("后 整"));
    record("D1", 2, 7, QStringLiteral("3号车间"));
    record("D1", 2, 1, QStringLiteral("B\"组"));
    record("D1", 1, 4, kLongDept);
    record("D1", 1, 4, QVariant());
    record("D1", 2, 1, QStringLiteral(""));

    // S1: cut 90 of 100; sewing's slowest process 70; inspection 60; packing nothing yet.
    order("S1", "风衣", 100, "2026-05-01 00:00:00", hualian);
    // Six processes with quantity 100. Their stage comes from processStage on these names: 裁片
    // cutting, 查衫 inspection, 包装 packing, the rest sewing.
    const char* s1[] = {"裁片", "上领", "上袖", "锁边", "查衫", "包装"};
    for (int i = 0; i < 6; ++i) process("S1", i + 1, s1[i], 100);
    bundle("S1", 1, 1, "红", "M", 50);
    bundle("S1", 1, 2, "红", "L", 40);
    record("S1", 1, 90, QStringLiteral("裁床"));
    // Sewing process sums are 上领 50+30 = 80, 上袖 70 and 锁边 75. The expected sewing figure is 70,
    // the smallest.
    record("S1", 2, 50, QStringLiteral("车缝"), "S000001");
    record("S1", 2, 30, QStringLiteral("车缝"));
    record("S1", 3, 70, QStringLiteral("车缝"));
    record("S1", 4, 75, QStringLiteral("车缝"));
    record("S1", 5, 60, QStringLiteral("后整"));
    // S2: over its quantity everywhere, no inspection process; the last day, late.
    // Sent out in two documents, 40 pieces, and 30 received back.
    document("wfdan", "WF202605030001", "S1", 25);
    // Sent out: 25+15 = 40, shown as S1's sewing outsourced value. Received back: 30, shown as its
    // inspection outsourced value.
    document("wfdan", "WF202605040001", "S1", 15);
    document("wfbdan", "FH202605080001", "S1", 30);
    // S2 has no cutting or inspection process. Its expected cutting figure 40 equals its bundle
    // pieces, and its inspection figure repeats sewing's 35. Its percentages go over 100, for
    // example 40/30 → 133.3.
    order("S2", "马甲", 30, "2026-05-31 18:45:00");
    process("S2", 1, "上领", 30);
    process("S2", 2, "包装", 30);
    bundle("S2", 1, 1, "蓝", "S", 40);
    record("S2", 1, 35, QStringLiteral("车缝"));
    record("S2", 2, 33, QStringLiteral("后整"));
    // S3: quantity 0, no processes and nothing cut. S4, S5 just outside May.
    order("S3", "样衣", 0, "2026-05-15 12:00:00");
    // One second before May; S5 is the first second after. This WF document belongs to S4, which
    // lies outside May, so it must not reach S1's outsourced count.
    order("S4", "外套", 10, "2026-04-30 23:59:59");
    process("S4", 1, "上领", 10);
    record("S4", 1, 10, QStringLiteral("车缝"));
    order("S5", "外套", 10, "2026-06-01 00:00:00");
    document("wfdan", "WF202605050001", "S4", 10);

    // The size list's order is not the alphabet's.
    for (const char* size : {"S", "M", "L", "XL"})
        insert(QStringLiteral("ma"), {QStringLiteral("ma")}, {QString::fromLatin1(size)});
    // The size table's order is S, M, L, XL. Expected columns follow it (S, M, XL), and L never
    // appears, since no C1 bundle has that size.
    order("C1", "T恤", 60, "2026-03-01 09:00:00");
    process("C1", 1, "上领", 60);
    process("C1", 2, "包装", 60);
    bundle("C1", 1, 1, "红", "S", 10);
    bundle("C1", 1, 2, "红", "M", 20);
    bundle("C1", 1, 3, "白", "M", 5);
    bundle("C1", 2, 4, "红", "XL", 7);  // XL is cut in lot 2 only
    bundle("C1", 2, 5, "蓝", "S", 3);
    bundle("C1", 2, 6, "红", "M", 2);
    // Coupons of the last process (2) and of process 1.
    coupon("C1", 1, 1, 2, "C000001", "红", "S", 10);
    coupon("C1", 1, 2, 2, "C000002", "红", "M", 20);
    coupon("C1", 2, 4, 2, "C000004", "红", "XL", 7);
    coupon("C1", 1, 3, 1, "C000013", "白", "M", 5);
    coupon("C1", 2, 6, 2, "C000006", "红", "M", 2);
    record("C1", 2, 10, QStringLiteral("后整"), "C000001");
    // The finished figure for red M is this record's 18, not the coupon's 20.
    record("C1", 2, 18, QStringLiteral("后整"), "C000002");  // two pieces short
    record("C1", 2, 7, QStringLiteral("后整"), "C000004");
    record("C1", 1, 5, QStringLiteral("车缝"), "C000013");  // not the last process
    record("C1", 2, 50, QStringLiteral("后整"));            // by hand: no colour, no size
}

QString figures(const procs::StageFigures& s)
{
    // Prints the four stage figures in order. An empty percent prints "-"; otherwise it is rounded
    // to one decimal, for example 40/30 → "133.3".
    return QStringLiteral("%1 %2 %3 %4")
        .arg(s.crew)
        .arg(s.balance)
        .arg(s.percent ? QString::number(*s.percent, 'f', 1) : QStringLiteral("-"))
        .arg(s.out);
}

// Flattens each row by joining every cell's toString with single spaces. A null cell therefore
// becomes an empty field between two spaces.
QStringList rowsText(const procs::ResultTable& t)
{
    QStringList out;
    for (const QVariantList& row : t.rows) {
        QStringList cells;
        for (const QVariant& v : row) cells << v.toString();
        out << cells.join(QLatin1Char(' '));
    }
    return out;
}

}  // namespace

class TestProgressprocs : public QObject {
    Q_OBJECT
private slots:
    // Each test function runs once for every engine row that testdb adds.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    // Closes the shared connection after every row, so the next init opens a fresh database.
    void cleanup() { Connection::main().close(); }

    void productionProgress_data();
    void productionProgress();
    void processRecords_data();
    void processRecords();
    void departmentPivot_data();
    void departmentPivot();
    void pivotCellsAreTheDepartmentsRecords();
    void processStage_data();
    void processStage();
    void ordersOfAPeriodByStage_data();
    void ordersOfAPeriodByStage();
    void colourSizeTable_data();
    void colourSizeTable();
    void finishedByColourSize_data();
    void finishedByColourSize();
};

void TestProgressprocs::init()
{
    QString why;
    // Without a reachable test database every row is skipped rather than failed.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    // The database is rebuilt and reseeded before each data row, so no row sees another row's
    // changes.
    testdb::openFresh();
    fixture();
}

void TestProgressprocs::productionProgress_data()
{
    QTest::addColumn<QString>("makeid");
    QTest::addColumn<QStringList>("expected");  // makeid name workid workname required done diff
    const QStringList p1 = {"P1 衬衫 1 上领 100 50 50", "P1 衬衫 2 上袖 100 110 -10",
                            "P1 衬衫 3 锁边 100 0 100", "P1 衬衫 4 包装 100 10 90"};
    QTest::newRow("scanned and keyed records") << "P1" << p1;
    // The leading and trailing blanks must be trimmed, since the expected rows are P1's.
    QTest::newRow("blanks around the number") << "  P1 " << p1;
    QTest::newRow("nothing collected") << "P2" << QStringList{"P2 西裤 1 上腰 40 0 40"};
    QTest::newRow("unknown order") << "P9" << QStringList{};
    QTest::newRow("records without an order") << "P10" << QStringList{};
}

void TestProgressprocs::productionProgress()
{
    QFETCH(QString, makeid);
    QFETCH(QStringList, expected);
    QStringList got;
    for (const procs::ProcessProgress& p : procs::productionProgress(Connection::main(), makeid))
        got << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                   .arg(p.makeid, p.makeidname)
                   .arg(p.workid)
                   .arg(p.workname)
                   .arg(p.maketotal)
                   .arg(p.finish)
                   .arg(p.chayi);
    QCOMPARE(got, expected);
}

void TestProgressprocs::processRecords_data()
{
    QTest::addColumn<QString>("makeid");
    QTest::addColumn<int>("workid");
    QTest::addColumn<int>("flat");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QStringList>("expected");  // who name workid workname amount date
    const QStringList first = {"1001 员工1001 1 上领 30 2026-03-11",
                               "1002 员工1002 1 上领 20 2026-03-12"};
    // With flat 0 the dept argument "kfdk" plays no part: every record of the process is expected,
    // ordered by date.
    QTest::newRow("all of a process, by date") << "P1" << 1 << 0 << "kfdk" << first;
    QTest::newRow("blanks around the number") << " P1  " << 1 << 0 << "kfdk" << first;
    // The 03-12 record comes before the 03-13 one, even though it was inserted later.
    QTest::newRow("scanned and keyed")
        << "P1" << 2 << 0 << "kfdk"
        << QStringList{"1003 员工1003 2 上袖 60 2026-03-12", "1001 员工1001 2 上袖 50 2026-03-13"};
    QTest::newRow("one department")
        << "P1" << 2 << 1 << "车缝" << QStringList{"1003 员工1003 2 上袖 60 2026-03-12"};
    // With flat 1, "未分部门" selects the record whose department is null.
    QTest::newRow("records without a department")
        << "P1" << 2 << 1 << "未分部门" << QStringList{"1001 员工1001 2 上袖 50 2026-03-13"};
    // 后整 has a record on P1, but only on process 4, so process 1 returns nothing.
    QTest::newRow("a department without records") << "P1" << 1 << 1 << "后整" << QStringList{};
    QTest::newRow("nothing collected") << "P1" << 3 << 0 << "kfdk" << QStringList{};
    QTest::newRow("unknown order") << "P9" << 1 << 0 << "kfdk" << QStringList{};
}

void TestProgressprocs::processRecords()
{
    QFETCH(QString, makeid);
    QFETCH(int, workid);
    QFETCH(int, flat);
    QFETCH(QString, dept);
    QFETCH(QStringList, expected);
    QStringList got;
    for (const procs::ProcessRecord& r :
         procs::processRecords(Connection::main(), makeid, workid, flat, dept))
        got << QStringLiteral("%1 %2 %3 %4 %5 %6")
                   .arg(r.personnelid, r.personnelname)
                   .arg(r.workid)
                   .arg(r.workname)
                   .arg(r.amount)
                   .arg(r.makedate.toString(Qt::ISODate));
    QCOMPARE(got, expected);
}

void TestProgressprocs::departmentPivot_data()
{
    QTest::addColumn<QString>("makeid");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("rows");
    // Expected columns: 工序号 and 工序名称 first, then the departments in ascending code-point order,
    // then 未分部门 last.
    QTest::newRow("quotes, spaces, digits, a long name, none")
        << "D1" << QStringList{"工序号", "工序名称", "3号车间", "A'车缝",
                               "B\"组",  "后 整",    kLongDept, "未分部门"}
        << QStringList{"1 上领 0 12 0 3 4 4", "2 上袖 7 5 1 0 0 1", "3 整烫 0 0 0 0 0 0"};
    QTest::newRow("blanks around the number")
        << " D1 " << QStringList{"工序号", "工序名称", "3号车间", "A'车缝",
                                 "B\"组",  "后 整",    kLongDept, "未分部门"}
        << QStringList{"1 上领 0 12 0 3 4 4", "2 上袖 7 5 1 0 0 1", "3 整烫 0 0 0 0 0 0"};
    QTest::newRow("one department and none")
        << "P1" << QStringList{"工序号", "工序名称", "后整", "车缝", "未分部门"}
        << QStringList{"1 上领 0 50 0", "2 上袖 0 60 50", "3 锁边 0 0 0", "4 包装 10 0 0"};
    // A process with nothing collected still gets a row; there are just no department columns.
    QTest::newRow("nothing collected")
        << "P2" << QStringList{"工序号", "工序名称"} << QStringList{"1 上腰"};
    // An unknown order still returns the two fixed column titles.
    QTest::newRow("unknown order") << "P9" << QStringList{"工序号", "工序名称"} << QStringList{};
}

void TestProgressprocs::departmentPivot()
{
    QFETCH(QString, makeid);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, rows);
    const procs::ResultTable t = procs::progressByDepartment(Connection::main(), makeid);
    QCOMPARE(t.columns, columns);
    QCOMPARE(rowsText(t), rows);
}

// Each cell holds what the records of its column's department (as 工序统计 finds them by the
// column's title) add up to.
void TestProgressprocs::pivotCellsAreTheDepartmentsRecords()
{
    // Ties the pivot to processRecords. Summing the flat-1 records of a column's title must
    // reproduce each cell, including 未分部门, where null and empty departments meet.
    const procs::ResultTable t = procs::progressByDepartment(Connection::main(), "D1");
    QVERIFY(t.columns.size() > 2);
    for (const QVariantList& row : t.rows)
        for (int col = 2; col < t.columns.size(); ++col) {
            qint64 sum = 0;
            for (const procs::ProcessRecord& r :
                 procs::processRecords(Connection::main(), "D1", row[0].toInt(), 1, t.columns[col]))
                sum += r.amount;
            QCOMPARE(row[col].toLongLong(), sum);
        }
}

void TestProgressprocs::processStage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("stage");
    const int cutting = int(procs::Stage::Cutting), sewing = int(procs::Stage::Sewing),
              inspection = int(procs::Stage::Inspection), packing = int(procs::Stage::Packing);
    // The cases pin the order of checks. 裁剪检验 is cutting although it contains 检验, and 查衫包装 is
    // inspection although it contains 包装. A name that matches nothing, the empty one included, is
    // sewing.
    const std::pair<const char*, int> cases[] = {
        {"裁片", cutting},    {"裁剪检验", cutting},    {"查衫", inspection}, {"检验", inspection},
        {"验货", inspection}, {"查衫包装", inspection}, {"包装", packing},    {"装箱", packing},
        {"入袋", packing},    {"打包", packing},        {"挂牌", packing},    {"吊牌", packing},
        {"上领", sewing},     {"锁边", sewing},         {"包边", sewing},     {"", sewing}};
    for (const auto& [name, stage] : cases)
        QTest::newRow(*name ? name : "no name") << QString::fromUtf8(name) << stage;
}

void TestProgressprocs::processStage()
{
    QFETCH(QString, name);
    QFETCH(int, stage);
    QCOMPARE(int(procs::processStage(name)), stage);
}

void TestProgressprocs::ordersOfAPeriodByStage_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    // makeid name customer date amount | cutting | sewing | inspection | packing, each stage
    // "through balance percent passed-on", | then the pieces sent out and received back
    QTest::addColumn<QStringList>("expected");
    const QString s1 = QStringLiteral(
        "S1 风衣 华联 2026-05-01 100 | 90 10 90.0 90 | 70 30 70.0 70 | 60 40 60.0 60 | "
        "0 100 0.0 0 | 40 30");
    const QString s2 = QStringLiteral(
        "S2 马甲  2026-05-31 30 | 40 -10 133.3 40 | 35 -5 116.7 35 | 35 -5 116.7 35 | "
        "33 -3 110.0 33 | 0 0");
    const QString s3 =
        QStringLiteral("S3 样衣  2026-05-15 0 | 0 0 - 0 | 0 0 - 0 | 0 0 - 0 | 0 0 - 0 | 0 0");
    // The upper bound is midnight of May 31, yet S2 at 18:45 that day is included, as is S1 at
    // 00:00 before the 08:30 lower bound, so dates compare by day. Rows come in order-date order:
    // S1, S3, S2.
    QTest::newRow("a month, first and last day included")
        << at("2026-05-01 08:30:00") << at("2026-05-31 00:00:00") << QStringList{s1, s3, s2};
    // The same day as both bounds keeps only orders of that day.
    QTest::newRow("one day") << at("2026-05-15 00:00:00") << at("2026-05-15 00:00:00")
                             << QStringList{s3};
    QTest::newRow("no orders") << at("2025-05-01 00:00:00") << at("2025-05-31 00:00:00")
                               << QStringList{};
}

void TestProgressprocs::ordersOfAPeriodByStage()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(QStringList, expected);
    QStringList got;
    for (const procs::OrderStages& o : procs::sp_type(Connection::main(), from, to)) {
        got << QStringLiteral("%1 %2 %3 %4 %5 | %6 | %7 | %8 | %9 | %10 %11")
                   .arg(o.makeid, o.makeidname, o.customer, o.orderdate.toString(Qt::ISODate))
                   .arg(o.amount)
                   .arg(figures(o.cutting), figures(o.sewing), figures(o.inspection),
                        figures(o.packing))
                   .arg(o.sewing.outsourced)
                   .arg(o.inspection.outsourced);
        // Only sewing sends pieces out, and only inspection takes them back.
        QCOMPARE(o.cutting.outsourced, qint64(0));
        QCOMPARE(o.packing.outsourced, qint64(0));
    }
    QCOMPARE(got, expected);
}

void TestProgressprocs::colourSizeTable_data()
{
    QTest::addColumn<QString>("danhao");
    QTest::addColumn<QString>("bed");
    QTest::addColumn<int>("flat");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("rows");
    // flat 1 with a lot number restricts the table to that lot's bundles. Each row ends with its
    // sum, and a final 合计 row sums each column.
    QTest::newRow("lot 1") << "C1"
                           << "1" << 1 << QStringList{"颜色", "S", "M", "合计"}
                           << QStringList{"红 10 20 30", "白 0 5 5", "合计 10 25 35"};
    // Lot 2 has XL, which lot 1 does not, so the size columns depend on the lot chosen.
    QTest::newRow("lot 2, a size of its own")
        << "C1"
        << "2" << 1 << QStringList{"颜色", "S", "M", "XL", "合计"}
        << QStringList{"红 0 2 7 9", "蓝 3 0 0 3", "合计 3 2 7 12"};
    const QStringList all = {"红 10 22 7 39", "白 0 5 0 5", "蓝 3 0 0 3", "合计 13 27 7 47"};
    // flat 2 with 统计全部 takes every lot: red M = 20 + 2 = 22, and the total is 13 + 27 + 7 = 47.
    QTest::newRow("all lots") << "C1"
                              << "统计全部" << 2 << QStringList{"颜色", "S", "M", "XL", "合计"}
                              << all;
    QTest::newRow("blanks around the number")
        << " C1 "
        << "统计全部" << 2 << QStringList{"颜色", "S", "M", "XL", "合计"} << all;
    // A lot with no bundles gives neither columns nor rows, not even the 颜色 and 合计 titles.
    QTest::newRow("a lot without bundles") << "C1"
                                           << "9" << 1 << QStringList{} << QStringList{};
    // P1 has no bundles, so its table is empty too.
    QTest::newRow("an order not cut") << "P1"
                                      << "统计全部" << 2 << QStringList{} << QStringList{};
}

void TestProgressprocs::colourSizeTable()
{
    QFETCH(QString, danhao);
    QFETCH(QString, bed);
    QFETCH(int, flat);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, rows);
    const procs::ResultTable t = procs::sp_sematj(Connection::main(), danhao, bed, flat);
    QCOMPARE(t.columns, columns);
    QCOMPARE(rowsText(t), rows);
}

void TestProgressprocs::finishedByColourSize_data()
{
    QTest::addColumn<QString>("makeid");
    QTest::addColumn<int>("bed");  // 0: all lots
    QTest::addColumn<QStringList>("expected");
    // Only records of the last process (2) whose barcode has a coupon count. C000013 belongs to
    // process 1, and the 50 keyed by hand have no barcode. Rows follow the size table's order.
    QTest::newRow("all lots") << "C1" << 0 << QStringList{"红 S 10", "红 M 18", "红 XL 7"};
    QTest::newRow("lot 1") << "C1" << 1 << QStringList{"红 S 10", "红 M 18"};
    // Lot 2 holds only bundle 4 among the scanned records; its number is trimmed of blanks like
    // the others.
    QTest::newRow("lot 2") << " C1 " << 2 << QStringList{"红 XL 7"};
    // P1's records have barcodes, but no coupon carries them, so none can be given a colour and
    // size.
    QTest::newRow("only keyed records") << "P1" << 0 << QStringList{};
}

void TestProgressprocs::finishedByColourSize()
{
    QFETCH(QString, makeid);
    QFETCH(int, bed);
    QFETCH(QStringList, expected);
    QStringList got;
    for (const procs::ColourSizePieces& p : procs::finishedByColourSize(
             Connection::main(), makeid, bed ? std::optional<int>(bed) : std::nullopt))
        got << QStringLiteral("%1 %2 %3").arg(p.colour, p.size).arg(p.pieces);
    QCOMPARE(got, expected);
}

QTEST_MAIN(TestProgressprocs)
#include "tst_progressprocs.moc"
