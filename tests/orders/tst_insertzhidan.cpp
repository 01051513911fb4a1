/*
 * Exercises the order-entry screen Tinsertzhidanfrm, its breakdown window Tzhdanmingxifrm and its
 * search dialog Tcheckzhidanfrm against a freshly opened test database. The whole case runs once
 * for each engine row that initTestCase_data adds. init seeds customers, colours, sizes, one
 * colour/size set and one existing order, D001, with its process rows, and only then builds and
 * shows a new screen. Each test drives the screen through its buttons or its editor, catches every
 * message box with FakeMessages, and checks the tables afterwards through count. cleanup destroys
 * the screen before it closes the connection, so no screen outlives the database it read.
 */
#include "common/db.h"
#include "common/editcontroller.h"
#include "common/recordset.h"
#include "orders/checkzhidan.h"
#include "orders/insertzhidan.h"
#include "orders/zhdanmingxi.h"
#include "support/fakemessages.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using db::Connection;
using db::Query;

class TestOrders : public QObject {
    Q_OBJECT
private slots:
    // These are global data rows, so every test function below runs once per engine;
    // failedDeleteChangesNothing asks testdb::currentEngine which one is active.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void newOrderIsSavedWithItsValue();
    void takenNumberSavesNothing();
    void numberTooLongForCuttingIsPointedOut_data();
    void numberTooLongForCuttingIsPointedOut();
    void incompleteOrderIsRefused();
    void leavingTheNumberWarnsOnlyForNewOrders();
    void deleteTakesTheProcessListAlong();
    void failedDeleteChangesNothing();
    void breakdownWritesEveryCellAndTheTotal();
    void breakdownTotalsFollowEdits();
    void breakdownTotalGoesOnlyToItsOrder();
    void newCustomersKeepTheTypedOrder();
    void breakdownWithBadCellWritesNothing();
    void breakdownWithoutSetIsEmpty();
    void searchMatchesNamesLiterally_data();
    void searchMatchesNamesLiterally();
    void searchWithoutResultStaysOpen();

private:
    void newOrder(const QString& makeid, const QString& name, const QString& qty,
                  const QString& price);
    // Runs a query that yields one value and reads it as an int. It serves for count(*) checks and
    // also for single-value selects such as sum(acount) or one acount.
    int count(const QString& sql) { return Query(sql).scalar().toInt(); }
    // The screen is rebuilt in every init and reset in cleanup ahead of closing the connection, so
    // each test sees a screen loaded from its own fresh data.
    std::unique_ptr<Tinsertzhidanfrm> screen_;
    // The database assigns this key, so init reads it back from colortitle, which holds only one
    // row, after inserting the set.
    int kid_ = 0;
};

void TestOrders::init()
{
    QString why;
    // Without a reachable database for this engine row, the test is skipped and the reason from
    // testdb is shown.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
    Query(QStringLiteral(
              "INSERT INTO customer(customer, telphone) VALUES('华联', '1'), ('百佳', '2')"))
        .exec();
    Query(QStringLiteral("INSERT INTO color(color, colorname) VALUES('01','红'), ('02','白'), "
                         "('03','黑'), ('04','灰')"))
        .exec();
    Query(QStringLiteral("INSERT INTO ma(ma) VALUES('S'), ('M'), ('L'), ('XL'), ('XXL')")).exec();
    Query(QStringLiteral("INSERT INTO colortitle(kuangname) VALUES('T恤三色')")).exec();
    kid_ = Query(QStringLiteral("SELECT kid FROM colortitle")).scalar().toInt();
    // The set takes every colour except one, which leaves three colours in insertion order.
    Query(QStringLiteral(
              "INSERT INTO colorzu(kid, sysid) SELECT :k, sysid FROM color WHERE colorname<>'灰'"))
        .bind(QStringLiteral(":k"), kid_)
        .exec();
    // It also takes every size except XXL, which leaves four sizes. Three colours by four sizes
    // gives the 3×4 cell block that breakdownWritesEveryCellAndTheTotal fills, inside a 5×6 grid
    // once the header and total rows and columns are added.
    Query(QStringLiteral("INSERT INTO mazu(kid, id) SELECT :k, id FROM ma WHERE ma<>'XXL'"))
        .bind(QStringLiteral(":k"), kid_)
        .exec();
    // D001 belongs to the first customer, has quantity 500 and is dated three days back.
    // searchWithoutResultStaysOpen relies on that date: a range ending four days back leaves D001
    // out.
    Query(QStringLiteral(
              "INSERT INTO zhdan(makeid, makeidname, makeidtotal, makedate, custid) "
              "SELECT 'D001', '男装衬衫', 500, :d, custid FROM customer WHERE customer='华联'"))
        .bind(QStringLiteral(":d"), QDate::currentDate().addDays(-3))
        .exec();
    // One worktotal row and two workname rows make up D001's process list. The delete tests check
    // that these rows go with the order, or stay with it when the delete fails.
    Query(QStringLiteral("INSERT INTO worktotal(makeid, starwork, endwork) VALUES('D001', 1, 3)"))
        .exec();
    Query(QStringLiteral("INSERT INTO workname(makeid, workid, workname) VALUES('D001', 1, "
                         "'上领'), ('D001', 2, '上袖')"))
        .exec();
    // The screen is built only after seeding, so its record list starts with exactly the one order
    // D001.
    screen_ = std::make_unique<Tinsertzhidanfrm>();
    screen_->show();
}

void TestOrders::cleanup()
{
    screen_.reset();
    Connection::main().close();
}

// Starts a new order with the add button and fills the fields. The customer is picked by its text,
// giving the second seeded customer, and the set is index 0. An empty price string leaves the
// price box blank.
void TestOrders::newOrder(const QString& makeid, const QString& name, const QString& qty,
                          const QString& price)
{
    screen_->button(QStringLiteral("新增"))->click();
    screen_->makeidBox()->setText(makeid);
    screen_->nameBox()->setText(name);
    screen_->quantityBox()->setText(qty);
    screen_->priceBox()->setText(price);
    screen_->customerBox()->setCurrentIndex(
        screen_->customerBox()->findText(QStringLiteral("百佳")));
    screen_->setBox()->setCurrentIndex(0);
}

void TestOrders::newOrderIsSavedWithItsValue()
{
    FakeMessages boxes;
    // Before the add, the seeded order is the only listed record.
    QCOMPARE(screen_->records()->size(), 1);
    newOrder(QStringLiteral("D002-LONG-NUMBER"), QStringLiteral("女装"), QStringLiteral("1200"),
             QStringLiteral("12.35"));
    // Buttons are looked up by their exact label, including the surrounding blanks.
    screen_->button(QStringLiteral(" 保存 "))->click();
    // Saved; the only box says that so long a number cannot be cut into tickets.
    QCOMPARE(boxes.shown.size(), 1);
    QVERIFY2(boxes.last().startsWith(QStringLiteral("订单已保存")), qPrintable(boxes.last()));
    Query q(
        QStringLiteral("SELECT o.*, c.customer FROM zhdan o JOIN customer c ON c.custid=o.custid "
                       "WHERE makeid='D002-LONG-NUMBER'"));
    q.exec();
    QVERIFY(q.next());
    QCOMPARE(q.toInt(QStringLiteral("makeidtotal")), 1200);
    // The value is quantity × price: 1200 × 12.35 = 14820, read back with two decimals.
    QCOMPARE(q.money(QStringLiteral("totalmoney")).toString(), QStringLiteral("14820.00"));
    QCOMPARE(q.text(QStringLiteral("customer")), QStringLiteral("百佳"));
    // Index 0 of the set box is the one seeded set, so the stored kid equals kid_.
    QCOMPARE(q.toInt(QStringLiteral("kid")), kid_);
    // newOrder never sets makedate, yet the stored date is today.
    QCOMPARE(q.date(QStringLiteral("makedate")), QDate::currentDate());
}

// " D00007 " is eight characters with its blanks but is not warned about, so the length is
// measured after trimming. Eight Chinese characters do warn, so characters are counted rather than
// bytes.
void TestOrders::numberTooLongForCuttingIsPointedOut_data()
{
    QTest::addColumn<QString>("makeid");
    QTest::addColumn<bool>("warned");
    QTest::newRow("7 characters") << "D000007" << false;
    QTest::newRow("7 and blanks") << " D00007 " << false;
    QTest::newRow("8 characters") << "D0000008" << true;
    QTest::newRow("8 Chinese characters") << "春季男装衬衫八字" << true;
}

void TestOrders::numberTooLongForCuttingIsPointedOut()
{
    QFETCH(QString, makeid);
    QFETCH(bool, warned);
    FakeMessages boxes;
    newOrder(makeid, QStringLiteral("女装"), QStringLiteral("10"), QString());
    // editor()->save() returns whether the save went through, which lets the test assert on it
    // directly.
    QVERIFY(screen_->editor()->save());
    // Saved either way: the order may never need cutting here.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM zhdan WHERE makeidname='女装'")), 1);
    if (!warned) {
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
        return;
    }
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].caption, QStringLiteral("提示"));
    QCOMPARE(boxes.shown[0].icon, msg::Icon::Warning);
    // The warning names the rejected number itself.
    QVERIFY(boxes.last().contains(makeid));
    QVERIFY(boxes.last().contains(QStringLiteral("不能录入拉布记录")));
    // Editing the order later, number unchanged, says nothing again.
    boxes.clear();
    screen_->editor()->edit();
    screen_->nameBox()->setText(QStringLiteral("女装二"));
    QVERIFY(screen_->editor()->save());
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM zhdan WHERE makeidname='女装二'")), 1);
}

// A number that is already taken is refused with a message. The editor stays in Entry mode, so the
// typed values remain for correction, and no row is added.
void TestOrders::takenNumberSavesNothing()
{
    FakeMessages boxes;
    newOrder(QStringLiteral("D001"), QStringLiteral("另一张"), QStringLiteral("10"), QString());
    screen_->button(QStringLiteral(" 保存 "))->click();
    QCOMPARE(boxes.last(), QStringLiteral("该制单已录入过了"));
    QCOMPARE(screen_->editor()->mode(), EditController::Mode::Entry);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM zhdan")), 1);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM zhdan WHERE makeidname='另一张'")), 0);
}

// The name and the customer are each required: leaving either one out is refused with the same
// message. A cleared set box is accepted.
void TestOrders::incompleteOrderIsRefused()
{
    FakeMessages boxes;
    newOrder(QStringLiteral("D009"), QString(), QStringLiteral("10"), QString());
    QVERIFY(!screen_->editor()->save());
    QCOMPARE(boxes.last(), QStringLiteral("请输入完整资料"));
    screen_->nameBox()->setText(QStringLiteral("有名字"));
    screen_->customerBox()->setCurrentIndex(-1);
    QVERIFY(!screen_->editor()->save());
    QCOMPARE(boxes.last(), QStringLiteral("请输入完整资料"));
    // Price, set and shipping date may stay empty.
    screen_->customerBox()->setCurrentIndex(0);
    // Index -1 clears the set, and the saved row then has a NULL kid.
    screen_->setBox()->setCurrentIndex(-1);
    QVERIFY(screen_->editor()->save());
    QCOMPARE(count(QStringLiteral(
                 "SELECT count(*) FROM zhdan WHERE makeid='D009' AND price IS NULL AND kid IS NULL "
                 "AND saledate IS NULL")),
             1);
}

// makeidExit handles leaving the number field. While D001 is being edited it stays silent. On a
// new order with the taken number it shows the duplicate message exactly once.
void TestOrders::leavingTheNumberWarnsOnlyForNewOrders()
{
    FakeMessages boxes;
    screen_->editor()->edit();
    screen_->makeidExit();
    QVERIFY(boxes.shown.isEmpty());
    screen_->editor()->cancel();
    newOrder(QStringLiteral("D001"), QString(), QString(), QString());
    screen_->makeidExit();
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("该制单已录入过了")});
}

void TestOrders::deleteTakesTheProcessListAlong()
{
    FakeMessages boxes;
    // The single true answers the confirmation question with yes. The first box shown is that
    // question, and the last box reports the outcome.
    boxes.answers = {true};
    screen_->button(QStringLiteral("删 除"))->click();
    QCOMPARE(boxes.shown.first().text,
             QStringLiteral("是否要删除该记录，将会影响员工的工资数据，以及裁床数据"));
    QCOMPARE(boxes.last(), QStringLiteral("删除成功"));
    // The order, its process names and its process range are all removed by the one delete.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM zhdan")), 0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM workname")), 0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM worktotal")), 0);
}

void TestOrders::failedDeleteChangesNothing()
{
    // The order's own delete fails (a trigger stands in for any failure after the first steps).
    if (testdb::currentEngine() == QLatin1String("sqlite"))
        Query(QStringLiteral("CREATE TRIGGER no_delete BEFORE DELETE ON zhdan BEGIN SELECT "
                             "RAISE(ABORT, 'refused'); END"))
            .exec();
    else {
        // PostgreSQL triggers need a function, so a plpgsql function raises the error and the
        // trigger calls it for each row.
        Query(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                             "'refused'; END $$ LANGUAGE plpgsql"))
            .exec();
        Query(QStringLiteral("CREATE TRIGGER no_delete BEFORE DELETE ON zhdan FOR EACH ROW EXECUTE "
                             "FUNCTION refuse()"))
            .exec();
    }
    FakeMessages boxes;
    boxes.answers = {true};
    screen_->button(QStringLiteral("删 除"))->click();
    // The failure is reported. workname and worktotal keep their rows, so none of the delete's
    // earlier steps is kept once the order row itself cannot go.
    QCOMPARE(boxes.last(), QStringLiteral("删除失败"));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM zhdan")), 1);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM workname")), 2);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM worktotal")), 1);
    // The screen still lists the order after the failed delete.
    QCOMPARE(screen_->records()->size(), 1);
}

void TestOrders::breakdownWritesEveryCellAndTheTotal()
{
    screen_->editor()->edit();
    // Set box entries carry the set key as text, so findData searches for kid_ converted to a
    // string.
    screen_->setBox()->setCurrentIndex(screen_->setBox()->findData(QString::number(kid_)));
    // openBreakdown returns the window it opened, and the test casts it to reach the grid and the
    // price boxes.
    auto* window = static_cast<Tzhdanmingxifrm*>(screen_->openBreakdown());
    QTableWidget* grid = window->grid();
    // Row 0 holds the set name and the sizes, column 0 holds the colours, and the final row and
    // column hold totals.
    QCOMPARE(grid->rowCount(), 3 + 2);
    QCOMPARE(grid->columnCount(), 4 + 2);
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("T恤三色"));
    QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("红"));
    QCOMPARE(grid->item(0, 4)->text(), QStringLiteral("XL"));
    QCOMPARE(grid->item(0, 5)->text(), QStringLiteral("total"));
    int expected = 0;
    // Cell (i,j) gets i*10+j. The sum is 40×(1+2+3) + 3×(1+2+3+4) = 240 + 30 = 270.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 4; ++j) {
            grid->item(i, j)->setText(QString::number(i * 10 + j));
            expected += i * 10 + j;
        }
    window->priceBox()->setText(QStringLiteral("8.5"));
    window->specBox()->setText(QStringLiteral("170/92A"));
    window->discountBox()->setText(QStringLiteral("0.855"));
    FakeMessages boxes;
    QVERIFY(window->btnsaveClick());
    QCOMPARE(boxes.last(), QStringLiteral("保存成功"));
    QCOMPARE(count(QStringLiteral(
                 "SELECT count(*) FROM zhdanmx WHERE makeid='D001' AND guige='170/92A'")),
             12);
    QCOMPARE(count(QStringLiteral("SELECT sum(acount) FROM zhdanmx")), expected);
    // Saving the breakdown writes its grand total back into the order screen's quantity box.
    QCOMPARE(screen_->quantityBox()->text(), QString::number(expected));
    // Row 2 is the second colour and column 3 is the third size, so the stored count is 2*10+3 =
    // 23.
    QCOMPARE(count(QStringLiteral("SELECT acount FROM zhdanmx WHERE color='白' AND ma='L'")), 23);
    // Saved again with fewer cells, the breakdown is replaced whole.
    grid->item(1, 1)->setText(QString());
    // Clearing cell (1,1), which held 11, leaves 11 rows. The old breakdown is deleted before the
    // new one is written, so no stale row survives.
    QVERIFY(window->btnsaveClick());
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM zhdanmx")), 11);
    // Reopened, it shows what was saved.
    Tzhdanmingxifrm again(QStringLiteral("D001"), kid_, QStringLiteral("T恤三色"));
    QCOMPARE(again.grid()->item(2, 3)->text(), QStringLiteral("23"));
    QCOMPARE(again.priceBox()->text(), QStringLiteral("8.5"));
    QCOMPARE(again.discountBox()->text(),
             QStringLiteral("0.855"));  // kept whole, not rounded to 2 places
    // 270 − 11 = 259.
    QCOMPARE(again.grandTotal(), expected - 11);
}

// Totals update as each cell changes. The first colour's row is 5+7 = 12, the second size's column
// is 7+1 = 8, and the grand total is 13. Clearing the 7 leaves 5+1 = 6. A row with no entries
// shows 0 rather than blank.
void TestOrders::breakdownTotalsFollowEdits()
{
    Tzhdanmingxifrm window(QStringLiteral("D001"), kid_, QStringLiteral("T恤三色"));
    QTableWidget* grid = window.grid();
    grid->item(1, 1)->setText(QStringLiteral("5"));
    grid->item(1, 2)->setText(QStringLiteral("7"));
    grid->item(3, 2)->setText(QStringLiteral("1"));
    QCOMPARE(grid->item(1, 5)->text(), QStringLiteral("12"));  // row 红
    QCOMPARE(grid->item(4, 2)->text(), QStringLiteral("8"));   // column M
    QCOMPARE(grid->item(4, 5)->text(), QStringLiteral("13"));
    grid->item(1, 2)->setText(QString());
    QCOMPARE(grid->item(4, 5)->text(), QStringLiteral("6"));
    QCOMPARE(grid->item(2, 5)->text(), QStringLiteral("0"));
}

void TestOrders::breakdownTotalGoesOnlyToItsOrder()
{
    // The order screen is passed as parent, so saving can report the total back to it.
    Tzhdanmingxifrm window(QStringLiteral("D001"), kid_, QStringLiteral("T恤三色"), screen_.get());
    window.grid()->item(1, 1)->setText(QStringLiteral("40"));
    // Meanwhile the order screen moved on to a new order.
    newOrder(QStringLiteral("D077"), QStringLiteral("另一张"), QStringLiteral("5"), QString());
    FakeMessages boxes;
    // The save itself succeeds. The quantity of the order now on screen stays 5, because the total
    // belongs to D001.
    QVERIFY(window.btnsaveClick());
    QCOMPARE(screen_->quantityBox()->text(), QStringLiteral("5"));
    // setQuantityFromBreakdown writes only when the number matches the order currently on screen,
    // and it returns whether it wrote.
    QVERIFY(!screen_->setQuantityFromBreakdown(QStringLiteral("D001"), 40));
    QVERIFY(screen_->setQuantityFromBreakdown(QStringLiteral("D077"), 12));
    QCOMPARE(screen_->quantityBox()->text(), QStringLiteral("12"));
}

void TestOrders::newCustomersKeepTheTypedOrder()
{
    newOrder(QStringLiteral("D055"), QStringLiteral("新单"), QStringLiteral("300"),
             QStringLiteral("9.9"));
    screen_->saleDateBox()->setDate(QDate(2027, 3, 1));
    Query(QStringLiteral("INSERT INTO customer(customer, telphone) VALUES('新客户', '3')")).exec();
    // refreshLookups reloads the combo lists. The typed number, the quantity and the chosen
    // customer survive it, and the new customer becomes selectable.
    screen_->refreshLookups();  // as after the customer screen closes
    QCOMPARE(screen_->makeidBox()->text(), QStringLiteral("D055"));
    QCOMPARE(screen_->quantityBox()->text(), QStringLiteral("300"));
    QCOMPARE(screen_->customerBox()->currentText(), QStringLiteral("百佳"));
    QVERIFY(screen_->customerBox()->findText(QStringLiteral("新客户")) >= 0);
    FakeMessages boxes;
    QVERIFY(screen_->editor()->save());
    // The sale date picked before the refresh is still saved.
    QCOMPARE(count(QStringLiteral(
                 "SELECT count(*) FROM zhdan WHERE makeid='D055' AND saledate IS NOT NULL")),
             1);
}

void TestOrders::breakdownWithBadCellWritesNothing()
{
    // A row saved earlier stands for an existing breakdown.
    Query(QStringLiteral(
              "INSERT INTO zhdanmx(makeid, color, ma, acount) VALUES('D001', '红', 'S', 9)"))
        .exec();
    Tzhdanmingxifrm window(QStringLiteral("D001"), kid_, QStringLiteral("T恤三色"));
    window.grid()->item(1, 2)->setText(QStringLiteral("4"));
    window.grid()->item(2, 3)->setText(QStringLiteral("abc"));
    FakeMessages boxes;
    // A non-numeric cell makes the save fail with an error message. The earlier row keeps its
    // count of 9 and the valid cell is not written, so nothing is partly replaced.
    QVERIFY(!window.btnsaveClick());
    QVERIFY(boxes.last().startsWith(QStringLiteral("执行出错")));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM zhdanmx")), 1);
    QCOMPARE(count(QStringLiteral("SELECT acount FROM zhdanmx")), 9);
}

void TestOrders::breakdownWithoutSetIsEmpty()
{
    Query(QStringLiteral(
              "INSERT INTO zhdanmx(makeid, color, ma, acount) VALUES('D001', '红', 'S', 9)"))
        .exec();
    // Without a set key or name, the grid has no colour or size cells at all.
    Tzhdanmingxifrm window(QStringLiteral("D001"), QVariant(), QString());
    QCOMPARE(window.grid()->rowCount(), 2);
    QCOMPARE(window.grid()->columnCount(), 1);
    FakeMessages boxes;
    // Saving the empty grid succeeds and removes the order's existing breakdown rows.
    QVERIFY(window.btnsaveClick());
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM zhdanmx")), 0);
}

void TestOrders::searchMatchesNamesLiterally_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("found");
    // Quote, percent and underscore must match only themselves. "a-b 1000" would match "a_b" if
    // the underscore were a wildcard, and "100%" if the percent sign were one.
    QTest::newRow("quote") << "O'Neil" << QStringList{QStringLiteral("Q1")};
    QTest::newRow("percent") << "100%" << QStringList{QStringLiteral("Q2")};
    QTest::newRow("underscore") << "a_b" << QStringList{QStringLiteral("Q3")};
    // An empty name lists every order whose name is set, including D001. Q5, whose name is NULL,
    // is left out.
    QTest::newRow("empty matches named orders only")
        << ""
        << QStringList{QStringLiteral("D001"), QStringLiteral("Q1"), QStringLiteral("Q2"),
                       QStringLiteral("Q3"), QStringLiteral("Q4")};
}

void TestOrders::searchMatchesNamesLiterally()
{
    QFETCH(QString, name);
    QFETCH(QStringList, found);
    const QDate today = QDate::currentDate();
    // The rows carry a time of day late in the afternoon, and every search still finds them, so
    // the dialog's date range covers the whole of today.
    for (const auto& [id, n] : QList<QPair<QString, QVariant>>{{"Q1", "O'Neil 衬衫"},
                                                               {"Q2", "100% 棉"},
                                                               {"Q3", "a_b"},
                                                               {"Q4", "a-b 1000"},
                                                               {"Q5", QVariant()}})
        Query(QStringLiteral("INSERT INTO zhdan(makeid, makeidname, makedate) VALUES(:i, :n, :d)"))
            .bind(QStringLiteral(":i"), id)
            .bind(QStringLiteral(":n"), n)
            .bind(QStringLiteral(":d"), QDateTime(today, QTime(16, 30)))
            .exec();
    // Given the order screen, the dialog loads its results into that screen's record list, which
    // is where the test reads the found numbers.
    Tcheckzhidanfrm search(screen_.get());
    search.nameBox()->setText(name);
    FakeMessages boxes;
    search.btnokClick();
    QVERIFY(boxes.shown.isEmpty());
    QStringList numbers;
    for (int i = 0; i < screen_->records()->size(); ++i)
        numbers << screen_->records()->text(i, QStringLiteral("makeid"));
    numbers.sort();
    QCOMPARE(numbers, found);
    // A successful search accepts the dialog, and no message box is shown.
    QCOMPARE(search.result(), int(QDialog::Accepted));
}

void TestOrders::searchWithoutResultStaysOpen()
{
    Tcheckzhidanfrm search(screen_.get());
    search.show();
    search.makeidBox()->setText(QStringLiteral("NONE"));
    FakeMessages boxes;
    search.btnokClick();
    // When nothing matches, a message with this caption appears and the dialog stays open, so the
    // conditions can be changed.
    QCOMPARE(boxes.last(), QStringLiteral("没有您要查询的记录请重新选择条件查询"));
    QCOMPARE(boxes.shown.last().caption, QStringLiteral("提示信息"));
    QVERIFY(search.isVisible());
    // A range that leaves the order out.
    search.makeidBox()->setText(QStringLiteral("D001"));
    // D001 is dated three days back, so an end date four days back excludes it and the same
    // message is counted a second time.
    search.toBox()->setDate(QDate::currentDate().addDays(-4));
    search.btnokClick();
    QCOMPARE(boxes.count(QStringLiteral("没有您要查询的记录请重新选择条件查询")), 2);
}

QTEST_MAIN(TestOrders)
#include "tst_insertzhidan.moc"
