// Users and their rights rows: added, deleted and renamed whole, the last administrator kept, and
// the rights rows of an older database settled when it is upgraded.

#include "common/connectionstring.h"
#include "common/db.h"
#include "common/menucatalog.h"
#include "common/password.h"
#include "server/schema.h"
#include "server/seed.h"
#include "server/userprocs.h"
#include "support/tablecontents.h"
#include "support/testdb.h"

#include <QTest>

#include <QThread>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

using db::Connection;
using db::Query;

namespace {

using Action = std::function<void(Connection&)>;

// Runs a single-value count query and returns it as a number; the user is bound only when the SQL
// holds the ":u" placeholder, so a query without it can be run with no bind at all.
qint64 count(const QString& sql, const QString& user = QString())
{
    Query q(sql);
    if (sql.contains(QLatin1String(":u"))) q.bind(QStringLiteral(":u"), user);
    return q.exec().scalar().toLongLong();
}

qint64 rightsRows(const QString& user)
{
    // Counts every rights row of the user, whatever its wetheruse value; the tests expect one row
    // per catalogue entry.
    return count(QStringLiteral("SELECT count(*) FROM setright WHERE username = :u"), user);
}

qint64 allowedRows(const QString& user)
{
    // Counts only the rows with wetheruse = 1, which are the entries the user is allowed to open.
    return count(
        QStringLiteral("SELECT count(*) FROM setright WHERE username = :u AND wetheruse = 1"),
        user);
}

bool userExists(const QString& user)
{
    // The table name is quoted because user is a reserved word in SQL; the result is true only for
    // exactly one matching row, so zero or duplicated rows both give false.
    return count(QStringLiteral("SELECT count(*) FROM \"user\" WHERE username = :u"), user) == 1;
}

qint64 catalogueSize()
{
    // The number of entries in menuCatalogue(), against which each user's rights row count is
    // compared.
    return static_cast<qint64>(menuCatalogue().size());
}

void setRight(const QString& user, const QString& viewname, int allowed)
{
    // Updates an existing row only: if the user has no row for that view, nothing is inserted and
    // the call has no effect.
    Query(
        QStringLiteral("UPDATE setright SET wetheruse = :w WHERE username = :u AND viewname = :v"))
        .bind(QStringLiteral(":w"), allowed)
        .bind(QStringLiteral(":u"), user)
        .bind(QStringLiteral(":v"), viewname)
        .exec();
}

void grantAdmin(const QString& user)
{
    // Both rights are set because the refusal message tied to administrators names both 权限管理 and
    // 用户管理; after this call adminCount includes the user.
    setRight(user, procs::kRightsAdmin, 1);
    setRight(user, procs::kUsersAdmin, 1);
}

QString refusal(const Action& action)
{
    try {
        // Runs the action on the main connection: returns an empty string when nothing is thrown,
        // the bare message for a Refused error, and the message prefixed with "error: " for any
        // other DbError, so an unexpected failure never matches an expected refusal text; other
        // exception types propagate.
        action(Connection::main());
    } catch (const db::DbError& e) {
        if (e.code() == db::ErrorCode::Refused) return QString::fromUtf8(e.what());
        return QStringLiteral("error: ") + QString::fromUtf8(e.what());
    }
    return QString();
}

QByteArray usersDigest()
{
    Connection& c = Connection::main();
    // Joins the digests of both tables, so a change in either the user rows or the rights rows
    // gives a different byte array.
    return tablecontents::digest(c, QStringLiteral("user")) +
           tablecontents::digest(c, QStringLiteral("setright"));
}

}  // namespace

class TestUserprocs : public QObject {
    Q_OBJECT
private slots:
    // Global data rows: every test function below is run once for each row added here.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void addUserStoresHashAndClosedRights();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void failedStatementRollsBack_data();
    void failedStatementRollsBack();
    void deleteAndRenameMoveEveryRow();
    void changePassword_data();
    void changePassword();
    void rightsOfBindsTheName();
    void saveRightsKeepsAnAdmin_data();
    void saveRightsKeepsAnAdmin();
    void twoAdminsCannotBothRemoveTheOther();
    void completeRightsFollowsTheRightsAdmin();
    void upgradeSettlesRightsRows();
};

void TestUserprocs::init()
{
    QString why;
    // With no test database at hand the test is skipped with the reason; otherwise each test
    // starts on a fresh database that holds only the seeded admin user.
    if (!testdb::available(&why)) QSKIP(qPrintable(why));
    testdb::openFresh();
}

void TestUserprocs::cleanup()
{
    // The statement hook is cleared so that an injected failure cannot reach the next test, even
    // when a check returned early.
    db::setStatementHook({});
    Connection::main().close();
}

void TestUserprocs::addUserStoresHashAndClosedRights()
{
    // The name is given with surrounding spaces; the query below finds it as 'a', so addUser trims
    // it.
    procs::addUser(Connection::main(), QStringLiteral(" a "), QStringLiteral("pw"));
    const QVariant stored =
        Query(QStringLiteral("SELECT password FROM \"user\" WHERE username = 'a'")).exec().scalar();
    QVERIFY(stored.isValid());
    QVERIFY(stored.toString() != QStringLiteral("pw"));
    QVERIFY(verifyPassword(stored.toString(), QStringLiteral("pw")));
    // One row per catalogue entry, none allowed, and the distinct count equal to the catalogue
    // size shows no view appears twice.
    QCOMPARE(rightsRows(QStringLiteral("a")), catalogueSize());
    QCOMPARE(allowedRows(QStringLiteral("a")), 0);
    QCOMPARE(count(QStringLiteral("SELECT count(DISTINCT viewname) FROM setright WHERE username = "
                                  ":u"),
                   QStringLiteral("a")),
             catalogueSize());
    // The fresh database already holds "admin"; userNames returns the names in this order.
    QCOMPARE(procs::userNames(Connection::main()), (QStringList{"a", "admin"}));
}

void TestUserprocs::refusalsChangeNothing_data()
{
    // Each row is an action that must be refused with exactly the given message and must leave
    // both tables as they were.
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("message");
    const QString taken = QStringLiteral("该用户名称已存在，请换一个名称");
    const QString lastAdmin = QStringLiteral("至少要保留一个拥有“权限管理”和“用户管理”权限的用户");
    // The factories capture names by value, so the actions still hold them when run after this
    // function has returned.
    auto add = [](const QString& name) {
        return Action([name](Connection& c) { procs::addUser(c, name, QStringLiteral("x")); });
    };
    auto del = [](const QString& name, const QString& current) {
        return Action([=](Connection& c) { procs::deleteUser(c, name, current); });
    };
    auto rename = [](const QString& from, const QString& to, const QString& current) {
        return Action([=](Connection& c) { procs::renameUser(c, from, to, current); });
    };
    QTest::newRow("add taken") << add("a") << taken;
    // Spaces are trimmed before the uniqueness check, so " a " collides with the existing "a".
    QTest::newRow("add taken, spaces") << add(" a ") << taken;
    QTest::newRow("add empty") << add("  ") << QStringLiteral("请输入用户名称");
    // 51 characters, one more than the 50 allowed.
    QTest::newRow("add too long") << add(QString(51, QLatin1Char('n')))
                                  << QStringLiteral("用户名称不能超过50个字符");
    // The catalogue is emptied inside the action itself, so the call under test finds it empty.
    QTest::newRow("add, no catalogue") << Action([](Connection& c) {
        Query(QStringLiteral("DELETE FROM caidanname"), c).exec();
        procs::addUser(c, QStringLiteral("c"), QStringLiteral("x"));
    }) << QStringLiteral("菜单目录为空，不能添加用户");
    // An empty name and an unknown name give the same message.
    QTest::newRow("delete nothing") << del("", "b") << QStringLiteral("请选种你要删除的用户名称");
    QTest::newRow("delete unknown") << del("zz", "b") << QStringLiteral("请选种你要删除的用户名称");
    QTest::newRow("delete self") << del("b", "b") << QStringLiteral("不能删除当前登录的用户");
    // The current user is "b", so only the last-administrator rule can refuse this.
    QTest::newRow("delete last admin") << del("admin", "b") << lastAdmin;
    QTest::newRow("rename to empty") << rename("a", " ", "admin") << QStringLiteral("请填写新名称");
    QTest::newRow("rename unknown")
        << rename("zz", "y", "admin") << QStringLiteral("请选择要修改的用户");
    // Renaming onto an existing name gives the same message as adding one.
    QTest::newRow("rename to taken") << rename("a", "admin", "b") << taken;
    QTest::newRow("rename self") << rename("admin", "y", "admin")
                                 << QStringLiteral("不能修改当前登录用户的名称");
    QTest::newRow("save clearing the last admin") << Action([](Connection& c) {
        // Clearing 用户管理 alone from the only administrator is enough to be refused.
        procs::saveRights(c, QStringLiteral("admin"), {{procs::kUsersAdmin, false}});
    }) << lastAdmin;
}

void TestUserprocs::refusalsChangeNothing()
{
    QFETCH(Action, action);
    QFETCH(QString, message);
    Connection& c = Connection::main();
    // Users "a" and "b" exist in every row, so the taken-name, delete and rename rows have targets
    // besides "admin".
    procs::addUser(c, QStringLiteral("a"), QStringLiteral("pw"));
    procs::addUser(c, QStringLiteral("b"), QStringLiteral("pw"));
    const QByteArray before = usersDigest();
    QCOMPARE(refusal(action), message);
    // Statements of the refused call may have run; the rollback undid them.
    Query(QStringLiteral("DELETE FROM caidanname"), c).exec();
    // The catalogue is rebuilt in every row, including the one whose action emptied it, before the
    // user and rights tables are compared with the state before the call.
    seed::syncMenuCatalogue(c);
    QCOMPARE(usersDigest(), before);
}

void TestUserprocs::failedStatementRollsBack_data()
{
    QTest::addColumn<Action>("action");
    // failAt is the start of the statement at which the injected failure is thrown.
    QTest::addColumn<QString>("failAt");
    QTest::newRow("add") << Action([](Connection& c) {
        procs::addUser(c, QStringLiteral("n"), QStringLiteral("x"));
    }) << QStringLiteral("INSERT INTO setright");
    QTest::newRow("delete") << Action([](Connection& c) {
        procs::deleteUser(c, QStringLiteral("a"), QStringLiteral("admin"));
    }) << QStringLiteral("DELETE FROM setright");
    QTest::newRow("rename") << Action([](Connection& c) {
        procs::renameUser(c, QStringLiteral("a"), QStringLiteral("n"), QStringLiteral("admin"));
    }) << QStringLiteral("UPDATE setright");
    QTest::newRow("password") << Action([](Connection& c) {
        procs::changePassword(c, QStringLiteral("a"), QStringLiteral("pw"), QStringLiteral("n"));
    }) << QStringLiteral("UPDATE \"user\" SET password");
    QTest::newRow("save rights") << Action([](Connection& c) {
        procs::saveRights(c, QStringLiteral("a"), {{procs::kRightsAdmin, true}});
    }) << QStringLiteral("SELECT count(*) FROM \"user\" u WHERE NOT EXISTS");
}

void TestUserprocs::failedStatementRollsBack()
{
    QFETCH(Action, action);
    QFETCH(QString, failAt);
    procs::addUser(Connection::main(), QStringLiteral("a"), QStringLiteral("pw"));
    const QByteArray before = usersDigest();
    // Counts the statements that match failAt; the hook receives the SQL of each statement, and a
    // DbError thrown from it makes that statement fail.
    int seen = 0;
    db::setStatementHook([&](const QString& sql) {
        // saveRights counts the administrators before and after its write: fail the second.
        if (sql.startsWith(failAt) &&
            ++seen == (failAt.startsWith(QLatin1String("SELECT")) ? 2 : 1))
            throw db::DbError(QStringLiteral("injected"));
    });
    // The injected error must reach the caller rather than be swallowed by the procedure.
    QVERIFY_THROWS_EXCEPTION(db::DbError, action(Connection::main()));
    // Cleared before the checks, since usersDigest runs statements of its own that would otherwise
    // pass through the hook.
    db::setStatementHook({});
    // Shows the failing statement was reached, so the unchanged tables come from the rollback and
    // not from the call stopping before any write.
    QVERIFY(seen > 0);
    QCOMPARE(usersDigest(), before);
}

void TestUserprocs::deleteAndRenameMoveEveryRow()
{
    Connection& c = Connection::main();
    procs::addUser(c, QStringLiteral("a"), QStringLiteral("pw"));
    // One right is allowed before the rename, so the check on "b" proves the wetheruse values
    // moved with the rows, not just the row count.
    setRight(QStringLiteral("a"), QStringLiteral("订单录入"), 1);
    // The new name " b " is stored trimmed, as the checks on "b" below show.
    procs::renameUser(c, QStringLiteral("a"), QStringLiteral(" b "), QStringLiteral("admin"));
    QVERIFY(!userExists(QStringLiteral("a")));
    QVERIFY(userExists(QStringLiteral("b")));
    QCOMPARE(rightsRows(QStringLiteral("a")), 0);
    QCOMPARE(rightsRows(QStringLiteral("b")), catalogueSize());
    QCOMPARE(allowedRows(QStringLiteral("b")), 1);
    // Deleting the user removes all of its rights rows as well as the user row.
    procs::deleteUser(c, QStringLiteral("b"), QStringLiteral("admin"));
    QVERIFY(!userExists(QStringLiteral("b")));
    QCOMPARE(rightsRows(QStringLiteral("b")), 0);
    QCOMPARE(procs::userNames(c), QStringList{QStringLiteral("admin")});
}

void TestUserprocs::changePassword_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<int>("result");
    // An empty name and an unknown name both give UnknownUser.
    QTest::newRow("no user") << ""
                             << "pw" << int(procs::PasswordChange::UnknownUser);
    QTest::newRow("unknown user") << "zz"
                                  << "pw" << int(procs::PasswordChange::UnknownUser);
    QTest::newRow("wrong old") << "a"
                               << "px" << int(procs::PasswordChange::WrongPassword);
    QTest::newRow("right old") << "a"
                               << "pw" << int(procs::PasswordChange::Done);
}

void TestUserprocs::changePassword()
{
    QFETCH(QString, name);
    QFETCH(QString, oldPassword);
    QFETCH(int, result);
    procs::addUser(Connection::main(), QStringLiteral("a"), QStringLiteral("pw"));
    // Taken after "a" exists, so a refused change must leave everything exactly as it was then.
    const QByteArray before = usersDigest();
    QCOMPARE(
        int(procs::changePassword(Connection::main(), name, oldPassword, QStringLiteral("new"))),
        result);
    const QString stored =
        Query(QStringLiteral("SELECT password FROM \"user\" WHERE username = 'a'"))
            .exec()
            .scalar()
            .toString();
    // Any result other than Done must leave both tables unchanged, including the stored hash.
    if (result != int(procs::PasswordChange::Done)) {
        QCOMPARE(usersDigest(), before);
        return;
    }
    QVERIFY(verifyPassword(stored, QStringLiteral("new")));
    // The old password no longer verifies against the new hash.
    QVERIFY(!verifyPassword(stored, QStringLiteral("pw")));
}

void TestUserprocs::rightsOfBindsTheName()
{
    Connection& c = Connection::main();
    // The name holds a single quote, which breaks SQL built by pasting the name into the text;
    // these calls succeed only if the name is bound.
    const QString name = QStringLiteral("a'b");
    procs::addUser(c, name, QStringLiteral("pw"));
    QList<QString> expected;
    // The viewnames of the modelid 5 entries, in catalogue order; rightsOf must return them in the
    // same order.
    for (const CatalogueRow& row : menuCatalogue())
        if (row.modelid == 5) expected << row.viewname;
    // Pinned to 14 so that a changed catalogue shows up here and not as a confusing mismatch
    // below.
    QCOMPARE(expected.size(), 14);
    const QList<procs::MenuRight> rights = procs::rightsOf(c, name, 5);
    QCOMPARE(rights.size(), expected.size());
    for (qsizetype i = 0; i < rights.size(); ++i) {
        QCOMPARE(rights[i].viewname, expected[i]);
        QVERIFY(!rights[i].allowed);
    }
    // Only the entry at index 2 is changed; every other row of the user is left as it was.
    procs::saveRights(c, name, {{expected[2], true}});
    QVERIFY(procs::rightsOf(c, name, 5)[2].allowed);
    QCOMPARE(allowedRows(name), 1);
    // The row count is unchanged, so saveRights updated the existing row rather than inserting
    // one.
    QCOMPARE(rightsRows(name), catalogueSize());
}

void TestUserprocs::saveRightsKeepsAnAdmin_data()
{
    QTest::addColumn<bool>("secondAdmin");
    QTest::addColumn<QString>("message");
    // With admin as the only administrator, dropping 权限管理 is refused; with "a" granted both rights
    // too, the same save goes through.
    QTest::newRow("only admin") << false
                                << QStringLiteral(
                                       "至少要保留一个拥有“权限管理”和“用户管理”权限的用户");
    QTest::newRow("second admin") << true << QString();
}

void TestUserprocs::saveRightsKeepsAnAdmin()
{
    QFETCH(bool, secondAdmin);
    QFETCH(QString, message);
    Connection& c = Connection::main();
    procs::addUser(c, QStringLiteral("a"), QStringLiteral("pw"));
    if (secondAdmin) grantAdmin(QStringLiteral("a"));
    // The seeded admin counts as one administrator; grantAdmin makes "a" a second.
    QCOMPARE(procs::adminCount(c), secondAdmin ? 2 : 1);
    QCOMPARE(refusal([](Connection& c) {
                 procs::saveRights(c, QStringLiteral("admin"), {{procs::kRightsAdmin, false}});
             }),
             message);
    // One either way: the refused save left admin as the only one, the accepted save left only
    // "a".
    QCOMPARE(procs::adminCount(c), 1);
    // The admin's rights rows still exist after its rights were changed or refused.
    QCOMPARE(procs::rightsOf(c, QStringLiteral("admin"), 0).isEmpty(), false);
    // The one left may not be removed either.
    QCOMPARE(refusal([secondAdmin](Connection& c) {
                 // The remaining administrator is "a" after the accepted save and "admin" after
                 // the refused one; the current user "nobody" keeps the self-delete check from
                 // answering first.
                 procs::deleteUser(c, secondAdmin ? QStringLiteral("a") : QStringLiteral("admin"),
                                   QStringLiteral("nobody"));
             }),
             QStringLiteral("至少要保留一个拥有“权限管理”和“用户管理”权限的用户"));
}

// Each of two administrators, at two workstations at once, takes the other's 权限管理: one save
// goes through, the other finds no administrator would be left.
void TestUserprocs::twoAdminsCannotBothRemoveTheOther()
{
    Connection& main = Connection::main();
    // The fresh database's connection string is parsed once; both stations and the main connection
    // open with these settings.
    const db::ConnectionSettings settings =
        *db::parseConnectionString(testdb::freshDatabase(), QString()).settings;
    QString error;
    QVERIFY2(main.open(settings, &error), qPrintable(error));
    procs::addUser(main, QStringLiteral("a"), QStringLiteral("pw"));
    grantAdmin(QStringLiteral("a"));
    QCOMPARE(procs::adminCount(main), 2);
    // Main is closed while the stations run and reopened only to check the result.
    main.close();

    // Each station, about to commit its change, waits (a while at most) for the other to get
    // there too. Were the two not made to queue, each would have found an administrator left
    // (the other one, not yet changed) and both would save.
    std::atomic<int> arrived{0};
    // One hook serves both station threads, so the arrival counter is atomic.
    db::setStatementHook([&](const QString& sql) {
        if (sql != QLatin1String("COMMIT")) return;
        ++arrived;
        // 150 waits of 10 ms bound the delay at about 1.5 s, so a station that never reaches
        // COMMIT holds the other back at most that long.
        for (int waited = 0; arrived < 2 && waited < 150; ++waited) QThread::msleep(10);
    });
    QStringList outcomes;
    // Both threads append to outcomes, so every append is made under this mutex.
    std::mutex guard;
    auto station = [&](const QString& self, const QString& other) {
        // Each station has its own named connection, and so its own transaction.
        Connection c(QStringLiteral("station-") + self);
        QString error;
        QString outcome;
        // The outcome is the open error, the text of a DbError thrown by saveRights, or "saved".
        if (!c.open(settings, &error)) {
            outcome = error;
        } else {
            try {
                procs::saveRights(c, other, {{procs::kRightsAdmin, false}});
                outcome = QStringLiteral("saved");
            } catch (const db::DbError& e) {
                outcome = QString::fromUtf8(e.what());
            }
        }
        std::lock_guard lock(guard);
        outcomes << outcome;
    };
    // Admin takes 权限管理 from "a" while "a" takes it from admin.
    std::thread first(station, QStringLiteral("admin"), QStringLiteral("a"));
    std::thread second(station, QStringLiteral("a"), QStringLiteral("admin"));
    first.join();
    second.join();
    db::setStatementHook({});
    // Sorted so the result does not depend on which thread finished first; "saved" sorts before
    // the Chinese message.
    outcomes.sort();
    QCOMPARE(outcomes,
             (QStringList{QStringLiteral("saved"),
                          QStringLiteral("至少要保留一个拥有“权限管理”和“用户管理”权限的用户")}));
    QVERIFY2(main.open(settings, &error), qPrintable(error));
    // Exactly one administrator survives.
    QCOMPARE(procs::adminCount(main), 1);
}

void TestUserprocs::completeRightsFollowsTheRightsAdmin()
{
    Connection& c = Connection::main();
    procs::addUser(c, QStringLiteral("a"), QStringLiteral("pw"));
    // A catalogue entry no user has a rights row for yet.
    const QString entry = QStringLiteral("新的菜单项");
    Query(QStringLiteral("INSERT INTO caidanname(modelid, viewname) VALUES(8, :v)"))
        .bind(QStringLiteral(":v"), entry)
        .exec();
    // completeRights adds the missing row for every user, allowed for admin and closed for "a", as
    // the loop checks.
    procs::completeRights(c);
    const QString sql = QStringLiteral(
        "SELECT wetheruse FROM setright WHERE username = :u AND "
        "viewname = :v");
    for (const auto& [user, allowed] :
         {std::pair{QStringLiteral("admin"), 1}, std::pair{QStringLiteral("a"), 0}}) {
        QCOMPARE(Query(sql)
                     .bind(QStringLiteral(":u"), user)
                     .bind(QStringLiteral(":v"), entry)
                     .exec()
                     .scalar()
                     .toInt(),
                 allowed);
        // menuCatalogue() does not include the row inserted above, hence the added one.
        QCOMPARE(rightsRows(user), catalogueSize() + 1);
    }
    // A second run adds no rows: each user already has one row per entry.
    procs::completeRights(c);
    QCOMPARE(rightsRows(QStringLiteral("a")), catalogueSize() + 1);
}

// A version 13 database: P holds three rights rows (one doubled, not allowed then allowed), the
// deleted user Q left two rows behind, and R has none at all.
void TestUserprocs::upgradeSettlesRightsRows()
{
    Connection& c = Connection::main();
    // Main is reopened on an empty database so the old schema can be built from nothing.
    c.close();
    const auto parsed = db::parseConnectionString(testdb::freshEmptyDatabase(), QString());
    QString error;
    QVERIFY2(c.open(*parsed.settings, &error, true), qPrintable(error));
    // Builds the schema only as far as version 13, the older layout the rows below are written
    // into.
    schema::upgrade(c, 13);
    seed::syncMenuCatalogue(c);
    const auto catalogue = menuCatalogue();
    // Only P and R are added as users; Q exists only through its rights rows.
    for (const QString& user : {QStringLiteral("P"), QStringLiteral("R")})
        Query(QStringLiteral("INSERT INTO \"user\"(username, password) VALUES(:u, 'pw')"))
            .bind(QStringLiteral(":u"), user)
            .exec();
    // P holds catalogue[0] closed, catalogue[1] twice (closed, then allowed) and catalogue[2]
    // closed; Q's two rows belong to no user.
    const QList<std::tuple<QString, QString, int>> rows{
        {"P", catalogue[0].viewname, 0}, {"P", catalogue[1].viewname, 0},
        {"P", catalogue[1].viewname, 1}, {"P", catalogue[2].viewname, 0},
        {"Q", catalogue[0].viewname, 1}, {"Q", catalogue[3].viewname, 0}};
    for (const auto& [user, view, allowed] : rows)
        Query(QStringLiteral(
                  "INSERT INTO setright(username, viewname, wetheruse) VALUES(:u, :v, :w)"))
            .bind(QStringLiteral(":u"), user)
            .bind(QStringLiteral(":v"), view)
            .bind(QStringLiteral(":w"), allowed)
            .exec();

    // The full upgrade returns one description for each change it made to the rows.
    const QStringList changes = schema::upgrade(c);
    QCOMPARE(schema::storedVersion(c), schema::currentVersion());
    const qint64 n = catalogueSize();
    QVERIFY2(changes.contains(QStringLiteral("删除了已不存在的用户“Q”的权限记录 2 条")),
             qPrintable(changes.join('\n')));
    QVERIFY(changes.contains(
        QStringLiteral("用户“P”的“%1”权限有重复记录，已合并为允许").arg(catalogue[1].viewname)));
    // P held three distinct entries, so n - 3 rows are added, each allowed.
    QVERIFY(changes.contains(
        QStringLiteral("为用户“P”补齐了 %1 条权限记录（均为允许，与原来登录时相同）").arg(n - 3)));
    QVERIFY(changes.contains(
        QStringLiteral("为用户“R”补齐了 %1 条权限记录（均为允许，与原来登录时相同）").arg(n)));
    QCOMPARE(rightsRows(QStringLiteral("Q")), 0);
    QCOMPARE(rightsRows(QStringLiteral("P")), n);
    // Worked: catalogue[0] and catalogue[2] stay closed, catalogue[1] merges to allowed, and the n
    // - 3 added rows are allowed, giving 1 + (n - 3) = n - 2.
    QCOMPARE(allowedRows(QStringLiteral("P")), n - 2);
    QCOMPARE(rightsRows(QStringLiteral("R")), n);
    // R had no rows, so all n are added and all are allowed.
    QCOMPARE(allowedRows(QStringLiteral("R")), n);
    // Indexes 0 to 2 are compared with the states written for catalogue[0] to catalogue[2] above.
    const QList<procs::MenuRight> first = procs::rightsOf(c, QStringLiteral("P"), 0);
    QVERIFY(!first[0].allowed);
    QVERIFY(first[1].allowed);
    QVERIFY(!first[2].allowed);
    // The rows are single now: a second one is refused by the database.
    QVERIFY_THROWS_EXCEPTION(
        db::DbError, Query(QStringLiteral("INSERT INTO setright(username, viewname, wetheruse) "
                                          "VALUES('R', :v, 1)"))
                         .bind(QStringLiteral(":v"), catalogue[0].viewname)
                         .exec());
}

// Expands to the main() that runs the test object.
QTEST_MAIN(TestUserprocs)
#include "tst_userprocs.moc"
