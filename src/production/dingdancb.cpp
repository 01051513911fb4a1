/*
 * Order cost analysis on AnalysisList. It has a wide list of cost columns grouped under banded
 * headings: order, cut, outsourced and in-house. The constructor swaps in a BandHeader and keeps
 * the footer's widths tied to it. fetch maps each SP_dingdancb row onto the 18 columns. Printing
 * is rerouted from the base preview to print, which splits the list into column bands. Both the
 * print and the spreadsheet use fullCaption, so each caption carries its band name.
 */
#include "production/dingdancb.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/output.h"
#include "production/bandheader.h"
#include "production/reportparts.h"
#include "server/analysisprocs.h"

#include <QPushButton>
#include <QTableView>

namespace production {

namespace {

// The field names are Latin-1 literals; the captions are UTF-8 Chinese literals.
ListScreen::Column textColumn(const char* field, const char* caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption)};
}

ListScreen::Column count(const char* field, const char* caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), ColumnKind::Count, true};
}

ListScreen::Column price(const char* field, const char* caption)
{
    // Unit prices are plain numbers, not flagged as counts and money are, and take a last argument
    // of 4.
    return {QString::fromLatin1(field), QString::fromUtf8(caption), ColumnKind::Number, false, 4};
}

ListScreen::Column money(const char* field, const char* caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), ColumnKind::Money, true};
}

// Each band starts at a column and spans 3, matching the list built in the constructor. For
// example, 订单 covers columns 5–7 (订单数量, 订单单价, 订单金额), and 本厂 covers 14–16. Columns 0–4 and 17 (余额)
// lie outside any band.
QList<Band> costBands()
{
    return {{QStringLiteral("订单"), 5, 3},
            {QStringLiteral("裁单"), 8, 3},
            {QStringLiteral("外发"), 11, 3},
            {QStringLiteral("本厂"), 14, 3}};
}

}  // namespace

Tdingdancbfrm::Tdingdancbfrm(QWidget* parent)
    : AnalysisList(QStringLiteral("dingdancbfrm"), QStringLiteral("订单成本分析"),
                   QStringLiteral("tempdingdancb"), parent)
{
    header_ = new BandHeader(grid());
    grid()->setHorizontalHeader(header_);
    header_->setStretchLastSection(true);
    // The footer follows the new heading's column widths as it followed the old one's.
    connect(header_, &QHeaderView::sectionResized, footer(),
            [this](int column, int, int width) { footer()->setColumnWidth(column, width); });
    setListColumns({textColumn("makeid", "制单号"),
                    textColumn("kuangname", "款式名称"),
                    textColumn("customer", "客户名称"),
                    {QStringLiteral("makeiddate"), QStringLiteral("落单日期"), ColumnKind::Date},
                    {QStringLiteral("enddate"), QStringLiteral("计划走货日期"), ColumnKind::Date},
                    count("makeidtotal", "订单数量"),
                    price("price", "订单单价"),
                    money("makeidmoney", "订单金额"),
                    count("cdtotal", "裁单数量"),
                    price("cdprice", "裁单价格"),
                    money("cdmoney", "裁单金额"),
                    count("wftotal", "外发数量"),
                    price("wfprice", "外发单价"),
                    money("wfmoney", "外发金额"),
                    count("bctotal", "本厂数量"),
                    price("bcprice", "本厂单价"),
                    money("bcmoney", "本厂金额"),
                    money("totalmoney", "余额")});
    // The bands are set after the columns exist, since their indexes refer to them.
    header_->setBands(costBands());

    button(Role::Query)->setText(QStringLiteral("查  找"));
    button(Role::Print)->setText(QStringLiteral("打 印"));
    button(Role::Close)->setText(QStringLiteral("关  闭"));
    // The list is too wide for one printed table: it goes out in bands of columns.
    disconnect(button(Role::Print), &QPushButton::clicked, this, &ListScreen::preview);
    connect(button(Role::Print), &QPushButton::clicked, this, &Tdingdancbfrm::print);
}

QList<QVariantList> Tdingdancbfrm::fetch()
{
    QList<QVariantList> rows;
    // The value order must match setListColumns exactly, as the bands refer to column positions.
    for (const procs::OrderCost& o : procs::SP_dingdancb(db::Connection::main()))
        rows << QVariantList{o.makeid,           o.kuangname,         o.customer,
                             cell(o.makeiddate), cell(o.enddate),     o.makeidtotal,
                             cell(o.price),      cell(o.makeidmoney), o.cdtotal,
                             cell(o.cdprice),    cell(o.cdmoney),     o.wftotal,
                             cell(o.wfprice),    cell(o.wfmoney),     o.bctotal,
                             cell(o.bcprice),    cell(o.bcmoney),     cell(o.totalmoney)};
    return rows;
}

// Adds the band name in front of a caption that does not already start with it. For example, 裁单价格
// under 裁单 stays as it is, and 余额 keeps its caption because it has no band.
QString Tdingdancbfrm::fullCaption(int column) const
{
    const QString own = grid()->model()->headerData(column, Qt::Horizontal).toString();
    const QString band = header_->bandOf(column);
    return band.isEmpty() || own.startsWith(band) ? own : band + own;
}

report::ListReport Tdingdancbfrm::listReport() const
{
    // Landscape with 10 mm margins, and band-prefixed captions so every column reads on its own
    // once the bands are split.
    report::ListReport r = AnalysisList::listReport();
    for (int c = 0; c < r.columns.size(); ++c) r.columns[c].caption = fullCaption(c);
    r.landscape = true;
    r.marginMm = 10;
    return r;
}

// Each printed part repeats the first two columns (制单号, 款式名称) beside up to kPrintColumns of the
// rest.
QList<report::ListReport> Tdingdancbfrm::printReports() const
{
    // Every band starts with the order's number and style.
    return columnBands(listReport(), kPrintColumns, 2);
}

void Tdingdancbfrm::print()
{
    // Follows the button's enabled state, so calling print directly does nothing when the button
    // could not be pressed.
    if (!button(Role::Print)->isEnabled()) return;
    guarded([this] { report::preview(joinedReports(printReports()), this); }, this);
}

// The spreadsheet gets the same band-prefixed captions as the print.
xlsx::Sheet Tdingdancbfrm::sheet() const
{
    xlsx::Sheet s = AnalysisList::sheet();
    for (int c = 0; c < s.columns.size(); ++c) s.columns[c].caption = fullCaption(c);
    return s;
}

}  // namespace production
