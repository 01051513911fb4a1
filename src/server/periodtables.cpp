#include "server/periodtables.h"

#include <QHash>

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

QString rowsName(const QString& table)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("countmakeid"), QStringLiteral("计件记录")},
        {QStringLiteral("changmakeid"), QStringLiteral("计件修改记录")},
        {QStringLiteral("workertime"), QStringLiteral("时工工资记录")},
        {QStringLiteral("caichuang"), QStringLiteral("裁床板房计分")},
        {QStringLiteral("gongjiachuang"), QStringLiteral("裁床单")},
        {QStringLiteral("printout"), QStringLiteral("工菲")},
        {QStringLiteral("printmakeid"), QStringLiteral("扎号")},
        {QStringLiteral("work"), QStringLiteral("拉布记录")},
        {QStringLiteral("cutlot"), QStringLiteral("床次")},
        {QStringLiteral("kaoqinshuju"), QStringLiteral("刷卡记录")},
        {QStringLiteral("kqslot"), QStringLiteral("考勤结果")},
        {QStringLiteral("kqmatch"), QStringLiteral("考勤配对")},
    };
    return names.value(table, table);
}

}  // namespace periodtables
