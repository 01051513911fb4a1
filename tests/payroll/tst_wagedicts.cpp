// The wage dictionaries: wage items (built-in ones kept by the screen and by the database),
// commissions per position, rewards and penalties with their checks and name lookups, amounts
// kept exactly, and the two printed lists.

#include "common/db.h"
#include "common/editcontroller.h"
#include "common/money.h"
#include "common/recordset.h"
#include "common/screenregistry.h"
#include "payroll/gongzilabel.h"
#include "payroll/jiangfa.h"
#include "payroll/payrollscreens.h"
#include "payroll/zhiwutc.h"
#include "support/fakemessages.h"
#include "support/seed.h"
#include "support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using db::Connection;
using db::Query;
using Mode = EditController::Mode;
using Role = EditScreen::Role;

namespace {

// The built-in refusal text is read from the wage-item form itself, so these checks compare
// against exactly what the screen shows.
const QString kBuiltIn = Tgongzilabelfrm::builtInMessage();
// The single message that the commission and reward screens show for every failed entry check.
const QString kIncomplete = QStringLiteral("请输入完整资料");

// Binds :a only when the SQL names it, so one helper serves queries with and without a parameter;
// otherwise a is ignored.
int count(const QString& sql, const QVariant& a = {})
{
    Query q(sql);
    if (sql.contains(QLatin1String(":a"))) q.bind(QStringLiteral(":a"), a);
    return q.scalar().toInt();
}

// Always binds :a, so it is only for queries that name that one parameter.
QVariant scalar(const QString& sql, const QVariant& a)
{
    return Query(sql).bind(QStringLiteral(":a"), a).scalar();
}

// Chooses the entry whose key is key in a lookup combo.
void choose(QComboBox* combo, const QVariant& key)
{
    // findData matches the key's string form, so integer keys such as leader_ match entries whose
    // data is text. If no entry matches, the index is -1, which leaves the combo with nothing
    // chosen.
    combo->setCurrentIndex(combo->findData(key.toString()));
}

// The texts of a grid row as the clerk sees them.
QStringList shownRow(const EditScreen& screen, int row)
{
    QStringList cells;
    const RecordSet* r = screen.records();
    for (int c = 0; c < r->columnCount(); ++c) {
        const QModelIndex at = r->index(row, c);
        const QVariant check = r->data(at, Qt::CheckStateRole);
        // A cell with a check-state value shows "[x]" only when Checked; any other state, partial
        // included, shows "[ ]". Cells without one show their display text.
        cells << (check.isValid() ? (check.toInt() == Qt::Checked ? QStringLiteral("[x]")
                                                                  : QStringLiteral("[ ]"))
                                  : r->data(at).toString());
    }
    return cells;
}

QStringList headers(const QAbstractItemModel& model)
{
    QStringList captions;
    for (int c = 0; c < model.columnCount(); ++c)
        captions << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return captions;
}

void click(EditScreen& screen, const QString& caption)
{
    QPushButton* b = screen.button(caption);
    QVERIFY2(b, qPrintable(caption));
    QVERIFY2(b->isEnabled(), qPrintable(caption + QStringLiteral(" is disabled")));
    b->click();
}

}  // namespace

// Each test gets a new database with two employees, two positions and one own wage item. The
// database is opened on both the main connection and other_, so rows can be changed behind a
// screen's back. cleanup closes both before the next init.
class TestWageDicts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void screensOpenBrowsing_data();
    void screensOpenBrowsing();

    void builtInItemsStayAsTheyAre_data();
    void builtInItemsStayAsTheyAre();
    void ownItemsAreAddedChangedAndDeleted();

    void commissionNeedsEveryField_data();
    void commissionNeedsEveryField();
    void commissionFollowsThePosition();

    void rewardChecksRunInOrder_data();
    void rewardChecksRunInOrder();
    void rewardNamesAreLookedUp();
    void rewardAmountsAddUpExactly();

    void printsHeadTheirColumns_data();
    void printsHeadTheirColumns();

private:
    // Shows the screen and waits until it is exposed, returning nullptr otherwise so callers can
    // QVERIFY it. activateWindow is needed for the focus moves that leave performs.
    template <class S>
    std::unique_ptr<S> open();
    // Moves focus from `from` to `to`, checking each step took effect. This makes `from` lose
    // focus, the event the reward screen's name lookup follows.
    void leave(QWidget* from, QWidget* to);
    // An own (not built-in) wage item, its sysid.
    QVariant ownItem() const;

    QString connection_;
    // A second connection to the same database. Its writes reach the screen only through the
    // database, not through the screen's loaded records.
    Connection other_{QStringLiteral("other-workstation")};
    QVariant leader_;  // zhiweiid of 组长
    QVariant sewer_;   // zhiweiid of 车工
};

void TestWageDicts::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    // freshDatabase returns a connection string. The main connection opens it through TryConnect,
    // and other_ opens the same database from the parsed settings.
    connection_ = testdb::freshDatabase();
    QVERIFY(db::TryConnect(connection_, QString()));
    QString error;
    QVERIFY2(other_.open(*db::parseConnectionString(connection_, QString()).settings, &error),
             qPrintable(error));
    // Employees 007 and 008 are the numbers the reward tests type and whose names, 张三 and 李四, they
    // expect.
    testseed::employee(
        {.number = QStringLiteral("007"), .name = QStringLiteral("张三"), .dept = "车缝部"});
    testseed::employee(
        {.number = QStringLiteral("008"), .name = QStringLiteral("李四"), .dept = "车缝部"});
    // The ids come from the database, so they are read back by name. The position grid tests
    // expect 组长 in row 0 and 车工 in row 1.
    for (const char* position : {"组长", "车工"})
        Query(QStringLiteral("INSERT INTO zhiwei(zhiwei) VALUES(:a)"))
            .bind(QStringLiteral(":a"), QString::fromUtf8(position))
            .exec();
    leader_ = scalar(QStringLiteral("SELECT zhiweiid FROM zhiwei WHERE zhiwei = :a"), "组长");
    sewer_ = scalar(QStringLiteral("SELECT zhiweiid FROM zhiwei WHERE zhiwei = :a"), "车工");
    // An item with typeid '3' inserted without biao, so it is not built in. ownItem returns its
    // sysid.
    Query(QStringLiteral("INSERT INTO gzlabel(labelname, typeid, beizhu) VALUES('夜班补贴', '3', "
                         "'自定')"))
        .exec();
}

void TestWageDicts::cleanup()
{
    // Clears the statement hook here too, so a test that stopped early cannot leave it armed for
    // the next one.
    db::setStatementHook({});
    other_.close();
    Connection::main().close();
}

template <class S>
std::unique_ptr<S> TestWageDicts::open()
{
    auto screen = std::make_unique<S>();
    screen->show();
    if (!QTest::qWaitForWindowExposed(screen.get())) return nullptr;
    screen->activateWindow();
    return screen;
}

void TestWageDicts::leave(QWidget* from, QWidget* to)
{
    from->setFocus();
    QCOMPARE(QApplication::focusWidget(), from);
    to->setFocus();
    QCOMPARE(QApplication::focusWidget(), to);
}

QVariant TestWageDicts::ownItem() const
{
    return scalar(QStringLiteral("SELECT sysid FROM gzlabel WHERE labelname = :a"), "夜班补贴");
}

void TestWageDicts::screensOpenBrowsing_data()
{
    // Per screen: the class name it is registered under, its window caption, its grid header
    // captions, and whether it offers 打印.
    QTest::addColumn<QString>("formClass");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<bool>("prints");

    QTest::newRow("wage items") << "Tgongzilabelfrm"
                                << "工资项目设置"
                                << QStringList{"项目编号", "项目名称", "类别", "备注"} << true;
    QTest::newRow("commission") << "Tzhiwutcfrm"
                                << "职务提成设置"
                                << QStringList{"项目编号", "项目名称", "提成/固定金额", "职位名称",
                                               "备注"}
                                << false;
    QTest::newRow("rewards") << "Tjiangfafrm"
                             << "员工奖罚、补贴记录"
                             << QStringList{"员工编号", "员工姓名", "类型",    "金额",
                                            "时间",     "备注",     "是否累计"}
                             << true;
}

// Each screen opens from its menu entry, browsing: the panel and 保存 locked, the grid and the
// buttons that start an entry open.
void TestWageDicts::screensOpenBrowsing()
{
    QFETCH(QString, formClass);
    QFETCH(QString, caption);
    QFETCH(QStringList, columns);
    QFETCH(bool, prints);
    FakeMessages fake;
    // Screens are looked up by class name. The menu entry and the object name both use the name
    // without its leading letter, which is why mid(1) appears.
    payroll::registerDictionaryScreens();
    QVERIFY(screens::isRegistered(formClass));
    QVERIFY(screens::entryForForm(formClass.mid(1)));
    const QPointer<QWidget> opened = screens::open(formClass, OpenMode::Child);
    QVERIFY(opened);
    // The unique_ptr owns the opened screen, so it is deleted when the test returns, including
    // after a failed check.
    std::unique_ptr<QWidget> owner(opened.data());
    auto* screen = qobject_cast<EditScreen*>(opened.data());
    QVERIFY(screen);
    QCOMPARE(screen->objectName(), formClass.mid(1));
    QCOMPARE(screen->windowTitle(), caption);
    // Big enough to show what it holds.
    QVERIFY(screen->width() >= screen->minimumSizeHint().width());
    QVERIFY(screen->height() >= screen->minimumSizeHint().height());
    QCOMPARE(headers(*screen->records()), columns);
    QCOMPARE(screen->editor()->mode(), Mode::Browse);
    for (const char* open : {"新增", "修改", "删除", "取消", "关闭"})
        QVERIFY2(screen->button(QString::fromUtf8(open))->isEnabled(), open);
    QVERIFY(!screen->button(QStringLiteral("保存"))->isEnabled());
    QVERIFY(screen->grid()->isEnabled());
    // button returns nullptr for a screen without 打印, so enabled is checked only when the button
    // exists.
    QCOMPARE(screen->button(QStringLiteral("打印")) != nullptr, prints);
    if (prints) QVERIFY(screen->button(QStringLiteral("打印"))->isEnabled());
    // Opening must not raise any message box.
    QCOMPARE(fake.texts(), QStringList{});
}

void TestWageDicts::builtInItemsStayAsTheyAre_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("markedSince");  // another workstation makes it built in after the read
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("whileSaving");  // ... between the screen's check and its write

    // The first two rows use 底薪, built in from seeding, so the screen refuses from its own
    // records. The other rows use 夜班补贴, which the screen read while it was still an own item.
    QTest::newRow("modify built-in") << "底薪" << false << "修改" << false;
    QTest::newRow("delete built-in") << "底薪" << false << "删除" << false;
    QTest::newRow("stale screen saves") << "夜班补贴" << true << "保存" << false;
    QTest::newRow("stale screen deletes") << "夜班补贴" << true << "删除" << false;
    QTest::newRow("marked while saving") << "夜班补贴" << true << "保存" << true;
}

// A built-in item is refused by the screen when it knows, and by the database when the screen
// read the item before it became built in; either way the stored row stays as it was and the
// screen is left browsing the items as stored.
void TestWageDicts::builtInItemsStayAsTheyAre()
{
    QFETCH(QString, item);
    QFETCH(bool, markedSince);
    QFETCH(QString, action);
    FakeMessages fake;
    auto screen = open<Tgongzilabelfrm>();
    QVERIFY(screen);
    const QVariant id =
        scalar(QStringLiteral("SELECT sysid FROM gzlabel WHERE labelname = :a"), item);
    // The row is located in the loaded records by sysid, not by name.
    screen->editor()->setCurrentRow(screen->records()->findRow(QStringLiteral("sysid"), id));
    // For 保存, 修改 is pressed while the item is still own, so the screen enters Entry. A new name is
    // then typed, so a write that got through would rename the row.
    if (action == QStringLiteral("保存")) {
        click(*screen, QStringLiteral("修改"));
        QCOMPARE(screen->editor()->mode(), Mode::Entry);
        screen->box(QStringLiteral("labelname"))->setText(QStringLiteral("改名"));
    }
    QFETCH(bool, whileSaving);
    // The marking runs on other_, so the screen learns of it only when the database refuses the
    // write.
    const auto mark = [this, id] {
        Query(QStringLiteral("UPDATE gzlabel SET biao = 1 WHERE sysid = :a"), other_)
            .bind(QStringLiteral(":a"), id)
            .exec();
    };
    // Marking before the click leaves the screen's records stale: they still show biao 0 for the
    // item.
    if (markedSince && !whileSaving) mark();
    bool marked = false;
    if (whileSaving)
        db::setStatementHook([&](const QString& sql) {
            if (!marked && sql.startsWith(QLatin1String("BEGIN"))) {
                marked = true;
                mark();
            }
        });
    click(*screen, action);
    db::setStatementHook({});
    // Confirms the hook fired exactly in the while-saving row, so that row cannot pass without the
    // mid-save marking.
    QCOMPARE(marked, whileSaving);

    // Whether the screen or the database refused, the clerk sees exactly one message, the built-in
    // text.
    QCOMPARE(fake.texts(), QStringList{kBuiltIn});
    QCOMPARE(screen->editor()->mode(), Mode::Browse);
    QCOMPARE(
        scalar(QStringLiteral("SELECT labelname FROM gzlabel WHERE sysid = :a"), id).toString(),
        item);
    // The screen reloads after a refusal. Its row shows the stored name with biao 1 and no pending
    // edit, so the typed 改名 is gone from the grid too.
    const int row = screen->records()->findRow(QStringLiteral("sysid"), id);
    QVERIFY(row >= 0);
    QCOMPARE(screen->records()->text(row, QStringLiteral("labelname")), item);
    QCOMPARE(screen->records()->value(row, QStringLiteral("biao")).toInt(), 1);
    QVERIFY(!screen->records()->hasPendingChanges());
}

// Own items: a new one needs its name and is never built in; it is changed and deleted (without
// a question) like any row.
void TestWageDicts::ownItemsAreAddedChangedAndDeleted()
{
    FakeMessages fake;
    auto screen = open<Tgongzilabelfrm>();
    QVERIFY(screen);
    auto* type = qobject_cast<QComboBox*>(screen->field(QStringLiteral("typeid")));
    // The category combo offers three entries, the wage-item categories.
    QCOMPARE(type->count(), 3);

    click(*screen, QStringLiteral("新增"));
    choose(type, QStringLiteral("2"));
    // Saving without a name is refused with its own message, not kIncomplete, and the screen stays
    // in Entry with the entry kept.
    click(*screen, QStringLiteral("保存"));
    QCOMPARE(fake.texts(), QStringList{QStringLiteral("请输入项目名称")});
    QCOMPARE(screen->editor()->mode(), Mode::Entry);
    fake.clear();

    screen->box(QStringLiteral("labelname"))->setText(QStringLiteral("工具费"));
    screen->box(QStringLiteral("beizhu"))->setText(QStringLiteral("每月"));
    click(*screen, QStringLiteral("保存"));
    QCOMPARE(fake.texts(), QStringList{});
    QCOMPARE(screen->editor()->mode(), Mode::Browse);
    const QVariant id =
        scalar(QStringLiteral("SELECT sysid FROM gzlabel WHERE labelname = :a"), "工具费");
    QVERIFY(id.isValid());
    // The stored row must have biao 0 even though the screen never set it, along with the chosen
    // category '2' and the typed note.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM gzlabel WHERE sysid = :a AND biao = 0 AND "
                                  "typeid = '2' AND beizhu = '每月'"),
                   id),
             1);
    const int row = screen->records()->findRow(QStringLiteral("sysid"), id);
    // The grid shows the category's text, 扣款项目 for '2', rather than its code.
    QCOMPARE(shownRow(*screen, row), (QStringList{id.toString(), "工具费", "扣款项目", "每月"}));

    screen->editor()->setCurrentRow(row);
    click(*screen, QStringLiteral("修改"));
    screen->box(QStringLiteral("beizhu"))->setText(QStringLiteral("季度"));
    click(*screen, QStringLiteral("保存"));
    QCOMPARE(scalar(QStringLiteral("SELECT beizhu FROM gzlabel WHERE sysid = :a"), id).toString(),
             QStringLiteral("季度"));

    // The row is located again by sysid, since its position in the reloaded records may change
    // after the save.
    screen->editor()->setCurrentRow(screen->records()->findRow(QStringLiteral("sysid"), id));
    click(*screen, QStringLiteral("删除"));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM gzlabel WHERE sysid = :a"), id), 0);
    QCOMPARE(screen->records()->findRow(QStringLiteral("sysid"), id), -1);
    // Deleting an own item asks nothing: across the whole test no message box appears.
    QCOMPARE(fake.texts(), QStringList{});
}

void TestWageDicts::commissionNeedsEveryField_data()
{
    QTest::addColumn<bool>("position");
    QTest::addColumn<bool>("item");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");  // ticheng as stored, 4 places

    // The stored ticheng is read back at 4 places. 0.12345 rounds half up to 0.1235, and the
    // integer 150 gains its decimals as 150.0000.
    QTest::newRow("complete") << true << true << "0.12345" << QString() << "0.1235";
    QTest::newRow("fixed amount") << true << true << "150" << QString() << "150.0000";
    QTest::newRow("no amount") << true << true << "" << kIncomplete << QString();
    QTest::newRow("no position") << false << true << "0.5" << kIncomplete << QString();
    QTest::newRow("no item") << true << false << "0.5" << kIncomplete << QString();
    // An empty amount, no position, no item, and a non-numeric amount each give the same
    // kIncomplete refusal.
    QTest::newRow("not a number") << true << true << "abc" << kIncomplete << QString();
}

// 保存 needs the amount, the position and the item; the amount keeps 4 decimals exactly.
void TestWageDicts::commissionNeedsEveryField()
{
    QFETCH(bool, position);
    QFETCH(bool, item);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    FakeMessages fake;
    auto screen = open<Tzhiwutcfrm>();
    QVERIFY(screen);
    click(*screen, QStringLiteral("新增"));
    auto* positionBox = qobject_cast<QComboBox*>(screen->field(QStringLiteral("zhiweiid")));
    // 新增 presets the position, so the no-position row clears it with index -1. The item combo is
    // set only when item is true, so the no-item row relies on 新增 leaving it unset.
    if (!position) positionBox->setCurrentIndex(-1);
    if (item) choose(qobject_cast<QComboBox*>(screen->field(QStringLiteral("sysid"))), ownItem());
    screen->box(QStringLiteral("ticheng"))->setText(amount);
    // Both conditions are always filled in, so neither can be the reason for a refusal.
    screen->box(QStringLiteral("condone"))->setText(QStringLiteral("100"));
    screen->box(QStringLiteral("condtwo"))->setText(QStringLiteral("200"));
    click(*screen, QStringLiteral("保存"));

    if (!message.isEmpty()) {
        QCOMPARE(fake.texts(), QStringList{message});
        QCOMPARE(screen->editor()->mode(), Mode::Entry);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM zhiweitc")), 0);
        return;
    }
    QCOMPARE(fake.texts(), QStringList{});
    QCOMPARE(screen->editor()->mode(), Mode::Browse);
    const int itemId = ownItem().toInt();
    Query q(QStringLiteral("SELECT zhiweiid, sysid, ticheng, condone, condtwo FROM zhiweitc"));
    q.exec();
    QVERIFY(q.next());
    // The stored position is leader_, the one 新增 preset. 组长 is the screen's current position when
    // it opens.
    QCOMPARE(q.value(0).toInt(), leader_.toInt());
    QCOMPARE(q.value(1).toInt(), itemId);
    QCOMPARE(Money::fromVariant(q.value(2)).toString(4), stored);
    QCOMPARE(q.text(QStringLiteral("condone")), QStringLiteral("100"));
    QCOMPARE(q.text(QStringLiteral("condtwo")), QStringLiteral("200"));
    QVERIFY(!q.next());
    // The grid row shows item id, item name, the amount at 4 places, position name, and an empty
    // note.
    QCOMPARE(shownRow(*screen, 0),
             (QStringList{ownItem().toString(), "夜班补贴", stored, "组长", QString()}));
}

// The list shows the chosen position's rules; 新增 presets that position; while a rule is
// edited the position grid is locked, so the pending rule cannot be dropped by a new choice.
void TestWageDicts::commissionFollowsThePosition()
{
    // One 组长 rule exists before the screen opens, so it starts on 组长 with one rule listed.
    Query(QStringLiteral("INSERT INTO zhiweitc(zhiweiid, sysid, ticheng, beizhu) VALUES(:a, :b, "
                         "'0.0500', '组长的')"))
        .bind(QStringLiteral(":a"), leader_)
        .bind(QStringLiteral(":b"), ownItem())
        .exec();
    FakeMessages fake;
    auto screen = open<Tzhiwutcfrm>();
    QVERIFY(screen);
    QCOMPARE(headers(*screen->positionGrid()->model()), (QStringList{"职位编号", "职位名称"}));
    QCOMPARE(screen->currentPosition().toInt(), leader_.toInt());
    QCOMPARE(screen->records()->size(), 1);

    QTableView* positions = screen->positionGrid();
    // Choosing grid row 1 switches the current position to 车工, which has no rules yet.
    positions->selectionModel()->setCurrentIndex(
        positions->model()->index(1, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(screen->currentPosition().toInt(), sewer_.toInt());
    QCOMPARE(screen->records()->size(), 0);

    click(*screen, QStringLiteral("新增"));
    auto* positionBox = qobject_cast<QComboBox*>(screen->field(QStringLiteral("zhiweiid")));
    // 新增 presets the position combo to the position chosen in the grid, here 车工.
    QCOMPARE(positionBox->currentData().toInt(), sewer_.toInt());
    QCOMPARE(positionBox->currentText(), QStringLiteral("车工"));
    QVERIFY(!positions->isEnabled());
    choose(qobject_cast<QComboBox*>(screen->field(QStringLiteral("sysid"))), ownItem());
    screen->box(QStringLiteral("ticheng"))->setText(QStringLiteral("8"));
    click(*screen, QStringLiteral("保存"));
    // Saving unlocks the position grid again, and the rule is stored for 车工.
    QVERIFY(positions->isEnabled());
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM zhiweitc WHERE zhiweiid = :a"), sewer_), 1);

    click(*screen, QStringLiteral("修改"));
    QVERIFY(!positions->isEnabled());
    click(*screen, QStringLiteral("取消"));
    QVERIFY(positions->isEnabled());

    // 删除 removes only the current 车工 rule; the 组长 rule inserted at the start stays.
    click(*screen, QStringLiteral("删除"));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM zhiweitc WHERE zhiweiid = :a"), sewer_), 0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM zhiweitc WHERE zhiweiid = :a"), leader_),
             1);

    // A rule entered for another position is stored for it and leaves the chosen one's list.
    click(*screen, QStringLiteral("新增"));
    // The preset position is overridden in the combo. The rule goes to 组长, while the screen stays
    // on 车工, whose list remains empty.
    choose(positionBox, leader_);
    choose(qobject_cast<QComboBox*>(screen->field(QStringLiteral("sysid"))), ownItem());
    screen->box(QStringLiteral("ticheng"))->setText(QStringLiteral("2"));
    click(*screen, QStringLiteral("保存"));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM zhiweitc WHERE zhiweiid = :a"), leader_),
             2);
    QCOMPARE(screen->currentPosition().toInt(), sewer_.toInt());
    QCOMPARE(screen->records()->size(), 0);
    QCOMPARE(fake.texts(), QStringList{});
}

void TestWageDicts::rewardChecksRunInOrder_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("stored");  // Fmoney, 4 places

    // Each refusal row leaves exactly one field empty or invalid, so every check is reached. All
    // of them show the same kIncomplete text.
    QTest::newRow("no number") << ""
                               << "1"
                               << "10"
                               << "好" << false << QString();
    QTest::newRow("no kind") << "007"
                             << ""
                             << "10"
                             << "好" << false << QString();
    QTest::newRow("no amount") << "007"
                               << "1"
                               << ""
                               << "好" << false << QString();
    QTest::newRow("amount not a number") << "007"
                                         << "2"
                                         << "abc"
                                         << "迟到" << false << QString();
    QTest::newRow("no note") << "007"
                             << "1"
                             << "10"
                             << "" << false << QString();
    // Amounts round half up at 4 places: 12.34565 becomes 12.3457, and -20.5 is kept as -20.5000.
    // Negative amounts are accepted.
    QTest::newRow("complete") << "007"
                              << "1"
                              << "12.34565"
                              << "全勤" << true << "12.3457";
    QTest::newRow("penalty") << "007"
                             << "2"
                             << "-20.5"
                             << "迟到" << true << "-20.5000";
    // Employee 999 was never seeded, yet the entry is stored. The number is not checked against
    // the employee list.
    QTest::newRow("unknown employee") << "999"
                                      << "3"
                                      << "0.0001"
                                      << "补贴" << true << "0.0001";
}

// The checks in their order, each with the same message; a complete entry is stored at once,
// the amount exact to 4 places and the day as its midnight, even for an unknown employee.
void TestWageDicts::rewardChecksRunInOrder()
{
    QFETCH(QString, number);
    QFETCH(QString, type);
    QFETCH(QString, amount);
    QFETCH(QString, note);
    QFETCH(bool, saved);
    QFETCH(QString, stored);
    FakeMessages fake;
    auto screen = open<Tjiangfafrm>();
    QVERIFY(screen);
    click(*screen, QStringLiteral("新增"));
    screen->box(QStringLiteral("personnelid"))->setText(number);
    // The no-kind row passes an empty key and expects no kind to be chosen.
    choose(qobject_cast<QComboBox*>(screen->field(QStringLiteral("typeid"))), type);
    screen->box(QStringLiteral("Fmoney"))->setText(amount);
    // A fixed date. It must come back as that day at midnight.
    qobject_cast<QDateEdit*>(screen->field(QStringLiteral("fdate")))->setDate(QDate(2026, 3, 5));
    screen->box(QStringLiteral("beizhu"))->setText(note);
    // leiji is checked, so it must be stored as 1.
    qobject_cast<QCheckBox*>(screen->field(QStringLiteral("leiji")))->setChecked(true);
    click(*screen, QStringLiteral("保存"));

    if (!saved) {
        QCOMPARE(fake.texts(), QStringList{kIncomplete});
        QCOMPARE(screen->editor()->mode(), Mode::Entry);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM jiangfa")), 0);
        return;
    }
    QCOMPARE(fake.texts(), QStringList{});
    QCOMPARE(screen->editor()->mode(), Mode::Browse);
    Query q(
        QStringLiteral("SELECT personnelid, typeid, Fmoney, fdate, beizhu, leiji FROM jiangfa"));
    q.exec();
    QVERIFY(q.next());
    QCOMPARE(q.text(QStringLiteral("personnelid")), number);
    QCOMPARE(q.toInt(QStringLiteral("typeid")), type.toInt());
    QCOMPARE(q.money(QStringLiteral("Fmoney")).toString(4), stored);
    QCOMPARE(q.dateTime(QStringLiteral("fdate")), QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    QCOMPARE(q.text(QStringLiteral("beizhu")), note);
    QCOMPARE(q.toInt(QStringLiteral("leiji")), 1);
    QVERIFY(!q.next());
}

// The name box follows the number left and the current row; an unknown number keeps the name
// shown. The grid names every row's employee.
void TestWageDicts::rewardNamesAreLookedUp()
{
    // Two stored rewards. The checks expect 007's row first, since the name box shows 张三 on
    // opening.
    Query(QStringLiteral("INSERT INTO jiangfa(personnelid, typeid, Fmoney, fdate, beizhu) VALUES "
                         "('007', 1, '5.0000', '2026-03-01 00:00:00', 'a'), ('008', 2, '3.0000', "
                         "'2026-03-02 00:00:00', 'b')"))
        .exec();
    // A kind whose code is no number cannot be stored in the kind's integer column: not offered.
    Query(QStringLiteral("INSERT INTO ObjectType(typeid, type, label) VALUES('A1', '其他', "
                         "'jiangfa')"))
        .exec();
    FakeMessages fake;
    auto screen = open<Tjiangfafrm>();
    QVERIFY(screen);
    auto* kind = qobject_cast<QComboBox*>(screen->field(QStringLiteral("typeid")));
    QVERIFY(kind);
    QCOMPARE(kind->findText(QStringLiteral("其他")), -1);
    QCOMPARE(kind->count(), 3);
    QLineEdit* name = screen->nameBox();
    QCOMPARE(name->text(), QStringLiteral("张三"));
    screen->editor()->setCurrentRow(1);
    QCOMPARE(name->text(), QStringLiteral("李四"));
    // In the grid, kind 2 shows as 罚款, the amount at 2 places as 3.00, and the date without its
    // time. leiji was not given, so its cell shows unchecked.
    QCOMPARE(shownRow(*screen, 1),
             (QStringList{"008", "李四", "罚款", "3.00", "2026-03-02", "b", "[ ]"}));

    click(*screen, QStringLiteral("新增"));
    // 新增 clears the name box until a number is left.
    QCOMPARE(name->text(), QString());
    QLineEdit* number = screen->box(QStringLiteral("personnelid"));
    QLineEdit* amount = screen->box(QStringLiteral("Fmoney"));
    number->setText(QStringLiteral("007"));
    leave(number, amount);
    QCOMPARE(name->text(), QStringLiteral("张三"));
    number->setText(QStringLiteral("999"));
    // An unknown number 999 finds no employee, so 张三 stays in the name box. Only a known number
    // such as 008 replaces it.
    leave(number, amount);
    QCOMPARE(name->text(), QStringLiteral("张三"));
    number->setText(QStringLiteral("008"));
    leave(number, amount);
    QCOMPARE(name->text(), QStringLiteral("李四"));
    QCOMPARE(fake.texts(), QStringList{});
}

// Amounts typed on the screen are stored exactly: tenths add up to the cent.
void TestWageDicts::rewardAmountsAddUpExactly()
{
    FakeMessages fake;
    auto screen = open<Tjiangfafrm>();
    QVERIFY(screen);
    // Two kind-3 entries, one per pass, each started with 新增 and saved. Their database sum must be
    // 0.3 exactly.
    for (const char* amount : {"0.1", "0.2"}) {
        click(*screen, QStringLiteral("新增"));
        screen->box(QStringLiteral("personnelid"))->setText(QStringLiteral("007"));
        choose(qobject_cast<QComboBox*>(screen->field(QStringLiteral("typeid"))), "3");
        screen->box(QStringLiteral("Fmoney"))->setText(QString::fromLatin1(amount));
        screen->box(QStringLiteral("beizhu"))->setText(QStringLiteral("补贴"));
        click(*screen, QStringLiteral("保存"));
    }
    QCOMPARE(fake.texts(), QStringList{});
    QCOMPARE(Money::fromVariant(Query(QStringLiteral("SELECT SUM(Fmoney) FROM jiangfa")).scalar()),
             Money::fromString(QStringLiteral("0.3")));
    QCOMPARE(screen->records()->size(), 2);
    // The second entry shows with its amount at 2 places as 0.20.
    QCOMPARE(shownRow(*screen, 1).mid(0, 4), (QStringList{"007", "张三", "补贴", "0.20"}));
}

void TestWageDicts::printsHeadTheirColumns_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("firstRow");

    // The captions contain the padding spaces exactly as printed. The first items row is the
    // seeded 底薪: id 1, category 应发项目, note 系统项目.
    QTest::newRow("wage items") << "items"
                                << "工资项目报表"
                                << QStringList{"项目编号", "项目名称", "类      别",
                                               "备          注"}
                                << QStringList{"1", "底薪", "应发项目", "系统项目"};
    // An amount with more than 2 decimals prints them: what is printed is what is paid.
    QTest::newRow("rewards") << "rewards"
                             << "奖罚、补贴报表"
                             << QStringList{"员工编号", "员工姓名", "类    型", "金    额",
                                            "时   间",  "备    注", "是否累计"}
                             << QStringList{"007",        "张三",   "奖励", "5.1250",
                                            "2026-03-01", "全勤奖", "是"};
}

// Each print: its title, its column captions, the rows as listed, the company and date above and
// the signatures under the table.
void TestWageDicts::printsHeadTheirColumns()
{
    QFETCH(QString, screen);
    QFETCH(QString, title);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, firstRow);
    // One reward row with a 4-place amount, used by the rewards case. The items report is not
    // affected by it.
    Query(QStringLiteral("INSERT INTO jiangfa(personnelid, typeid, Fmoney, fdate, beizhu, leiji) "
                         "VALUES ('007', 1, '5.1250', '2026-03-01 00:00:00', '全勤奖', 1)"))
        .exec();
    FakeMessages fake;
    report::ListReport r;
    if (screen == QLatin1String("items")) {
        // The screen is built but never shown; listReport works from its loaded records.
        Tgongzilabelfrm items;
        r = items.listReport();
        // The items report lists every loaded item, one printed row per record.
        QCOMPARE(r.rows.size(), items.records()->size());
    } else {
        Tjiangfafrm rewards;
        r = rewards.listReport();
        QCOMPARE(r.rows.size(), 1);
    }
    QCOMPARE(r.title, title);
    QStringList captions;
    for (const report::ListColumn& c : std::as_const(r.columns)) captions << c.caption;
    QCOMPARE(captions, columns);
    QCOMPARE(r.rows.first(), firstRow);
    // Exactly one header line, which starts with the company label and contains the time. The
    // footer is one line with the two signature labels separated by a tab.
    QCOMPARE(r.headerLines.size(), 1);
    QVERIFY(r.headerLines.first().startsWith(QStringLiteral("制表单位：")));
    QVERIFY(r.headerLines.first().contains(QStringLiteral("时间：")));
    QCOMPARE(r.footerLines, QStringList{QStringLiteral("制单人：\t审核：")});
    QCOMPARE(fake.texts(), QStringList{});
}

// The screens are widgets, so the test needs a full QApplication.
QTEST_MAIN(TestWageDicts)
#include "tst_wagedicts.moc"
