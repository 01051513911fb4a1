/*
 * Builds the wage summary's three ListReports. statementReport and payTableReport read a
 * PaySheetRow's inputs as optional amounts; amount() formats each at the scale
 * procs::sheetInputScale gives and leaves absent ones empty. placesNeeded chooses the decimals for
 * piece-rate prices, totals and their sum. Totals accumulate the same values that are printed.
 */
#include "payroll/summaryprints.h"

#include "server/payperiod.h"

namespace payroll {

namespace {

using procs::PaySheetRow;
using procs::SheetInput;

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

QString amount(const std::optional<Money>& value, int places = 2)
{
    // An absent value prints as an empty cell rather than as zero.
    return value ? value->toString(places) : QString();
}

}  // namespace

int placesNeeded(Money amount)
{
    // The sign is dropped, so a negative amount needs the same places as its positive.
    const qint64 units = amount.units() < 0 ? -amount.units() : amount.units();
    // If the last two digits of units are zero, 2 places; if only the last one is, 3; otherwise 4.
    // For example, units 1230 gives 3 and 1234 gives 4.
    if (units % 100 == 0) return 2;
    return units % 10 == 0 ? 3 : 4;
}

report::ListReport summaryReport(const QList<procs::SummaryRow>& rows, const QDate& start,
                                 const QDate& end)
{
    report::ListReport r;
    r.title = QStringLiteral("员工工资表");
    r.headerLines << QStringLiteral("汇总日期：%1 到 %2")
                         .arg(start.toString(QStringLiteral("yyyy-MM-dd")),
                              end.toString(QStringLiteral("yyyy-MM-dd")));
    r.columns = {{QStringLiteral("工号"), 8},
                 {QStringLiteral("姓名"), 10},
                 {QStringLiteral("部门名称"), 14},
                 {QStringLiteral("组别"), 14},
                 {QStringLiteral("总额 (元)"), 12, kRight}};
    Money sum;
    for (const procs::SummaryRow& row : rows) {
        r.rows << QStringList{row.personnelid, row.personnelname, row.deptname, row.deptname,
                              row.total.toString()};
        sum += row.total;
    }
    // The sum uses Money's default toString, like the 总额 cells.
    r.summary = QStringLiteral("合计:%1").arg(sum.toString());
    return r;
}

report::ListReport statementReport(const PaySheetRow& row, int year, int month,
                                   const QList<procs::PieceLine>& lines)
{
    report::ListReport r;
    r.title = QStringLiteral("个人工资表");
    // Formats a sheet input at its own scale, or as empty when the row has no value.
    const auto v = [&](SheetInput i) { return amount(row[i], procs::sheetInputScale(i)); };
    r.headerLines
        << QStringLiteral("月份 %1-%2").arg(year).arg(month)
        << QStringLiteral("姓   名：%1\t工作天数：%2").arg(row.personnelname, v(procs::Workdate))
        << QStringLiteral("工作总时间：%1\t基本工资：%2")
               .arg(v(procs::Allworktime), row.jbgz.toString())
        << QStringLiteral("提  成：%1\t伙食补助：%2").arg(v(procs::Ticheng), v(procs::Hsbt))
        << QStringLiteral("加班时间：%1\t加班费：%2").arg(v(procs::Jbss), v(procs::Xiaoji1))
        << QStringLiteral("宵 夜：%1\t时  工：%2").arg(v(procs::Xiaoji2), row.hourly.toString())
        << QStringLiteral("扣住房：%1\t扣伙食：%2").arg(v(procs::Kzf), v(procs::Khs))
        << QStringLiteral("扣工具：%1\t扣旷工：").arg(v(procs::Kgj))
        << QStringLiteral("实领工资：%1").arg(row.sfgz.toString());
    r.columns = {{QStringLiteral("日  期"), 10},       {QStringLiteral("P N"), 10},
                 {QStringLiteral("工序"), 6, kRight},  {QStringLiteral("数 量"), 6, kRight},
                 {QStringLiteral("工 价"), 8, kRight}, {QStringLiteral("金  额"), 9, kRight}};
    Money sum;
    for (const procs::PieceLine& line : lines) {
        r.rows << QStringList{line.makedate.toString(QStringLiteral("yyyy-MM-dd")),
                              line.makeid,
                              QString::number(line.workid),
                              QString::number(line.amount),
                              line.price.toString(placesNeeded(line.price)),
                              line.total.toString(placesNeeded(line.total))};
        sum += line.total;
    }
    // The sum's places follow its own need, not the places of any single line.
    r.summary = QStringLiteral("计件合计：%1").arg(sum.toString(placesNeeded(sum)));
    // The pay takes the sum rounded to the cent once; say so where that differs from the lines.
    if (sum.roundedToCents() != sum)
        r.summary += QStringLiteral("（计入工资 %1）").arg(sum.roundedToCents().toString());
    return r;
}

report::ListReport payTableReport(const QList<PaySheetRow>& rows, int year, int month)
{
    report::ListReport r;
    r.title = QStringLiteral("工  资  表");
    r.landscape = true;
    r.headerLines << QStringLiteral("%1年%2月份工资统计表").arg(year).arg(month);
    // The summed columns: jbgz, then the inputs in sheet order but the rates, then sfgz.
    const QList<std::pair<const char*, int>> amounts = {{"基本工资", -1},
                                                        {"提成", procs::Ticheng},
                                                        {"工作天数", procs::Workdate},
                                                        {"工作总时间", procs::Allworktime},
                                                        {"伙食补贴", procs::Hsbt},
                                                        {"扣工具", procs::Kgj},
                                                        {"加班时数", procs::Jbss},
                                                        {"资率", procs::Zilv1},
                                                        {"小计", procs::Xiaoji1},
                                                        {"宵夜天数", procs::Xyts},
                                                        {"资率", procs::Zilv2},
                                                        {"小计", procs::Xiaoji2},
                                                        {"扣住房", procs::Kzf},
                                                        {"扣伙食", procs::Khs},
                                                        {"实发工资", -2}};
    // Four text columns, then one width-7 right-aligned column per amounts entry, then the
    // signature column.
    r.columns = {{QStringLiteral("编号"), 4, kRight},
                 {QStringLiteral("工号"), 6},
                 {QStringLiteral("姓名"), 7},
                 {QStringLiteral("工种"), 5}};
    for (const auto& [caption, input] : amounts)
        r.columns << report::ListColumn{QString::fromUtf8(caption), 7, kRight};
    r.columns << report::ListColumn{QStringLiteral("领款人签名"), 9};

    // -1 and -2 are markers for jbgz and sfgz, which are not SheetInputs; any other value is cast
    // to SheetInput.
    const auto valueOf = [](const PaySheetRow& row, int input) -> std::optional<Money> {
        if (input == -1) return row.jbgz;
        if (input == -2) return row.sfgz;
        return row[SheetInput(input)];
    };
    const auto placesOf = [](int input) {
        // The two markers print with 2 places.
        return input < 0 ? 2 : procs::sheetInputScale(SheetInput(input));
    };
    // One sum per amounts entry, same index. An absent value adds nothing.
    std::vector<Money> sums(amounts.size());
    for (const PaySheetRow& row : rows) {
        QStringList cells{QString::number(row.id), row.personnelid, row.personnelname,
                          row.worktype};
        for (int k = 0; k < amounts.size(); ++k) {
            const std::optional<Money> value = valueOf(row, amounts[k].second);
            cells << amount(value, placesOf(amounts[k].second));
            // Stored at their column's scale, so the printed values are the summed ones.
            if (value) sums[size_t(k)] += *value;
        }
        cells << QString();
        r.rows << cells;
    }
    // The caption and three blanks line up with the four leading text columns.
    QStringList total{QStringLiteral("基 本 小 计 :"), QString(), QString(), QString()};
    for (int k = 0; k < amounts.size(); ++k) {
        const int input = amounts[k].second;
        // The two 资率 rate columns get a blank total, leaving thirteen summed columns out of
        // fifteen.
        const bool rate = input == procs::Zilv1 || input == procs::Zilv2;
        total << (rate ? QString() : sums[size_t(k)].toString(placesOf(input)));
    }
    // Blank under the signature column.
    total << QString();
    r.rows << total;
    r.footerLines << QStringLiteral("制表:  复核:  核准:  会计:  审核:  出纳:  日期:");
    return r;
}

}  // namespace payroll
