/*
 * Shows, per order, the pieces shipped in a chosen period next to how many of its processes and
 * pieces are still short, and prints that list. The date boxes drive a status line that names the
 * days counted, and the end day itself is excluded. fetch copies that line before it reads, so the
 * printed header describes the rows actually listed. showDetail opens another screen by its
 * registered name and hands it the selected order number.
 */
#include "production/zuohuofenxi.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/screenregistry.h"
#include "server/analysisprocs.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace production {

Tzuohuofenxifrm::Tzuohuofenxifrm(QWidget* parent)
    : AnalysisList(QStringLiteral("zuohuofenxifrm"), QStringLiteral("走货量分析"),
                   QStringLiteral("tempzuohuofenxi"), parent)
{
    // Only the two box captions are set here; the date boxes themselves come from AnalysisList.
    setPeriod(QString(), QStringLiteral("统计开始"), QStringLiteral("结束时间"));
    setListColumns(
        {{QStringLiteral("makeid"), QStringLiteral("制单编号")},
         {QStringLiteral("makeidname"), QStringLiteral("制单名称")},
         {QStringLiteral("total"), QStringLiteral("总件数"), ColumnKind::Count, true},
         {QStringLiteral("finsh"), QStringLiteral("走货件数"), ColumnKind::Count, true},
         {QStringLiteral("workid"), QStringLiteral("工序总数"), ColumnKind::Count},
         {QStringLiteral("workids"), QStringLiteral("工序总件数"), ColumnKind::Count, true},
         {QStringLiteral("chayiworkid"), QStringLiteral("差异工序总数"), ColumnKind::Count},
         {QStringLiteral("chayitotal"), QStringLiteral("差异总件数"), ColumnKind::Count, true},
         {QStringLiteral("makedate"), QStringLiteral("落单时间"), ColumnKind::Date},
         {QStringLiteral("saledate"), QStringLiteral("完成时间"), ColumnKind::Date}});
    button(Role::Query)->setText(QStringLiteral("查  询"));
    detail_ = addButton(QStringLiteral("明细分析"));
    // The button and a double click on the grid both go through showDetail, so they share its
    // checks for no rows or no current row.
    connect(detail_, &QPushButton::clicked, this, [this] { showDetail(); });
    connect(grid(), &QTableView::doubleClicked, this, [this] { showDetail(); });
    connect(fromBox(), &QDateEdit::dateChanged, this, &Tzuohuofenxifrm::refreshStatus);
    connect(toBox(), &QDateEdit::dateChanged, this, &Tzuohuofenxifrm::refreshStatus);
    // Sets the status line once at construction, because the dateChanged connections above only
    // fire on later edits.
    refreshStatus();
}

void Tzuohuofenxifrm::refreshStatus()
{
    // Shipments on the end day belong to the next period.
    const QString format = QStringLiteral("yyyy-MM-dd");
    // For an end day D the line reads "start to D−1, not including D". This matches sp_zhdanfenxi,
    // which keeps saledate < endtime.
    const QDate end = toBox()->date();
    setStatusText(QStringLiteral("计入 %1 至 %2 的走货（不含 %3）")
                      .arg(fromBox()->date().toString(format), end.addDays(-1).toString(format),
                           end.toString(format)));
}

report::ListReport Tzuohuofenxifrm::listReport() const
{
    report::ListReport r = AnalysisList::listReport();
    // statusText_ holds the line as it was when the last fetch ran, not the current box text. It
    // stays empty until the first query.
    r.headerLines << statusText_;
    return r;
}

QList<QVariantList> Tzuohuofenxifrm::fetch()
{
    // The line of the rows listed, whatever the boxes say later.
    statusText_ = statusLine()->text();
    // Each row's values follow the column order given to setListColumns. Both dates go through
    // cell(), and the eight figures are added as they are.
    QList<QVariantList> rows;
    for (const procs::OrderShipping& o :
         procs::sp_zhdanfenxi(db::Connection::main(), fromBox()->date(), toBox()->date()))
        rows << QVariantList{o.makeid,         o.makeidname,    o.total,       o.finsh,
                             o.workid,         o.workids,       o.chayiworkid, o.chayitotal,
                             cell(o.makedate), cell(o.saledate)};
    return rows;
}

QWidget* Tzuohuofenxifrm::showDetail()
{
    // With no rows or no current cell, nothing opens and the caller gets nullptr.
    if (rowCount() == 0 || !grid()->currentIndex().isValid()) return nullptr;
    const int row = grid()->currentIndex().row();
    const QString makeid = text(row, QStringLiteral("makeid"));
    QWidget* screen = screens::open(QStringLiteral("Tproductcrtlfrm"), OpenMode::Child);
    // The order number is delivered by slot name through the meta-object system. If the screen has
    // no matching showOrder, invokeMethod only returns false, and the screen is still returned.
    if (screen) QMetaObject::invokeMethod(screen, "showOrder", Q_ARG(QString, makeid));
    return screen;
}

}  // namespace production
