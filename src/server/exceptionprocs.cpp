#include "server/exceptionprocs.h"

#include "common/db.h"

namespace procs {

QList<ExceptionRow> SP_jiaban(db::Connection&, int, const QString&, const QDateTime&,
                              const QDateTime&, const QDateTime&, const QString&, const QVariant&,
                              int)
{
    return {};
}

QList<ExceptionRow> SP_tinggong(db::Connection&, int, const QString&, const QDateTime&,
                                const QDateTime&, const QDateTime&, const QDateTime&,
                                const QString&, const QString&, const QVariant&)
{
    return {};
}

}  // namespace procs
