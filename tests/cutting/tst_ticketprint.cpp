/*
 * Tests ticket printing for the cutting room against a fresh test database, both through the procs
 * helpers directly and through the print screens driven by their widgets. Each test's init seeds
 * order T1 (six processes, lots 1 and 2) and order T2 (three processes, lot 1); cleanup closes the
 * main connection so the next init starts clean. Capture keeps rendered pages in memory, and
 * forwardTo hands a screen a stream factory whose streams all feed one Capture, so page and
 * barcode counts can be checked without a printer. tableColumn and bundles read back the left and
 * right print tables that the fill procedures write.
 */
#include "common/db.h"
#include "common/output.h"
#include "cutting/lasersheet.h"
#include "cutting/lianxuprint.h"
#include "cutting/printchuangci.h"
#include "cutting/printchuangciafrm.h"
#include "cutting/printzhahao.h"
#include "cutting/printzhahaoa.h"
#include "cutting/ticketrun.h"
#include "server/cuttingprocs.h"
#include "server/ticketprocs.h"
#include "support/fakemessages.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using db::Connection;
using db::Query;

namespace {

// Keeps the pages a run writes instead of printing them.
class Capture : public report::PageStream {
public:
    // Pages in the order the run added them; every stream made by forwardTo appends here, so
    // several print jobs end up in one list.
    QList<report::Page> pages;
    // Accepts every page and returns true for each.
    bool add(const report::Page& page) override
    {
        pages << page;
        return true;
    }
    bool finish() override { return true; }

    // Every barcode printed, fillers ("0") left out.
    QStringList barcodes() const
    {
        // Walks pages in order, so the list follows print order until a caller sorts it.
        QStringList list;
        for (const report::Page& p : pages)
            for (const report::Item& item : p.items)
                if (item.kind == report::Item::Barcode && item.text != tickets::kFiller)
                    list << item.text;
        return list;
    }
};

// A stream factory for a screen whose pages should land in capture.
std::function<std::unique_ptr<report::PageStream>()> forwardTo(Capture* capture)
{
    // Holds only a pointer, so the Capture must outlive every print job the screen runs; finish
    // does nothing, which leaves the captured pages in place.
    struct Forward : report::PageStream {
        Capture* to = nullptr;
        bool add(const report::Page& p) override { return to->add(p); }
        bool finish() override { return true; }
    };
    // The lambda copies the pointer, so each call builds a new Forward aimed at the same Capture.
    return [capture] {
        auto f = std::make_unique<Forward>();
        f->to = capture;
        return std::unique_ptr<report::PageStream>(std::move(f));
    };
}

// Table and column names are spliced into the SQL text. Rows are ordered by bundle and then
// process, which keeps the joined strings that tests compare in a fixed order. Each value is
// trimmed so padding does not affect the comparison.
QStringList tableColumn(const QString& table, const QString& column)
{
    Query q(QStringLiteral("SELECT %1 FROM %2 ORDER BY zhahao, workid").arg(column, table));
    q.exec();
    QStringList values;
    while (q.next()) values << q.value(0).toString().trimmed();
    return values;
}

// Returns the distinct bundle numbers of a table joined with commas, for example "1,2,3,4,5" for
// the left half of bundles 1 to 9.
QString bundles(const QString& table)
{
    Query q(QStringLiteral("SELECT DISTINCT zhahao FROM %1 ORDER BY zhahao").arg(table));
    q.exec();
    QStringList list;
    while (q.next()) list << q.value(0).toString();
    return list.join(QLatin1Char(','));
}

}  // namespace

// initTestCase_data adds the rows from testdb::addEngineRows as global Qt Test data, so every test
// below runs once for each of those rows.
class TestTicketPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void liningHalvesByBundleNumber();
    void shellAlternatesWithinEveryBundle();
    void middleProcess_data();
    void middleProcess();
    void continuousScreenSplitsByProcess();
    void exclusionsLeaveThePreview();
    void everyCouponOnceOnThePages_data();
    void everyCouponOnceOnThePages();
    void flagRefusesASecondRun();
    void lotScreenMessages();
    void lotScreenChecksTheOrderWithoutMode_data();
    void lotScreenChecksTheOrderWithoutMode();
    void segmentNamesOnTheTickets();
    void bundleLabelReplacesTheNumber();
    void laserSheetPairsOneProcess();
    void printToPdfDirGetsOneFilePerPage();

private:
    // Counts T1 or T2 rows in printout. The optional where text is appended after the makeid
    // condition as it stands, so it must begin with AND.
    int allCoupons(const QString& makeid, const QString& where = QString());
};

void TestTicketPrint::init()
{
    QString why;
    // Skips instead of failing when no test database is reachable, giving the reason it reports.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    // A fresh database for every test keeps fills and labels from one test out of the next.
    testdb::openFresh();
    // T1: 6 processes (a bundle needs two pages), T2: 3 processes (an odd count).
    testseed::order({.makeid = "T1",
                     .total = 5000,
                     .processes = QStringList(6, QStringLiteral("x")),
                     .prices = QStringList(6, QStringLiteral("0.1"))});
    testseed::order({.makeid = "T2",
                     .total = 5000,
                     .processes = QStringList(3, QStringLiteral("y")),
                     .prices = QStringList(3, QStringLiteral("0.1"))});
    // T1 lot 1: bundles 1 … 9 (3 colours × 3 sizes); lot 2: bundles 10 and 11. T2 lot 1: bundles 1
    // … 4.
    const QStringList sml{QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")};
    testseed::lot(QStringLiteral("T1"), 1,
                  {{QStringLiteral("红"), {10, 11, 12}},
                   {QStringLiteral("白"), {20, 21, 22}},
                   {QStringLiteral("黑"), {30, 31, 32}}},
                  sml);
    testseed::lot(QStringLiteral("T1"), 2, {{QStringLiteral("蓝"), {5, 6}}},
                  {QStringLiteral("S"), QStringLiteral("M")});
    testseed::lot(QStringLiteral("T2"), 1,
                  {{QStringLiteral("灰"), {1, 2}}, {QStringLiteral("绿"), {3, 4}}},
                  {QStringLiteral("S"), QStringLiteral("M")});
}

// Closing here lets the next init's openFresh start from nothing.
void TestTicketPrint::cleanup()
{
    Connection::main().close();
}

int TestTicketPrint::allCoupons(const QString& makeid, const QString& where)
{
    return Query(QStringLiteral("SELECT count(*) FROM printout WHERE makeid='%1' %2")
                     .arg(makeid, where))
        .scalar()
        .toInt();
}

// Lining splits a range of bundles into two halves, and each bundle keeps all of its processes on
// one side.
void TestTicketPrint::liningHalvesByBundleNumber()
{
    Connection& c = Connection::main();
    const procs::PrintTables t = procs::ticketTables();
    procs::createPrintTables(c, t);
    // Bundles 1 … 9: the left half has the extra bundle of an odd count.
    QCOMPARE(procs::fillLining(c, t, {QStringLiteral("T1"), 1, 9, false}), 9 * 6);
    QCOMPARE(bundles(t.left), QStringLiteral("1,2,3,4,5"));
    QCOMPARE(bundles(t.right), QStringLiteral("6,7,8,9"));
    // By lot, every lot halves on its own: lot 1 as above, lot 2 (10, 11) one each.
    procs::fillLining(c, t, {QStringLiteral("T1"), 1, 2, true});
    QCOMPARE(bundles(t.left), QStringLiteral("1,2,3,4,5,10"));
    QCOMPARE(bundles(t.right), QStringLiteral("6,7,8,9,11"));
    // A range beyond the bundles takes the real lowest and highest.
    procs::fillLining(c, t, {QStringLiteral("T1"), 8, 99, false});
    QCOMPARE(bundles(t.left), QStringLiteral("8,9"));
    QCOMPARE(bundles(t.right), QStringLiteral("10,11"));
    // This trims bundle 11 to processes 1 and 2 while bundle 10 keeps all six, and the right-side
    // counts still read 2 and 6.
    Query(QStringLiteral("DELETE FROM %1 WHERE zhahao=11 AND workid > 2").arg(t.right)).exec();
    const procs::PrintCounts counts = procs::SP_countprint(c, t);
    QCOMPARE(counts.wL, 2);
    QCOMPARE(counts.Wlt, 6);
    QCOMPARE(counts.wB, 2);
    QCOMPARE(counts.wbt, 6);
    // pagesFor(2, 6) gives 4, two pages for each of two bundles, since six processes need two
    // pages per bundle.
    QCOMPARE(tickets::pagesFor(counts.wL, counts.Wlt), 4);
    procs::dropPrintTables(c, t);
}

// Shell mode sends odd processes to the left and even ones to the right within each bundle.
void TestTicketPrint::shellAlternatesWithinEveryBundle()
{
    Connection& c = Connection::main();
    const procs::PrintTables t = procs::ticketTables();
    procs::createPrintTables(c, t);
    // Three processes: 1 and 3 left, 2 right, for every bundle (the count restarts per bundle).
    QCOMPARE(procs::fillShell(c, t, {QStringLiteral("T2"), 1, 1, true}), 12);
    QCOMPARE(tableColumn(t.left, QStringLiteral("workid")).join(QLatin1Char(',')),
             QStringLiteral("1,3,1,3,1,3,1,3"));
    QCOMPARE(tableColumn(t.right, QStringLiteral("workid")).join(QLatin1Char(',')),
             QStringLiteral("2,2,2,2"));
    // The quantity travels as text.
    QCOMPARE(tableColumn(t.left, QStringLiteral("amount")).first(), QStringLiteral("1"));
    procs::dropPrintTables(c, t);
}

// The rows cover starting points 0, 1 and 3 with both parities of the range; middleProcess must
// give exactly the listed process.
void TestTicketPrint::middleProcess_data()
{
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    QTest::addColumn<int>("middle");
    QTest::newRow("from 1, even") << 1 << 6 << 3;
    QTest::newRow("from 1, odd") << 1 << 7 << 3;
    QTest::newRow("from 0") << 0 << 9 << 4;
    QTest::newRow("from 3, odd difference") << 3 << 8 << 6;
    QTest::newRow("from 3, even difference") << 3 << 9 << 6;
}

void TestTicketPrint::middleProcess()
{
    QFETCH(int, lowest);
    QFETCH(int, highest);
    QFETCH(int, middle);
    QCOMPARE(procs::middleProcess(lowest, highest), middle);
}

// The continuous screen in shell mode over lots 1 to 2 puts processes 1–3 of T1 on the left and
// 4–6 on the right. Together the two sides, and the preview, hold every T1 coupon: 11 bundles × 6
// = 66.
void TestTicketPrint::continuousScreenSplitsByProcess()
{
    Tprintchuangciallfrm screen;
    screen.show();
    screen.shellButton()->setChecked(true);
    screen.orderBox()->setText(QStringLiteral("T1"));
    screen.fromBox()->setText(QStringLiteral("1"));
    screen.toBox()->setText(QStringLiteral("2"));
    screen.toEnter();
    const procs::PrintTables t = procs::continuousTables();
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM %1 WHERE workid > 3").arg(t.left))
                 .scalar()
                 .toInt(),
             0);
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM %1 WHERE workid <= 3").arg(t.right))
                 .scalar()
                 .toInt(),
             0);
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM %1").arg(t.left)).scalar().toInt() +
                 Query(QStringLiteral("SELECT count(*) FROM %1").arg(t.right)).scalar().toInt(),
             allCoupons(QStringLiteral("T1")));
    QCOMPARE(screen.previewGrid()->rowCount(), allCoupons(QStringLiteral("T1")));
}

// The lining range 1 to 9 previews 9 × 6 = 54 coupons. Excluding processes 5 to 8 removes 5 and 6
// from both tables, and the printout then holds 9 × 4 = 36 barcodes.
void TestTicketPrint::exclusionsLeaveThePreview()
{
    Tprintzhahaofrm screen;
    screen.show();
    screen.liningButton()->setChecked(true);
    screen.orderList()->setCurrentText(QStringLiteral("T1"));
    screen.fromBox()->setText(QStringLiteral("1"));
    screen.toBox()->setText(QStringLiteral("9"));
    screen.toEnter();
    QCOMPARE(screen.previewGrid()->rowCount(), 54);
    // FakeMessages is created before the exclusion steps so that the rejection of the non-numeric
    // bound "x" is recorded.
    FakeMessages boxes;
    screen.btnexcludeClick();
    QVERIFY(!screen.exclusionGroup()->isHidden());
    QVERIFY(!screen.addExclusion(QStringLiteral("5"), QStringLiteral("x")));
    QCOMPARE(boxes.last(), QStringLiteral("请输入数值类型"));
    QVERIFY(screen.addExclusion(QStringLiteral("5"), QStringLiteral("8")));
    screen.runExclusions();
    QVERIFY(screen.exclusionGroup()->isHidden());
    const procs::PrintTables t = procs::ticketTables();
    for (const QString& table : {t.left, t.right}) {
        QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM %1 WHERE workid >= 5").arg(table))
                     .scalar()
                     .toInt(),
                 0);
        // Rows for processes 1 to 4 must remain, so the exclusion did not empty a side.
        QVERIFY(Query(QStringLiteral("SELECT count(*) FROM %1").arg(table)).scalar().toInt() > 0);
    }
    QCOMPARE(screen.previewGrid()->rowCount(), 54);  // the preview is not refreshed
    // Printed: processes 1 … 4 only, each coupon once.
    Capture pages;
    screen.setPageStreamFactory(forwardTo(&pages));
    screen.btnprintClick();
    QCOMPARE(pages.barcodes().size(), 9 * 4);
    // With four processes a bundle fits on one page, so the page count equals the 5 left bundles.
    QCOMPARE(pages.pages.size(), 5);  // five bundles on the left, one page each
}

// Builds 5 screens × lining/shell × T1/T2 = 20 rows.
void TestTicketPrint::everyCouponOnceOnThePages_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("shell");
    QTest::addColumn<QString>("makeid");
    for (const char* screen : {"bundle", "bundle barcode", "lot", "lot barcode", "continuous"})
        for (bool shell : {false, true})
            for (const char* makeid : {"T1", "T2"})
                QTest::addRow("%s %s %s", screen, shell ? "shell" : "lining", makeid)
                    << QString::fromLatin1(screen) << shell << QString::fromLatin1(makeid);
}

// Every screen's print must carry each barcode of its selection exactly once. Both lists are
// sorted before comparison because print order differs by screen and mode.
void TestTicketPrint::everyCouponOnceOnThePages()
{
    QFETCH(QString, screen);
    QFETCH(bool, shell);
    QFETCH(QString, makeid);
    // The five screens are handled through the common TicketPrintScreen interface. The bundle
    // screens take the order from a combo box, the lot screens from a line edit.
    std::unique_ptr<TicketPrintScreen> s;
    if (screen == QLatin1String("bundle"))
        s = std::make_unique<Tprintzhahaofrm>();
    else if (screen == QLatin1String("bundle barcode"))
        s = std::make_unique<Tprintzhahaoafrm>();
    else if (screen == QLatin1String("lot"))
        s = std::make_unique<Tprintchuangcifrm>();
    else if (screen == QLatin1String("lot barcode"))
        s = std::make_unique<Tprintchuangcia>();
    else
        s = std::make_unique<Tprintchuangciallfrm>();
    s->show();
    (shell ? s->shellButton() : s->liningButton())->setChecked(true);
    if (s->orderList())
        s->orderList()->setCurrentText(makeid);
    else
        s->orderBox()->setText(makeid);
    s->fromBox()->setText(QStringLiteral("1"));
    s->toBox()->setText(screen.startsWith(QLatin1String("bundle")) ? QStringLiteral("99")
                                                                   : QStringLiteral("1"));
    // The second Enter checks that filling again replaces the selection; duplicated rows would
    // show as repeated barcodes in printed.
    s->toEnter();
    // Enter on the last field twice fills once more, never twice over.
    s->toEnter();
    const QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("tickets.pdf"));
    Capture pages;
    s->setPageStreamFactory(forwardTo(&pages));
    s->btnprintClick();
    QStringList printed = pages.barcodes();
    QStringList expected;
    // The bundle screens select bundles 1 … 99 (every lot), the others lot 1.
    Query q(QStringLiteral(
        "SELECT barcode FROM printout WHERE makeid=:m AND (bed=1 OR :all=1) ORDER BY barcode"));
    // :all is true for the bundle screens, whose range 1 … 99 covers every lot; the lot screens
    // ask for lot 1 only.
    q.bind(QStringLiteral(":m"), makeid)
        .bind(QStringLiteral(":all"), screen.startsWith(QLatin1String("bundle")))
        .exec();
    while (q.next()) expected << q.value(0).toString();
    printed.sort();
    QCOMPARE(printed, expected);
    // The PDF of the same selection has the same pages.
    QVERIFY(s->savePdf(pdf));
    // The size over 1000 bytes only confirms the PDF has content; the temporary directory is
    // removed when the test ends.
    QVERIFY(QFileInfo(pdf).size() > 1000);
}

// Printing goes to a PDF directory, and the printing flag set by the first print refuses a second
// one until a lot is accepted again.
void TestTicketPrint::flagRefusesASecondRun()
{
    QTemporaryDir dir;
    report::setPrintToPdfDir(dir.path());
    Tprintchuangcifrm screen;
    screen.show();
    screen.liningButton()->setChecked(true);
    screen.orderBox()->setText(QStringLiteral("T2"));
    screen.toBox()->setText(QStringLiteral("1"));
    screen.toEnter();
    FakeMessages boxes;
    screen.btnprintClick();
    QVERIFY(boxes.shown.isEmpty());
    // The flag stays set after a finished print, which is why the second click is refused.
    QVERIFY(screen.printing());
    screen.btnprintClick();
    QCOMPARE(boxes.last(), QStringLiteral("系统正在进行打印请稍后再执行此操作"));
    QCOMPARE(boxes.shown.last().caption, QStringLiteral("出错提示"));
    // Accepting a lot again lets it be printed once more.
    screen.toEnter();
    QVERIFY(!screen.printing());
    // Clearing the directory keeps later tests from writing PDFs there.
    report::setPrintToPdfDir(QString());
}

// Walks the lot screen through its checks in order: no mode chosen, unknown order, unknown lot (T1
// has only lots 1 and 2), printing an empty list, then a valid lot 2 with 2 bundles × 6 = 12 rows.
void TestTicketPrint::lotScreenMessages()
{
    Tprintchuangcia screen;
    screen.show();
    FakeMessages boxes;
    screen.orderBox()->setText(QStringLiteral("T1"));
    screen.orderEnter();
    QCOMPARE(boxes.last(), QStringLiteral("请先选择打印方式"));
    screen.liningButton()->setChecked(true);
    screen.orderBox()->setText(QStringLiteral("NONE"));
    screen.orderEnter();
    QCOMPARE(boxes.last(), QStringLiteral("此单号不存在请从新输入"));
    QCOMPARE(boxes.shown.last().caption, QStringLiteral("信息提示"));
    screen.orderBox()->setText(QStringLiteral("T1"));
    screen.orderEnter();
    screen.toBox()->setText(QStringLiteral("7"));
    screen.toEnter();
    QCOMPARE(boxes.last(), QStringLiteral("此床次不存在请从新输入"));
    QCOMPARE(screen.previewGrid()->rowCount(), 0);
    screen.btnprintClick();
    QCOMPARE(boxes.last(), QStringLiteral("当前记录为空，没有可以打印的数据"));
    screen.toBox()->setText(QStringLiteral("2"));
    screen.toEnter();
    QCOMPARE(screen.previewGrid()->rowCount(), 12);
}

void TestTicketPrint::lotScreenChecksTheOrderWithoutMode_data()
{
    QTest::addColumn<bool>("modeChosen");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QStringList>("said");
    const QString askMode = QStringLiteral("请先选择打印方式");
    const QString noOrder = QStringLiteral("此单号不存在请从新输入");
    QTest::newRow("no mode, order with coupons") << false << "T1" << QStringList{askMode};
    QTest::newRow("no mode, unknown order") << false << "NONE" << QStringList{askMode, noOrder};
    QTest::newRow("mode, order with coupons") << true << "T1" << QStringList();
    QTest::newRow("mode, unknown order") << true << "NONE" << QStringList{noOrder};
}

// Checks the messages from orderEnter alone. Boxes are cleared after ticking the mode and after
// typing the order, since either may already show one.
void TestTicketPrint::lotScreenChecksTheOrderWithoutMode()
{
    QFETCH(bool, modeChosen);
    QFETCH(QString, order);
    QFETCH(QStringList, said);
    Tprintchuangcifrm screen;
    screen.show();
    FakeMessages boxes;
    screen.liningButton()->setChecked(modeChosen);
    boxes.clear();
    screen.orderBox()->setText(order);
    boxes.clear();  // changing the order may ask for the mode already
    screen.orderEnter();
    QCOMPARE(boxes.texts(), said);
}

// Ticking segments makes print open the segment group instead of printing. A segment spanning
// processes 1 to 4 must show its name only on pages carrying those processes of lot 2's bundle 10.
void TestTicketPrint::segmentNamesOnTheTickets()
{
    Tprintchuangcifrm screen;
    screen.show();
    screen.liningButton()->setChecked(true);
    screen.orderBox()->setText(QStringLiteral("T1"));
    screen.toBox()->setText(QStringLiteral("2"));
    screen.toEnter();
    Capture pages;
    screen.setPageStreamFactory(forwardTo(&pages));
    screen.segmentCheck()->setChecked(true);
    screen.btnprintClick();
    QVERIFY(!screen.segmentGroup()->isHidden());
    FakeMessages boxes;
    QVERIFY(!screen.addSegment(QStringLiteral("a"), QStringLiteral("4"), QStringLiteral("前道")));
    QCOMPARE(boxes.last(), QStringLiteral("请输入数值类型"));
    QVERIFY(screen.addSegment(QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("前道")));
    screen.segmentPrintClick();
    QVERIFY(screen.segmentGroup()->isHidden());
    // Bundle 10 on the left: page 1 holds processes 1 … 4 (前道), page 2 processes 5 and 6 (none).
    QCOMPARE(pages.pages.size(), 2);
    // Counts visible text items equal to the segment name; hidden items are left out.
    auto segments = [](const report::Page& p) {
        QStringList shown;
        for (const report::Item& item : p.items)
            if (item.kind == report::Item::Text && item.text == QStringLiteral("前道") &&
                !item.hidden)
                shown << item.text;
        return shown.size();
    };
    QCOMPARE(segments(pages.pages[0]), 2);  // both segment fields
    QCOMPARE(segments(pages.pages[1]), 0);
}

// Bundle 2 of T2 gets a label, and shell mode's one bundle per page puts it on page index 1, where
// it replaces the number on the stubs and coupons.
void TestTicketPrint::bundleLabelReplacesTheNumber()
{
    Query(QStringLiteral("UPDATE printout SET chbed='A-7' WHERE makeid='T2' AND zhahao=2")).exec();
    Tprintchuangcifrm screen;
    screen.show();
    screen.shellButton()->setChecked(true);
    screen.orderBox()->setText(QStringLiteral("T2"));
    screen.toBox()->setText(QStringLiteral("1"));
    screen.toEnter();
    Capture pages;
    screen.setPageStreamFactory(forwardTo(&pages));
    screen.btnprintClick();
    QCOMPARE(pages.pages.size(), 4);  // one bundle a page in shell mode
    const QStringList second = pages.pages[1].texts();
    // Two stubs and three coupons carry the label (a filler shows "0").
    QCOMPARE(second.count(QStringLiteral("A-7")), 2 + 3);
}

// Laser lines pair two bundles of the same process. Four bundles give two lines per process,
// ordered 1+2 then 3+4.
void TestTicketPrint::laserSheetPairsOneProcess()
{
    Connection& c = Connection::main();
    // Lot 1 of T2: four bundles, three processes: two lines per process.
    const QList<procs::LaserLine> lines = procs::SP_caiprint(c, 1, QStringLiteral("T2"), 1);
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0].workid, 1);
    QCOMPARE(lines[0].zhahao, QStringLiteral("1"));
    QCOMPARE(lines[0].zhahaob, QStringLiteral("2"));
    QCOMPARE(lines[1].zhahao, QStringLiteral("3"));
    QCOMPARE(lines[1].zhahaob, QStringLiteral("4"));
    // Bundles 1 … 3 of T2 (flat 2): an odd count leaves the last coupon of a process alone.
    const QList<procs::LaserLine> odd = procs::SP_caiprint(c, 2, QStringLiteral("T2"), 1, 3);
    QCOMPARE(odd.size(), 6);
    QVERIFY(odd[1].zhahaob.isEmpty() && odd[1].barcodeb.isEmpty());
    int barcodes = 0;
    const report::Document doc = tickets::laserSheet(odd, tickets::kLaserLengths[0]);
    for (const report::Page& p : doc.pages)
        for (const report::Item& item : p.items) barcodes += item.kind == report::Item::Barcode;
    // 3 bundles × 3 processes = 9 barcodes, so a half-empty line prints only one.
    QCOMPARE(barcodes, 9);
    // Lines per page for sheet lengths 210, 262 and 312 mm must be 15, 20 and 24.
    QCOMPARE(tickets::laserLinesPerPage(210), 15);
    QCOMPARE(tickets::laserLinesPerPage(262), 20);
    QCOMPARE(tickets::laserLinesPerPage(312), 24);
    QCOMPARE(doc.paperMm, QSizeF(210, 210));
}

// With a PDF directory set, each print job writes one file.
void TestTicketPrint::printToPdfDirGetsOneFilePerPage()
{
    QTemporaryDir dir;
    report::setPrintToPdfDir(dir.path());
    // The scoped FakeMessages below stops capturing at the closing brace, before the real run.
    Tprintzhahaoafrm screen;
    screen.show();
    {
        // Choosing an order before a mode is a mistake the screen points out.
        FakeMessages boxes;
        screen.orderList()->setCurrentText(QStringLiteral("T1"));
        QCOMPARE(boxes.last(), QStringLiteral("请选择打印方式"));
        QCOMPARE(boxes.shown.last().caption, QStringLiteral("出错提示"));
    }
    screen.liningButton()->setChecked(true);
    screen.orderList()->setCurrentText(QStringLiteral("T2"));
    screen.fromBox()->setText(QStringLiteral("1"));
    screen.toBox()->setText(QStringLiteral("4"));
    screen.toEnter();
    // T2 lots 1 to 4 hold bundles 1, 2 on the left and 3, 4 on the right, three coupons each, so
    // each side fits one page.
    screen.btnprintClick();
    // Reset before counting so no later print writes into this directory.
    report::setPrintToPdfDir(QString());
    // Bundles 1, 2 left and 3, 4 right, three coupons each: two pages, two print jobs.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}).size(), 2);
}

// QTEST_MAIN supplies main with the application object, and the moc include is needed because the
// Q_OBJECT class sits in this .cpp.
QTEST_MAIN(TestTicketPrint)
#include "tst_ticketprint.moc"
