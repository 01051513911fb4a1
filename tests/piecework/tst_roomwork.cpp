/*
 * Drives the entry screens Tcaichuang, Tbanfang, Tcaichuangd and Tworkertime the way a clerk
 * would: pressing captioned buttons, typing into boxes and moving focus so the screens' leave
 * handlers run. infoOf and make map a screen name to its table, its tag column and a new screen;
 * any name other than caichuang, banfang or caichuangd falls to workertime. init gives every test
 * a fresh database seeded with departments, employees and an order, plus a second connection
 * other_ to the same database. A test calls open before using screen_, and cleanup clears any
 * statement hook and closes both connections.
 */
#include "common/accountingperiod.h"
#include "common/db.h"
#include "common/editcontroller.h"
#include "common/output.h"
#include "common/recordset.h"
#include "common/screenkit.h"
#include "common/screenregistry.h"
#include "personnel/chaxun.h"
#include "piecework/banfang.h"
#include "piecework/caichuang.h"
#include "piecework/caichuangd.h"
#include "piecework/pieceworkscreens.h"
#include "piecework/workertime.h"
#include "server/roomprocs.h"
#include "support/fakemessages.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

using db::Connection;
using db::Query;

namespace {

// These message texts are compared exactly against what FakeMessages records. kSewing is also the
// name of seeded department D1, which combo boxes and filters look up by text.
const QString kIncomplete = QStringLiteral("请输入完整资料");
const QString kDuplicate = QStringLiteral("该记录已重复，请重新输入");
const QString kNoEmployee = QStringLiteral("没有该编号的员工资料，输入正确的员工编号");
const QString kSewing = QStringLiteral("车缝部");

// Where each screen keeps its rows, and the column a test tags its rows with.
struct ScreenInfo {
    QString table;
    QString tag;
};
// caichuangd keeps its rows in gongjiachuang rather than a table of its own name. Every name not
// matched above, workertime included, gets workertime.
ScreenInfo infoOf(const QString& screen)
{
    if (screen == QLatin1String("caichuang"))
        return {QStringLiteral("caichuang"), QStringLiteral("beizhu")};
    if (screen == QLatin1String("banfang"))
        return {QStringLiteral("banfang"), QStringLiteral("kuanhao")};
    if (screen == QLatin1String("caichuangd"))
        return {QStringLiteral("gongjiachuang"), QStringLiteral("danhao")};
    return {QStringLiteral("workertime"), QStringLiteral("beizhu")};
}

// Returns a new screen owned by the caller; open hands it to screen_. Any unmatched name yields
// Tworkertime, the same fallback infoOf uses.
RoomScreen* make(const QString& screen)
{
    if (screen == QLatin1String("caichuang")) return new Tcaichuang;
    if (screen == QLatin1String("banfang")) return new Tbanfang;
    if (screen == QLatin1String("caichuangd")) return new Tcaichuangd;
    return new Tworkertime;
}

}  // namespace

// The records of cutting-room, sample-room and hourly work: totals from their factors, money
// kept exactly at its column's scale, hourly work for a whole department, sample-room numbers
// entered once, the filter dialogs and the prints.
class TestRoomWork : public QObject {
    Q_OBJECT
private slots:
    // As global data, each engine row runs every test below, crossed with each test's own data
    // rows.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void screensAreRegistered();
    void leavingAFactorSetsTheTotal_data();
    void leavingAFactorSetsTheTotal();
    void hourlyWorkIsStoredAsShown_data();
    void hourlyWorkIsStoredAsShown();
    void departmentHours_data();
    void departmentHours();
    void departmentWithNobodyAtWork();
    void incompleteEntryIsRefused_data();
    void incompleteEntryIsRefused();
    void employeeNumberIsLookedUp_data();
    void employeeNumberIsLookedUp();
    void cuttingOrderFillsNameAndPieces();
    void styleNumberEnteredOnce_data();
    void styleNumberEnteredOnce();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void filterPeriodExcludesTheEnd_data();
    void filterPeriodExcludesTheEnd();
    void filterConditionsAreBound_data();
    void filterConditionsAreBound();
    void printsTheList_data();
    void printsTheList();

private:
    void open(const QString& screen);
    // Moves the focus from one control to another, as a user leaving the first does.
    void leave(QWidget* from, QWidget* to);
    // Sets the text without moving focus, so no leave handler runs. Tests call leave afterwards
    // when a handler must fire.
    void type(const QString& column, const QString& text) { screen_->box(column)->setText(text); }
    void press(const QString& caption) { screen_->button(caption)->click(); }
    EditController::Mode mode() const { return screen_->editor()->mode(); }
    // The default condition 1=1 counts every row of the table.
    int count(const QString& table, const QString& where = QStringLiteral("1=1"))
    {
        return Query(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where))
            .scalar()
            .toInt();
    }
    // The tags of the rows the screen lists, in its order.
    QStringList listed(const QString& screen) const;
    void addRow(const QString& screen, const QString& tag, const QDateTime& sintime,
                const QString& personnelid = QStringLiteral("W01"));
    // Fills every entry field of a new row with valid values.
    void fillNewRow(const QString& screen, const QString& tag);

    // A second connection to the test's database, opened in init. Writes through it come from
    // outside the screen's own connection and transaction.
    Connection other_{QStringLiteral("other-workstation")};
    std::unique_ptr<RoomScreen> screen_;
};

// Skips when no test database is reachable. The main connection and other_ both open the same
// fresh database, other_ from settings parsed out of the same connection text.
void TestRoomWork::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    const QString text = testdb::freshDatabase();
    QVERIFY(db::TryConnect(text, QString()));
    QString error;
    QVERIFY2(other_.open(*db::parseConnectionString(text, QString()).settings, &error),
             qPrintable(error));
    // D1 and D2 are the departments the seeded employees, choosers and filters refer to. The loop
    // below numbers W01 to W12 with arg(i, 2, 10, '0'), so i = 3 gives W03, named 工3, which is the
    // pair hourlyWorkIsStoredAsShown expects.
    Query(QStringLiteral("INSERT INTO dept(deptid, deptname) VALUES('D1', '车缝部'), "
                         "('D2', '裁床部')"))
        .exec();
    // Twelve at work in the sewing department, one who has left it, one in the cutting room.
    for (int i = 1; i <= 12; ++i)
        testseed::employee({.number = QStringLiteral("W%1").arg(i, 2, 10, QLatin1Char('0')),
                            .name = QStringLiteral("工%1").arg(i),
                            .dept = kSewing,
                            .deptId = QStringLiteral("D1"),
                            .type = QStringLiteral("计时")});
    // L01 has left, so a department-wide hourly entry for D1 must skip them.
    testseed::employee({.number = QStringLiteral("L01"),
                        .name = QStringLiteral("离职者"),
                        .dept = kSewing,
                        .deptId = QStringLiteral("D1"),
                        .left = true,
                        .leftOn = QDate(2024, 1, 5)});
    // C01 is in the other department, and the apostrophe in the name exercises quoting in lookups
    // and filters. Its type 计件 is what the lookup test expects for numbers not starting with W.
    testseed::employee({.number = QStringLiteral("C01"),
                        .name = QStringLiteral("O'Neil"),
                        .dept = QStringLiteral("裁床部"),
                        .deptId = QStringLiteral("D2"),
                        .type = QStringLiteral("计件")});
    // Order Z001 with name 衬衫 and total 300 is what cuttingOrderFillsNameAndPieces expects leaving
    // danhao to fill in.
    testseed::order(
        {.makeid = QStringLiteral("Z001"), .name = QStringLiteral("衬衫"), .total = 300});
}

// The hook is cleared first, so a hook left by a failing test cannot fire during teardown. The
// screen is destroyed before both connections are closed.
void TestRoomWork::cleanup()
{
    db::setStatementHook({});
    screen_.reset();
    other_.close();
    Connection::main().close();
}

// The window is shown, exposed and activated before any test uses it. Focus moves only within the
// active window, and leave checks that it did.
void TestRoomWork::open(const QString& screen)
{
    screen_.reset(make(screen));
    screen_->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen_.get()));
    screen_->activateWindow();
}

// Each setFocus is verified, so a focus change that did not happen fails here instead of silently
// skipping the leave handler under test.
void TestRoomWork::leave(QWidget* from, QWidget* to)
{
    from->setFocus();
    QCOMPARE(QApplication::focusWidget(), from);
    to->setFocus();
    QCOMPARE(QApplication::focusWidget(), to);
}

// Reads the tag column of each listed row in the list's order, so tests can compare both which
// rows a filter kept and their order.
QStringList TestRoomWork::listed(const QString& screen) const
{
    QStringList tags;
    for (int r = 0; r < screen_->records()->size(); ++r)
        tags << screen_->records()->text(r, infoOf(screen).tag);
    return tags;
}

// Inserts straight into the table, bypassing the screen. Only caichuang and workertime rows get a
// personnelid; for the other two tables the argument is ignored. Table and column names come from
// infoOf and values are bound: addRow("banfang", "K1", t) runs INSERT INTO banfang(kuanhao,
// sintime).
void TestRoomWork::addRow(const QString& screen, const QString& tag, const QDateTime& sintime,
                          const QString& personnelid)
{
    const ScreenInfo info = infoOf(screen);
    const bool byEmployee =
        info.table == QLatin1String("caichuang") || info.table == QLatin1String("workertime");
    Query q(byEmployee ? QStringLiteral("INSERT INTO %1(%2, sintime, personnelid) VALUES(:t, :s, "
                                        ":p)")
                             .arg(info.table, info.tag)
                       : QStringLiteral("INSERT INTO %1(%2, sintime) VALUES(:t, :s)")
                             .arg(info.table, info.tag));
    q.bind(QStringLiteral(":t"), tag).bind(QStringLiteral(":s"), sintime);
    if (byEmployee) q.bind(QStringLiteral(":p"), personnelid);
    q.exec();
}

// Every branch makes the total equal the product of its two factors, 3 × 2 = 6, so a refused save
// can only come from the field a test empties. banfang and caichuangd also need a department
// chosen.
void TestRoomWork::fillNewRow(const QString& screen, const QString& tag)
{
    // findText returns -1 if 车缝部 were missing, which would leave the combo with no choice.
    auto chooseDept = [this] {
        auto* dept = qobject_cast<QComboBox*>(screen_->field(QStringLiteral("deptname")));
        dept->setCurrentIndex(dept->findText(kSewing));
    };
    if (screen == QLatin1String("caichuang")) {
        type(QStringLiteral("personnelid"), QStringLiteral("W01"));
        type(QStringLiteral("fengshu"), QStringLiteral("3"));
        type(QStringLiteral("worktime"), QStringLiteral("2"));
        type(QStringLiteral("totalprice"), QStringLiteral("6"));
        type(QStringLiteral("beizhu"), tag);
    } else if (screen == QLatin1String("banfang")) {
        type(QStringLiteral("kuanhao"), tag);
        type(QStringLiteral("kuanming"), QStringLiteral("样衣"));
        type(QStringLiteral("jiashu"), QStringLiteral("3"));
        type(QStringLiteral("price"), QStringLiteral("2"));
        type(QStringLiteral("total"), QStringLiteral("6"));
        chooseDept();
    } else if (screen == QLatin1String("caichuangd")) {
        type(QStringLiteral("danhao"), tag);
        type(QStringLiteral("mingcheng"), QStringLiteral("衬衫"));
        type(QStringLiteral("shuliang"), QStringLiteral("3"));
        type(QStringLiteral("price"), QStringLiteral("2"));
        type(QStringLiteral("total"), QStringLiteral("6"));
        chooseDept();
    } else {
        type(QStringLiteral("personnelid"), QStringLiteral("W01"));
        type(QStringLiteral("worktime"), QStringLiteral("3"));
        type(QStringLiteral("price"), QStringLiteral("2"));
        type(QStringLiteral("total"), QStringLiteral("6"));
        type(QStringLiteral("beizhu"), tag);
    }
}

// Registers the screens, then checks each class name. It also checks that an entry is found under
// the name without its leading T, so Tbanfang is looked up as banfang.
void TestRoomWork::screensAreRegistered()
{
    piecework::registerRoomScreens();
    for (const char* form : {"Tcaichuang", "Tbanfang", "Tcaichuangd", "Tworkertime"}) {
        QVERIFY2(screens::isRegistered(QString::fromLatin1(form)), form);
        QVERIFY2(screens::entryForForm(QString::fromLatin1(form).mid(1)), form);
    }
}

// first and second name the factor columns, firstText and secondText are typed into them, and
// expected is the total text the screen must show.
void TestRoomWork::leavingAFactorSetsTheTotal_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("first");  // factor columns
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("firstText");
    QTest::addColumn<QString>("secondText");
    QTest::addColumn<QString>("expected");
    // 8 × 5.5 = 44, shown without decimals.
    QTest::newRow("hours at a rate") << "workertime"
                                     << "worktime"
                                     << "price"
                                     << "total"
                                     << "8"
                                     << "5.5"
                                     << "44";
    // 5.55 × 7.75 = 43.0125, which at cents is 43.01.
    QTest::newRow("hourly total rounded half up to cents") << "workertime"
                                                           << "price"
                                                           << "worktime"
                                                           << "total"
                                                           << "5.55"
                                                           << "7.75"
                                                           << "43.01";
    // The typed factors are taken at cents first: 7.76 × 5.56 = 43.1456, giving 43.15. Multiplying
    // as typed, 7.755 × 5.555 = 43.079…, would have given 43.08.
    QTest::newRow("hourly factors taken at cents") << "workertime"
                                                   << "worktime"
                                                   << "price"
                                                   << "total"
                                                   << "7.755"
                                                   << "5.555"
                                                   << "43.15";
    // caichuang's total keeps four places, so 7.75 × 5.55 = 43.0125 stays unrounded.
    QTest::newRow("points by hours keep four places") << "caichuang"
                                                      << "fengshu"
                                                      << "worktime"
                                                      << "totalprice"
                                                      << "7.75"
                                                      << "5.55"
                                                      << "43.0125";
    // 12 × 0.355 = 4.26.
    QTest::newRow("sample-room pieces at a price") << "banfang"
                                                   << "jiashu"
                                                   << "price"
                                                   << "total"
                                                   << "12"
                                                   << "0.355"
                                                   << "4.26";
    // 0.0125 × 300 = 3.75, with the factors in the other order, price first.
    QTest::newRow("cut pieces at a price") << "caichuangd"
                                           << "price"
                                           << "shuliang"
                                           << "total"
                                           << "0.0125"
                                           << "300"
                                           << "3.75";
}

// The row is started with 新增 so the boxes are in entry. Leaving the first factor while the second
// is empty must leave the total empty; once both are filled, leaving the second sets it.
void TestRoomWork::leavingAFactorSetsTheTotal()
{
    QFETCH(QString, screen);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, total);
    QFETCH(QString, firstText);
    QFETCH(QString, secondText);
    QFETCH(QString, expected);
    open(screen);
    press(QStringLiteral("新增"));
    QLineEdit* a = screen_->box(first);
    QLineEdit* b = screen_->box(second);
    // One factor alone sets nothing.
    type(first, firstText);
    leave(a, b);
    QCOMPARE(screen_->box(total)->text(), QString());
    // Leaving either factor once both are filled does.
    type(second, secondText);
    leave(b, a);
    QCOMPARE(screen_->box(total)->text(), expected);
    // Clearing the total and leaving the first factor again shows that this factor's handler also
    // recomputes, not only the one left last.
    screen_->box(total)->clear();
    leave(a, b);
    QCOMPARE(screen_->box(total)->text(), expected);
}

// Stored columns are read back at four places, so typed 7.755 is expected as 7.7600, the same
// value the screen used for its total.
void TestRoomWork::hourlyWorkIsStoredAsShown_data()
{
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("storedHours");  // at 4 places, as read back
    QTest::addColumn<QString>("storedPrice");
    QTest::addColumn<QString>("storedTotal");
    QTest::newRow("a product with cents to drop") << "7.75"
                                                  << "5.55"
                                                  << "7.7500"
                                                  << "5.5500"
                                                  << "43.0100";
    QTest::newRow("typed beyond cents") << "7.755"
                                        << "5.555"
                                        << "7.7600"
                                        << "5.5600"
                                        << "43.1500";
    QTest::newRow("whole hours") << "8"
                                 << "5.5"
                                 << "8.0000"
                                 << "5.5000"
                                 << "44.0000";
}

// Leaving price for beizhu runs the total's handler before saving. The save must show no message
// and return the screen to Browse. The stored row then carries W03's name 工3, the department, the
// three amounts at four places, and today's date at midnight as sintime.
void TestRoomWork::hourlyWorkIsStoredAsShown()
{
    QFETCH(QString, hours);
    QFETCH(QString, price);
    QFETCH(QString, storedHours);
    QFETCH(QString, storedPrice);
    QFETCH(QString, storedTotal);
    open(QStringLiteral("workertime"));
    FakeMessages boxes;
    press(QStringLiteral("新增"));
    type(QStringLiteral("personnelid"), QStringLiteral("W03"));
    type(QStringLiteral("worktime"), hours);
    type(QStringLiteral("price"), price);
    leave(screen_->box(QStringLiteral("price")), screen_->box(QStringLiteral("beizhu")));
    type(QStringLiteral("beizhu"), QStringLiteral("加班"));
    press(QStringLiteral("保存"));
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
    QCOMPARE(mode(), EditController::Mode::Browse);

    Query q(
        QStringLiteral("SELECT personnelname, deptname, worktime, price, total, sintime "
                       "FROM workertime"));
    QVERIFY(q.exec().next());
    QCOMPARE(q.text(QStringLiteral("personnelname")), QStringLiteral("工3"));
    QCOMPARE(q.text(QStringLiteral("deptname")), kSewing);
    QCOMPARE(q.money(QStringLiteral("worktime")).storageText(), storedHours);
    QCOMPARE(q.money(QStringLiteral("price")).storageText(), storedPrice);
    QCOMPARE(q.money(QStringLiteral("total")).storageText(), storedTotal);
    QCOMPARE(q.dateTime(QStringLiteral("sintime")), QDate::currentDate().startOfDay());

    // Read again, the list shows the stored values with 2 places on both engines.
    screen_->FormShow();
    RecordSet* rows = screen_->records();
    QCOMPARE(rows->size(), 1);
    // Finds the column by field name and returns row 0's text. It returns an empty string when no
    // column has that field, which then fails the comparison.
    auto shown = [rows](const QString& column) {
        for (int c = 0; c < rows->columnCount(); ++c)
            if (rows->columns()[c].field == column) return rows->data(rows->index(0, c)).toString();
        return QString();
    };
    // Stored 43.0100 is expected in the list as 43.01.
    QCOMPARE(shown(QStringLiteral("total")), Money::fromString(storedTotal).toString(2));
    QCOMPARE(shown(QStringLiteral("price")), Money::fromString(storedPrice).toString(2));
    QCOMPARE(shown(QStringLiteral("worktime")), Money::fromString(storedHours).toString(2));
}

void TestRoomWork::departmentHours_data()
{
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("total");  // of each row, at 4 places
    QTest::newRow("8 hours at 5.5") << "8"
                                    << "5.5"
                                    << "44.0000";
    QTest::newRow("7.75 hours at 5.55") << "7.75"
                                        << "5.55"
                                        << "43.0100";
}

// A row for C01 in the other department is stored first, to show that a department entry leaves it
// alone. The department chooser stays disabled until the department option is checked, and then
// the employee number box is disabled instead. D1 is picked by its data, not its text.
void TestRoomWork::departmentHours()
{
    QFETCH(QString, hours);
    QFETCH(QString, price);
    QFETCH(QString, total);
    addRow(QStringLiteral("workertime"), QStringLiteral("earlier"),
           QDateTime(QDate(2024, 1, 2), QTime(0, 0)), QStringLiteral("C01"));
    open(QStringLiteral("workertime"));
    auto* screen = static_cast<Tworkertime*>(screen_.get());
    FakeMessages boxes;
    press(QStringLiteral("新增"));
    QVERIFY(!screen->deptChooser()->isEnabled());
    screen->deptOption()->setChecked(true);
    // A department in place of an employee.
    QVERIFY(screen->deptChooser()->isEnabled());
    QVERIFY(!screen_->box(QStringLiteral("personnelid"))->isEnabled());
    screen->deptChooser()->setCurrentIndex(screen->deptChooser()->findData(QStringLiteral("D1")));
    type(QStringLiteral("worktime"), hours);
    type(QStringLiteral("price"), price);
    leave(screen_->box(QStringLiteral("price")), screen_->box(QStringLiteral("beizhu")));
    type(QStringLiteral("beizhu"), QStringLiteral("盘点"));
    press(QStringLiteral("保存"));
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
    QCOMPARE(mode(), EditController::Mode::Browse);

    // One row for each of the twelve at work, none for the one who left, and the row of the
    // other department untouched.
    QCOMPARE(count(QStringLiteral("workertime"), QStringLiteral("beizhu = '盘点'")), 12);
    QCOMPARE(count(QStringLiteral("workertime"), QStringLiteral("personnelid = 'L01'")), 0);
    // The 12 new rows plus the C01 row stored beforehand make 13.
    QCOMPARE(count(QStringLiteral("workertime")), 13);
    Query q(
        QStringLiteral("SELECT personnelid, personnelname, deptname, worktime, price, total, "
                       "sintime FROM workertime WHERE beizhu = '盘点' ORDER BY personnelid"));
    q.exec();
    // Ordered by personnelid, the rows come as W01 to W12, so the i-th row must carry W%02d, 工i
    // and the same amounts. i ends at 12 only when no row is missing or extra.
    int i = 0;
    while (q.next()) {
        ++i;
        QCOMPARE(q.text(QStringLiteral("personnelid")),
                 QStringLiteral("W%1").arg(i, 2, 10, QLatin1Char('0')));
        QCOMPARE(q.text(QStringLiteral("personnelname")), QStringLiteral("工%1").arg(i));
        QCOMPARE(q.text(QStringLiteral("deptname")), kSewing);
        // hours and price are compared as money values, and total by its stored text at four
        // places, as in the data rows.
        QCOMPARE(q.money(QStringLiteral("worktime")), Money::fromString(hours));
        QCOMPARE(q.money(QStringLiteral("price")), Money::fromString(price));
        QCOMPARE(q.money(QStringLiteral("total")).storageText(), total);
        QCOMPARE(q.dateTime(QStringLiteral("sintime")), QDate::currentDate().startOfDay());
    }
    QCOMPARE(i, 12);
    // The list was read again: it holds the new rows and no pending one.
    QCOMPARE(screen_->records()->size(), 13);
    QVERIFY(!screen_->records()->hasPendingChanges());
}

// A department whose only member has left: nothing is stored, the clerk is told so and keeps the
// entry to choose another department.
void TestRoomWork::departmentWithNobodyAtWork()
{
    // D3's only member has left.
    Query(QStringLiteral("INSERT INTO dept(deptid, deptname) VALUES('D3', '后整部')")).exec();
    testseed::employee({.number = QStringLiteral("L02"),
                        .name = QStringLiteral("已离职"),
                        .dept = QStringLiteral("后整部"),
                        .deptId = QStringLiteral("D3"),
                        .left = true,
                        .leftOn = QDate(2024, 1, 5)});
    open(QStringLiteral("workertime"));
    auto* screen = static_cast<Tworkertime*>(screen_.get());
    FakeMessages boxes;
    press(QStringLiteral("新增"));
    screen->deptOption()->setChecked(true);
    screen->deptChooser()->setCurrentIndex(screen->deptChooser()->findData(QStringLiteral("D3")));
    type(QStringLiteral("worktime"), QStringLiteral("8"));
    type(QStringLiteral("price"), QStringLiteral("5.5"));
    leave(screen_->box(QStringLiteral("price")), screen_->box(QStringLiteral("beizhu")));
    type(QStringLiteral("beizhu"), QStringLiteral("盘点"));
    press(QStringLiteral("保存"));
    // The message must match this text exactly.
    QCOMPARE(boxes.last(), QStringLiteral("该部门没有在职员工，没有保存时工记录。"));
    QCOMPARE(count(QStringLiteral("workertime")), 0);
    QVERIFY(mode() != EditController::Mode::Browse);
}

// In the last row emptied is empty and department is true, so the department chooser is left
// unset.
void TestRoomWork::incompleteEntryIsRefused_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("emptied");  // a field left empty of a row otherwise complete
    QTest::addColumn<bool>("department");  // hourly work for a department
    QTest::newRow("points without an employee") << "caichuang"
                                                << "personnelid" << false;
    QTest::newRow("points without hours") << "caichuang"
                                          << "worktime" << false;
    QTest::newRow("points without a total") << "caichuang"
                                            << "totalprice" << false;
    QTest::newRow("sample room without a number") << "banfang"
                                                  << "kuanhao" << false;
    QTest::newRow("sample room without a department") << "banfang"
                                                      << "deptname" << false;
    QTest::newRow("cut sheet without pieces") << "caichuangd"
                                              << "shuliang" << false;
    QTest::newRow("hours without a rate") << "workertime"
                                          << "price" << false;
    QTest::newRow("hours without an employee") << "workertime"
                                               << "personnelid" << false;
    QTest::newRow("department hours without a note") << "workertime"
                                                     << "beizhu" << true;
    QTest::newRow("department hours without a total") << "workertime"
                                                      << "total" << true;
    QTest::newRow("department hours without a department") << "workertime"
                                                           << "" << true;
}

// A complete row is filled in and then one field is emptied, so a refusal can only come from that
// field. With department true, the department option is checked and D1 chosen, except in the row
// with an empty name.
void TestRoomWork::incompleteEntryIsRefused()
{
    QFETCH(QString, screen);
    QFETCH(QString, emptied);
    QFETCH(bool, department);
    open(screen);
    FakeMessages boxes;
    press(QStringLiteral("新增"));
    fillNewRow(screen, QStringLiteral("T1"));
    if (department) {
        auto* hourly = static_cast<Tworkertime*>(screen_.get());
        hourly->deptOption()->setChecked(true);
        if (!emptied.isEmpty())
            hourly->deptChooser()->setCurrentIndex(
                hourly->deptChooser()->findData(QStringLiteral("D1")));
    }
    // A line edit is cleared; a combo box is set to index -1 so it shows no choice.
    if (QLineEdit* box = screen_->box(emptied))
        box->clear();
    else if (auto* combo = qobject_cast<QComboBox*>(screen_->field(emptied)))
        combo->setCurrentIndex(-1);
    press(QStringLiteral("保存"));
    // Exactly one message, the incomplete-entry text. The screen stays in Entry with nothing
    // stored.
    QCOMPARE(boxes.texts(), QStringList{kIncomplete});
    QCOMPARE(mode(), EditController::Mode::Entry);
    QCOMPARE(count(infoOf(screen).table), 0);
    // The row stays in entry; a new list or a print waits until it is saved or cancelled.
    QVERIFY(!screen_->button(QStringLiteral("查询"))->isEnabled());
    QVERIFY(!screen_->button(QStringLiteral("打印"))->isEnabled());
    // Cancelling leaves entry, which enables 查询 and 打印 again.
    press(QStringLiteral("取消"));
    QVERIFY(screen_->button(QStringLiteral("查询"))->isEnabled());
    QVERIFY(screen_->button(QStringLiteral("打印"))->isEnabled());
}

// An empty name marks a number no employee has. dept is the department the lookup must fill in.
void TestRoomWork::employeeNumberIsLookedUp_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");  // empty: no such employee
    QTest::addColumn<QString>("dept");
    QTest::newRow("points, known") << "caichuang"
                                   << "C01"
                                   << "O'Neil"
                                   << "裁床部";
    QTest::newRow("points, unknown") << "caichuang"
                                     << "X99"
                                     << ""
                                     << "";
    QTest::newRow("hours, known") << "workertime"
                                  << "W05"
                                  << "工5"
                                  << "车缝部";
    QTest::newRow("hours, unknown") << "workertime"
                                    << "X99"
                                    << ""
                                    << "";
}

// The row is filled completely and then its number replaced, so leaving personnelid for beizhu
// runs the lookup on the test's number.
void TestRoomWork::employeeNumberIsLookedUp()
{
    QFETCH(QString, screen);
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, dept);
    open(screen);
    FakeMessages boxes;
    press(QStringLiteral("新增"));
    fillNewRow(screen, QStringLiteral("T1"));
    type(QStringLiteral("personnelid"), number);
    leave(screen_->box(QStringLiteral("personnelid")), screen_->box(QStringLiteral("beizhu")));
    if (name.isEmpty()) {
        // For an unknown number the lookup shows kNoEmployee once on leaving the box.
        QCOMPARE(boxes.texts(), QStringList{kNoEmployee});
        // Nor is the row saved with a number no employee has.
        boxes.clear();
        press(QStringLiteral("保存"));
        QCOMPARE(boxes.texts(), QStringList{kNoEmployee});
        QCOMPARE(count(infoOf(screen).table), 0);
        return;
    }
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
    QCOMPARE(screen_->box(QStringLiteral("personnelname"))->text(), name);
    QCOMPARE(screen_->box(QStringLiteral("deptname"))->text(), dept);
    // Only Tworkertime has the type box. W numbers were seeded as 计时 and C01 as 计件, so for these
    // rows the first letter decides which one is expected.
    if (auto* hourly = qobject_cast<Tworkertime*>(screen_.get()))
        QCOMPARE(hourly->typeBox()->text(), number.startsWith(QLatin1Char('W'))
                                                ? QStringLiteral("计时")
                                                : QStringLiteral("计件"));
    press(QStringLiteral("保存"));
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
    // The saved row must carry both the number and the department the lookup filled in.
    QCOMPARE(count(infoOf(screen).table,
                   QStringLiteral("personnelid = '%1' AND deptname = '%2'").arg(number, dept)),
             1);
}

// Leaving danhao with Z001 fills mingcheng and shuliang from the order seeded in init.
void TestRoomWork::cuttingOrderFillsNameAndPieces()
{
    open(QStringLiteral("caichuangd"));
    press(QStringLiteral("新增"));
    type(QStringLiteral("danhao"), QStringLiteral("Z001"));
    leave(screen_->box(QStringLiteral("danhao")), screen_->box(QStringLiteral("price")));
    QCOMPARE(screen_->box(QStringLiteral("mingcheng"))->text(), QStringLiteral("衬衫"));
    QCOMPARE(screen_->box(QStringLiteral("shuliang"))->text(), QStringLiteral("300"));
}

void TestRoomWork::styleNumberEnteredOnce_data()
{
    // Four cases: a duplicate found on leaving kuanhao; one found only on saving; one stored by
    // the other workstation between the check and the write; and an edited row keeping the number
    // it already has.
    QTest::addColumn<QString>("when");
    QTest::newRow("leaving the number") << "leave";
    QTest::newRow("saving") << "save";
    QTest::newRow("another workstation saves it at the same time") << "race";
    QTest::newRow("a changed row keeps its own number") << "own";
}

// Every case but race starts with a stored K1 row. In race the table starts empty, so the only K1
// is the one the other workstation inserts.
void TestRoomWork::styleNumberEnteredOnce()
{
    QFETCH(QString, when);
    if (when != QLatin1String("race"))
        addRow(QStringLiteral("banfang"), QStringLiteral("K1"),
               QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
    open(QStringLiteral("banfang"));
    FakeMessages boxes;
    // 修改 edits the stored K1 row. Saving it with its own number must raise no duplicate, and the
    // one row then has kuanming 样衣.
    if (when == QLatin1String("own")) {
        press(QStringLiteral("修改"));
        fillNewRow(QStringLiteral("banfang"), QStringLiteral("K1"));
        leave(screen_->box(QStringLiteral("kuanhao")), screen_->box(QStringLiteral("kuanming")));
        press(QStringLiteral("保存"));
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
        QCOMPARE(count(QStringLiteral("banfang"), QStringLiteral("kuanming = '样衣'")), 1);
        return;
    }
    press(QStringLiteral("新增"));
    fillNewRow(QStringLiteral("banfang"), QStringLiteral("K1"));
    // Here the duplicate is reported on leaving kuanhao. The messages are then cleared, so the
    // check after saving sees only the save's message.
    if (when == QLatin1String("leave")) {
        leave(screen_->box(QStringLiteral("kuanhao")), screen_->box(QStringLiteral("kuanming")));
        QCOMPARE(boxes.texts(), QStringList{kDuplicate});
        boxes.clear();
    }
    bool done = false;
    if (when == QLatin1String("race")) {
        // The other workstation stores the number between this one's check and its write (as
        // this one's transaction begins).
        db::setStatementHook([this, &done](const QString& sql) {
            // done limits the insert to the first statement starting with BEGIN; every later
            // statement returns at once.
            if (done || !sql.startsWith(QLatin1String("BEGIN"))) return;
            done = true;
            Query(QStringLiteral("INSERT INTO banfang(kuanhao, kuanming) VALUES('K1', '他的')"),
                  other_)
                .exec();
        });
    }
    press(QStringLiteral("保存"));
    // Cleared before the counts below.
    db::setStatementHook({});
    // In all three cases the save is refused as a duplicate and the screen stays in Entry. The
    // table still holds its one K1 row, and none has this entry's kuanming 样衣.
    QCOMPARE(boxes.texts(), QStringList{kDuplicate});
    QCOMPARE(mode(), EditController::Mode::Entry);
    QCOMPARE(count(QStringLiteral("banfang")), 1);
    QCOMPARE(count(QStringLiteral("banfang"), QStringLiteral("kuanming = '样衣'")), 0);
}

void TestRoomWork::deleteAsksFirst_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("yes");
    QTest::newRow("points, yes") << "caichuang" << true;
    QTest::newRow("sample room, no") << "banfang" << false;
    QTest::newRow("cut sheet, yes") << "caichuangd" << true;
    QTest::newRow("hours, no") << "workertime" << false;
}

// boxes.answers holds the reply to the confirmation. The question text, the table and the reread
// list must all follow that reply.
void TestRoomWork::deleteAsksFirst()
{
    QFETCH(QString, screen);
    QFETCH(bool, yes);
    addRow(screen, QStringLiteral("T1"), QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
    open(screen);
    FakeMessages boxes;
    boxes.answers = {yes};
    press(QStringLiteral("删除"));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("是否要删除该记录")});
    QCOMPARE(count(infoOf(screen).table), yes ? 0 : 1);
    QCOMPARE(screen_->records()->size(), yes ? 0 : 1);
}

void TestRoomWork::filterPeriodExcludesTheEnd_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("points") << "caichuang";
    QTest::newRow("sample room") << "banfang";
    QTest::newRow("cut sheets") << "caichuangd";
    QTest::newRow("hours") << "workertime";
}

// Five rows straddle the period 2024-01-01 to 2024-01-31, and all five are listed before
// filtering.
void TestRoomWork::filterPeriodExcludesTheEnd()
{
    QFETCH(QString, screen);
    const QDate from(2024, 1, 1);
    const QDate to(2024, 1, 31);
    addRow(screen, QStringLiteral("before"), QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)));
    addRow(screen, QStringLiteral("first"), from.startOfDay());
    addRow(screen, QStringLiteral("last"), QDateTime(QDate(2024, 1, 30), QTime(23, 59, 59)));
    addRow(screen, QStringLiteral("end"), to.startOfDay());
    addRow(screen, QStringLiteral("after"), QDateTime(to, QTime(8, 0)));
    open(screen);
    QCOMPARE(screen_->records()->size(), 5);

    QPointer<QDialog> dialog = screen_->queryDialog();
    dialog->show();
    // The dialog opens on the current accounting period.
    const Period period = AccountingPeriod();
    // Tworkertime's filter is a Tchaxunfrm with date-time boxes, set here to midnight; the other
    // screens use RoomFilterDialog with date boxes. Both must open on the current accounting
    // period.
    if (auto* hourly = qobject_cast<Tchaxunfrm*>(dialog.data())) {
        QCOMPARE(hourly->fromBox()->date(), period.start);
        QCOMPARE(hourly->toBox()->date(), period.end);
        hourly->fromBox()->setDateTime(from.startOfDay());
        hourly->toBox()->setDateTime(to.startOfDay());
    } else {
        auto* filter = static_cast<RoomFilterDialog*>(dialog.data());
        QCOMPARE(filter->fromBox()->date(), period.start);
        QCOMPARE(filter->toBox()->date(), period.end);
        filter->fromBox()->setDate(from);
        filter->toBox()->setDate(to);
    }
    // findButton picks the 确定 button out of the dialog's push buttons by its caption.
    findButton(dialog->findChildren<QPushButton*>(), QStringLiteral("确定"))->click();
    // before (2023-12-31 23:59:59) lies before the start. first (Jan 1 00:00) and last (Jan 30
    // 23:59:59) fall inside. end (Jan 31 00:00) and after (Jan 31 08:00) are left out, so the
    // period ends where the end date begins.
    QCOMPARE(listed(screen), (QStringList{QStringLiteral("first"), QStringLiteral("last")}));
    // The QPointer becomes null if the dialog deleted itself, so either a deleted or a hidden
    // dialog passes.
    QVERIFY(!dialog || !dialog->isVisible());
}

void TestRoomWork::filterConditionsAreBound_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected");  // tags, in order of sign-in time
    // Rows: a by W01 (车缝部), b by C01 (O'Neil, 裁床部), c by W02 (车缝部).
    const QStringList all{"a", "b", "c"};
    // Values with quotes must match literally: O'Neil finds b, x' OR '1'='1 finds nothing, and a'
    // matches no tag. For caichuang an empty value lists all three. The banfang and caichuangd
    // rows match on the tag itself, since their tag columns are kuanhao and danhao.
    QTest::newRow("points by department") << "caichuang"
                                          << "部门"
                                          << "车缝部" << QStringList{"a", "c"};
    QTest::newRow("points by number") << "caichuang"
                                      << "员工编号"
                                      << "C01" << QStringList{"b"};
    QTest::newRow("points by a name with a quote") << "caichuang"
                                                   << "员工姓名"
                                                   << "O'Neil" << QStringList{"b"};
    QTest::newRow("points, typed text is no statement") << "caichuang"
                                                        << "员工姓名"
                                                        << "x' OR '1'='1" << QStringList{};
    QTest::newRow("points, nothing typed") << "caichuang"
                                           << "部门"
                                           << "" << all;
    QTest::newRow("sample room by number") << "banfang"
                                           << "制单编号"
                                           << "b" << QStringList{"b"};
    QTest::newRow("cut sheets by number with a quote") << "caichuangd"
                                                       << "裁单编号"
                                                       << "a'" << QStringList{};
    QTest::newRow("hours by number") << "workertime"
                                     << "员工编号"
                                     << "W02" << QStringList{"c"};
    QTest::newRow("hours by a name with a quote") << "workertime"
                                                  << "姓名"
                                                  << "O'Neil" << QStringList{"b"};
    QTest::newRow("hours by department name") << "workertime"
                                              << "部门名称"
                                              << "车缝部" << QStringList{"a", "c"};
    QTest::newRow("hours by department number") << "workertime"
                                                << "部门编号"
                                                << "D2" << QStringList{"b"};
}

void TestRoomWork::filterConditionsAreBound()
{
    QFETCH(QString, screen);
    QFETCH(QString, caption);
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    const Period period = AccountingPeriod();
    // One hour after the period's first midnight, so all three rows lie inside the dialog's
    // default period. b and c follow one and two minutes later, so the list order is a, b, c.
    const QDateTime inside = period.start.startOfDay().addSecs(3600);
    addRow(screen, QStringLiteral("a"), inside, QStringLiteral("W01"));
    addRow(screen, QStringLiteral("b"), inside.addSecs(60), QStringLiteral("C01"));
    addRow(screen, QStringLiteral("c"), inside.addSecs(120), QStringLiteral("W02"));
    // addRow stores no personnelname, so workertime rows get theirs copied from personnel for the
    // 姓名 filter. The update runs for every screen but changes only workertime.
    Query(QStringLiteral("UPDATE workertime SET personnelname = (SELECT personnelname FROM "
                         "personnel p WHERE p.personnelid = workertime.personnelid)"))
        .exec();
    open(screen);
    QPointer<QDialog> dialog = screen_->queryDialog();
    dialog->show();
    QLineEdit* box = nullptr;
    if (auto* hourly = qobject_cast<Tchaxunfrm*>(dialog.data())) {
        // Tchaxunfrm has one box per condition. An unknown caption gives a null box, which QVERIFY
        // below reports.
        const QHash<QString, QLineEdit*> boxes{{QStringLiteral("员工编号"), hourly->numberBox()},
                                               {QStringLiteral("姓名"), hourly->nameBox()},
                                               {QStringLiteral("部门编号"), hourly->deptidBox()},
                                               {QStringLiteral("部门名称"), hourly->deptnameBox()}};
        box = boxes.value(caption);
    } else {
        box = static_cast<RoomFilterDialog*>(dialog.data())->conditionBox(caption);
    }
    QVERIFY(box);
    box->setText(value);
    findButton(dialog->findChildren<QPushButton*>(), QStringLiteral("确定"))->click();
    // The list must hold exactly the expected tags, in order.
    QCOMPARE(listed(screen), expected);
    QVERIFY(!dialog || !dialog->isVisible());
}

void TestRoomWork::printsTheList_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("title");
    // Titles are compared exactly, trailing spaces and full stop included.
    QTest::newRow("points") << "caichuang"
                            << "裁床、班房计分";
    QTest::newRow("sample room") << "banfang"
                                 << "板房计件工资录入 ";
    QTest::newRow("cut sheets") << "caichuangd"
                                << "裁单录入报表.";
    QTest::newRow("hours") << "workertime"
                           << "时工工资录入  ";
}

// Two rows are stored, and the screen's list report is checked before it is laid out and written
// as PDF.
void TestRoomWork::printsTheList()
{
    QFETCH(QString, screen);
    QFETCH(QString, title);
    addRow(screen, QStringLiteral("T1"), QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
    addRow(screen, QStringLiteral("T2"), QDateTime(QDate(2024, 1, 3), QTime(0, 0)));
    open(screen);
    QVERIFY(screen_->button(QStringLiteral("打印")));
    const report::ListReport r = screen_->listReport();
    QCOMPARE(r.title, title);
    // The first header line is a fixed unit text, a tab, then today's date as yyyy-MM-dd.
    QCOMPARE(r.headerLines.value(0),
             QStringLiteral("制表单位：Ventrel制衣厂\t时间：") +
                 QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    QCOMPARE(r.rows.size(), 2);
    QVERIFY(r.rows[0].contains(QStringLiteral("T1")));
    const QString path = testdb::scratchDir() + QStringLiteral("/list.pdf");
    QString error;
    QVERIFY2(report::writePdf(report::layout(r), path, &error), qPrintable(error));
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // A PDF file starts with the bytes %PDF-, and that is all that is checked of the written file.
    QVERIFY(pdf.read(5) == "%PDF-");
}

QTEST_MAIN(TestRoomWork)
#include "tst_roomwork.moc"
