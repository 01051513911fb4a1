/*
 * Lists what SP_zhdantisheng returns for the dates in the two period boxes; the first time the
 * screen is shown it runs the query by itself, and later showings leave the list alone.
 */
#include "production/dingdantisheng.h"

#include "common/db.h"
#include "server/analysisprocs.h"

#include <QDateEdit>
#include <QPushButton>

namespace production {

Tdingdantishengfrm::Tdingdantishengfrm(QWidget* parent)
    : AnalysisList(QStringLiteral("dingdantishengfrm"), QStringLiteral("定单提省"),
                   QStringLiteral("tempdingdantisheng"), parent)
{
    // The first caption is empty; the other two label the from and to boxes that fetch reads.
    setPeriod(QString(), QStringLiteral("统计开始"), QStringLiteral("结束时间"));
    setListColumns(
        {{QStringLiteral("makeid"), QStringLiteral("定单编号")},
         {QStringLiteral("makeidname"), QStringLiteral("定单名称")},
         {QStringLiteral("total"), QStringLiteral("落单数据"), ColumnKind::Count, true},
         {QStringLiteral("finsh"), QStringLiteral("已走货数量"), ColumnKind::Count, true},
         {QStringLiteral("makedate"), QStringLiteral("落单时间"), ColumnKind::Date},
         {QStringLiteral("saledate"), QStringLiteral("交货时间"), ColumnKind::Date}});
    button(Role::Query)->setText(QStringLiteral("查  询"));
}

void Tdingdantishengfrm::showEvent(QShowEvent* event)
{
    AnalysisList::showEvent(event);
    // shownOnce_ stops a screen that is hidden and shown again from querying again and losing what
    // the user last asked for.
    if (shownOnce_) return;
    shownOnce_ = true;
    query();
}

QList<QVariantList> Tdingdantishengfrm::fetch()
{
    QList<QVariantList> rows;
    for (const procs::OrderDue& o :
         procs::SP_zhdantisheng(db::Connection::main(), fromBox()->date(), toBox()->date()))
        rows << QVariantList{o.makeid, o.makeidname,     o.total,
                             o.finsh,  cell(o.makedate), cell(o.saledate)};
    return rows;
}

}  // namespace production
