// Scheduling a month: 1,000 employees of one department over a 31-day period from a month
// template, the way the department dialog's 确定 does it (the template into the list table, then
// Pro_paiban, in one transaction). Every measured run replaces a month already scheduled.

#include "benchmark.h"

#include "common/db.h"
#include "server/scheduleprocs.h"

#include <QSet>

namespace bench {

namespace {

constexpr int kEmployees = 1000;
const QString kDept = QStringLiteral("排班测试部");
const QDate kFirst(2026, 1, 1);
const QDate kLast(2026, 1, 31);

void scheduleMonth()
{
    db::Connection& c = db::Connection::main();
    db::Transaction tx(c);
    procs::fillScheduleList(c);
    const int written =
        procs::Pro_paiban(c, procs::OneDepartment, kDept, QString(), kFirst.startOfDay(),
                          kLast.startOfDay(), kLast.year(), kLast.month(), procs::Monthly);
    tx.commit();
    if (written != kEmployees * 31) qFatal("the schedule wrote %d rows", written);
}

// The department, its employees, three combinations and a template using them on every day.
void prepare(const Context& c)
{
    static QSet<QString> done;
    if (!db::TryConnect(c.connectionString, QString()))
        qFatal("cannot open the benchmark database");
    db::Connection& connection = db::Connection::main();
    procs::createScheduleWorkTables(connection);
    for (int day = 1; day <= procs::kTemplateDays; ++day)
        procs::setScheduleTemplateDay(connection, day, QStringLiteral("班次%1").arg(day % 3 + 1));
    if (done.contains(c.connectionString)) return;
    done.insert(c.connectionString);
    db::Transaction tx;
    db::Query(QStringLiteral("INSERT INTO dept(deptid, deptname) VALUES('PB', :d)"))
        .bind(QStringLiteral(":d"), kDept)
        .exec();
    db::Query(QStringLiteral("INSERT INTO zhtitle(zhname) VALUES('班次1'), ('班次2'), ('班次3')"))
        .exec();
    db::Query(QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                  "INSERT INTO personnel(personnelid, personnelname, deptid, deptname, zaizhi) "
                  "SELECT 'PB' || i, '员工' || i, 'PB', :d, 0 FROM n")
                  .arg(kEmployees))
        .bind(QStringLiteral(":d"), kDept)
        .exec();
    tx.commit();
    scheduleMonth();  // so that every measured run replaces a scheduled month
}

double scheduleMonth1000(const Context& c)
{
    prepare(c);
    const double ms = timeMs(scheduleMonth);
    db::Connection::main().close();
    return ms;
}

}  // namespace

void registerScheduleFigures()
{
    addFigure(
        {QStringLiteral("schedule_month_1000"), QStringLiteral("ms"), true, 9, scheduleMonth1000});
}

}  // namespace bench
