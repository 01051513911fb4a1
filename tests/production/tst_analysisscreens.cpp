// The analysis screens on the hand-worked factory of the logistics fixture: 走货量分析 (rows, the
// excluded end day, the way to 生产进程表), 定单提省 (filled when shown), 定单分析 (its messages,
// the department choice, the sums and the typed export), 客户订单分析 (finding and choosing a
// customer), 日/月产量报表 (rows, sums, the chart per day, the print, 明细报表), 订单跟踪控制 and
// 订单成本分析 (figures, heading and the print in bands).

#include "../common/xlsxreadback.h"
#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/listreport.h"
#include "common/screenkit.h"
#include "common/screenregistry.h"
#include "common/screensize.h"
#include "logisticsfixture.h"
#include "production/bandheader.h"
#include "production/chart.h"
#include "production/customexf.h"
#include "production/dayreport.h"
#include "production/dingdancb.h"
#include "production/dingdanfx.h"
#include "production/dingdangenzong.h"
#include "production/dingdantisheng.h"
#include "production/makeiddetail.h"
#include "production/monthreport.h"
#include "production/productctrl.h"
#include "production/productionscreens.h"
#include "production/reportparts.h"
#include "production/zuohuofenxi.h"
#include "server/analysisprocs.h"
#include "support/fakemessages.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace production;
using namespace testfixture;

namespace {

// The day report's default day. A1 made 100 pieces on it, so its day report lists A1 with 250 done
// and 100 that day.
const QDate kBusyDay{2026, 3, 6};

// What a list shows in one column, row by row, then its footer.
QStringList columnTexts(const ListScreen& screen, const QString& field)
{
    // The footer comes last, so expected lists end with a sum, with 合计, or with "" for a column
    // that has no sum.
    QStringList texts;
    for (int r = 0; r < screen.rowCount(); ++r) texts << screen.text(r, field);
    return texts << screen.footerText(field);
}

// Header captions of the grid's model, left to right, as displayed.
QStringList captions(const QTableView* grid)
{
    QStringList list;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        list << grid->model()->headerData(c, Qt::Horizontal).toString();
    return list;
}

// Captions of the printed columns, which can differ from the grid's, e.g. 总工序件数 where the grid
// says 总工序数量.
QStringList reportCaptions(const report::ListReport& r)
{
    QStringList list;
    for (const report::ListColumn& c : r.columns) list << c.caption;
    return list;
}

// Sends only a key press, synchronously and straight to the widget; no release follows, so the
// widget must act on the press.
void pressEnter(QWidget* w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Builds the 走货量分析 screen for from..to (the fixture's period by default) and runs its query, so
// rows are ready on return.
std::unique_ptr<Tzuohuofenxifrm> shipping(const QDate& from = kPeriodStart,
                                          const QDate& to = kPeriodEnd)
{
    auto screen = std::make_unique<Tzuohuofenxifrm>();
    screen->fromBox()->setDate(from);
    screen->toBox()->setDate(to);
    screen->query();
    return screen;
}

std::unique_ptr<Tdingdanfxfrm> analysis(const QString& makeid, const QString& dept, bool all)
{
    auto screen = std::make_unique<Tdingdanfxfrm>();
    screen->orderBox()->setText(makeid);
    // findText gives -1 for an empty or unlisted name, and setting index -1 leaves no department
    // chosen. The query then runs with whatever 全部部门 state is set next.
    screen->deptBox()->setCurrentIndex(screen->deptBox()->findText(dept));
    screen->allDeptsBox()->setChecked(all);
    screen->query();
    return screen;
}

// The day report of the busy day, or the month report of the fixture's period.
std::unique_ptr<OutputReport> output(const QString& report, const QDate& day = kBusyDay)
{
    // Any report other than "day" gives the month report over the fixture's period, and then day
    // is not used.
    if (report == QLatin1String("day")) {
        auto screen = std::make_unique<Tdayreportfrm>();
        screen->dateBox()->setDate(day);
        screen->query();
        return screen;
    }
    auto screen = std::make_unique<Tmonthreportfrm>();
    screen->fromBox()->setDate(kPeriodStart);
    screen->toBox()->setDate(kPeriodEnd);
    screen->query();
    return screen;
}

// Maps a form's object name to a screen already filled, for the tests that run across every
// screen. Any name not matched earlier falls through to the 订单成本分析 screen.
std::unique_ptr<ListScreen> queried(const QString& form)
{
    if (form == QLatin1String("zuohuofenxifrm")) return shipping();
    if (form == QLatin1String("dingdanfxfrm")) return analysis(kShirt, QString(), true);
    if (form == QLatin1String("dayreportfrm")) return output(QStringLiteral("day"));
    if (form == QLatin1String("monthreportfrm")) return output(QStringLiteral("month"));
    std::unique_ptr<ListScreen> screen;
    if (form == QLatin1String("dingdantishengfrm")) {
        auto due = std::make_unique<Tdingdantishengfrm>();
        due->fromBox()->setDate(kPeriodStart);
        due->toBox()->setDate(kPeriodEnd);
        screen = std::move(due);
    } else if (form == QLatin1String("customexffrm")) {
        auto customers = std::make_unique<Tcustomexffrm>();
        customers->fromBox()->setDate(kPeriodStart);
        customers->toBox()->setDate(kPeriodEnd);
        customers->customerBox()->setText(kShirtCustomer);
        screen = std::move(customers);
    } else if (form == QLatin1String("makeiddetailfrm")) {
        auto detail = std::make_unique<Tmakeiddetailfrm>();
        // setOrder alone fills the detail, as detailPrintsTheAmountUnderItsHeading shows, so this
        // branch returns without query().
        detail->setOrder(2, kShirt, kPeriodStart, kPeriodEnd);
        return detail;
    } else if (form == QLatin1String("dingdangenzongfrm")) {
        screen = std::make_unique<Tdingdangenzongfrm>();
    } else {
        screen = std::make_unique<Tdingdancbfrm>();
    }
    // 定单提省 and 客户订单分析 are queried only after their dates and customer are set. 订单跟踪控制 and 订单成本分析
    // take no input here.
    screen->query();
    return screen;
}

void closeOpenScreens()
{
    // Closes every top-level window, then delivers pending deferred deletes, so windows deleted on
    // close are gone now rather than on some later pass of the event loop.
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class TestAnalysisscreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void initTestCase();
    void init();
    void cleanup();

    void screensAreRegistered_data();
    void screensAreRegistered();
    void screensShowEveryColumn_data();
    void screensShowEveryColumn();

    void shippingRows_data();
    void shippingRows();
    void shippingExcludesTheEndDay_data();
    void shippingExcludesTheEndDay();
    void shippingDetailOpensProgress_data();
    void shippingDetailOpensProgress();
    void shippingDetailNeedsARow();

    void dueFilledWhenShown();

    void analysisAsksForWhatIsMissing_data();
    void analysisAsksForWhatIsMissing();
    void analysisUnknownDepartment();
    void analysisDepartments_data();
    void analysisDepartments();
    void analysisExportTyped();

    void customerFoundByBeginning_data();
    void customerFoundByBeginning();
    void customerClickFillsTheBox();
    void customerEmptyBoxDoesNothing();
    void customerOrders();

    void outputRowsAndSums_data();
    void outputRowsAndSums();
    void outputChartFollowsSelection_data();
    void outputChartFollowsSelection();
    void dayLabels_data();
    void dayLabels();
    void outputPrintCarriesTheChart_data();
    void outputPrintCarriesTheChart();
    void outputDetail_data();
    void outputDetail();
    void outputDetailOnAnEmptyReport();
    void detailPrintsTheAmountUnderItsHeading();

    void trackingRows_data();
    void trackingRows();

    void costRows_data();
    void costRows();
    void costHeadingGroupsTheFigures();
    void costPrintKeepsEveryColumn();
    void listsExportTypedCells_data();
    void listsExportTypedCells();
};

void TestAnalysisscreens::initTestCase()
{
    // Registered once for the whole run. The progress screens are needed because 明细分析 on 走货量分析
    // opens productcrtlfrm.
    registerAnalysisScreens();
    registerProgressScreens();
}

void TestAnalysisscreens::init()
{
    QString why;
    // Without a database the case is skipped. Otherwise each row starts from a fresh database and
    // the same fixture.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
    analysisFixture();
}

void TestAnalysisscreens::cleanup()
{
    // Windows are closed first, while the connection they were filled from is still open.
    closeOpenScreens();
    db::Connection::main().close();
}

void TestAnalysisscreens::screensAreRegistered_data()
{
    QTest::addColumn<QString>("formClass");
    QTest::addColumn<QString>("title");
    // period tells whether the screen has a date range, preset on opening to the accounting
    // period.
    QTest::addColumn<bool>("period");  // preset to the accounting period
    QTest::newRow("走货量分析") << QStringLiteral("Tzuohuofenxifrm") << QStringLiteral("走货量分析")
                                << true;
    QTest::newRow("定单提省") << QStringLiteral("Tdingdantishengfrm") << QStringLiteral("定单提省")
                              << true;
    QTest::newRow("定单分析") << QStringLiteral("Tdingdanfxfrm") << QStringLiteral("定单分析")
                              << false;
    QTest::newRow("客户订单分析") << QStringLiteral("Tcustomexffrm")
                                  << QStringLiteral("客户订单分析") << true;
    QTest::newRow("日产量报表") << QStringLiteral("Tdayreportfrm") << QStringLiteral("日产量报表")
                                << false;
    QTest::newRow("月产量报表") << QStringLiteral("Tmonthreportfrm") << QStringLiteral("月产量报表")
                                << true;
    QTest::newRow("明细报表") << QStringLiteral("Tmakeiddetailfrm") << QStringLiteral("明细报表")
                              << false;
    QTest::newRow("订单跟踪控制") << QStringLiteral("Tdingdangenzongfrm")
                                  << QStringLiteral("订单跟踪控制") << false;
    QTest::newRow("订单成本分析") << QStringLiteral("Tdingdancbfrm")
                                  << QStringLiteral("订单成本分析") << false;
}

void TestAnalysisscreens::screensAreRegistered()
{
    QFETCH(QString, formClass);
    QFETCH(QString, title);
    QFETCH(bool, period);
    QVERIFY(screens::isRegistered(formClass));
    // The opening mode is checked for every screen except 明细报表; the others must be registered to
    // open as child windows.
    if (formClass != QLatin1String("Tmakeiddetailfrm"))
        QCOMPARE(screens::entryForForm(formClass.mid(1))->mode, OpenMode::Child);
    QPointer<QWidget> screen = screens::open(formClass, OpenMode::Child);
    QVERIFY(screen);
    // The object name is the class name without its leading T, e.g. "zuohuofenxifrm".
    QCOMPARE(screen->objectName(), formClass.mid(1));
    QCOMPARE(screen->windowTitle(), title);
    auto* list = qobject_cast<ListScreen*>(screen.data());
    QVERIFY(list);
    // A date range exists exactly on the screens marked period, and there it spans the accounting
    // period.
    QCOMPARE(list->fromBox() != nullptr, period);
    if (period) {
        const Period p = AccountingPeriod();
        QCOMPARE(list->fromBox()->date(), p.start);
        QCOMPARE(list->toBox()->date(), p.end);
    }
    // One instance: opening again brings the same window.
    QCOMPARE(screens::open(formClass, OpenMode::Child), screen.data());
    screen->close();
    // Closing must delete the window; QTRY_VERIFY spins the event loop until the QPointer turns
    // null.
    QTRY_VERIFY(screen.isNull());
}

void TestAnalysisscreens::screensShowEveryColumn_data()
{
    QTest::addColumn<QString>("form");
    // One row per name queried() knows, named by the screen's object name.
    for (const char* form :
         {"zuohuofenxifrm", "dingdantishengfrm", "dingdanfxfrm", "customexffrm", "dayreportfrm",
          "monthreportfrm", "makeiddetailfrm", "dingdangenzongfrm", "dingdancbfrm"})
        QTest::newRow(form) << QString::fromLatin1(form);
}

void TestAnalysisscreens::screensShowEveryColumn()
{
    QFETCH(QString, form);
    const std::unique_ptr<ListScreen> screen = queried(form);
    QCOMPARE(screen->objectName(), form);
    // Every screen lists at least one row from the fixture, so its columns have content to be
    // sized for.
    QVERIFY(screen->rowCount() > 0);
    // Opened as the registry opens it, on a wide display, its grids show all their columns.
    screen->resize(screens::openingSize(screen.get(), QSize(1800, 1000)));
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    screens::widenForGrids(screen.get(), screen.get(), 1800);
    QCOMPARE(screens::gridShortfall(screen.get()), 0);
    QVERIFY(screen->width() <= 1800);
}

void TestAnalysisscreens::shippingRows_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("cells");  // A1, then the footer
    // The footer sums only the piece columns (total, finsh, workids, chayitotal). makeid carries
    // 合计, and the other columns have an empty footer.
    const auto row = [](const char* field, QStringList cells) {
        QTest::newRow(field) << QString::fromLatin1(field) << cells;
    };
    row("makeid", {"A1", "合计"});
    row("makeidname", {"衬衫", ""});
    row("total", {"100", "100"});
    row("finsh", {"60", "60"});  // the shipment of the end day is not counted
    row("workid", {"4", ""});
    row("workids", {"400", "400"});
    row("chayiworkid", {"2", ""});
    row("chayitotal", {"80", "80"});
    row("makedate", {"2026-03-02", ""});
    row("saledate", {"2026-03-10", ""});
}

void TestAnalysisscreens::shippingRows()
{
    QFETCH(QString, field);
    QFETCH(QStringList, cells);
    const auto screen = shipping();
    QCOMPARE(columnTexts(*screen, field), cells);
    // Grid captions, in column order.
    QCOMPARE(captions(screen->grid()),
             (QStringList{"制单编号", "制单名称", "总件数", "走货件数", "工序总数", "工序总件数",
                          "差异工序总数", "差异总件数", "落单时间", "完成时间"}));
}

void TestAnalysisscreens::shippingExcludesTheEndDay_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("finsh");  // A1's shipped pieces and the footer; none: no row
    QTest::addColumn<QString>("status");
    // The range counts from through the day before to. The status line names the last counted day
    // and the excluded one, e.g. "2026-03-24" and "不含 2026-03-25" for the period.
    QTest::newRow("the fixture's period")
        << kPeriodStart << kPeriodEnd << QStringList{"60", "60"}
        << QStringLiteral("计入 2026-02-25 至 2026-03-24 的走货（不含 2026-03-25）");
    QTest::newRow("starting on the last shipment")
        << kLastShipped << QDate(2026, 4, 25) << QStringList{"40", "40"}
        << QStringLiteral("计入 2026-03-25 至 2026-04-24 的走货（不含 2026-04-25）");
    // Ending on kShipped leaves that day's 60 pieces out, so no row is listed and only the footer
    // "0" remains.
    QTest::newRow("ending on the first shipment")
        << kPeriodStart << kShipped << QStringList{"0"}
        << QStringLiteral("计入 2026-02-25 至 2026-03-09 的走货（不含 2026-03-10）");
}

void TestAnalysisscreens::shippingExcludesTheEndDay()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, finsh);
    QFETCH(QString, status);
    const auto screen = shipping(from, to);
    QStringList shown = columnTexts(*screen, QStringLiteral("finsh"));
    QCOMPARE(shown, finsh);
    QCOMPARE(screen->statusLine()->text(), status);
    // The print's header lines carry the same sentence as the status line.
    QVERIFY(screen->listReport().headerLines.contains(status));
}

void TestAnalysisscreens::shippingDetailOpensProgress_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("明细分析") << false;
    QTest::newRow("double click") << true;
}

void TestAnalysisscreens::shippingDetailOpensProgress()
{
    QFETCH(bool, doubleClick);
    const auto screen = shipping();
    // Without a current row showDetail() opens nothing. With row 0 current, either the 明细分析 button
    // or a double click opens the progress screen on that order.
    QCOMPARE(screen->rowCount(), 1);
    // Rows listed but none chosen: nothing opens.
    screen->grid()->setCurrentIndex(QModelIndex());
    QVERIFY(!screen->showDetail());
    QVERIFY(!screens::findForm(QStringLiteral("productcrtlfrm")));
    // A click on the row chooses it; a double click also opens it.
    const QModelIndex index = screen->grid()->model()->index(0, 1);
    screen->grid()->setCurrentIndex(index);
    if (doubleClick) {
        // Emitting doubleClicked directly runs the screen's handler without a real mouse event.
        emit screen->grid()->doubleClicked(index);
    } else {
        screen->detailButton()->click();
    }
    QPointer<QWidget> opened = screens::findForm(QStringLiteral("productcrtlfrm"));
    QVERIFY(opened);
    auto* progress = qobject_cast<Tproductcrtlfrm*>(opened.data());
    QVERIFY(progress);
    QCOMPARE(progress->makeid(), kShirt);
    // The progress screen shows A1, its four rows and its name.
    QCOMPARE(progress->rows().size(), 4);
    QCOMPARE(progress->nameBox()->text(), kShirtName);
}

void TestAnalysisscreens::shippingDetailNeedsARow()
{
    // Nothing shipped in that period: nothing to show.
    const auto screen = shipping(QDate(2026, 1, 1), QDate(2026, 1, 31));
    QCOMPARE(screen->rowCount(), 0);
    // With no rows, both showDetail() and the button leave the progress screen unopened.
    QVERIFY(!screen->showDetail());
    screen->detailButton()->click();
    QVERIFY(!screens::findForm(QStringLiteral("productcrtlfrm")));
}

void TestAnalysisscreens::dueFilledWhenShown()
{
    Tdingdantishengfrm screen;
    screen.fromBox()->setDate(kPeriodStart);
    screen.toBox()->setDate(kPeriodEnd);
    // The screen queries when first shown, not on construction: zero rows before show() and one
    // row after it.
    QCOMPARE(screen.rowCount(), 0);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // A1 is shipped in full; A2 is due on 03-24 with nothing shipped.
    QCOMPARE(screen.rowCount(), 1);
    QStringList row;
    for (const char* field : {"makeid", "makeidname", "total", "finsh", "makedate", "saledate"})
        row << screen.text(0, QString::fromLatin1(field));
    QCOMPARE(row, (QStringList{"A2", "西裤", "50", "0", "2026-03-15", "2026-03-24"}));
    QCOMPARE(captions(screen.grid()), (QStringList{"定单编号", "定单名称", "落单数据", "已走货数量",
                                                   "落单时间", "交货时间"}));
    // 查  询 runs it again with the dates given.
    screen.toBox()->setDate(QDate(2026, 3, 23));
    screen.button(ListScreen::Role::Query)->click();
    // Moving to to 2026-03-23 drops A2, whose due day 03-24 now lies outside the range.
    QCOMPARE(screen.rowCount(), 0);
}

void TestAnalysisscreens::analysisAsksForWhatIsMissing_data()
{
    QTest::addColumn<QString>("makeid");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("message");
    // The order is asked for first, even with 全部部门 checked, and an order of blanks counts as none.
    // The department is asked for only when 全部部门 is off and no department is chosen.
    QTest::newRow("no order") << QString() << QStringLiteral("车缝") << true
                              << QStringLiteral("请输入你要查询的制单");
    QTest::newRow("blanks for the order")
        << QStringLiteral("  ") << QString() << false << QStringLiteral("请输入你要查询的制单");
    QTest::newRow("no department")
        << kShirt << QString() << false << QStringLiteral("请输入部门名称");
}

void TestAnalysisscreens::analysisAsksForWhatIsMissing()
{
    QFETCH(QString, makeid);
    QFETCH(QString, dept);
    QFETCH(bool, all);
    QFETCH(QString, message);
    // Records the message boxes raised while it lives; exactly one, with the expected text, must
    // appear.
    FakeMessages boxes;
    // A good query comes first so the check below can show its four rows survive a refused one.
    auto screen = analysis(kShirt, QString(), true);
    QCOMPARE(screen->rowCount(), 4);
    screen->orderBox()->setText(makeid);
    screen->deptBox()->setCurrentIndex(screen->deptBox()->findText(dept));
    screen->allDeptsBox()->setChecked(all);
    screen->button(ListScreen::Role::Query)->click();
    QCOMPARE(boxes.texts(), QStringList{message});
    // The last result stays.
    QCOMPARE(screen->rowCount(), 4);
}

void TestAnalysisscreens::analysisUnknownDepartment()
{
    auto screen = analysis(kShirt, QString(), true);
    QCOMPARE(screen->rowCount(), 4);
    // The department is removed at another workstation after the list was read.
    db::Query(QStringLiteral("DELETE FROM dept WHERE deptid = :d"))
        .bind(QStringLiteral(":d"), kSewingDeptId)
        .exec();
    // The department list was read when the screen was built, so 车缝 is still offered although its
    // row is gone from the database.
    screen->allDeptsBox()->setChecked(false);
    screen->deptBox()->setCurrentIndex(screen->deptBox()->findText(QStringLiteral("车缝")));
    FakeMessages boxes;
    // query() returns false when the analysis is refused.
    QVERIFY(!screen->query());
    // The database's message; the grid keeps the rows it showed, and they can still be exported.
    QCOMPARE(boxes.shown.size(), 1);
    QVERIFY2(boxes.last().contains(QStringLiteral("没有该部门")), qPrintable(boxes.last()));
    QCOMPARE(screen->rowCount(), 4);
    // c7 is the 合计件数 column of the all-department heading, and its footer keeps the earlier 320.
    QCOMPARE(screen->footerText(QStringLiteral("c7")), QStringLiteral("320"));
    QVERIFY(screen->button(ListScreen::Role::Export)->isEnabled());
}

void TestAnalysisscreens::analysisDepartments_data()
{
    QTest::addColumn<QString>("dept");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QStringList>("heading");
    QTest::addColumn<QStringList>("rows");  // every cell of a row, the footer last
    // Every column's footer is joined by spaces. 合计 and two empty cells give "合计   100". The piece
    // sums follow, and 金额 sums to 154.50 = 50.00 + 76.00 + 8.50 + 20.00. For 车缝 alone it is 76.00
    // + 8.50 = 84.50.
    const QStringList allHeading{"姓名",   "员工编号", "部门",     "1 裁片", "2 上领",
                                 "3 上袖", "4 包装",   "合计件数", "金额"};
    const QStringList allRows{
        "陈一刀 E1 裁床 100 0 0 0 100 50.00", "王二针 E2 车缝 0 50 60 0 110 76.00",
        "李三线 E3 车缝 0 10 0 0 10 8.50", "赵四整 E4 后整 0 0 0 100 100 20.00",
        "合计   100 60 60 100 320 154.50"};
    QTest::newRow("全部部门") << QString() << true << allHeading << allRows;
    QTest::newRow("全部部门 ignores the department chosen")
        << QStringLiteral("车缝") << true << allHeading << allRows;
    QTest::newRow("车缝") << QStringLiteral("车缝") << false
                          << QStringList{"姓名",   "员工编号", "部门", "2 上领",
                                         "3 上袖", "合计件数", "金额"}
                          << QStringList{"王二针 E2 车缝 50 60 110 76.00",
                                         "李三线 E3 车缝 10 0 10 8.50", "合计   60 60 120 84.50"};
}

void TestAnalysisscreens::analysisDepartments()
{
    QFETCH(QString, dept);
    QFETCH(bool, all);
    QFETCH(QStringList, heading);
    QFETCH(QStringList, rows);
    const auto screen = analysis(kShirt, dept, all);
    QCOMPARE(captions(screen->grid()), heading);
    QStringList shown;
    const QAbstractItemModel* model = screen->grid()->model();
    for (int r = 0; r < screen->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        shown << cells.join(QLatin1Char(' '));
    }
    QStringList footer;
    for (int c = 0; c < model->columnCount(); ++c)
        footer << screen->footerText(QStringLiteral("c%1").arg(c));
    shown << footer.join(QLatin1Char(' '));
    QCOMPARE(shown, rows);
}

void TestAnalysisscreens::analysisExportTyped()
{
    // The export is saved to this scratch path through the recording desktop's saveAs. Any earlier
    // copy is removed first so the read-back is of this export.
    const QString path = QDir(testdb::scratchDir()).filePath(QStringLiteral("dingdanfx.xlsx"));
    QFile::remove(path);
    RecordingDesktop desktop;
    desktop.saveAs = path;
    {
        // Nothing to export before a result.
        Tdingdanfxfrm empty;
        // A screen never queried has export disabled, and calling exportFile() directly proposes
        // no file name.
        QVERIFY(!empty.button(ListScreen::Role::Export)->isEnabled());
        empty.exportFile();
        QVERIFY(desktop.suggested.isEmpty());
    }
    const auto screen = analysis(kShirt, QString(), true);
    screen->button(ListScreen::Role::Export)->click();
    QCOMPARE(screen->button(ListScreen::Role::Export)->text(), QStringLiteral("导入EXL"));
    // The saved file is opened once, by the path that was given.
    QCOMPARE(desktop.opened, QStringList{path});
    const XlsxReadback book(path);
    QVERIFY2(book.ok(), qPrintable(book.error()));
    // The captions without blanks, then the rows: names as text, figures as numbers.
    QCOMPARE(book.row(1), (QStringList{"姓名", "员工编号", "部门", "1裁片", "2上领", "3上袖",
                                       "4包装", "合计件数", "金额"}));
    // Row 2 holds 陈一刀, row 3 王二针 and row 4 李三线.
    QCOMPARE(book.row(3), (QStringList{"王二针", "E2", "车缝", "0", "50", "60", "0", "110", "76"}));
    // Employee ids are text (type "s"), while piece counts and money are numbers (type "n"). Money
    // loses trailing zeros, so 8.50 reads back as 8.5.
    QCOMPARE(book.cell(QStringLiteral("B3")).type, QStringLiteral("s"));
    QCOMPARE(book.cell(QStringLiteral("E3")).type, QStringLiteral("n"));
    QCOMPARE(book.cell(QStringLiteral("E3")).number, 50.0);
    QCOMPARE(book.cell(QStringLiteral("I4")).type, QStringLiteral("n"));
    QCOMPARE(book.cell(QStringLiteral("I4")).number, 8.5);
    // One header row and four employees: the footer sums are not exported.
    QCOMPARE(book.lastRow(), 5);
}

void TestAnalysisscreens::customerFoundByBeginning_data()
{
    QTest::addColumn<QString>("typed");
    // Enter makes current a customer whose name begins with the trimmed text. A match inside a
    // name does not count, and an empty found means no current row.
    QTest::addColumn<QString>("found");  // the current customer after Enter; empty: none moved
    QTest::newRow("the whole name") << kShirtCustomer << kShirtCustomer;
    QTest::newRow("its beginning") << QStringLiteral("远") << kTrousersCustomer;
    QTest::newRow("blanks around") << QStringLiteral(" 虎门 ") << kWorkshop;
    QTest::newRow("not the middle") << QStringLiteral("车缝") << QString();
}

void TestAnalysisscreens::customerFoundByBeginning()
{
    QFETCH(QString, typed);
    QFETCH(QString, found);
    Tcustomexffrm screen;
    // The customer list is filled on construction and holds all three fixture customers.
    QStringList names;
    for (int r = 0; r < screen.customerModel()->rowCount(); ++r)
        names << screen.customerModel()->item(r, 0)->text();
    for (const QString& name : {kShirtCustomer, kTrousersCustomer, kWorkshop})
        QVERIFY2(names.contains(name), qPrintable(name));
    screen.customerBox()->setText(typed);
    pressEnter(screen.customerBox());
    const QModelIndex current = screen.customerGrid()->currentIndex();
    // No current row reads as an empty name, matching the "not the middle" row.
    QCOMPARE(current.isValid() ? screen.customerModel()->item(current.row(), 0)->text() : QString(),
             found);
    // Enter finds; it does not run the query.
    QCOMPARE(screen.rowCount(), 0);
    // Print stays disabled while no result exists.
    QVERIFY(!screen.button(ListScreen::Role::Print)->isEnabled());
}

void TestAnalysisscreens::customerClickFillsTheBox()
{
    Tcustomexffrm screen;
    // The screen must be shown, and the row scrolled into view, for visualRect to give a point the
    // click really lands on.
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    int row = -1;
    for (int r = 0; r < screen.customerModel()->rowCount(); ++r)
        if (screen.customerModel()->item(r, 0)->text() == kTrousersCustomer) row = r;
    QVERIFY(row >= 0);
    QTableView* grid = screen.customerGrid();
    grid->scrollTo(screen.customerModel()->index(row, 2));
    const QRect cell = grid->visualRect(screen.customerModel()->index(row, 2));
    // Clicking column 2 of the row is enough: the name from column 0 goes into the box.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(screen.customerBox()->text(), kTrousersCustomer);
}

void TestAnalysisscreens::customerEmptyBoxDoesNothing()
{
    // A box of blanks makes 查询 do nothing: no message appears and the earlier row stays.
    FakeMessages boxes;
    Tcustomexffrm screen;
    screen.fromBox()->setDate(kPeriodStart);
    screen.toBox()->setDate(kPeriodEnd);
    screen.customerBox()->setText(kShirtCustomer);
    QVERIFY(screen.query());
    QCOMPARE(screen.rowCount(), 1);
    screen.customerBox()->setText(QStringLiteral("  "));
    screen.button(ListScreen::Role::Query)->click();
    QVERIFY(boxes.shown.isEmpty());
    QCOMPARE(screen.rowCount(), 1);
}

void TestAnalysisscreens::customerOrders()
{
    const std::unique_ptr<ListScreen> screen = queried(QStringLiteral("customexffrm"));
    QCOMPARE(captions(screen->grid()), (QStringList{"订单编号", "款式", "件数", "单价",
                                                    "已完成件数", "未完成件数", "走货件数"}));
    QCOMPARE(screen->rowCount(), 1);
    QStringList row;
    for (const char* field :
         {"makeid", "makeidname", "makeidtotal", "price", "finsh", "lay", "sale"})
        row << screen->text(0, QString::fromLatin1(field));
    // A1's figures: price to two places, 100 finished, 0 left and 100 shipped.
    QCOMPARE(row, (QStringList{"A1", "衬衫", "100", "20.00", "100", "0", "100"}));
    // Another customer's orders are not listed; one without orders lists none.
    auto* customers = static_cast<Tcustomexffrm*>(screen.get());
    customers->customerBox()->setText(kWorkshop);
    // kWorkshop has no orders, so the query succeeds with no rows.
    QVERIFY(customers->query());
    QCOMPARE(customers->rowCount(), 0);
}

void TestAnalysisscreens::outputRowsAndSums_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("cells");  // A1, then the footer
    // Only A1 has records, so each footer sum equals A1's figure. The day report of 03-06 shows
    // 250 done and 100 that day; the month report shows 320 for both.
    const auto row = [](const char* report, const char* field, QStringList cells) {
        QTest::addRow("%s %s", report, field)
            << QString::fromLatin1(report) << QString::fromLatin1(field) << cells;
    };
    row("day", "makeid", {"A1", "合计"});
    row("day", "makeidname", {"衬衫", ""});
    row("day", "totalwork", {"400", "400"});
    row("day", "wancheng", {"250", "250"});
    row("day", "worktotal", {"100", "100"});
    row("month", "makeid", {"A1", "合计"});
    row("month", "totalwork", {"400", "400"});
    row("month", "wancheng", {"320", "320"});
    row("month", "worktotal", {"320", "320"});
}

void TestAnalysisscreens::outputRowsAndSums()
{
    QFETCH(QString, report);
    QFETCH(QString, field);
    QFETCH(QStringList, cells);
    const auto screen = output(report);
    QCOMPARE(columnTexts(*screen, field), cells);
    QCOMPARE(captions(screen->grid()), (QStringList{"订单编号", "订单名称", "总工序数量",
                                                    "已完成工序数量", "当日完成工序总数"}));
}

void TestAnalysisscreens::outputChartFollowsSelection_data()
{
    QTest::addColumn<QString>("report");
    // Grid row 0 is A1 and row 1 is A2, once the record below is added. No selection charts every
    // listed order.
    QTest::addColumn<QList<int>>("selected");  // rows of the grid (A1, A2)
    QTest::addColumn<QStringList>("orders");   // those the chart counts
    for (const char* report : {"day", "month"}) {
        QTest::addRow("%s, none selected", report)
            << QString::fromLatin1(report) << QList<int>{} << QStringList{"A1", "A2"};
        QTest::addRow("%s, A1", report)
            << QString::fromLatin1(report) << QList<int>{0} << QStringList{"A1"};
        QTest::addRow("%s, A2", report)
            << QString::fromLatin1(report) << QList<int>{1} << QStringList{"A2"};
        QTest::addRow("%s, both", report)
            << QString::fromLatin1(report) << QList<int>{0, 1} << QStringList{"A1", "A2"};
    }
}

void TestAnalysisscreens::outputChartFollowsSelection()
{
    QFETCH(QString, report);
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, orders);
    // A2 gets 5 pieces on the busy day, so two orders are listed.
    testseed::insert(
        QStringLiteral("countmakeid"),
        {QStringLiteral("personnelid"), QStringLiteral("personnelname"), QStringLiteral("deptname"),
         QStringLiteral("makeid"), QStringLiteral("workid"), QStringLiteral("workname"),
         QStringLiteral("price"), QStringLiteral("amount"), QStringLiteral("makeidtotal"),
         QStringLiteral("makedate")},
        {QStringLiteral("E2"), QStringLiteral("王二针"), QStringLiteral("车缝"), kTrousers, 1,
         QStringLiteral("上腰"), QStringLiteral("1.0000"), 5, 50, db::dateText(kBusyDay)});
    const auto screen = output(report);
    QCOMPARE(columnTexts(*screen, QStringLiteral("makeid")), (QStringList{"A1", "A2", "合计"}));
    for (int row : selected)
        screen->grid()->selectionModel()->select(
            screen->grid()->model()->index(row, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(screen->chartedOrders(), orders);

    const bool day = report == QLatin1String("day");
    // The day report charts the fourteen days ending on its day, 02-21 to 03-06. The month report
    // charts its whole period, 02-25 to 03-25, which is 4 + 25 = 29 days.
    const QDate from = day ? kBusyDay.addDays(-13) : kPeriodStart;
    const QDate to = day ? kBusyDay : kPeriodEnd;
    QCOMPARE(screen->chartFrom(), from);
    QCOMPARE(screen->chartTo(), to);
    // The expected bars come from outputByDay over the same range and orders, so the chart must
    // show that procedure's figures label by label.
    const QList<procs::DayOutput> expected =
        procs::outputByDay(db::Connection::main(), from, to, orders);
    QList<QDate> chartDays;
    QList<double> pieces;
    for (const procs::DayOutput& d : expected) {
        chartDays << d.day;
        pieces << double(d.pieces);
    }
    const QStringList days = OutputReport::dayLabels(chartDays);
    QCOMPARE(days.size(), day ? Tdayreportfrm::kChartDays : 29);
    QCOMPARE(barCategories(screen->chart()), days);
    QCOMPARE(barValues(screen->chart(), 0), pieces);
    // The busy day's bar: A1's 100 and A2's 5 as selected.
    const int busy = int(chartDays.indexOf(QDate(2026, 3, 6)));
    QCOMPARE(pieces.at(busy),
             (orders.contains(kShirt) ? 100.0 : 0.0) + (orders.contains(kTrousers) ? 5.0 : 0.0));
    // The day report draws its day in red, the last bar; the month report none.
    QCOMPARE(highlightedBars(screen->chart(), 0), day ? QList<int>{busy} : QList<int>{});
    // On the day report the busy day is the last bar, index kChartDays − 1.
    if (day) QCOMPARE(busy, Tdayreportfrm::kChartDays - 1);
}

void TestAnalysisscreens::dayLabels_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("labels");
    // Inside a month, or across its end, labels are plain day numbers: 27, 28, 1, 2. Over 31 days
    // from 11-25 the number 25 would come twice, so the first day and the next month's first day
    // carry their month (11/25, 12/1). Forty days use MM-dd throughout.
    QTest::newRow("inside a month") << QDate(2026, 3, 4) << 4 << QStringList{"4", "5", "6", "7"};
    QTest::newRow("across a month's end")
        << QDate(2026, 2, 27) << 4 << QStringList{"27", "28", "1", "2"};
    QTest::newRow("four weeks of February") << QDate(2026, 2, 1) << 28 << [] {
        QStringList all;
        for (int d = 1; d <= 28; ++d) all << QString::number(d);
        return all;
    }();
    // 31 days from the 25th: the 25th comes twice, once with its month.
    QStringList period{"11/25", "26", "27", "28", "29", "30", "12/1"};
    for (int d = 2; d <= 25; ++d) period << QString::number(d);
    QTest::newRow("a period from the 25th") << QDate(2026, 11, 25) << 31 << period;
    QTest::newRow("more than a month") << QDate(2026, 1, 1) << 40 << [] {
        QStringList all;
        for (int i = 0; i < 40; ++i)
            all << QDate(2026, 1, 1).addDays(i).toString(QStringLiteral("MM-dd"));
        return all;
    }();
    QTest::newRow("none") << QDate(2026, 1, 1) << 0 << QStringList{};
}

// The chart's day labels stay short and never repeat (a category axis drops repeated labels).
void TestAnalysisscreens::dayLabels()
{
    QFETCH(QDate, from);
    QFETCH(int, count);
    QFETCH(QStringList, labels);
    QList<QDate> days;
    // Builds count consecutive days from from, the same shape outputByDay returns.
    for (int i = 0; i < count; ++i) days << from.addDays(i);
    const QStringList got = OutputReport::dayLabels(days);
    QCOMPARE(got, labels);
    QCOMPARE(QSet<QString>(got.begin(), got.end()).size(), got.size());
}

void TestAnalysisscreens::outputPrintCarriesTheChart_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("dates");  // the header line of the report's days
    // The header names the report's days: one date for the day report, and from and to for the
    // month report, with 03-25 written as its end.
    QTest::newRow("day") << QStringLiteral("day") << QStringLiteral("统计日期：2026-03-06");
    QTest::newRow("month") << QStringLiteral("month")
                           << QStringLiteral("统计时间：2026-02-25 至 2026-03-25");
}

void TestAnalysisscreens::outputPrintCarriesTheChart()
{
    QFETCH(QString, report);
    QFETCH(QString, dates);
    const auto screen = output(report);
    const report::ListReport r = screen->listReport();
    QCOMPARE(r.title, QStringLiteral("产品报表"));
    QCOMPARE(reportCaptions(r),
             (QStringList{"制单编号", "制单名称", "总工序件数", "已完成件数", "当日完成件数"}));
    // The first header line joins the company line and today's date line with a tab, so the print
    // carries the day it was made.
    QCOMPARE(r.headerLines.first(), report::ListReport::companyLine(companyName()) +
                                        QLatin1Char('\t') +
                                        report::ListReport::dateLine(QDate::currentDate()));
    QVERIFY2(r.headerLines.contains(dates), qPrintable(r.headerLines.join(QLatin1Char('|'))));
    QCOMPARE(r.rows.size(), 1);
    QCOMPARE(r.rows.first().first(), kShirt);
    // The summary gives A1's 400 total process pieces.
    QVERIFY(r.summary.contains(QStringLiteral("总工序件数：400")));
    QCOMPARE(r.footerLines, QStringList{QStringLiteral("制单人：\t审核：")});
    QVERIFY(!r.chart.isNull());
    // Once laid out, the first page must carry the chart as an image item.
    const report::Document doc = report::layout(r);
    bool image = false;
    for (const report::Item& item : doc.pages.first().items)
        image = image || item.kind == report::Item::Image;
    QVERIFY(image);
}

void TestAnalysisscreens::outputDetail_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("flat");
    QTest::addColumn<QStringList>("rows");  // process: pieces, then the footer
    // The day report opens the detail with flat 1 on the busy day, and the month report with flat
    // 2 over the period. The footers 100 and 320 equal the day's and the period's worktotal.
    QTest::newRow("day") << QStringLiteral("day") << 1
                         << QStringList{"2 上领 10", "3 上袖 60", "4 包装 30", "100"};
    QTest::newRow("month") << QStringLiteral("month") << 2
                           << QStringList{"1 裁片 100", "2 上领 60", "3 上袖 60", "4 包装 100",
                                          "320"};
}

void TestAnalysisscreens::outputDetail()
{
    QFETCH(QString, report);
    QFETCH(int, flat);
    QFETCH(QStringList, rows);
    const auto screen = output(report);
    QPointer<Tmakeiddetailfrm> detail = screen->showDetail();
    QVERIFY(detail);
    QCOMPARE(detail->objectName(), QStringLiteral("makeiddetailfrm"));
    QCOMPARE(detail->flat(), flat);
    QCOMPARE(detail->makeid(), kShirt);
    QCOMPARE(detail->from(), report == QLatin1String("day") ? kBusyDay : kPeriodStart);
    QCOMPARE(detail->to(), report == QLatin1String("day") ? kBusyDay : kPeriodEnd);
    QStringList shown;
    for (int r = 0; r < detail->rowCount(); ++r) {
        QCOMPARE(detail->text(r, QStringLiteral("makeid")), kShirt);
        QCOMPARE(detail->text(r, QStringLiteral("makeidname")), kShirtName);
        shown << QStringLiteral("%1 %2 %3")
                     .arg(detail->text(r, QStringLiteral("workid")),
                          detail->text(r, QStringLiteral("workname")),
                          detail->text(r, QStringLiteral("amount")));
    }
    shown << detail->footerText(QStringLiteral("amount"));
    QCOMPARE(shown, rows);
    // 明  细 again refills the one window.
    QCOMPARE(screen->showDetail(), detail.data());
}

void TestAnalysisscreens::outputDetailOnAnEmptyReport()
{
    // 03-07 has no records, so there are no rows, no detail window and an empty chart.
    const auto screen = output(QStringLiteral("day"), QDate(2026, 3, 7));
    QCOMPARE(screen->rowCount(), 0);
    QVERIFY(!screen->showDetail());
    QVERIFY(!screens::findForm(QStringLiteral("makeiddetailfrm")));
    // Without rows, no order is charted.
    QVERIFY(barCategories(screen->chart()).isEmpty());
}

void TestAnalysisscreens::detailPrintsTheAmountUnderItsHeading()
{
    Tmakeiddetailfrm detail;
    // The print's 工序数量 column holds each process's amount, and the process name is not printed.
    // Row 1 therefore reads "A1 衬衫 2 60".
    detail.setOrder(2, kShirt, kPeriodStart, kPeriodEnd);
    const report::ListReport r = detail.listReport();
    QCOMPARE(r.title, QStringLiteral("定单报表"));
    QCOMPARE(reportCaptions(r), (QStringList{"制单编号", "制单名称", "工序号", "工序数量"}));
    QCOMPARE(r.rows.size(), 4);
    QCOMPARE(r.rows.at(0), (QStringList{"A1", "衬衫", "1", "100"}));
    QCOMPARE(r.rows.at(1), (QStringList{"A1", "衬衫", "2", "60"}));
    QVERIFY(r.headerLines.contains(QStringLiteral("统计时间：2026-02-25 至 2026-03-25")));
    QCOMPARE(r.footerLines, QStringList{QStringLiteral("制单人：\t审核：")});
}

void TestAnalysisscreens::trackingRows_data()
{
    QTest::addColumn<QString>("field");
    // Footers sum quantities and money: 50 + 100 = 150 ordered, 2000.00 in money and 50 + 0 still
    // owed.
    QTest::addColumn<QStringList>("cells");  // A2 (the newer), A1, then the footer
    const auto row = [](const char* field, QStringList cells) {
        QTest::newRow(field) << QString::fromLatin1(field) << cells;
    };
    row("makeid", {"A2", "A1", "合计"});
    row("kuangname", {"西裤", "衬衫两色", ""});
    row("customer", {"远东", "华联", ""});
    row("makeiddate", {"2026-03-15", "2026-03-02", ""});
    row("enddate", {"2026-03-24", "2026-03-20", ""});
    row("makeidtotal", {"50", "100", "150"});
    row("makeidmoney", {"0.00", "2000.00", "2000.00"});
    row("store", {"0", "100", "100"});
    row("xsstore", {"0", "100", "100"});
    row("qianstore", {"50", "0", "50"});
    // Today lies after both planned days: A1 shipped in full, A2 overdue.
    row("state", {"逾期", "已交货", ""});
}

void TestAnalysisscreens::trackingRows()
{
    QFETCH(QString, field);
    QFETCH(QStringList, cells);
    const std::unique_ptr<ListScreen> screen = queried(QStringLiteral("dingdangenzongfrm"));
    // This screen's query button reads 查  找, with two spaces.
    QCOMPARE(screen->button(ListScreen::Role::Query)->text(), QStringLiteral("查  找"));
    QCOMPARE(captions(screen->grid()),
             (QStringList{"制单号", "款式名称", "客户名称", "落单日期", "计划走货日期", "订单数量",
                          "订单金额", "入仓库数量", "交货数量", "订货余量", "状态"}));
    QCOMPARE(columnTexts(*screen, field), cells);
}

void TestAnalysisscreens::costRows_data()
{
    QTest::addColumn<QString>("field");
    // The grid shows prices to four places (20.0000) and a missing price as an empty cell. Footers
    // sum pieces and money but leave every price column empty.
    QTest::addColumn<QStringList>("cells");  // A2 (the newer), A1, then the footer
    const auto row = [](const char* field, QStringList cells) {
        QTest::newRow(field) << QString::fromLatin1(field) << cells;
    };
    row("makeid", {"A2", "A1", "合计"});
    row("makeidtotal", {"50", "100", "150"});
    row("price", {"", "20.0000", ""});
    row("makeidmoney", {"0.00", "2000.00", "2000.00"});
    row("cdtotal", {"0", "100", "100"});
    row("cdprice", {"", "0.5000", ""});
    // The money of the cutting, not the pieces sent out.
    row("cdmoney", {"0.00", "50.00", "50.00"});
    row("wftotal", {"0", "40", "40"});
    row("wfprice", {"", "1.5000", ""});
    row("wfmoney", {"0.00", "60.00", "60.00"});
    row("bctotal", {"0", "60", "60"});
    row("bcprice", {"", "1.7417", ""});
    row("bcmoney", {"0.00", "104.50", "104.50"});
    row("totalmoney", {"0.00", "1785.50", "1785.50"});
}

void TestAnalysisscreens::costRows()
{
    QFETCH(QString, field);
    QFETCH(QStringList, cells);
    const std::unique_ptr<ListScreen> screen = queried(QStringLiteral("dingdancbfrm"));
    QCOMPARE(columnTexts(*screen, field), cells);
}

void TestAnalysisscreens::costHeadingGroupsTheFigures()
{
    Tdingdancbfrm screen;
    // The grid's horizontal header is the band header. The five order columns and 余额 report no
    // band; 订单, 裁单, 外发 and 本厂 each group three columns.
    const BandHeader* header = screen.bandHeader();
    QCOMPARE(screen.grid()->horizontalHeader(), header);
    const QAbstractItemModel* model = screen.grid()->model();
    QStringList heading;
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString band = header->bandOf(c);
        heading << (band.isEmpty() ? QString() : band + QLatin1Char('/')) +
                       model->headerData(c, Qt::Horizontal).toString();
    }
    QCOMPARE(heading.join(QLatin1Char(' ')),
             QStringLiteral("制单号 款式名称 客户名称 落单日期 计划走货日期 "
                            "订单/订单数量 订单/订单单价 订单/订单金额 "
                            "裁单/裁单数量 裁单/裁单价格 裁单/裁单金额 "
                            "外发/外发数量 外发/外发单价 外发/外发金额 "
                            "本厂/本厂数量 本厂/本厂单价 本厂/本厂金额 余额"));
    // Two header levels make it taller than a plain QHeaderView.
    QVERIFY(header->sizeHint().height() > QHeaderView(Qt::Horizontal).sizeHint().height());
}

void TestAnalysisscreens::costPrintKeepsEveryColumn()
{
    Tdingdancbfrm screen;
    QVERIFY(screen.query());
    const report::ListReport whole = screen.listReport();
    // Eighteen columns are split into two print bands of at most kPrintColumns. Each band repeats
    // 制单号 and 款式名称, so the second band's first two columns are skipped when columns and cells are
    // put back together; the result must equal the whole report.
    QCOMPARE(whole.columns.size(), 18);
    const QList<report::ListReport> bands = screen.printReports();
    QCOMPARE(bands.size(), 2);
    // Every column once, in order, each band led by the order's number and style; every cell
    // under its heading.
    QStringList printed;
    QList<QStringList> cells(whole.rows.size());
    for (int b = 0; b < bands.size(); ++b) {
        QVERIFY(bands[b].columns.size() <= Tdingdancbfrm::kPrintColumns);
        QCOMPARE(bands[b].columns.at(0).caption, QStringLiteral("制单号"));
        QCOMPARE(bands[b].columns.at(1).caption, QStringLiteral("款式名称"));
        QCOMPARE(bands[b].rows.size(), whole.rows.size());
        for (int c = b == 0 ? 0 : 2; c < bands[b].columns.size(); ++c) {
            printed << bands[b].columns[c].caption;
            for (int r = 0; r < whole.rows.size(); ++r) cells[r] << bands[b].rows[r][c];
        }
    }
    QCOMPARE(printed, reportCaptions(whole));
    QCOMPARE(cells, whole.rows);
    // Row 1 is A1 (newest first), and column 10 is its 裁单金额, 50.00.
    QCOMPARE(whole.rows.at(1).at(10), QStringLiteral("50.00"));
    // Header lines print on the first band only; the summary and the signature line print on the
    // last.
    QCOMPARE(bands.first().headerLines, whole.headerLines);
    QCOMPARE(bands.last().summary, whole.summary);
    QCOMPARE(bands.last().footerLines, QStringList{QStringLiteral("制单人：\t审核：")});
    // joinedReports lays the bands out as one document, whose last page holds the 余额 column.
    const report::Document doc = joinedReports(bands);
    QVERIFY(doc.pages.last().texts().contains(QStringLiteral("余额")));
}

void TestAnalysisscreens::listsExportTypedCells_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("heading");  // the first captions of row 1
    QTest::addColumn<QString>("cell");         // one of A1's cells (row 3)
    QTest::addColumn<QString>("type");
    // Cells are addressed as in the sheet: row 2 is A2 and row 3 is A1. For follow-up, G3 is A1's
    // 订单金额 2000 and K3 its state. For cost, K3 is 裁单金额 50, P3 is 本厂单价 1.7417, and G2 is A2's
    // missing 订单单价, which has no type.
    QTest::addColumn<QString>("value");  // the text, or the number in its shortest form
    QTest::newRow("follow-up money")
        << QStringLiteral("dingdangenzongfrm") << QStringList{"制单号", "款式名称", "客户名称"}
        << QStringLiteral("G3") << QStringLiteral("n") << QStringLiteral("2000");
    QTest::newRow("follow-up state")
        << QStringLiteral("dingdangenzongfrm") << QStringList{"制单号", "款式名称", "客户名称"}
        << QStringLiteral("K3") << QStringLiteral("s") << QStringLiteral("已交货");
    QTest::newRow("cost of cutting")
        << QStringLiteral("dingdancbfrm") << QStringList{"制单号", "款式名称", "客户名称"}
        << QStringLiteral("K3") << QStringLiteral("n") << QStringLiteral("50");
    QTest::newRow("in-house price")
        << QStringLiteral("dingdancbfrm") << QStringList{"制单号", "款式名称", "客户名称"}
        << QStringLiteral("P3") << QStringLiteral("n") << QStringLiteral("1.7417");
    QTest::newRow("order without a price")
        << QStringLiteral("dingdancbfrm") << QStringList{"制单号", "款式名称", "客户名称"}
        << QStringLiteral("G2") << QString() << QString();
}

void TestAnalysisscreens::listsExportTypedCells()
{
    QFETCH(QString, form);
    QFETCH(QStringList, heading);
    QFETCH(QString, cell);
    QFETCH(QString, type);
    QFETCH(QString, value);
    const std::unique_ptr<ListScreen> screen = queried(form);
    RecordingDesktop desktop;
    // Without saveAs the screen picks the file itself; the desktop records the one file it opened.
    screen->button(ListScreen::Role::Export)->click();
    QCOMPARE(desktop.opened.size(), 1);
    const XlsxReadback book(desktop.opened.first());
    QVERIFY2(book.ok(), qPrintable(book.error()));
    QCOMPARE(book.row(1).mid(0, heading.size()), heading);
    QCOMPARE(book.row(1).size(), screen->grid()->model()->columnCount());
    // One header row and the two orders: the footer is not exported.
    QCOMPARE(book.lastRow(), 3);
    const XlsxCell c = book.cell(cell);
    QCOMPARE(c.type, type);
    // An empty type checks neither text nor number; the cell need only be untyped.
    if (type == QLatin1String("s")) QCOMPARE(c.text, value);
    if (type == QLatin1String("n")) QCOMPARE(c.number, value.toDouble());
}

QTEST_MAIN(TestAnalysisscreens)
#include "tst_analysisscreens.moc"
