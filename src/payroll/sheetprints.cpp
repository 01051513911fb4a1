#include "payroll/sheetprints.h"

#include <functional>

namespace payroll {

namespace {

using procs::PayRow;

struct SheetColumn {
    QString caption;
    std::function<Money(const PayRow&)> amount;  // empty for the text columns
};

QList<SheetColumn> columnsOf(const QList<PayRow>& rows, bool second)
{
    const auto any = [&](Money PayRow::*member) {
        for (const PayRow& r : rows)
            if (!(r.*member == Money())) return true;
        return false;
    };
    const auto of = [](Money PayRow::*member) {
        return [member](const PayRow& r) { return r.*member; };
    };
    QList<SheetColumn> c;
    c << SheetColumn{QStringLiteral("员工编号"), {}} << SheetColumn{QStringLiteral("员工名"), {}};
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
    r.headerLines = {report::ListReport::companyLine(company) + QLatin1Char('\t') +
                     report::ListReport::dateLine(today)};
    const QList<SheetColumn> columns = columnsOf(rows, second);
    for (const SheetColumn& c : columns)
        r.columns.append({c.caption, c.amount ? 1.0 : (c.caption.startsWith(u'签') ? 1.4 : 1.1),
                          c.amount ? kRight : Qt::AlignLeft | Qt::AlignVCenter});
    QList<Money> sums(columns.size());
    for (const PayRow& row : rows) {
        QStringList line;
        for (int k = 0; k < columns.size(); ++k) {
            const SheetColumn& c = columns[k];
            if (c.amount) {
                const Money m = c.amount(row);
                sums[k] += m;
                line << m.toString(2);
            } else if (k == 0) {
                line << row.personnelid;
            } else if (k == 1) {
                line << row.personnelname;
            } else {
                line << QString();
            }
        }
        r.rows << line;
    }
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
    const QStringList texts{row.personnelname,        (row.wage + row.underwage).toString(2),
                            row.timewage.toString(2), row.fullwage.toString(2),
                            row.lunch.toString(2),    row.zhushu.toString(2),
                            row.manage.toString(2),   row.fire.toString(2),
                            row.TOTAL.toString(2)};
    const report::TextStyle style{11, false, kRight};
    for (int i = 0; i < texts.size(); ++i)
        page.text(QRectF(148, 20 + 12 * i - 3, 60, 6), texts[i], style);
    doc.pages.append(page);
    return doc;
}

report::ListReport pieceSlip(const PayRow& row, const QList<procs::PieceLine>& lines)
{
    report::ListReport r;
    r.title = QStringLiteral("工资明细");
    r.paperMm = QSizeF(kSlipWidthMm, kSlipHeightMm);
    r.landscape = true;
    r.marginMm = 8;
    r.titlePointSize = 12;
    r.headerLines = {QStringLiteral("%1 (%2)\t实发工资：%3")
                         .arg(row.personnelname, row.personnelid, row.TOTAL.toString(2))};
    r.columns = {{QStringLiteral("编号"), 0.8, kRight}, {QStringLiteral("款式"), 1.6},
                 {QStringLiteral("工序"), 0.6, kRight}, {QStringLiteral("工序名称"), 1.6},
                 {QStringLiteral("数量"), 0.7, kRight}, {QStringLiteral("工价"), 0.8, kRight},
                 {QStringLiteral("金额"), 0.9, kRight}};
    Money sum;
    for (const procs::PieceLine& l : lines) {
        sum += l.total;
        r.rows << QStringList{
            QString::number(l.bill),   l.makeidname,        QString::number(l.workid), l.workname,
            QString::number(l.amount), amountText(l.price), amountText(l.total)};
    }
    r.summary = QStringLiteral("计件合计：%1").arg(amountText(sum));
    r.footerLines = {QStringLiteral("实发工资：%1").arg(row.TOTAL.toString(2))};
    return r;
}

}  // namespace payroll
