/*
 * Fills a new database with its starting rows: the menu catalogue, an administrator user with
 * every right and the company particulars. The catalogue must be written before any user is added,
 * because a user's rights rows are copied from it; baseData keeps that order inside its own
 * transaction.
 */
#include "server/seed.h"

#include "common/db.h"
#include "common/menucatalog.h"
#include "common/password.h"
#include "server/userprocs.h"

namespace seed {

void syncMenuCatalogue(db::Connection& c)
{
    db::Transaction tx(c);
    // The table is emptied and written again whole, so entries dropped from menuCatalogue()
    // disappear and none are doubled.
    db::Query(QStringLiteral("DELETE FROM caidanname"), c).exec();
    for (const CatalogueRow& row : menuCatalogue())
        db::Query(QStringLiteral("INSERT INTO caidanname(modelid, viewname) VALUES(:m, :v)"), c)
            .bind(QStringLiteral(":m"), row.modelid)
            .bind(QStringLiteral(":v"), row.viewname)
            .exec();
    // Entries new to this catalogue get their rights rows for every user.
    procs::completeRights(c);
    tx.commit();
}

void addUser(db::Connection& c, const QString& name, const QString& password, bool allRights)
{
    db::Transaction tx(c);
    db::Query(QStringLiteral("INSERT INTO \"user\"(username, password) VALUES(:a, :b)"), c)
        .bind(QStringLiteral(":a"), name)
        .bind(QStringLiteral(":b"), hashPassword(password))
        .exec();
    // One rights row per catalogue entry, all granted or all refused by allRights; an empty
    // catalogue leaves the user with no rights rows.
    db::Query(QStringLiteral("INSERT INTO setright(username, viewname, wetheruse) "
                             "SELECT :u, viewname, :w FROM caidanname ORDER BY modelid"),
              c)
        .bind(QStringLiteral(":u"), name)
        .bind(QStringLiteral(":w"), allRights)
        .exec();
    tx.commit();
}

void baseData(db::Connection& c)
{
    db::Transaction tx(c);
    syncMenuCatalogue(c);
    addUser(c, QStringLiteral("admin"), QStringLiteral("admin"), true);
    db::Query(QStringLiteral("INSERT INTO sysInfo(company, setdate, huobin) VALUES(:c, 25, :h)"), c)
        .bind(QStringLiteral(":c"), QStringLiteral("Ventrel制衣厂"))
        .bind(QStringLiteral(":h"), QStringLiteral("人民币"))
        .exec();
    tx.commit();
}

}  // namespace seed
