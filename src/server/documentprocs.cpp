#include "server/documentprocs.h"

#include "common/db.h"

namespace procs {

namespace {

db::DbError notYet()
{
    return db::DbError(QStringLiteral("未实现"), db::ErrorCode::Refused);
}

}  // namespace

QString prefixOf(DocKind kind)
{
    switch (kind) {
        case DocKind::Outsource:
            return QStringLiteral("WF");
        case DocKind::Return:
            return QStringLiteral("FH");
        case DocKind::Shipment:
            return QStringLiteral("XS");
        case DocKind::Store:
            return QStringLiteral("ST");
    }
    return {};
}

QString headerTable(DocKind kind)
{
    switch (kind) {
        case DocKind::Outsource:
            return QStringLiteral("wfdan");
        case DocKind::Return:
            return QStringLiteral("wfbdan");
        case DocKind::Shipment:
            return QStringLiteral("salecloth");
        case DocKind::Store:
            return QStringLiteral("store");
    }
    return {};
}

StyleGrid styleGrid(db::Connection& c, const QVariant& kid)
{
    StyleGrid grid;
    if (kid.isNull() || kid.toString().trimmed().isEmpty()) return grid;
    db::Query name(QStringLiteral("SELECT kuangname FROM colortitle WHERE kid=:k"), c);
    name.bind(QStringLiteral(":k"), kid).exec();
    if (name.next()) grid.setName = name.value(0).toString();
    db::Query colours(
        QStringLiteral("SELECT colorname FROM vm_colorzu WHERE kid=:k ORDER BY sysid"), c);
    colours.bind(QStringLiteral(":k"), kid).exec();
    while (colours.next()) grid.colours << colours.value(0).toString();
    db::Query sizes(QStringLiteral("SELECT ma FROM vm_mazu WHERE kid=:k ORDER BY id"), c);
    sizes.bind(QStringLiteral(":k"), kid).exec();
    while (sizes.next()) grid.sizes << sizes.value(0).toString();
    return grid;
}

QString getNumbercode(db::Connection&, const QString&, const QDate&)
{
    throw notYet();
}

bool releaseNumber(db::Connection&, DocKind, const QString&)
{
    throw notYet();
}

QList<BreakdownCell> breakdown(db::Connection&, DocKind, const QString&)
{
    throw notYet();
}

qint64 saveBreakdown(db::Connection&, DocKind, const QString&, const QString&,
                     const QList<BreakdownCell>&)
{
    throw notYet();
}

void deleteBreakdown(db::Connection&, DocKind, const QString&)
{
    throw notYet();
}

void setApproved(db::Connection&, const QString&, bool)
{
    throw notYet();
}

}  // namespace procs
