/*
 * Fills 明细报表 for one order. showOrder finds or opens the window and hands it the order and its
 * days. setOrder stores them, shows them in the status line and queries. fetch turns each row of
 * sp_makeiddetail into the five list columns, and listReport reshapes the base report for print by
 * dropping the process-name column and renaming the rest.
 */
#include "production/makeiddetail.h"

#include "common/db.h"
#include "common/screenregistry.h"
#include "server/analysisprocs.h"

#include <QPushButton>

namespace production {

namespace {

const QString kFormName = QStringLiteral("makeiddetailfrm");

}  // namespace

Tmakeiddetailfrm::Tmakeiddetailfrm(QWidget* parent)
    : AnalysisList(kFormName, QStringLiteral("明细报表"), QStringLiteral("tempmakeiddetail"),
                   parent)
{
    setListColumns(
        {{QStringLiteral("makeid"), QStringLiteral("订单编号")},
         {QStringLiteral("makeidname"), QStringLiteral("订单名称")},
         {QStringLiteral("workid"), QStringLiteral("工序"), ColumnKind::Count},
         {QStringLiteral("workname"), QStringLiteral("工序名称")},
         {QStringLiteral("amount"), QStringLiteral("工序数量"), ColumnKind::Count, true}});
    button(Role::Query)->setText(QStringLiteral("刷  新"));
    button(Role::Print)->setText(QStringLiteral("打 印"));
    button(Role::Close)->setText(QStringLiteral("关  闭"));
}

Tmakeiddetailfrm* Tmakeiddetailfrm::showOrder(int flat, const QString& makeid, const QDate& from,
                                              const QDate& to)
{
    auto* screen = qobject_cast<Tmakeiddetailfrm*>(
        screens::open(QStringLiteral("Tmakeiddetailfrm"), OpenMode::Child));
    // qobject_cast gives null when the opened screen is not this class or nothing opened; then no
    // order is set and null is returned.
    if (screen) screen->setOrder(flat, makeid, from, to);
    return screen;
}

void Tmakeiddetailfrm::setOrder(int flat, const QString& makeid, const QDate& from, const QDate& to)
{
    flat_ = flat;
    makeid_ = makeid.trimmed();
    from_ = from;
    // For flat 1 the report covers one day, so to is forced to from whatever the caller passed:
    // from on the 3rd and to on the 9th both become the 3rd.
    to_ = flat == 1 ? from : to;
    const QString format = QStringLiteral("yyyy-MM-dd");
    setStatusText(flat_ == 1 ? QStringLiteral("订单 %1，%2").arg(makeid_, from_.toString(format))
                             : QStringLiteral("订单 %1，%2 至 %3")
                                   .arg(makeid_, from_.toString(format), to_.toString(format)));
    // The rows follow each new order at once; ready() holds the query back while makeid_ is empty,
    // so a blank makeid shows nothing.
    query();
}

QList<QVariantList> Tmakeiddetailfrm::fetch()
{
    QList<QVariantList> rows;
    for (const procs::ProcessOutput& p :
         procs::sp_makeiddetail(db::Connection::main(), flat_, makeid_, from_, to_))
        rows << QVariantList{p.makeid, p.makeidname, p.workid, p.workname, p.amount};
    return rows;
}

report::ListReport Tmakeiddetailfrm::listReport() const
{
    report::ListReport r = AnalysisList::listReport();
    r.title = QStringLiteral("定单报表");
    const QString format = QStringLiteral("yyyy-MM-dd");
    r.headerLines << (flat_ == 1 ? QStringLiteral("统计日期：%1").arg(from_.toString(format))
                                 : QStringLiteral("统计时间：%1 至 %2")
                                       .arg(from_.toString(format), to_.toString(format)));
    // The paper's columns: 制单编号, 制单名称, 工序号 and the pieces under 工序数量.
    constexpr int kName = 3;
    // Column 3 is 工序名称 (makeid, makeidname, workid, workname, amount). It is removed from the
    // captions and from every row at the same index, so the cells stay under their columns.
    r.columns.removeAt(kName);
    for (QStringList& row : r.rows) row.removeAt(kName);
    const QStringList captions{QStringLiteral("制单编号"), QStringLiteral("制单名称"),
                               QStringLiteral("工序号"), QStringLiteral("工序数量")};
    for (int c = 0; c < r.columns.size() && c < captions.size(); ++c)
        r.columns[c].caption = captions[c];
    return r;
}

}  // namespace production
