#include "server/progressprocs.h"

#include "common/db.h"

namespace procs {

QList<ProcessProgress> productionProgress(db::Connection&, const QString&)
{
    return {};
}

QList<ProcessRecord> processRecords(db::Connection&, const QString&, int, int, const QString&)
{
    return {};
}

ResultTable progressByDepartment(db::Connection&, const QString&)
{
    return {};
}

Stage processStage(const QString&)
{
    return Stage::Sewing;
}

QList<OrderStages> sp_type(db::Connection&, const QDateTime&, const QDateTime&)
{
    return {};
}

ResultTable sp_sematj(db::Connection&, const QString&, const QString&, int)
{
    return {};
}

QList<ColourSizePieces> finishedByColourSize(db::Connection&, const QString&, std::optional<int>)
{
    return {};
}

}  // namespace procs
