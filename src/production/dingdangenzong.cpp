/*
 * Lists every order with its tracking figures as SP_dingdancheck returns them, under a fixed set
 * of eleven columns; fetch builds each row in the order the constructor declares the columns, with
 * dates and money going through cell().
 */
#include "production/dingdangenzong.h"

#include "common/db.h"
#include "server/analysisprocs.h"

#include <QPushButton>

namespace production {

Tdingdangenzongfrm::Tdingdangenzongfrm(QWidget* parent)
    : AnalysisList(QStringLiteral("dingdangenzongfrm"), QStringLiteral("订单跟踪控制"),
                   QStringLiteral("tempdingdangenzong"), parent)
{
    // The quantity and money columns are marked as summed, which gives them footer totals.
    setListColumns(
        {{QStringLiteral("makeid"), QStringLiteral("制单号")},
         {QStringLiteral("kuangname"), QStringLiteral("款式名称")},
         {QStringLiteral("customer"), QStringLiteral("客户名称")},
         {QStringLiteral("makeiddate"), QStringLiteral("落单日期"), ColumnKind::Date},
         {QStringLiteral("enddate"), QStringLiteral("计划走货日期"), ColumnKind::Date},
         {QStringLiteral("makeidtotal"), QStringLiteral("订单数量"), ColumnKind::Count, true},
         {QStringLiteral("makeidmoney"), QStringLiteral("订单金额"), ColumnKind::Money, true},
         {QStringLiteral("store"), QStringLiteral("入仓库数量"), ColumnKind::Count, true},
         {QStringLiteral("xsstore"), QStringLiteral("交货数量"), ColumnKind::Count, true},
         {QStringLiteral("qianstore"), QStringLiteral("订货余量"), ColumnKind::Count, true},
         {QStringLiteral("state"), QStringLiteral("状态")}});
    button(Role::Query)->setText(QStringLiteral("查  找"));
    button(Role::Close)->setText(QStringLiteral("关  闭"));
}

QList<QVariantList> Tdingdangenzongfrm::fetch()
{
    QList<QVariantList> rows;
    // Each OrderTrack becomes one row; its values must stay in the same order as the
    // setListColumns list, or figures land under the wrong captions.
    for (const procs::OrderTrack& o : procs::SP_dingdancheck(db::Connection::main()))
        rows << QVariantList{
            o.makeid,      o.kuangname,         o.customer, cell(o.makeiddate), cell(o.enddate),
            o.makeidtotal, cell(o.makeidmoney), o.store,    o.xsstore,          o.qianstore,
            o.state};
    return rows;
}

}  // namespace production
