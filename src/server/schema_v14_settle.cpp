// Settling before version 14: the rights rows of an older database made single and complete, so
// the unique key on (username, viewname) can be created.

#include "common/db.h"
#include "common/menucatalog.h"
#include "server/schemasteps.h"

#include <QSet>

#include <vector>

namespace schema::steps {

namespace {

struct Duplicate {
    QString username;
    QString viewname;
    int wetheruse;
};

}  // namespace

// Before this version nothing kept the rights rows single: a user deleted half-way left rows
// behind (a new user of that name would inherit them), and a right could be stored twice, of which
// the login took whichever came last. Orphan rows are deleted; a doubled right becomes one row
// that allows when any of them did, so no right is taken away silently; and the entries a user
// has no row for (which the login always allowed) get a row that allows, so the rights screen
// shows what the login gives.
void settleV14(db::Connection& c, QStringList& changes)
{
    QList<QPair<QString, int>> orphans;
    {
        db::Query q(QStringLiteral("SELECT s.username, count(*) FROM setright s WHERE NOT EXISTS "
                                   "(SELECT 1 FROM \"user\" u WHERE u.username = s.username) "
                                   "GROUP BY s.username ORDER BY s.username"),
                    c);
        q.exec();
        while (q.next()) orphans.append({q.value(0).toString(), q.value(1).toInt()});
    }
    for (const auto& [name, rows] : orphans) {
        db::Query(QStringLiteral("DELETE FROM setright WHERE username = :u"), c)
            .bind(QStringLiteral(":u"), name)
            .exec();
        changes << QStringLiteral("删除了已不存在的用户“%1”的权限记录 %2 条").arg(name).arg(rows);
    }

    std::vector<Duplicate> duplicates;
    {
        db::Query q(QStringLiteral("SELECT username, viewname, MAX(COALESCE(wetheruse, 1)) "
                                   "FROM setright GROUP BY username, viewname "
                                   "HAVING count(*) > 1 ORDER BY username, viewname"),
                    c);
        q.exec();
        while (q.next())
            duplicates.push_back(
                {q.value(0).toString(), q.value(1).toString(), q.value(2).toInt() != 0 ? 1 : 0});
    }
    for (const Duplicate& d : duplicates) {
        db::Query(QStringLiteral("DELETE FROM setright WHERE username = :u AND viewname = :v"), c)
            .bind(QStringLiteral(":u"), d.username)
            .bind(QStringLiteral(":v"), d.viewname)
            .exec();
        db::Query(QStringLiteral(
                      "INSERT INTO setright(username, viewname, wetheruse) VALUES(:u, :v, :w)"),
                  c)
            .bind(QStringLiteral(":u"), d.username)
            .bind(QStringLiteral(":v"), d.viewname)
            .bind(QStringLiteral(":w"), d.wetheruse)
            .exec();
        changes << QStringLiteral("用户“%1”的“%2”权限有重复记录，已合并为%3")
                       .arg(d.username, d.viewname,
                            d.wetheruse ? QStringLiteral("允许") : QStringLiteral("不允许"));
    }

    // The entries are the program's own catalogue, which is what the login governs (the stored
    // copy is rewritten from it only after the upgrade).
    QStringList users;
    {
        db::Query q(QStringLiteral("SELECT username FROM \"user\" ORDER BY username"), c);
        q.exec();
        while (q.next()) users << q.value(0).toString();
    }
    users.sort();
    const std::vector<CatalogueRow> catalogue = menuCatalogue();
    for (const QString& name : users) {
        QSet<QString> held;
        db::Query q(QStringLiteral("SELECT viewname FROM setright WHERE username = :u"), c);
        q.bind(QStringLiteral(":u"), name).exec();
        while (q.next()) held.insert(q.value(0).toString());
        QList<QVariantList> rows;
        for (const CatalogueRow& entry : catalogue) {
            if (held.contains(entry.viewname)) continue;
            held.insert(entry.viewname);
            rows.append({name, entry.viewname, 1});
        }
        if (rows.isEmpty()) continue;
        db::Query(QStringLiteral("INSERT INTO setright(username, viewname, wetheruse) "
                                 "VALUES(?, ?, ?)"),
                  c)
            .execEach(rows);
        changes << QStringLiteral("为用户“%1”补齐了 %2 条权限记录（均为允许，与原来登录时相同）")
                       .arg(name)
                       .arg(rows.size());
    }
}

}  // namespace schema::steps
