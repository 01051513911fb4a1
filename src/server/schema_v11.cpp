// Version 11: the pay sheet. Its own amount for the late-night meal allowance (夜餐补贴, a
// built-in wage item from now on), the department an employee was paid in, and a mark on the
// rows corrected by hand, so computing the month again can say what it replaces. Pay sums read
// each employee's piece-rate records and hourly work from an index alone.

#include "common/db.h"
#include "server/schemasteps.h"

namespace schema::steps {

void v11(db::Connection& c)
{
    run(c, QStringLiteral("ALTER TABLE gongzibiao ADD COLUMN yecan NUMERIC(10,2)"));
    run(c, QStringLiteral("ALTER TABLE gongzibiao ADD COLUMN deptname VARCHAR(50)"));
    run(c, QStringLiteral("ALTER TABLE gongzibiao ADD COLUMN edited {BIT} NOT NULL DEFAULT 0"));

    // The allowance's built-in item. An own item of the same name stays as it was, with its
    // commission rules.
    db::Query(QStringLiteral("INSERT INTO gzlabel(labelname, typeid, beizhu, biao) VALUES(:n, '3', "
                             ":b, 1)"),
              c)
        .bind(QStringLiteral(":n"), QStringLiteral("夜餐补贴"))
        .bind(QStringLiteral(":b"), QStringLiteral("系统项目"))
        .exec();

    // The review reads by employee, day and bill as before; price and amount make the sums of a
    // month an index-only scan.
    run(c, QStringLiteral("DROP INDEX ix_countmakeid_person"));
    run(c, QStringLiteral("CREATE INDEX ix_countmakeid_person ON countmakeid(personnelid, "
                          "makedate, bill, price, amount)"));
    run(c, QStringLiteral("CREATE INDEX ix_workertime_person ON workertime(personnelid, sintime)"));

    // The check of piece work against attendance is open to those who may see the pay sheet
    // (users who already have a right for it keep theirs).
    db::Query(QStringLiteral("INSERT INTO setright(username, viewname, wetheruse) SELECT "
                             "s.username, :n, s.wetheruse FROM setright s WHERE s.viewname = :v "
                             "AND NOT EXISTS (SELECT 1 FROM setright r WHERE r.username = "
                             "s.username AND r.viewname = :n2)"),
              c)
        .bind(QStringLiteral(":n"), QStringLiteral("计件考勤核对"))
        .bind(QStringLiteral(":v"), QStringLiteral("员工工资报表"))
        .bind(QStringLiteral(":n2"), QStringLiteral("计件考勤核对"))
        .exec();
}

}  // namespace schema::steps
