// The user and rights screens: messages, pending edits, 全选 on one page only, and the rights a
// user gets at the next login.

#include "common/db.h"
#include "common/menucatalog.h"
#include "common/password.h"
#include "common/session.h"
#include "server/userprocs.h"
#include "shell/adduser.h"
#include "shell/changepaswork.h"
#include "shell/login.h"
#include "shell/mainform.h"
#include "shell/renameuser.h"
#include "shell/setright.h"
#include "shell/userfrm.h"
#include "support/fakemessages.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using db::Connection;
using db::Query;

namespace {

// Runs the query and returns the first column of its first row as an integer. ":u" is bound only
// when the SQL text contains it, so queries with no placeholder can be run without a user.
qint64 scalar(const QString& sql, const QString& user = QString())
{
    Query q(sql);
    if (sql.contains(QLatin1String(":u"))) q.bind(QStringLiteral(":u"), user);
    return q.exec().scalar().toLongLong();
}

// True only when exactly one "user" row has this name, so no row gives false and so would two
// rows.
bool userExists(const QString& name)
{
    return scalar(QStringLiteral("SELECT count(*) FROM \"user\" WHERE username = :u"), name) == 1;
}

// Counts the ticked rights (wetheruse = 1) that are saved in setright for the user. Ticks that are
// still pending in a rights screen are not counted until that screen saves.
qint64 allowedRows(const QString& name)
{
    return scalar(
        QStringLiteral("SELECT count(*) FROM setright WHERE username = :u AND wetheruse = 1"),
        name);
}

// Returns the names under the single top-level item, in the order the tree shows them. It returns
// an empty list when there is no top-level item.
QStringList treeNames(const Tuserfrm& screen)
{
    QStringList names;
    const QTreeWidgetItem* root = screen.tree()->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i) names << root->child(i)->text(0);
    return names;
}

// Makes each row whose first column equals the name the current cell, and leaves the selection
// alone when no row matches. The tests count on this change of current cell alone to switch the
// shown user and to raise the question about pending edits.
void selectUser(Tsetrightfrm& screen, const QString& name)
{
    for (int r = 0; r < screen.userGrid()->rowCount(); ++r)
        if (screen.userGrid()->item(r, 0)->text() == name) screen.userGrid()->setCurrentCell(r, 0);
}

// Switches to the tab at index modelid before editing that tab's grid, so the tests treat a tab's
// index as its modelid. It then sets the tick in column 1 of the row whose first column is the
// view name. Rows with other names are left as they are.
void tick(Tsetrightfrm& screen, int modelid, const QString& view, bool on)
{
    screen.tabs()->setCurrentIndex(modelid);
    QTableWidget* grid = screen.rightsGrid(modelid);
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->text() == view)
            grid->item(r, 1)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

// Each test starts from a fresh database that has the logged-in user admin plus users a and b,
// added by init.
class TestUserscreens : public QObject {
    Q_OBJECT
private slots:
    // These are global data rows: QtTest runs every test function once for each row added here.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void treeListsUsers();
    void deleteUser_data();
    void deleteUser();
    void addUser_data();
    void addUser();
    void changePassword_data();
    void changePassword();
    void renameUser_data();
    void renameUser();
    void selectAllTicksOneTab();
    void switchingUserAsksAboutPendingEdits_data();
    void switchingUserAsksAboutPendingEdits();
    void clearingOwnRightsAsks_data();
    void clearingOwnRightsAsks();
    void rightsApplyAtNextLogin();
};

// The test is skipped, with the reason, when no test database is available. admin is made the
// session user so that the screens treat admin as logged in. b is added before a, and
// treeListsUsers depends on that order.
void TestUserscreens::init()
{
    QString why;
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
    session::setUserName(QStringLiteral("admin"));
    procs::addUser(Connection::main(), QStringLiteral("b"), QStringLiteral("pw"));
    procs::addUser(Connection::main(), QStringLiteral("a"), QStringLiteral("pw"));
}

// The session name is cleared and the main connection is closed so that the next init starts with
// nothing left over.
void TestUserscreens::cleanup()
{
    session::setUserName(QString());
    Connection::main().close();
}

// admin comes from the fresh database, since init does not add it. The tree is expected to list a,
// admin, b in sorted order even though init added b before a.
void TestUserscreens::treeListsUsers()
{
    Tuserfrm screen;
    QCOMPARE(screen.tree()->topLevelItemCount(), 1);
    QCOMPARE(screen.tree()->topLevelItem(0)->text(0), QStringLiteral("用户列表"));
    QVERIFY(screen.tree()->topLevelItem(0)->isExpanded());
    QCOMPARE(treeNames(screen), (QStringList{"a", "admin", "b"}));
    QVERIFY(screen.button(QStringLiteral("修改用户"))->isEnabled());
}

void TestUserscreens::deleteUser_data()
{
    QTest::addColumn<QString>("select");  // "" nothing, "/" the root
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("deleted");
    // Both rows with no user chosen expect the same follow-up message.
    const QString pick = QStringLiteral("请选种你要删除的用户名称");
    QTest::newRow("nothing selected") << "" << true << pick << false;
    QTest::newRow("root selected") << "/" << true << pick << false;
    QTest::newRow("answered no") << "a" << false << QString() << false;
    QTest::newRow("user a") << "a" << true << QStringLiteral("此用户成功删除") << true;
    QTest::newRow("logged-in user")
        << "admin" << true << QStringLiteral("不能删除当前登录的用户") << false;
}

// With 3 users at the start (a, admin, b), a successful delete leaves 2 names in the tree. In
// every row the confirm question comes first, even when nothing is selected.
void TestUserscreens::deleteUser()
{
    QFETCH(QString, select);
    QFETCH(bool, answer);
    QFETCH(QString, message);
    QFETCH(bool, deleted);
    Tuserfrm screen;
    QTreeWidgetItem* root = screen.tree()->topLevelItem(0);
    // "/" selects the root. The loop below matches no child for "" or "/", so those rows leave
    // only the root or nothing selected.
    if (select == QLatin1String("/")) screen.tree()->setCurrentItem(root);
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0) == select) screen.tree()->setCurrentItem(root->child(i));
    // The fake is created after the screen. Any box shown while the screen is built would go to
    // the catch-all and fail the test.
    FakeMessages boxes;
    // This one answer is used by the confirm question.
    boxes.answers = {answer};
    screen.btndeleteClick();
    QVERIFY(boxes.shown.first().question);
    QCOMPARE(boxes.shown.first().text, QStringLiteral("是否要删除该用户"));
    // Only a second box is compared, so for "answered no" the question must be the only box shown.
    QCOMPARE(boxes.shown.size() > 1 ? boxes.last() : QString(), message);
    // When no user is chosen, the test checks that a is still there.
    const QString victim = select.isEmpty() || select == QLatin1String("/") ? "a" : select;
    QCOMPARE(userExists(victim), !deleted);
    QCOMPARE(treeNames(screen).contains(victim), !deleted);
    QCOMPARE(treeNames(screen).size(), deleted ? 2 : 3);
}

void TestUserscreens::addUser_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("added");
    // A name of a single space must be rejected as empty.
    QTest::newRow("empty name") << " "
                                << "x"
                                << "x" << QStringLiteral("请输入用户名称") << false;
    QTest::newRow("passwords differ")
        << "c"
        << "x"
        << "y" << QStringLiteral("两次密码输入不对请重新输入") << false;
    QTest::newRow("name taken") << "a"
                                << "x"
                                << "x" << QStringLiteral("该用户名称已存在，请换一个名称") << false;
    QTest::newRow("new user") << "c"
                              << "x"
                              << "x" << QStringLiteral("用户添加成功") << true;
}

void TestUserscreens::addUser()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, confirm);
    QFETCH(QString, message);
    QFETCH(bool, added);
    Tuserfrm screen;
    // The dialog is held in a QPointer so that the test can see when it is deleted.
    QPointer<QWidget> window = screen.btnaddClick();
    auto* add = qobject_cast<Tadduser*>(window.data());
    QVERIFY(add);
    add->nameEdit()->setText(name);
    add->passwordEdit()->setText(password);
    add->confirmEdit()->setText(confirm);
    FakeMessages boxes;
    add->btnokClick();
    // Exactly one box must appear for each case.
    QCOMPARE(boxes.texts(), QStringList{message});
    QCOMPARE(userExists(QStringLiteral("c")), added);
    QCOMPARE(treeNames(screen).contains(QStringLiteral("c")), added);
    if (added) {
        // QTRY_VERIFY keeps processing events until the pointer is null, which allows the deletion
        // to happen later in the event loop.
        QTRY_VERIFY(window.isNull());  // closed and deleted
        // A new user starts with no allowed rights.
        QCOMPARE(allowedRows(QStringLiteral("c")), 0);
    } else {
        // When the add fails, the dialog stays open so the user can correct the input, and the
        // test then closes it itself.
        QVERIFY(window->isVisible());
        window->close();
    }
}

void TestUserscreens::changePassword_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("message");
    // findText("") is expected to find no entry, so setCurrentIndex(-1) leaves no user chosen.
    QTest::newRow("no user") << ""
                             << "pw"
                             << "n" << QStringLiteral("请选择用户");
    // The two new passwords match here, so only the old-password check can fail.
    QTest::newRow("wrong old, new ones agree") << "a"
                                               << "px"
                                               << "n" << QStringLiteral("旧密码不正确请重新输入");
    QTest::newRow("new ones differ") << "a"
                                     << "pw"
                                     << "m" << QStringLiteral("两次密码输入不相符请重新输入");
    QTest::newRow("changed") << "a"
                             << "pw"
                             << "n" << QStringLiteral("密码修改成功");
}

void TestUserscreens::changePassword()
{
    QFETCH(QString, user);
    QFETCH(QString, oldPassword);
    QFETCH(QString, confirm);
    QFETCH(QString, message);
    Tchangepaswork screen;
    screen.userBox()->setCurrentIndex(screen.userBox()->findText(user));
    screen.oldEdit()->setText(oldPassword);
    // The new password is always "n", so the confirm column alone decides whether the two entries
    // agree.
    screen.newEdit()->setText(QStringLiteral("n"));
    screen.confirmEdit()->setText(confirm);
    FakeMessages boxes;
    screen.btnokClick();
    QCOMPARE(boxes.texts(), QStringList{message});
    // The password of user a is read back in every case. verifyPassword against "n" succeeds only
    // after a successful change.
    const QString stored =
        Query(QStringLiteral("SELECT password FROM \"user\" WHERE username = 'a'"))
            .exec()
            .scalar()
            .toString();
    const bool changed = message == QStringLiteral("密码修改成功");
    QCOMPARE(verifyPassword(stored, QStringLiteral("n")), changed);
    // The old-password field is cleared only on success.
    QCOMPARE(screen.oldEdit()->text().isEmpty(), changed);
}

void TestUserscreens::renameUser_data()
{
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("message");
    // A single space counts as an empty new name.
    QTest::newRow("empty new name") << "a"
                                    << " " << QStringLiteral("请填写新名称");
    QTest::newRow("none chosen") << ""
                                 << "c" << QStringLiteral("请选择要修改的用户");
    QTest::newRow("taken") << "a"
                           << "b" << QStringLiteral("该用户名称已存在，请换一个名称");
    // Renaming the session user must be refused, just as deleting that user is.
    QTest::newRow("logged-in user") << "admin"
                                    << "c" << QStringLiteral("不能修改当前登录用户的名称");
    QTest::newRow("renamed") << "a"
                             << "c" << QStringLiteral("修改成功");
}

void TestUserscreens::renameUser()
{
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(QString, message);
    Tuserfrm screen;
    QPointer<QWidget> window = screen.btnrenameClick();
    auto* rename = qobject_cast<Trenameuserfrm*>(window.data());
    QVERIFY(rename);
    rename->oldBox()->setCurrentIndex(rename->oldBox()->findText(oldName));
    rename->newEdit()->setText(newName);
    FakeMessages boxes;
    rename->btnokClick();
    QCOMPARE(boxes.texts(), QStringList{message});
    const bool renamed = message == QStringLiteral("修改成功");
    // The outcome is judged by whether a user "c" now exists, in the database and in the tree.
    QCOMPARE(userExists(QStringLiteral("c")), renamed);
    QCOMPARE(treeNames(screen).contains(QStringLiteral("c")), renamed);
    if (renamed)
        QTRY_VERIFY(window.isNull());
    else
        window->close();
}

void TestUserscreens::selectAllTicksOneTab()
{
    Tsetrightfrm screen;
    selectUser(screen, QStringLiteral("a"));
    QCOMPARE(screen.shownUser(), QStringLiteral("a"));
    QCOMPARE(screen.tabs()->currentIndex(), 0);
    // Tab 0 has 15 views and tab 5 has 14, so ticking all of tab 5 must give exactly 14 rows, not
    // 29.
    QCOMPARE(screen.rightsGrid(0)->rowCount(), 15);
    QVERIFY(!screen.selectAllBox()->isChecked());

    screen.tabs()->setCurrentIndex(5);
    QCOMPARE(screen.rightsGrid(5)->rowCount(), 14);
    // The 全选 box acts only on the current tab.
    screen.selectAllBox()->click();
    QVERIFY(screen.hasPendingEdits());
    QCOMPARE(allowedRows(QStringLiteral("a")), 0);  // pending until 保存
    QVERIFY(screen.save());
    QCOMPARE(allowedRows(QStringLiteral("a")), 14);
    // The join with caidanname checks that all 14 saved rows belong to modelid 5.
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM setright s JOIN caidanname m ON "
                                   "m.viewname = s.viewname WHERE s.username = :u AND "
                                   "s.wetheruse = 1 AND m.modelid = 5"),
                    QStringLiteral("a")),
             14);
    // Another tab shows the box as its rows are, without acting on them.
    screen.tabs()->setCurrentIndex(4);
    QVERIFY(!screen.selectAllBox()->isChecked());
    screen.tabs()->setCurrentIndex(5);
    QVERIFY(screen.selectAllBox()->isChecked());
    // A second click on tab 5 unticks those 14 rows, and the save brings the saved count back to
    // 0.
    screen.selectAllBox()->click();
    QVERIFY(screen.save());
    QCOMPARE(allowedRows(QStringLiteral("a")), 0);
}

void TestUserscreens::switchingUserAsksAboutPendingEdits_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes saves") << true;
    QTest::newRow("no drops") << false;
}

void TestUserscreens::switchingUserAsksAboutPendingEdits()
{
    QFETCH(bool, answer);
    Tsetrightfrm screen;
    selectUser(screen, QStringLiteral("a"));
    // One view ticked on tab 1 is a single pending edit, so saving it would give exactly 1 allowed
    // row.
    tick(screen, 1, QStringLiteral("订单录入"), true);
    QVERIFY(screen.hasPendingEdits());
    FakeMessages boxes;
    boxes.answers = {answer};
    // The switch asks once, naming the user whose edits are pending. Yes saves them and no drops
    // them. Either way the screen moves to b with nothing pending and goes back to tab 0.
    selectUser(screen, QStringLiteral("b"));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("是否保存对用户“a”的权限修改？")});
    QCOMPARE(screen.shownUser(), QStringLiteral("b"));
    QVERIFY(!screen.hasPendingEdits());
    QCOMPARE(allowedRows(QStringLiteral("a")), answer ? 1 : 0);
    QCOMPARE(screen.tabs()->currentIndex(), 0);
}

void TestUserscreens::clearingOwnRightsAsks_data()
{
    QTest::addColumn<bool>("secondAdmin");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("adminsAfter");
    const QString own = QStringLiteral(
        "你取消了自己的“权限管理”权限，下次登录后将不能再使用该功能。是否继续保存？");
    // adminsAfter counts users holding both admin rights. When admin keeps them and a has been
    // given them, the count is 2. Once admin gives up the rights-admin right, only a is left and
    // the count is 1.
    QTest::newRow("answered no") << true << false << QStringList{own} << 2;
    QTest::newRow("answered yes") << true << true << QStringList{own} << 1;
    // With no other admin, the first question is answered yes and the save is then refused with a
    // second message. admin keeps both rights, so the count stays 1.
    QTest::newRow("last admin")
        << false << true
        << QStringList{own, QStringLiteral("至少要保留一个拥有“权限管理”和“用户管理”权限的用户")}
        << 1;
}

void TestUserscreens::clearingOwnRightsAsks()
{
    QFETCH(bool, secondAdmin);
    QFETCH(bool, answer);
    QFETCH(QStringList, messages);
    QFETCH(int, adminsAfter);
    // Giving a both rights means admin is not the last user holding them.
    if (secondAdmin)
        procs::saveRights(Connection::main(), QStringLiteral("a"),
                          {{procs::kRightsAdmin, true}, {procs::kUsersAdmin, true}});
    Tsetrightfrm screen;
    selectUser(screen, QStringLiteral("admin"));
    // Unticking admin's own rights-admin right is what triggers the warning question on save.
    tick(screen, 0, procs::kRightsAdmin, false);
    FakeMessages boxes;
    boxes.answers = {answer};
    // The save succeeds only when the answer is yes and another admin remains.
    QCOMPARE(screen.save(), answer && secondAdmin);
    QCOMPARE(boxes.texts().size(), messages.size());
    // Only the start of each text is compared, so a box may carry more text after the expected
    // message.
    for (int i = 0; i < messages.size(); ++i) QVERIFY(boxes.texts()[i].startsWith(messages[i]));
    QCOMPARE(procs::adminCount(Connection::main()), adminsAfter);
    // A refused or declined save keeps the edits pending.
    QCOMPARE(screen.hasPendingEdits(), !(answer && secondAdmin));
}

void TestUserscreens::rightsApplyAtNextLogin()
{
    {
        // The rights screen is destroyed when this block ends, before the login starts.
        Tsetrightfrm screen;
        selectUser(screen, QStringLiteral("a"));
        tick(screen, 1, QStringLiteral("订单录入"), true);
        tick(screen, 0, QStringLiteral("员工管理"), true);
        QVERIFY(screen.save());
    }
    Tmainfrm main;
    Tloginfrm dialog(&main);
    dialog.show();
    dialog.userBox()->setEditText(QStringLiteral("a"));
    dialog.passwordEdit()->setText(QStringLiteral("pw"));
    // The login happens against a main form so that the form's menu entries can be checked for the
    // user who logs in.
    dialog.btnokClick();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(session::userName(), QStringLiteral("a"));
    const QStringList granted{QStringLiteral("订单录入"), QStringLiteral("员工管理")};
    // Each catalogue entry must be usable exactly when it was granted, and the entry name is shown
    // when a check fails.
    for (const CatalogueRow& row : menuCatalogue())
        QVERIFY2(main.isEntryUsable(row.viewname) == granted.contains(row.viewname),
                 qPrintable(row.viewname));
    // This entry is checked as well, since it was not granted.
    QVERIFY(!main.isEntryUsable(QStringLiteral("颜色资料")));
}

QTEST_MAIN(TestUserscreens)
#include "tst_userscreens.moc"
