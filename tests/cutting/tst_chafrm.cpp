/*
 * Drives the lay-record screen Tchafrm through its accessors and slots against a fresh database
 * per test. It then checks the boxes FakeMessages caught and the rows left in work, printmakeid
 * and printout. init seeds three orders: SH01 with three priced processes and 300 pieces, XK01
 * with two processes and 100 pieces, and NP01 with one unnamed process. A lot runs in a fixed
 * order (order, lot number, total, number and names of sizes, build, colour lines, then generate),
 * and startLot and typeLine replay that order. Lines in work mark an order as being entered; that
 * is what refuses a second screen, and it is what closing or generating clears.
 */
#include "common/connectionstring.h"
#include "common/db.h"
#include "cutting/changelabujilu.h"
#include "cutting/workid.h"
#include "server/cuttingprocs.h"
#include "support/fakemessages.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using db::Connection;
using db::Query;

// The lay-record screen driven the way the cutting-room clerk uses it.
class TestLayRecords : public QObject {
    Q_OBJECT
private slots:
    // Global data: QtTest runs every test function once per row added here.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void acceptingTheOrder_data();
    void acceptingTheOrder();
    void orderBeingEnteredElsewhereIsRefused();
    void lotNumberTakenForThisOrderOnly_data();
    void lotNumberTakenForThisOrderOnly();
    void overCutAsks_data();
    void overCutAsks();
    void numberOfSizes_data();
    void numberOfSizes();
    void buildNeedsLotTotalAndSizes();
    void colourLineWithFactorAndCopiedCounts();
    void badFactorStoresNothing();
    void moreThanTheLotWarns();
    void editAndDeleteALine();
    void leavingTheLastEditFieldApplies_data();
    void leavingTheLastEditFieldApplies();
    void generateNeedsTheRightTotal();
    void generateWritesTheLot();
    void generateWithoutProcessesKeepsTheLines();
    void closingDiscardsExactlyThisLot();
    void secondWorkstationLosesTheRace();

private:
    // Turns a one-value query into an int. It serves for single stored values such as amount as
    // well as for counts.
    int count(const QString& sql) { return Query(sql).scalar().toInt(); }
    // Order, lot, total, sizes and size names, then 生成表.
    void startLot(const QString& makeid, int bed, int total, const QStringList& sizes);
    // Types a colour line: the colour and Enter, then each size count typed over what Enter
    // copied. Enter on the last count stores the line.
    void typeLine(const QString& colour, const QStringList& counts);
    void pressEnter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
    // A lot generated the way the screen does it, without the screen.
    void generatedLot(const QString& makeid, int bed, const QString& colour, int pieces);
    // Rebuilt in init for each test and released in cleanup.
    std::unique_ptr<Tchafrm> screen_;
    // Kept so secondWorkstationLosesTheRace can open a second connection to the same database.
    QString connection_;
};

void TestLayRecords::init()
{
    QString why;
    // Without a test database the test is skipped, not failed.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    // Each test gets its own database, so seeds and lots never carry over between tests.
    connection_ = testdb::freshDatabase();
    QVERIFY(db::TryConnect(connection_, QString()));
    testseed::order({.makeid = "SH01",
                     .total = 300,
                     .processes = {"裁片", "上领", "上袖"},
                     .prices = {"0.1", "0.5", "0.4"}});
    testseed::order(
        {.makeid = "XK01", .total = 100, .processes = {"合缝", "锁边"}, .prices = {"0.2", "0.1"}});
    // A process list whose one process has no name yet.
    testseed::order({.makeid = "NP01", .total = 50, .processes = {""}});
    // Shown so that focus moves and isVisible checks behave as they do on screen.
    screen_ = std::make_unique<Tchafrm>();
    screen_->show();
}

void TestLayRecords::cleanup()
{
    screen_.reset();
    Connection::main().close();
}

void TestLayRecords::generatedLot(const QString& makeid, int bed, const QString& colour, int pieces)
{
    // A lot of one colour line in size M, written straight to the database. In these tests one
    // 10-piece lot moves the next start bundle on by one.
    testseed::lot(makeid, bed, {{colour, {pieces}}}, {QStringLiteral("M")});
}

void TestLayRecords::startLot(const QString& makeid, int bed, int total, const QStringList& sizes)
{
    screen_->makeidBox()->setText(makeid);
    screen_->acceptOrder();
    screen_->bedBox()->setText(QString::number(bed));
    screen_->acceptLot();
    screen_->totalBox()->setText(QString::number(total));
    screen_->acceptTotal();
    // Setting the number of sizes shows that many name boxes, which the loop then fills.
    screen_->sizesBox()->setText(QString::number(sizes.size()));
    for (int k = 0; k < sizes.size(); ++k) screen_->sizeNameBox(k)->setText(sizes[k]);
    // Build succeeds only once every shown size has a name, as buildNeedsLotTotalAndSizes shows.
    screen_->btnbuildClick();
}

void TestLayRecords::typeLine(const QString& colour, const QStringList& counts)
{
    screen_->colorBox()->setText(colour);
    screen_->colorEnter();
    for (int k = 0; k < counts.size(); ++k) {
        screen_->countBox(k)->setText(counts[k]);  // over what Enter copied on
        screen_->countEnter(k);
    }
}

void TestLayRecords::acceptingTheOrder_data()
{
    QTest::addColumn<QString>("makeid");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("start");
    // SH01 gets two seeded lots in the test, so its next bundle is 3. XK01 has none and starts at
    // 1.
    QTest::newRow("after two lots") << "SH01" << true << ""
                                    << "当前录入开始扎号是：3扎";
    QTest::newRow("first lot") << "XK01" << true << ""
                               << "当前录入开始扎号是：1扎";
    // ZZ01 was never seeded, so it has no process list.
    QTest::newRow("no process list") << "ZZ01" << false << "无此制单号"
                                     << "当前录入开始扎号是：1扎";
    // Nine characters exceed the 7 allowed, and the message quotes the refused number.
    QTest::newRow("longer than 7 characters")
        << "SH01-LONG" << false
        << "制单号“SH01-LONG”超过 7 个字符，不能录入拉布记录。请选择另一制单号。"
        << "当前录入开始扎号是：1扎";
}

// The two seeded SH01 lots matter only to SH01's start bundle; the other rows ignore them.
void TestLayRecords::acceptingTheOrder()
{
    QFETCH(QString, makeid);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    QFETCH(QString, start);
    generatedLot(QStringLiteral("SH01"), 1, QStringLiteral("红"), 10);
    generatedLot(QStringLiteral("SH01"), 2, QStringLiteral("白"), 10);
    FakeMessages boxes;
    screen_->makeidBox()->setText(makeid);
    screen_->acceptOrder();
    QCOMPARE(screen_->orderAccepted(), accepted);
    // An accepted order locks the field; a refused one is cleared and left editable.
    QCOMPARE(screen_->makeidBox()->isReadOnly(), accepted);
    QCOMPARE(boxes.last(), message);
    QCOMPARE(screen_->makeidBox()->text(), accepted ? makeid : QString());
    // A refused order leaves the start text at bundle 1.
    QCOMPARE(screen_->startText(), start);
}

void TestLayRecords::orderBeingEnteredElsewhereIsRefused()
{
    // The first workstation has typed a colour line of lot 1.
    startLot(QStringLiteral("SH01"), 1, 20, {QStringLiteral("M")});
    typeLine(QStringLiteral("红"), {QStringLiteral("20")});
    QCOMPARE(screen_->lines(), 1);

    // A second screen in the same process stands in for another workstation. The first screen's
    // stored line is what marks SH01 as taken.
    Tchafrm second;
    second.show();
    FakeMessages boxes;
    second.makeidBox()->setText(QStringLiteral("SH01"));
    second.acceptOrder();
    QCOMPARE(boxes.last(), QStringLiteral("其他用户正在录入此制单号,请选择另一制单号"));
    QVERIFY(!second.orderAccepted());
    // The close is waited for rather than expected at once.
    QTRY_VERIFY(!second.isVisible());  // the screen closes
    // Closing the refused screen leaves the first workstation's line alone.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM work WHERE makeid='SH01'")), 1);
    // Another order is free.
    Tchafrm third;
    // third is never shown, yet acceptOrder works on it all the same.
    third.makeidBox()->setText(QStringLiteral("XK01"));
    third.acceptOrder();
    QVERIFY(third.orderAccepted());
}

void TestLayRecords::lotNumberTakenForThisOrderOnly_data()
{
    QTest::addColumn<QString>("makeid");
    QTest::addColumn<QString>("takenIn");  // where lot 1 of SH01 is recorded
    QTest::addColumn<bool>("refused");
    // Lot 1 of SH01 is marked taken by a coupon row, a bundle row, or both.
    QTest::newRow("coupons of the order") << "SH01"
                                          << "printout" << true;
    QTest::newRow("bundles of the order") << "SH01"
                                          << "printmakeid" << true;
    QTest::newRow("the same number on another order") << "XK01"
                                                      << "both" << false;
}

void TestLayRecords::lotNumberTakenForThisOrderOnly()
{
    QFETCH(QString, makeid);
    QFETCH(QString, takenIn);
    QFETCH(bool, refused);
    // A coupon row goes in unless the row wants bundles only, and a bundle row unless it wants
    // coupons only; the XK01 row gets both.
    if (takenIn != QLatin1String("printmakeid"))
        Query(QStringLiteral("INSERT INTO printout(makeid, bed, zhahao, barcode, workid) "
                             "VALUES('SH01', 1, 1, '9000001', 1)"))
            .exec();
    if (takenIn != QLatin1String("printout"))
        Query(QStringLiteral(
                  "INSERT INTO printmakeid(makeid, bed, zhahao, amount) VALUES('SH01', 1, 1, 10)"))
            .exec();
    FakeMessages boxes;
    screen_->makeidBox()->setText(makeid);
    screen_->acceptOrder();
    screen_->bedBox()->setText(QStringLiteral("1"));
    screen_->acceptLot();
    // A taken lot number shows one box and clears the field. The same number on XK01 passes
    // without a box.
    if (refused) {
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].text, QStringLiteral("此制单号的床次已经录入，不能重复操作"));
        QCOMPARE(boxes.shown[0].caption, QStringLiteral("信息提示"));
        QVERIFY(screen_->bedBox()->text().isEmpty());
    } else {
        QVERIFY(boxes.shown.isEmpty());
        QCOMPARE(screen_->bedBox()->text(), QStringLiteral("1"));
    }
}

void TestLayRecords::overCutAsks_data()
{
    QTest::addColumn<int>("cutBefore");
    QTest::addColumn<int>("lot");
    QTest::addColumn<QString>("question");
    // The question adds earlier lots to this one. 0 + 120 = 120 and 60 + 50 = 110 both exceed
    // XK01's 100, while 60 + 40 = 100 equals it and asks nothing.
    QTest::newRow("first lot over the order")
        << 0 << 120
        << "你已录入的数量120已经超过了你要裁的制单数量100请查看裁床分析表,"
           "是否继续，选择\"no\"进入裁床分析表";
    QTest::newRow("earlier lots count") << 60 << 50
                                        << "你已录入的数量110已经超过了你要裁的制单数量100请查看裁"
                                           "床分析表,是否继续，选择\"no\"进入裁床分析表";
    QTest::newRow("exactly the order") << 60 << 40 << "";
}

void TestLayRecords::overCutAsks()
{
    QFETCH(int, cutBefore);
    QFETCH(int, lot);
    QFETCH(QString, question);
    // Earlier cutting of XK01 is one seeded lot of cutBefore pieces.
    if (cutBefore > 0) generatedLot(QStringLiteral("XK01"), 1, QStringLiteral("黑"), cutBefore);
    FakeMessages boxes;
    // The queued answer is Yes, so entry goes on.
    boxes.answers = {true};
    screen_->makeidBox()->setText(QStringLiteral("XK01"));
    screen_->acceptOrder();
    screen_->totalBox()->setText(QString::number(lot));
    screen_->acceptTotal();
    QCOMPARE(boxes.last(), question);
    // The over-cut box is a question, not a plain message.
    if (!question.isEmpty()) QVERIFY(boxes.shown.last().question);
    QCOMPARE(screen_->totalBox()->text(), QString::number(lot));  // Yes: entry goes on
}

void TestLayRecords::numberOfSizes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("message");
    // 1 to 8 shows that many rows of boxes. 9, 0 and non-numbers are refused with a message and
    // hide them all. Clearing the field hides them without a message.
    QTest::newRow("one") << "1" << 1 << "";
    QTest::newRow("eight") << "8" << 8 << "";
    QTest::newRow("nine") << "9" << 0 << "你输入的不是一个有效的数字";
    QTest::newRow("zero") << "0" << 0 << "你输入的不是一个有效的数字";
    QTest::newRow("not a number") << "x" << 0 << "你输入的不是一个有效的数字";
    QTest::newRow("emptied") << "" << 0 << "";
}

void TestLayRecords::numberOfSizes()
{
    QFETCH(QString, typed);
    QFETCH(int, shown);
    QFETCH(QString, message);
    FakeMessages boxes;
    // Starting from 3 makes the typed value a change, and it checks that boxes already shown get
    // hidden.
    screen_->sizesBox()->setText(QStringLiteral("3"));
    screen_->sizesBox()->setText(typed);
    QCOMPARE(boxes.last(), message);
    for (int k = 0; k < Tchafrm::kMaxSizes; ++k) {
        QCOMPARE(screen_->sizeNameBox(k)->isVisible(), k < shown);
        QCOMPARE(screen_->countBox(k)->isVisible(), k < shown);
        QCOMPARE(screen_->factorBox(k)->isVisible(), k < shown);
    }
    // The size name becomes the heading of its count field.
    screen_->sizesBox()->setText(QStringLiteral("2"));
    // Typed in lower case, the name is stored in upper case and becomes its count heading with a
    // suffix.
    QTest::keyClicks(screen_->sizeNameBox(1), QStringLiteral("xl"));
    QCOMPARE(screen_->sizeNameBox(1)->text(), QStringLiteral("XL"));
    QCOMPARE(screen_->countHeading(1)->text(), QStringLiteral("XL码"));
}

void TestLayRecords::buildNeedsLotTotalAndSizes()
{
    FakeMessages boxes;
    screen_->makeidBox()->setText(QStringLiteral("SH01"));
    screen_->acceptOrder();
    screen_->sizesBox()->setText(QStringLiteral("2"));
    // With only the number of sizes given, build asks for the missing lot, sizes and total.
    screen_->btnbuildClick();
    QCOMPARE(boxes.last(), QStringLiteral("请输入床次、码数、件数"));
    // Enter in the input-method list wants total pieces and number of sizes first.
    screen_->inputMethodBox()->setFocus();
    pressEnter(screen_->inputMethodBox());
    QCOMPARE(boxes.last(), QStringLiteral("请输入总件数和总码数"));
    screen_->bedBox()->setText(QStringLiteral("1"));
    screen_->totalBox()->setText(QStringLiteral("40"));
    screen_->sizeNameBox(0)->setText(QStringLiteral("S"));
    // One of the two shown size names is blank, so build still refuses and no table exists.
    screen_->btnbuildClick();
    QCOMPARE(boxes.last(), QStringLiteral("没有输入任何码数"));
    QVERIFY(!screen_->tableBuilt());
    screen_->sizeNameBox(1)->setText(QStringLiteral("M"));
    screen_->btnbuildClick();
    QVERIFY(screen_->tableBuilt());
    QVERIFY(screen_->sizeNameBox(0)->isReadOnly());
    QVERIFY(screen_->sizesBox()->isReadOnly());
    // Size k sits in grid column k + 1. Columns of sizes beyond the chosen number are hidden.
    QCOMPARE(screen_->grid()->horizontalHeaderItem(1)->text(), QStringLiteral("S"));
    QCOMPARE(screen_->grid()->horizontalHeaderItem(2)->text(), QStringLiteral("M"));
    QVERIFY(!screen_->grid()->isColumnHidden(2));
    QVERIFY(screen_->grid()->isColumnHidden(3));
}

void TestLayRecords::colourLineWithFactorAndCopiedCounts()
{
    startLot(QStringLiteral("SH01"), 1, 150,
             {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")});
    // Size M counts double: its factor 2 multiplies the count before storing.
    screen_->factorBox(1)->setText(QStringLiteral("2"));
    // As typed: colour, Enter, 30 once, Enter on every size copies it on; the last Enter saves.
    screen_->colorBox()->setFocus();
    // sendKeyEvent with text delivers a character that no key code stands for.
    QTest::sendKeyEvent(QTest::Click, screen_->colorBox(), Qt::Key_unknown, QStringLiteral("红"),
                        Qt::NoModifier);
    pressEnter(screen_->colorBox());
    QCOMPARE(screen_->focusWidget(), screen_->countBox(0));
    QTest::keyClicks(screen_->countBox(0), QStringLiteral("30"));
    pressEnter(screen_->countBox(0));
    // Enter copies the previous size's count into the next field.
    QCOMPARE(screen_->countBox(1)->text(), QStringLiteral("30"));
    pressEnter(screen_->countBox(1));
    pressEnter(screen_->countBox(2));
    QCOMPARE(screen_->lines(), 1);
    Query row(
        QStringLiteral("SELECT color, bed, s1, s2, s3, s4, amount FROM work WHERE makeid='SH01'"));
    row.exec();
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), QStringLiteral("红"));
    QCOMPARE(row.value(1).toInt(), 1);
    QCOMPARE(row.value(2).toInt(), 30);
    QCOMPARE(row.value(3).toInt(), 60);  // count 30 × factor 2
    QCOMPARE(row.value(4).toInt(), 30);
    // s4 stays null because only three sizes exist.
    QVERIFY(row.value(5).isNull());
    // amount = 30 + 60 + 30 = 120.
    QCOMPARE(row.value(6).toInt(), 120);
    QCOMPARE(screen_->enteredText(), QStringLiteral("当前录入的总件数是：120件"));
    // Counts cleared, focus back on the colour; the grid shows the line and the footer.
    QVERIFY(screen_->countBox(0)->text().isEmpty());
    QCOMPARE(screen_->focusWidget(), screen_->colorBox());
    // Grid row 0 is the line and row 1 the total footer. Column 9 holds the amount.
    QCOMPARE(screen_->grid()->item(0, 2)->text(), QStringLiteral("60"));
    QCOMPARE(screen_->grid()->item(1, 0)->text(), QStringLiteral("合计："));
    QCOMPARE(screen_->grid()->item(1, 2)->text(), QStringLiteral("60"));
    QCOMPARE(screen_->grid()->item(1, 9)->text(), QStringLiteral("120"));
}

void TestLayRecords::badFactorStoresNothing()
{
    startLot(QStringLiteral("SH01"), 1, 100, {QStringLiteral("S"), QStringLiteral("M")});
    // An empty factor is not a number, so the whole line is rejected.
    screen_->factorBox(1)->clear();
    FakeMessages boxes;
    typeLine(QStringLiteral("白"), {QStringLiteral("10"), QStringLiteral("10")});
    QCOMPARE(boxes.last(), QStringLiteral("你输入的不是一个有效的数字"));
    QCOMPARE(screen_->lines(), 0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM work")), 0);
    QCOMPARE(screen_->countBox(0)->text(), QStringLiteral("10"));  // kept for correction
}

void TestLayRecords::moreThanTheLotWarns()
{
    startLot(QStringLiteral("SH01"), 1, 50, {QStringLiteral("M")});
    FakeMessages boxes;
    typeLine(QStringLiteral("红"), {QStringLiteral("30")});
    QVERIFY(boxes.shown.isEmpty());
    // 30 + 30 = 60 goes past the lot's 50.
    typeLine(QStringLiteral("白"), {QStringLiteral("30")});
    QCOMPARE(boxes.last(), QStringLiteral("你输入记录的超出件数"));
    QCOMPARE(screen_->lines(), 2);  // a warning: the line stays
    QCOMPARE(screen_->enteredText(), QStringLiteral("当前录入的总件数是：60件"));
}

void TestLayRecords::editAndDeleteALine()
{
    startLot(QStringLiteral("SH01"), 1, 100, {QStringLiteral("S"), QStringLiteral("M")});
    typeLine(QStringLiteral("红"), {QStringLiteral("10"), QStringLiteral("10")});
    typeLine(QStringLiteral("白"), {QStringLiteral("20"), QStringLiteral("20")});
    QCOMPARE(screen_->enteredText(), QStringLiteral("当前录入的总件数是：60件"));
    QVERIFY(!screen_->editRow(2));  // the footer is not a line

    // editRow returns the edit dialog for a grid row, with one field per size filled with the
    // stored counts.
    Tchangelabujilufrm* dialog = screen_->editRow(0);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("修改拉布记录"));
    QCOMPARE(dialog->field(0)->text(), QStringLiteral("10"));
    QCOMPARE(dialog->field(1)->text(), QStringLiteral("10"));
    dialog->field(1)->setText(QStringLiteral("15"));
    dialog->show();
    dialog->field(0)->setFocus();
    // Enter on the first field moves on; Enter on the last field applies the change.
    pressEnter(dialog->field(0));  // to the next field
    pressEnter(dialog->field(1));  // the last field confirms
    // Changing M from 10 to 15 lifts the line's amount from 20 to 25 and the lot's total from 60
    // to 65.
    QCOMPARE(count(QStringLiteral("SELECT amount FROM work WHERE color='红'")), 25);
    QCOMPARE(count(QStringLiteral("SELECT s2 FROM work WHERE color='红'")), 15);
    QCOMPARE(screen_->enteredText(), QStringLiteral("当前录入的总件数是：65件"));
    QCOMPARE(screen_->grid()->item(0, 9)->text(), QStringLiteral("25"));

    // Deleting the second line removes its 40 pieces, which leaves 25.
    screen_->grid()->setCurrentCell(1, 0);
    screen_->btndeleteClick();
    QCOMPARE(screen_->lines(), 1);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM work WHERE color='白'")), 0);
    QCOMPARE(screen_->enteredText(), QStringLiteral("当前录入的总件数是：25件"));
}

void TestLayRecords::leavingTheLastEditFieldApplies_data()
{
    QTest::addColumn<QString>("to");  // where the focus goes from the last field
    QTest::addColumn<bool>("applied");
    // Leaving the last field for the first field or the confirm button applies the edit; leaving
    // it for the close button does not.
    QTest::newRow("back to the first field") << "first" << true;
    QTest::newRow("to 确定") << "确定" << true;
    QTest::newRow("to 关闭") << "关闭" << false;
}

void TestLayRecords::leavingTheLastEditFieldApplies()
{
    QFETCH(QString, to);
    QFETCH(bool, applied);
    startLot(QStringLiteral("SH01"), 1, 100, {QStringLiteral("S"), QStringLiteral("M")});
    typeLine(QStringLiteral("红"), {QStringLiteral("10"), QStringLiteral("10")});
    // QPointer turns null if applying destroys the dialog, which the checks at the end allow for.
    QPointer<Tchangelabujilufrm> dialog = screen_->editRow(0);
    QVERIFY(dialog);
    dialog->show();
    // Focus events are delivered only to an active window, so the test waits for it.
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    // Mouse is given as the focus reason, as a click would give.
    dialog->field(1)->setFocus(Qt::MouseFocusReason);
    dialog->field(1)->setText(QStringLiteral("15"));
    QWidget* next = dialog->field(0);
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == to) next = b;
    next->setFocus(Qt::MouseFocusReason);
    QCOMPARE(count(QStringLiteral("SELECT s2 FROM work WHERE color='红'")), applied ? 15 : 10);
    QCOMPARE(count(QStringLiteral("SELECT amount FROM work WHERE color='红'")), applied ? 25 : 20);
    QCOMPARE(screen_->grid()->item(0, 9)->text(),
             applied ? QStringLiteral("25") : QStringLiteral("20"));
    QCOMPARE(screen_->enteredText(), applied ? QStringLiteral("当前录入的总件数是：25件")
                                             : QStringLiteral("当前录入的总件数是：20件"));
    // If the dialog is still there, it stays open only when nothing was applied.
    if (dialog) QCOMPARE(dialog->isVisible(), !applied);
    if (dialog) dialog->close();
}

void TestLayRecords::generateNeedsTheRightTotal()
{
    startLot(QStringLiteral("SH01"), 1, 100, {QStringLiteral("M")});
    typeLine(QStringLiteral("红"), {QStringLiteral("60")});
    FakeMessages boxes;
    // 60 pieces against a total of 100: generate refuses, writes no bundles, and keeps both the
    // line and the screen.
    screen_->btngenerateClick();
    QCOMPARE(boxes.last(), QStringLiteral("你录入的总件数不对,请检查"));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM printmakeid")), 0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM work")), 1);
    QVERIFY(screen_->isVisible());
}

void TestLayRecords::generateWritesTheLot()
{
    generatedLot(QStringLiteral("SH01"), 1, QStringLiteral("黑"), 10);  // bundle 1
    // With bundle 1 taken, lot 2 starts at bundle 2.
    startLot(QStringLiteral("SH01"), 2, 90, {QStringLiteral("S"), QStringLiteral("M")});
    QCOMPARE(screen_->startText(), QStringLiteral("当前录入开始扎号是：2扎"));
    typeLine(QStringLiteral("红"), {QStringLiteral("20"), QStringLiteral("25")});
    // An empty M count leaves that size at zero.
    typeLine(QStringLiteral("白"), {QStringLiteral("15"), QString()});
    // A second 红 line: generate adds lines of one colour together per size, as the sums below
    // show.
    typeLine(QStringLiteral("红"), {QStringLiteral("15"), QStringLiteral("15")});
    // 45 + 15 + 30 = 90, which matches the total.
    QCOMPARE(screen_->enteredText(), QStringLiteral("当前录入的总件数是：90件"));
    FakeMessages boxes;
    screen_->btngenerateClick();
    QCOMPARE(boxes.last(), QStringLiteral("生成工票成功"));
    // Success closes the screen and clears the lot from work.
    QVERIFY(!screen_->isVisible());
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM work")), 0);

    // Per colour and size the bundles hold exactly what was laid.
    struct Expect {
        const char* colour;
        const char* size;
        int pieces;
    };
    // 红 gets S 20 + 15 = 35 and M 25 + 15 = 40. 白 gets S 15. 白 M had nothing, which COALESCE turns
    // into 0.
    for (const Expect& e : {Expect{"红", "S", 35}, Expect{"红", "M", 40}, Expect{"白", "S", 15},
                            Expect{"白", "M", 0}}) {
        Query q(
            QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM printmakeid WHERE makeid='SH01' "
                           "AND bed=2 AND color=:c AND sizename=:s"));
        q.bind(QStringLiteral(":c"), QString::fromUtf8(e.colour))
            .bind(QStringLiteral(":s"), QString::fromUtf8(e.size));
        QCOMPARE(q.scalar().toInt(), e.pieces);
    }
    // Consecutive bundles from 2 on, one coupon per bundle and process, each with a barcode.
    const int bundles =
        count(QStringLiteral("SELECT count(*) FROM printmakeid WHERE makeid='SH01' AND bed=2"));
    // bundles is whatever number generate chose. The min and max show the bundles run
    // consecutively from 2.
    QCOMPARE(count(QStringLiteral("SELECT min(zhahao) FROM printmakeid WHERE bed=2")), 2);
    QCOMPARE(count(QStringLiteral("SELECT max(zhahao) FROM printmakeid WHERE bed=2")), bundles + 1);
    // SH01 has three processes, hence three coupons per bundle, each with a barcode of its own.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM printout WHERE makeid='SH01' AND bed=2")),
             bundles * 3);
    QCOMPARE(count(QStringLiteral("SELECT count(DISTINCT barcode) FROM printout WHERE bed=2")),
             bundles * 3);
}

void TestLayRecords::generateWithoutProcessesKeepsTheLines()
{
    // NP01's one process has no name.
    startLot(QStringLiteral("NP01"), 1, 10, {QStringLiteral("M")});
    typeLine(QStringLiteral("红"), {QStringLiteral("10")});
    FakeMessages boxes;
    screen_->btngenerateClick();
    // The refusal leads with its no-data phrase and names the missing processes. The success box
    // never appears.
    QVERIFY(boxes.last().startsWith(QStringLiteral("没有数据不能生成工票")));
    QVERIFY(boxes.last().contains(QStringLiteral("没有工序")));
    QVERIFY(!boxes.contains(QStringLiteral("生成工票成功")));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM printmakeid")), 0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM work WHERE makeid='NP01'")), 1);
    QVERIFY(screen_->isVisible());
}

void TestLayRecords::closingDiscardsExactlyThisLot()
{
    // Lay records this screen does not own: another order's, and a lot a crashed workstation left.
    Query(QStringLiteral("INSERT INTO work(makeid, bed, color, s1, amount, sysid) VALUES('XK01', "
                         "1, '蓝', 5, 5, 7)"))
        .exec();
    // Lot 3 of SH01, with two lines, both owned by this screen.
    startLot(QStringLiteral("SH01"), 3, 100, {QStringLiteral("M")});
    typeLine(QStringLiteral("红"), {QStringLiteral("40")});
    typeLine(QStringLiteral("白"), {QStringLiteral("40")});
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM work WHERE makeid='SH01' AND bed=3")), 2);
    // Closing deletes this screen's SH01 lines and nothing of XK01.
    screen_->close();
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM work WHERE makeid='SH01'")), 0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM work WHERE makeid='XK01'")), 1);
    // The order is free again.
    Tchafrm next;
    FakeMessages boxes;
    next.makeidBox()->setText(QStringLiteral("SH01"));
    next.acceptOrder();
    QVERIFY(next.orderAccepted());
}

void TestLayRecords::secondWorkstationLosesTheRace()
{
    // Both workstations accepted SH01 while it was free; the other one saved its first line first.
    startLot(QStringLiteral("SH01"), 1, 40, {QStringLiteral("M")});
    // A second named connection to the same database plays the other workstation.
    Connection other(QStringLiteral("other"));
    QString error;
    QVERIFY2(other.open(*db::parseConnectionString(connection_, QString()).settings, &error),
             qPrintable(error));
    // A separate owner id makes the other line belong to someone else.
    const int otherOwner = procs::newLayRecordOwner();
    // Lot 2, colour 蓝, 20 pieces in one size, stored before this screen's first line.
    procs::addLayRecord(other, QStringLiteral("SH01"), 2, {QStringLiteral("蓝"), {20}}, otherOwner);
    FakeMessages boxes;
    // This screen accepted SH01 while it was free. Storing its first line is where the clash
    // shows.
    typeLine(QStringLiteral("红"), {QStringLiteral("40")});
    QCOMPARE(boxes.last(), QStringLiteral("其他用户正在录入此制单号,请选择另一制单号"));
    QCOMPARE(screen_->lines(), 0);
    // The losing screen closes itself.
    QTRY_VERIFY(!screen_->isVisible());
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM work WHERE makeid='SH01'")),
             1);  // the winner's line only
    // The test opened this connection, so the test closes it.
    other.close();
}

QTEST_MAIN(TestLayRecords)
#include "tst_chafrm.moc"
