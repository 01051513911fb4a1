#include "server/periodtables.h"

namespace periodtables {

namespace {

PeriodTable byDate(const char* table, unsigned uses, const char* dateColumn, bool dateTime,
                   const char* key = "", QStringList naturalKeys = {})
{
    return {QString::fromLatin1(table),
            uses,
            QString::fromLatin1(dateColumn),
            dateTime,
            QString(),
            QString::fromLatin1(key),
            std::move(naturalKeys)};
}

// The rows of the lots made in the period, found through cutlot before cutlot itself goes.
PeriodTable ofLotsMade(const char* table)
{
    return {QString::fromLatin1(table),
            ClearTickets,
            QString(),
            true,
            QStringLiteral("(makeid, bed) IN (SELECT makeid, bed FROM cutlot "
                           "WHERE created >= :f AND created < :t)"),
            QString(),
            {}};
}

}  // namespace

const std::vector<PeriodTable>& all()
{
    static const std::vector<PeriodTable> list = {
        // Piece work: the records, and the correction log that travels with them.
        byDate("countmakeid", MonthBackup | ClearPieceWork, "makedate", false, "bill",
               {QStringLiteral("barcode")}),
        byDate("changmakeid", MonthBackup | ClearPieceWork, "makedate", false, "id"),
        // Hourly work and the cutting-room and sample-room work, paid with the piece work.
        byDate("workertime", MonthBackup, "sintime", true, "id"),
        byDate("caichuang", MonthBackup, "sintime", true, "id"),
        byDate("gongjiachuang", MonthBackup, "sintime", true, "id"),
        // Tickets: the coupons, bundles and lay records of the lots, then the lots.
        ofLotsMade("printout"),
        ofLotsMade("printmakeid"),
        ofLotsMade("work"),
        byDate("cutlot", ClearTickets, "created", true),
        // Attendance: the raw punches by time, the computed rows by day.
        byDate("kaoqinshuju", ClearAttendance, "kadateTime", true),
        byDate("kqslot", ClearAttendance, "pdate", false),
        byDate("kqmatch", ClearAttendance, "pdate", false),
    };
    return list;
}

std::vector<PeriodTable> forUse(Use use)
{
    std::vector<PeriodTable> tables;
    for (const PeriodTable& t : all())
        if (t.uses & use) tables.push_back(t);
    return tables;
}

QString twinOf(const PeriodTable& t)
{
    return QStringLiteral("bak_") + t.table;
}

QString periodCondition(const PeriodTable& t)
{
    if (!t.condition.isEmpty()) return t.condition;
    return QStringLiteral("%1 >= :f AND %1 < :t").arg(t.dateColumn);
}

}  // namespace periodtables
