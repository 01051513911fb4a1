#include "server/roomprocs.h"

#include "common/db.h"

namespace procs {

Money hourlyTotal(Money hours, Money price)
{
    return hours.rounded(kHourlyPlaces).times(price.rounded(kHourlyPlaces), kHourlyPlaces);
}

int insertgongsi(db::Connection& c, const QString& deptid, Money hours, Money price,
                 const QDateTime& date, const QString& beizhu)
{
    // Employees who have left (zaizhi = 1) keep their register entry and department name but
    // work no more hours: they get no row.
    db::Transaction tx(c);
    // Values in a select list need their types spelled out for PostgreSQL.
    db::Query q(c.dialect().ddl(QStringLiteral(
                    "INSERT INTO workertime(personnelid, personnelname, deptname, worktime, price, "
                    "total, sintime, servertime, beizhu) "
                    "SELECT p.personnelid, p.personnelname, p.deptname, CAST(:h AS {DECIMAL}), "
                    "CAST(:p AS {MONEY}), CAST(:t AS {MONEY}), CAST(:d AS {DATETIME}), "
                    "CAST(:now AS {DATETIME}), CAST(:b AS VARCHAR(50)) "
                    "FROM personnel p "
                    "WHERE p.deptname = (SELECT deptname FROM dept WHERE deptid = :dept) "
                    "AND p.zaizhi = 0")),
                c);
    q.bind(QStringLiteral(":h"), hours.rounded(kHourlyPlaces));
    q.bind(QStringLiteral(":p"), price.rounded(kHourlyPlaces));
    q.bind(QStringLiteral(":t"), hourlyTotal(hours, price));
    q.bind(QStringLiteral(":d"), date);
    q.bind(QStringLiteral(":now"), QDateTime::currentDateTime());
    q.bind(QStringLiteral(":b"), beizhu);
    q.bind(QStringLiteral(":dept"), deptid);
    q.exec();
    const int added = q.rowsAffected();
    tx.commit();
    return added;
}

}  // namespace procs
