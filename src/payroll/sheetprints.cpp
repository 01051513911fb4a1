/*
 * Builds the pay sheet's printed documents from pay rows. sheetReport asks columnsOf for an
 * ordered column list; each money column carries a getter that fills its cells and feeds a running
 * sum for the closing 合计 row. coverPage and pieceSlip instead place text boxes, in millimetres, on
 * pages of the envelope size. pieceSlip fills two side-by-side halves per page, and slipCells
 * spreads the fixed kSlipColumns widths across one half. amountText picks 2 to 4 decimals by
 * comparing an amount with its roundings.
 */
#include "payroll/sheetprints.h"

#include <functional>

namespace payroll {

namespace {

using procs::PayRow;

// sheetReport tests whether amount is set to choose the column's width, its alignment and whether
// it is summed.
struct SheetColumn {
    QString caption;
    std::function<Money(const PayRow&)> amount;  // empty for the text columns
};

// The id and name text columns always come first, since sheetReport fills them by position (k 0
// and 1), and the signature column always comes last. Which optional money columns appear depends
// on second and on the rows' contents.
QList<SheetColumn> columnsOf(const QList<PayRow>& rows, bool second)
{
    // True when at least one row's member differs from a default Money. With no rows it is false,
    // so an empty list drops every optional column.
    const auto any = [&](Money PayRow::*member) {
        for (const PayRow& r : rows)
            if (!(r.*member == Money())) return true;
        return false;
    };
    // The member pointer is captured by value, so the returned getter stays usable after columnsOf
    // returns.
    const auto of = [](Money PayRow::*member) {
        return [member](const PayRow& r) { return r.*member; };
    };
    QList<SheetColumn> c;
    c << SheetColumn{QStringLiteral("员工编号"), {}} << SheetColumn{QStringLiteral("员工名"), {}};
    // On the second list 底薪 is always printed and 计件工资 only when used; on the first list it is the
    // other way round.
    if (second) {
        c << SheetColumn{QStringLiteral("底   薪"), of(&PayRow::underwage)};
        if (any(&PayRow::wage)) c << SheetColumn{QStringLiteral("计件工资"), of(&PayRow::wage)};
    } else {
        if (any(&PayRow::underwage))
            c << SheetColumn{QStringLiteral("底   薪"), of(&PayRow::underwage)};
        c << SheetColumn{QStringLiteral("计件工资"), of(&PayRow::wage)};
    }
    c << SheetColumn{QStringLiteral("时 薪"), of(&PayRow::timewage)}
      << SheetColumn{QStringLiteral("全勤奖"), of(&PayRow::fullwage)}
      << SheetColumn{QStringLiteral("夜餐补贴"), of(&PayRow::yecan)}
      << SheetColumn{QStringLiteral("加班补贴"), of(&PayRow::outwage)}
      << SheetColumn{QStringLiteral("旷 工"), of(&PayRow::kuanggong)}
      << SheetColumn{QStringLiteral("提  成"), of(&PayRow::cticheng)};
    // 高温补贴 is always on the first list; on the second list it appears only when some row has it.
    if (!second || any(&PayRow::gaowen))
        c << SheetColumn{QStringLiteral("高温补贴"), of(&PayRow::gaowen)};
    c << SheetColumn{QStringLiteral("年终奖"), of(&PayRow::yearsave)}
      << SheetColumn{QStringLiteral("共计工资"), of(&PayRow::gjgongzi)}
      << SheetColumn{QStringLiteral("餐   费"), of(&PayRow::lunch)}
      << SheetColumn{QStringLiteral("住宿费"), of(&PayRow::zhushu)}
      << SheetColumn{QStringLiteral("管理费"), of(&PayRow::manage)}
      << SheetColumn{QStringLiteral("罚 款"), of(&PayRow::fire)}
      << SheetColumn{QStringLiteral("实发工资"), of(&PayRow::TOTAL)}
      << SheetColumn{QStringLiteral("签     名"), {}};
    return c;
}

const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

}  // namespace

QString amountText(Money amount)
{
    if (amount.rounded(2) == amount) return amount.toString(2);
    if (amount.rounded(3) == amount) return amount.toString(3);
    return amount.toString(4);
}

report::ListReport sheetReport(const QList<PayRow>& rows, bool second, const QString& company,
                               const QDate& today)
{
    report::ListReport r;
    r.title = QStringLiteral("员工工资报表");
    r.landscape = true;
    r.marginMm = 10;
    // A single header line that joins the company line and the date line with a tab.
    r.headerLines = {report::ListReport::companyLine(company) + QLatin1Char('\t') +
                     report::ListReport::dateLine(today)};
    const QList<SheetColumn> columns = columnsOf(rows, second);
    // Relative widths are 1.0 for money, 1.4 for the signature column (caption starting with 签)
    // and 1.1 for the other text columns. Money is right-aligned and text left-aligned.
    for (const SheetColumn& c : columns)
        r.columns.append({c.caption, c.amount ? 1.0 : (c.caption.startsWith(u'签') ? 1.4 : 1.1),
                          c.amount ? kRight : Qt::AlignLeft | Qt::AlignVCenter});
    // Holds one sum per column, at the same index as columns. Text columns' sums stay zero and are
    // never printed.
    QList<Money> sums(columns.size());
    for (const PayRow& row : rows) {
        QStringList line;
        for (int k = 0; k < columns.size(); ++k) {
            const SheetColumn& c = columns[k];
            if (c.amount) {
                const Money m = c.amount(row);
                // The sum adds the full amount, while the cell shows it through toString(2).
                sums[k] += m;
                line << m.toString(2);
            } else if (k == 0) {
                line << row.personnelid;
            } else if (k == 1) {
                line << row.personnelname;
            } else {
                // The signature column is printed empty on every row.
                line << QString();
            }
        }
        r.rows << line;
    }
    // The total row puts its caption in the id column and leaves the name empty. From index 2 on,
    // money columns get their sum and text columns a blank.
    QStringList total{QStringLiteral("合计"), QString()};
    for (int k = 2; k < columns.size(); ++k)
        total << (columns[k].amount ? sums[k].toString(2) : QString());
    r.rows << total;
    r.footerLines = {QStringLiteral("制单人：\t审核：")};
    return r;
}

report::Document coverPage(const PayRow& row)
{
    report::Document doc;
    doc.title = QStringLiteral("工资单封面");
    doc.paperMm = QSizeF(kSlipWidthMm, kSlipHeightMm);
    report::Page page;
    // Nine values stacked in a fixed order; the second combines wage and underwage into one
    // figure.
    const QStringList texts{row.personnelname,        (row.wage + row.underwage).toString(2),
                            row.timewage.toString(2), row.fullwage.toString(2),
                            row.lunch.toString(2),    row.zhushu.toString(2),
                            row.manage.toString(2),   row.fire.toString(2),
                            row.TOTAL.toString(2)};
    const report::TextStyle style{11, false, kRight};
    // Each value sits in a 60 × 6 mm right-aligned box at x 148, rows 12 mm apart. The first box's
    // top is at 17 mm (20 − 3) and the ninth's at 113 mm.
    for (int i = 0; i < texts.size(); ++i)
        page.text(QRectF(148, 20 + 12 * i - 3, 60, 6), texts[i], style);
    doc.pages.append(page);
    return doc;
}

namespace {

// Margin around the page; kSlipGap separates the two halves and kSlipLine is one line's height,
// all in mm.
constexpr double kSlipMargin = 8;
constexpr double kSlipGap = 6;
constexpr double kSlipLine = 5;
constexpr double kSlipTop = 24;      // the first line under the column captions
constexpr double kSlipBottom = 124;  // where the lines stop and the foot begins

struct SlipColumn {
    const char* caption;
    double width;
    bool right;
};
// Widths are relative: 12+22+9+20+10+11+13 = 97, which slipCells scales to the half width.
constexpr SlipColumn kSlipColumns[] = {
    {"编号", 12, true}, {"款式", 22, false}, {"工序", 9, true}, {"工序名称", 20, false},
    {"数量", 10, true}, {"工价", 11, true},  {"金额", 13, true}};

// With the envelope size this is (216 − 16 − 6) / 2 = 97 mm per half.
double halfWidth()
{
    return (kSlipWidthMm - 2 * kSlipMargin - kSlipGap) / 2;
}

// Puts the cells of one line (or the captions) into the half starting at x.
void slipCells(report::Page& page, double x, double y, const QStringList& cells, bool bold)
{
    // Scale factor that stretches the 97 width units across one half; at the current size it is 1.
    const double scale = halfWidth() / 97.0;
    for (int k = 0; k < cells.size(); ++k) {
        const SlipColumn& c = kSlipColumns[k];
        const double w = c.width * scale;
        // Each cell is 0.5 mm narrower than its slot, leaving a gap before the next cell.
        page.text(QRectF(x, y, w - 0.5, kSlipLine), cells[k],
                  {8, bold, (c.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter});
        x += w;
    }
}

}  // namespace

int slipLinesPerPage()
{
    // The lines from kSlipTop to kSlipBottom hold (124 − 24) / 5 = 20 per half, so 40 per page.
    return 2 * int((kSlipBottom - kSlipTop) / kSlipLine);
}

report::Document pieceSlip(const PayRow& row, const QList<procs::PieceLine>& lines)
{
    report::Document doc;
    doc.title = QStringLiteral("工资明细");
    doc.paperMm = QSizeF(kSlipWidthMm, kSlipHeightMm);
    const int perHalf = slipLinesPerPage() / 2;
    // The right half starts at 8 + 97 + 6 = 111 mm.
    const double right = kSlipMargin + halfWidth() + kSlipGap;
    QStringList captions;
    for (const SlipColumn& c : kSlipColumns) captions << QString::fromUtf8(c.caption);
    Money sum;
    for (const procs::PieceLine& l : lines) sum += l.total;
    // Ceiling division with at least one page, so an empty list still prints the heading and 实发工资.
    // For example, 41 lines give (41 + 39) / 40 = 2 pages.
    const int pages = qMax(1, int((lines.size() + 2 * perHalf - 1) / (2 * perHalf)));
    const double width = kSlipWidthMm - 2 * kSlipMargin;
    for (int p = 0; p < pages; ++p) {
        report::Page page;
        page.text(QRectF(kSlipMargin, kSlipMargin, width, 8), QStringLiteral("工资明细"),
                  {13, true, Qt::AlignHCenter | Qt::AlignVCenter});
        page.text(QRectF(kSlipMargin, kSlipMargin + 8, width / 2, 6),
                  QStringLiteral("%1 (%2)").arg(row.personnelname, row.personnelid), {9});
        page.text(QRectF(kSlipMargin + width / 2, kSlipMargin + 8, width / 2, 6),
                  QStringLiteral("实发工资：%1").arg(row.TOTAL.toString(2)), {9, false, kRight});
        for (const double x : {kSlipMargin, right}) {
            // Captions sit one line above kSlipTop, and a rule is drawn at kSlipTop, in each half.
            slipCells(page, x, kSlipTop - kSlipLine, captions, true);
            page.line(x, kSlipTop, x + halfWidth(), kSlipTop);
        }
        for (int i = 0; i < 2 * perHalf; ++i) {
            // Page p takes lines p·40 to p·40+39. The first 20 fill the left half from the top,
            // the rest fill the right half.
            const int n = p * 2 * perHalf + i;
            if (n >= lines.size()) break;
            const procs::PieceLine& l = lines[n];
            const double x = i < perHalf ? kSlipMargin : right;
            // For example, i = 25 lands in the right half at y = 24 + 5·5 = 49 mm.
            const double y = kSlipTop + (i % perHalf) * kSlipLine;
            slipCells(page, x, y,
                      {QString::number(l.bill), l.makeidname, QString::number(l.workid), l.workname,
                       QString::number(l.amount), amountText(l.price), amountText(l.total)},
                      false);
        }
        // A full-width rule 1 mm below the lines; the foot text starts 1 mm under it.
        page.line(kSlipMargin, kSlipBottom + 1, kSlipMargin + width, kSlipBottom + 1);
        // The piece-rate sum appears only on the last page.
        if (p == pages - 1)
            page.text(QRectF(kSlipMargin, kSlipBottom + 2, width / 2, 6),
                      QStringLiteral("计件合计：%1").arg(amountText(sum)), {9, true});
        page.text(QRectF(kSlipMargin + width / 2, kSlipBottom + 2, width / 2, 6),
                  QStringLiteral("实发工资：%1").arg(row.TOTAL.toString(2)), {9, true, kRight});
        doc.pages.append(page);
    }
    return doc;
}

}  // namespace payroll
