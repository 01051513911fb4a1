/*
 * Tests barcode entry at the collection desk, both through the Tbarcodefrm screen and through the
 * procs calls that other desks use, against a fresh database. init seeds employees 1001 and 1002
 * and order P1 with processes 1 to 20, priced 0.125 per step. It then builds 100 bundles of 10
 * pieces with 20 coupons each, whose barcodes barcodeOf reads from printout. Scans go in either by
 * setting the barcode box and calling barcodeEnter, or as keystrokes into the focused widget. Each
 * written scan is a countmakeid row, and a deleted one is copied to changmakeid. Other desks are
 * extra Connections opened from the same connection string; in the last test they run on four
 * threads.
 */
#include "common/connectionstring.h"
#include "common/db.h"
#include "common/page.h"
#include "piecework/barcodeform.h"
#include "server/cuttingprocs.h"
#include "server/pieceprocs.h"
#include "support/fakemessages.h"
#include "support/testdb.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

using db::Connection;
using db::Query;

// Barcode entry the way the collection desk works it: an employee number, then coupons
// scanned one after the other.
class TestBarcodeEntry : public QObject {
    Q_OBJECT
private slots:
    // Each test runs once for each row testdb::addEngineRows adds, and init makes a fresh database
    // every time.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void scannerTypesAndPressesEnter();
    void sameCouponTwice_data();
    void sameCouponTwice();
    void notACoupon_data();
    void notACoupon();
    void scanWhileARefusalIsShown_data();
    void scanWhileARefusalIsShown();
    void noEmployeeNumberStillWrites();
    void buttonsTakeTheSamePath();
    void deleteRemovesTheRecord();
    void saveAllEndsTheEmployeesBatch();
    void gridAndTotalsUseTheScreensFormats();
    void printShowsMoneyUnderSubtotal();
    void periodIncludesItsEndDay();
    void lostRacesLeaveNothingOnTheConnection();
    void fourDesksScanTheSameCoupons();

private:
    // The statement must select a single value, read as an int.
    int count(const QString& sql) { return Query(sql).scalar().toInt(); }
    // Barcode of the coupon for bundle zhahao and process workid of order P1.
    QString barcodeOf(int zhahao, int workid);
    // Sets the text and calls the Enter handler directly, with no key events and no regard for
    // focus.
    void scan(Tbarcodefrm& screen, const QString& text)
    {
        screen.barcodeBox()->setText(text);
        screen.barcodeEnter();
    }
    // As a scanner does it: the characters, then Enter, into whatever has the focus.
    void scanWithKeys(const QString& text)
    {
        // Keys go to the focused widget, as from a real scanner, so the test sees where the screen
        // left the focus; with nothing focused it fails.
        QWidget* target = screen_->focusWidget();
        QVERIFY(target);
        QTest::keyClicks(target, text);
        QTest::keyClick(target, Qt::Key_Return);
    }
    // The refusal is said in the coupon panel and the code stays selected in 条形码, so the
    // next scan replaces it; no box takes the focus.
    void verifyRefused(const FakeMessages& boxes, const QString& why, const QString& code)
    {
        QCOMPARE(screen_->refusalText(), why);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
        QCOMPARE(screen_->focusWidget(), screen_->barcodeBox());
        QCOMPARE(screen_->barcodeBox()->selectedText(), screen_->barcodeBox()->text());
        // Compared trimmed, since a padded scan leaves its blanks in the box.
        QCOMPARE(screen_->barcodeBox()->text().trimmed(), code);
    }
    // Statements prepared on the connection and not yet freed (PostgreSQL keeps a list).
    int preparedStatements(Connection& c)
    {
        // SQLite keeps no such list, so there the count is 0 before and after, and the comparison
        // always holds.
        if (c.dialect().isSQLite()) return 0;
        return Query(QStringLiteral("SELECT count(*) FROM pg_prepared_statements"), c)
            .scalar()
            .toInt();
    }
    // Made first in init and reset last in cleanup, so it spans the whole run, including the
    // screen's life.
    std::unique_ptr<UnexpectedMessages> unexpected_;
    std::unique_ptr<Tbarcodefrm> screen_;
    QString connection_;
};

void TestBarcodeEntry::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    unexpected_ = std::make_unique<UnexpectedMessages>();
    connection_ = testdb::freshDatabase();
    QVERIFY(db::TryConnect(connection_, QString()));
    Query(QStringLiteral(
              "INSERT INTO personnel(personnelid, personnelname, deptname, type) VALUES "
              "('1001', '王芳', '车缝一组', '计件'), ('1002', '李强', '车缝二组', '计件')"))
        .exec();
    Query(QStringLiteral(
              "INSERT INTO zhdan(makeid, makeidname, makeidtotal) VALUES('P1', '女衬衫', 800)"))
        .exec();
    Query(QStringLiteral("INSERT INTO worktotal(makeid, starwork, endwork) VALUES('P1', 1, 20)"))
        .exec();
    // Process w costs 0.125 × w: workid 3 is 0.375, 8 is 1, 12 is 1.5 and 20 is 2.5, the prices
    // the later tests check.
    for (int w = 1; w <= 20; ++w)
        Query(QStringLiteral(
                  "INSERT INTO workname(makeid, workid, workname, price) VALUES('P1', :w, :n, :p)"))
            .bind(QStringLiteral(":w"), w)
            .bind(QStringLiteral(":n"), QStringLiteral("工序%1").arg(w))
            .bind(QStringLiteral(":p"), Money::fromString(QStringLiteral("0.125")) * w)
            .exec();
    // 25 colour lines × 4 sizes: bundles 1 … 100, 20 coupons each (2,000), 10 pieces a bundle.
    for (int line = 0; line < 25; ++line)
        procs::addLayRecord(Connection::main(), QStringLiteral("P1"), 1,
                            {QStringLiteral("色%1").arg(line), {10, 10, 10, 10}}, 1);
    procs::generateLot(
        Connection::main(), QStringLiteral("P1"),
        {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L"), QStringLiteral("XL")}, 1);
    // Built after the data exists; sameCouponTwice builds a second screen the same way.
    screen_ = std::make_unique<Tbarcodefrm>();
    screen_->show();
}

void TestBarcodeEntry::cleanup()
{
    // The screen goes before the main connection is closed, and unexpected_ after both.
    screen_.reset();
    Connection::main().close();
    unexpected_.reset();
}

QString TestBarcodeEntry::barcodeOf(int zhahao, int workid)
{
    // Callers pass bundles within 1 to 100 and processes within 1 to 20, all of which printout
    // holds after init.
    Query q(QStringLiteral(
        "SELECT barcode FROM printout WHERE makeid='P1' AND zhahao=:z AND workid=:w"));
    q.bind(QStringLiteral(":z"), zhahao).bind(QStringLiteral(":w"), workid);
    return q.scalar().toString();
}

void TestBarcodeEntry::scannerTypesAndPressesEnter()
{
    // The screen starts with the focus in 员工号.
    QTRY_COMPARE(screen_->focusWidget(), screen_->personnelidBox());
    // The employee number and Enter fill in the name and move the focus to the barcode box.
    QTest::keyClicks(screen_->personnelidBox(), QStringLiteral("1001"));
    QTest::keyClick(screen_->personnelidBox(), Qt::Key_Return);
    QCOMPARE(screen_->nameText(), QStringLiteral("王芳"));
    QCOMPARE(screen_->focusWidget(), screen_->barcodeBox());
    FakeMessages boxes;
    for (int workid : {3, 4}) {
        // Coupons for processes 3 and 4 of bundle 7; after each Enter the box is empty again.
        QTest::keyClicks(screen_->barcodeBox(), barcodeOf(7, workid));
        QTest::keyClick(screen_->barcodeBox(), Qt::Key_Return);
        QVERIFY(screen_->barcodeBox()->text().isEmpty());  // ready for the next code
    }
    QVERIFY(boxes.shown.isEmpty());
    // Ordered by workid, so the first row is process 3.
    Query r(
        QStringLiteral("SELECT personnelid, personnelname, deptname, makeid, workid, workname, "
                       "price, amount, makedate "
                       "FROM countmakeid ORDER BY workid"));
    r.exec();
    QVERIFY(r.next());
    QCOMPARE(r.value(0).toString(), QStringLiteral("1001"));
    QCOMPARE(r.value(1).toString(), QStringLiteral("王芳"));
    QCOMPARE(r.value(2).toString(), QStringLiteral("车缝一组"));
    QCOMPARE(r.value(3).toString(), QStringLiteral("P1"));
    QCOMPARE(r.value(4).toInt(), 3);
    QCOMPARE(r.value(5).toString(), QStringLiteral("工序3"));
    // 0.125 × 3 = 0.375 a piece, for the 10 pieces of the bundle.
    QCOMPARE(Money::fromVariant(r.value(6)), Money::fromString(QStringLiteral("0.375")));
    QCOMPARE(r.value(7).toInt(), 10);
    QCOMPARE(db::toDate(r.value(8)), QDate::currentDate());
    QCOMPARE(screen_->grid()->rowCount(), 2);
    QCOMPARE(screen_->makeidText(), QStringLiteral("P1"));
    // 10 × 0.375 + 10 × 0.5, to the tenth of a fen.
    QCOMPARE(screen_->moneyText(), QStringLiteral("8.750"));
    // Two coupons of 10 pieces each.
    QCOMPARE(screen_->piecesText(), QStringLiteral("20"));
}

void TestBarcodeEntry::sameCouponTwice_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("on the same screen") << "same";
    QTest::newRow("after reopening the screen") << "reopened";
    QTest::newRow("from another workstation") << "other";
    QTest::newRow("padded with blanks") << "padded";
}

void TestBarcodeEntry::sameCouponTwice()
{
    QFETCH(QString, where);
    const QString code = barcodeOf(1, 1);
    // 1001 is this screen's employee in every case, so the panel names 1001 王芳 unless another desk
    // collected the coupon first.
    screen_->personnelidBox()->setText(QStringLiteral("1001"));
    screen_->personnelidEnter();
    if (where == QLatin1String("other")) {
        Connection other(QStringLiteral("other-desk"));
        QString error;
        QVERIFY2(other.open(*db::parseConnectionString(connection_, QString()).settings, &error),
                 qPrintable(error));
        // The other desk's entry list is made before its first scanCoupon, as every direct procs
        // user here does.
        procs::createEntryList(other, false);
        procs::Employee li{
            QStringLiteral("1002"), QStringLiteral("李强"), QStringLiteral("车缝二组"), {}, true};
        // Employee 1002 collects the coupon first, on 2026-12-09; that name and date come back in
        // the panel below.
        QCOMPARE(procs::scanCoupon(other, li, code, QDate(2026, 12, 9)).outcome,
                 procs::Scan::Written);
        other.close();
    } else {
        // In the padded case the code goes in with blanks around it.
        scan(*screen_, where == QLatin1String("padded") ? QStringLiteral("  %1 ").arg(code) : code);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM countmakeid")), 1);
        QCOMPARE(Query(QStringLiteral("SELECT barcode FROM countmakeid")).scalar().toString(),
                 code);  // stored trimmed
    }
    if (where == QLatin1String("reopened")) {
        screen_.reset();  // closed first: its entry list goes with it
        screen_ = std::make_unique<Tbarcodefrm>();
        screen_->show();
        screen_->personnelidBox()->setText(QStringLiteral("1001"));
        screen_->personnelidEnter();
    }
    FakeMessages boxes;
    const int rows = screen_->grid()->rowCount();
    // The second scan differs in blanks from the first: it adds a leading blank, or in the padded
    // case has none. This is why refusals compare trimmed codes.
    scan(*screen_, where == QLatin1String("padded") ? code : QStringLiteral(" %1").arg(code));
    verifyRefused(boxes, QStringLiteral("此条形已输入过"), code);
    // Still one record, and the grid keeps the row count it had before the refused scan.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM countmakeid")), 1);
    QCOMPARE(screen_->grid()->rowCount(), rows);
    // The coupon panel says who has it.
    if (where == QLatin1String("other"))
        QCOMPARE(screen_->collectedText(),
                 QStringLiteral("条形码 %1 已由 1002 李强 于 2026-12-09 录入").arg(code));
    else
        QVERIFY(screen_->collectedText().contains(QStringLiteral("1001 王芳")));
}

void TestBarcodeEntry::notACoupon_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("useFiller");
    QTest::newRow("process removed")
        << "DELETE FROM workname WHERE makeid='P1' AND workid=2" << false;
    QTest::newRow("order removed") << "DELETE FROM zhdan WHERE makeid='P1'" << false;
    QTest::newRow("a filler's barcode") << "" << true;
}

void TestBarcodeEntry::notACoupon()
{
    QFETCH(QString, change);
    QFETCH(bool, useFiller);
    // A coupon before fills the panel.
    scan(*screen_, barcodeOf(3, 1));
    // The panel shows the order number, its name and its total of 800 from zhdan.
    QCOMPARE(screen_->makeidText(), QStringLiteral("P1"));
    QCOMPARE(screen_->makeidnameText(), QStringLiteral("女衬衫"));
    QCOMPARE(screen_->totalText(), QStringLiteral("800"));
    // The change comes after the first scan. Bundle 3's coupon for process 2 still has a barcode,
    // but its process or its order is gone.
    if (!change.isEmpty()) Query(change).exec();
    FakeMessages boxes;
    // The filler row scans the code 0 instead.
    const QString code = useFiller ? QStringLiteral("0") : barcodeOf(3, 2);
    scan(*screen_, code);
    verifyRefused(boxes, QStringLiteral("无此条形码"), code);
    // Only the first scan's record exists.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM countmakeid")), 1);
    QCOMPARE(screen_->grid()->rowCount(), 1);
    // Nothing of the coupon before is left to be taken for this one.
    QCOMPARE(screen_->makeidText(), QString());
    QCOMPARE(screen_->makeidnameText(), QString());
    QCOMPARE(screen_->totalText(), QString());
}

void TestBarcodeEntry::scanWhileARefusalIsShown_data()
{
    QTest::addColumn<QString>("refused");  // what the scan before was
    QTest::addColumn<QString>("next");     // what the scanner sends while the refusal shows
    // Each of the two kinds of refusal is followed by each of the three kinds of next scan, giving
    // six rows.
    for (const char* refused : {"collected", "unknown"}) {
        QTest::addRow("%s, then a new coupon", refused) << refused << "new";
        QTest::addRow("%s, then a collected coupon", refused) << refused << "collected";
        QTest::addRow("%s, then an unknown code", refused) << refused << "unknown";
    }
}

void TestBarcodeEntry::scanWhileARefusalIsShown()
{
    QFETCH(QString, refused);
    QFETCH(QString, next);
    const auto code = [this](const QString& kind, int zhahao) {
        // An unknown code is X followed by the bundle number, which is no coupon; the other kinds
        // use process 1 of that bundle.
        if (kind == QLatin1String("unknown")) return QStringLiteral("X%1").arg(zhahao);
        return barcodeOf(zhahao, 1);
    };
    QTRY_COMPARE(screen_->focusWidget(), screen_->personnelidBox());
    scanWithKeys(QStringLiteral("1001"));
    QCOMPARE(screen_->focusWidget(), screen_->barcodeBox());
    // Coupons collected before: bundles 10 and 11.
    scanWithKeys(barcodeOf(10, 1));
    scanWithKeys(barcodeOf(11, 1));
    FakeMessages boxes;
    // A collected first scan repeats bundle 10; an unknown one is X12.
    const QString first =
        refused == QLatin1String("collected") ? barcodeOf(10, 1) : code(refused, 12);
    scanWithKeys(first);
    verifyRefused(boxes,
                  refused == QLatin1String("collected") ? QStringLiteral("此条形已输入过")
                                                        : QStringLiteral("无此条形码"),
                  first);
    // The scanner goes on at once, into the same box.
    const QString second = next == QLatin1String("collected") ? barcodeOf(11, 1) : code(next, 13);
    // The second scan is bundle 11 if collected, bundle 13 if new, or X13 if unknown.
    scanWithKeys(second);
    if (next == QLatin1String("new")) {
        // A new coupon after a refusal is written for 1001, making records for bundles 10, 11 and
        // 13, and it clears the refusal text.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM countmakeid")), 3);
        QCOMPARE(Query(QStringLiteral("SELECT personnelid FROM countmakeid WHERE barcode=:b"))
                     .bind(QStringLiteral(":b"), second)
                     .scalar()
                     .toString(),
                 QStringLiteral("1001"));
        QCOMPARE(screen_->refusalText(), QString());
        QCOMPARE(screen_->barcodeBox()->text(), QString());
        QCOMPARE(screen_->makeidText(), QStringLiteral("P1"));
        QCOMPARE(screen_->grid()->rowCount(), 3);
        QVERIFY(boxes.shown.isEmpty());
    } else {
        verifyRefused(boxes,
                      next == QLatin1String("collected") ? QStringLiteral("此条形已输入过")
                                                         : QStringLiteral("无此条形码"),
                      second);
        // Refused again, so only the two records from bundles 10 and 11 remain.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM countmakeid")), 2);
        QCOMPARE(screen_->grid()->rowCount(), 2);
    }
    // Whatever the outcome, the focus stays in the barcode box for the next scan.
    QCOMPARE(screen_->focusWidget(), screen_->barcodeBox());
}

void TestBarcodeEntry::noEmployeeNumberStillWrites()
{
    // With no employee number entered, the scan is still written, with an empty personnelid and no
    // box.
    FakeMessages boxes;
    scan(*screen_, barcodeOf(2, 5));
    QVERIFY(boxes.shown.isEmpty());
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM countmakeid WHERE personnelid=''")), 1);
}

void TestBarcodeEntry::buttonsTakeTheSamePath()
{
    FakeMessages boxes;
    // Saving with an empty box is the one case here that opens a box, captioned 警告.
    screen_->btnsaveClick();
    QCOMPARE(boxes.last(), QStringLiteral("条形码不能为空"));
    QCOMPARE(boxes.shown.last().caption, QStringLiteral("警告"));
    // 保  存 and 新  增 write the coupon as a scan does, and cannot write it twice.
    screen_->barcodeBox()->setText(barcodeOf(4, 1));
    screen_->btnsaveClick();
    // The same coupon saved a second time is refused in the panel, not with a box, so the box
    // count stays at one.
    screen_->barcodeBox()->setText(barcodeOf(4, 1));
    screen_->btnsaveClick();
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(screen_->refusalText(), QStringLiteral("此条形已输入过"));
    screen_->barcodeBox()->setText(barcodeOf(4, 2));
    // The 新  增 button writes the next coupon, bringing the records to two.
    screen_->button(QStringLiteral("新  增"))->click();
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM countmakeid")), 2);
}

void TestBarcodeEntry::deleteRemovesTheRecord()
{
    screen_->personnelidBox()->setText(QStringLiteral("1001"));
    screen_->personnelidEnter();
    scan(*screen_, barcodeOf(5, 1));
    scan(*screen_, barcodeOf(5, 2));
    // Row 0 is process 1 of bundle 5.
    screen_->grid()->setCurrentCell(0, 0);
    FakeMessages boxes;
    // The first confirmation is answered no and the second yes.
    boxes.answers = {false, true};
    screen_->btndeleteClick();
    QCOMPARE(boxes.last(), QStringLiteral("确认要删除此记录吗？"));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM countmakeid")), 2);
    // The bill of the process 1 record, read before the delete, to match against the logged copy.
    const int bill = count(QStringLiteral("SELECT bill FROM countmakeid WHERE workid=1"));
    // Nothing is logged while the delete is declined.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM changmakeid")), 0);
    screen_->btndeleteClick();
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM countmakeid")), 1);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM countmakeid WHERE workid=1")), 0);
    QCOMPARE(screen_->grid()->rowCount(), 1);
    // The remaining row is process 2, whose workid shows in column 1.
    QCOMPARE(screen_->grid()->item(0, 1)->text(), QStringLiteral("2"));
    // The record as it was is kept in the log of corrected records.
    Query logged(
        QStringLiteral("SELECT bill, personnelid, deptname, makeid, workid, workname, "
                       "price, amount, makedate, changed FROM changmakeid"));
    logged.exec();
    QVERIFY(logged.next());
    QCOMPARE(logged.value(0).toInt(), bill);
    QCOMPARE(logged.value(1).toString(), QStringLiteral("1001"));
    QCOMPARE(logged.value(2).toString(), QStringLiteral("车缝一组"));
    QCOMPARE(logged.value(3).toString(), QStringLiteral("P1"));
    QCOMPARE(logged.value(4).toInt(), 1);
    QCOMPARE(logged.value(5).toString(), QStringLiteral("工序1"));
    QCOMPARE(Money::fromVariant(logged.value(6)), Money::fromString(QStringLiteral("0.125")));
    QCOMPARE(logged.value(7).toInt(), 10);
    QCOMPARE(db::toDate(logged.value(8)), QDate::currentDate());
    // changed holds a valid date and time.
    QVERIFY(db::toDateTime(logged.value(9)).isValid());
    QVERIFY(!logged.next());
    // Pieces drop to 10, from the one remaining coupon.
    QCOMPARE(screen_->piecesText(), QStringLiteral("10"));
    // The coupon may be scanned again now.
    scan(*screen_, barcodeOf(5, 1));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM countmakeid")), 2);
}

void TestBarcodeEntry::saveAllEndsTheEmployeesBatch()
{
    FakeMessages boxes;
    // Without an employee number, ending the batch is refused first.
    screen_->btnsaveallClick();
    QCOMPARE(boxes.last(), QStringLiteral("员工号不能位空"));
    screen_->personnelidBox()->setText(QStringLiteral("1001"));
    screen_->personnelidEnter();
    // With an employee but no scanned rows, a different message is shown.
    screen_->btnsaveallClick();
    QCOMPARE(boxes.last(), QStringLiteral("没有操作的数据对象请先录入数据，再执行此操作"));
    scan(*screen_, barcodeOf(6, 1));
    scan(*screen_, barcodeOf(6, 2));
    screen_->btnsaveallClick();
    QCOMPARE(boxes.last(), QStringLiteral("保存完毕"));
    QCOMPARE(boxes.shown.last().caption, QStringLiteral("信息提示"));
    // Ending the batch empties the grid and the pieces total.
    QCOMPARE(screen_->grid()->rowCount(), 0);
    QCOMPARE(screen_->piecesText(), QStringLiteral("0"));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM countmakeid")), 2);  // written at scan time
}

void TestBarcodeEntry::printShowsMoneyUnderSubtotal()
{
    screen_->personnelidBox()->setText(QStringLiteral("1001"));
    screen_->personnelidEnter();
    scan(*screen_, barcodeOf(8, 3));   // 10 × 0.375
    scan(*screen_, barcodeOf(8, 20));  // 10 × 2.5
    const report::Document doc = screen_->listDocument();
    QVERIFY(!doc.pages.isEmpty());
    QCOMPARE(doc.paperMm.width() > doc.paperMm.height(), true);  // Letter, landscape
    const QStringList texts = doc.pages.first().texts();
    QVERIFY(texts.contains(QStringLiteral("Ventrel统计报表")));
    // Print shows money with two decimals where the screen shows three: 3.75 and 25.00, with a
    // total of 28.75 for 20 pieces.
    QVERIFY(texts.contains(QStringLiteral("3.75")));
    QVERIFY(texts.contains(QStringLiteral("25.00")));
    QVERIFY(texts.contains(QStringLiteral("合计（金额单位为‘元’）    数量：20    小计：28.75")));
}

void TestBarcodeEntry::gridAndTotalsUseTheScreensFormats()
{
    // Prices 1 (工序8) and 1.5 (工序12): money to the tenth of a fen, pieces whole, in the rows
    // written by a scan and in those read back into the list.
    const auto rowOf = [this](int r) {
        QStringList cells;
        for (int c = 0; c < screen_->grid()->columnCount(); ++c)
            cells << screen_->grid()->item(r, c)->text();
        return cells;
    };
    // Set before the scans; the date column of both rows shows it.
    screen_->dateBox()->setDate(QDate(2026, 12, 10));
    screen_->personnelidBox()->setText(QStringLiteral("1002"));
    screen_->personnelidEnter();
    // 1002 scans process 8 of bundle 12 at price 1, then 1001 scans process 12 at price 1.5; the
    // grid lists both.
    scan(*screen_, barcodeOf(12, 8));
    screen_->personnelidBox()->setText(QStringLiteral("1001"));
    screen_->personnelidEnter();
    scan(*screen_, barcodeOf(12, 12));
    const QStringList one{"P1", "8", "工序8", "1.000", "10", "2026-12-10"};
    const QStringList other{"P1", "12", "工序12", "1.500", "10", "2026-12-10"};
    QCOMPARE(rowOf(0), one);
    QCOMPARE(rowOf(1), other);
    // Totals cover only the current employee, 1001: 10 × 1.5 = 15.000, for 10 pieces.
    QCOMPARE(screen_->moneyText(), QStringLiteral("15.000"));
    QCOMPARE(screen_->piecesText(), QStringLiteral("10"));
    FakeMessages boxes;
    screen_->btnsaveallClick();  // 1001's rows go; 1002's are read back
    QCOMPARE(screen_->grid()->rowCount(), 1);
    QCOMPARE(rowOf(0), one);
    // Back to 1002, the totals are 10 × 1 = 10.000.
    screen_->personnelidBox()->setText(QStringLiteral("1002"));
    screen_->personnelidEnter();
    QCOMPARE(screen_->moneyText(), QStringLiteral("10.000"));
    QCOMPARE(screen_->piecesText(), QStringLiteral("10"));
}

void TestBarcodeEntry::periodIncludesItsEndDay()
{
    screen_->dateBox()->setDate(QDate(2026, 12, 31));
    // Records dated 2026-12-31 and 2027-01-01. A period ending 2026-12-31 with <= must count the
    // first, so a makedate stored on the end day falls inside it.
    scan(*screen_, barcodeOf(9, 1));
    screen_->dateBox()->setDate(QDate(2027, 1, 1));
    scan(*screen_, barcodeOf(9, 2));
    Query q(QStringLiteral("SELECT count(*) FROM countmakeid WHERE makedate>=:a AND makedate<=:b"));
    q.bind(QStringLiteral(":a"), QDate(2026, 12, 1))
        .bind(QStringLiteral(":b"), QDate(2026, 12, 31));
    QCOMPARE(q.scalar().toInt(), 1);
}

void TestBarcodeEntry::lostRacesLeaveNothingOnTheConnection()
{
    // A desk looks a coupon up; another desk collects it before the first one writes. The
    // loser writes nothing, raises no error, and leaves nothing allocated on its connection.
    Connection& mine = Connection::main();
    Connection other(QStringLiteral("other-desk"));
    QString error;
    QVERIFY2(other.open(*db::parseConnectionString(connection_, QString()).settings, &error),
             qPrintable(error));
    procs::createEntryList(other, false);
    const procs::Employee li{
        QStringLiteral("1002"), QStringLiteral("李强"), QStringLiteral("车缝二组"), {}, true};
    const procs::Employee wang{
        QStringLiteral("1001"), QStringLiteral("王芳"), QStringLiteral("车缝一组"), {}, true};
    // The prepared statement count on the main connection before the races, to compare after them.
    const int before = preparedStatements(mine);
    QStringList codes;
    // 200 coupons: bundles 20 to 29, processes 1 to 20.
    for (int zhahao = 20; zhahao < 30; ++zhahao)
        for (int workid = 1; workid <= 20; ++workid) codes << barcodeOf(zhahao, workid);
    for (const QString& code : codes) {
        // The main desk looks each coupon up, then the other desk collects it. The main desk's
        // collectCoupon with that stale lookup must then return false without throwing.
        const auto coupon = procs::couponByBarcode(mine, code);
        QVERIFY(coupon);
        QCOMPARE(procs::scanCoupon(other, li, code, QDate(2026, 12, 12)).outcome,
                 procs::Scan::Written);
        QVERIFY(!procs::collectCoupon(mine, wang, code, *coupon, QDate(2026, 12, 12)));
    }
    QCOMPARE(preparedStatements(mine), before);
    // Every coupon once, for the desk that got there first; the loser's list is empty.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM countmakeid")), codes.size());
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM countmakeid WHERE personnelid='1002'")),
             codes.size());
    // Counted through the main connection, tempcountmakeid shows none of the other desk's 200
    // coupons.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM tempcountmakeid")), 0);
    // The connection goes on working: the next coupon is written.
    const QString fresh = barcodeOf(30, 1);
    const auto coupon = procs::couponByBarcode(mine, fresh);
    QVERIFY(coupon);
    QVERIFY(procs::collectCoupon(mine, wang, fresh, *coupon, QDate(2026, 12, 12)));
    // The main desk's successful collect adds the one row.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM tempcountmakeid")), 1);
    other.close();
}

void TestBarcodeEntry::fourDesksScanTheSameCoupons()
{
    // The screen is destroyed before the threads start.
    screen_.reset();
    QStringList codes;
    Query all(QStringLiteral("SELECT barcode FROM printout WHERE makeid='P1'"));
    all.exec();
    while (all.next()) codes << all.value(0).toString();
    QCOMPARE(codes.size(), 2000);
    // The main connection is closed too, so only the desk connections work during the scans; it is
    // reopened at the end for the counts.
    Connection::main().close();
    // Parsed once; every desk opens its own Connection from it.
    const auto settings = *db::parseConnectionString(connection_, QString()).settings;
    QStringList errors;
    std::mutex guard;
    int written = 0;
    // Each desk runs on its own thread, with its own named Connection, its own shuffled copy of
    // the codes and its own entry list.
    auto desk = [&](int n) {
        Connection c(QStringLiteral("desk-%1").arg(n));
        QString error;
        if (!c.open(settings, &error)) {
            // A desk that cannot connect records the error under the mutex and scans nothing.
            std::lock_guard lock(guard);
            errors << error;
            return;
        }
        QStringList mine = codes;
        // Seeded with n + 1, so each desk scans all 2000 codes in its own repeatable order.
        std::mt19937 shuffle(n + 1);
        std::shuffle(mine.begin(), mine.end(), shuffle);
        procs::createEntryList(c, false);
        // Desk n scans as employee 10n; for example, desk 2 scans as 102.
        const procs::Employee who{QStringLiteral("10%1").arg(n), QString(), QString(), QString(),
                                  false};
        const int preparedBefore = preparedStatements(c);
        int mineWritten = 0;
        for (const QString& code : mine) {
            try {
                // The comparison adds 1 for each Written outcome. A DbError is recorded rather
                // than counted, and fails the test below.
                mineWritten += procs::scanCoupon(c, who, code, QDate(2026, 12, 11)).outcome ==
                               procs::Scan::Written;
            } catch (const db::DbError& e) {
                std::lock_guard lock(guard);
                errors << e.message();
            }
        }
        // A desk that ends with more or fewer prepared statements than it began with is reported
        // as an error.
        const int preparedAfter = preparedStatements(c);
        std::lock_guard lock(guard);
        // written and errors are shared between the threads, so both are touched only under guard.
        written += mineWritten;
        if (preparedAfter != preparedBefore)
            errors << QStringLiteral("desk %1 left %2 prepared statements")
                          .arg(n)
                          .arg(preparedAfter - preparedBefore);
    };
    std::vector<std::thread> desks;
    for (int n = 0; n < 4; ++n) desks.emplace_back(desk, n);
    for (std::thread& t : desks) t.join();
    // At most the first three errors are shown.
    QVERIFY2(errors.isEmpty(), qPrintable(errors.mid(0, 3).join(QLatin1Char('|'))));
    // Across the desks each coupon is written exactly once: 2000 Written outcomes, 2000 rows and
    // 2000 distinct barcodes.
    QCOMPARE(written, 2000);
    QVERIFY(db::TryConnect(connection_, QString()));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM countmakeid")), 2000);
    QCOMPARE(count(QStringLiteral("SELECT count(DISTINCT barcode) FROM countmakeid")), 2000);
}

QTEST_MAIN(TestBarcodeEntry)
#include "tst_barcodeform.moc"
