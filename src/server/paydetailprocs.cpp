#include "server/paydetailprocs.h"

#include "common/db.h"

namespace procs {

namespace {

[[noreturn]] void notYet()
{
    throw db::DbError(QStringLiteral("未实现"), db::ErrorCode::Refused);
}

}  // namespace

QList<PieceLine> gerengongzimingxi(db::Connection&, const QDate&, const QDate&, const QString&,
                                   std::optional<int>, std::optional<int>)
{
    notYet();
}

QList<PieceLine> personwage(db::Connection&, const QDate&, const QDate&, const QString&,
                            std::optional<int>, std::optional<int>)
{
    notYet();
}

QList<PieceLine> sp_fpdetail(db::Connection&, const QDate&, const QDate&, const QString&)
{
    notYet();
}

}  // namespace procs
