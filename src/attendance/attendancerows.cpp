/*
 * Turns the attendance procedures' result rows into the three shapes the screens use: string cells
 * for grids, report::ListReport for printed lists and xlsx::Sheet for spreadsheet export. Each row
 * family (slot rows, daily rows, personal day rows) has its own builders, and they share the text
 * helpers at the top, so a grid and its printout format dates, punches and minutes alike. Text
 * fields are trimmed throughout. Missing punches and minutes become empty strings in cells and
 * null QVariants in sheets. The order in which cells are built must follow the caption order and
 * the column constants of the header.
 */
#include "attendance/attendancerows.h"

namespace attendancerows {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kPunchFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// Time only, for the printed daily list, where the date has its own column.
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

// An invalid time becomes a null QVariant, so the sheet receives no value instead of an invalid
// date-time.
QVariant timeValue(const QDateTime& time)
{
    return time.isValid() ? QVariant(time) : QVariant();
}

QString dateText(const QDate& date)
{
    return date.toString(kDateFormat);
}

// The signature line under every printed list, with a tab between the two captions.
QString footerLines()
{
    return QStringLiteral("制单人：\t审核：");
}

// Right alignment for the minute columns of printed lists, vertically centred like the
// left-aligned ones.
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

}  // namespace

QString punchText(const QDateTime& time)
{
    return time.isValid() ? time.toString(kPunchFormat) : QString();
}

QString minutesText(std::optional<int> minutes)
{
    return minutes ? QString::number(*minutes) : QString();
}

// QString::number with its default format: 480.0 gives "480(MIN)" and 7.5 gives "7.5(MIN)".
QString totalText(double minutes)
{
    return QString::number(minutes) + QStringLiteral("(MIN)");
}

QString periodLine(const QDate& from, const QDate& to)
{
    return QStringLiteral("从 %1 到 %2").arg(dateText(from), dateText(to));
}

QStringList slotCaptions(bool withNumber)
{
    QStringList captions{QStringLiteral("员工姓名"),     QStringLiteral("日  期"),
                         QStringLiteral("班次"),         QStringLiteral("上班刷卡时间"),
                         QStringLiteral("下班刷卡时间"), QStringLiteral("时间（分钟）"),
                         QStringLiteral("备 注")};
    // Prepending leaves the other captions in their order; slotCells prepends the number the same
    // way, so captions and cells stay aligned.
    if (withNumber) captions.prepend(QStringLiteral("员工编号"));
    return captions;
}

QList<QStringList> slotCells(const QList<procs::AttendanceSlot>& rows, bool withNumber)
{
    QList<QStringList> cells;
    for (const procs::AttendanceSlot& s : rows) {
        // Cells follow slotCaptions: name, date, shift, clock-in, clock-out, minutes, then typeid_
        // under 备 注.
        QStringList row{s.personnelname.trimmed(), dateText(s.pdate),   s.Bcname.trimmed(),
                        punchText(s.shangban),     punchText(s.xiaban), minutesText(s.total),
                        s.typeid_.trimmed()};
        if (withNumber) row.prepend(s.personnelid.trimmed());
        cells << row;
    }
    return cells;
}

// Without the number, 时间（分钟） sits at index 5, after name, date, shift, clock-in and clock-out; the
// prepended number column shifts it to 6.
int slotMinutesColumn(bool withNumber)
{
    return withNumber ? 6 : 5;
}

QString slotFooter(const QList<procs::AttendanceSlot>& rows)
{
    int minutes = 0;
    // Slots without minutes count as zero, but they still count as rows: totals 480, none and 240
    // give "共 3 条" and 720.
    for (const procs::AttendanceSlot& s : rows) minutes += s.total.value_or(0);
    return QStringLiteral("共 %1 条    时间（分钟）合计：%2").arg(rows.size()).arg(minutes);
}

xlsx::Sheet slotSheet(const QList<procs::AttendanceSlot>& rows, const QString& name)
{
    xlsx::Sheet sheet;
    sheet.name = name;
    // The procedure's column names, the first two overwritten for the reader.
    sheet.columns = {{QStringLiteral("姓名")},
                     {QStringLiteral("员工编号")},
                     {QStringLiteral("deptname")},
                     {QStringLiteral("pdate"), ColumnKind::Date},
                     {QStringLiteral("Bcname")},
                     {QStringLiteral("bcID"), ColumnKind::Count, 0},
                     {QStringLiteral("shangban"), ColumnKind::DateTime},
                     {QStringLiteral("xiaban"), ColumnKind::DateTime},
                     {QStringLiteral("total"), ColumnKind::Count, 0},
                     {QStringLiteral("Ytotal"), ColumnKind::Count, 0},
                     {QStringLiteral("jiaban"), ColumnKind::Count, 0},
                     {QStringLiteral("typeid")}};
    for (const procs::AttendanceSlot& s : rows) {
        // Missing minutes give a null cell, not 0.
        const QVariant total = s.total ? QVariant(*s.total) : QVariant();
        // Values follow sheet.columns one to one. jiaban is written as 1 or 0, and an empty remark
        // as a null cell.
        sheet.rows.append({s.personnelname.trimmed(), s.personnelid.trimmed(), s.deptname.trimmed(),
                           s.pdate, s.Bcname.trimmed(), s.bcID, timeValue(s.shangban),
                           timeValue(s.xiaban), total, s.Ytotal, s.jiaban ? 1 : 0,
                           s.typeid_.trimmed().isEmpty() ? QVariant() : s.typeid_.trimmed()});
    }
    return sheet;
}

report::ListReport slotReport(const QList<procs::AttendanceSlot>& rows, const QString& title,
                              const QString& period, const QString& company, const QDate& today)
{
    report::ListReport r;
    r.title = title;
    r.landscape = true;
    // Company and period share the first header line, separated by a tab; today's date takes the
    // second line.
    r.headerLines << report::ListReport::companyLine(company) + QLatin1Char('\t') + period;
    r.headerLines << report::ListReport::dateLine(today);
    // Eight widths for the eight captions of slotCaptions(true). The two counts must stay equal,
    // since each caption takes widths.at(i).
    const QList<double> widths{12, 12, 12, 14, 22, 22, 12, 14};
    const QStringList captions = slotCaptions(true);
    // Only the minutes column is right-aligned; the rest are left-aligned.
    for (int i = 0; i < captions.size(); ++i)
        r.columns.append(
            {captions.at(i), widths.at(i),
             i == slotMinutesColumn(true) ? kRight : Qt::AlignLeft | Qt::AlignVCenter});
    r.rows = slotCells(rows, true);
    r.summary = slotFooter(rows);
    r.footerLines << footerLines();
    return r;
}

report::ListReport personalMonthReport(const QList<procs::AttendanceSlot>& rows,
                                       const procs::AttendanceTotals& totals,
                                       const QString& company, const QDate& today)
{
    report::ListReport r;
    r.title = QStringLiteral("员工考勤报表");
    // Only the first row's name is shown; an empty list leaves the name blank.
    const QString name = rows.isEmpty() ? QString() : rows.first().personnelname.trimmed();
    r.headerLines << QStringLiteral("员工姓名：") + name;
    r.headerLines << report::ListReport::companyLine(company) + QLatin1Char('\t') +
                         report::ListReport::dateLine(today);
    r.columns = {
        {QStringLiteral("班次"), 14},         {QStringLiteral("日  期"), 12},
        {QStringLiteral("班次编号"), 8},      {QStringLiteral("上班刷卡时间"), 20},
        {QStringLiteral("下班刷卡时间"), 20}, {QStringLiteral("时间（分钟）"), 10, kRight}};
    // Cells follow r.columns: shift, date, shift item number (bcID), the two punches, minutes.
    for (const procs::AttendanceSlot& s : rows)
        r.rows.append({s.Bcname.trimmed(), dateText(s.pdate), QString::number(s.bcID),
                       punchText(s.shangban), punchText(s.xiaban), minutesText(s.total)});
    // Each total goes through totalText, so a scheduled total of 10560 shows as 应上班时间：10560(MIN).
    r.summary =
        QStringLiteral(
            "应上班时间：%1    实际上班：%2    加班时间：%3    迟、早退 ：%4    "
            "旷  工：%5")
            .arg(totalText(totals.scheduled), totalText(totals.worked), totalText(totals.overtime),
                 totalText(totals.lateEarly), totalText(totals.absent));
    r.footerLines << footerLines();
    return r;
}

QStringList dayCaptions()
{
    return {QStringLiteral("员工编号"), QStringLiteral("姓名"),     QStringLiteral("部门名称"),
            QStringLiteral("年份"),     QStringLiteral("月份"),     QStringLiteral("时间"),
            QStringLiteral("班次名称"), QStringLiteral("上班时间"), QStringLiteral("下班时间"),
            QStringLiteral("是否正常")};
}

QList<QStringList> dayCells(const QList<procs::AttendanceDay>& rows)
{
    QList<QStringList> cells;
    // The order matches dayCaptions. Year and month are plain numbers, the day is yyyy-MM-dd, and
    // biao is "1" or "0" at kDayNormalColumn.
    for (const procs::AttendanceDay& d : rows)
        cells.append({d.personnelid.trimmed(), d.personnelname.trimmed(), d.deptname.trimmed(),
                      QString::number(d.PYear), QString::number(d.Pmonth), dateText(d.pday),
                      d.bcname.trimmed(), punchText(d.shangban), punchText(d.xiaban),
                      d.biao ? QStringLiteral("1") : QStringLiteral("0")});
    return cells;
}

report::ListReport dayReport(const QList<procs::AttendanceDay>& rows, const QString& company,
                             const QDate& today)
{
    report::ListReport r;
    r.title = QStringLiteral("员工考勤报表");
    r.headerLines << report::ListReport::companyLine(company) + QLatin1Char('\t') +
                         report::ListReport::dateLine(today);
    // The printed daily list has seven columns. It drops the grid's year, month and normal flag,
    // and shows punches as times only.
    r.columns = {{QStringLiteral("员工编号"), 12},   {QStringLiteral("员工姓名"), 12},
                 {QStringLiteral("部门名称"), 14},   {QStringLiteral("时     间"), 14},
                 {QStringLiteral("班   次"), 14},    {QStringLiteral("上 班 时 间"), 14},
                 {QStringLiteral("下 班 时 间"), 14}};
    for (const procs::AttendanceDay& d : rows)
        r.rows.append({d.personnelid.trimmed(), d.personnelname.trimmed(), d.deptname.trimmed(),
                       dateText(d.pday), d.bcname.trimmed(),
                       d.shangban.isValid() ? d.shangban.toString(kTimeFormat) : QString(),
                       d.xiaban.isValid() ? d.xiaban.toString(kTimeFormat) : QString()});
    r.footerLines << footerLines();
    return r;
}

xlsx::Sheet daySheet(const QList<procs::AttendanceDay>& rows)
{
    xlsx::Sheet sheet;
    sheet.name = QStringLiteral("员工考勤数据");
    // The header row uses the procedure's field names, not the captions shown on screen.
    sheet.columns = {{QStringLiteral("personnelid")},
                     {QStringLiteral("personnelname")},
                     {QStringLiteral("deptname")},
                     {QStringLiteral("PYear"), ColumnKind::Count, 0},
                     {QStringLiteral("Pmonth"), ColumnKind::Count, 0},
                     {QStringLiteral("pday"), ColumnKind::Date},
                     {QStringLiteral("bcname")},
                     {QStringLiteral("shangban"), ColumnKind::DateTime},
                     {QStringLiteral("xiaban"), ColumnKind::DateTime},
                     {QStringLiteral("biao"), ColumnKind::Count, 0}};
    for (const procs::AttendanceDay& d : rows)
        sheet.rows.append({d.personnelid.trimmed(), d.personnelname.trimmed(), d.deptname.trimmed(),
                           d.PYear, d.Pmonth, d.pday, d.bcname.trimmed(), timeValue(d.shangban),
                           timeValue(d.xiaban), d.biao ? 1 : 0});
    return sheet;
}

QStringList personalDayCaptions()
{
    return {QStringLiteral("员工编号"), QStringLiteral("员工姓名"),
            QStringLiteral("部门名称"), QStringLiteral("日  期"),
            QStringLiteral("班次"),     QStringLiteral("上班一,下班一,上班二,下班二,加上,加下"),
            QStringLiteral("出勤"),     QStringLiteral("上班"),
            QStringLiteral("加班"),     QStringLiteral("迟到"),
            QStringLiteral("早退"),     QStringLiteral("矿工"),
            QStringLiteral("停工"),     QStringLiteral("请假"),
            QStringLiteral("零加"),     QStringLiteral("休假")};
}

QList<QStringList> personalDayCells(const QList<procs::PersonalDay>& rows, const QString& deptname)
{
    QList<QStringList> cells;
    for (const procs::PersonalDay& d : rows) {
        // deptname is the one value given for the whole query, not a field of the row. ptban
        // carries all six punches as one text under the long punch caption.
        QStringList row{d.personnelid.trimmed(), d.personnelname.trimmed(), deptname.trimmed(),
                        dateText(d.pdate),       d.Bcname.trimmed(),        d.ptban};
        // The eight minute fields fill 出勤 through 请假 in caption order. 零加 then stays empty and 休假
        // takes xiujia, making 16 cells for the 16 captions.
        for (int minutes : {d.total, d.sbtotal, d.jbtotal, d.laytotal, d.uptotal, d.kuangong,
                            d.tinggong, d.qingjia})
            row << QString::number(minutes);
        row << QString() << QString::number(d.xiujia);
        cells << row;
    }
    return cells;
}

report::ListReport personalDayReport(const QList<procs::PersonalDay>& rows, const QString& deptname,
                                     const QString& period, const QString& company,
                                     const QDate& today)
{
    report::ListReport r;
    r.title = QStringLiteral("个人出勤报表");
    r.landscape = true;
    r.titlePointSize = 14;
    r.headerLines << report::ListReport::companyLine(company) + QLatin1Char('\t') + period;
    r.headerLines << report::ListReport::dateLine(today);
    const QStringList captions = personalDayCaptions();
    // Column 5 (the punches) is 30 wide and retitled 打卡 in print. Text columns before index 6 are
    // 11 wide, and the minute columns from index 6 on are 5 wide and right-aligned.
    for (int i = 0; i < captions.size(); ++i) {
        // The six punches need the room of several columns.
        const double width = i == 5 ? 30 : (i < kPersonalDayFirstMinutes ? 11 : 5);
        r.columns.append(
            {i == 5 ? QStringLiteral("打卡") : captions.at(i), width,
             i >= kPersonalDayFirstMinutes ? kRight : Qt::AlignLeft | Qt::AlignVCenter});
    }
    r.rows = personalDayCells(rows, deptname);
    r.summary = QStringLiteral("共 %1 天").arg(rows.size());
    r.footerLines << footerLines();
    return r;
}

xlsx::Sheet personalDaySheet(const QList<procs::PersonalDay>& rows, const QString& deptname)
{
    xlsx::Sheet sheet;
    sheet.name = QStringLiteral("个人出勤报表");
    sheet.columns = {{QStringLiteral("personnelid")}, {QStringLiteral("personnelname")},
                     {QStringLiteral("deptname")},    {QStringLiteral("pdate"), ColumnKind::Date},
                     {QStringLiteral("Bcname")},      {QStringLiteral("ptban")}};
    // The nine minute fields get Count columns in the order their values are appended below. 零加
    // has no sheet column, so the sheet has 15 columns against the grid's 16.
    for (const char* field : {"total", "sbtotal", "jbtotal", "laytotal", "uptotal", "kuangong",
                              "tinggong", "qingjia", "xiujia"})
        sheet.columns.append({QString::fromLatin1(field), ColumnKind::Count, 0});
    for (const procs::PersonalDay& d : rows)
        sheet.rows.append({d.personnelid.trimmed(), d.personnelname.trimmed(), deptname.trimmed(),
                           d.pdate, d.Bcname.trimmed(),
                           d.ptban.isEmpty() ? QVariant() : QVariant(d.ptban), d.total, d.sbtotal,
                           d.jbtotal, d.laytotal, d.uptotal, d.kuangong, d.tinggong, d.qingjia,
                           d.xiujia});
    return sheet;
}

}  // namespace attendancerows
