#include "server/analysisprocs.h"

#include "common/db.h"

namespace procs {

namespace {

db::DbError notYet()
{
    return db::DbError(QStringLiteral("未实现"), db::ErrorCode::Refused);
}

}  // namespace

QList<OrderShipping> sp_zhdanfenxi(db::Connection&, const QDate&, const QDate&)
{
    throw notYet();
}

QList<OrderDue> SP_zhdantisheng(db::Connection&, const QDate&, const QDate&)
{
    throw notYet();
}

ResultTable sp_zhidanfx(db::Connection&, const QString&, int, const QString&)
{
    throw notYet();
}

QList<CustomerOrder> sp_customer(db::Connection&, const QString&, const QDate&, const QDate&)
{
    throw notYet();
}

QList<OrderOutput> sp_dayreport(db::Connection&, const QDate&)
{
    throw notYet();
}

QList<OrderOutput> sp_monthreport(db::Connection&, const QDate&, const QDate&)
{
    throw notYet();
}

QList<ProcessOutput> sp_makeiddetail(db::Connection&, int, const QString&, const QDate&,
                                     const QDate&)
{
    throw notYet();
}

QList<DayOutput> outputByDay(db::Connection&, const QDate&, const QDate&, const QStringList&)
{
    throw notYet();
}

QList<OrderTrack> SP_dingdancheck(db::Connection&, const QDate&)
{
    throw notYet();
}

QList<OrderCost> SP_dingdancb(db::Connection&)
{
    throw notYet();
}

}  // namespace procs
