// Version 6: a time-clock card belongs to one employee, since punches are paid to the card's
// owner; two workstations registering the same card cannot both store it. Also the hourly-work
// records, which the hourly-work query of the personnel screens reads.

#include "common/db.h"
#include "server/schemasteps.h"

#include <vector>

namespace schema::steps {

namespace {

struct LostCard {
    int id;
    QString card;
    QString personnelid;
    QString name;
    QString keeperId;
    QString keeperName;
};

}  // namespace

// Before this version the register only warned about a card given to someone already, and two
// workstations could both store one, so an older database can hold a card number on several
// employees. The card stays with one of them: an employee in service before one who left (the
// punches of a card in use belong to whoever works with it now), and among those the most
// recently registered (a card handed on is entered on its new holder). The others' card number
// is cleared (NULL, as for an employee without a card) and reported, so that someone gives them
// their own cards. Empty card numbers are no cards and never clash.
void settleV6(db::Connection& c, QStringList& changes)
{
    std::vector<LostCard> lost;
    {
        db::Query q(
            QStringLiteral("SELECT p.id, p.kardNO, p.personnelid, p.personnelname, k.personnelid, "
                           "k.personnelname FROM personnel p, personnel k "
                           "WHERE p.kardNO IN (SELECT kardNO FROM personnel WHERE kardNO <> '' "
                           "GROUP BY kardNO HAVING count(*) > 1) "
                           "AND k.id = (SELECT h.id FROM personnel h WHERE h.kardNO = p.kardNO "
                           "ORDER BY CASE WHEN h.zaizhi = 0 THEN 0 ELSE 1 END, h.id DESC LIMIT 1) "
                           "AND p.id <> k.id ORDER BY p.kardNO, p.id"),
            c);
        q.exec();
        while (q.next())
            lost.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString().trimmed(), q.value(4).toString(),
                            q.value(5).toString().trimmed()});
    }
    for (const LostCard& l : lost) {
        db::Query(QStringLiteral("UPDATE personnel SET kardNO = NULL WHERE id = :id"), c)
            .bind(QStringLiteral(":id"), l.id)
            .exec();
        changes << QStringLiteral("IC卡号 %1 重复：已清空员工 %2 %3 的卡号，此卡保留给员工 %4 %5。")
                       .arg(l.card, l.personnelid, l.name, l.keeperId, l.keeperName);
    }
}

void v6(db::Connection& c)
{
    run(c, QStringLiteral("DROP INDEX ix_personnel_kardno"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_personnel_kardno ON personnel(kardNO) "
                          "WHERE kardNO IS NOT NULL AND kardNO <> ''"));
    run(c,
        QStringLiteral(
            "CREATE TABLE workertime (id {ID}, personnelid VARCHAR(30), personnelname VARCHAR(30), "
            "deptname VARCHAR(30), worktime {DECIMAL}, price {MONEY}, total {MONEY}, sintime "
            "{DATETIME}, "
            "servertime {DATETIME}, beizhu VARCHAR(50))"));
    run(c, QStringLiteral("CREATE INDEX ix_workertime_sintime ON workertime(sintime)"));
}

}  // namespace schema::steps
