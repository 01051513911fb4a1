/*
 * Drives the goods screen TStrockfrm and its detail dialog against a fresh test database. Each
 * test starts from two goods, A10 and A1, inserted in that order, with a newly shown screen, and
 * ends by destroying the screen and closing the main connection. FakeMessages captures message
 * boxes and supplies scripted yes/no answers, so tests check both the texts shown and the rows
 * left in strock. Results are read back from the database through goods() and from the screen's
 * record set through current().
 */
#include "common/db.h"
#include "common/editcontroller.h"
#include "common/money.h"
#include "common/recordset.h"
#include "orders/strock.h"
#include "support/fakemessages.h"
#include "support/testdb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using db::Connection;
using db::Query;

class TestStrock : public QObject {
    Q_OBJECT
private slots:
    // Each engine row from addEngineRows makes every test below run once per database engine.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void newGoodThroughTheDetailDialog();
    void editOpensTheExactGood();
    void closingWithoutSavingWritesNothing();
    void numberBoxesTakeNumbersOnly_data();
    void numberBoxesTakeNumbersOnly();
    void previousAndNextStopAtTheEnds();
    void deleteAsksFirst();

private:
    // The detail dialog the screen opened, once it has closed and gone.
    bool detailClosed()
    {
        // A dialog scheduled for deletion is only destroyed when its DeferredDelete event is
        // processed; sending those events first lets openedDetail() come back empty once the
        // dialog has closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !screen_->openedDetail();
    }
    // Counts strock rows matching a raw SQL condition; the default 1=1 counts every good, 2 right
    // after init.
    int goods(const QString& where = QStringLiteral("1=1"))
    {
        return Query(QStringLiteral("SELECT count(*) FROM strock WHERE ") + where).scalar().toInt();
    }
    QString current(const QString& field) const
    {
        // Reads the row the edit controller points at, so the value follows navigation and reloads
        // rather than a fixed row index.
        return screen_->records()->text(screen_->editor()->currentRow(), field);
    }

    // Recreated in each init and reset in cleanup, so no screen state carries from one test to the
    // next.
    std::unique_ptr<TStrockfrm> screen_;
};

void TestStrock::init()
{
    QString why;
    // When the test database cannot be reached, every test of this engine row is skipped with the
    // reason in the output.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    // freshDatabase gives an empty schema each time, so counts start from exactly the two goods
    // inserted next.
    QVERIFY(db::TryConnect(testdb::freshDatabase(), QString()));
    // A10 comes first, so a search for the first number starting with "A1" finds it, not A1.
    Query(QStringLiteral("INSERT INTO strock(strockid, strockname, saleprice, stock) "
                         "VALUES('A10', '衬衫', 59.9, 120), ('A1', '短裤', 35, 40)"))
        .exec();
    // Created only after the rows exist, so the screen's first load lists A10 before A1.
    screen_ = std::make_unique<TStrockfrm>();
    screen_->show();
}

void TestStrock::cleanup()
{
    // The screen is destroyed before the connection it reads through is closed.
    screen_.reset();
    Connection::main().close();
}

void TestStrock::newGoodThroughTheDetailDialog()
{
    // Created before any click so every box raised during the test is captured; the save must
    // raise none.
    FakeMessages boxes;
    screen_->button(QStringLiteral("新 增"))->click();
    Tstrockdetailfrm* detail = screen_->openedDetail();
    QVERIFY(detail);
    // The detail dialog is application-modal, blocking the list screen while a good is entered.
    QCOMPARE(detail->windowModality(), Qt::ApplicationModal);
    // When adding, 增加 is visible and the number box starts empty.
    QVERIFY(!detail->button(QStringLiteral("增加"))->isHidden());
    QCOMPARE(detail->box(QStringLiteral("strockid"))->text(), QString());
    detail->box(QStringLiteral("strockid"))->setText(QStringLiteral("B7"));
    // The single quote in the name checks that such text reaches the database unchanged.
    detail->box(QStringLiteral("strockname"))->setText(QStringLiteral("夹克 O'Neil"));
    detail->box(QStringLiteral("saleprice"))->setText(QStringLiteral("128.5"));
    detail->box(QStringLiteral("stock"))->setText(QStringLiteral("30"));
    // The new good is still being inserted: 增加 adds no second row.
    detail->button(QStringLiteral("增加"))->click();
    QCOMPARE(detail->records()->size(), 1);
    // The typed number is kept, not cleared for a further entry.
    QCOMPARE(detail->box(QStringLiteral("strockid"))->text(), QStringLiteral("B7"));
    detail->button(QStringLiteral("保存"))->click();
    // On failure the captured box texts, joined with |, become the failure message.
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
    QVERIFY(detailClosed());

    Query saved(QStringLiteral(
        "SELECT strockname, saleprice, stock, inprice, color FROM strock WHERE strockid='B7'"));
    QVERIFY(saved.exec().next());
    QCOMPARE(saved.text(QStringLiteral("strockname")), QStringLiteral("夹克 O'Neil"));
    // 128.5 is compared as 12850 cents, so the stored price must match exactly.
    QCOMPARE(saved.money(QStringLiteral("saleprice")), Money::fromCents(12850));
    // The stock of 30 is read as money too, 3000 in hundredths.
    QCOMPARE(saved.money(QStringLiteral("stock")), Money::fromCents(3000));
    // Columns the dialog left blank stay NULL rather than 0 or empty text.
    QVERIFY(saved.value(QStringLiteral("inprice")).isNull());
    QVERIFY(saved.value(QStringLiteral("color")).isNull());
    // The list is read again and shows the new good.
    QCOMPARE(screen_->records()->size(), 3);
    // After the reload the new good B7 is the current row.
    QCOMPARE(current(QStringLiteral("strockid")), QStringLiteral("B7"));
}

void TestStrock::editOpensTheExactGood()
{
    FakeMessages boxes;
    // findRow must match A1 exactly, since A10 sits ahead of it in the list.
    screen_->editor()->setCurrentRow(
        screen_->records()->findRow(QStringLiteral("strockid"), QStringLiteral("A1")));
    screen_->button(QStringLiteral("修 改"))->click();
    Tstrockdetailfrm* detail = screen_->openedDetail();
    QVERIFY(detail);
    // Editing hides 增加, unlike adding.
    QVERIFY(detail->button(QStringLiteral("增加"))->isHidden());
    QCOMPARE(detail->box(QStringLiteral("strockid"))->text(), QStringLiteral("A1"));
    QCOMPARE(detail->box(QStringLiteral("strockname"))->text(), QStringLiteral("短裤"));
    QCOMPARE(detail->box(QStringLiteral("saleprice"))->text(), QStringLiteral("35"));
    detail->box(QStringLiteral("strockname"))->setText(QStringLiteral("短裤(夏)"));
    // saveGoods is called directly; it returns true and the dialog still closes.
    QVERIFY(detail->saveGoods());
    QVERIFY(boxes.shown.isEmpty());
    QVERIFY(detailClosed());
    // One matching row shows that only the name changed; price 35 and stock 40 are as inserted.
    QCOMPARE(goods(QStringLiteral(
                 "strockid='A1' AND strockname='短裤(夏)' AND saleprice=35 AND stock=40")),
             1);
    // A10, whose number begins with A1, is left untouched.
    QCOMPARE(goods(QStringLiteral("strockid='A10' AND strockname='衬衫'")), 1);
    // The current row stays on the edited good after the list reloads.
    QCOMPARE(current(QStringLiteral("strockid")), QStringLiteral("A1"));
}

void TestStrock::closingWithoutSavingWritesNothing()
{
    // Row 1 is A1, because A10 was inserted first.
    screen_->editor()->setCurrentRow(1);
    screen_->button(QStringLiteral("新 增"))->click();
    Tstrockdetailfrm* detail = screen_->openedDetail();
    detail->box(QStringLiteral("strockid"))->setText(QStringLiteral("C1"));
    // reject() closes the dialog without saving.
    detail->reject();
    QVERIFY(detailClosed());
    // Still only the two goods from init; C1 was never written.
    QCOMPARE(goods(), 2);
    QCOMPARE(screen_->records()->size(), 2);
    QCOMPARE(current(QStringLiteral("strockid")), QStringLiteral("A1"));  // where it was
}

void TestStrock::numberBoxesTakeNumbersOnly_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");  // key by key
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");  // empty: NULL
    // outprice takes 45.5 and stores it with four decimals as 45.5000.
    QTest::newRow("price") << "outprice"
                           << "45.5"
                           << "45.5"
                           << "45.5000";
    // No character of abc is accepted, so the box stays empty and the column saves as NULL.
    QTest::newRow("letters refused") << "inprice"
                                     << "abc"
                                     << ""
                                     << "";
    // The x between the digits is dropped, leaving 12.
    QTest::newRow("letters among digits") << "lowstock"
                                          << "1x2"
                                          << "12"
                                          << "12.0000";
    QTest::newRow("negative stock") << "stock"
                                    << "-3"
                                    << "-3"
                                    << "-3.0000";
    // The fifth decimal keystroke is refused, so 1.23456 shows and stores as 1.2345, cut rather
    // than rounded.
    QTest::newRow("five decimals cut to four") << "highstock"
                                               << "1.23456"
                                               << "1.2345"
                                               << "1.2345";
    // A lone minus is allowed while typing but is no number, so ordermade saves NULL.
    QTest::newRow("minus alone") << "ordermade"
                                 << "-"
                                 << "-"
                                 << "";
    // 7. stays on screen as typed and is stored as 7.
    QTest::newRow("trailing point") << "saleprice"
                                    << "7."
                                    << "7."
                                    << "7.0000";
}

void TestStrock::numberBoxesTakeNumbersOnly()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    FakeMessages boxes;
    screen_->button(QStringLiteral("新 增"))->click();
    Tstrockdetailfrm* detail = screen_->openedDetail();
    detail->box(QStringLiteral("strockid"))->setText(QStringLiteral("N1"));
    // keyClicks sends one key at a time, so the box's input check sees each character as it is
    // typed.
    QTest::keyClicks(detail->box(field), typed);
    QCOMPARE(detail->box(field)->text(), shown);
    QVERIFY(detail->saveGoods());
    QVERIFY(boxes.shown.isEmpty());
    // The field name is spliced into the SQL so the query reads just the column under test.
    Query q(QStringLiteral("SELECT %1 FROM strock WHERE strockid='N1'").arg(field));
    QVERIFY(q.exec().next());
    // An empty expected value means NULL; otherwise the value is compared in its four-decimal
    // storage form.
    if (stored.isEmpty())
        QVERIFY(q.value(0).isNull());
    else
        QCOMPARE(Money::fromVariant(q.value(0)).storageText(), stored);
}

void TestStrock::previousAndNextStopAtTheEnds()
{
    QPushButton* previous = screen_->button(QStringLiteral("上一条"));
    QPushButton* next = screen_->button(QStringLiteral("下一条"));
    // The first row is current when the screen opens.
    QCOMPARE(current(QStringLiteral("strockid")), QStringLiteral("A10"));
    // At the first row 上一条 leaves the position unchanged, and at the last row 下一条 does likewise.
    previous->click();
    QCOMPARE(current(QStringLiteral("strockid")), QStringLiteral("A10"));
    next->click();
    QCOMPARE(current(QStringLiteral("strockid")), QStringLiteral("A1"));
    next->click();
    QCOMPARE(current(QStringLiteral("strockid")), QStringLiteral("A1"));
    previous->click();
    QCOMPARE(current(QStringLiteral("strockid")), QStringLiteral("A10"));
}

void TestStrock::deleteAsksFirst()
{
    FakeMessages boxes;
    // The first confirmation is answered no, the second yes.
    boxes.answers = {false, true};
    screen_->editor()->setCurrentRow(1);
    screen_->button(QStringLiteral(" 删 除 "))->click();
    QCOMPARE(boxes.last(), QStringLiteral("是否要删除该记录"));
    // After the no answer nothing is deleted.
    QCOMPARE(goods(), 2);
    screen_->button(QStringLiteral(" 删 除 "))->click();
    // Only A1, the current row, is gone, and the list reloads to one row.
    QCOMPARE(goods(), 1);
    QCOMPARE(goods(QStringLiteral("strockid='A10'")), 1);
    QCOMPARE(screen_->records()->size(), 1);
}

QTEST_MAIN(TestStrock)
#include "tst_strock.moc"
