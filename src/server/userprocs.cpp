/*
 * Carries out the user and rights procedures on a db::Connection. Each writing procedure checks
 * its input, opens a transaction and takes the rights lock through lockRights, then changes the
 * user and setright tables together and commits only when every check has passed. A refusal is
 * thrown as a db::DbError carrying ErrorCode::Refused and a text for the user. Rights follow one
 * rule throughout: a setright row with wetheruse 0 forbids a screen, and a missing row allows it.
 * adminCount carries the rule that at least one user keeps both administration rights, and
 * deleteUser and saveRights compare it before and after their writes.
 */
#include "server/userprocs.h"

#include "common/db.h"
#include "common/menucatalog.h"
#include "common/password.h"

#include <QHash>

#include <algorithm>

namespace procs {

namespace {

// Builds the error that every refusal here is thrown as: the given text with ErrorCode::Refused.
db::DbError refused(const QString& text)
{
    return db::DbError(text, db::ErrorCode::Refused);
}

const QString kLastAdmin = QStringLiteral("至少要保留一个拥有“权限管理”和“用户管理”权限的用户");
const QString kNameTaken = QStringLiteral("该用户名称已存在，请换一个名称");
// Equal to the setMaxLength(50) of the name box on 添加用户.
constexpr int kMaxNameLength = 50;

// Every write to users or rights starts here. On PostgreSQL two administrators changing rights at
// once are made to queue, so both cannot pass the check that an administrator is left; SQLite's
// write transaction already lets one writer in at a time.
void lockRights(db::Connection& c)
{
    // The lock holds until the transaction ends, so callers take it after opening their
    // db::Transaction; a second caller's LOCK waits here until the first commits or rolls back.
    if (!c.dialect().isSQLite())
        c.execute(QStringLiteral("LOCK TABLE setright IN SHARE ROW EXCLUSIVE MODE"));
}

// Goes by whether scalar() gives a valid value, that is, whether any row for the name came back.
bool userExists(db::Connection& c, const QString& name)
{
    return db::Query(QStringLiteral("SELECT 1 FROM \"user\" WHERE username = :u"), c)
        .bind(QStringLiteral(":u"), name)
        .exec()
        .scalar()
        .isValid();
}

// Trims the typed name, then refuses it with the caller's text when it is empty, or when it is
// longer than 50 characters after trimming; for example "  li  " comes back as "li".
QString checkedName(const QString& typed, const QString& emptyText)
{
    const QString name = typed.trimmed();
    if (name.isEmpty()) throw refused(emptyText);
    if (name.size() > kMaxNameLength) throw refused(QStringLiteral("用户名称不能超过50个字符"));
    return name;
}

}  // namespace

QStringList userNames(db::Connection& c)
{
    QStringList names;
    db::Query q(QStringLiteral("SELECT username FROM \"user\" ORDER BY username"), c);
    q.exec();
    while (q.next()) names << q.value(0).toString();
    // The engines collate differently; the list reads the same on both.
    std::sort(names.begin(), names.end());
    return names;
}

void addUser(db::Connection& c, const QString& typedName, const QString& password)
{
    // The name is checked before the transaction opens, so a bad name never takes the lock.
    const QString name = checkedName(typedName, QStringLiteral("请输入用户名称"));
    db::Transaction tx(c);
    lockRights(c);
    // Counted inside the lock, so the row-count check below compares against the same catalogue
    // that the insert reads.
    const int catalogue =
        db::Query(QStringLiteral("SELECT count(*) FROM caidanname"), c).exec().scalar().toInt();
    // A user without rights rows would be allowed everything at login.
    if (catalogue == 0) throw refused(QStringLiteral("菜单目录为空，不能添加用户"));
    // ON CONFLICT DO NOTHING turns a duplicate name into zero affected rows instead of an error,
    // and the next line reads that as the name being taken.
    db::Query add(QStringLiteral("INSERT INTO \"user\"(username, password) VALUES(:a, :b) "
                                 "ON CONFLICT (username) DO NOTHING"),
                  c);
    add.bind(QStringLiteral(":a"), name).bind(QStringLiteral(":b"), hashPassword(password)).exec();
    if (add.rowsAffected() != 1) throw refused(kNameTaken);
    // Adds one row per catalogue entry, each with wetheruse 0, so the new user starts with every
    // screen forbidden.
    db::Query rights(QStringLiteral("INSERT INTO setright(username, viewname, wetheruse) "
                                    "SELECT :u, viewname, 0 FROM caidanname"),
                     c);
    rights.bind(QStringLiteral(":u"), name).exec();
    // With a catalogue of 12 entries, anything other than 12 inserted rows throws a plain DbError
    // rather than a refusal, and the commit is never reached.
    if (rights.rowsAffected() != catalogue)
        throw db::DbError(QStringLiteral("用户“%1”的权限记录数（%2）与菜单目录（%3）不符")
                              .arg(name)
                              .arg(rights.rowsAffected())
                              .arg(catalogue));
    tx.commit();
}

void deleteUser(db::Connection& c, const QString& name, const QString& currentUser)
{
    const QString noUser = QStringLiteral("请选种你要删除的用户名称");
    if (name.isEmpty()) throw refused(noUser);
    db::Transaction tx(c);
    lockRights(c);
    // Checked after the lock, so a user deleted meanwhile by another workstation gets the same
    // refusal as an empty selection.
    if (!userExists(c, name)) throw refused(noUser);
    if (name == currentUser) throw refused(QStringLiteral("不能删除当前登录的用户"));
    // Counted before the deletes. If this was the last user holding both administration rights,
    // the count falls from 1 to 0 and the throw below leaves both deletes uncommitted; with 2
    // before and 1 after, the deletion stands.
    const int adminsBefore = adminCount(c);
    db::Query(QStringLiteral("DELETE FROM \"user\" WHERE username = :u"), c)
        .bind(QStringLiteral(":u"), name)
        .exec();
    // Removes the user's rights rows as well, so no setright rows outlive their user.
    db::Query(QStringLiteral("DELETE FROM setright WHERE username = :u"), c)
        .bind(QStringLiteral(":u"), name)
        .exec();
    if (adminsBefore > 0 && adminCount(c) == 0) throw refused(kLastAdmin);
    tx.commit();
}

void renameUser(db::Connection& c, const QString& oldName, const QString& typedNewName,
                const QString& currentUser)
{
    // Only the new name goes through checkedName; the old one comes from the list and is checked
    // against the table instead.
    const QString newName = checkedName(typedNewName, QStringLiteral("请填写新名称"));
    db::Transaction tx(c);
    lockRights(c);
    if (oldName.isEmpty() || !userExists(c, oldName))
        throw refused(QStringLiteral("请选择要修改的用户"));
    if (userExists(c, newName)) throw refused(kNameTaken);
    if (oldName == currentUser) throw refused(QStringLiteral("不能修改当前登录用户的名称"));
    // Both tables are renamed in the same transaction, so the user and their rights rows keep
    // matching names.
    for (const QString& table : {QStringLiteral("\"user\""), QStringLiteral("setright")})
        db::Query(QStringLiteral("UPDATE %1 SET username = :n WHERE username = :o").arg(table), c)
            .bind(QStringLiteral(":n"), newName)
            .bind(QStringLiteral(":o"), oldName)
            .exec();
    tx.commit();
}

PasswordChange changePassword(db::Connection& c, const QString& name, const QString& oldPassword,
                              const QString& newPassword)
{
    // Unlike the other writers, this takes no rights lock, since it touches only the password
    // column.
    if (name.isEmpty()) return PasswordChange::UnknownUser;
    db::Transaction tx(c);
    const QVariant stored =
        db::Query(QStringLiteral("SELECT password FROM \"user\" WHERE username = :u"), c)
            .bind(QStringLiteral(":u"), name)
            .exec()
            .scalar();
    if (!stored.isValid()) return PasswordChange::UnknownUser;
    // The stored value is a hash that verifyPassword checks the typed old password against; the
    // new password is hashed before it is written.
    if (!verifyPassword(stored.toString(), oldPassword)) return PasswordChange::WrongPassword;
    db::Query(QStringLiteral("UPDATE \"user\" SET password = :h WHERE username = :u"), c)
        .bind(QStringLiteral(":h"), hashPassword(newPassword))
        .bind(QStringLiteral(":u"), name)
        .exec();
    tx.commit();
    return PasswordChange::Done;
}

QList<MenuRight> rightsOf(db::Connection& c, const QString& name, int modelid)
{
    // Maps each viewname to its stored allowed flag for this user.
    QHash<QString, bool> stored;
    db::Query q(QStringLiteral("SELECT viewname, wetheruse FROM setright WHERE username = :u"), c);
    q.bind(QStringLiteral(":u"), name).exec();
    while (q.next()) stored.insert(q.value(0).toString(), q.value(1).toInt() != 0);
    QList<MenuRight> rights;
    // The result follows menuCatalogue() order and holds only the entries of the given modelid, so
    // entries the user has no row for still appear.
    for (const CatalogueRow& row : menuCatalogue()) {
        if (row.modelid != modelid) continue;
        // A missing row is allowed at login; shown the same.
        rights.append({row.viewname, stored.value(row.viewname, true)});
    }
    return rights;
}

void saveRights(db::Connection& c, const QString& name, const QList<MenuRight>& changed)
{
    db::Transaction tx(c);
    lockRights(c);
    if (name.isEmpty() || !userExists(c, name)) throw refused(QStringLiteral("请选择用户"));
    // With nothing to save, it returns after the checks without committing, and nothing has been
    // written.
    if (changed.isEmpty()) return;
    const int adminsBefore = adminCount(c);
    QStringList values;
    // One (?, ?, ?) group per change: two changes give "(?, ?, ?), (?, ?, ?)", which the add()
    // calls below fill in the same order, username, viewname, then 1 or 0.
    for (qsizetype i = 0; i < changed.size(); ++i) values << QStringLiteral("(?, ?, ?)");
    // The upsert updates existing rows and inserts missing ones, so a right can be saved whether
    // or not the user already had a row for it.
    db::Query q(QStringLiteral("INSERT INTO setright(username, viewname, wetheruse) VALUES %1 "
                               "ON CONFLICT (username, viewname) DO UPDATE SET wetheruse = "
                               "excluded.wetheruse")
                    .arg(values.join(QStringLiteral(", "))),
                c);
    for (const MenuRight& r : changed) q.add(name).add(r.viewname).add(r.allowed ? 1 : 0);
    q.exec();
    // Taking either administration right from the only user who holds both throws here, before the
    // commit.
    if (adminsBefore > 0 && adminCount(c) == 0) throw refused(kLastAdmin);
    tx.commit();
}

// A user with 权限管理 set to 0 and 用户管理 set to 1 is not counted; a user with no row for either of
// them is counted.
int adminCount(db::Connection& c)
{
    // A missing row means allowed, as at login.
    return db::Query(QStringLiteral("SELECT count(*) FROM \"user\" u WHERE NOT EXISTS (SELECT 1 "
                                    "FROM setright s WHERE s.username = u.username AND "
                                    "s.viewname IN (:r, :m) AND s.wetheruse = 0)"),
                     c)
        .bind(QStringLiteral(":r"), kRightsAdmin)
        .bind(QStringLiteral(":m"), kUsersAdmin)
        .exec()
        .scalar()
        .toInt();
}

// Entries a later version adds to the catalogue get a row for every user: allowed for those who
// administer rights (they would grant it to themselves anyway), not allowed for the others, so a
// new screen is never opened to everyone unasked.
void completeRights(db::Connection& c)
{
    // Every pair of user and catalogue entry without a row gets one. The CASE reads the user's own
    // 权限管理 row, so a user with no row for it counts as administering rights and gets 1.
    db::Transaction tx(c);
    db::Query(QStringLiteral("INSERT INTO setright(username, viewname, wetheruse) "
                             "SELECT u.username, m.viewname, CASE WHEN EXISTS (SELECT 1 FROM "
                             "setright r WHERE r.username = u.username AND r.viewname = :r AND "
                             "r.wetheruse = 0) THEN 0 ELSE 1 END FROM \"user\" u, caidanname m "
                             "WHERE NOT EXISTS (SELECT 1 FROM setright s WHERE s.username = "
                             "u.username AND s.viewname = m.viewname)"),
              c)
        .bind(QStringLiteral(":r"), kRightsAdmin)
        .exec();
    tx.commit();
}

}  // namespace procs
