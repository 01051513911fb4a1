/*
 * Drives the shift settings screen TpaibanFrm against a fresh database for each test. The tests
 * cover registration and tab captions, Enter-key focus, how stored time texts are read, saving
 * items and time windows, how next-day periods are shown, and building, listing and deleting
 * combinations. Each test seeds rows directly with addItem and addCombination, builds the screen
 * through open(), works its widgets, and then checks the captured message texts and the table
 * counts. The second connection other_ acts as another workstation, and RacingMessages runs its
 * step while a question is pending. failStatementsStartingWith makes chosen writes throw, and
 * cleanup clears that hook.
 */
#include "attendance/attendancescreens.h"
#include "attendance/paiban.h"
#include "common/db.h"
#include "common/editcontroller.h"
#include "common/recordset.h"
#include "common/screenregistry.h"
#include "server/shifttimes.h"
#include "support/fakemessages.h"
#include "support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

#include <functional>
#include <memory>

using db::Connection;
using db::Query;

namespace {

// Expected message texts. savingAnItem matches them with contains, so the trailing space of
// kIncomplete must be part of the shown text. buildingACombination compares them whole.
const QString kIncomplete = QStringLiteral("请输入完整的资料 ");
const QString kSaveQuestion = QStringLiteral("是否保存，保存好该班次将不能修改");
const QString kAlreadySaved = QStringLiteral("该记录已保存");
const QString kNoName = QStringLiteral("请先输入班次组合名称");

// Answers questions from a script and runs a step of another workstation while the first
// question is on screen.
class RacingMessages : public FakeMessages {
public:
    // Runs at most once: askYesNo swaps it for an empty function before calling it, so any later
    // question does not repeat the other workstation's step.
    std::function<void()> meanwhile;
    bool askYesNo(QWidget* parent, const QString& caption, const QString& text, msg::Icon icon,
                  bool defaultYes) override
    {
        // The step runs before the scripted answer is returned, so the database changes while the
        // screen is still waiting on its question.
        if (meanwhile) std::exchange(meanwhile, {})();
        // The base class supplies the scripted answer and records the question, so shown.texts()
        // lists it.
        return FakeMessages::askYesNo(parent, caption, text, icon, defaultYes);
    }
};

// Fails every statement that starts with prefix, as a full disk or a lost server would.
void failStatementsStartingWith(const QString& prefix)
{
    // The hook sees each statement's SQL text. It trims and ignores case, so leading whitespace or
    // lower-case SQL still matches. The thrown DbError carries the text that the tests later look
    // for in the shown message.
    db::setStatementHook([prefix](const QString& sql) {
        if (sql.trimmed().startsWith(prefix, Qt::CaseInsensitive))
            throw db::DbError(QStringLiteral("写入失败"), db::ErrorCode::Other);
    });
}

}  // namespace

// The shift settings: items and their time windows, combinations stored whole or not at all,
// items that combinations hold kept, periods that run past midnight.
class TestShifts : public QObject {
    Q_OBJECT
private slots:
    // Global data rows make every test function run once per row that addEngineRows adds.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void screenIsRegisteredWithItsPages();
    void enterMovesToTheNextField_data();
    void enterMovesToTheNextField();
    void cancelClosesTheScreen();
    void storedTimes_data();
    void storedTimes();
    void savingAnItem_data();
    void savingAnItem();
    void savingATimeWindow_data();
    void savingATimeWindow();
    void periodsPastMidnightAreShown_data();
    void periodsPastMidnightAreShown();
    void buildingACombination_data();
    void buildingACombination();
    void deletingAnItem_data();
    void deletingAnItem();
    void combinationList_data();
    void combinationList();

private:
    // Seed rows before calling this: the pages are checked right after opening against rows
    // inserted earlier.
    void open();
    // A shift item with its time window (limits 30, 20, 10, 30, 5 minutes).
    int addItem(const QString& name, const QString& start = QStringLiteral("8:00:00"),
                const QString& end = QStringLiteral("17:00:00"), bool nextDay = false);
    // Stores the title, then one zhbanci row per item in list order. An empty list leaves a title
    // with no items.
    int addCombination(const QString& name, const QList<int>& items);
    // table and where are pasted into the SQL text, not bound. The default condition counts every
    // row.
    int count(const QString& table, const QString& where = QStringLiteral("1=1"))
    {
        return Query(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where))
            .scalar()
            .toInt();
    }
    // Texts of one column for every row, top to bottom; each row must have an item in that column.
    static QStringList column(QStandardItemModel* model, int column);

    // Opened in init on the same database as the main connection, so writes made through it come
    // from a separate session.
    Connection other_{QStringLiteral("other-workstation")};
    // Owned by the test and destroyed in cleanup before the connections close.
    std::unique_ptr<TpaibanFrm> screen_;
};

void TestShifts::init()
{
    QString why;
    // Tests are skipped, not failed, when no test database can be reached; why carries the reason.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    // The same connection text serves both sessions: TryConnect opens the main one, and other_ is
    // opened from the parsed settings.
    const QString text = testdb::freshDatabase();
    QVERIFY(db::TryConnect(text, QString()));
    QString error;
    QVERIFY2(other_.open(*db::parseConnectionString(text, QString()).settings, &error),
             qPrintable(error));
}

void TestShifts::cleanup()
{
    // The hook is cleared first so a failing statement can never leak into the next test; the
    // screen then goes before the connections it used.
    db::setStatementHook({});
    screen_.reset();
    other_.close();
    Connection::main().close();
}

void TestShifts::open()
{
    screen_ = std::make_unique<TpaibanFrm>();
    screen_->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen_.get()));
}

int TestShifts::addItem(const QString& name, const QString& start, const QString& end, bool nextDay)
{
    // The type, nature, days and hours are fixed; only the name varies between calls.
    Query item(
        QStringLiteral("INSERT INTO daytype(bcname, type, bcxingz, days, xiaoshi) "
                       "VALUES(:n, '正常上班', '白天', 1, 8) RETURNING bcID"));
    const int bcID = item.bind(QStringLiteral(":n"), name).scalar().toInt();
    // The insert's result is finished after its returned bcID is read, before the datime insert
    // runs.
    item.raw().finish();
    // "limit" is quoted because it is an SQL keyword. The five limits are always 30, 20, 10, 30
    // and 5, and kuatian takes nextDay.
    Query(QStringLiteral("INSERT INTO datime(bcID, shangban, xiaban, shangqlimit, shanghlimit, "
                         "xiaqlimit, xiahlimit, \"limit\", kuatian) VALUES(:b, :s, :e, 30, 20, "
                         "10, 30, 5, :k)"))
        .bind(QStringLiteral(":b"), bcID)
        .bind(QStringLiteral(":s"), start)
        .bind(QStringLiteral(":e"), end)
        .bind(QStringLiteral(":k"), nextDay)
        .exec();
    return bcID;
}

int TestShifts::addCombination(const QString& name, const QList<int>& items)
{
    Query title(QStringLiteral("INSERT INTO zhtitle(zhname) VALUES(:n) RETURNING zhID"));
    const int zhID = title.bind(QStringLiteral(":n"), name).scalar().toInt();
    // Finished after reading zhID, as in addItem, before the zhbanci inserts start.
    title.raw().finish();
    for (int bcID : items)
        Query(QStringLiteral("INSERT INTO zhbanci(zhID, bcID) VALUES(:z, :b)"))
            .bind(QStringLiteral(":z"), zhID)
            .bind(QStringLiteral(":b"), bcID)
            .exec();
    return zhID;
}

QStringList TestShifts::column(QStandardItemModel* model, int column)
{
    QStringList texts;
    for (int r = 0; r < model->rowCount(); ++r) texts << model->item(r, column)->text();
    return texts;
}

void TestShifts::screenIsRegisteredWithItsPages()
{
    // Registers the screens, then checks they are found both by class name and by the form's
    // object name.
    attendance::registerShiftScreens();
    QVERIFY(screens::isRegistered(QStringLiteral("TpaibanFrm")));
    QVERIFY(screens::entryForForm(QStringLiteral("paibanFrm")));
    open();
    QCOMPARE(screen_->objectName(), QStringLiteral("paibanFrm"));
    QCOMPARE(screen_->windowTitle(), QStringLiteral("班次设定"));
    QStringList captions;
    // Collects the five tab captions in order. The tests rely on the indexes: 0 items, 1 time
    // window, 2 combination building, 3 combination list, 4 help.
    for (int i = 0; i < screen_->pages()->count(); ++i) captions << screen_->pages()->tabText(i);
    QCOMPARE(captions, QStringList({QStringLiteral("班次名称"), QStringLiteral("班次设定"),
                                    QStringLiteral("班次组合"), QStringLiteral("组合查询"),
                                    QStringLiteral("帮助")}));
    const QString help = TpaibanFrm::helpText();
    QVERIFY(help.startsWith(QStringLiteral("操作说明：")));
    // Each of the nine headings must appear somewhere in the help text; QVERIFY2 names the one
    // that is missing.
    for (const char* heading :
         {"1 为什么要设定班次", "2 班次名称", "3 班次类型和班次性质", "4 直落加班", "5 加班的规则",
          "6 班次上班时间设定", "7 上班时间有效刷卡", "8 刷卡调整",
          "9 是否是加班的班次，是否采用加班规则"})
        QVERIFY2(help.contains(QString::fromUtf8(heading)), heading);
}

void TestShifts::enterMovesToTheNextField_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");  // empty: anywhere else, and nothing is saved
    // Each row gives a page index and the keys of the control that takes Return and of the control
    // expected to get focus.
    QTest::newRow("item name") << 0 << "bcname"
                               << "type";
    // Return on the last item field only has to move focus away; the count check below shows
    // nothing was saved.
    QTest::newRow("last item field") << 0 << "xiaoshi"
                                     << "";
    QTest::newRow("start time") << 1 << "start"
                                << "end";
    QTest::newRow("minutes") << 1 << "limit0"
                             << "limit1";
    QTest::newRow("combination name") << 2 << "name"
                                      << "item";
}

void TestShifts::enterMovesToTheNextField()
{
    QFETCH(int, page);
    QFETCH(QString, from);
    QFETCH(QString, to);
    // One stored item, so the combo boxes on the other pages have an entry, and the daytype count
    // starts at 1.
    addItem(QStringLiteral("白班"));
    open();
    // The window must be active for setFocus to land; QTRY_COMPARE then waits until focus has
    // actually arrived.
    screen_->activateWindow();
    screen_->pages()->setCurrentIndex(page);
    ShiftItemsPage* items = screen_->itemsPage();
    // On the items page an entry is started and a name typed, so Return in a full form can be
    // shown not to save: the mode stays Entry.
    if (page == 0) {
        items->button(QStringLiteral("新增"))->click();
        items->box(QStringLiteral("bcname"))->setText(QStringLiteral("夜班"));
    }
    // Keys match the from and to strings of the data rows; a key missing from the map would give a
    // null widget.
    const QHash<QString, QWidget*> controls{
        {QStringLiteral("bcname"), items->field(QStringLiteral("bcname"))},
        {QStringLiteral("type"), items->field(QStringLiteral("type"))},
        {QStringLiteral("xiaoshi"), items->field(QStringLiteral("xiaoshi"))},
        {QStringLiteral("start"), screen_->windowPage()->start()},
        {QStringLiteral("end"), screen_->windowPage()->end()},
        {QStringLiteral("limit0"), screen_->windowPage()->limits().at(0)},
        {QStringLiteral("limit1"), screen_->windowPage()->limits().at(1)},
        {QStringLiteral("name"), screen_->combinationPage()->name()},
        {QStringLiteral("item"), screen_->combinationPage()->item()}};
    QWidget* start = controls.value(from);
    start->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), start);
    QTest::keyClick(start, Qt::Key_Return);
    if (to.isEmpty())
        QVERIFY(QApplication::focusWidget() != start);
    else
        QCOMPARE(QApplication::focusWidget(), controls.value(to));
    if (page == 0) QCOMPARE(items->editor()->mode(), EditController::Mode::Entry);
    // Whatever page is used, Return never stores a new item; only the seeded one remains.
    QCOMPARE(count(QStringLiteral("daytype")), 1);
}

void TestShifts::cancelClosesTheScreen()
{
    open();
    screen_->pages()->setCurrentIndex(1);
    QVERIFY(screen_->isVisible());
    QPushButton* cancel = nullptr;
    // Finds the cancel button by its text; if several match, the last one wins.
    for (QPushButton* b : screen_->windowPage()->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("取消")) cancel = b;
    QVERIFY(cancel);
    cancel->click();
    QVERIFY(!screen_->isVisible());
}

void TestShifts::storedTimes_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QTime>("time");
    QTest::newRow("morning") << "8:00:00"
                             << "08:00:00" << QTime(8, 0);
    QTest::newRow("evening") << "20:30:15"
                             << "20:30:15" << QTime(20, 30, 15);
    // A blank in place of the hour's leading digit is still read: " 7:05:00" gives 7:05 and is
    // shown as "07:05:00".
    QTest::newRow("blank for a digit") << " 7:05:00"
                                       << "07:05:00" << QTime(7, 5);
    // Empty and blank texts both read as midnight rather than as an invalid time.
    QTest::newRow("empty is midnight") << ""
                                       << "00:00:00" << QTime(0, 0);
    QTest::newRow("blank is midnight") << " "
                                       << "00:00:00" << QTime(0, 0);
    // Unreadable text gives an invalid QTime and is shown unchanged.
    QTest::newRow("unreadable") << "x:00"
                                << "x:00" << QTime();
}

void TestShifts::storedTimes()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QTime, time);
    QCOMPARE(shifttimes::parse(stored), time);
    QCOMPARE(shifttimes::shown(stored), shown);
    // Round trip only for valid times, for example 20:30:15 to storedText and back gives 20:30:15
    // again.
    if (time.isValid()) QCOMPARE(shifttimes::parse(shifttimes::storedText(time)), time);
}

void TestShifts::savingAnItem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("nature");
    QTest::addColumn<bool>("windowFails");
    QTest::addColumn<QString>("message");  // empty: stored
    QTest::addColumn<bool>("changing");    // 修改 of a stored item rather than 新增
    QTest::newRow("complete") << "白班"
                              << "正常上班"
                              << "白天" << false << "" << false;
    QTest::newRow("night work") << "夜班"
                                << "全天加班"
                                << "夜班" << false << "" << false;
    // Each of name, type and nature left out gives kIncomplete and stores nothing.
    QTest::newRow("no name") << ""
                             << "正常上班"
                             << "白天" << false << kIncomplete << false;
    QTest::newRow("no type") << "白班"
                             << ""
                             << "白天" << false << kIncomplete << false;
    QTest::newRow("no nature") << "白班"
                               << "直落加班"
                               << "" << false << kIncomplete << false;
    // Only the datime insert fails, yet the daytype row must not remain either.
    QTest::newRow("window not stored") << "白班"
                                       << "正常上班"
                                       << "白天" << true << "写入失败" << false;
    // Renames the seeded 白班. On the failing row that follows, the row still named 白班 shows the
    // change was not written.
    QTest::newRow("item changed") << "早班"
                                  << "直落加班"
                                  << "夜班" << false << "" << true;
    QTest::newRow("changed, name taken out") << ""
                                             << "直落加班"
                                             << "夜班" << false << kIncomplete << true;
}

// A new item gets its empty time window with it, or neither is stored; a changed item keeps its
// one window.
void TestShifts::savingAnItem()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, nature);
    QFETCH(bool, windowFails);
    QFETCH(QString, message);
    QFETCH(bool, changing);
    if (changing) addItem(QStringLiteral("白班"));
    // Rows of each table present before the save: the seeded item and its window when changing,
    // none otherwise.
    const int before = changing ? 1 : 0;
    open();
    ShiftItemsPage* page = screen_->itemsPage();
    // Both 修改 and 新增 must switch the editor into Entry mode.
    page->button(changing ? QStringLiteral("修改") : QStringLiteral("新增"))->click();
    QCOMPARE(page->editor()->mode(), EditController::Mode::Entry);
    page->box(QStringLiteral("bcname"))->setText(name);
    auto* typeBox = qobject_cast<QComboBox*>(page->field(QStringLiteral("type")));
    auto* natureBox = qobject_cast<QComboBox*>(page->field(QStringLiteral("bcxingz")));
    // findText gives -1 for an empty type or nature, and setCurrentIndex(-1) leaves the box with
    // no selection, which is how the "no type" and "no nature" rows leave a field out.
    typeBox->setCurrentIndex(typeBox->findText(type));
    natureBox->setCurrentIndex(natureBox->findText(nature));
    page->box(QStringLiteral("xiaoshi"))->setText(QStringLiteral("8"));
    // Installed after the fields are filled, so only the save's own datime insert fails.
    if (windowFails) failStatementsStartingWith(QStringLiteral("INSERT INTO datime"));

    // Records what the save shows.
    FakeMessages messages;
    page->button(QStringLiteral("保存"))->click();
    // Cleared right after the click so the checking queries below run normally.
    db::setStatementHook({});
    // On any message, the counts equal before: a new item leaves nothing, and a changed item keeps
    // its old name 白班.
    if (!message.isEmpty()) {
        QVERIFY2(messages.last().contains(message), qPrintable(messages.texts().join('|')));
        QCOMPARE(count(QStringLiteral("daytype")), before);
        QCOMPARE(count(QStringLiteral("datime")), before);
        QCOMPARE(count(QStringLiteral("daytype"), QStringLiteral("bcname = '白班'")), before);
        return;
    }
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
    QCOMPARE(page->editor()->mode(), EditController::Mode::Browse);
    // Reads the item back by the name typed, so a rename is checked under its new name.
    Query q(QStringLiteral("SELECT bcID, type, bcxingz, xiaoshi FROM daytype WHERE bcname = :n"));
    q.bind(QStringLiteral(":n"), name).exec();
    QVERIFY(q.next());
    QCOMPARE(q.text(QStringLiteral("type")), type);
    QCOMPARE(q.text(QStringLiteral("bcxingz")), nature);
    QCOMPARE(q.value(QStringLiteral("xiaoshi")).toDouble(), 8.0);
    const int bcID = q.value(0).toInt();
    // Exactly one window, and it belongs to this item: a new item got one, and a changed item did
    // not gain a second.
    QCOMPARE(count(QStringLiteral("datime")), 1);
    QCOMPARE(Query(QStringLiteral("SELECT bcID FROM datime")).scalar().toInt(), bcID);
    // The page's own record set also holds just the one item.
    QCOMPARE(page->records()->size(), 1);
}

void TestShifts::savingATimeWindow_data()
{
    QTest::addColumn<bool>("withItem");
    QTest::addColumn<bool>("windowless");  // the item has no time window yet
    QTest::addColumn<int>("emptyLimit");   // -1: all filled
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QTime>("end");
    QTest::addColumn<QString>("message");  // empty: stored
    QTest::addColumn<QString>("storedStart");
    QTest::addColumn<QString>("storedEnd");
    QTest::addColumn<int>("nextDay");
    QTest::newRow("times changed") << true << false << -1 << QTime(7, 30) << QTime(16, 30) << ""
                                   << "7:30:00"
                                   << "16:30:00" << 0;
    QTest::newRow("window made") << true << true << -1 << QTime(8, 30) << QTime(17, 30) << ""
                                 << "8:30:00"
                                 << "17:30:00" << 0;
    // The end 7:00 is before the start 20:00, so kuatian is stored as 1 although the test never
    // touches the next-day box.
    QTest::newRow("night 20-07") << true << false << -1 << QTime(20, 0) << QTime(7, 0) << ""
                                 << "20:00:00"
                                 << "7:00:00" << 1;
    // Without any item the page shows only its choice message and writes no window.
    QTest::newRow("no item") << false << false << -1 << QTime(8, 0) << QTime(17, 0)
                             << "请选择班次名称"
                             << ""
                             << "" << 0;
    // Five rows, each clearing a different limit. The times typed are 9:00 to 18:00, yet the
    // stored times stay 8:00:00 and 17:00:00, so nothing was written.
    for (int i = 0; i < 5; ++i)
        QTest::addRow("limit %d empty", i)
            << true << false << i << QTime(9, 0) << QTime(18, 0) << "请输入有效刷卡时间"
            << "8:00:00"
            << "17:00:00" << 0;
}

// Only the page's fields are written; the limits already stored stay as they were.
void TestShifts::savingATimeWindow()
{
    QFETCH(bool, withItem);
    QFETCH(bool, windowless);
    QFETCH(int, emptyLimit);
    QFETCH(QTime, start);
    QFETCH(QTime, end);
    QFETCH(QString, message);
    QFETCH(QString, storedStart);
    QFETCH(QString, storedEnd);
    QFETCH(int, nextDay);
    if (withItem) {
        // 早班 is added first, so it is the page's initial choice with start 6:00. Switching to 白班
        // then proves the page reloads the window when the selection changes.
        addItem(QStringLiteral("早班"), QStringLiteral("6:00:00"), QStringLiteral("14:00:00"));
        const int bcID = addItem(QStringLiteral("白班"));
        // With its window deleted, the item shows midnight times and empty limits. The test types
        // the usual five limits so the save can go ahead.
        if (windowless)
            Query(QStringLiteral("DELETE FROM datime WHERE bcID = :b"))
                .bind(QStringLiteral(":b"), bcID)
                .exec();
    }
    open();
    screen_->pages()->setCurrentIndex(1);
    ShiftWindowPage* page = screen_->windowPage();
    if (withItem) {
        QCOMPARE(page->item()->currentText(), QStringLiteral("早班"));
        QCOMPARE(page->start()->time(), QTime(6, 0));
        page->item()->setCurrentIndex(page->item()->findText(QStringLiteral("白班")));
        QCOMPARE(page->start()->time(), windowless ? QTime(0, 0) : QTime(8, 0));
        QCOMPARE(page->end()->time(), windowless ? QTime(0, 0) : QTime(17, 0));
        // Limit index 4 is the "limit" column, stored as 5 by addItem.
        QCOMPARE(page->limits().at(4)->text(), windowless ? QString() : QStringLiteral("5"));
        if (windowless) {
            const QStringList typed{"30", "20", "10", "30", "5"};
            for (int i = 0; i < typed.size(); ++i) page->limits().at(i)->setText(typed[i]);
        }
    }
    page->start()->setTime(start);
    page->end()->setTime(end);
    // One cleared limit is enough to refuse the save.
    if (emptyLimit >= 0) page->limits().at(emptyLimit)->clear();

    FakeMessages messages;
    page->saveButton()->click();
    if (!message.isEmpty())
        QCOMPARE(messages.texts(), QStringList{message});
    else
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
    if (!withItem) {
        QCOMPARE(count(QStringLiteral("datime")), 0);
        return;
    }
    Query q(
        QStringLiteral("SELECT w.shangban, w.xiaban, w.shangqlimit, w.shanghlimit, "
                       "w.xiaqlimit, w.xiahlimit, w.\"limit\", w.kuatian FROM datime w JOIN "
                       "daytype d ON d.bcID = w.bcID WHERE d.bcname = '白班'"));
    q.exec();
    QVERIFY(q.next());
    // Stored times have no leading zero, for example "7:30:00", even though the page shows
    // "07:30:00".
    QCOMPARE(q.value(0).toString(), storedStart);
    QCOMPARE(q.value(1).toString(), storedEnd);
    // The limits keep 30, 20, 10, 30 and 5; in the windowless case those are the values typed.
    QCOMPARE(q.value(2).toInt(), 30);
    QCOMPARE(q.value(3).toInt(), 20);
    QCOMPARE(q.value(4).toInt(), 10);
    QCOMPARE(q.value(5).toInt(), 30);
    QCOMPARE(q.value(6).toInt(), 5);
    QCOMPARE(q.value(7).toInt(), nextDay);
    // Only one window row for 白班, so the windowless case inserted one and did not add a duplicate.
    QVERIFY(!q.next());
    // After the save, the next-day box follows the stored kuatian.
    QCOMPARE(page->nextDay()->isChecked(), nextDay == 1);
    // 早班's window, stored with start 6:00:00, is left as it was.
    QCOMPARE(count(QStringLiteral("datime"), QStringLiteral("shangban = '6:00:00'")), 1);
}

void TestShifts::periodsPastMidnightAreShown_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QString>("shownStart");
    QTest::addColumn<QString>("shownEnd");
    QTest::addColumn<QString>("flag");
    QTest::newRow("day") << "8:00:00"
                         << "17:00:00" << false << "08:00:00"
                         << "17:00:00"
                         << "";
    // Unmarked, but the end comes before the start, so the end gets "(次日)" and the flag is set.
    QTest::newRow("night by its times") << "20:00:00"
                                        << "7:00:00" << false << "20:00:00"
                                        << "07:00:00(次日)"
                                        << "是";
    QTest::newRow("night marked") << "20:00:00"
                                  << "7:00:00" << true << "20:00:00"
                                  << "07:00:00(次日)"
                                  << "是";
    // Equal start and end count as next day only because of the mark; leading blanks are padded in
    // the shown times.
    QTest::newRow("whole day marked") << " 8:00:00"
                                      << " 8:00:00" << true << "08:00:00"
                                      << "08:00:00(次日)"
                                      << "是";
    // Blank times show as midnight. Equal and unmarked, they get no flag.
    QTest::newRow("blank times") << ""
                                 << "" << false << "00:00:00"
                                 << "00:00:00"
                                 << "";
}

// Both combination grids show where a period ends the next day.
void TestShifts::periodsPastMidnightAreShown()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(bool, marked);
    QFETCH(QString, shownStart);
    QFETCH(QString, shownEnd);
    QFETCH(QString, flag);
    const int bcID = addItem(QStringLiteral("班"), start, end, marked);
    addCombination(QStringLiteral("组合"), {bcID});
    // periodText joins the two shown times with an en dash.
    QCOMPARE(shifttimes::periodText(start, end, marked),
             shownStart + QStringLiteral("–") + shownEnd);
    open();

    screen_->pages()->setCurrentIndex(2);
    CombinationPage* building = screen_->combinationPage();
    // The name is typed before 选择班次 because without a name the pick adds no row, as
    // buildingACombination checks; the single item is the combo's current entry.
    building->name()->setText(QStringLiteral("新组合"));
    building->button(QStringLiteral("选择班次"))->click();
    QStandardItemModel* built = building->builtModel();
    QCOMPARE(built->rowCount(), 1);
    // Built grid columns 1 to 3 hold start, end and the next-day flag.
    QCOMPARE(built->item(0, 1)->text(), shownStart);
    QCOMPARE(built->item(0, 2)->text(), shownEnd);
    QCOMPARE(built->item(0, 3)->text(), flag);

    screen_->pages()->setCurrentIndex(3);
    // The list shows the only combination's items without any title being selected.
    QStandardItemModel* listed = screen_->listPage()->items();
    QCOMPARE(listed->rowCount(), 1);
    QCOMPARE(listed->item(0, 0)->text(), QStringLiteral("班"));
    QCOMPARE(listed->item(0, 1)->text(), shownStart);
    QCOMPARE(listed->item(0, 2)->text(), shownEnd);
    QCOMPARE(listed->item(0, 3)->text(), flag);
    // Column 4 shows the "limit" value, 5 for every item addItem makes.
    QCOMPARE(listed->item(0, 4)->text(), QStringLiteral("5"));
}

void TestShifts::buildingACombination_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("picks");
    QTest::addColumn<int>("dropped");        // the row taken out again before 保存; -1: none
    QTest::addColumn<QString>("existing");   // a combination stored before, by this name
    QTest::addColumn<QString>("meanwhile");  // stored by another workstation during the question
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("itemsFail");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("storedItems");  // of the combination named name; empty: none

    const QString day = QStringLiteral("白班");
    const QString night = QStringLiteral("夜班");
    const QString name = QStringLiteral("白班组合");
    QTest::newRow("stored on yes")
        << name << QStringList{day, night} << -1 << ""
        << "" << true << false << QStringList{kSaveQuestion} << QStringList{day, night};
    // The combination is stored under the trimmed name, which is why the check below binds
    // name.trimmed().
    QTest::newRow("name trimmed") << QStringLiteral("  白班组合 ") << QStringList{night} << -1 << ""
                                  << "" << true << false << QStringList{kSaveQuestion}
                                  << QStringList{night};
    // Picking an item already in the grid adds no second row.
    QTest::newRow("same item twice kept once")
        << name << QStringList{day, day, night} << -1 << ""
        << "" << true << false << QStringList{kSaveQuestion} << QStringList{day, night};
    QTest::newRow("no stores nothing")
        << name << QStringList{day} << -1 << ""
        << "" << false << false << QStringList{kSaveQuestion} << QStringList{};
    QTest::newRow("no name") << "" << QStringList{day} << -1 << ""
                             << "" << true << false << QStringList{kNoName} << QStringList{};
    // With nothing picked, no question is asked and nothing is stored.
    QTest::newRow("no items") << name << QStringList{} << -1 << ""
                              << "" << true << false << QStringList{} << QStringList{};
    QTest::newRow("first dropped")
        << name << QStringList{day, night} << 0 << ""
        << "" << true << false << QStringList{kSaveQuestion} << QStringList{night};
    QTest::newRow("last dropped") << name << QStringList{day, night} << 1 << ""
                                  << "" << true << false << QStringList{kSaveQuestion}
                                  << QStringList{day};
    // A name already stored is refused before the question is asked.
    QTest::newRow("name taken before") << name << QStringList{day} << -1 << name << "" << true
                                       << false << QStringList{kAlreadySaved} << QStringList{};
    // The name is free when saving starts but is taken by other_ while the question is open, so
    // the screen must check again after the answer.
    QTest::newRow("name taken meanwhile")
        << name << QStringList{day} << -1 << "" << name << true << false
        << QStringList{kSaveQuestion, kAlreadySaved} << QStringList{};
    // Only the zhbanci inserts fail, yet the title must not stay behind either.
    QTest::newRow("items not stored")
        << name << QStringList{day, night} << -1 << ""
        << "" << true << true << QStringList{kSaveQuestion, "写入失败"} << QStringList{};
}

// The question comes first; the title and its items are stored together or not at all.
void TestShifts::buildingACombination()
{
    QFETCH(QString, name);
    QFETCH(QStringList, picks);
    QFETCH(int, dropped);
    QFETCH(QString, existing);
    QFETCH(QString, meanwhile);
    QFETCH(bool, answer);
    QFETCH(bool, itemsFail);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, storedItems);
    addItem(QStringLiteral("白班"));
    addItem(QStringLiteral("夜班"), QStringLiteral("20:00:00"), QStringLiteral("7:00:00"));
    if (!existing.isEmpty()) addCombination(existing, {});
    open();
    screen_->pages()->setCurrentIndex(2);
    CombinationPage* page = screen_->combinationPage();

    RacingMessages shown;
    // One scripted answer, for the save question.
    shown.answers = {answer};
    if (!meanwhile.isEmpty())
        shown.meanwhile = [this, meanwhile] {
            Query(QStringLiteral("INSERT INTO zhtitle(zhname) VALUES(:n)"), other_)
                .bind(QStringLiteral(":n"), meanwhile)
                .exec();
        };
    page->name()->setText(name);
    for (const QString& pick : picks) {
        page->item()->setCurrentIndex(page->item()->findText(pick));
        page->button(QStringLiteral("选择班次"))->click();
    }
    // With an empty name, picks add nothing. Otherwise the grid holds each pick once in first-pick
    // order, for example {day, day, night} gives {day, night}.
    if (!name.isEmpty()) {
        QStringList distinct = picks;
        distinct.removeDuplicates();
        QCOMPARE(column(page->builtModel(), 0), distinct);
    } else {
        QCOMPARE(page->builtModel()->rowCount(), 0);
    }
    if (dropped >= 0) {
        // Selects the row, then 删除班次 takes it out of the grid before 保存.
        page->builtGrid()->setCurrentIndex(page->builtModel()->index(dropped, 0));
        page->button(QStringLiteral("删除班次"))->click();
    }
    if (itemsFail) failStatementsStartingWith(QStringLiteral("INSERT INTO zhbanci"));
    page->button(QStringLiteral("保存"))->click();
    db::setStatementHook({});

    QStringList texts = shown.texts();
    // The shown failure text may wrap the hook's text; it is cut down to that text so the whole
    // list can be compared.
    if (itemsFail && texts.size() == 2 && texts[1].contains(QStringLiteral("写入失败")))
        texts[1] = QStringLiteral("写入失败");
    QCOMPARE(texts, messages);
    const int titles = count(QStringLiteral("zhtitle"));
    // One title for an existing one, one for other_'s, and one if this save stored items. For
    // example, "name taken meanwhile" gives 0 + 1 + 0 = 1.
    const int expectedTitles = (existing.isEmpty() ? 0 : 1) + (meanwhile.isEmpty() ? 0 : 1) +
                               (storedItems.isEmpty() ? 0 : 1);
    QCOMPARE(titles, expectedTitles);
    // Ordering by z.id gives insert order, which must match the grid order.
    Query q(
        QStringLiteral("SELECT d.bcname FROM zhbanci z JOIN zhtitle t ON t.zhID = z.zhID "
                       "JOIN daytype d ON d.bcID = z.bcID WHERE t.zhname = :n ORDER BY z.id"));
    q.bind(QStringLiteral(":n"), name.trimmed()).exec();
    QStringList items;
    while (q.next()) items << q.value(0).toString();
    QCOMPARE(items, storedItems);
    // No zhbanci rows exist beyond these, so a failed save left none.
    QCOMPARE(count(QStringLiteral("zhbanci")), int(storedItems.size()));
    // A stored combination leaves the page empty for the next one.
    QCOMPARE(page->name()->text().isEmpty(), !storedItems.isEmpty() || name.isEmpty());
}

void TestShifts::deletingAnItem_data()
{
    QTest::addColumn<QStringList>("usedBy");
    QTest::addColumn<QString>("meanwhile");  // combined by another workstation during the question
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("deleted");
    const QString question = QStringLiteral("是否删除该班次");
    // The question text is only expected when the item is not yet in a combination.
    QTest::newRow("unused, yes") << QStringList{} << "" << true << QStringList{question} << true;
    QTest::newRow("unused, no") << QStringList{} << "" << false << QStringList{question} << false;
    QTest::newRow("one combination")
        << QStringList{QStringLiteral("白班组合")} << "" << true
        << QStringList{QStringLiteral("该班次已用于班次组合：白班组合，不能删除")} << false;
    // Combination names are joined with 、 in the order they were stored.
    QTest::newRow("two combinations")
        << QStringList{QStringLiteral("夜班组合"), QStringLiteral("白班组合")} << "" << true
        << QStringList{QStringLiteral("该班次已用于班次组合：夜班组合、白班组合，不能删除")}
        << false;
    // The item is free at the question, but other_ puts it in a combination before the answer, so
    // the screen must check again and refuse.
    QTest::newRow("combined meanwhile")
        << QStringList{} << QStringLiteral("夜班组合") << true
        << QStringList{question, QStringLiteral("该班次已用于班次组合：夜班组合，不能删除")}
        << false;
}

// An item that a combination holds is kept; an unused one goes with its time window.
void TestShifts::deletingAnItem()
{
    QFETCH(QStringList, usedBy);
    QFETCH(QString, meanwhile);
    QFETCH(bool, answer);
    QFETCH(QStringList, messages);
    QFETCH(bool, deleted);
    // A second item that stays in every case and is also held by each seeded combination.
    const int other = addItem(QStringLiteral("早班"));
    const int bcID = addItem(QStringLiteral("白班"));
    for (const QString& name : usedBy) addCombination(name, {other, bcID});
    open();
    ShiftItemsPage* page = screen_->itemsPage();
    // Selects 白班's row by its bcID before deleting.
    page->editor()->setCurrentRow(page->records()->findRow(QStringLiteral("bcID"), bcID));
    RacingMessages shown;
    shown.answers = {answer};
    if (!meanwhile.isEmpty())
        shown.meanwhile = [this, meanwhile, bcID] {
            const int zhID = Query(QStringLiteral("INSERT INTO zhtitle(zhname) VALUES(:n) "
                                                  "RETURNING zhID"),
                                   other_)
                                 .bind(QStringLiteral(":n"), meanwhile)
                                 .scalar()
                                 .toInt();
            Query(QStringLiteral("INSERT INTO zhbanci(zhID, bcID) VALUES(:z, :b)"), other_)
                .bind(QStringLiteral(":z"), zhID)
                .bind(QStringLiteral(":b"), bcID)
                .exec();
        };
    page->button(QStringLiteral("删除"))->click();
    QCOMPARE(shown.texts(), messages);
    const QString mine = QStringLiteral("bcID = %1").arg(bcID);
    QCOMPARE(count(QStringLiteral("daytype"), mine), deleted ? 0 : 1);
    QCOMPARE(count(QStringLiteral("datime"), mine), deleted ? 0 : 1);
    // Deleting an item never touches zhbanci: every link, including other_'s, remains.
    QCOMPARE(count(QStringLiteral("zhbanci"), mine),
             int(usedBy.size()) + (meanwhile.isEmpty() ? 0 : 1));
    // Totals include 早班, so 1 after a delete and 2 otherwise.
    QCOMPARE(count(QStringLiteral("daytype")), deleted ? 1 : 2);
    QCOMPARE(count(QStringLiteral("datime")), deleted ? 1 : 2);
    QCOMPARE(page->records()->size(), deleted ? 1 : 2);
}

void TestShifts::combinationList_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("failing");  // a statement of the delete that fails
    QTest::addColumn<bool>("deleted");
    QTest::newRow("yes") << true << "" << true;
    QTest::newRow("no") << false << "" << false;
    // The title delete fails, and its two zhbanci rows must also survive.
    QTest::newRow("title not deleted") << true << "DELETE FROM zhtitle" << false;
}

// The list shows each combination's items; 删除组合 removes a title with its items, or neither.
void TestShifts::combinationList()
{
    QFETCH(bool, answer);
    QFETCH(QString, failing);
    QFETCH(bool, deleted);
    const int day =
        addItem(QStringLiteral("白班"), QStringLiteral("8:00:00"), QStringLiteral("12:00:00"));
    const int night =
        addItem(QStringLiteral("夜班"), QStringLiteral("20:00:00"), QStringLiteral("7:00:00"));
    const int first = addCombination(QStringLiteral("白班组合"), {day});
    // The night item is linked first, so the list must show insert order rather than name order.
    const int second = addCombination(QStringLiteral("两班组合"), {night, day});
    open();
    screen_->pages()->setCurrentIndex(3);
    CombinationListPage* page = screen_->listPage();
    // Title column 0 holds the zhID and column 1 the name, in the order they were stored.
    QCOMPARE(column(page->titles(), 0),
             QStringList({QString::number(first), QString::number(second)}));
    QCOMPARE(column(page->titles(), 1),
             QStringList({QStringLiteral("白班组合"), QStringLiteral("两班组合")}));
    // Before any selection, the items grid shows the first title's items.
    QCOMPARE(column(page->items(), 0), QStringList{QStringLiteral("白班")});
    // Selecting the second title reloads the items grid.
    page->titleGrid()->setCurrentIndex(page->titles()->index(1, 0));
    QCOMPARE(column(page->items(), 0),
             QStringList({QStringLiteral("夜班"), QStringLiteral("白班")}));
    // Column 2 holds the end; the night item's 7:00 end is marked as next day.
    QCOMPARE(column(page->items(), 2),
             QStringList({QStringLiteral("07:00:00(次日)"), QStringLiteral("12:00:00")}));

    FakeMessages shown;
    shown.answers = {answer};
    if (!failing.isEmpty()) failStatementsStartingWith(failing);
    // Deletes the selected title, the second one.
    page->deleteButton()->click();
    db::setStatementHook({});
    QCOMPARE(shown.shown.first().text,
             QStringLiteral("是否删除该班次组合，删除该班次组合将会影响，后面的考勤统计数据"));
    // A failing delete adds a second message after the question.
    QCOMPARE(shown.shown.size(), failing.isEmpty() ? 1 : 2);
    const QString mine = QStringLiteral("zhID = %1").arg(second);
    QCOMPARE(count(QStringLiteral("zhtitle"), mine), deleted ? 0 : 1);
    QCOMPARE(count(QStringLiteral("zhbanci"), mine), deleted ? 0 : 2);
    // The first combination's item is kept in every case.
    QCOMPARE(count(QStringLiteral("zhbanci"), QStringLiteral("zhID = %1").arg(first)), 1);
    // The titles grid is reloaded after a successful delete.
    QCOMPARE(page->titles()->rowCount(), deleted ? 1 : 2);
}

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(TestShifts)
#include "tst_shifts.moc"
