/*
 * Tests, once per database engine row, three piece-work screens: the coupon lookup Tfeipiaocxfrm,
 * the wage finder Tworkfindfrm and the wage sheet Tgozhifrm. Before each test, init builds a fresh
 * database with two departments, three employees, and order SH01 with two processes and one
 * printed lot; cleanup clears any statement hook and closes the main connection. Tests add
 * piece-rate rows through store(), read itemised lines through find() or the finder's own
 * wageLines(), and compare them whole as strings built by lineText(). The sheet's tests either
 * feed it lines read back from the database or, for navigation, lines built in memory by line().
 */
#include "common/db.h"
#include "common/money.h"
#include "common/output.h"
#include "common/recordset.h"
#include "piecework/feipiaocx.h"
#include "piecework/gozhi.h"
#include "piecework/workfind.h"
#include "server/pieceprocs.h"
#include "support/fakemessages.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

using db::Connection;
using db::Query;

namespace {

// Reference day for stored records: every other day in these tests is an offset from it, such as
// addDays(6) for the last day of the week the itemised tests query.
const QDate kMonday(2026, 12, 7);

// A piece-rate record as a desk stores it.
struct Record {
    // Employee numbers are text, so "007" and "7" are two different keys and must never be read as
    // integers.
    QString personnelid;
    QString personnelname;
    QString deptname;
    QString makeid;
    int workid;
    QString workname;
    // The price is kept as decimal text and turned into Money only when bound, so a value like
    // 1.005 is never held in a double here.
    QString price;
    int amount;
    QDate makedate;
};

// Inserts one countmakeid row with named parameters. Each call adds a separate row even when every
// field matches an earlier one, which the grouping tests rely on: three identical rows of 10
// pieces must come back as one line of 30.
void store(const Record& r)
{
    Query(QStringLiteral(
              "INSERT INTO countmakeid(personnelid, personnelname, deptname, makeid, workid, "
              "workname, price, amount, makedate) VALUES(:p, :n, :d, :m, :w, :wn, :pr, :a, :md)"))
        .bind(QStringLiteral(":p"), r.personnelid)
        .bind(QStringLiteral(":n"), r.personnelname)
        .bind(QStringLiteral(":d"), r.deptname)
        .bind(QStringLiteral(":m"), r.makeid)
        .bind(QStringLiteral(":w"), r.workid)
        .bind(QStringLiteral(":wn"), r.workname)
        .bind(QStringLiteral(":pr"), Money::fromString(r.price))
        .bind(QStringLiteral(":a"), r.amount)
        .bind(QStringLiteral(":md"), r.makedate)
        .exec();
}

// A line as "employee order process price pieces total day", for whole-table comparisons.
QString lineText(const WageLine& l)
{
    // Price uses plainText, so it appears as stored (0.35, not 0.350), and the total always has
    // two places. Only month and day of the date are kept. Example: price 0.5 and 7 pieces give
    // "... 1 0.5 7 3.50 ...".
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
        .arg(l.personnelid, l.makeid, QString::number(l.workid), l.price.plainText(),
             QString::number(l.amount), l.total.toString(2),
             l.makedate.toString(QStringLiteral("MM-dd")));
}

// Keeps the lines' order, so comparing these lists also checks the order the finder returns.
QStringList lineTexts(const QList<WageLine>& lines)
{
    QStringList texts;
    for (const WageLine& l : lines) texts << lineText(l);
    return texts;
}

// Builds a line in memory for the sheet's navigation tests, without touching the database. The
// total is price × amount in Money, e.g. "0.5" with 3 pieces gives 1.50.
WageLine line(const QString& price, qint64 amount)
{
    WageLine l;
    l.personnelid = QStringLiteral("007");
    l.personnelname = QStringLiteral("张三");
    l.makeid = QStringLiteral("SH01");
    l.workid = 1;
    l.workname = QStringLiteral("上领");
    l.price = Money::fromString(price);
    l.amount = amount;
    l.total = l.price * amount;
    l.makedate = kMonday;
    return l;
}

}  // namespace

// Looking up who collected a coupon, and the itemised piece wages with their result window and
// print, as the piece-work supervisor uses them.
class TestWageLookups : public QObject {
    Q_OBJECT
private slots:
    // As global test data, the engine rows make every test function below run once for each
    // engine.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void couponCollectedAtAnotherDeskNamesEmployeeAndDay();
    void couponLookupWithoutAnswer_data();
    void couponLookupWithoutAnswer();

    void employeeNumberIsText_data();
    void employeeNumberIsText();
    void itemisedLinesFollowTheConditions_data();
    void itemisedLinesFollowTheConditions();
    void enterLeadsToTheWageSheet();
    void failedQueryShowsItsMessage();

    void navigationButtons_data();
    void navigationButtons();
    void printSumsPiecesAndMoney_data();
    void printSumsPiecesAndMoney();
    void printGoesToALetterPdf();

private:
    // The itemised query of the finder with these conditions.
    QList<WageLine> find(const QString& personnelid, const QString& dept, const QDate& from,
                         const QDate& to);
    // Created in init and reset in cleanup, so it spans exactly one test function.
    std::unique_ptr<UnexpectedMessages> unexpected_;
    QString connection_;
    QString barcode_;  // a coupon of SH01, process 2, bundle 1
};

void TestWageLookups::init()
{
    QString why;
    // Without a reachable test database the whole test function is skipped, not failed.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    unexpected_ = std::make_unique<UnexpectedMessages>();
    // Each test function gets an empty database of its own, so rows stored by one test never reach
    // another.
    connection_ = testdb::freshDatabase();
    QVERIFY(db::TryConnect(connection_, QString()));
    Query(QStringLiteral(
              "INSERT INTO dept(deptid, deptname) VALUES('01', '缝纫车间'), ('02', '后整车间')"))
        .exec();
    // Numbers that an integer reading would confuse: 007 and 7 are two people.
    Query(
        QStringLiteral("INSERT INTO personnel(personnelid, personnelname, type, deptname) VALUES "
                       "('007', '张三', '计件', '缝纫车间'), ('A12', '李四', '计件', '缝纫车间'), "
                       "('7', '王五', '计件', '后整车间')"))
        .exec();
    // Order SH01 with a total of 100 and two processes. Processes take their workid by position:
    // 上领 is 1 at 0.5, 上袖 is 2 at 0.35.
    testseed::order({QStringLiteral("SH01"),
                     QStringLiteral("男式衬衫"),
                     100,
                     {QStringLiteral("上领"), QStringLiteral("上袖")},
                     {QStringLiteral("0.5"), QStringLiteral("0.35")}});
    // Lot 3 in one colour with bundles of 10 (M) and 12 (L). Bundle 1 is the M bundle of 10, which
    // the coupon lookup later shows.
    testseed::lot(QStringLiteral("SH01"), 3, {{QStringLiteral("藏青"), {10, 12}}},
                  {QStringLiteral("M"), QStringLiteral("L")});
    // Reads back the printed barcode of bundle 1, process 2. The check below stops the test if
    // seeding printed nothing.
    barcode_ = Query(QStringLiteral("SELECT barcode FROM printout WHERE makeid='SH01' AND "
                                    "zhahao=1 AND workid=2"))
                   .scalar()
                   .toString();
    QVERIFY(!barcode_.isEmpty());
}

void TestWageLookups::cleanup()
{
    // The hook is cleared first, so a throwing hook set by a test cannot affect the close or the
    // next test's setup.
    db::setStatementHook({});
    Connection::main().close();
    unexpected_.reset();
}

// The coupon is collected through a second connection, and the screen must still find it on the
// main one.
void TestWageLookups::couponCollectedAtAnotherDeskNamesEmployeeAndDay()
{
    {
        // Scoped so the other desk is closed before the screen runs its query.
        Connection other(QStringLiteral("other-desk"));
        QString error;
        // Opens the same database as the main connection, using the settings parsed from the
        // test's connection string.
        QVERIFY2(other.open(*db::parseConnectionString(connection_, QString()).settings, &error),
                 qPrintable(error));
        procs::createEntryList(other, false);
        const procs::Employee li = procs::employee(other, QStringLiteral("A12"));
        QVERIFY(li.found);
        // The scan is dated two days after kMonday, and that day is the last column the screen
        // shows.
        QCOMPARE(procs::scanCoupon(other, li, barcode_, QDate(2026, 12, 9)).outcome,
                 procs::Scan::Written);
        other.close();
    }
    Tfeipiaocxfrm screen;
    screen.show();
    // A scanner types the code and Enter.
    QTest::keyClicks(screen.barcodeBox(), barcode_);
    // Enter alone runs the lookup: no button is pressed.
    QTest::keyClick(screen.barcodeBox(), Qt::Key_Return);
    QCOMPARE(screen.makeidBox()->text(), QStringLiteral("SH01"));
    QCOMPARE(screen.makeidnameBox()->text(), QStringLiteral("男式衬衫"));
    QCOMPARE(screen.workidBox()->text(), QStringLiteral("2"));
    QCOMPARE(screen.records()->size(), 1);
    QStringList shown;
    // Cells are trimmed before comparing. The expected order is name, number, price with three
    // places, pieces, colour, process, size, lot, day.
    for (int column = 0; column < screen.records()->columnCount(); ++column)
        shown << screen.records()->index(0, column).data().toString().trimmed();
    QCOMPARE(shown,
             (QStringList{"李四", "A12", "0.350", "10", "藏青", "上袖", "M", "3", "2026-12-09"}));
    // The code stays selected, so the next scan replaces it.
    QCOMPARE(screen.barcodeBox()->selectedText(), barcode_);
}

// Empty or blank input only brings the prompt. A code that is unknown, or printed but never
// scanned, shows no message but must clear the result.
void TestWageLookups::couponLookupWithoutAnswer_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << ""
                           << "请输入条型码";
    QTest::newRow("blanks only") << "   "
                                 << "请输入条型码";
    QTest::newRow("unknown code") << "ZZZ9999"
                                  << "";
    QTest::newRow("printed, not collected") << "uncollected"
                                            << "";
}

void TestWageLookups::couponLookupWithoutAnswer()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // 张三 collects barcode_ on the main connection, so the first lookup below has a row to show.
    const procs::Employee zhang = procs::employee(Connection::main(), QStringLiteral("007"));
    procs::createEntryList(Connection::main(), false);
    QCOMPARE(procs::scanCoupon(Connection::main(), zhang, barcode_, kMonday).outcome,
             procs::Scan::Written);
    // "uncollected" is a marker. It is replaced by the barcode of bundle 2, process 1, which is
    // printed but never scanned.
    if (typed == QLatin1String("uncollected"))
        typed = Query(QStringLiteral("SELECT barcode FROM printout WHERE makeid='SH01' AND "
                                     "zhahao=2 AND workid=1"))
                    .scalar()
                    .toString();
    Tfeipiaocxfrm screen;
    // A coupon found first: what it showed must not stay behind.
    screen.barcodeBox()->setText(barcode_);
    // The first lookup fills the fields, so the second must actively empty them, not just leave
    // them blank.
    screen.btnqueryClick();
    QCOMPARE(screen.records()->size(), 1);

    FakeMessages boxes;
    screen.barcodeBox()->setText(typed);
    screen.btnqueryClick();
    QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty()) return;  // nothing was looked up
    QCOMPARE(screen.records()->size(), 0);
    QVERIFY(screen.makeidBox()->text().isEmpty());
    QVERIFY(screen.makeidnameBox()->text().isEmpty());
    QVERIFY(screen.workidBox()->text().isEmpty());
}

// Numbers are matched as trimmed text. " 007 " finds 张三, while "07" matches nobody even though it
// has the same digits.
void TestWageLookups::employeeNumberIsText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::newRow("leading zeros") << "007"
                                   << "张三";
    QTest::newRow("letters") << "A12"
                             << "李四";
    QTest::newRow("same digits, no zeros") << "7"
                                           << "王五";
    QTest::newRow("padded") << " 007 "
                            << "张三";
    QTest::newRow("zeros of another width") << "07"
                                            << "";
    QTest::newRow("unknown") << "B99"
                             << "";
}

void TestWageLookups::employeeNumberIsText()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    // Three employees whose numbers share the digit 7, all on kMonday, so any numeric comparison
    // would mix their rows.
    store({"007", "张三", "缝纫车间", "SH01", 1, "上领", "0.5", 4, kMonday});
    store({"7", "王五", "后整车间", "SH01", 1, "上领", "0.5", 6, kMonday});
    store({"A12", "李四", "缝纫车间", "SH01", 2, "上袖", "0.35", 8, kMonday});

    Tworkfindfrm screen;
    screen.show();
    QApplication::setActiveWindow(&screen);
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    // A stale name is typed in first, so an unknown number has to blank the name box rather than
    // leave the old text.
    screen.nameBox()->setText(QStringLiteral("旧名字"));
    screen.personnelidBox()->setFocus();
    QTest::keyClicks(screen.personnelidBox(), typed);
    QTest::keyClick(screen.personnelidBox(), Qt::Key_Return);
    QCOMPARE(screen.nameBox()->text(), name);
    // Focus moves on to the name box after Enter, whether or not the employee was found.
    QCOMPARE(QApplication::focusWidget(), screen.nameBox());

    // The query compares the same text: only that employee's records.
    screen.fromBox()->setDate(kMonday);
    screen.toBox()->setDate(kMonday);
    // The period is only kMonday, so every stored row is in range and only the number condition
    // filters. Unknown numbers give no lines.
    const QList<WageLine> lines = screen.wageLines();
    QStringList ids;
    for (const WageLine& l : lines) ids << l.personnelid;
    QCOMPARE(ids, name.isEmpty() ? QStringList() : QStringList{typed.trimmed()});
}

// Fills a fresh, unshown finder and returns its itemised lines. The department is set with
// setEditText, so patterns such as "缝纫%" reach the query as typed. An empty string sets no
// condition, as the data rows show.
QList<WageLine> TestWageLookups::find(const QString& personnelid, const QString& dept,
                                      const QDate& from, const QDate& to)
{
    Tworkfindfrm screen;
    screen.personnelidBox()->setText(personnelid);
    screen.deptBox()->setEditText(dept);
    screen.fromBox()->setDate(from);
    screen.toBox()->setDate(to);
    return screen.wageLines();
}

void TestWageLookups::itemisedLinesFollowTheConditions_data()
{
    QTest::addColumn<QString>("personnelid");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("lines");

    // Worked lines. The two process-1 rows of 3 and 4 on kMonday merge into 7 × 0.5 = 3.50.
    // Tuesday's 2 pieces give 1.00. Three rows of 10 at 0.35 give 30 pieces, 10.50. 1.005 × 1
    // gives 1.01. 0.145 × 1 gives 0.15, and three single pieces at 0.1 give 0.30.
    const QDate sunday = kMonday.addDays(6);
    // Same employee, order, process, price and day: one line. Prices whose binary fractions
    // are not exact (0.35, 1.005) still give exact cents, half up.
    const QStringList zhang{"007 SH01 1 0.5 7 3.50 12-07", "007 SH01 1 0.5 2 1.00 12-08",
                            "007 SH01 2 0.35 30 10.50 12-07", "007 SH01 2 1.005 1 1.01 12-07"};
    const QStringList wang{"7 SH01 1 0.145 1 0.15 12-13"};
    const QStringList li{"A12 XK01 1 0.1 3 0.30 12-09"};
    // With no conditions, employees come in text order of their numbers: "007", then "7", then
    // "A12".
    QTest::newRow("everyone") << ""
                              << "" << kMonday << sunday << zhang + wang + li;
    QTest::newRow("leading zeros") << "007"
                                   << "" << kMonday << sunday << zhang;
    QTest::newRow("digits only") << "7"
                                 << "" << kMonday << sunday << wang;
    QTest::newRow("letters") << "A12"
                             << "" << kMonday << sunday << li;
    QTest::newRow("department") << ""
                                << "后整车间" << kMonday << sunday << wang;
    QTest::newRow("department pattern") << ""
                                        << "缝纫%" << kMonday << sunday << zhang + li;
    // Both conditions must hold, and 007 belongs to the other department, so no lines come back.
    QTest::newRow("employee and department") << "007"
                                             << "后整车间" << kMonday << sunday << QStringList();
    // Both ends of the period are included: Tuesday catches 张三's second line, and kMonday + 2
    // catches 李四's line.
    QTest::newRow("end day included")
        << ""
        << "" << kMonday.addDays(1) << kMonday.addDays(2) << QStringList{zhang[1], li[0]};
    QTest::newRow("single day") << "7"
                                << "" << sunday << sunday << wang;
    // The week before kMonday holds no rows at all.
    QTest::newRow("nothing in the period")
        << ""
        << "" << kMonday.addDays(-7) << kMonday.addDays(-1) << QStringList();
}

void TestWageLookups::itemisedLinesFollowTheConditions()
{
    QFETCH(QString, personnelid);
    QFETCH(QString, dept);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, lines);
    const QDate tuesday = kMonday.addDays(1);
    for (int amount : {3, 4})
        store({"007", "张三", "缝纫车间", "SH01", 1, "上领", "0.5", amount, kMonday});
    store({"007", "张三", "缝纫车间", "SH01", 1, "上领", "0.5", 2, tuesday});
    for (int amount : {10, 10, 10})
        store({"007", "张三", "缝纫车间", "SH01", 2, "上袖", "0.35", amount, kMonday});
    // The same process at another price (corrected since) is a line of its own.
    store({"007", "张三", "缝纫车间", "SH01", 2, "上袖", "1.005", 1, kMonday});
    store({"7", "王五", "后整车间", "SH01", 1, "上领", "0.145", 1, kMonday.addDays(6)});
    for (int i = 0; i < 3; ++i)
        store({"A12", "李四", "缝纫车间", "XK01", 1, "合缝", "0.1", 1, kMonday.addDays(2)});
    // Dated kMonday + 7, this row falls outside every period in the data, which all end on or
    // before kMonday + 6.
    store({"A12", "李四", "缝纫车间", "XK01", 1, "合缝", "0.1", 5, kMonday.addDays(7)});

    QCOMPARE(lineTexts(find(personnelid, dept, from, to)), lines);
}

// Enter walks the focus from the number to the name, the department and the type. Enter in the
// type box then confirms.
void TestWageLookups::enterLeadsToTheWageSheet()
{
    store({"A12", "李四", "缝纫车间", "XK01", 1, "合缝", "0.1", 3, kMonday});
    store({"007", "张三", "缝纫车间", "SH01", 1, "上领", "0.5", 2, kMonday});
    Tworkfindfrm screen;
    screen.show();
    QApplication::setActiveWindow(&screen);
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    screen.fromBox()->setDate(kMonday);
    screen.toBox()->setDate(kMonday);
    screen.personnelidBox()->setFocus();
    QTest::keyClicks(screen.personnelidBox(), QStringLiteral("A12"));
    QTest::keyClick(screen.personnelidBox(), Qt::Key_Return);
    // After Enter, the employee's name has been filled in and the focus has moved on.
    QCOMPARE(QApplication::focusWidget(), screen.nameBox());
    QTest::keyClick(screen.nameBox(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), screen.deptBox());
    QTest::keyClick(screen.deptBox(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), screen.typeBox());

    // Enter in 类型 runs 确定: 工资单 opens, modal, with the employee's lines.
    QStringList shown;
    bool opened = false;
    // The sheet runs modally, so keyClick does not return until it closes. This zero-delay timer
    // fires inside that modal loop, records what the sheet shows, and closes it so the test can
    // continue.
    QTimer::singleShot(0, this, [&] {
        auto* sheet = qobject_cast<Tgozhifrm*>(QApplication::activeModalWidget());
        if (!sheet) return;
        opened = true;
        QCOMPARE(sheet->windowTitle(), QStringLiteral("工资单"));
        shown = lineTexts(sheet->lines());
        sheet->close();
    });
    QTest::keyClick(screen.typeBox(), Qt::Key_Return);
    QVERIFY(opened);
    // Only A12's line appears, although 007 also has a row on the same day.
    QCOMPARE(shown, QStringList{"A12 XK01 1 0.1 3 0.30 12-07"});
}

void TestWageLookups::failedQueryShowsItsMessage()
{
    Tworkfindfrm screen;
    // Makes the grouped wage query throw a server error, while other statements run normally.
    db::setStatementHook([](const QString& sql) {
        if (sql.contains(QLatin1String("GROUP BY personnelid")))
            throw db::DbError(QStringLiteral("服务器出错"), db::ErrorCode::Other,
                              QStringLiteral("injected"));
    });
    bool opened = false;
    QTimer::singleShot(0, this, [&] {
        if (auto* sheet = QApplication::activeModalWidget()) {
            opened = true;
            sheet->close();
        }
    });
    FakeMessages boxes;
    screen.button(QStringLiteral("确定"))->click();
    // The user sees the screen's own message, not the server's text.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("输入不正确")});
    // Lets the pending timer run now: if no modal sheet exists at that moment, the query failure
    // really kept the sheet from opening.
    QCoreApplication::processEvents();
    QVERIFY(!opened);
}

void TestWageLookups::navigationButtons_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("priorOn");
    QTest::addColumn<bool>("nextOn");
    // Each row gives the line count, the captions pressed in order, the expected current row (-1
    // with no lines), and whether 向前 and 向后 are enabled afterwards.
    QTest::newRow("opened") << 3 << QStringList() << 0 << false << true;
    QTest::newRow("next") << 3 << QStringList{"向后"} << 1 << true << true;
    QTest::newRow("to the end") << 3 << QStringList{"向后", "向后"} << 2 << true << false;
    QTest::newRow("last") << 3 << QStringList{"未尾"} << 2 << true << false;
    QTest::newRow("back from the last") << 3 << QStringList{"未尾", "向前"} << 1 << true << true;
    QTest::newRow("first after last") << 3 << QStringList{"未尾", "最前"} << 0 << false << true;
    QTest::newRow("back to the start") << 3 << QStringList{"向后", "向前"} << 0 << false << true;
    QTest::newRow("one line") << 1 << QStringList() << 0 << false << false;
    QTest::newRow("one line, last") << 1 << QStringList{"未尾", "最前"} << 0 << false << false;
    QTest::newRow("no lines") << 0 << QStringList{"最前", "未尾"} << -1 << false << false;
}

void TestWageLookups::navigationButtons()
{
    QFETCH(int, rows);
    QFETCH(QStringList, presses);
    QFETCH(int, row);
    QFETCH(bool, priorOn);
    QFETCH(bool, nextOn);
    QList<WageLine> lines;
    for (int i = 0; i < rows; ++i) lines << line(QStringLiteral("0.5"), i + 1);
    Tgozhifrm sheet(lines);
    sheet.show();
    for (const QString& caption : presses) {
        QPushButton* b = sheet.button(caption);
        QVERIFY2(b, qPrintable(caption));
        // Disabled buttons are skipped rather than failing the test, so a press at an edge simply
        // does nothing.
        if (b->isEnabled()) b->click();
    }
    QCOMPARE(sheet.currentRow(), row);
    QCOMPARE(sheet.button(QStringLiteral("向前"))->isEnabled(), priorOn);
    QCOMPARE(sheet.button(QStringLiteral("向后"))->isEnabled(), nextOn);
    // 最前 and 未尾 stay enabled in every case, even with one line or none.
    QVERIFY(sheet.button(QStringLiteral("最前"))->isEnabled());
    QVERIFY(sheet.button(QStringLiteral("未尾"))->isEnabled());
}

void TestWageLookups::printSumsPiecesAndMoney_data()
{
    QTest::addColumn<QStringList>("prices");
    QTest::addColumn<QList<int>>("amounts");
    QTest::addColumn<QStringList>("shownTotals");
    QTest::addColumn<QString>("summary");
    // Each line's amount is rounded for display, but the summary rounds the exact sum once. For
    // example, 0.1 + 0.4 + 1.005 = 1.505 over 4 pieces shows 1.51, and with no lines the summary
    // still reads 0 and 0.00.
    const QString form = QStringLiteral("合计(单价单位为\"元\")    数量：%1    总金额：%2");
    QTest::newRow("whole cents") << QStringList{"0.5", "0.35"} << QList<int>{7, 30}
                                 << QStringList{"3.50", "10.50"} << form.arg(37).arg("14.00");
    // The sum is of the exact amounts, rounded once: 0.0125 + 0.0125 = 0.025, shown 0.03.
    QTest::newRow("half cents add up") << QStringList{"0.0125", "0.0125"} << QList<int>{1, 1}
                                       << QStringList{"0.01", "0.01"} << form.arg(2).arg("0.03");
    QTest::newRow("binary fractions")
        << QStringList{"0.1", "0.2", "1.005"} << QList<int>{1, 2, 1}
        << QStringList{"0.10", "0.40", "1.01"} << form.arg(4).arg("1.51");
    QTest::newRow("nothing") << QStringList() << QList<int>() << QStringList()
                             << form.arg(0).arg("0.00");
}

void TestWageLookups::printSumsPiecesAndMoney()
{
    QFETCH(QStringList, prices);
    QFETCH(QList<int>, amounts);
    QFETCH(QStringList, shownTotals);
    QFETCH(QString, summary);
    // Stored and read back, so both engines' money columns are in the way.
    for (int i = 0; i < prices.size(); ++i)
        store({"007", "张三", "缝纫车间", "SH01", i + 1, "工序", prices[i], amounts[i], kMonday});
    Tgozhifrm sheet(find(QStringLiteral("007"), {}, kMonday, kMonday));
    const report::ListReport r = sheet.wageReport();
    QCOMPARE(r.title, QStringLiteral("员工计件工资"));
    QCOMPARE(r.rows.size(), prices.size());
    QStringList totals;
    // Column 8 is the amount of money. The row layout is number, name, department, order, process,
    // name, pieces, price, amount, day.
    for (const QStringList& row : r.rows) totals << row[8];
    QCOMPARE(totals, shownTotals);
    QCOMPARE(r.summary, summary);
}

void TestWageLookups::printGoesToALetterPdf()
{
    // The company name in sysInfo is used for the report's header.
    Query(QStringLiteral("UPDATE sysInfo SET company='红星制衣厂'")).exec();
    store({"007", "张三", "缝纫车间", "SH01", 1, "上领", "0.125", 3, kMonday});
    store({"007", "张三", "缝纫车间", "SH01", 2, "上袖", "0.35", 10, kMonday.addDays(1)});
    Tgozhifrm sheet(find(QStringLiteral("007"), {}, kMonday, kMonday.addDays(1)));

    // One line per row as the columns say: 单价 and 金额 with two places.
    const report::ListReport r = sheet.wageReport();
    // Price 0.125 shows as 0.13, and 3 × 0.125 = 0.375 shows as 0.38, both with two places.
    QCOMPARE(r.rows.value(0), (QStringList{"007", "张三", "缝纫车间", "SH01", "1", "上领", "3",
                                           "0.13", "0.38", "2026-12-07"}));
    QVERIFY(r.headerLines.value(0).contains(QStringLiteral("制表单位：红星制衣厂")));

    // The file name carries the engine, so runs for different engines do not overwrite each
    // other's file.
    const QString path = QDir(testdb::scratchDir())
                             .filePath(QStringLiteral("wages-%1.pdf").arg(testdb::currentEngine()));
    QVERIFY(sheet.savePdf(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    // Letter, portrait: 8.5 × 11 inches, 612 × 792 points.
    const qsizetype box = pdf.indexOf("/MediaBox");
    QVERIFY(box >= 0);
    const qsizetype open = pdf.indexOf('[', box);
    const QList<QByteArray> corners =
        pdf.mid(open + 1, pdf.indexOf(']', open) - open - 1).simplified().split(' ');
    QCOMPARE(corners.size(), 4);
    QVERIFY(qAbs(corners[2].toDouble() - 612) < 0.5);
    QVERIFY(qAbs(corners[3].toDouble() - 792) < 0.5);
    // The pages written carry the summary: 13 pieces, 0.375 + 3.50 = 3.875, shown 3.88.
    const report::Document doc = sheet.wageDocument();
    // Letter in millimetres: 8.5 × 25.4 = 215.9 and 11 × 25.4 = 279.4.
    QCOMPARE(doc.paperMm, QSizeF(215.9, 279.4));
    QVERIFY(doc.pages.last().texts().contains(
        QStringLiteral("合计(单价单位为\"元\")    数量：13    总金额：3.88")));
}

// Widgets are created, so the test main needs a full GUI application object.
QTEST_MAIN(TestWageLookups)
#include "tst_wagelookups.moc"
