// The progress screens on a small order: 生产进程表 with its display fields, grid, chart, 定位,
// 分组统计 and print; 生产明细监控 with its department columns, details and workbook; 工序明细.

#include "../common/xlsxreadback.h"
#include "common/db.h"
#include "common/screenregistry.h"
#include "common/screensize.h"
#include "production/chart.h"
#include "production/frmid.h"
#include "production/mxjiankong.h"
#include "production/productctrl.h"
#include "production/productionscreens.h"
#include "support/fakemessages.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using db::Query;
using production::Tfrmid;
using production::Tmxjiankong;
using production::Tproductcrtlfrm;

namespace {

using testseed::insert;

// Inserts one order into zhdan. The day gets a fixed 08:00:00 time, and progressOfAnOrder expects
// the date field to show only "2026-03-10".
void order(const char* makeid, const char* name, int total, const char* day)
{
    insert(QStringLiteral("zhdan"),
           {QStringLiteral("makeid"), QStringLiteral("makeidname"), QStringLiteral("makeidtotal"),
            QStringLiteral("makedate")},
           {QString::fromUtf8(makeid), QString::fromUtf8(name), total,
            QString::fromLatin1(day) + QStringLiteral(" 08:00:00")});
}

// Adds one process row to workname. Its maketotal is the required quantity that the grid shows in
// its third column.
void process(const char* makeid, int workid, const char* name, int maketotal)
{
    insert(QStringLiteral("workname"),
           {QStringLiteral("makeid"), QStringLiteral("workid"), QStringLiteral("workname"),
            QStringLiteral("maketotal")},
           {QString::fromUtf8(makeid), workid, QString::fromUtf8(name), maketotal});
}

// A collected record: with a barcode when scanned, without when keyed by hand; dept null for a
// record without a department.
void record(int workid, int amount, const QVariant& dept, const char* barcode, const char* who,
            const char* day)
{
    // Every record goes to order P1 with the workname 工序 and the person name 员工 plus who. The
    // expected detail rows still show the process's own name (上领, 上袖), not this stored 工序. An
    // empty barcode is stored as null rather than as an empty string.
    insert(
        QStringLiteral("countmakeid"),
        {QStringLiteral("personnelid"), QStringLiteral("personnelname"), QStringLiteral("deptname"),
         QStringLiteral("makeid"), QStringLiteral("workid"), QStringLiteral("workname"),
         QStringLiteral("amount"), QStringLiteral("makedate"), QStringLiteral("barcode")},
        {QString::fromLatin1(who), QStringLiteral("员工") + QString::fromLatin1(who), dept,
         QStringLiteral("P1"), workid, QStringLiteral("工序"), amount, QString::fromLatin1(day),
         *barcode ? QVariant(QString::fromLatin1(barcode)) : QVariant()});
}

// This department name holds a single quote. It is used both as data and as an expected column
// caption and heading, so the monitor's columns and its department filter are checked with a quote
// in the value.
const QString kQuoted = QStringLiteral("A'车缝");

// P1: 上领 half done (scanned and keyed), 上袖 collected over its quantity, 锁边 nothing, 整烫
// done. P2: one process, nothing collected.
void fixture()
{
    // The expected rows follow from these sums. 上领 has 30 + 20 = 50 of 100, which leaves 50. 上袖
    // has 60 + 50 = 110, which leaves -10. 锁边 has 0, which leaves 100. 整烫 has 100, which leaves 0.
    order("P1", "衬衫", 100, "2026-03-10");
    process("P1", 1, "上领", 100);
    process("P1", 2, "上袖", 100);
    process("P1", 3, "锁边", 100);
    process("P1", 12, "整烫", 100);
    // By department, 上领 has 30 under 车缝 and 20 under the quoted name, and 上袖 has 60 under 车缝 and
    // 50 with no department. 整烫 has 100 under the quoted name. monitorShowsTheDepartments expects
    // exactly these cells.
    record(1, 30, QStringLiteral("车缝"), "B000001", "1001", "2026-03-11");
    record(1, 20, kQuoted, "", "1002", "2026-03-12");
    record(2, 60, QStringLiteral("车缝"), "", "1003", "2026-03-12");
    record(2, 50, QVariant(), "B000002", "1001", "2026-03-13");
    record(12, 100, kQuoted, "B000003", "1004", "2026-03-14");
    order("P2", "西裤", 40, "2026-03-11");
    process("P2", 1, "上腰", 40);
}

// The grid's rows as "workid name required finished difference".
QStringList gridRows(const QStandardItemModel* model)
{
    // Reads the display text of every column, so a row reads as the grid shows it. An empty model
    // gives an empty list.
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

QList<double> columnValues(const QStandardItemModel* model, int column, const QList<int>& rows)
{
    QList<double> values;
    // Reads EditRole rather than display text, so the numbers compare as doubles with the chart's
    // bar values. Rows are taken in the order given, which lets a test pick just the charted rows.
    for (int r : rows) values << model->index(r, column).data(Qt::EditRole).toDouble();
    return values;
}

// What a modal 工序明细 opened by action showed: its rows ("id name workid workname amount
// date") and the total line last; {"none"} when none opened.
QStringList detailShownBy(const std::function<void()>& action)
{
    // Stays "none" unless the timer finds a Tfrmid as the active modal widget.
    QStringList shown{QStringLiteral("none")};
    // The zero-delay timer is queued before the action runs. If the action opens the dialog
    // modally, the dialog's own event loop fires the timer while the dialog is active. Closing the
    // dialog ends that loop, so the action returns.
    QTimer::singleShot(0, qApp, [&shown] {
        auto* dialog = qobject_cast<Tfrmid*>(QApplication::activeModalWidget());
        if (!dialog) return;
        // The heading label comes first, then each grid row, then the total label, matching the
        // order of the expected lists.
        shown = QStringList{dialog->headingLabel()->text()} + gridRows(dialog->model());
        shown << dialog->totalLabel()->text();
        // It opens at a size that shows every column.
        if (screens::gridShortfall(dialog) > 0) shown << QStringLiteral("too narrow");
        dialog->close();
    });
    action();
    QCoreApplication::processEvents();  // the check runs now if nothing opened
    return shown;
}

// Answers the input box that action opens with answer (empty: cancels it), and returns its
// title and prompt as "title|prompt"; empty when none opened.
QString answerInputBy(const QString& answer, const std::function<void()>& action)
{
    QString asked;
    // This uses the same pattern as detailShownBy: the timer fires inside the box's modal loop and
    // reads its title and prompt. It then accepts with the answer set, or rejects when the answer
    // is empty, which the screen sees as a cancel.
    QTimer::singleShot(0, qApp, [&asked, answer] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!box) return;
        asked = box->windowTitle() + QLatin1Char('|') + box->labelText();
        if (answer.isEmpty()) {
            box->reject();
        } else {
            box->setTextValue(answer);
            box->accept();
        }
    });
    action();
    // When no box opened, this fires the queued timer, which finds no modal widget and leaves
    // asked empty.
    QCoreApplication::processEvents();
    return asked;
}

void freeClosedWindows()
{
    // Deletes widgets whose deferred delete is still pending. Tests close windows and then check
    // through QPointer that they are gone, which holds only after these deletes run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The main window's part: windows opened by screens belong to it, as in the program.
class TestHost : public ScreenHost {
public:
    // Registers itself as the screens host for its lifetime and clears the host in the destructor.
    // host_ makes one in initTestCase that lasts for the whole run.
    TestHost() { screens::setHost(this); }
    ~TestHost() override { screens::setHost(nullptr); }
    // Shows a child screen as a window of its own. hostWindow hands out main_, which is never
    // shown.
    void showChild(QWidget* screen) override { screen->show(); }
    bool raiseChild(QWidget*) override { return false; }
    QWidget* hostWindow() override { return &main_; }

private:
    QWidget main_;
};

// These are P1's grid rows as the fixture yields them, in workid order 1, 2, 3, 12. That is
// numeric order, since text order would put 12 right after 1.
const QStringList kP1Rows{"1 上领 100 50 50", "2 上袖 100 110 -10", "3 锁边 100 0 100",
                          "12 整烫 100 100 0"};

}  // namespace

class TestProgressScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // QTest runs every test function once for each row added here.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void opensFromTheMenuWithTheOrders();
    void progressOfAnOrder_data();
    void progressOfAnOrder();
    void bottleneck_data();
    void bottleneck();
    void chartFollowsTheSelection_data();
    void chartFollowsTheSelection();
    void detailOfAProcess_data();
    void detailOfAProcess();
    void detailThatCannotBeRead();
    void locate_data();
    void locate();
    void groupStatsOpensAMonitor_data();
    void groupStatsOpensAMonitor();
    void monitorShowsTheDepartments();
    void monitorDetailOfADepartment_data();
    void monitorDetailOfADepartment();
    void monitorWorkbook();
    void monitorWorkbookWithoutRows();
    void printCarriesTheChart();
    void printButtonsPreview_data();
    void printButtonsPreview();

private:
    std::unique_ptr<TestHost> host_;
};

void TestProgressScreens::initTestCase()
{
    // The remembered export folder and window sizes stay in the test's own settings.
    const QString settings = testdb::scratchDir() + QStringLiteral("/settings");
    // Both formats point at the scratch folder, so neither native nor ini settings touch the
    // user's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings);
    // Screens are registered before any screens::open, and the host is made last.
    production::registerProgressScreens();
    host_ = std::make_unique<TestHost>();
}

void TestProgressScreens::init()
{
    QString why;
    // Without a reachable database each test is skipped with the reason testdb gives. Otherwise
    // every test starts from a fresh database holding only the fixture.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
    fixture();
}

void TestProgressScreens::cleanup()
{
    // Drops any statement hook, so an injected failure cannot reach the next test. Visible windows
    // are then closed and their deferred deletes run, so lookups such as findForm start empty.
    db::setStatementHook({});
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (w->isVisible()) w->close();
    freeClosedWindows();
}

void TestProgressScreens::opensFromTheMenuWithTheOrders()
{
    QVERIFY(screens::isRegistered(QStringLiteral("Tproductcrtlfrm")));
    auto* screen = qobject_cast<Tproductcrtlfrm*>(
        screens::open(QStringLiteral("Tproductcrtlfrm"), OpenMode::Child));
    QVERIFY(screen);
    QCOMPARE(screen->objectName(), QStringLiteral("productcrtlfrm"));
    QCOMPARE(screen->windowTitle(), QStringLiteral("生产进程表"));
    QCOMPARE(screen->orderBox()->count(), 2);  // loaded when shown
    QCOMPARE(screen->orderBox()->itemText(0), QStringLiteral("P1"));
    QCOMPARE(screen->orderBox()->itemText(1), QStringLiteral("P2"));
    // The list is filled but no entry is picked, so the edit text stays empty.
    QVERIFY(screen->orderBox()->currentText().isEmpty());
    QStringList captions;
    // Buttons are looked up by their exact caption, internal blanks included.
    for (const char* c : {"明  细", "查 询", "定 位", "分组统计", "打印", "关 闭"})
        if (screen->button(QString::fromUtf8(c))) captions << QString::fromUtf8(c);
    QCOMPARE(captions.size(), 6);
    // Picking an order shows it, and the grid then shows every column.
    screen->orderBox()->setCurrentIndex(0);
    QCOMPARE(gridRows(screen->model()), kP1Rows);
    QCOMPARE(screens::gridShortfall(screen), 0);
    // A number typed and confirmed is shown; picking the listed entry again (still the current
    // one) shows that order once more.
    screen->orderBox()->setEditText(QStringLiteral("P2"));
    // The test sets the text and then emits editingFinished itself, which is the signal pressing
    // Enter in the combo's line edit gives.
    emit screen->orderBox()->lineEdit()->editingFinished();
    QCOMPARE(gridRows(screen->model()), QStringList{"1 上腰 40 0 40"});
    screen->orderBox()->setEditText(screen->orderBox()->itemText(0));
    // Choosing index 0 while it is already current does not change the current index, so only
    // activated can make the screen reload.
    emit screen->orderBox()->activated(0);
    QCOMPARE(gridRows(screen->model()), kP1Rows);
    // Another screen may show an order on it.
    QVERIFY(QMetaObject::invokeMethod(screen, "showOrder", Q_ARG(QString, QStringLiteral("P2 "))));
    QCOMPARE(screen->orderBox()->currentText(), QStringLiteral("P2"));
    QCOMPARE(gridRows(screen->model()), QStringList{"1 上腰 40 0 40"});
    QCOMPARE(screen->nameBox()->text(), QStringLiteral("西裤"));
}

void TestProgressScreens::progressOfAnOrder_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("fields");  // 制单名称, 数量, 日期
    QTest::addColumn<QStringList>("rows");
    const QStringList p1{"衬衫", "100", "2026-03-10"};
    QTest::newRow("order") << "P1" << p1 << kP1Rows;
    QTest::newRow("blanks around the number") << "  P1 " << p1 << kP1Rows;
    QTest::newRow("nothing collected")
        << "P2" << QStringList{"西裤", "40", "2026-03-11"} << QStringList{"1 上腰 40 0 40"};
    // An unknown number clears the three fields and the grid.
    QTest::newRow("unknown order") << "P9" << QStringList{"", "", ""} << QStringList();
    // "P" begins both order numbers, so finding nothing shows the lookup needs the whole number.
    QTest::newRow("a number only starting like one")
        << "P" << QStringList{"", "", ""} << QStringList();
}

void TestProgressScreens::progressOfAnOrder()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, rows);
    Tproductcrtlfrm screen;
    // A screen showing another order first: everything of it goes.
    screen.orderBox()->setEditText(QStringLiteral("P2"));
    screen.button(QStringLiteral("查 询"))->click();
    screen.orderBox()->setEditText(typed);
    screen.button(QStringLiteral("查 询"))->click();
    QCOMPARE((QStringList{screen.nameBox()->text(), screen.totalBox()->text(),
                          screen.makedateBox()->text()}),
             fields);
    QCOMPARE(gridRows(screen.model()), rows);
    // More collected than required shows as a negative difference, in red.
    for (int r = 0; r < screen.model()->rowCount(); ++r) {
        const QModelIndex difference = screen.model()->index(r, 4);
        // The foreground role is set only when the difference is below zero. For P1 only 上袖, with
        // -10, carries the red brush.
        const bool negative = difference.data(Qt::EditRole).toLongLong() < 0;
        QCOMPARE(difference.data(Qt::ForegroundRole).isValid(), negative);
        if (negative)
            QCOMPARE(difference.data(Qt::ForegroundRole).value<QBrush>().color(),
                     QColor(0xd3, 0x2f, 0x2f));
    }
    // The chart shows the grid's figures: required and finished per process.
    QList<int> all;
    QStringList processes;
    for (int r = 0; r < screen.model()->rowCount(); ++r) {
        all << r;
        processes << screen.model()->index(r, 0).data().toString();
    }
    // The categories are column 0's process numbers. Series 0 must match required (column 2) and
    // series 1 must match finished (column 3), row for row.
    QCOMPARE(production::barCategories(screen.chart()), processes);
    QCOMPARE(production::barValues(screen.chart(), 0), columnValues(screen.model(), 2, all));
    QCOMPARE(production::barValues(screen.chart(), 1), columnValues(screen.model(), 3, all));
}

void TestProgressScreens::bottleneck_data()
{
    using Figures = QList<std::pair<qint64, qint64>>;
    // Each pair is required and finished. lowest holds indexes into figures for the processes
    // judged furthest behind.
    QTest::addColumn<Figures>("figures");  // required, finished
    QTest::addColumn<QList<int>>("lowest");
    // The shares are 0.5, 1.1 and 0.9, so index 0 is lowest.
    QTest::newRow("one behind") << Figures{{100, 50}, {100, 110}, {100, 90}} << QList<int>{0};
    QTest::newRow("one with nothing before others with pieces")
        << Figures{{100, 50}, {100, 0}, {100, 90}} << QList<int>{1};
    QTest::newRow("processes not reached yet are not behind")
        << Figures{{100, 80}, {100, 40}, {100, 90}, {100, 0}, {100, 0}} << QList<int>{1};
    QTest::newRow("nothing started: none") << Figures{{100, 0}, {100, 0}} << QList<int>();
    // 50/100 and 20/40 are both 0.5, below 0.9, so both indexes are returned in order.
    QTest::newRow("ties all") << Figures{{100, 50}, {40, 20}, {10, 9}} << QList<int>{0, 1};
    // 30 pieces is more than 2, but 2/10 = 0.2 is below 30/100 = 0.3, so index 1 is lowest.
    QTest::newRow("shares, not pieces") << Figures{{100, 30}, {10, 2}} << QList<int>{1};
    QTest::newRow("a process requiring nothing is not judged")
        << Figures{{0, 0}, {100, 80}, {50, 45}} << QList<int>{1};
    // The shares are 1.0 and 1.2, so nothing is behind, not even the one over its quantity.
    QTest::newRow("all complete: none") << Figures{{100, 100}, {50, 60}} << QList<int>();
    QTest::newRow("nothing required anywhere") << Figures{{0, 0}, {0, 5}} << QList<int>();
    QTest::newRow("no processes") << Figures{} << QList<int>();
}

void TestProgressScreens::bottleneck()
{
    using Figures = QList<std::pair<qint64, qint64>>;
    QFETCH(Figures, figures);
    QFETCH(QList<int>, lowest);
    QCOMPARE(production::bottleneck(figures), lowest);
}

void TestProgressScreens::chartFollowsTheSelection_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QList<int>>("charted");  // rows of the grid
    QTest::addColumn<QList<int>>("red");      // bars of the chart
    QTest::addColumn<QString>("title");
    // The fixture's shares by grid row are 0.5, 1.1, 0.0 and 1.0. Row 2 has nothing, but row 3
    // after it has pieces, so row 2 is judged.
    const QString plain = QStringLiteral("要求件数与完成件数");
    // A single selected row charts the whole order. Row 2 has the lowest share, so it is red as
    // bar 2, and the title names its process number, 3.
    QTest::newRow("one row: the whole order")
        << QList<int>{1} << QList<int>{0, 1, 2, 3} << QList<int>{2} << plain + "（瓶颈工序：3）";
    QTest::newRow("two rows: just those")
        << QList<int>{0, 3} << QList<int>{0, 3} << QList<int>{0} << plain + "（瓶颈工序：1）";
    // Rows 1 and 0 are charted in grid order 0, 1, not in the order selected. The 0.5 at bar 0 is
    // below 1.1.
    QTest::newRow("the bottleneck among the selected")
        << QList<int>{1, 0} << QList<int>{0, 1} << QList<int>{0} << plain + "（瓶颈工序：1）";
    // Rows 1, 2 and 3 become bars 0, 1 and 2. red lists bar positions, so bottleneck row 2 is bar
    // 1 while the title names process 3.
    QTest::newRow("with the process behind")
        << QList<int>{2, 3, 1} << QList<int>{1, 2, 3} << QList<int>{1} << plain + "（瓶颈工序：3）";
    // The shares are 1.1 and 1.0, so no bar is red and the title stays plain.
    QTest::newRow("none behind among the selected")
        << QList<int>{1, 3} << QList<int>{1, 3} << QList<int>() << plain;
}

void TestProgressScreens::chartFollowsTheSelection()
{
    QFETCH(QList<int>, selected);
    QFETCH(QList<int>, charted);
    QFETCH(QList<int>, red);
    QFETCH(QString, title);
    Tproductcrtlfrm screen;
    screen.orderBox()->setEditText(QStringLiteral("P1"));
    screen.query();
    QTableView* grid = screen.grid();
    // Drops the selection the query may have left, so only the listed rows end up selected. The
    // chart is checked right after selecting, with no further call.
    grid->clearSelection();
    for (int r : selected)
        grid->selectionModel()->select(screen.model()->index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QStringList processes;
    for (int r : charted) processes << screen.model()->index(r, 0).data().toString();
    QCOMPARE(production::barCategories(screen.chart()), processes);
    QCOMPARE(production::barValues(screen.chart(), 0), columnValues(screen.model(), 2, charted));
    QCOMPARE(production::barValues(screen.chart(), 1), columnValues(screen.model(), 3, charted));
    // The bottleneck's bars are red, and its title names it.
    QCOMPARE(production::highlightedBars(screen.chart(), 0), red);
    QCOMPARE(production::highlightedBars(screen.chart(), 1), red);
    QCOMPARE(screen.chart()->title(), title);
}

void TestProgressScreens::detailOfAProcess_data()
{
    QTest::addColumn<QString>("makeid");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QStringList>("shown");
    // Every department's records, scanned and keyed, in date order.
    const QStringList first{"制单号：P1    工序：1", "1001 员工1001 1 上领 30 2026-03-11",
                            "1002 员工1002 1 上领 20 2026-03-12", "合计数量：50"};
    QTest::newRow("明细") << "P1" << 0 << false << first;
    QTest::newRow("double-click") << "P1" << 0 << true << first;
    QTest::newRow("over its quantity")
        << "P1" << 1 << false
        << QStringList{"制单号：P1    工序：2", "1003 员工1003 2 上袖 60 2026-03-12",
                       "1001 员工1001 2 上袖 50 2026-03-13", "合计数量：110"};
    // A process with no records still opens the window, showing only the heading and a zero total.
    QTest::newRow("nothing collected: opens empty")
        << "P1" << 2 << false << QStringList{"制单号：P1    工序：3", "合计数量：0"};
    // P9 leaves the grid empty with no current row, so neither the button nor a double-click opens
    // a window.
    QTest::newRow("empty grid: nothing opens") << "P9" << -1 << false << QStringList{"none"};
}

void TestProgressScreens::detailOfAProcess()
{
    QFETCH(QString, makeid);
    QFETCH(int, row);
    QFETCH(bool, doubleClick);
    QFETCH(QStringList, shown);
    Tproductcrtlfrm screen;
    screen.orderBox()->setEditText(makeid);
    screen.query();
    // The current cell is in column 1, not the process-number column, and the detail still opens
    // for that row's process.
    if (row >= 0) screen.grid()->setCurrentIndex(screen.model()->index(row, 1));
    QCOMPARE(detailShownBy([&] {
                 if (doubleClick)
                     emit screen.grid()->doubleClicked(screen.grid()->currentIndex());
                 else
                     screen.button(QStringLiteral("明  细"))->click();
             }),
             shown);
}

void TestProgressScreens::detailThatCannotBeRead()
{
    Tproductcrtlfrm screen;
    screen.orderBox()->setEditText(QStringLiteral("P1"));
    screen.query();
    // The hook is set after the grid query. It throws only for statements containing the detail
    // query's "FROM countmakeid r", so only the detail read fails.
    db::setStatementHook([](const QString& sql) {
        if (sql.contains(QLatin1String("FROM countmakeid r")))
            throw db::DbError(QStringLiteral("服务器出错"), db::ErrorCode::Other,
                              QStringLiteral("injected"));
    });
    // FakeMessages records message boxes instead of showing them, so the one error text can be
    // checked.
    FakeMessages boxes;
    // The window still opens, empty.
    QCOMPARE(detailShownBy([&] { screen.showDetail(); }),
             (QStringList{"制单号：P1    工序：1", "合计数量：0"}));
    QCOMPARE(boxes.texts(), QStringList{"请检查工序"});
}

void TestProgressScreens::locate_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("row");  // the current row after it; 3 was current before
    // Matching is by beginning: "1" finds workid 1 in row 0 before 12 in row 3, while "12" matches
    // only row 3.
    QTest::newRow("first beginning with 1") << "1" << 0;
    QTest::newRow("a whole number") << "12" << 3;
    QTest::newRow("another") << "2" << 1;
    QTest::newRow("blanks around") << " 3 " << 2;
    // No workid begins with 9, so row 3, selected before, stays current.
    QTest::newRow("none begins so: stays") << "9" << 3;
    QTest::newRow("cancelled: stays") << "" << 3;
}

void TestProgressScreens::locate()
{
    QFETCH(QString, answer);
    QFETCH(int, row);
    Tproductcrtlfrm screen;
    screen.orderBox()->setEditText(QStringLiteral("P1"));
    screen.query();
    screen.grid()->selectRow(3);
    const QString asked =
        answerInputBy(answer, [&] { screen.button(QStringLiteral("定 位"))->click(); });
    // The prompt is compared with its three trailing blanks.
    QCOMPARE(asked, QStringLiteral("定位|工序号   "));
    QCOMPARE(screen.grid()->currentIndex().row(), row);
    // Moving the current row leaves exactly one row selected, not the old row plus the new one.
    QCOMPARE(screen.grid()->selectionModel()->selectedRows().size(), 1);
}

void TestProgressScreens::groupStatsOpensAMonitor_data()
{
    QTest::addColumn<QString>("chosen");  // the drop-down's text
    QTest::addColumn<QString>("answer");  // to the question, when it is asked
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("monitored");  // empty: no window
    // A chosen number is trimmed and used at once. Only an empty drop-down asks through the 暴数统计
    // box, and an empty answer there means no monitor and none registered as mxjiankong.
    QTest::newRow("order chosen: no question") << " P1 "
                                               << ""
                                               << ""
                                               << "P1";
    QTest::newRow("none chosen: asked") << ""
                                        << "P2"
                                        << "暴数统计|制单号   "
                                        << "P2";
    QTest::newRow("none chosen, none given") << ""
                                             << ""
                                             << "暴数统计|制单号   "
                                             << "";
}

void TestProgressScreens::groupStatsOpensAMonitor()
{
    QFETCH(QString, chosen);
    QFETCH(QString, answer);
    QFETCH(QString, asked);
    QFETCH(QString, monitored);
    Tproductcrtlfrm screen;
    screen.show();
    screen.orderBox()->setEditText(chosen);
    QPointer<Tmxjiankong> monitor;
    // groupStats returns the new monitor, or null when none was made. The QPointer turns null once
    // that window is deleted.
    QCOMPARE(answerInputBy(answer, [&] { monitor = screen.groupStats(); }), asked);
    if (monitored.isEmpty()) {
        QVERIFY(!monitor);
        QVERIFY(!screens::findForm(QStringLiteral("mxjiankong")));
        return;
    }
    QVERIFY(monitor);
    QCOMPARE(monitor->makeid(), monitored);
    QVERIFY(monitor->isWindow());
    QVERIFY(monitor->isVisible());
    QCOMPARE(monitor->objectName(), QStringLiteral("mxjiankong"));
    // The monitor opens wide enough that no grid column is cut off.
    QCOMPARE(screens::gridShortfall(monitor), 0);
    // Each 分组统计 makes a window of its own; closing one frees it.
    QPointer<Tmxjiankong> second;
    answerInputBy(answer, [&] { second = screen.groupStats(); });
    QVERIFY(second);
    QVERIFY(second != monitor);
    // The window closed here is freed once deferred deletes run, while the other one stays alive
    // until its own 关 闭 button closes it.
    monitor->close();
    freeClosedWindows();
    QVERIFY(!monitor);
    QVERIFY(second);
    second->button(QStringLiteral("关 闭"))->click();
    freeClosedWindows();
    QVERIFY(!second);
}

void TestProgressScreens::monitorShowsTheDepartments()
{
    Tmxjiankong monitor(QStringLiteral("P1"));
    monitor.load();
    QStandardItemModel* model = monitor.model();
    QStringList captions;
    for (int c = 0; c < model->columnCount(); ++c)
        captions << model->headerData(c, Qt::Horizontal).toString();
    // There is one column per department found in P1's records, then 未分部门 for records with no
    // department.
    QCOMPARE(captions, (QStringList{"工序号", "工序名称", kQuoted, "车缝", "未分部门"}));
    // Each cell is a department's sum. 上领 has 20 under the quoted name and 30 under 车缝. 上袖 has 60
    // under 车缝 and its null-department 50 under 未分部门. 锁边 shows zeros rather than blanks.
    QCOMPARE(gridRows(model),
             (QStringList{"1 上领 20 30 0", "2 上袖 0 60 50", "3 锁边 0 0 0", "12 整烫 100 0 0"}));
    const int widths[] = {60, 100, 60};
    // The two fixed columns and the first department column have widths of 60, 100 and 60.
    for (int c = 0; c < 3; ++c) QCOMPARE(monitor.grid()->columnWidth(c), widths[c]);
    // The printed list has the same columns and rows.
    const report::ListReport r = monitor.listReport();
    QStringList printed;
    for (const report::ListColumn& c : r.columns) printed << c.caption;
    QCOMPARE(printed, captions);
    QCOMPARE(r.rows.size(), 4);
    QCOMPARE(r.rows.at(1).join(QLatin1Char(' ')), QStringLiteral("2 上袖 0 60 50"));
    QVERIFY(r.headerLines.first().startsWith(QStringLiteral("制单号：P1")));
}

void TestProgressScreens::monitorDetailOfADepartment_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("shown");
    // Double-clicking a department cell limits the detail to that department and names it in the
    // heading. The quote must come through intact.
    QTest::newRow("a department named with a quote")
        << 0 << 2
        << QStringList{"制单号：P1    工序：1    部门：A'车缝",
                       "1002 员工1002 1 上领 20 2026-03-12", "合计数量：20"};
    QTest::newRow("another department")
        << 1 << 3
        << QStringList{"制单号：P1    工序：2    部门：车缝", "1003 员工1003 2 上袖 60 2026-03-12",
                       "合计数量：60"};
    // The 未分部门 column shows the records whose department is null, here the 50 scanned for 上袖.
    QTest::newRow("records without a department")
        << 1 << 4
        << QStringList{"制单号：P1    工序：2    部门：未分部门",
                       "1001 员工1001 2 上袖 50 2026-03-13", "合计数量：50"};
    QTest::newRow("a department with nothing there")
        << 2 << 2 << QStringList{"制单号：P1    工序：3    部门：A'车缝", "合计数量：0"};
    // Column 1 holds the process name, not a department. Every department's records appear, and
    // the heading has no 部门 part.
    QTest::newRow("the process's own column: every department")
        << 0 << 1
        << QStringList{"制单号：P1    工序：1", "1001 员工1001 1 上领 30 2026-03-11",
                       "1002 员工1002 1 上领 20 2026-03-12", "合计数量：50"};
}

void TestProgressScreens::monitorDetailOfADepartment()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QStringList, shown);
    Tmxjiankong monitor(QStringLiteral("P1"));
    monitor.load();
    const QModelIndex cell = monitor.model()->index(row, column);
    QCOMPARE(detailShownBy([&] { emit monitor.grid()->doubleClicked(cell); }), shown);
}

void TestProgressScreens::monitorWorkbook()
{
    Tmxjiankong monitor(QStringLiteral("P1"));
    monitor.load();
    RecordingDesktop desktop;
    const QString path = testdb::scratchDir() + QStringLiteral("/监控-P1.xlsx");
    // RecordingDesktop answers the save dialog with this path and records the suggested name and
    // any file opened afterwards.
    desktop.saveAs = path;
    FakeMessages boxes;
    // On this screen 打印 writes a workbook and opens it, with no message box when it succeeds.
    monitor.button(QStringLiteral("打印"))->click();
    QVERIFY(boxes.shown.isEmpty());
    QCOMPARE(desktop.suggested.size(), 1);
    QVERIFY(desktop.suggested.first().endsWith(QStringLiteral("生产明细监控_P1.xlsx")));
    QCOMPARE(desktop.opened, QStringList{path});

    // The read-back layout has the title in A1, the 制单号 label and number in row 2, captions in row
    // 3, and the four processes in rows 4 to 7.
    const XlsxReadback book(path);
    QVERIFY2(book.ok(), qPrintable(book.error()));
    QVERIFY(!book.cell(QStringLiteral("A1")).text.isEmpty());  // the title
    QCOMPARE(book.cell(QStringLiteral("A2")).text, QStringLiteral("制单号"));
    QCOMPARE(book.cell(QStringLiteral("B2")).text, QStringLiteral("P1"));
    QCOMPARE(book.row(3), (QStringList{"工序号", "工序名称", kQuoted, "车缝", "未分部门"}));
    QCOMPARE(book.row(4), (QStringList{"1", "上领", "20", "30", "0"}));
    QCOMPARE(book.row(7), (QStringList{"12", "整烫", "100", "0", "0"}));
    QCOMPARE(book.lastRow(), 7);
    // Quantities and the process number are numeric cells (type n), and names are strings (type
    // s).
    for (const char* pieces : {"C4", "D5", "E5", "A7"})
        QCOMPARE(book.cell(QString::fromLatin1(pieces)).type, QStringLiteral("n"));
    QCOMPARE(book.cell(QStringLiteral("B4")).type, QStringLiteral("s"));
    // Wide enough for the department names.
    QVERIFY(book.columnWidth(2) >= 6);
    QVERIFY(book.columnWidth(4) >= 8);
}

void TestProgressScreens::monitorWorkbookWithoutRows()
{
    Tmxjiankong monitor(QStringLiteral("P9"));
    // P9 has no processes, so the model stays empty.
    monitor.load();
    QCOMPARE(monitor.model()->rowCount(), 0);
    RecordingDesktop desktop;
    desktop.saveAs = testdb::scratchDir() + QStringLiteral("/empty.xlsx");
    FakeMessages boxes;
    monitor.button(QStringLiteral("打印"))->click();
    // With no rows the button only warns: no file name is suggested and nothing is opened.
    QCOMPARE(boxes.texts(), QStringList{"没有数据可以打印"});
    QVERIFY(desktop.suggested.isEmpty());
    QVERIFY(desktop.opened.isEmpty());
}

void TestProgressScreens::printCarriesTheChart()
{
    Tproductcrtlfrm screen;
    screen.orderBox()->setEditText(QStringLiteral("P1"));
    screen.query();
    // Each printed row repeats the order number and name, followed by the grid's five columns.
    const report::ListReport r = screen.listReport();
    QCOMPARE(r.title, QStringLiteral("生产进程明细报表"));
    QStringList captions;
    for (const report::ListColumn& c : r.columns) captions << c.caption;
    QCOMPARE(captions, (QStringList{"制单号", "制单名称", "工序号", "工序名称", "制单总件数",
                                    "完成总件数", "异差数"}));
    QCOMPARE(r.rows.size(), 4);
    QCOMPARE(r.rows.at(1), (QStringList{"P1", "衬衫", "2", "上袖", "100", "110", "-10"}));
    // The header carries the day of printing, so the expected date is taken at run time.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QVERIFY(r.headerLines.join(QLatin1Char('\n')).contains(QStringLiteral("打印日期：") + today));
    QVERIFY(!r.chart.isNull());
    // The chart image must be wider than it is tall.
    QVERIFY(r.chart.width() > r.chart.height());
    // The chart is on the first page.
    const report::Document doc = report::layout(r);
    bool pictured = false;
    for (const report::Item& item : doc.pages.first().items)
        pictured = pictured || item.kind == report::Item::Image;
    QVERIFY(pictured);
}

void TestProgressScreens::printButtonsPreview_data()
{
    QTest::addColumn<bool>("monitor");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::newRow("生产进程表") << false << "打印"
                                << "生产进程明细报表";
    QTest::newRow("生产明细监控") << true << "打印预览"
                                  << "生产明细监控表";
}

void TestProgressScreens::printButtonsPreview()
{
    QFETCH(bool, monitor);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    Tproductcrtlfrm screen;
    // showOrder fills the screen directly, without pressing the query button.
    screen.showOrder(QStringLiteral("P1"));
    Tmxjiankong departments(QStringLiteral("P1"));
    departments.load();
    QString shown;
    // The timer fires inside the preview's modal loop, takes its title and closes it. If no modal
    // opened, processEvents runs it and shown stays empty.
    QTimer::singleShot(0, qApp, [&shown] {
        if (QWidget* preview = QApplication::activeModalWidget()) {
            shown = preview->windowTitle();
            preview->close();
        }
    });
    (monitor ? departments.button(caption) : screen.button(caption))->click();
    QCoreApplication::processEvents();
    QCOMPARE(shown, title);
}

// QTEST_MAIN creates the QApplication that the widgets, qApp and activeModalWidget need. It then
// runs each test slot between init and cleanup.
QTEST_MAIN(TestProgressScreens)
#include "tst_progressscreens.moc"
