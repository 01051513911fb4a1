// The month backup screen and the clearing screens: presets, questions and messages.

#include "backupfixture.h"
#include "common/db.h"
#include "common/menucatalog.h"
#include "common/screenregistry.h"
#include "maintenance/clearcountmakeid.h"
#include "maintenance/clearticket.h"
#include "maintenance/fbackupdate.h"
#include "maintenance/maintenancescreens.h"
#include "support/fakemessages.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// With the closing day 25, this today puts the current period start at 2005-02-25 and the preset
// clearing range at 2005-01-25 to 2005-02-25.
const QDate kClearingToday(2005, 3, 15);

// Counts rows on the main connection; the table name is pasted into the SQL text, so only fixed
// names are passed.
qint64 count(const QString& table)
{
    return db::Query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).scalar().toLongLong();
}

// Flat 2 gives the ticket clearing screen and any other value the piece work one; both are built
// with kClearingToday so their presets are fixed.
std::unique_ptr<ClearPeriodScreen> clearingScreen(int flat)
{
    if (flat == 2) return std::make_unique<Tclearticketfrm>(kClearingToday);
    return std::make_unique<Tclearcountmakeidfrm>(kClearingToday);
}

// Lists each row as column 0, a dash and column 1, joined by commas, e.g. "2026-2,2026-3"; an
// empty model gives an empty string.
QString monthsOf(const QTableView* grid)
{
    QStringList months;
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        months << m->index(r, 0).data().toString() + QLatin1Char('-') +
                      m->index(r, 1).data().toString();
    return months.join(QLatin1Char(','));
}

// The backup and restore actions work on the current row, so selecting is how a month is chosen.
void select(QTableView* grid, int row)
{
    grid->setCurrentIndex(grid->model()->index(row, 0));
}

}  // namespace

class TestBackupscreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { maintenance::registerScreens(); }
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void clearingAsksThenDeletes_data();
    void clearingAsksThenDeletes();
    void clearingKeepsTheCurrentPeriod_data();
    void clearingKeepsTheCurrentPeriod();
    void backupMovesTheSelectedMonth();
    void nothingSelectedDoesNothing_data();
    void nothingSelectedDoesNothing();
    void menuOpensTheScreens_data();
    void menuOpensTheScreens();
};

void TestBackupscreens::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
    // The closing day 25 drives every preset and period boundary these tests check.
    db::Connection::main().execute(QStringLiteral("UPDATE sysInfo SET setdate = 25"));
}

void TestBackupscreens::cleanup()
{
    // Drops any statement hook a failing row left behind before the connection closes.
    db::setStatementHook({});
    db::Connection::main().close();
}

void TestBackupscreens::clearingAsksThenDeletes_data()
{
    QTest::addColumn<int>("flat");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("failing");
    QTest::addColumn<QString>("message");  // after the question; empty: none
    QTest::addColumn<qint64>("left");      // rows of the cleared table left
    // Flat 3 clears countmakeid and flat 2 clears cutlot, while the other table must keep its 2
    // rows; answering no or a failing DELETE leaves both rows, and a yes removes only the one
    // inside the period.
    for (int flat : {3, 2}) {
        const char* kind = flat == 3 ? "piece work" : "tickets";
        QTest::addRow("%s, no", kind) << flat << false << false << QString() << qint64(2);
        QTest::addRow("%s, yes", kind)
            << flat << true << false << QStringLiteral("执行成功") << qint64(1);
        QTest::addRow("%s, failing", kind)
            << flat << true << true << QStringLiteral("执行失败") << qint64(2);
    }
}

void TestBackupscreens::clearingAsksThenDeletes()
{
    QFETCH(int, flat);
    QFETCH(bool, answer);
    QFETCH(bool, failing);
    QFETCH(QString, message);
    QFETCH(qint64, left);
    // One row inside the preset period and one on its last day, which stays.
    for (const QDate& d : {QDate(2005, 2, 10), QDate(2005, 2, 25)}) {
        db::Query(QStringLiteral("INSERT INTO countmakeid (makeid, amount, makedate) "
                                 "VALUES('0012', 1, :d)"))
            .bind(QStringLiteral(":d"), d)
            .exec();
        db::Query(
            QStringLiteral("INSERT INTO cutlot (makeid, bed, created) VALUES('0012', :b, :d)"))
            .bind(QStringLiteral(":b"), d.day())
            .bind(QStringLiteral(":d"), QDateTime(d, QTime(8, 0)))
            .exec();
    }
    const QString table = flat == 3 ? QStringLiteral("countmakeid") : QStringLiteral("cutlot");
    const QString other = flat == 3 ? QStringLiteral("cutlot") : QStringLiteral("countmakeid");

    auto screen = clearingScreen(flat);
    QCOMPARE(screen->flat(), flat);
    // Today 2005-03-15 lies after February 25, so the preset runs from the previous period's start
    // 2005-01-25 to the current one's 2005-02-25, shown as year 2005 and month 2.
    QCOMPARE(screen->fromBox()->date(), QDate(2005, 1, 25));
    QCOMPARE(screen->toBox()->date(), QDate(2005, 2, 25));
    QCOMPARE(screen->yearBox()->currentText(), QStringLiteral("2005"));
    QCOMPARE(screen->monthBox()->currentText(), QStringLiteral("2"));
    QCOMPARE(screen->noteLabel()->text(),
             QStringLiteral("删除 2005-01-25 至 2005-02-25 前一日的数据（2005-02-25 当天的保留）"));

    FakeMessages fake;
    fake.answers = {answer};
    // The hook throws on the first DELETE the screen issues; clear() must then return false and
    // show a message instead of letting the exception through.
    if (failing)
        db::setStatementHook([](const QString& sql) {
            if (sql.startsWith(QStringLiteral("DELETE")))
                throw db::DbError(QStringLiteral("磁盘已满"));
        });
    QCOMPARE(screen->clear(), answer && !failing);
    db::setStatementHook({});
    // The run label ends one second before the to day, so 2005-02-25 itself is not cleared.
    QCOMPARE(screen->runLabel()->text(),
             QStringLiteral("统计时间从 2005-01-25 00:00:00--到--2005-02-24 23:59:59"));
    // In every row the first box is the confirmation question, with No as its default.
    QVERIFY(fake.shown.first().question);
    QCOMPARE(fake.shown.first().text, ClearPeriodScreen::question());
    QVERIFY(!fake.shown.first().defaultYes);
    QCOMPARE(fake.shown.size(), message.isEmpty() ? 1 : 2);
    if (!message.isEmpty()) QCOMPARE(fake.last(), message);
    QCOMPARE(count(table), left);
    QCOMPARE(count(other), qint64(2));
}

void TestBackupscreens::clearingKeepsTheCurrentPeriod_data()
{
    QTest::addColumn<int>("flat");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    // The current period started on 2005-02-25.
    for (int flat : {3, 2}) {
        const char* kind = flat == 3 ? "piece work" : "tickets";
        // A range ending past 2005-02-25 and one lying wholly on that day both reach into the
        // current period.
        QTest::addRow("%s, up to its first day", kind)
            << flat << QDate(2005, 1, 25) << QDate(2005, 2, 26);
        QTest::addRow("%s, its first day alone", kind)
            << flat << QDate(2005, 2, 25) << QDate(2005, 2, 25);
    }
}

void TestBackupscreens::clearingKeepsTheCurrentPeriod()
{
    QFETCH(int, flat);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    db::Query(QStringLiteral("INSERT INTO countmakeid (makeid, amount, makedate) "
                             "VALUES('0012', 1, '2005-02-25')"))
        .exec();
    db::Query(QStringLiteral("INSERT INTO cutlot (makeid, bed, created) "
                             "VALUES('0012', 1, '2005-02-25 08:00:00')"))
        .exec();
    auto screen = clearingScreen(flat);
    screen->fromBox()->setDate(from);
    screen->toBox()->setDate(to);
    FakeMessages fake;
    fake.answers = {true};
    // The request is refused before any question: one plain message names the current period's
    // start, and both rows stay.
    QVERIFY(!screen->clear());
    QCOMPARE(fake.shown.size(), 1);
    QVERIFY(!fake.shown.first().question);
    QVERIFY2(fake.last().contains(QStringLiteral("当前会计期间（2005-02-25 起）")),
             qPrintable(fake.last()));
    QCOMPARE(count(QStringLiteral("countmakeid")), qint64(1));
    QCOMPARE(count(QStringLiteral("cutlot")), qint64(1));
}

void TestBackupscreens::backupMovesTheSelectedMonth()
{
    testfixture::backupFixture();
    Tbackupdate screen(testfixture::kBackupToday);
    // Only February to April are offered; the 2026-11-10 record lies in the previous period
    // starting 2026-10-25.
    QCOMPARE(monthsOf(screen.backupGrid()), QStringLiteral("2026-2,2026-3,2026-4"));
    QCOMPARE(monthsOf(screen.restoreGrid()), QString());
    QVERIFY(screen.noteLabel()->text().contains(QStringLiteral("2026-10-25")));

    FakeMessages fake;
    fake.answers = {true, true, true};
    // Row 1 is March: the 3 + 2 + 1 records of 03-01, 03-15 and 03-31, the one change, the 23:30
    // hours row and the caichuang row; the midnight hours row belongs to April.
    select(screen.backupGrid(), 1);
    QVERIFY(screen.backUp());
    QCOMPARE(fake.shown.first().text, Tbackupdate::backupQuestion());
    QCOMPARE(fake.last(), QStringLiteral("备份完成：2026年3月，计件记录 6 条，计件修改记录 1 条，"
                                         "时工工资记录 1 条，裁床板房计分 1 条，裁床单 0 条"));
    // Both lists read again: March can neither go twice nor be missed for the restore.
    QCOMPARE(monthsOf(screen.backupGrid()), QStringLiteral("2026-2,2026-4"));
    QCOMPARE(monthsOf(screen.restoreGrid()), QStringLiteral("2026-3"));
    // 11 records minus the 6 March ones moved out.
    QCOMPARE(count(QStringLiteral("countmakeid")), qint64(5));

    fake.clear();
    select(screen.restoreGrid(), 0);
    QVERIFY(screen.restore());
    QCOMPARE(fake.shown.first().text, Tbackupdate::restoreQuestion());
    QVERIFY(fake.last().startsWith(QStringLiteral("还原完成：2026年3月，计件记录 6 条")));
    // Restoring puts March back in the backup list and brings countmakeid back to all 11 records.
    QCOMPARE(monthsOf(screen.backupGrid()), QStringLiteral("2026-2,2026-3,2026-4"));
    QCOMPARE(monthsOf(screen.restoreGrid()), QString());
    QCOMPARE(count(QStringLiteral("countmakeid")), qint64(11));
}

void TestBackupscreens::nothingSelectedDoesNothing_data()
{
    QTest::addColumn<int>("flat");
    QTest::newRow("backup") << 1;
    QTest::newRow("restore") << 2;
}

void TestBackupscreens::nothingSelectedDoesNothing()
{
    QFETCH(int, flat);
    testfixture::backupFixture();
    Tbackupdate screen(testfixture::kBackupToday);
    // A restore needs a backed-up month, so February is backed up first and then the restore
    // grid's current index is cleared.
    if (flat == 2) {
        FakeMessages fake;
        fake.answers = {true};
        select(screen.backupGrid(), 0);
        QVERIFY(screen.backUp());
        screen.restoreGrid()->setCurrentIndex({});
    }
    const qint64 records = count(QStringLiteral("countmakeid"));
    FakeMessages fake;
    fake.answers = {true};
    // The question is still asked and answered yes, yet with no current row the action returns
    // false, shows nothing more and moves no record.
    QVERIFY(!(flat == 1 ? screen.backUp() : screen.restore()));
    QCOMPARE(fake.shown.size(), 1);
    QVERIFY(fake.shown.first().question);
    QCOMPARE(count(QStringLiteral("countmakeid")), records);
}

void TestBackupscreens::menuOpensTheScreens_data()
{
    QTest::addColumn<QString>("formClass");
    QTest::addColumn<QString>("caption");
    QTest::newRow("month backup") << QStringLiteral("Tbackupdate")
                                  << QStringLiteral("备份/还原数据");
    QTest::newRow("piece work") << QStringLiteral("Tclearcountmakeidfrm")
                                << QStringLiteral("工资数据清理");
    QTest::newRow("tickets") << QStringLiteral("Tclearticketfrm") << QStringLiteral("工菲数据清理");
}

void TestBackupscreens::menuOpensTheScreens()
{
    QFETCH(QString, formClass);
    QFETCH(QString, caption);
    // The form class must be registered and reachable through a menu entry that carries the
    // expected caption.
    QVERIFY(screens::isRegistered(formClass));
    const MenuEntry* entry = screens::entryForForm(formNameOf(formClass));
    QVERIFY(entry);
    QCOMPARE(entry->caption, caption);
    // Visible: a hidden entry would leave the screen unreachable.
    QVERIFY(!entry->hidden);
}

QTEST_MAIN(TestBackupscreens)
#include "tst_backupscreens.moc"
