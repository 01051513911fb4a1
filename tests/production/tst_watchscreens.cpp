// The monitoring screens on a small factory: 生产监控 (orders of a period by stage, the banded
// heading, the footer sums, the filter, the chart, the spreadsheet file and the print), 色码统计
// (one lot or all, the lot list, the chart, the print in bands of columns) and 裁床分析报表
// (lots and their bundles with their sums, an order shown from another screen).

#include "../common/xlsxreadback.h"
#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/listreport.h"
#include "common/screenkit.h"
#include "common/screenregistry.h"
#include "common/screensize.h"
#include "production/bandheader.h"
#include "production/caichuangfx.h"
#include "production/chart.h"
#include "production/frmwatch.h"
#include "production/productionscreens.h"
#include "production/reportparts.h"
#include "production/sematj.h"
#include "production/summedgrid.h"
#include "server/progressprocs.h"
#include "support/fakemessages.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <memory>

using db::Query;
using production::SummedGrid;
using production::Tcaichuangfxfrm;
using production::Tfrmwatch;
using production::Tsematj;

namespace {

using testseed::insert;

// Inserts the customer by name and returns the id the database gave it, found again by that same
// name, so the fixture's customer names must differ from each other.
QVariant customer(const char* name)
{
    insert(QStringLiteral("customer"), {QStringLiteral("customer")}, {QString::fromUtf8(name)});
    return Query(QStringLiteral("SELECT custid FROM customer WHERE customer = :c"))
        .bind(QStringLiteral(":c"), QString::fromUtf8(name))
        .scalar();
}

// The day gets a fixed 08:30 time, so the stored makedate has a time part; a default custid is a
// null QVariant, which leaves C1 and C2 without a customer.
void order(const char* makeid, const char* name, int total, const char* day,
           const QVariant& custid = {})
{
    insert(QStringLiteral("zhdan"),
           {QStringLiteral("makeid"), QStringLiteral("makeidname"), QStringLiteral("makeidtotal"),
            QStringLiteral("makedate"), QStringLiteral("custid")},
           {QString::fromUtf8(makeid), QString::fromUtf8(name), total,
            QString::fromLatin1(day) + QStringLiteral(" 08:30:00"), custid});
}

// Adds one process (workid) of an order with its planned total; the watch screen's stages and the
// colour chart's last process come from these rows.
void process(const char* makeid, int workid, const char* name, int total)
{
    insert(QStringLiteral("workname"),
           {QStringLiteral("makeid"), QStringLiteral("workid"), QStringLiteral("workname"),
            QStringLiteral("maketotal")},
           {QString::fromUtf8(makeid), workid, QString::fromUtf8(name), total});
}

// A collected record; barcode empty for one keyed by hand.
void record(const char* makeid, int workid, int amount, const char* barcode = "")
{
    // Every record is dated 2026-05-12 and keyed to worker 1001; `*barcode` tests the first
    // character, so the default "" stores a null barcode rather than an empty string.
    insert(QStringLiteral("countmakeid"),
           {QStringLiteral("personnelid"), QStringLiteral("makeid"), QStringLiteral("workid"),
            QStringLiteral("amount"), QStringLiteral("makedate"), QStringLiteral("barcode")},
           {QStringLiteral("1001"), QString::fromUtf8(makeid), workid, amount,
            QStringLiteral("2026-05-12"),
            *barcode ? QVariant(QString::fromLatin1(barcode)) : QVariant()});
}

// A cut bundle, keyed by order, bed (the lot) and zhahao; its amount feeds the cut figures and the
// lot sums.
void bundle(const char* makeid, int bed, int zhahao, const char* colour, const QString& size,
            int amount)
{
    insert(QStringLiteral("printmakeid"),
           {QStringLiteral("makeid"), QStringLiteral("bed"), QStringLiteral("zhahao"),
            QStringLiteral("color"), QStringLiteral("sizename"), QStringLiteral("amount")},
           {QString::fromUtf8(makeid), bed, zhahao, QString::fromUtf8(colour), size, amount});
}

// The coupon of a bundle's process, collected in full or in part by its barcode.
void collected(const char* makeid, int bed, int zhahao, int workid, const char* barcode,
               const char* colour, const char* size, int amount, int pieces)
{
    // The coupon's amount is the bundle's size, while the record that follows holds the pieces
    // actually collected, so they may differ: C000003 has 5 on the coupon and 3 collected.
    insert(QStringLiteral("printout"),
           {QStringLiteral("makeid"), QStringLiteral("bed"), QStringLiteral("zhahao"),
            QStringLiteral("workid"), QStringLiteral("barcode"), QStringLiteral("color"),
            QStringLiteral("sizename"), QStringLiteral("amount")},
           {QString::fromUtf8(makeid), bed, zhahao, workid, QString::fromLatin1(barcode),
            QString::fromUtf8(colour), QString::fromLatin1(size), amount});
    record(makeid, workid, pieces, barcode);
}

// W1 and W2 in May 2026, W0 in April. C1: two lots, the size XL in the second only, some pieces
// of the last process collected by coupon and some keyed by hand. C2: one colour in twenty sizes.
void fixture()
{
    // Both names use the same two characters in swapped order, so the filter row for 联华 shows that
    // a substring match picks W2 alone.
    const QVariant hualian = customer("华联");
    const QVariant lianhua = customer("联华");

    // W1: cut 90 of 100, sewn 80, inspected 60, nothing packed.
    order("W1", "风衣", 100, "2026-05-03", hualian);
    // W1's workids run 1 to 4, and 包装 (4) is the last process.
    process("W1", 1, "裁片", 100);
    process("W1", 2, "上领", 100);
    process("W1", 3, "查衫", 100);
    process("W1", 4, "包装", 100);
    // Both bundles add up to the 90 cut (50 + 40) that CCrew expects.
    bundle("W1", 1, 1, "红", QStringLiteral("M"), 50);
    bundle("W1", 1, 2, "红", QStringLiteral("L"), 40);
    // Hand-keyed records with no barcode: 80 sewn under workid 2 and 60 inspected under workid 3.
    record("W1", 2, 80);
    record("W1", 3, 60);
    // W2: cut and sewn 50 of 50; no inspection process, so inspection passes on 50; 20 packed.
    order("W2", "西裤", 50, "2026-05-10", lianhua);
    process("W2", 1, "上腰", 50);
    process("W2", 2, "包装", 50);
    bundle("W2", 1, 1, "黑", QStringLiteral("M"), 50);
    record("W2", 1, 50);
    record("W2", 2, 20);
    // W0 is dated in April and has no processes; it only shows that the May period leaves it out,
    // and it gives analysisLotsAndBundles an order with no lots.
    order("W0", "夹克", 30, "2026-04-20", hualian);

    // The sizes go in as M, L, XL, which is the column order the colour tests expect.
    for (const char* size : {"M", "L", "XL"})
        insert(QStringLiteral("ma"), {QStringLiteral("ma")}, {QString::fromLatin1(size)});
    // C1 and C2 are dated in April, so they never appear in the watch screen's May rows.
    order("C1", "衬衫", 40, "2026-04-02");
    process("C1", 1, "上领", 40);
    process("C1", 2, "包装", 40);
    // Lot 2 first and the bundles out of order: the lists sort them.
    bundle("C1", 2, 5, "红", QStringLiteral("XL"), 4);
    bundle("C1", 2, 4, "红", QStringLiteral("M"), 6);
    bundle("C1", 1, 3, "蓝", QStringLiteral("M"), 5);
    bundle("C1", 1, 1, "红", QStringLiteral("M"), 10);
    bundle("C1", 1, 2, "红", QStringLiteral("L"), 8);
    // Collected on workid 2, C1's last process: M finishes 10 + 3 = 13 in lot 1 and 13 + 6 = 19
    // across all lots, which are the chart's expected figures.
    collected("C1", 1, 1, 2, "C000001", "红", "M", 10, 10);
    collected("C1", 1, 3, 2, "C000003", "蓝", "M", 5, 3);
    collected("C1", 2, 4, 2, "C000004", "红", "M", 6, 6);
    // If this coupon counted, size L would show 8 finished; the chart tests expect 0.
    collected("C1", 1, 2, 1, "C000102", "红", "L", 8, 8);  // not the last process
    // If these 99 pieces counted, the finished figures would exceed 13 and 19; the chart tests
    // show they are left out.
    record("C1", 2, 99);                                   // by hand: no colour, no size

    // Twenty one-piece sizes plus the colour and total columns make the colour table 22 columns
    // wide, enough to force the print into two bands.
    order("C2", "T恤", 20, "2026-04-02");
    // Zero-padding gives "Z01" to "Z20", so sorting by text matches sorting by number (s = 3 gives
    // "Z03", not "Z3").
    for (int s = 1; s <= 20; ++s)
        bundle("C2", 1, s, "白", QStringLiteral("Z%1").arg(s, 2, 10, QLatin1Char('0')), 1);
}

// Each row becomes its cells joined by single spaces, so an empty cell shows up as a doubled space
// in the expected strings.
QStringList rowTexts(const QAbstractItemModel* model)
{
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

// Reads only the grid's body rows; the footer sums are read separately by footerTexts.
QStringList rowTexts(const SummedGrid* grid)
{
    return rowTexts(grid->grid()->model());
}

// One text per declared column, including the empty ones, e.g. {"合计", "", "33"} for the lot list.
QStringList footerTexts(const SummedGrid* grid)
{
    QStringList texts;
    for (int c = 0; c < grid->columns().size(); ++c) texts << grid->footerText(c);
    return texts;
}

// Any text that is not a number converts to 0.
QList<double> numbers(const QStringList& texts)
{
    QList<double> list;
    for (const QString& t : texts) list << t.toDouble();
    return list;
}

// Joins the texts of all pages in page order, so a check finds a caption wherever the print put
// it.
QStringList allTexts(const report::Document& doc)
{
    QStringList texts;
    for (const report::Page& page : doc.pages) texts << page.texts();
    return texts;
}

// Key clicks and focus changes need an active window; the result is false if the window never
// becomes active, and the caller verifies it.
bool activate(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

}  // namespace

class TestWatchScreens : public QObject {
    Q_OBJECT

private slots:
    // Global data: every test function runs once for each row addEngineRows adds.
    void initTestCase_data() { testdb::addEngineRows(); }
    // Registered once before all tests; screensAreRegistered and the registry-open test depend on
    // it.
    void initTestCase() { production::registerWatchScreens(); }
    void init();

    void screensAreRegistered();
    void screensShowEveryColumn_data();
    void screensShowEveryColumn();

    void watchRowsAndSums_data();
    void watchRowsAndSums();
    void watchHeadingBandsTheStages();
    void watchFilter_data();
    void watchFilter();
    void watchChartFollowsSelectionAndFilter();
    void watchExportFile_data();
    void watchExportFile();
    void watchPrintCarriesTheChart();

    void coloursOfOneLotOrAll_data();
    void coloursOfOneLotOrAll();
    void coloursNeedOrderAndLot_data();
    void coloursNeedOrderAndLot();
    void coloursLotListRefilledOnLeavingTheOrder();
    void coloursChartFollowsSelection_data();
    void coloursChartFollowsSelection();
    void coloursPrintKeepsEveryColumn_data();
    void coloursPrintKeepsEveryColumn();

    void analysisOrderHeader_data();
    void analysisOrderHeader();
    void analysisLotsAndBundles();
    void analysisLotWithoutBundles();
    void analysisShownFromAnotherScreen();
    void analysisPrintsBothLists();

private:
    // Returns the watch screen already queried for May 2026, with an optional filter.
    std::unique_ptr<Tfrmwatch> queriedWatch(const QString& filter = QString());
    // Returns the colour screen for the given order and lot, already queried.
    std::unique_ptr<Tsematj> queriedColours(const QString& makeid, const QString& lot);
};

// Runs before every test and every data row: a fresh database with the fixture, so changes such as
// analysisLotWithoutBundles's DELETE do not leak into other tests.
void TestWatchScreens::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
    fixture();
}

// The period 2026-05-01 to 2026-05-31 takes in W1 (May 3) and W2 (May 10) and leaves out W0 and
// the April C orders.
std::unique_ptr<Tfrmwatch> TestWatchScreens::queriedWatch(const QString& filter)
{
    auto screen = std::make_unique<Tfrmwatch>();
    screen->fromBox()->setDate(QDate(2026, 5, 1));
    screen->toBox()->setDate(QDate(2026, 5, 31));
    // The filter is set before query(), since the query reads it.
    screen->filterBox()->setText(filter);
    screen->query();
    return screen;
}

// refillLots runs before the lot is picked, because until then the lot list holds only the
// all-lots item.
std::unique_ptr<Tsematj> TestWatchScreens::queriedColours(const QString& makeid, const QString& lot)
{
    auto screen = std::make_unique<Tsematj>();
    screen->makeidBox()->setText(makeid);
    screen->refillLots();
    screen->bedBox()->setCurrentText(lot);
    screen->query();
    return screen;
}

void TestWatchScreens::screensAreRegistered()
{
    // Forms are registered under their class names.
    for (const char* form : {"Tfrmwatch", "Tsematj", "Tcaichuangfxfrm"})
        QVERIFY2(screens::isRegistered(QString::fromLatin1(form)), form);
    // Looked up by object name, without the T prefix; the colour screen opens modal.
    QCOMPARE(screens::entryForForm(QStringLiteral("sematj"))->mode, OpenMode::Modal);
    // The period starts as the accounting period.
    Tfrmwatch screen;
    // A new watch screen's dates start out as the accounting period's start and end.
    const Period period = AccountingPeriod();
    QCOMPARE(screen.fromBox()->date(), period.start);
    QCOMPARE(screen.toBox()->date(), period.end);
}

void TestWatchScreens::screensShowEveryColumn_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("生产监控") << QStringLiteral("frmwatch");
    QTest::newRow("色码统计") << QStringLiteral("sematj");
    QTest::newRow("裁床分析报表") << QStringLiteral("caichuangfxfrm");
}

void TestWatchScreens::screensShowEveryColumn()
{
    QFETCH(QString, form);
    // Each screen is set up as a real user would have it, so its grids hold data when the widths
    // are measured.
    std::unique_ptr<QWidget> screen;
    if (form == QLatin1String("frmwatch"))
        screen = queriedWatch();
    else if (form == QLatin1String("sematj"))
        screen = queriedColours(QStringLiteral("C1"), Tsematj::allLots());
    else
        screen = std::make_unique<Tcaichuangfxfrm>();
    // The analysis screen needs an order shown first, or its grids would be empty.
    if (auto* analysis = qobject_cast<Tcaichuangfxfrm*>(screen.get()))
        analysis->showOrder(QStringLiteral("C1"));
    QCOMPARE(screen->objectName(), form);
    // Opened as the registry opens it, on a wide display, its grids show all their columns.
    screen->resize(screens::openingSize(screen.get(), QSize(1800, 1000)));
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    screens::widenForGrids(screen.get(), screen.get(), 1800);
    QCOMPARE(screens::gridShortfall(screen.get()), 0);
    QVERIFY(screen->width() <= 1800);
}

void TestWatchScreens::watchRowsAndSums_data()
{
    QTest::addColumn<QString>("field");
    // Each data row is one field: its cell for W1, its cell for W2, then its footer text.
    QTest::addColumn<QStringList>("cells");  // W1, W2, footer
    const auto row = [](const char* field, QStringList cells) {
        QTest::newRow(field) << QString::fromLatin1(field) << cells;
    };
    // The footer puts 合计 in the order column; text columns and percentage columns have empty
    // footers.
    row("makeid", {"W1", "W2", "合计"});
    row("customer", {"华联", "联华", ""});
    row("orderdate", {"2026-05-03", "2026-05-10", ""});
    row("amount", {"100", "50", "150"});
    row("CCrew", {"90", "50", "140"});
    // The balance is the amount less the done count: 100 − 90 = 10 for W1 and 50 − 50 = 0 for W2.
    row("CBalance", {"10", "0", "10"});
    // The percentage is done over amount with one decimal: 90 / 100 gives 90.0.
    row("CB", {"90.0", "100.0", ""});
    row("Soutput", {"0", "0", ""});
    row("SCrew", {"80", "50", "130"});
    row("SBalance", {"20", "0", "20"});
    row("Sout", {"80", "50", "130"});
    row("Loutput", {"0", "0", ""});
    // W2 has no inspection process, so its inspected count takes the 50 sewn, as the fixture
    // notes.
    row("LCrew", {"60", "50", "110"});
    row("LB", {"60.0", "100.0", ""});
    row("PCrew", {"0", "20", "20"});
    // Packing's balance: 100 − 0 = 100 and 50 − 20 = 30, footer 130.
    row("PBalance", {"100", "30", "130"});
    row("PB", {"0.0", "40.0", ""});
    row("pout", {"0", "20", "20"});
}

void TestWatchScreens::watchRowsAndSums()
{
    QFETCH(QString, field);
    QFETCH(QStringList, cells);
    const auto screen = queriedWatch();
    // Only W1 and W2; W0 is before the period.
    QCOMPARE(screen->rowCount(), 2);  // W0 lies before the period
    QCOMPARE(
        (QStringList{screen->text(0, field), screen->text(1, field), screen->footerText(field)}),
        cells);
}

void TestWatchScreens::watchHeadingBandsTheStages()
{
    // Needs no query, since the heading is fixed.
    Tfrmwatch screen;
    const production::BandHeader* header = screen.bandHeader();
    QCOMPARE(screen.grid()->horizontalHeader(), header);
    const QAbstractItemModel* model = screen.grid()->model();
    QStringList heading;
    for (int c = 0; c < model->columnCount(); ++c) {
        // Hidden columns are skipped, so the expected heading lacks the one hidden stage column.
        if (screen.grid()->isColumnHidden(c)) continue;
        // An empty band prints the caption alone, as for the first three columns.
        const QString band = header->bandOf(c);
        heading << (band.isEmpty() ? QString() : band + QLatin1Char('/')) +
                       model->headerData(c, Qt::Horizontal).toString();
    }
    QCOMPARE(heading.join(QLatin1Char(' ')),
             QStringLiteral("订单号 订单名称 客户名称 属性/下单日期 属性/数量 "
                            "裁床/完成数量 裁床/差异件数 裁床/％ 裁床/输出数量 "
                            "车间/外发数量 车间/完成件数 车间/差异件数 车间/％ 车间/输出数量 "
                            "查衫/外发数量 查衫/完成件数 查衫/差异件数 查衫/％ "
                            "包装/完成件数 包装/差异件数 包装/％ 包装/输出总数"));
    // The hidden column is hidden in the footer too, which keeps the grid's widths.
    for (int c = 0; c < model->columnCount(); ++c)
        QCOMPARE(screen.footer()->isColumnHidden(c), screen.grid()->isColumnHidden(c));
    // The banded header must stand taller than a plain horizontal QHeaderView.
    QVERIFY(header->sizeHint().height() > QHeaderView(Qt::Horizontal).sizeHint().height());
}

void TestWatchScreens::watchFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("orders");
    QTest::newRow("order number") << QStringLiteral("W1") << QStringList{"W1"};
    QTest::newRow("letter case ignored") << QStringLiteral("w1") << QStringList{"W1"};
    QTest::newRow("customer") << QStringLiteral("联华") << QStringList{"W2"};
    QTest::newRow("part of both") << QStringLiteral("W") << QStringList{"W1", "W2"};
    // A filter holding a quote must simply match nothing.
    QTest::newRow("none") << QStringLiteral("X'") << QStringList{};
}

// Besides the rows kept, the amount footer must equal the sum of just those rows; with none it is
// "0".
void TestWatchScreens::watchFilter()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, orders);
    const auto screen = queriedWatch(filter);
    QStringList shown;
    qint64 amount = 0;
    for (int r = 0; r < screen->rowCount(); ++r) {
        shown << screen->text(r, QStringLiteral("makeid"));
        amount += screen->value(r, QStringLiteral("amount")).toLongLong();
    }
    QCOMPARE(shown, orders);
    QCOMPARE(screen->footerText(QStringLiteral("amount")), QString::number(amount));
}

void TestWatchScreens::watchChartFollowsSelectionAndFilter()
{
    // The done-count fields for the four stages, in the chart's category order.
    const QStringList done{"CCrew", "SCrew", "LCrew", "PCrew"};
    // The chart's figures of the given rows, read from the grid.
    const auto figures = [&](const Tfrmwatch& s, const QList<int>& rows) {
        QList<double> pieces(4, 0), ordered(4, 0);
        for (int r : rows)
            for (int i = 0; i < 4; ++i) {
                pieces[i] += s.value(r, done[i]).toDouble();
                ordered[i] += s.value(r, QStringLiteral("amount")).toDouble();
            }
        return QList<QList<double>>{pieces, ordered};
    };
    const auto shown = [](const Tfrmwatch& s) {
        return QList<QList<double>>{production::barValues(s.chart(), 0),
                                    production::barValues(s.chart(), 1)};
    };

    auto screen = queriedWatch();
    QCOMPARE(production::barCategories(screen->chart()),
             (QStringList{"裁床", "车间", "查衫", "包装"}));
    // Nothing selected: all rows.
    QCOMPARE(shown(*screen), figures(*screen, {0, 1}));
    // All rows: 90 + 50 = 140 cut, 80 + 50 = 130 sewn, 60 + 50 = 110 inspected, 0 + 20 = 20
    // packed.
    QCOMPARE(shown(*screen).first(), (QList<double>{140, 130, 110, 20}));
    // One order selected: that order.
    screen->grid()->selectRow(1);
    QCOMPARE(shown(*screen), figures(*screen, {1}));
    // The ordered series of W2 alone is 50 at each stage.
    QCOMPARE(shown(*screen).last(), (QList<double>{50, 50, 50, 50}));
    // Several selected: their sum.
    screen->grid()->selectAll();
    QCOMPARE(shown(*screen), figures(*screen, {0, 1}));
    // Filtered: the rows left.
    screen->filterBox()->setText(QStringLiteral("W1"));
    screen->query();
    QCOMPARE(shown(*screen), figures(*screen, {0}));
    QCOMPARE(shown(*screen).first(), (QList<double>{90, 80, 60, 0}));
    // No rows: no bars.
    screen->filterBox()->setText(QStringLiteral("none"));
    screen->query();
    // With no rows the chart has no categories at all, not four zero bars.
    QVERIFY(production::barCategories(screen->chart()).isEmpty());
}

void TestWatchScreens::watchExportFile_data()
{
    // An empty answer stands for a cancelled save dialog, so nothing is written.
    QTest::addColumn<QString>("answer");  // the save dialog's
    QTest::addColumn<QString>("written");
    QTest::newRow("name without extension")
        << QStringLiteral("watch") << QStringLiteral("watch.xlsx");
    QTest::newRow("name with extension")
        << QStringLiteral("list.xlsx") << QStringLiteral("list.xlsx");
    QTest::newRow("cancelled") << QString() << QString();
}

void TestWatchScreens::watchExportFile()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);
    const QDir dir(testdb::scratchDir());
    const QString path = written.isEmpty() ? QString() : dir.filePath(written);
    // Removes any file left by an earlier run, so the read-back sees this run's file.
    if (!path.isEmpty()) QFile::remove(path);
    const auto screen = queriedWatch();
    RecordingDesktop desktop;
    // RecordingDesktop answers the save dialog with this path and records the name suggestions and
    // any files opened.
    desktop.saveAs = answer.isEmpty() ? QString() : dir.filePath(answer);
    FakeMessages boxes;
    screen->button(ListScreen::Role::Export)->click();
    // The export button keeps its caption after the click.
    QCOMPARE(screen->button(ListScreen::Role::Export)->text(), QStringLiteral("导入EXL"));
    // Exactly one file name is offered, and the written file is not opened.
    QCOMPARE(desktop.suggested.size(), 1);
    QVERIFY(desktop.opened.isEmpty());
    if (written.isEmpty()) {
        // A cancelled save shows no message.
        QVERIFY(boxes.shown.isEmpty());
        return;
    }
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown.first().caption, QStringLiteral("系统信息"));
    QCOMPARE(boxes.shown.first().icon, msg::Icon::Information);
    // The message quotes the path in native separators.
    QCOMPARE(boxes.last(), QStringLiteral("当前报表路径为\"") + QDir::toNativeSeparators(path) +
                               QStringLiteral("\"文件！"));
    const XlsxReadback book(path);
    QVERIFY2(book.ok(), qPrintable(book.error()));
    // The file's heading joins band and caption with no separator, e.g. 裁床 + 完成数量.
    QCOMPARE(book.row(1).mid(0, 10),
             (QStringList{"订单号", "订单名称", "客户名称", "下单日期", "数量", "裁床完成数量",
                          "裁床差异件数", "裁床％", "裁床输出数量", "车间外发数量"}));
    // Twenty-two columns: the hidden stage column is not exported.
    QCOMPARE(book.row(1).size(), 22);  // the hidden column stays out
    QVERIFY(!book.row(1).contains(QStringLiteral("查衫输出数量")));
    QCOMPARE(book.row(1).last(), QStringLiteral("包装输出总数"));
    QCOMPARE(book.row(2).mid(0, 3), (QStringList{"W1", "风衣", "华联"}));
    // Amounts are stored as numbers, not text: E2 is W1's amount of 100 and F3 is W2's cut of 50.
    QCOMPARE(book.cell(QStringLiteral("E2")).type, QStringLiteral("n"));
    QCOMPARE(book.cell(QStringLiteral("E2")).number, 100.0);
    QCOMPARE(book.cell(QStringLiteral("F3")).number, 50.0);
    // A heading and two orders; the footer sums are not exported.
    QCOMPARE(book.lastRow(), 3);
}

void TestWatchScreens::watchPrintCarriesTheChart()
{
    const auto screen = queriedWatch();
    // The print uses shorter captions than the grid, e.g. 裁床完成.
    const report::ListReport r = screen->listReport();
    QCOMPARE(r.title, QStringLiteral("生产监控报表"));
    QVERIFY(r.landscape);
    QVERIFY(!r.chart.isNull());
    // Also 22 here, with the same hidden column left out.
    QCOMPARE(r.columns.size(), 22);  // the hidden column stays out
    QCOMPARE(r.columns.at(5).caption, QStringLiteral("裁床完成"));
    QCOMPARE(r.columns.at(14).caption, QStringLiteral("查衫外发"));
    QCOMPARE(r.columns.at(18).caption, QStringLiteral("包装完成"));
    // The orders, then the footer's sums under their columns.
    QCOMPARE(r.rows.size(), 3);
    QCOMPARE(r.rows.at(1).mid(0, 6), (QStringList{"W2", "西裤", "联华", "2026-05-10", "50", "50"}));
    QStringList sums;
    // The 22 printed fields in column order; each footer text must sit under its column in the
    // last row.
    for (const char* field :
         {"makeid",   "makeidname", "customer", "orderdate", "amount", "CCrew", "CBalance", "CB",
          "Cout",     "Soutput",    "SCrew",    "SBalance",  "SB",     "Sout",  "Loutput",  "LCrew",
          "LBalance", "LB",         "PCrew",    "PBalance",  "PB",     "pout"})
        sums << screen->footerText(QString::fromLatin1(field));
    QCOMPARE(r.rows.last(), sums);
    QCOMPARE(r.rows.last().at(4), QStringLiteral("150"));
    // The summary counts the orders printed, 2.
    QCOMPARE(r.summary, QStringLiteral("共 2 张订单"));

    // Printed in two bands of columns, the order's number and name heading both; every column
    // and every figure once.
    const QList<report::ListReport> bands = screen->printReports();
    QCOMPARE(bands.size(), 2);
    QStringList captions;
    QList<QStringList> cells(r.rows.size());
    for (int b = 0; b < bands.size(); ++b) {
        QCOMPARE(bands[b].columns.at(0).caption, QStringLiteral("订单号"));
        QCOMPARE(bands[b].columns.at(1).caption, QStringLiteral("订单名称"));
        QCOMPARE(bands[b].rows.size(), r.rows.size());
        for (int c = b == 0 ? 0 : 2; c < bands[b].columns.size(); ++c) {
            captions << bands[b].columns[c].caption;
            for (int row = 0; row < r.rows.size(); ++row) cells[row] << bands[b].rows[row][c];
        }
    }
    // The first band holds columns 0 to 13 (14 columns); the second holds the two repeated columns
    // plus the last 8, so 14 + 8 = 22.
    QCOMPARE(bands.first().columns.last().caption, QStringLiteral("车间输出"));
    QCOMPARE(bands.last().columns.at(2).caption, QStringLiteral("查衫外发"));
    QStringList whole;
    for (const report::ListColumn& column : r.columns) whole << column.caption;
    QCOMPARE(captions, whole);
    QCOMPARE(cells, r.rows);
    // The chart is on the first band and the summary on the last.
    QVERIFY(!bands.first().chart.isNull());
    QCOMPARE(bands.last().summary, r.summary);
    // Joined into one document, the chart image is on page 1 and the page count runs across both
    // bands.
    const report::Document doc = production::joinedReports(bands);
    bool image = false;
    for (const report::Item& item : doc.pages.first().items)
        image = image || item.kind == report::Item::Image;
    QVERIFY(image);
    QCOMPARE(doc.pages.size(), 2);
    QVERIFY(doc.pages.last().texts().contains(QStringLiteral("包装完成")));
    QVERIFY(doc.pages.last().texts().contains(QStringLiteral("第 2 页 / 共 2 页")));
}

void TestWatchScreens::coloursOfOneLotOrAll_data()
{
    QTest::addColumn<QString>("lot");
    QTest::addColumn<QStringList>("rows");  // the heading first
    // Lot 1: red 10 M + 8 L = 18, blue 5 M; the totals row sums each column, 15 8 23.
    QTest::newRow("lot 1") << QStringLiteral("1")
                           << QStringList{"颜色 M L 合计", "红 10 8 18", "蓝 5 0 5",
                                          "合计 15 8 23"};
    // Only sizes present in the lot become columns, so lot 2 shows M and XL but not L.
    QTest::newRow("lot 2") << QStringLiteral("2")
                           << QStringList{"颜色 M XL 合计", "红 6 4 10", "合计 6 4 10"};
    QTest::newRow("all lots") << Tsematj::allLots()
                              << QStringList{"颜色 M L XL 合计", "红 16 8 4 28", "蓝 5 0 0 5",
                                             "合计 21 8 4 33"};
    // An unknown lot leaves the model without columns or rows, so the joined heading is the single
    // empty string.
    QTest::newRow("a lot without bundles") << QStringLiteral("9") << QStringList{""};
}

void TestWatchScreens::coloursOfOneLotOrAll()
{
    QFETCH(QString, lot);
    QFETCH(QStringList, rows);
    // The spaces around C1 show that the order number is trimmed.
    const auto screen = queriedColours(QStringLiteral(" C1 "), lot);
    QStringList heading;
    for (int c = 0; c < screen->model()->columnCount(); ++c)
        heading << screen->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(QStringList{heading.join(QLatin1Char(' '))} + rowTexts(screen->model()), rows);
}

void TestWatchScreens::coloursNeedOrderAndLot_data()
{
    QTest::addColumn<QString>("makeid");
    QTest::addColumn<QString>("lot");
    QTest::newRow("no order") << QString() << Tsematj::allLots();
    QTest::newRow("no lot") << QStringLiteral("C1") << QString();
    // Blanks count as empty for both the order and the lot.
    QTest::newRow("blanks only") << QStringLiteral("  ") << QStringLiteral(" ");
}

void TestWatchScreens::coloursNeedOrderAndLot()
{
    QFETCH(QString, makeid);
    QFETCH(QString, lot);
    // A valid query first, so there is a result that must survive the refused one.
    auto screen = queriedColours(QStringLiteral("C1"), QStringLiteral("1"));
    const QStringList before = rowTexts(screen->model());
    QVERIFY(!before.isEmpty());
    screen->makeidBox()->setText(makeid);
    screen->bedBox()->setCurrentText(lot);
    // The button is found by its caption, which has two spaces.
    screen->button(QStringLiteral("查  询"))->click();
    // Nothing happened: the last result stays.
    QCOMPARE(rowTexts(screen->model()), before);
}

void TestWatchScreens::coloursLotListRefilledOnLeavingTheOrder()
{
    Tsematj screen;
    // Before any order is entered, the lot list holds only the all-lots item.
    QCOMPARE(screen.bedBox()->count(), 1);
    QCOMPARE(screen.bedBox()->itemText(0), QStringLiteral("统计全部"));
    QVERIFY(activate(&screen));
    screen.makeidBox()->setFocus();
    QTest::keyClicks(screen.makeidBox(), QStringLiteral("C1"));
    // Enter moves to the lot list; leaving the order box has filled it.
    QTest::keyClick(screen.makeidBox(), Qt::Key_Return);
    QVERIFY(screen.bedBox()->hasFocus());
    QStringList items;
    for (int i = 0; i < screen.bedBox()->count(); ++i) items << screen.bedBox()->itemText(i);
    QCOMPARE(items, (QStringList{"统计全部", "1", "2"}));
    QCOMPARE(screen.bedBox()->currentText(), QStringLiteral("统计全部"));
    // Another order: its lots only.
    screen.makeidBox()->setFocus();
    // setText alone does not refill; moving focus to the lot list does, and C2's one lot gives two
    // items.
    screen.makeidBox()->setText(QStringLiteral("C2"));
    screen.bedBox()->setFocus();
    QCOMPARE(screen.bedBox()->count(), 2);
    QCOMPARE(screen.bedBox()->itemText(1), QStringLiteral("1"));
}

void TestWatchScreens::coloursChartFollowsSelection_data()
{
    QTest::addColumn<QString>("lot");
    // The finished values are series 1 for each size column in order.
    QTest::addColumn<int>("selected");  // a row of the grid, -1 none
    QTest::addColumn<QList<double>>("finished");
    // Lot 1, size M: 10 red + 3 blue = 13 finished; L is 0 because its coupon is on process 1.
    QTest::newRow("lot 1, all colours") << QStringLiteral("1") << -1 << QList<double>{13, 0};
    QTest::newRow("lot 1, blue") << QStringLiteral("1") << 1 << QList<double>{3, 0};
    QTest::newRow("all lots, all colours") << Tsematj::allLots() << -1 << QList<double>{19, 0, 0};
    // Red across all lots: 10 + 6 = 16 in M.
    QTest::newRow("all lots, red") << Tsematj::allLots() << 0 << QList<double>{16, 0, 0};
    // Selecting the totals row acts like selecting nothing: 10 + 3 + 6 = 19.
    QTest::newRow("all lots, the total row") << Tsematj::allLots() << 2 << QList<double>{19, 0, 0};
}

void TestWatchScreens::coloursChartFollowsSelection()
{
    QFETCH(QString, lot);
    QFETCH(int, selected);
    QFETCH(QList<double>, finished);
    const auto screen = queriedColours(QStringLiteral("C1"), lot);
    if (selected >= 0) screen->grid()->selectRow(selected);
    const QStandardItemModel* model = screen->model();
    const int columns = model->columnCount();
    QStringList sizes;
    // The first column (颜色) and the last (合计) are not sizes, so they are not bars.
    for (int c = 1; c < columns - 1; ++c) sizes << model->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(production::barCategories(screen->chart()), sizes);
    // What was cut: the selected colour's row, or the total row for all colours.
    const int row = selected >= 0 ? selected : model->rowCount() - 1;
    QStringList cut;
    for (int c = 1; c < columns - 1; ++c) cut << model->item(row, c)->text();
    QCOMPARE(production::barValues(screen->chart(), 0), numbers(cut));
    QCOMPARE(production::barValues(screen->chart(), 1), finished);
}

void TestWatchScreens::coloursPrintKeepsEveryColumn_data()
{
    QTest::addColumn<QString>("makeid");
    QTest::addColumn<int>("bands");
    // C1 has five columns (颜色, M, L, XL, 合计) in one band; C2 has 22 and needs two.
    QTest::newRow("five columns") << QStringLiteral("C1") << 1;
    QTest::newRow("twenty-two columns") << QStringLiteral("C2") << 2;
}

void TestWatchScreens::coloursPrintKeepsEveryColumn()
{
    QFETCH(QString, makeid);
    QFETCH(int, bands);
    const auto screen = queriedColours(makeid, Tsematj::allLots());
    // The raw result the grid was filled from, which the reassembled bands must match cell for
    // cell.
    const procs::ResultTable& result = screen->result();
    const QList<report::ListReport> parts = screen->reports();
    QCOMPARE(parts.size(), bands);
    // Every column once, in order, the colour repeated at the head of every band; every value
    // under its heading.
    QStringList captions;
    QList<QStringList> values(result.rows.size());
    for (int b = 0; b < parts.size(); ++b) {
        const report::ListReport& part = parts[b];
        QCOMPARE(part.title, QStringLiteral("色码统计报表"));
        // No band may exceed the screen's print column limit.
        QVERIFY(part.columns.size() <= Tsematj::kPrintColumns);
        QCOMPARE(part.columns.first().caption, QStringLiteral("颜色"));
        QCOMPARE(part.rows.size(), result.rows.size());
        // Bands after the first repeat the colour column, which is skipped when reassembling.
        for (int c = b == 0 ? 0 : 1; c < part.columns.size(); ++c) {
            captions << part.columns[c].caption;
            for (int r = 0; r < part.rows.size(); ++r) values[r] << part.rows[r][c];
        }
    }
    QCOMPARE(captions, result.columns);
    for (int r = 0; r < result.rows.size(); ++r) {
        QStringList expected;
        for (const QVariant& v : result.rows[r]) expected << v.toString();
        QCOMPARE(values[r], expected);
    }
    // The first part's header line is the company line and today's date, separated by a tab.
    QCOMPARE(parts.first().headerLines.first(),
             report::ListReport::companyLine(companyName()) + QLatin1Char('\t') +
                 report::ListReport::dateLine(QDate::currentDate()));
    QVERIFY(!parts.first().chart.isNull());
    QCOMPARE(parts.last().footerLines, QStringList{QStringLiteral("制单人：\t审核：")});

    // The printed pages hold every heading and are numbered throughout.
    const report::Document doc = production::joinedReports(parts);
    const QStringList texts = allTexts(doc);
    for (const QString& caption : result.columns)
        QVERIFY2(texts.contains(caption), qPrintable(caption));
    const int pages = int(doc.pages.size());
    // At least one page per band, and the last page's number equals the total page count.
    QVERIFY(pages >= bands);
    QVERIFY(doc.pages.last().texts().contains(QStringLiteral("第 %1 页 / 共 %1 页").arg(pages)));
}

void TestWatchScreens::analysisOrderHeader_data()
{
    QTest::addColumn<QString>("makeid");
    QTest::addColumn<QStringList>("shown");  // name, quantity, date
    // The leading space shows that the order number is trimmed before lookup.
    QTest::newRow("an order") << QStringLiteral(" C1") << QStringList{"衬衫", "40", "2026-04-02"};
    QTest::newRow("unknown") << QStringLiteral("NOPE") << QStringList{"", "", ""};
}

void TestWatchScreens::analysisOrderHeader()
{
    QFETCH(QString, makeid);
    QFETCH(QStringList, shown);
    Tcaichuangfxfrm screen;
    // A leftover name is set first, so the unknown row shows the fields being cleared rather than
    // left as they were.
    screen.nameBox()->setText(QStringLiteral("old"));
    screen.makeidBox()->setText(makeid);
    // Return in the order box loads the header; no button is needed.
    QTest::keyClick(screen.makeidBox(), Qt::Key_Return);
    QCOMPARE((QStringList{screen.nameBox()->text(), screen.totalBox()->text(),
                          screen.dateBox()->text()}),
             shown);
    // 新  增 empties the order box.
    screen.button(QStringLiteral("新  增"))->click();
    QVERIFY(screen.makeidBox()->text().isEmpty());
}

void TestWatchScreens::analysisLotsAndBundles()
{
    Tcaichuangfxfrm screen;
    screen.makeidBox()->setText(QStringLiteral("C1"));
    screen.button(QStringLiteral("查  询"))->click();
    // Lot rows are order, lot and piece sum (23 and 10), with a 33 footer; lot 2's bundles were
    // inserted first, but the lots come out in order.
    QCOMPARE(rowTexts(screen.lotGrid()), (QStringList{"C1 1 23", "C1 2 10"}));
    QCOMPARE(footerTexts(screen.lotGrid()), (QStringList{"合计", "", "33"}));
    // The first lot's bundles at once, then each lot's as the list moves.
    QCOMPARE(rowTexts(screen.bundleGrid()), (QStringList{"1 红 10", "2 红 8", "3 蓝 5"}));
    QCOMPARE(footerTexts(screen.bundleGrid()), (QStringList{"合计", "", "23"}));
    // Moving the current row reloads the bundles; lot 2's bundles sort 4, 5.
    screen.lotGrid()->grid()->setCurrentIndex(screen.lotGrid()->grid()->model()->index(1, 0));
    QCOMPARE(rowTexts(screen.bundleGrid()), (QStringList{"4 红 6", "5 红 4"}));
    QCOMPARE(screen.bundleGrid()->footerText(2), QStringLiteral("10"));
    // An order without lots empties both lists.
    screen.makeidBox()->setText(QStringLiteral("W0"));
    screen.query();
    QCOMPARE(screen.lotGrid()->rowCount(), 0);
    QCOMPARE(screen.bundleGrid()->rowCount(), 0);
    // An empty list still sums to "0", not an empty footer.
    QCOMPARE(screen.lotGrid()->footerText(2), QStringLiteral("0"));
}

void TestWatchScreens::analysisLotWithoutBundles()
{
    Tcaichuangfxfrm screen;
    screen.makeidBox()->setText(QStringLiteral("C1"));
    screen.query();
    // The lot's bundles are deleted after the list was read (at another workstation, say).
    Query(QStringLiteral("DELETE FROM printmakeid WHERE makeid = 'C1' AND bed = 2")).exec();
    // Changing the current lot queries the database afresh, so it finds no bundles and the footer
    // shows 0.
    screen.lotGrid()->grid()->setCurrentIndex(screen.lotGrid()->grid()->model()->index(1, 0));
    QCOMPARE(screen.bundleGrid()->rowCount(), 0);
    QCOMPARE(screen.bundleGrid()->footerText(2), QStringLiteral("0"));
}

void TestWatchScreens::analysisShownFromAnotherScreen()
{
    // As the lay-record screen opens it: through the registry, then showOrder by name.
    QPointer<QWidget> opened = screens::open(QStringLiteral("Tcaichuangfxfrm"), OpenMode::Child);
    QVERIFY(opened);
    QCOMPARE(opened->objectName(), QStringLiteral("caichuangfxfrm"));
    // invokeMethod by name works only if showOrder is a slot or Q_INVOKABLE; the trailing space is
    // trimmed.
    QVERIFY(QMetaObject::invokeMethod(opened, "showOrder", Q_ARG(QString, QStringLiteral("C1 "))));
    auto* screen = qobject_cast<Tcaichuangfxfrm*>(opened.data());
    QVERIFY(screen);
    QCOMPARE(screen->makeidBox()->text(), QStringLiteral("C1"));
    QCOMPARE(screen->nameBox()->text(), QStringLiteral("衬衫"));
    QCOMPARE(screen->lotGrid()->rowCount(), 2);
    QCOMPARE(screen->bundleGrid()->rowCount(), 3);
    // It opens wide enough for its lists.
    QCOMPARE(screens::gridShortfall(screen), 0);
    screen->close();
    // Closing must lead to the widget being deleted; QTRY_VERIFY polls because the deletion may be
    // deferred.
    QTRY_VERIFY(opened.isNull());
}

void TestWatchScreens::analysisPrintsBothLists()
{
    Tcaichuangfxfrm screen;
    screen.showOrder(QStringLiteral("C1"));
    const QList<report::ListReport> parts = screen.reports();
    // One part for the lot list and one for the first lot's bundles.
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts[0].rows.size(), 2);
    // The summaries carry the footer sums: 33 pieces over the lots and 23 over lot 1's bundles.
    QCOMPARE(parts[0].summary, QStringLiteral("合计    件数：33"));
    QCOMPARE(parts[1].rows.size(), 3);
    QCOMPARE(parts[1].summary, QStringLiteral("合计    数量：23"));
    const QStringList texts = allTexts(production::joinedReports(parts));
    QVERIFY(texts.contains(QStringLiteral("裁床分析报表")));
    // 蓝 is only in lot 1's bundle 3, so finding it shows the bundle list was printed.
    QVERIFY(texts.contains(QStringLiteral("蓝")));
}

// QTEST_MAIN creates the QApplication the widgets need.
QTEST_MAIN(TestWatchScreens)
#include "tst_watchscreens.moc"
